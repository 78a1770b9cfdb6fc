// vl_CImportModuleRegistry: the import modules found in the module folders, each with the
// menu item and command that run it.
#pragma once

#include "qel_FourCharCode.h"
#include "vl_UCommands.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class qel_CMenu;

// One module: its description, the menu item's identifier and text, its command, and the
// class id and type of the origin its collections get.
struct vl_SImportModule {
    std::filesystem::path file;
    std::string identifier;
    std::string menuText;
    int32_t command = 0;
    qel_FourCC originClass = 0;
    int32_t originType = 0;
};

// The modules by identifier. The program's registry (Get) scans the module folders once,
// on the first menu update, and keeps what it found while the program runs; a module
// whose description is later removed is said when it is chosen. Reading a description
// here takes only its "menu-item" and, after it, "import-origin" elements. Main thread.
class vl_CImportModuleRegistry {
public:
    static constexpr int32_t kFirstModuleCommand = vl_UCommands::kFirstImportModule;
    // "The file <1> must be in the Quarlo folder to get census data."
    static constexpr int32_t kMissingModuleText = 26624;

    static vl_CImportModuleRegistry& Get();

    // Reads the description's menu item ("id", "text") and origin ("id": up to four
    // characters as a class id, "type": a decimal integer, 0 when absent). Skips it, and
    // answers false, when the file cannot be read, the identifier or text is empty, the
    // class id is 0 or no origin of that class can be made (vl_CCollectionOriginArchiver).
    // A second description of an identifier replaces the first.
    bool RegisterImportModule(const std::filesystem::path& file);
    // Every regular ".xml" file (the extension in any case) of every module folder, each
    // folder's files in name order.
    void ScanImportModules();
    // Commands from first up in identifier order.
    void AssignModuleCommandNumbers(int32_t first);
    // Scans and numbers from kFirstModuleCommand the first time; nothing afterwards while
    // the module folders are the same (a change of them scans anew).
    void ScanOnce();

    const vl_SImportModule* FindModuleByCommand(int32_t command) const;
    const std::map<std::string, vl_SImportModule>& GetModules() const { return mModules; }

    // The items of the numbered modules not yet in the menu, inserted after the item at
    // index (a separator first when the menu holds no module item yet); answers how many
    // were inserted.
    int32_t AddModuleMenuItems(qel_CMenu& menu, int32_t afterIndex) const;

    // The stop alert kMissingModuleText naming the file.
    static void ReportMissingModuleFile(const std::filesystem::path& file);

private:
    std::map<std::string, vl_SImportModule> mModules;
    bool mScanned = false;
    std::vector<std::filesystem::path> mScannedFolders;
};

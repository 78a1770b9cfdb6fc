/*
 * Reads module descriptions into a map keyed by identifier, numbers them with commands and inserts
 * their items into a menu. ScanOnce drives this: it empties the map, has each file found
 * registered, then numbers the entries, and does so again when the folder list differs from the
 * last one. Numbering comes last because it follows the map's sorted order. Until then a new entry
 * has command 0, which the lookup and the menu code take as not numbered.
 */
#include "vl_CImportModuleRegistry.h"

#include "qel_CMenu.h"
#include "qel_CString.h"
#include "qel_CTextResource.h"
#include "qel_UAlerts.h"
#include "qel_UParamTokens.h"
#include "qel_UXmlReader.h"
#include "vl_CCollectionOrigin.h"
#include "vl_UImportModules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <system_error>
#include <vector>

using namespace qel_UXmlReader;

vl_CImportModuleRegistry& vl_CImportModuleRegistry::Get()
{
    static vl_CImportModuleRegistry registry;
    return registry;
}

bool vl_CImportModuleRegistry::RegisterImportModule(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return false;
    vl_SImportModule module;
    module.file = file;
    std::string tag;
    if (XmlFindStartTag(stream, "menu-item", tag) != kNoTag) {
        module.identifier = XmlGetAttribute(tag, "id");
        module.menuText = XmlGetAttribute(tag, "text");
    }
    if (XmlFindStartTag(stream, "import-origin", tag) != kNoTag) {
        // Up to four characters, as a four-character code (the missing ones as spaces).
        std::string code = XmlGetAttribute(tag, "id").substr(0, 4);
        if (!code.empty()) {
            code.resize(4, ' ');
            // The first character ends up in the highest byte: "ab" is padded to "ab  " and gives
            // 0x61622020. The cast to unsigned char keeps a byte above 0x7F from spreading its
            // sign over the bytes already shifted in.
            for (const char c : code)
                module.originClass = (module.originClass << 8) | static_cast<unsigned char>(c);
        }
        const std::string type = XmlGetAttribute(tag, "type");
        int32_t value = 0;
        const auto [last, error] = std::from_chars(type.data(), type.data() + type.size(), value);
        // The whole attribute has to be a number: "12" gives 12, while "12x", " 12", an empty text
        // and a value too large for 32 bits give 0.
        module.originType = error == std::errc() && last == type.data() + type.size() ? value : 0;
    }
    // Refused before the map is touched, so a bad description leaves an earlier entry of the same
    // identifier as it was.
    if (module.identifier.empty() || module.menuText.empty() || module.originClass == 0 ||
        !vl_CCollectionOriginArchiver::Instance().IsRegistered(module.originClass))
        return false;
    vl_SImportModule& entry = mModules[module.identifier];
    // A replaced entry keeps its command, so that a menu item already carrying that number still
    // finds the module.
    const int32_t command = entry.command;
    entry = module;
    entry.command = command;
    return true;
}

void vl_CImportModuleRegistry::ScanImportModules()
{
    for (const std::filesystem::path& folder : vl_UImportModules::GetModuleFolders()) {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        // With the error code a folder that is missing or unreadable gives an empty loop instead
        // of an exception, and the scan goes on with the next folder.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            std::string extension = entry.path().extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            std::error_code kind;
            if (extension == ".xml" && entry.is_regular_file(kind))
                files.push_back(entry.path());
        }
        // A directory is listed in no fixed order. Sorting makes it repeatable which of two
        // descriptions of one identifier stays: the later name, or the one in the later folder.
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& file : files)
            RegisterImportModule(file);
    }
}

void vl_CImportModuleRegistry::AssignModuleCommandNumbers(int32_t first)
{
    int32_t command = first;
    for (auto& [identifier, module] : mModules)
        module.command = command++;
}

void vl_CImportModuleRegistry::ScanOnce()
{
    // The folders stay the same while the program runs; a process that starts the program
    // again with other folders (its tests) finds their modules rather than the first ones.
    std::vector<std::filesystem::path> folders = vl_UImportModules::GetModuleFolders();
    // The flag is needed beside the comparison: on the first call an empty folder list would equal
    // the still empty mScannedFolders.
    if (mScanned && folders == mScannedFolders)
        return;
    mScanned = true;
    mScannedFolders = std::move(folders);
    // Clearing ends the life of the entries, so a pointer from FindModuleByCommand must not be
    // kept across a call that may scan again.
    mModules.clear();
    ScanImportModules();
    AssignModuleCommandNumbers(kFirstModuleCommand);
}

const vl_SImportModule* vl_CImportModuleRegistry::FindModuleByCommand(int32_t command) const
{
    for (const auto& [identifier, module] : mModules)
        if (module.command != 0 && module.command == command)
            return &module;
    return nullptr;
}

int32_t vl_CImportModuleRegistry::AddModuleMenuItems(qel_CMenu& menu, int32_t afterIndex) const
{
    bool hasModuleItem = false;
    for (const auto& [identifier, module] : mModules) {
        int32_t index = 0;
        hasModuleItem = hasModuleItem || (module.command != 0 && menu.FindCommand(module.command, index));
    }
    // A position past the end is pulled back: after index 9 in a menu of 6 items, at becomes 6.
    int32_t at = std::clamp(afterIndex + 1, 0, menu.CountItems());
    int32_t added = 0;
    for (const auto& [identifier, module] : mModules) {
        int32_t index = 0;
        if (module.command == 0 || module.file.empty() || menu.FindCommand(module.command, index))
            continue;
        // The separator goes in just before the first item added and moves at past itself. In a
        // menu without module items, afterIndex 4 puts the separator at 5 and the first two
        // modules at 6 and 7.
        if (!hasModuleItem && added == 0)
            menu.InsertSeparator(at++);
        // Where the module items stand: after the last one already there.
        for (const auto& [other, shown] : mModules) {
            int32_t shownAt = 0;
            if (shown.command != 0 && menu.FindCommand(shown.command, shownAt))
                at = std::max(at, shownAt + 1);
        }
        menu.InsertItem(at++, qel_CString(module.menuText), module.command);
        ++added;
    }
    return added;
}

void vl_CImportModuleRegistry::ReportMissingModuleFile(const std::filesystem::path& file)
{
    qel_CString text = qel_CTextResource(kMissingModuleText).GetText();
    ReplaceParamToken(text, 1, qel_CString(file.string()));
    qel_UAlerts::ShowStopAlert(text);
}

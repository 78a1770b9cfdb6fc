/*
 * Turns a bare description name into a path by checking the name and then probing the module
 * folders in order, and registers the classes that import modules need. The folder list is rebuilt
 * from the string list, the application folder and the environment on each call, so a folder
 * created while the program runs is found by the next lookup. The program's folder comes first, so
 * its file wins over a user's file of the same name.
 */
#include "vl_UImportModules.h"

#include "qel_UApplicationFolders.h"
#include "qel_UClassRegistry.h"
#include "qel_UStringLists.h"
#include "vl_CModuleImportPanelView.h"
#include "vl_CRequestImportOrigin.h"
#include "vl_CStdImportOrigin.h"
#include "vl_UResourceIDs.h"

#include <cstdlib>
#include <system_error>

namespace {
constexpr int16_t kFolderNames = vl_UResourceIDs::kFolderNamesList;
constexpr int32_t kHelpersItem = 16;
constexpr int32_t kImportSpecsItem = 20;
} // namespace

std::vector<std::filesystem::path> vl_UImportModules::GetModuleFolders()
{
    std::vector<std::filesystem::path> folders;
    const std::string specs = qel_CStringListItem(kFolderNames, kImportSpecsItem).GetString();
    const std::filesystem::path program = qel_MApplicationFolderSource::Get().GetApplicationFolderPath();
    if (!program.empty() && !specs.empty())
        folders.push_back(program / std::string(qel_CStringListItem(kFolderNames, kHelpersItem).GetString()) / specs);
    std::filesystem::path user;
    // A relative or empty XDG_DATA_HOME falls through to HOME: "data" with HOME "/home/u" gives
    // "/home/u/.local/share".
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && std::filesystem::path(data).is_absolute())
        user = data;
    else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        user = std::filesystem::path(home) / ".local" / "share";
    if (!user.empty())
        folders.push_back(user / "quarlo" / "ImportSpecs");
    std::vector<std::filesystem::path> existing;
    for (const std::filesystem::path& folder : folders) {
        // With the error code, a folder that cannot be examined counts as absent instead of
        // throwing.
        std::error_code error;
        if (std::filesystem::is_directory(folder, error))
            existing.push_back(folder);
    }
    return existing;
}

bool vl_UImportModules::IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::filesystem::path vl_UImportModules::FindModuleFile(const std::string& name)
{
    // Checked before joining, because "/" on paths drops the folder when the right side is
    // absolute: a name of "/tmp/x" would be probed as it stands.
    if (!IsPlainFileName(name))
        return {};
    for (const std::filesystem::path& folder : GetModuleFolders()) {
        std::error_code error;
        const std::filesystem::path file = folder / name;
        // A directory of that name does not end the search; the next folder is still tried.
        if (std::filesystem::is_regular_file(file, error))
            return file;
    }
    return {};
}

void vl_RegisterImportModuleClasses()
{
    qel_UClassRegistry::RegisterClassNode(vl_CImportInterface::ClassNode());
    qel_UClassRegistry::RegisterClassNode(vl_CConfigurationOrigin::ClassNode());
    qel_UClassRegistry::RegisterClassNode(vl_CStdImportOrigin::ClassNode());
    qel_UClassRegistry::RegisterClassNode(vl_CRequestImportOrigin::ClassNode());
    vl_CCollectionOriginArchiver::Instance().Register(vl_CRequestImportOrigin::kClassID, &vl_CRequestImportOrigin::Create);
    vl_RegisterModuleImportPanels();
}

/*
 * Turns the path given by the installed source into directory specs for the application folder and
 * folders below it. The source is asked anew on each lookup, so installing another one takes
 * effect at once.
 */
#include "qel_UApplicationFolders.h"

#include <system_error>
#include <utility>

namespace {

class CNoFolder : public qel_MApplicationFolderSource {
public:
    std::filesystem::path GetApplicationFolderPath() const override { return {}; }
};

const qel_MApplicationFolderSource* sSource = nullptr;

// The application folder when it is known and exists.
bool FindApplicationFolder(std::filesystem::path& folder)
{
    const std::filesystem::path path = qel_MApplicationFolderSource::Get().GetApplicationFolderPath();
    // With an error code passed, a failed file system query counts as no folder instead of
    // throwing.
    std::error_code error;
    if (path.empty() || !std::filesystem::is_directory(path, error))
        return false;
    folder = path;
    return true;
}

} // namespace

const qel_MApplicationFolderSource& qel_MApplicationFolderSource::Get()
{
    static const CNoFolder none;
    // With null installed, lookups get an empty path and answer false.
    return sSource != nullptr ? *sSource : none;
}

const qel_MApplicationFolderSource* qel_MApplicationFolderSource::Install(const qel_MApplicationFolderSource* source)
{
    // Only the pointer is kept, so the source must outlive its installation; the previous one is
    // returned for reinstalling.
    return std::exchange(sSource, source);
}

bool GetApplicationFolder(qel_CDirectorySpec& directory)
{
    std::filesystem::path folder;
    if (!FindApplicationFolder(folder))
        return false;
    directory = qel_CDirectorySpec(folder);
    return true;
}

bool GetResourcesFolder(qel_CDirectorySpec& directory)
{
    return GetApplicationFolder(directory);
}

bool GetApplicationSubfolder(const qel_CString& name, qel_CDirectorySpec& directory)
{
    std::filesystem::path folder;
    if (!FindApplicationFolder(folder))
        return false;
    directory = qel_CDirectorySpec(folder / std::string(name));
    return true;
}

bool FindApplicationSubfolder(const qel_CString& name, const qel_CString& subname, qel_CDirectorySpec& directory)
{
    std::filesystem::path folder;
    if (!FindApplicationFolder(folder))
        return false;
    // Assigned before the check: /a, Help and en give /a/Help/en even when the answer is false.
    directory = qel_CDirectorySpec(folder / std::string(name) / std::string(subname));
    return directory.DirectoryExists();
}

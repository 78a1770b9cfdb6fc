#include "qel_CPreferencesFile.h"

#include "qel_CFile.h"
#include "qel_CFileSink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"

#include <cstdlib>
#include <exception>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// An absolute folder from the environment variable, or empty.
fs::path AbsoluteFolderFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return {};
    fs::path folder(value);
    // Relative locations are not meant to be used (the base-directory convention says so).
    return folder.is_absolute() ? folder : fs::path();
}
} // namespace

fs::path qel_CPreferencesFile::FindPreferencesFolder()
{
    fs::path config = AbsoluteFolderFromEnvironment("XDG_CONFIG_HOME");
    if (config.empty()) {
        const fs::path home = AbsoluteFolderFromEnvironment("HOME");
        if (home.empty())
            return {};
        config = home / ".config";
    }
    return config / "Quarlo";
}

qel_CPreferencesFile::qel_CPreferencesFile(qel_MStreamable& settings, const qel_CString& fileName, qel_FourCC creator,
                                           qel_FourCC fileType)
    : mSettings(settings), mCreator(creator), mFileType(fileType)
{
    const fs::path folder = FindPreferencesFolder();
    if (folder.empty())
        return;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error))
        return;
    mSpec = qel_CFileSpec(qel_CDirectorySpec(folder), fileName);
}

qel_CPreferencesFile::~qel_CPreferencesFile() = default;

bool qel_CPreferencesFile::Read()
{
    if (!mSpec.IsSpecified() || !mSpec.Exists())
        return false;
    // Preferences are never worth stopping the program for: whatever goes wrong, the
    // program goes on with the settings it has, and the answer tells the caller.
    try {
        qel_CFile file(mSpec, qel_CFile::kReadPermission, qel_CFile::kDenyWrite);
        qel_CFileSink sink(file);
        qel_CReadStream stream(sink, true);
        if (!ReadHeader(stream))
            return false;
        mSettings.Read(stream);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool qel_CPreferencesFile::Write()
{
    if (!mSpec.IsSpecified())
        return false;
    // As for reading: a failed save keeps the old file (the new one is written beside it
    // and renamed over it only when complete) and the program goes on.
    try {
        qel_SFileCreationInfo info;
        info.creator = mCreator;
        info.fileType = mFileType;
        info.replaceExisting = true;
        qel_CFile file(mSpec, info, qel_CFile::kWritePermission, qel_CFile::kDenyReadWrite);
        qel_CFileSink sink(file);
        qel_CWriteStream stream(sink, true);
        WriteHeader(stream);
        mSettings.Write(stream);
        file.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

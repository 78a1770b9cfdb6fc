/*
 * Turns a parent and a name into a resolved directory plus a leaf, then examines, creates or
 * deletes the object they lead to. Set does the resolving; the constructors that take a directory
 * first pass through GetDirectoryPath, which checks that it exists. Methods that touch the object
 * join the two parts again through GetPath and ask the system afresh, so an answer describes the
 * disk at the time of the call.
 */
#include "qel_CFileSpec.h"

#include "qel_Exceptions.h"
#include "qel_MLocaleService.h"
#include "qel_UUtf8.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char kRootName[] = "/";

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return qel_MLocaleService::Get().Compare(a, b, true) == 0;
}

[[noreturn]] void ThrowErrno(int code, const char* operation, const fs::path& path)
{
    throw qel_XPlatformError(code, std::string(operation) + " \"" + path.string() + "\": " + std::strerror(code));
}

// stat of the object, following symbolic links; the errno on failure.
int StatObject(const fs::path& path, struct stat& info)
{
    if (path.empty())
        return ENOENT;
    return ::stat(path.c_str(), &info) == 0 ? 0 : errno;
}

} // namespace

bool qel_CFileSysObjSpec::IsSpecified() const
{
    return !mName.empty();
}

void qel_CFileSysObjSpec::Clear()
{
    mName.clear();
    mParent.clear();
}

void qel_CFileSysObjSpec::Set(const fs::path& parent, const qel_CString& name)
{
    // Clearing first makes each early return below leave an unspecified path rather than the
    // previous one.
    Clear();
    std::error_code error;
    const fs::path named(static_cast<const std::string&>(name));
    fs::path full = parent.empty() ? named : parent / named;
    if (full.empty())
        return;
    // Made absolute now, so that a later change of the current directory does not move the object.
    if (full.is_relative()) {
        const fs::path current = fs::current_path(error);
        if (error)
            return;
        full = current / full;
    }
    // A trailing separator names the directory before it.
    while (!full.has_filename() && full != full.root_path())
        full = full.parent_path();

    fs::path leaf = full.filename();
    fs::path directory;
    if (leaf.empty() || leaf == "." || leaf == "..") {
        // The object is itself a directory to resolve: "a/..", "/", ".".
        const fs::path resolved = fs::canonical(full, error);
        // Unlike an ordinary leaf, such an object must exist, since canonical fails otherwise.
        // "/usr/.." resolves to "/", which is stored as a name without a parent.
        if (error)
            return;
        if (resolved == resolved.root_path()) {
            mName = kRootName;
            return;
        }
        leaf = resolved.filename();
        directory = resolved.parent_path();
    } else {
        // The parent is resolved through the file system (links and ".." as they are on
        // disk); the leaf is kept as given, so that it may name an object not yet made.
        directory = fs::canonical(full.parent_path(), error);
        // canonical also succeeds for a plain file, which cannot be a parent. If "/a/b" links to
        // "/x/y", then "/a/b/../c" gets the parent "/x", not "/a".
        if (error || !fs::is_directory(directory, error) || error)
            return;
    }
    // The limit counts bytes, so a name in multi-byte characters reaches it with fewer characters.
    if (leaf.native().size() > NAME_MAX)
        return;
    mName = leaf.native();
    mParent = directory;
}

void qel_CFileSysObjSpec::SetFromPath(const fs::path& path)
{
    Set(fs::path(), qel_CString(path.native()));
}

fs::path qel_CFileSysObjSpec::GetPath() const
{
    if (!IsSpecified())
        return fs::path();
    // The root: its name "/" is already the whole path.
    if (mParent.empty())
        return fs::path(static_cast<const std::string&>(mName));
    return mParent / static_cast<const std::string&>(mName);
}

bool qel_CFileSysObjSpec::GetFullPath(qel_CString& path) const
{
    path = GetPath().native();
    if (!IsSpecified())
        return false;
    std::error_code error;
    return mParent.empty() || fs::is_directory(mParent, error);
}

qel_CString qel_CFileSysObjSpec::GetExtension() const
{
    // Scanning from the end finds the last dot: "a.tar.gz" gives ".gz", "name." gives ".", and
    // ".profile" gives the whole name.
    for (size_t i = mName.size(); i > 0; --i) {
        const char c = mName[i - 1];
        if (c == ':' || c == '/')
            break;
        if (c == '.')
            return qel_CString(mName.substr(i - 1));
    }
    return qel_CString();
}

bool qel_CFileSysObjSpec::HasExtension(const qel_CString& extension) const
{
    // The given extension needs its dot, because GetExtension keeps it.
    return EqualsIgnoringCase(GetExtension(), extension);
}

bool qel_CFileSysObjSpec::Exists() const
{
    struct stat info {};
    // Any failure of stat answers false, so a link whose target is gone does not exist here.
    return StatObject(GetPath(), info) == 0 && !S_ISDIR(info.st_mode);
}

bool qel_CFileSysObjSpec::DirectoryExists() const
{
    struct stat info {};
    return StatObject(GetPath(), info) == 0 && S_ISDIR(info.st_mode);
}

qel_FourCC qel_CFileSysObjSpec::GetFileType() const
{
    struct stat info {};
    if (const int error = StatObject(GetPath(), info))
        ThrowErrno(error, "Cannot read the type of", GetPath());
    return 0;
}

bool qel_CFileSysObjSpec::IsLocked() const
{
    struct stat info {};
    const fs::path path = GetPath();
    if (const int error = StatObject(path, info))
        ThrowErrno(error, "Cannot examine", path);
    // access judges by the real user, not the effective one.
    if (::access(path.c_str(), W_OK) == 0)
        return false;
    const int error = errno;
    // These errors mean that writing is refused; any other means that the question could not be
    // answered, and is thrown.
    if (error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY)
        return true;
    ThrowErrno(error, "Cannot examine", path);
}

void qel_CFileSysObjSpec::Delete() const
{
    const fs::path path = GetPath();
    // unlink removes a symbolic link itself, not the file it leads to.
    if (path.empty() || ::unlink(path.c_str()) != 0)
        ThrowErrno(path.empty() ? ENOENT : errno, "Cannot delete", path);
}

void qel_CFileSysObjSpec::Create(const qel_SFileCreationInfo& info) const
{
    // Exists is false for a directory, so one is never deleted here; the open below then fails
    // with EEXIST.
    if (info.replaceExisting && Exists())
        Delete();
    const fs::path path = GetPath();
    if (path.empty())
        ThrowErrno(ENOENT, "Cannot create", path);
    // O_EXCL makes the open fail if another process has created the name in the meantime.
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        ThrowErrno(errno, "Cannot create", path);
    ::close(fd);
}

bool qel_CFileSysObjSpec::ResolveAlias()
{
    std::error_code error;
    const fs::path path = GetPath();
    if (path.empty())
        return false;
    // symlink_status looks at the link itself; status would follow it and never report a link.
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || !fs::exists(status))
        return false;
    if (!fs::is_symlink(status))
        return true;
    const fs::path target = fs::canonical(path, error);
    // A broken or circular chain ends here, with the path left unchanged.
    if (error)
        return false;
    SetFromPath(target);
    return IsSpecified();
}

void qel_CFileSysObjSpec::AppendExtensionIfMissing(qel_CString& name, const qel_CString& extension)
{
    // The name's last characters, as many as the extension has.
    const size_t nameChars = qel_UUtf8::CountChars(name);
    const size_t extensionChars = qel_UUtf8::CountChars(extension);
    // Counted in characters because upper and lower case of a letter can differ in UTF-8 length.
    // "Report.TXT" with ".txt": 10 - 4 = 6, and the tail ".TXT" matches, so nothing is appended.
    if (nameChars >= extensionChars) {
        const size_t start = qel_UUtf8::ByteOffsetOfChar(name, nameChars - extensionChars);
        if (EqualsIgnoringCase(std::string_view(name).substr(start), extension))
            return;
    }
    name += extension;
}

qel_CFileSpec::qel_CFileSpec(const qel_CDirectorySpec& directory, const qel_CString& name)
{
    fs::path location;
    // Without this check, the empty location of a failed lookup would make Set use the current
    // directory.
    if (directory.GetDirectoryPath(location) == 0)
        Set(location, name);
}

qel_CDirectorySpec::qel_CDirectorySpec(const qel_CDirectorySpec& parent, const qel_CString& name)
{
    fs::path location;
    if (parent.GetDirectoryPath(location) == 0)
        Set(location, name);
}

bool qel_CDirectorySpec::GetFullPath(qel_CString& path) const
{
    const bool complete = qel_CFileSysObjSpec::GetFullPath(path);
    // The root is already "/" and gets no second slash.
    if (!path.empty() && path.back() != '/')
        path += '/';
    return complete;
}

int32_t qel_CDirectorySpec::GetDirectoryPath(fs::path& location) const
{
    location.clear();
    struct stat info {};
    const fs::path path = GetPath();
    if (const int error = StatObject(path, info))
        return error;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    location = path;
    return 0;
}

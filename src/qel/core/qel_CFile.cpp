#include "qel_CFile.h"

#include "qel_Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The path in double quotes, for error messages. Built by appending: GCC 12 reports a
// false overlap (-Wrestrict) for the chained operator+ form at -O3.
std::string Quoted(const std::string& text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

constexpr int64_t kInt32Max = 2147483647;

bool RequestsWriting(int32_t permission)
{
    return permission == qel_CFile::kWritePermission || permission == qel_CFile::kReadWritePermission;
}

// The temporary file of a replacing save is ".<name>.<number>.tmp" beside the file it
// replaces: the name cut to its first kMaxStemName bytes, the number below
// kTemporaryNumbers, written without leading zeros.
constexpr size_t kMaxStemName = 200;
constexpr uint32_t kTemporaryNumbers = 1000000;
constexpr std::string_view kTemporarySuffix = ".tmp";

std::string TemporaryStem(const std::string& name)
{
    std::string stem(1, '.');
    stem.append(name, 0, kMaxStemName).push_back('.');
    return stem;
}

// Whether entry is a name that a save with this stem may give its temporary file.
bool IsTemporaryName(const std::string& entry, const std::string& stem)
{
    if (entry.size() <= stem.size() + kTemporarySuffix.size() || !entry.starts_with(stem) ||
        !entry.ends_with(kTemporarySuffix))
        return false;
    const std::string_view number(entry.data() + stem.size(), entry.size() - stem.size() - kTemporarySuffix.size());
    const size_t mostDigits = std::to_string(kTemporaryNumbers - 1).size();
    if (number.size() > mostDigits || (number.size() > 1 && number.front() == '0'))
        return false;
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the name still leads to the open file (not to a link, nor to another file).
bool NamesOpenFile(int descriptor, const std::string& path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(descriptor, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// A replacing save holds an exclusive lock on its temporary file for as long as it lives,
// which tells it from one that a killed save left behind: the system drops the lock with
// the process. Answers false when the name no longer leads to the file, because another
// save took it for such a leftover in the instant before the lock; a file system without
// locks answers true, and nothing there is taken for a leftover either.
bool LockAsLiveTemporary(int descriptor, const std::string& path)
{
    int result = 0;
    do {
        result = ::flock(descriptor, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    return result != 0 || NamesOpenFile(descriptor, path);
}

// Removes the file when it is a temporary file that no live save holds: a plain file of
// this user with no other name, whose lock can be taken.
void RemoveIfLeftOver(const std::string& path)
{
    int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0 && errno == EACCES)
        descriptor = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        info.st_nlink == 1 && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && NamesOpenFile(descriptor, path))
        ::unlink(path.c_str());
    ::close(descriptor);
}

// Saves killed before their rename leave their temporary files (as large as what they had
// written), hidden, and nothing else would ever remove them. Only names of this file's
// own pattern in its folder are candidates; a name too long for the pattern to hold whole
// could share its stem with other files, and is left alone. Failures are dropped: the
// save itself has succeeded.
void RemoveLeftOverTemporaries(const fs::path& target, const std::string& name)
{
    if (name.size() > kMaxStemName)
        return;
    const std::string stem = TemporaryStem(name);
    std::vector<std::string> candidates;
    std::error_code error;
    for (fs::directory_iterator it(target.parent_path(), error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        if (IsTemporaryName(it->path().filename().string(), stem))
            candidates.push_back(it->path().string());
    }
    for (const std::string& path : candidates)
        RemoveIfLeftOver(path);
}

} // namespace

qel_CBaseFile::qel_CBaseFile(int descriptor) : mDescriptor(descriptor)
{
    mDescription = "file descriptor " + std::to_string(descriptor);
}

void qel_CBaseFile::ThrowError(int code, const char* operation) const
{
    throw qel_XPlatformError(code, std::string("Cannot ") + operation + " " + mDescription + ": " + std::strerror(code));
}

int64_t qel_CBaseFile::GetLength64() const
{
    struct stat info {};
    if (::fstat(mDescriptor, &info) != 0)
        ThrowError(errno, "get the length of");
    return info.st_size;
}

int64_t qel_CBaseFile::GetPosition64() const
{
    const off_t position = ::lseek(mDescriptor, 0, SEEK_CUR);
    if (position < 0)
        ThrowError(errno, "get the position in");
    return position;
}

int32_t qel_CBaseFile::ReadableCount() const
{
    const int64_t left = GetLength64() - GetPosition64();
    return static_cast<int32_t>(std::clamp<int64_t>(left, 0, kInt32Max));
}

int32_t qel_CBaseFile::WritableCount() const
{
    return kNoLimit;
}

bool qel_CBaseFile::Read(void* buffer, int32_t& count)
{
    const int32_t wanted = std::max(count, int32_t{0});
    int32_t done = 0;
    while (done < wanted) {
        const ssize_t n = ::read(mDescriptor, static_cast<char*>(buffer) + done, static_cast<size_t>(wanted - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            count = done;
            ThrowError(errno, "read");
        }
        if (n == 0)
            break;
        done += static_cast<int32_t>(n);
    }
    count = done;
    return done == wanted;
}

void qel_CBaseFile::Write(const void* buffer, int32_t count)
{
    int32_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(mDescriptor, static_cast<const char*>(buffer) + done, static_cast<size_t>(count - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowError(errno, "write");
        }
        done += static_cast<int32_t>(n);
    }
}

int32_t qel_CBaseFile::GetLength() const
{
    const int64_t length = GetLength64();
    if (length > kInt32Max)
        ThrowError(EOVERFLOW, "get the length of");
    return static_cast<int32_t>(length);
}

int32_t qel_CBaseFile::GetPosition() const
{
    const int64_t position = GetPosition64();
    if (position > kInt32Max)
        ThrowError(EOVERFLOW, "get the position in");
    return static_cast<int32_t>(position);
}

void qel_CBaseFile::SetPosition(int32_t position)
{
    if (::lseek(mDescriptor, position, SEEK_SET) < 0)
        ThrowError(errno, "set the position in");
}

void qel_CBaseFile::SetLength(int32_t length)
{
    const int64_t position = GetPosition64();
    if (::ftruncate(mDescriptor, length) != 0)
        ThrowError(errno, "set the length of");
    if (length < position)
        SetPosition(length);
}

qel_CFile::qel_CFile(const qel_CFileSysObjSpec& storageSpec, int32_t permission, int32_t denyMode)
    : qel_CBaseFile(-1), mSpec(storageSpec), mPermission(permission), mDenyMode(denyMode)
{
    Open(permission == kWritePermission ? O_TRUNC : 0);
}

qel_CFile::qel_CFile(const qel_CFileSysObjSpec& storageSpec, const qel_SFileCreationInfo& info, int32_t permission,
                     int32_t denyMode)
    : qel_CBaseFile(-1), mSpec(storageSpec), mPermission(permission), mDenyMode(denyMode), mDeleteOnClose(info.deleteOnClose)
{
    if (info.replaceExisting && RequestsWriting(permission))
        OpenReplacement();
    else
        Open(O_CREAT | (RequestsWriting(permission) ? O_TRUNC : 0));
}

void qel_CFile::Open(int flags)
{
    const fs::path path = mSpec.GetPath();
    SetDescription(Quoted(path.string()));
    if (path.empty())
        ThrowError(ENOENT, "open");
    int access = O_RDWR;
    if (mPermission == kReadPermission)
        access = O_RDONLY;
    else if (mPermission == kWritePermission)
        access = O_WRONLY;
    mDescriptor = ::open(path.c_str(), access | flags | O_CLOEXEC, 0666);
    if (mDescriptor < 0 && !RequestsWriting(mPermission) && mPermission != kReadPermission &&
        (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // The system's default permission: reading and writing where allowed, else reading.
        access = O_RDONLY;
        mDescriptor = ::open(path.c_str(), access | flags | O_CLOEXEC, 0666);
    }
    if (mDescriptor < 0)
        ThrowError(errno, "open");
    mCanRead = access != O_WRONLY;
    mCanWrite = access != O_RDONLY;
}

void qel_CFile::OpenReplacement()
{
    fs::path target = mSpec.GetPath();
    SetDescription(Quoted(target.string()));
    if (target.empty())
        ThrowError(ENOENT, "open");
    // Replacing a link replaces the file it leads to, not the link.
    std::error_code error;
    if (fs::is_symlink(target, error)) {
        const fs::path resolved = fs::canonical(target, error);
        if (!error)
            mSpec.SetFromPath(resolved);
        target = mSpec.GetPath();
    }
    struct stat old {};
    const bool hadOld = ::stat(target.c_str(), &old) == 0;

    // Hidden, beside the target, so that the rename stays within one file system.
    const std::string stem = TemporaryStem(mSpec.GetName());
    std::random_device seed;
    std::mt19937 generator(seed());
    const int access = (mPermission & kReadPermission) != 0 ? O_RDWR : O_WRONLY;
    for (int attempt = 0; attempt < 100 && mDescriptor < 0; ++attempt) {
        const std::string number = std::to_string(generator() % kTemporaryNumbers);
        const std::string path = (target.parent_path() / (stem + number + std::string(kTemporarySuffix))).string();
        mDescriptor = ::open(path.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (mDescriptor >= 0 && !LockAsLiveTemporary(mDescriptor, path)) {
            ::close(mDescriptor);
            mDescriptor = -1;
        } else if (mDescriptor >= 0) {
            mTemporaryPath = path;
        } else if (errno != EEXIST) {
            ThrowError(errno, "create a temporary file for");
        }
    }
    if (mDescriptor < 0)
        ThrowError(EEXIST, "create a temporary file for");
    // The new file keeps the permissions of the one it replaces.
    if (hadOld)
        ::fchmod(mDescriptor, old.st_mode & 07777);
    mCanRead = access == O_RDWR;
    mCanWrite = true;
}

qel_CFile::~qel_CFile()
{
    if (mDescriptor >= 0)
        ::close(mDescriptor);
    if (!mTemporaryPath.empty())
        ::unlink(mTemporaryPath.c_str());
    else if (mDeleteOnClose && mSpec.IsSpecified())
        ::unlink(mSpec.GetPath().c_str());
}

int32_t qel_CFile::ReadableCount() const
{
    return mCanRead ? qel_CBaseFile::ReadableCount() : 0;
}

int32_t qel_CFile::WritableCount() const
{
    return mCanWrite ? kNoLimit : 0;
}

void qel_CFile::Commit()
{
    if (mCanWrite && ::fsync(mDescriptor) != 0)
        ThrowError(errno, "write");
    if (mTemporaryPath.empty())
        return;
    const fs::path target = mSpec.GetPath();
    if (::rename(mTemporaryPath.c_str(), target.c_str()) != 0)
        ThrowError(errno, "replace");
    mTemporaryPath.clear();
    // Make the rename itself durable; a folder that cannot be synced still has the file.
    const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    RemoveLeftOverTemporaries(target, mSpec.GetName());
}

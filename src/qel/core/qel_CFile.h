// Files: reading and writing the content of a file through its open descriptor.
#pragma once

#include "qel_CFileSpec.h"

#include <cstdint>
#include <string>

// A view of a file descriptor that somebody else opened and will close. Reads and writes
// happen at the descriptor's position. Every failure of the system raises
// qel_XPlatformError with its errno; reaching the end of the file is no failure. Lengths
// and positions beyond 2147483647 raise EOVERFLOW.
class qel_CBaseFile {
public:
    static constexpr int32_t kNoLimit = 2147483647;

    // descriptor: an open file descriptor, or -1 for none (every operation then fails
    // with EBADF).
    explicit qel_CBaseFile(int descriptor);
    virtual ~qel_CBaseFile() = default;

    qel_CBaseFile(const qel_CBaseFile&) = delete;
    qel_CBaseFile& operator=(const qel_CBaseFile&) = delete;

    // Length minus position, asked of the system at each call; 0 when the position is at
    // or past the end, and at most kNoLimit.
    virtual int32_t ReadableCount() const;
    // kNoLimit.
    virtual int32_t WritableCount() const;

    // Reads up to count bytes at the position and sets count to the number read; answers
    // whether all of them were read. A count of 0 or less reads nothing.
    bool Read(void* buffer, int32_t& count);
    // Writes all count bytes at the position.
    void Write(const void* buffer, int32_t count);
    int32_t GetLength() const;
    int32_t GetPosition() const;
    // From the start of the file; a position past the end is allowed.
    void SetPosition(int32_t position);
    // Cuts or extends (with zero bytes) the file; a position past the new end moves to it.
    void SetLength(int32_t length);

    int GetDescriptor() const { return mDescriptor; }

protected:
    // Names the file in error messages.
    void SetDescription(std::string description) { mDescription = std::move(description); }
    [[noreturn]] void ThrowError(int code, const char* operation) const;

    int mDescriptor;

private:
    int64_t GetLength64() const;
    int64_t GetPosition64() const;

    std::string mDescription;
};

// A file opened from its path and closed when destroyed. Permissions: 1 read,
// 2 write, 3 read and write; any other value opens for reading and writing where the
// process may, else for reading. Deny modes (0 deny others reading and writing, 1 deny
// writing, 2 deny reading, others nothing) are recorded; the file systems of this platform
// cannot enforce them, so they are not applied.
class qel_CFile : public qel_CBaseFile {
public:
    static constexpr int32_t kReadPermission = 1;
    static constexpr int32_t kWritePermission = 2;
    static constexpr int32_t kReadWritePermission = 3;
    static constexpr int32_t kDenyReadWrite = 0;
    static constexpr int32_t kDenyWrite = 1;
    static constexpr int32_t kDenyRead = 2;
    static constexpr int32_t kDenyNone = 3;

    // Opens an existing file. Opened for writing only, it is emptied first, so that it
    // holds exactly what is written; opened for reading and writing, it is kept.
    qel_CFile(const qel_CFileSysObjSpec& storageSpec, int32_t permission, int32_t denyMode);
    // Opens the file, creating it when it does not exist. Opened for writing, an existing
    // file is emptied first. With info.replaceExisting and write permission, the content
    // goes to a temporary file in the same folder instead, and the existing file stays as
    // it is until Commit renames the new one over it; a file destroyed without Commit
    // leaves the old file alone.
    qel_CFile(const qel_CFileSysObjSpec& storageSpec, const qel_SFileCreationInfo& info, int32_t permission,
              int32_t denyMode);
    // Closes the file; removes a temporary file that was not committed, and the file when
    // it was to be deleted on close. Failures here are dropped.
    ~qel_CFile() override;

    // 0 unless opened for reading; then as the base.
    int32_t ReadableCount() const override;
    // kNoLimit when opened for writing, else 0.
    int32_t WritableCount() const override;

    // Forces what was written to the disk and, for a replacing file, renames it over the
    // file it replaces (once). Throws qel_XPlatformError; after a failure the old file is
    // still there. After the rename, the temporary files that earlier saves of the file
    // left when they were killed are removed: files beside it named as this class names
    // them for that file, plain, of this user, and held by no save that is still open
    // (a replacing file keeps its temporary file locked while it lives).
    void Commit();

    const qel_CFileSpec& GetSpec() const { return mSpec; }
    int32_t GetPermission() const { return mPermission; }
    int32_t GetDenyMode() const { return mDenyMode; }

private:
    void Open(int flags);
    void OpenReplacement();

    qel_CFileSpec mSpec;
    int32_t mPermission;
    int32_t mDenyMode;
    bool mDeleteOnClose = false;
    // The temporary file that Commit renames over mSpec's file; empty when not replacing
    // or once committed.
    std::string mTemporaryPath;
    bool mCanRead = false;
    bool mCanWrite = false;
};

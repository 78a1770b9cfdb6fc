// File paths: names of files and directories that need not exist yet.
#pragma once

#include "qel_CString.h"
#include "qel_FourCharCode.h"

#include <cstdint>
#include <filesystem>

class qel_CDirectorySpec;

// What a file is created or opened for writing with. The creator, type and script code
// are kept for the document formats that record them; this file system stores none of them.
struct qel_SFileCreationInfo {
    qel_FourCC creator = 0;
    qel_FourCC fileType = 0;
    int16_t scriptCode = 0;
    // Replace a file that exists (see qel_CFile for how the old file is kept until the
    // new one is complete).
    bool replaceExisting = false;
    bool deleteOnClose = false;
};

// Names a file-system object by its parent directory and its own name, without opening
// it. Every setter canonicalises: the parent is resolved to its absolute, symlink-free
// location, and a partial path given as a name is split into parent and leaf. The object
// itself need not exist, but its parent must; otherwise the path becomes empty.
// The root directory has the name "/" and no parent.
//
// A value type. Setters and existence tests never throw; the operations that touch the
// object throw qel_XPlatformError with the system's errno.
class qel_CFileSysObjSpec {
public:
    qel_CFileSysObjSpec() = default;
    virtual ~qel_CFileSysObjSpec() = default;
    qel_CFileSysObjSpec(const qel_CFileSysObjSpec&) = default;
    qel_CFileSysObjSpec& operator=(const qel_CFileSysObjSpec&) = default;

    // Whether the path has a name.
    virtual bool IsSpecified() const;
    // The absolute path, directories ending with "/". False when the path is
    // empty or its parent directory no longer exists; the path then holds what is known.
    virtual bool GetFullPath(qel_CString& path) const;

    // Sets from a parent directory and a name (which may itself be a partial or absolute
    // path); an empty parent means the current directory.
    void Set(const std::filesystem::path& parent, const qel_CString& name);
    // Sets from an absolute path, or one relative to the current directory.
    void SetFromPath(const std::filesystem::path& path);
    void Clear();

    const qel_CString& GetName() const { return mName; }
    const std::filesystem::path& GetParent() const { return mParent; }
    // The object's path; empty when not specified.
    std::filesystem::path GetPath() const;

    // From the last "." of the name to its end, the dot included; empty when the name has
    // no dot, or a ":" comes after the last one.
    qel_CString GetExtension() const;
    // Whether the extension equals the given one, ignoring case.
    bool HasExtension(const qel_CString& extension) const;

    // The object exists and is not a directory.
    bool Exists() const;
    // The object exists and is a directory.
    bool DirectoryExists() const;
    // The file's type code; this file system keeps none, so an existing file answers 0.
    // Throws when the file cannot be found.
    qel_FourCC GetFileType() const;
    // Whether this process may not write the file. Throws when it cannot be found.
    bool IsLocked() const;

    // Deletes the file. Throws, also when the path is empty.
    void Delete() const;
    // Creates an empty file; with replaceExisting, an existing file is deleted first.
    // Throws, for example EEXIST when the file exists and is not to be replaced.
    void Create(const qel_SFileCreationInfo& info) const;
    // When the object is a symbolic link, sets the path to the end of its chain.
    // False when the object or the end of the chain cannot be found.
    bool ResolveAlias();

    // Appends the extension to the name unless the name already ends with it, ignoring
    // case.
    static void AppendExtensionIfMissing(qel_CString& name, const qel_CString& extension);

private:
    qel_CString mName;
    std::filesystem::path mParent;
};

// Names a file.
class qel_CFileSpec : public qel_CFileSysObjSpec {
public:
    qel_CFileSpec() = default;
    explicit qel_CFileSpec(const std::filesystem::path& path) { SetFromPath(path); }
    explicit qel_CFileSpec(const qel_CFileSysObjSpec& storageSpec) : qel_CFileSysObjSpec(storageSpec) {}
    // The file of that name in the directory; empty when the directory is not specified
    // or does not exist.
    qel_CFileSpec(const qel_CDirectorySpec& directory, const qel_CString& name);
};

// Names a directory.
class qel_CDirectorySpec : public qel_CFileSysObjSpec {
public:
    qel_CDirectorySpec() = default;
    explicit qel_CDirectorySpec(const std::filesystem::path& path) { SetFromPath(path); }
    // The directory of that name in the parent; empty when the parent is not specified or
    // does not exist.
    qel_CDirectorySpec(const qel_CDirectorySpec& parent, const qel_CString& name);

    bool GetFullPath(qel_CString& path) const override;
    // The directory's own location, the parent of its children. Returns 0, or the errno of
    // the lookup (ENOENT when not specified) with an empty location.
    int32_t GetDirectoryPath(std::filesystem::path& location) const;
};

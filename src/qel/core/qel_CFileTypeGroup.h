// qel_CFileTypeGroup: a kind of file the user may pick, by type code or extension.
#pragma once

#include "qel_CString.h"
#include "qel_FourCharCode.h"

class qel_CFileSysObjSpec;

// A description for the user, file-name patterns and file type codes. Patterns are
// separated by ";", each an asterisk and a lower-case extension with its dot ("*.txt");
// "*.*" admits every extension. Type codes are written one after the other, four
// characters each ("TEXTVDoc"); four spaces admit every type. A value type.
class qel_CFileTypeGroup {
public:
    static constexpr const char* kAnyExtension = "*.*";
    static constexpr const char* kAnyType = "    ";

    qel_CFileTypeGroup(const qel_CString& description, const qel_CString& extensionPatterns,
                       const qel_CString& fileTypes);
    virtual ~qel_CFileTypeGroup() = default;
    qel_CFileTypeGroup(const qel_CFileTypeGroup&) = default;
    qel_CFileTypeGroup& operator=(const qel_CFileTypeGroup&) = default;

    // The file belongs to the group by its type code or, failing that, its extension. A
    // file whose type cannot be read is judged by its extension alone.
    virtual bool Matches(const qel_CFileSysObjSpec& file) const;
    bool MatchesType(qel_FourCC type) const;
    // The extension (with its dot, any case) is one of the patterns'; never an empty one.
    bool MatchesExtension(const qel_CString& extension) const;

    const qel_CString& GetDescription() const { return mDescription; }
    const qel_CString& GetExtensionPatterns() const { return mExtensionPatterns; }
    const qel_CString& GetFileTypes() const { return mFileTypes; }

private:
    qel_CString mDescription;
    qel_CString mExtensionPatterns;
    qel_CString mFileTypes;
};

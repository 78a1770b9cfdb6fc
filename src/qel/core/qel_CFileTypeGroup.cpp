#include "qel_CFileTypeGroup.h"

#include "qel_CFileSpec.h"
#include "qel_Exceptions.h"
#include "qel_MLocaleService.h"

qel_CFileTypeGroup::qel_CFileTypeGroup(const qel_CString& description, const qel_CString& extensionPatterns,
                                       const qel_CString& fileTypes)
    : mDescription(description), mExtensionPatterns(extensionPatterns), mFileTypes(fileTypes)
{
}

bool qel_CFileTypeGroup::Matches(const qel_CFileSysObjSpec& file) const
{
    try {
        if (MatchesType(file.GetFileType()))
            return true;
    } catch (const qel_XPlatformError&) {
        // A file whose type cannot be read may still match by its extension.
    }
    return MatchesExtension(file.GetExtension());
}

bool qel_CFileTypeGroup::MatchesType(qel_FourCC type) const
{
    constexpr qel_FourCC kAny = qel_FourChar("    ");
    if (mFileTypes == kAnyType)
        return true;
    // A trailing piece shorter than four characters is no code.
    for (size_t i = 0; i + 4 <= mFileTypes.size(); i += 4) {
        qel_FourCC code = 0;
        for (size_t j = 0; j < 4; ++j)
            code = (code << 8) | static_cast<unsigned char>(mFileTypes[i + j]);
        if (code == type || code == kAny)
            return true;
    }
    return false;
}

bool qel_CFileTypeGroup::MatchesExtension(const qel_CString& extension) const
{
    if (mExtensionPatterns.empty() || extension.empty())
        return false;
    if (mExtensionPatterns == kAnyExtension)
        return true;
    std::string lower = extension;
    qel_MLocaleService::Get().ToLower(lower);
    // A hit counts only where a pattern ends, so that ".htm" is not found in "*.html".
    for (size_t hit = mExtensionPatterns.find(lower); hit != qel_CString::npos;
         hit = mExtensionPatterns.find(lower, hit + 1)) {
        const size_t end = hit + lower.size();
        if (end == mExtensionPatterns.size() || mExtensionPatterns[end] == ';')
            return true;
    }
    return false;
}

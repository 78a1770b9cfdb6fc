/*
 * Hands dropped text to the installed importer service, or to one that finds nothing importable,
 * and separately reads import files within a size limit. ReadFileBytes has CheckImportableSize
 * look at the size on disk first, then checks the opened file again before it allocates. Both take
 * their default limit from MaxImportableBytes.
 */
#include "vl_MCollectionImports.h"

#include "qel_CFile.h"
#include "qel_CFileSink.h"
#include "qel_CFileSpec.h"
#include "qel_Exceptions.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace {

// Without the table layer there are no importers, so no text holds importable data.
class CNoImports final : public vl_MCollectionImports {
public:
    bool ImportText(vl_CCollection& /*collection*/, qel_MCommandOwner* /*owner*/, std::string_view /*text*/) override
    {
        return false;
    }
    bool ReplaceCasesWithText(vl_CCollection& /*collection*/, qel_MCommandOwner* /*owner*/,
                              std::string_view /*text*/) override
    {
        return false;
    }
    bool ImportTextFile(vl_CCollection& /*collection*/, qel_MCommandOwner* /*owner*/,
                        const qel_CString& /*path*/) override
    {
        return false;
    }
};

vl_MCollectionImports* gInstalled = nullptr;

} // namespace

vl_MCollectionImports& vl_MCollectionImports::Get()
{
    static CNoImports none;
    return gInstalled != nullptr ? *gInstalled : none;
}

vl_MCollectionImports* vl_MCollectionImports::Install(vl_MCollectionImports* service)
{
    vl_MCollectionImports* previous = gInstalled;
    gInstalled = service;
    return previous;
}

// Half the physical memory, capped at kNoLimit so that the cast to 32 bits keeps the value: 262144
// pages of 4096 bytes give 536870912. When sysconf cannot tell (-1), the cap alone holds.
int32_t vl_UCollectionImports::MaxImportableBytes()
{
    int64_t limit = qel_CBaseFile::kNoLimit;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        limit = std::min<int64_t>(limit, static_cast<int64_t>(pages) * pageSize / 2);
    return static_cast<int32_t>(limit);
}

void vl_UCollectionImports::CheckImportableSize(const qel_CString& path, int32_t maxBytes)
{
    std::error_code error;
    // The error_code overload does not throw the library's own filesystem error, so callers see
    // qel_XPlatformError.
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(std::string(path)), error);
    if (error)
        throw qel_XPlatformError(error.value(), "The size of the file " + std::string(path) + " could not be read.");
    // A negative limit counts as 0; cast directly to unsigned it would become huge and let every
    // file through. A file of exactly maxBytes passes.
    if (size > static_cast<std::uintmax_t>(std::max(maxBytes, int32_t{0}))) {
        throw qel_XFormatError("The file " + std::string(path) + " holds " + std::to_string(size) +
                               " bytes; at most " + std::to_string(maxBytes) + " can be imported.");
    }
}

std::string vl_UCollectionImports::ReadFileBytes(const qel_CString& path, int32_t maxBytes)
{
    CheckImportableSize(path, maxBytes);
    const qel_CFileSpec location{std::filesystem::path(std::string(path))};
    qel_CFile file(location, qel_CFile::kReadPermission, qel_CFile::kDenyNone);
    qel_CFileSink sink(file);
    const int32_t length = sink.GetLength();
    if (length > maxBytes) {
        // The file grew between the two looks.
        throw qel_XFormatError("The file " + std::string(path) + " holds " + std::to_string(length) +
                               " bytes; at most " + std::to_string(maxBytes) + " can be imported.");
    }
    std::string bytes(static_cast<size_t>(length), '\0');
    int32_t n = length;
    // An empty file skips the read. When ReadSome answers false, n is taken as the count that did
    // arrive, and the string is cut to it so no zero padding passes for text.
    if (n > 0 && !sink.ReadSome(bytes.data(), n))
        bytes.resize(static_cast<size_t>(n));
    return bytes;
}

#include "vl_MCollectionImports.h"

#include "qel_CFile.h"
#include "qel_CFileSink.h"
#include "qel_CFileSpec.h"
#include "qel_Exceptions.h"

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

std::string vl_UCollectionImports::ReadFileBytes(const qel_CString& path, int32_t maxBytes)
{
    const qel_CFileSpec location{std::filesystem::path(std::string(path))};
    qel_CFile file(location, qel_CFile::kReadPermission, qel_CFile::kDenyNone);
    qel_CFileSink sink(file);
    const int32_t length = sink.GetLength();
    if (length > maxBytes) {
        throw qel_XFormatError("The file " + std::string(path) + " holds " + std::to_string(length) +
                               " bytes; at most " + std::to_string(maxBytes) + " can be imported.");
    }
    std::string bytes(static_cast<size_t>(length), '\0');
    int32_t n = length;
    if (n > 0 && !sink.ReadSome(bytes.data(), n))
        bytes.resize(static_cast<size_t>(n));
    return bytes;
}

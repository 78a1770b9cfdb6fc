#include "qel_CFontIO.h"

#include "qel_Exceptions.h"
#include "qel_UClassRegistry.h"

const qel_MStreamable::CClassNode& qel_CFontIO::ClassNode()
{
    return qel_LStreamableClass<qel_CFontIO, qel_MStreamable>::Instance();
}

namespace {
qel_CTextEncodingIO EncodingOf(int32_t font)
{
    qel_STextEncodingSpec storageSpec;
    GetFontEncoding(static_cast<qel_FontFamily>(font), storageSpec);
    qel_CTextEncodingIO io;
    io.encoding = static_cast<int32_t>(storageSpec.base);
    io.variant = static_cast<int32_t>(storageSpec.kind);
    return io;
}

qel_CString NameOf(int32_t font)
{
    if (font < INT16_MIN || font > INT16_MAX)
        return qel_CString();
    return GetFontFamilyRegistry().GetFontName(static_cast<qel_FontFamily>(font));
}
} // namespace

int32_t qel_CFontIO::GetLayerSize() const
{
    return NameOf(mFont).GetStreamedSize() + EncodingOf(mFont).GetStreamedSize();
}

void qel_CFontIO::WriteLayer(qel_CWriteStream& stream) const
{
    NameOf(mFont).WriteToStream(stream);
    EncodingOf(mFont).Write(stream);
}

void qel_CFontIO::ReadLayer(qel_CReadStream& stream)
{
    mReadName.ReadFromStream(stream);
    qel_CTextEncodingIO encoding;
    encoding.encoding = 0;
    encoding.variant = 1;
    try {
        encoding.Read(stream);
    } catch (const qel_XUnderflowError&) {
        // The layer ends before its 'TxEn' object: the Roman base stands.
    }
    mFont = FindFont(mReadName, qel_STextEncodingSpec{static_cast<uint32_t>(encoding.encoding),
                                                  static_cast<uint32_t>(encoding.variant)});
}

void qel_RegisterFontTableClasses()
{
    qel_UClassRegistry::RegisterClassNode(qel_CFontIO::ClassNode());
    qel_UClassRegistry::RegisterClassNode(qel_CTextEncodingIO::ClassNode());
}

#include "bdl_CFontTableIO.h"

#include "qel_Exceptions.h"
#include "qel_LStreamableClass.h"

#include <algorithm>

namespace {

// 'TxEn': encoding base and kind.
class CTextEncodingIO : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TxEn");
    explicit CTextEncodingIO(bdl_SFontEntry& font) : mFont(font) {}
    static const CClassNode& ClassNode() { return qel_LStreamableClass<CTextEncodingIO, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const
    {
        stream.WriteUInt16(mFont.encodingBase);
        stream.WriteUInt16(mFont.encodingKind);
    }
    void ReadLayer(qel_CReadStream& stream)
    {
        mFont.encodingBase = stream.ReadUInt16();
        mFont.encodingKind = stream.ReadUInt16();
    }
    int32_t GetLayerSize() const { return 4; }

private:
    bdl_SFontEntry& mFont;
};

// 'FnIO': the family name, then the encoding object.
class CFontIO : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("FnIO");
    explicit CFontIO(bdl_SFontEntry& font) : mFont(font) {}
    static const CClassNode& ClassNode() { return qel_LStreamableClass<CFontIO, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const
    {
        mFont.name.WriteToStream(stream);
        CTextEncodingIO(mFont).Write(stream);
    }
    void ReadLayer(qel_CReadStream& stream)
    {
        mFont.name.ReadFromStream(stream);
        CTextEncodingIO encoding(mFont);
        encoding.Read(stream);
    }

private:
    bdl_SFontEntry& mFont;
};

// The smallest 'FnIO' object: header 4, two layer entries of 6 (FnIO, nothing nested
// counted here), an empty name of 1 byte.
constexpr int64_t kSmallestFontObject = 4 + 6 + 1;

}  // namespace

int32_t bdl_CFontIOHelper::EnterFont(const bdl_SFontEntry& font)
{
    const auto it = std::find(mUsed.begin(), mUsed.end(), font);
    if (it != mUsed.end())
        return static_cast<int32_t>(it - mUsed.begin());
    mUsed.push_back(font);
    return static_cast<int32_t>(mUsed.size() - 1);
}

bdl_CFontIOHelper*& bdl_CFontIOHelper::Current()
{
    static bdl_CFontIOHelper* current = nullptr;
    return current;
}

bdl_CFontIOHelper* bdl_CFontIOHelper::GetCurrent() { return Current(); }

const qel_MStreamable::CClassNode& bdl_CFontTableIO::ClassNode()
{
    return qel_LStreamableClass<bdl_CFontTableIO, qel_MStreamable>::Instance();
}

void bdl_CFontTableIO::WriteLayer(qel_CWriteStream& stream) const
{
    const bdl_CFontIOHelper* helper = bdl_CFontIOHelper::GetCurrent();
    std::vector<bdl_SFontEntry> fonts = helper != nullptr ? helper->GetUsedFonts() : std::vector<bdl_SFontEntry>();
    const size_t n = fonts.size();
    if (n < 254) {
        stream.WriteUInt8(static_cast<uint8_t>(n));
    } else if (n < 65536) {
        stream.WriteUInt8(254);
        stream.WriteUInt16(static_cast<uint16_t>(n));
    } else {
        stream.WriteUInt8(255);
        stream.WriteUInt32(static_cast<uint32_t>(n));
    }
    for (bdl_SFontEntry& font : fonts)
        CFontIO(font).Write(stream);
}

void bdl_CFontTableIO::ReadLayer(qel_CReadStream& stream)
{
    uint32_t n = stream.ReadUInt8();
    if (n == 254)
        n = stream.ReadUInt16();
    else if (n == 255)
        n = stream.ReadUInt32();
    stream.CheckCount(n, kSmallestFontObject, "fonts of the font table");
    bdl_CFontIOHelper* helper = bdl_CFontIOHelper::GetCurrent();
    for (uint32_t i = 0; i < n; ++i) {
        bdl_SFontEntry font;
        CFontIO io(font);
        io.Read(stream);
        if (helper != nullptr)
            helper->AppendReadFont(font);
    }
}

// qel_CFontIO: one entry of a document's font table, a font by name and text encoding.
#pragma once

#include "qel_CDocFileHeader.h"
#include "qel_CFontFamilyIterator.h"
#include "qel_LStreamableClass.h"

// Its 'FnIO' layer: the family name (string stream form), then a 'TxEn' object with the
// encoding base and kind (16 bits each). Writing names the font's family in the process
// registry; reading resolves the stored name and encoding to a local font (FindFont).
// A missing or short 'TxEn' reads as base 0, kind 1. Main thread only.
class qel_CFontIO : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("FnIO");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // For reading: font -1.
    qel_CFontIO() = default;
    explicit qel_CFontIO(int32_t font) : mFont(font) {}

    int32_t GetFont() const { return mFont; }
    const qel_CString& GetReadName() const { return mReadName; }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    int32_t mFont = -1;
    qel_CString mReadName;
};

using qel_CTextEncodingIO = qel_CDocFileHeader::CTextEncoding;

// Registers the class nodes of the font table records.
void qel_RegisterFontTableClasses();

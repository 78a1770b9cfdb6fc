// qel_CDocFileHeader: the header at the start of every document file.
#pragma once

#include "qel_CVersion.h"
#include "qel_LStreamableClass.h"

#include <cstdint>

// What kind of document a file holds, in the form the document-type registry compares.
struct qel_SDocFileKind {
    qel_FourCC creator = 0;
    qel_FourCC type = 0;
    qel_CVersion version;
};

// Says which program wrote a document (creator and type codes), with which version, on
// which platform and in which text encoding. Streamed big-endian, as all document data:
// the creator and the type (uint32 each), then a layered object with the single layer
// 'qDFH': the version (16 bytes), the platform code of the writing build, the reserved
// word, and the text encoding as a layered object with the single layer 'TxEn' (encoding
// and variant as uint16 each). 56 bytes in all. A value type. Main thread.
class qel_CDocFileHeader : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("qDFH");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<qel_CDocFileHeader, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The text encoding this build's documents declare (Windows Latin 1, as the Windows
    // build writes; text outside that set is stored tagged as UTF-8).
    static constexpr int32_t kOwnTextEncoding = 0x0500;

    // The text encoding pair as its own layered object, 'TxEn'.
    class CTextEncoding : public qel_MStreamable {
    public:
        static constexpr qel_FourCC kClassID = qel_FourChar("TxEn");
        static const CClassNode& ClassNode() { return qel_LStreamableClass<CTextEncoding, qel_MStreamable>::Instance(); }
        const CClassNode& GetClassNode() const override { return ClassNode(); }

        int32_t GetLayerSize() const { return 4; }
        void WriteLayer(qel_CWriteStream& stream) const;
        void ReadLayer(qel_CReadStream& stream);

        int32_t encoding = 0;
        int32_t variant = 1;
    };

    // Every field zero, except the text encoding variant, which is 1. For reading.
    qel_CDocFileHeader() = default;
    // The header a document is written with: this build's platform code and text encoding
    // (variant 1).
    qel_CDocFileHeader(qel_FourCC creator, qel_FourCC type, uint32_t reserved, const qel_CVersion& version);

    // The layered size plus the 8 bytes of creator and type.
    int32_t GetStreamedSize() const override;
    // Creator, type, then the layered object. The platform code written is always this
    // build's: the text that follows the header is this build's.
    void Write(qel_CWriteStream& stream) const override;
    // Creator, type, then the layered object. A header cut inside its layer keeps the
    // values the fields had for what it lacks.
    void Read(qel_CReadStream& stream) override;

    // Both codes equal.
    bool IsOfType(qel_FourCC creator, qel_FourCC type) const { return mCreator == creator && mType == type; }
    void SetVersion(const qel_CVersion& version) { mVersion = version; }
    qel_SDocFileKind GetFileKind() const { return {mCreator, mType, mVersion}; }

    qel_FourCC GetCreator() const { return mCreator; }
    qel_FourCC GetType() const { return mType; }
    uint32_t GetReserved() const { return mReserved; }
    const qel_CVersion& GetVersion() const { return mVersion; }
    // 'AMac' from the Mac build, 'MWin' from the Windows build and this one, 0 from files
    // that record none.
    qel_FourCC GetPlatformCode() const { return mPlatformCode; }
    int32_t GetTextEncoding() const { return mTextEncoding.encoding; }
    int32_t GetTextEncodingVariant() const { return mTextEncoding.variant; }

    // 16 + 8 + the text-encoding object's 14 bytes.
    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    qel_FourCC mCreator = 0;
    qel_FourCC mType = 0;
    uint32_t mReserved = 0;
    qel_CVersion mVersion;
    qel_FourCC mPlatformCode = 0;
    CTextEncoding mTextEncoding;
};

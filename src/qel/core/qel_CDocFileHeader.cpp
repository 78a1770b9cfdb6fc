/*
 * Reads and writes the header of a document: creator and type as bare words, then a layered object
 * whose contents pass through WriteLayer and ReadLayer. Both directions must handle the fields in
 * the same order, and the size methods must agree with what is written.
 */
#include "qel_CDocFileHeader.h"

#include "qel_UTextEncoding.h"

void qel_CDocFileHeader::CTextEncoding::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteUInt16(static_cast<uint16_t>(encoding));
    stream.WriteUInt16(static_cast<uint16_t>(variant));
}

void qel_CDocFileHeader::CTextEncoding::ReadLayer(qel_CReadStream& stream)
{
    encoding = stream.ReadUInt16();
    variant = stream.ReadUInt16();
}

qel_CDocFileHeader::qel_CDocFileHeader(qel_FourCC creator, qel_FourCC type, uint32_t reserved,
                                       const qel_CVersion& version)
    : mCreator(creator), mType(type), mReserved(reserved), mVersion(version),
      mPlatformCode(qel_UTextEncoding::kOwnPlatform)
{
    // The member starts with encoding 0 and variant 1, so only the encoding needs setting.
    mTextEncoding.encoding = kOwnTextEncoding;
}

int32_t qel_CDocFileHeader::GetStreamedSize() const
{
    return 8 + qel_MStreamable::GetStreamedSize();
}

void qel_CDocFileHeader::Write(qel_CWriteStream& stream) const
{
    stream.WriteUInt32(mCreator);
    stream.WriteUInt32(mType);
    qel_MStreamable::Write(stream);
}

void qel_CDocFileHeader::Read(qel_CReadStream& stream)
{
    mCreator = stream.ReadUInt32();
    mType = stream.ReadUInt32();
    qel_MStreamable::Read(stream);
}

int32_t qel_CDocFileHeader::GetLayerSize() const
{
    // This gives 16 + 8 + 14 = 38; the layering adds 10, and creator and type 8, for 56.
    return qel_CVersion::GetStreamedSize() + 8 + mTextEncoding.GetStreamedSize();
}

void qel_CDocFileHeader::WriteLayer(qel_CWriteStream& stream) const
{
    mVersion.WriteToStream(stream);
    // mPlatformCode may hold a code read from another build's file, so it is not used here.
    stream.WriteUInt32(qel_UTextEncoding::kOwnPlatform);
    stream.WriteUInt32(mReserved);
    mTextEncoding.Write(stream);
}

void qel_CDocFileHeader::ReadLayer(qel_CReadStream& stream)
{
    // Cleared first, so a read that fails here cannot leave the earlier version in place.
    mVersion = qel_CVersion();
    mVersion.ReadFromStream(stream);
    // A layer that ends before the platform code leaves it 0, which the document reader
    // takes as a file of the Windows build when its version is old enough.
    mPlatformCode = 0;
    mPlatformCode = stream.ReadUInt32();
    mReserved = stream.ReadUInt32();
    // A text-encoding object cut short leaves the variant 1.
    mTextEncoding.variant = 1;
    mTextEncoding.Read(stream);
}

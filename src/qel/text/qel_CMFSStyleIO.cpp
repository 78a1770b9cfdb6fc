/*
 * Writes and reads a style record as a run of compact integers, with WriteCompact and ReadCompact
 * as inverses of each other.
 */
#include "qel_CMFSStyleIO.h"

#include "qel_CMFSExpression.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"

void qel_CMFSStyleIO::WriteCompact(qel_CWriteStream& stream, int32_t value)
{
    // The bytes of -128 and -127 are 0x80 and 0x81, the markers, so those two values take the
    // 16-bit form. A value of 200 also goes as 0x80 and 16 bits.
    if (value >= -126 && value <= 127) {
        stream.WriteUInt8(static_cast<uint8_t>(static_cast<int8_t>(value)));
    } else if (value >= -32768 && value <= 32767) {
        stream.WriteUInt8(0x80);
        stream.WriteInt16(static_cast<int16_t>(value));
    } else {
        stream.WriteUInt8(0x81);
        stream.WriteInt32(value);
    }
}

int32_t qel_CMFSStyleIO::ReadCompact(qel_CReadStream& stream)
{
    const uint8_t first = stream.ReadUInt8();
    if (first == 0x80)
        return stream.ReadInt16();
    if (first == 0x81)
        return stream.ReadInt32();
    // The cast restores the sign: 0xFF gives -1.
    return static_cast<int8_t>(first);
}

void qel_CMFSStyleIO::WriteLayer(qel_CWriteStream& stream) const
{
    const qel_SMFSStyle style = mSource ? *mSource : qel_SMFSStyle();
    WriteCompact(stream, qel_SMFSStyle::kFieldCount);
    // The font is written apart because it needs converting; the loop then starts at 1.
    WriteCompact(stream, MFSFontToStoredIndex(style[qel_SMFSStyle::kFont]));
    for (int i = 1; i < qel_SMFSStyle::kFieldCount; ++i)
        WriteCompact(stream, style[i]);
}

void qel_CMFSStyleIO::ReadLayer(qel_CReadStream& stream)
{
    if (mTarget == nullptr)
        return;
    // Fields gather in a local record, and the target changes only once the whole layer is read.
    qel_SMFSStyle style;
    const int32_t count = ReadCompact(stream);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t value = ReadCompact(stream);
        if (i == qel_SMFSStyle::kFont)
            style[i] = static_cast<int16_t>(MFSStoredIndexToFont(value));
        else if (i < qel_SMFSStyle::kFieldCount)
            style[i] = static_cast<int16_t>(value);
    }
    *mTarget = style;
}

void qel_RegisterMFSClasses() { qel_CMFSStyleIO::ClassNode(); }

/*
 * Stores a 32-bit integer in one, three or five bytes, taking the shortest form that holds it. The
 * writer and the size query share the same range tests, so a size computed beforehand matches the
 * bytes written, and the reader tells the form from the first byte alone.
 */
#include "vl_UStatStreams.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"

namespace {

// -128 and -127 as bytes mark the wider forms, so neither stands for itself.
constexpr int8_t kShortMarker = -128;
constexpr int8_t kLongMarker = -127;

bool FitsByte(int32_t value)
{
    return value >= -126 && value <= 127;
}

bool FitsShort(int32_t value)
{
    return value >= -32768 && value <= 32767;
}

} // namespace

void vl_UStatStreams::WriteCompactInteger(qel_CWriteStream& stream, int32_t value)
{
    if (FitsByte(value)) {
        stream.WriteUInt8(static_cast<uint8_t>(static_cast<int8_t>(value)));
    } else if (FitsShort(value)) {
        // 200 goes out as 0x80 and a 16-bit 200; -127 also takes three bytes, since its own byte
        // would read as a marker.
        stream.WriteUInt8(static_cast<uint8_t>(kShortMarker));
        stream.WriteInt16(static_cast<int16_t>(value));
    } else {
        stream.WriteUInt8(static_cast<uint8_t>(kLongMarker));
        stream.WriteInt32(value);
    }
}

int32_t vl_UStatStreams::ReadCompactInteger(qel_CReadStream& stream)
{
    const int8_t first = stream.ReadSInt8();
    if (first == kShortMarker)
        return stream.ReadInt16();
    if (first == kLongMarker)
        return stream.ReadInt32();
    return first;
}

int32_t vl_UStatStreams::GetCompactIntegerSize(int32_t value)
{
    return FitsByte(value) ? 1 : FitsShort(value) ? 3 : 5;
}

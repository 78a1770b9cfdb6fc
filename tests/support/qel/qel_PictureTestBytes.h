// Picture bytes written out field by field, and pictures streamed to bytes, for the tests
// of the picture reader.
#pragma once

#include "qel_CDequeSink.h"
#include "qel_CPicture.h"
#include "qel_CWriteStream.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

// Big-endian fields appended one at a time, as a version 2 picture lays them out.
class CPictBytes {
public:
    CPictBytes& U8(uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    CPictBytes& U16(uint16_t v)
    {
        bytes.push_back(static_cast<uint8_t>(v >> 8));
        bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    CPictBytes& U32(uint32_t v)
    {
        U16(static_cast<uint16_t>(v >> 16));
        return U16(static_cast<uint16_t>(v));
    }
    // top, left, bottom, right
    CPictBytes& Rect(int16_t top, int16_t left, int16_t bottom, int16_t right)
    {
        U16(static_cast<uint16_t>(top));
        U16(static_cast<uint16_t>(left));
        U16(static_cast<uint16_t>(bottom));
        return U16(static_cast<uint16_t>(right));
    }
    CPictBytes& Bytes(std::initializer_list<uint8_t> list)
    {
        bytes.insert(bytes.end(), list);
        return *this;
    }
    CPictBytes& Align()
    {
        if ((bytes.size() & 1) != 0) {
            U8(0);
        }
        return *this;
    }

    // Size word, frame, version 2 opcode.
    CPictBytes& Header(int16_t top, int16_t left, int16_t bottom, int16_t right)
    {
        U16(0);
        Rect(top, left, bottom, right);
        return U16(0x0011).U16(0x02FF);
    }
    // A direct-pixel opcode up to its pixel data: pixel map over the rectangle, source and
    // destination the same rectangle, source copy.
    CPictBytes& DirectBits(int16_t top, int16_t left, int16_t bottom, int16_t right, uint16_t rowBytes,
                           uint16_t packType, uint16_t componentCount, uint16_t pixelSize = 32)
    {
        U16(0x009A).U32(0xFF).U16(static_cast<uint16_t>(0x8000 | rowBytes)).Rect(top, left, bottom, right);
        U16(0).U16(packType).U32(0).U32(72u << 16).U32(72u << 16);
        U16(16).U16(pixelSize).U16(componentCount).U16(8).U32(0).U32(0).U32(0);
        return Rect(top, left, bottom, right).Rect(top, left, bottom, right).U16(0);
    }
    CPictBytes& End() { return Align().U16(0x00FF); }

    std::vector<uint8_t> bytes;
};

// The picture's streamed record.
inline std::vector<uint8_t> SerializePicture(const qel_CPicture& picture, bool swap)
{
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, swap);
    WritePicture(picture, out);
    const auto bytes = sink.GetBytes();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

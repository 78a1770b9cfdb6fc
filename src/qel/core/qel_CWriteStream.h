// qel_CWriteStream: writes typed values to a sink in the framework's encodings.
#pragma once

#include "qel_CStream.h"

#include <bit>
#include <cstdint>

// Every operation is one call of the sink's Write and throws what the sink throws,
// normally qel_XOverflowError. Multi-byte values are byte-swapped when the flag is set.
class qel_CWriteStream : public qel_CStream {
public:
    qel_CWriteStream(qel_CSink& sink, bool swapBytes) : qel_CStream(sink, swapBytes) {}

    void WriteChar(char c) { mSink->Write(&c, 1); }
    void WriteUInt8(uint8_t v) { mSink->Write(&v, 1); }
    // One byte, 0 or 1.
    void WriteBool(bool v) { WriteUInt8(v ? 1 : 0); }
    void WriteInt16(int16_t v) { WriteUInt16(static_cast<uint16_t>(v)); }
    void WriteUInt16(uint16_t v) { Put(Order(v)); }
    void WriteInt32(int32_t v) { WriteUInt32(static_cast<uint32_t>(v)); }
    // Also four-character codes: 'Prop' is 50 72 6F 70 in a swapped stream.
    void WriteUInt32(uint32_t v) { Put(Order(v)); }
    // IEEE 754 single; its 32 bits swapped as one value.
    void WriteFloat(float v) { WriteUInt32(std::bit_cast<uint32_t>(v)); }
    // IEEE 754 double; all eight bytes reversed when swapping.
    void WriteDouble(double v) { Put(Order(std::bit_cast<uint64_t>(v))); }
    // Raw bytes, never swapped; nothing when n <= 0.
    void WriteBytes(const void* bytes, int32_t n) { mSink->Write(bytes, n); }

private:
    template <class T>
    void Put(T v) { mSink->Write(&v, sizeof v); }
};

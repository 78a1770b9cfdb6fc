// qel_CReadStream: reads typed values from a sink in the framework's encodings.
#pragma once

#include "qel_CStream.h"

#include <bit>
#include <cstdint>
#include <string_view>

// Every operation reads exactly its bytes through the sink's Read, so a stream that ends
// early throws qel_XUnderflowError. Multi-byte values are byte-swapped when the flag is
// set.
class qel_CReadStream : public qel_CStream {
public:
    qel_CReadStream(qel_CSink& sink, bool swapBytes) : qel_CStream(sink, swapBytes) {}

    // Non-zero is true.
    bool ReadBool() { return ReadUInt8() != 0; }
    int8_t ReadSInt8() { return static_cast<int8_t>(ReadUInt8()); }
    char ReadChar() { return static_cast<char>(ReadUInt8()); }
    uint8_t ReadUInt8() { return Get<uint8_t>(); }
    int16_t ReadInt16() { return static_cast<int16_t>(ReadUInt16()); }
    uint16_t ReadUInt16() { return Order(Get<uint16_t>()); }
    int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
    uint32_t ReadUInt32() { return Order(Get<uint32_t>()); }
    float ReadFloat() { return std::bit_cast<float>(ReadUInt32()); }
    double ReadDouble() { return std::bit_cast<double>(Order(Get<uint64_t>())); }
    // Raw bytes, never swapped; nothing when n <= 0.
    void ReadBytes(void* bytes, int32_t n) { mSink->Read(bytes, n); }
    // Reads and discards n bytes, a block at a time; nothing when n <= 0.
    void SkipBytes(int32_t n);

    // The most bytes that can still be read, or qel_CSink::kUnknownCount when the sink
    // cannot tell.
    int32_t GetBytesLeft() const { return mSink->ReadableCount(); }
    // Whether GetBytesLeft counts bytes that are there (see qel_CSink::HasExactReadableCount).
    // When not, a reader takes a checked count's items in bounded blocks, so that a false
    // count costs no more memory than the bytes that really follow. Inside the layers of
    // a layered object it holds (qel_MStreamable reads such a layer ahead).
    bool KnowsBytesLeft() const { return mSink->HasExactReadableCount(); }
    // Checks a count just read from the stream before anything is allocated or looped
    // over: throws qel_XFormatError, naming what and the position, when count is negative
    // or count items of bytesPerItem bytes each exceed the bytes left. With an unknown
    // count of bytes left only the sign is checked; such readers read in bounded blocks.
    void CheckCount(int64_t count, int64_t bytesPerItem, std::string_view what) const;

    // Set when a layered object read from this stream (qel_MStreamable::Read), or from a
    // layer within it, claimed more bytes than were left: the object kept what was there,
    // and the reader of the whole learns that what it read is partial. Never cleared.
    void MarkCut() { mCut = true; }
    bool IsCut() const { return mCut; }

private:
    template <class T>
    T Get()
    {
        T v;
        mSink->Read(&v, sizeof v);
        return v;
    }

    bool mCut = false;
};

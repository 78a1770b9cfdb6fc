// qel_CReadAhead: a stream's bytes taken in blocks for a reader of many small items.
#pragma once

#include "qel_CReadStream.h"
#include "qel_CSink.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CString;

// Sits between a stream and the reader of many small items (the values or texts of a
// column), so that an item costs a look at bytes in memory rather than a call into the
// sinks under the stream for each of its fields. The reader looks at the next bytes in
// place (Need, Take); an item it does not decode itself it reads through Stream(), which
// gives the bytes taken ahead first and then the stream's, so that such a read is one from
// the stream itself: the same bytes, counts, positions and errors.
//
// Bytes are taken ahead only as far as the reader vouches that its items still hold them,
// so nothing that follows the items leaves the stream; and only from a stream that knows
// how many bytes it has left (KnowsBytesLeft), so that no read ahead meets its end. Over
// any other stream Need answers only from what waits (nothing) and every item goes
// through Stream(). The stream is borrowed and must outlive this object; bytes taken that
// nobody read are lost to it. One thread.
class qel_CReadAhead final : private qel_CSink {
public:
    // The most bytes taken beyond what one Need asks for.
    static constexpr int32_t kBlock = 1 << 16;

    explicit qel_CReadAhead(qel_CReadStream& stream);
    ~qel_CReadAhead() override;
    qel_CReadAhead(const qel_CReadAhead&) = delete;
    qel_CReadAhead& operator=(const qel_CReadAhead&) = delete;

    // The next n bytes (n >= 1), taken from the stream when fewer wait: then n bytes and up
    // to ahead more (what the items after these n bytes are known to hold at least), at
    // most kBlock more and never more than the stream has. Null, with nothing taken, when
    // the stream cannot give them (it has fewer left, or cannot tell how many): the reader
    // then reads the item through Stream(). Valid until the next Need or read.
    const unsigned char* Need(int32_t n, int64_t ahead)
    {
        if (mEnd - mNext >= n)
            return mBuffer.get() + mNext;
        return Fill(n, ahead);
    }
    // Passes over n of the bytes the last Need gave.
    void Take(int32_t n) { mNext += n; }
    // Reads on from the next byte, as the stream would.
    qel_CReadStream& Stream() { return mStream; }
    // Whether multi-byte values are stored byte-swapped, as the stream has it.
    bool SwapsBytes() const { return mStream.SwapsBytes(); }

    // Appends count strings to out, each read as qel_CString::ReadFromStream reads it, one
    // after the other: the same texts, and the same error at the same string (out then
    // holds the strings before it and that string as far as it was read). Short plain
    // texts (a length byte below 127, then the bytes) are taken from the bytes in place.
    void ReadStrings(int32_t count, std::vector<qel_CString>& out);

private:
    int32_t Waiting() const { return mEnd - mNext; }
    const unsigned char* Fill(int32_t n, int64_t ahead);

    // --- qel_CSink, under Stream(): the waiting bytes, then the stream's.
    int32_t ReadableCount() const override;
    bool HasExactReadableCount() const override { return mInner.HasExactReadableCount(); }
    int32_t GetLength() const override { return ReadableCount(); }
    int32_t GetPosition() const override { return mInner.GetPosition() - Waiting(); }
    bool ReadSome(void* dst, int32_t& n) override;
    void Read(void* dst, int32_t n) override;
    void DoWrite(const void* src, int32_t n) override;

    qel_CSink& mInner;
    qel_CReadStream mStream;
    std::unique_ptr<unsigned char[]> mBuffer;
    int32_t mCapacity = 0;
    // The waiting bytes are mBuffer[mNext, mEnd).
    int32_t mNext = 0;
    int32_t mEnd = 0;
};

/*
 * Puts a memory buffer between a caller and an inner sink. The abstract classes decide when bytes
 * go through the buffer and when they go past it; the concrete ones supply the buffer itself.
 * Reads come from the inner sink by FillBuffer and leave by TransferBuffer, while writes enter by
 * TransferBuffer and leave by Flush. Both sides flush before moving the inner sink, since the
 * waiting bytes belong to the old position.
 */
#include "qel_CBufferedSink.h"

#include "qel_Exceptions.h"

#include <algorithm>
#include <cstring>

int32_t qel_CBufferedReadSinkABC::ReadableCount() const
{
    const int32_t inner = Inner().ReadableCount();
    if (inner == kUnknownCount)
        return inner;
    // Added in 64 bits and capped one below kUnknownCount, so that a large known count is not
    // taken for an unknown one.
    return static_cast<int32_t>(std::min<int64_t>(int64_t{inner} + BufferedCount(), kUnknownCount - 1));
}

void qel_CBufferedReadSinkABC::SetPosition(int32_t position)
{
    Flush();
    Inner().SetPosition(position);
}

void qel_CBufferedReadSinkABC::Reset()
{
    SetPosition(0);
    SetLength(0);
}

// On return n is the number of bytes delivered. With a capacity of 8 and 3 bytes waiting, a
// request for 5 takes the 3, refills and takes 2 of the new 8; a request for 20 takes the 3 and
// reads the other 17 straight into dst.
bool qel_CBufferedReadSinkABC::ReadSome(void* dst, int32_t& n)
{
    auto* out = static_cast<unsigned char*>(dst);
    int32_t want = std::max(n, int32_t{0});
    int32_t delivered = 0;
    bool more = true;
    int32_t have = BufferedCount();
    while (more && have < want) {
        if (have > 0) {
            TransferBuffer(out, have);
            out += have;
            want -= have;
            delivered += have;
            have = 0;
        }
        if (BufferCapacity() < want) {
            // Large requests bypass the buffer.
            int32_t k = want;
            more = ReadSomeFromInner(out, k);
            // A read that delivers nothing ends the loop even if more may follow, so it cannot
            // spin.
            if (k <= 0)
                break;
            out += k;
            want -= k;
            delivered += k;
        } else if (want > 0) {
            more = FillBuffer();
            have = BufferedCount();
            if (have == 0)
                break;
        }
    }
    const int32_t take = std::min(have, want);
    if (take > 0)
        TransferBuffer(out, take);
    n = delivered + take;
    // The inner sink may have ended while bytes still wait in the buffer.
    return more || BufferedCount() > 0;
}

void qel_CBufferedReadSinkABC::DoWrite(const void* /*src*/, int32_t n)
{
    if (n > 0)
        throw qel_XOverflowError();
}

qel_CBufferedReadSink::qel_CBufferedReadSink(qel_CSink& inner, int32_t bufferSize)
    : qel_CBufferedReadSinkABC(inner), mBuffer(std::max(bufferSize, int32_t{1}))
{
}

bool qel_CBufferedReadSink::ReadSome(void* dst, int32_t& n)
{
    // A read that the buffer holds whole, as most reads of one value are, is one copy.
    const int32_t position = mBuffer.GetPosition();
    if (n > 0 && n <= mBuffer.GetLength() - position) {
        std::memcpy(dst, mBuffer.GetBuffer() + position, static_cast<size_t>(n));
        mBuffer.SetPosition(position + n);
        // True even if this took the last byte; the next read asks the inner sink and reports the
        // end.
        return true;
    }
    return qel_CBufferedReadSinkABC::ReadSome(dst, n);
}

void qel_CBufferedReadSink::Flush()
{
    mBuffer.SetBuffer(mBuffer.GetBuffer(), mBuffer.GetCapacity(), 0);
}

bool qel_CBufferedReadSink::FillBuffer()
{
    int32_t k = BufferCapacity();
    unsigned char* bytes = mBuffer.GetBuffer();
    const bool more = ReadSomeFromInner(bytes, k);
    mBuffer.SetBuffer(bytes, BufferCapacity(), std::max(k, int32_t{0}));
    return more;
}

int32_t qel_CBufferedWriteSinkABC::WritableCount() const
{
    const int32_t inner = Inner().WritableCount();
    if (inner == kUnknownCount)
        return inner;
    return std::max(inner - BufferedCount(), int32_t{0});
}

void qel_CBufferedWriteSinkABC::SetPosition(int32_t position)
{
    Flush();
    Inner().SetPosition(position);
}

void qel_CBufferedWriteSinkABC::Reset()
{
    Flush();
    SetPosition(0);
    SetLength(0);
}

bool qel_CBufferedWriteSinkABC::ReadSome(void* /*dst*/, int32_t& n)
{
    n = 0;
    return false;
}

void qel_CBufferedWriteSinkABC::DoWrite(const void* src, int32_t n)
{
    const auto* in = static_cast<const unsigned char*>(src);
    // With a capacity of 10 and 4 bytes waiting, a write of 5 is only stored. A write of 8 tops up
    // with 6, flushes and stores 2; a write of 25 tops up with 6, flushes and passes 19 on
    // directly. Flushing before the direct write keeps the bytes in order.
    if (n < BufferSpace()) {
        if (n > 0)
            TransferBuffer(const_cast<unsigned char*>(in), n);
        return;
    }
    if (BufferedCount() > 0 || n < BufferCapacity()) {
        const int32_t space = BufferSpace();
        TransferBuffer(const_cast<unsigned char*>(in), space);
        in += space;
        n -= space;
        Flush();
    }
    if (n > BufferCapacity())
        WriteToInner(in, n);
    else if (n > 0)
        TransferBuffer(const_cast<unsigned char*>(in), n);
}

qel_CBufferedWriteSink::qel_CBufferedWriteSink(qel_CSink& inner, int32_t bufferSize)
    : qel_CBufferedWriteSinkABC(inner), mBuffer(std::max(bufferSize, int32_t{1}))
{
}

qel_CBufferedWriteSink::~qel_CBufferedWriteSink()
{
    try {
        // Done here and not in the base class, whose destructor runs when mBuffer is already gone.
        Flush();
    } catch (...) {
        // A destructor cannot report; callers that must know flush first.
    }
}

void qel_CBufferedWriteSink::Flush()
{
    // If this throws, the buffer is not reset and its bytes stay waiting for the next Flush.
    if (BufferedCount() > 0)
        WriteToInner(mBuffer.GetBuffer(), BufferedCount());
    mBuffer.Reset();
}

/*
 * Moves bytes between a fixed buffer and the caller at one shared position, with reads bounded by
 * the length and writes by the capacity. A transfer that falls short keeps the part that fitted
 * and advances the position before it throws.
 */
#include "qel_CMemorySink.h"

#include "qel_Exceptions.h"

#include <algorithm>
#include <cstring>

qel_CMemorySink::qel_CMemorySink(void* buffer, int32_t capacity, int32_t length)
{
    SetBuffer(buffer, capacity, length);
}

void qel_CMemorySink::SetBuffer(void* buffer, int32_t capacity, int32_t length)
{
    mBuffer = static_cast<unsigned char*>(buffer);
    mCapacity = std::max(capacity, int32_t{0});
    // Uses the new capacity, which must already be non-negative for the clamp to be valid.
    mLength = std::clamp(length, int32_t{0}, mCapacity);
    mPosition = 0;
}

void qel_CMemorySink::SetLength(int32_t length)
{
    mLength = std::clamp(length, int32_t{0}, mCapacity);
}

void qel_CMemorySink::Reset()
{
    SetPosition(0);
    SetLength(0);
}

bool qel_CMemorySink::ReadSome(void* dst, int32_t& n)
{
    n = CopyAvailable(mBuffer + mPosition, Unread(), dst, n);
    mPosition += n;
    return Unread() > 0;
}

// The common case of a typed stream over memory: one copy, no loop.
void qel_CMemorySink::Read(void* dst, int32_t n)
{
    const int32_t k = CopyAvailable(mBuffer + mPosition, Unread(), dst, n);
    mPosition += k;
    if (k < n)
        throw qel_XUnderflowError();
}

void qel_CMemorySink::DoWrite(const void* src, int32_t n)
{
    if (n <= 0)
        return;
    // With capacity 10 and position 8, writing 5 bytes stores 2, moves position and length to 10,
    // then throws.
    const int32_t k = std::min(n, Room());
    if (k > 0) {
        std::memcpy(mBuffer + mPosition, src, static_cast<size_t>(k));
        mPosition += k;
        // Overwriting earlier bytes does not shorten the data.
        mLength = std::max(mLength, mPosition);
    }
    if (k < n)
        throw qel_XOverflowError();
}

qel_CAllocMemorySink::qel_CAllocMemorySink(int32_t capacity)
    : mStorage(std::make_unique<unsigned char[]>(static_cast<size_t>(std::max(capacity, int32_t{0}))))
{
    // Called here because the base is constructed before mStorage exists.
    SetBuffer(mStorage.get(), std::max(capacity, int32_t{0}), 0);
}

qel_CInterchangeDataSink::qel_CInterchangeDataSink(const void* bytes, int32_t size)
    : qel_CMemorySink(const_cast<void*>(bytes), size, size)
{
}

void qel_CInterchangeDataSink::DoWrite(const void* /*src*/, int32_t n)
{
    // An empty write passes silently, as in the base.
    if (n > 0)
        throw qel_XOverflowError();
}

/*
 * Keeps bytes in a vector and moves one position through it for both reads and writes. Reads copy
 * no more than Unread reports and advance by the count copied, while writes append, overwrite or
 * extend at the position. The position may lie past the end, where Unread gives 0.
 */
#include "qel_CDequeSink.h"

#include "qel_Exceptions.h"

#include <algorithm>
#include <cstring>

int32_t qel_CDequeSink::Unread() const
{
    const auto size = static_cast<int32_t>(mBytes.size());
    return size > mPosition ? size - mPosition : 0;
}

void qel_CDequeSink::SetLength(int32_t length)
{
    mBytes.resize(static_cast<size_t>(std::max(length, int32_t{0})));
}

void qel_CDequeSink::Reset()
{
    mBytes.clear();
    SetPosition(0);
}

bool qel_CDequeSink::ReadSome(void* dst, int32_t& n)
{
    n = CopyAvailable(mBytes.data() + mPosition, Unread(), dst, n);
    mPosition += n;
    return Unread() > 0;
}

// The common case of a typed stream over memory: one copy, no loop.
void qel_CDequeSink::Read(void* dst, int32_t n)
{
    const int32_t k = CopyAvailable(mBytes.data() + mPosition, Unread(), dst, n);
    mPosition += k;
    // What was available has already been copied and consumed when this throws.
    if (k < n)
        throw qel_XUnderflowError();
}

void qel_CDequeSink::Reserve(int32_t n)
{
    if (n <= 0)
        return;
    const int64_t end = int64_t{mPosition} + n;
    if (end > kUnknownCount || static_cast<size_t>(end) <= mBytes.capacity())
        return;
    // With capacity 100 and end 120, this asks for 200.
    mBytes.reserve(std::max(static_cast<size_t>(end), 2 * mBytes.capacity()));
}

void qel_CDequeSink::DoWrite(const void* src, int32_t n)
{
    if (n <= 0)
        return;
    const int64_t end = int64_t{mPosition} + n;
    if (end > kUnknownCount)
        throw qel_XOverflowError();
    const auto* bytes = static_cast<const unsigned char*>(src);
    // Appending by insert avoids zero-filling bytes that would be overwritten at once.
    if (static_cast<size_t>(mPosition) == mBytes.size()) {
        mBytes.insert(mBytes.end(), bytes, bytes + n);
    } else {
        // With size 10, position 8 and n 5, the store grows to 13 before the copy.
        if (static_cast<size_t>(end) > mBytes.size())
            mBytes.resize(static_cast<size_t>(end));
        std::memcpy(mBytes.data() + mPosition, bytes, static_cast<size_t>(n));
    }
    mPosition = static_cast<int32_t>(end);
}

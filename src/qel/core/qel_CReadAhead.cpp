/*
 * Serves small reads from a buffer filled in blocks from the inner sink. Need and Take work on the
 * buffer directly, while reads through mStream come back to Read and ReadSome here, which use up
 * the waiting bytes before asking the inner sink. Both routes advance the same mNext, so they can
 * be mixed freely.
 */
#include "qel_CReadAhead.h"

#include "qel_CString.h"
#include "qel_Exceptions.h"
#include "qel_UTextEncoding.h"

#include <algorithm>
#include <cstring>

qel_CReadAhead::qel_CReadAhead(qel_CReadStream& stream)
    : mInner(stream.GetSink()), mStream(*this, stream.SwapsBytes())
{
}

qel_CReadAhead::~qel_CReadAhead() = default;

const unsigned char* qel_CReadAhead::Fill(int32_t n, int64_t ahead)
{
    if (!mInner.HasExactReadableCount())
        return nullptr;
    const int32_t waiting = Waiting();
    const int32_t left = mInner.ReadableCount();
    if (n <= 0 || left < n - waiting)
        return nullptr;
    // With n 5, ahead 100, 2 bytes waiting and 50 left, this is min(105, 52) = 52, so 50 are read.
    // The sums are 64-bit so that they cannot overflow.
    const int64_t wanted = std::min<int64_t>(int64_t{n} + std::clamp<int64_t>(ahead, 0, kBlock),
                                             int64_t{waiting} + left);
    const auto size = static_cast<int32_t>(wanted);
    if (size > mCapacity) {
        auto bigger = std::make_unique<unsigned char[]>(static_cast<size_t>(size));
        if (waiting > 0)
            std::memcpy(bigger.get(), mBuffer.get() + mNext, static_cast<size_t>(waiting));
        mBuffer = std::move(bigger);
        mCapacity = size;
    } else if (waiting > 0 && mNext > 0) {
        // Source and destination may overlap here, hence memmove.
        std::memmove(mBuffer.get(), mBuffer.get() + mNext, static_cast<size_t>(waiting));
    }
    mNext = 0;
    // Until the read succeeds only the old bytes count as waiting, so an exception from it leaves
    // the range valid.
    mEnd = waiting;
    mInner.Read(mBuffer.get() + mEnd, size - waiting);
    mEnd = size;
    return mBuffer.get();
}

void qel_CReadAhead::ReadStrings(int32_t count, std::vector<qel_CString>& out)
{
    // A first byte of 127 announces a 32-bit length, and one with the high bit a tag.
    constexpr int32_t kLongLength = 127;
    for (int32_t i = 0; i < count; ++i) {
        // Every string after this one is at least its length byte.
        const int64_t after = int64_t{count} - i - 1;
        const unsigned char* bytes = Need(1, after);
        // No byte in place is treated like a long length, which sends the string to the stream
        // path below.
        const int32_t n = bytes != nullptr ? bytes[0] : kLongLength;
        // Asks again from the length byte, as Fill may move the buffer. On null nothing has been
        // taken, so ReadFromStream still starts at that byte.
        if (n < kLongLength && (bytes = Need(1 + n, after)) != nullptr) {
            out.emplace_back(reinterpret_cast<const char*>(bytes + 1), static_cast<size_t>(n));
            Take(1 + n);
            // Untagged text is converted from the writer's 8-bit set, and its LFs become CRs;
            // plain characters without an LF come out as they are.
            bool plain = true;
            // Take only moved mNext, so the text is still in place behind bytes.
            for (int32_t k = 1; k <= n; ++k)
                plain &= bytes[k] < 0x80 && bytes[k] != '\n';
            if (!plain)
                qel_UTextEncoding::ConvertForeignPlatformText(out.back());
            continue;
        }
        out.emplace_back();
        out.back().ReadFromStream(mStream);
    }
}

int32_t qel_CReadAhead::ReadableCount() const
{
    const int32_t left = mInner.ReadableCount();
    if (left == kUnknownCount)
        return left;
    // The cap keeps a large known total from being mistaken for kUnknownCount.
    return static_cast<int32_t>(std::min<int64_t>(int64_t{left} + Waiting(), kUnknownCount - 1));
}

bool qel_CReadAhead::ReadSome(void* dst, int32_t& n)
{
    if (n <= 0 || Waiting() == 0)
        return mInner.ReadSome(dst, n);
    // May give less than asked: with 4 bytes waiting, a request for 10 answers 4.
    n = CopyAvailable(mBuffer.get() + mNext, Waiting(), dst, n);
    mNext += n;
    return true;
}

void qel_CReadAhead::Read(void* dst, int32_t n)
{
    if (n <= 0)
        return;
    const int32_t given = CopyAvailable(mBuffer.get() + mNext, Waiting(), dst, n);
    mNext += given;
    // Fetches the remainder: of 10 bytes with 4 waiting, 6 go in at offset 4.
    mInner.Read(static_cast<unsigned char*>(dst) + given, n - given);
}

void qel_CReadAhead::DoWrite(const void* /*src*/, int32_t n)
{
    if (n > 0)
        throw qel_XOverflowError();
}

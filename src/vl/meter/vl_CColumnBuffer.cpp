/*
 * Keeps samples in a ring whose read position doubles as the empty mark, so equal read and write
 * positions can only mean a full ring. Append moves the write position, Consume moves the read
 * position, and the other methods work out their answers from the two.
 */
#include "vl_CColumnBuffer.h"

#include <algorithm>

vl_CColumnBuffer::vl_CColumnBuffer(size_t capacity, bool grows) : mSlots(std::max<size_t>(capacity, 1), 0.0), mGrows(grows) {}

size_t vl_CColumnBuffer::Count() const
{
    if (IsEmpty())
        return 0;
    if (mWrite > mRead)
        return mWrite - mRead;
    // Covers the wrapped and the full ring: with 4 slots, read 3 and write 1 give 2 samples, read
    // 2 and write 2 give 4.
    return mSlots.size() - mRead + mWrite;
}

void vl_CColumnBuffer::Append(double value)
{
    if (IsEmpty()) {
        // Consume leaves the write position alone when it empties the ring, so reading restarts
        // wherever the next sample lands.
        mRead = mWrite;
    } else if (mRead == mWrite) {
        if (mGrows) {
            // Unroll the ring so that the oldest sample comes first, then make room.
            std::vector<double> samples = ToVector();
            mSlots = std::move(samples);
            mRead = 0;
            mWrite = mSlots.size();
            mSlots.resize(mSlots.size() * 2, 0.0);
        } else {
            mSlots[mWrite] = value;
            mWrite = (mWrite + 1) % mSlots.size();
            mRead = mWrite;
            ++mOverwrites;
            return;
        }
    }
    mSlots[mWrite] = value;
    mWrite = (mWrite + 1) % mSlots.size();
}

double vl_CColumnBuffer::Get(size_t i) const
{
    return mSlots[(mRead + i) % mSlots.size()];
}

void vl_CColumnBuffer::Consume(size_t n)
{
    if (n >= Count()) {
        mRead = kEmpty;
        return;
    }
    mRead = (mRead + n) % mSlots.size();
}

std::vector<double> vl_CColumnBuffer::ToVector() const
{
    std::vector<double> samples;
    const size_t count = Count();
    samples.reserve(count);
    for (size_t i = 0; i < count; ++i)
        samples.push_back(Get(i));
    return samples;
}

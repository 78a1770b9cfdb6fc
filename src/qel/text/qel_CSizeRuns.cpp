/*
 * Edits a run-length sequence by splitting runs at the edges of the affected stretch, working on
 * whole runs, and joining neighbours whose values now agree. Lookups search cached run starts that
 * RunOf fills up to mValidStarts, and edits lower that mark through Changed. The cache is mutable,
 * so even const reads write to it and must not overlap on one object.
 */
#include "qel_CSizeRuns.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

namespace {
// With == a run of -0.0 would merge into one of 0.0 and lose its sign, and equal NaN runs would
// never join.
bool SameBits(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}
} // namespace

void qel_CSizeRuns::Changed(size_t k) const
{
    mValidStarts = std::min(mValidStarts, k);
}

size_t qel_CSizeRuns::RunOf(int32_t index) const
{
    if (mValidStarts < mRuns.size()) {
        mStarts.resize(mRuns.size());
        for (size_t k = mValidStarts; k < mRuns.size(); ++k)
            mStarts[k] = k == 0 ? 0 : mStarts[k - 1] + mRuns[k - 1].count;
        mValidStarts = mRuns.size();
    }
    // Finds the first start past index and steps back one: counts 3, 2, 4 give starts 0, 3, 5, and
    // index 4 lands in run 1. The search ends at mRuns.size() because mStarts can keep stale
    // entries after runs are erased.
    return static_cast<size_t>(std::upper_bound(mStarts.begin(), mStarts.begin() + static_cast<long>(mRuns.size()),
                                                index) -
                               mStarts.begin()) -
           1;
}

double qel_CSizeRuns::At(int32_t index) const
{
    double value = 0;
    RunFrom(index, value);
    return value;
}

int32_t qel_CSizeRuns::RunFrom(int32_t index, double& value) const
{
    if (index < 0 || index >= mSize)
        throw std::out_of_range("qel_CSizeRuns: index " + std::to_string(index) + " outside 0.." +
                                std::to_string(mSize - 1));
    const size_t k = RunOf(index);
    value = mRuns[k].value;
    return mStarts[k] + mRuns[k].count - index;
}

// Splitting a run of 5 that starts at 0 at index 2 leaves runs of 2 and 3 and answers 1. The
// halves hold the same value, so the caller has to join whatever it leaves side by side.
size_t qel_CSizeRuns::SplitAt(int32_t index)
{
    if (index >= mSize)
        return mRuns.size();
    const size_t k = RunOf(index);
    const int32_t offset = index - mStarts[k];
    if (offset == 0)
        return k;
    mRuns.insert(mRuns.begin() + static_cast<long>(k) + 1, SRun{mRuns[k].count - offset, mRuns[k].value});
    mRuns[k].count = offset;
    Changed(k + 1);
    return k + 1;
}

void qel_CSizeRuns::JoinBefore(size_t k)
{
    if (k == 0 || k >= mRuns.size() || !SameBits(mRuns[k - 1].value, mRuns[k].value))
        return;
    mRuns[k - 1].count += mRuns[k].count;
    mRuns.erase(mRuns.begin() + static_cast<long>(k));
    Changed(k);
}

void qel_CSizeRuns::Assign(int32_t first, int32_t count, double value)
{
    const int32_t begin = std::max(first, 0);
    // The sum is taken in 64 bits, as first + count may pass the int32 range before it is cut.
    const int32_t end = static_cast<int32_t>(std::min<int64_t>(int64_t{first} + count, mSize));
    if (end <= begin)
        return;
    const size_t k = SplitAt(begin);
    const size_t last = SplitAt(end);
    mRuns[k] = SRun{end - begin, value};
    mRuns.erase(mRuns.begin() + static_cast<long>(k) + 1, mRuns.begin() + static_cast<long>(last));
    Changed(k);
    // The right seam goes first: joining at k erases run k and would shift the run at k + 1.
    JoinBefore(k + 1);
    JoinBefore(k);
}

void qel_CSizeRuns::InsertRuns(int32_t at, const std::vector<SRun>& runs)
{
    const size_t k = SplitAt(std::clamp(at, 0, mSize));
    mRuns.insert(mRuns.begin() + static_cast<long>(k), runs.begin(), runs.end());
    for (const SRun& run : runs)
        mSize += run.count;
    Changed(k);
    JoinBefore(k + runs.size());
    JoinBefore(k);
}

void qel_CSizeRuns::Insert(int32_t at, int32_t count, double value)
{
    if (count > 0)
        InsertRuns(at, {SRun{count, value}});
}

void qel_CSizeRuns::Remove(int32_t at, int32_t count)
{
    if (count <= 0 || at < 0 || at >= mSize)
        return;
    const int32_t end = at + std::min(count, mSize - at);
    const size_t k = SplitAt(at);
    const size_t last = SplitAt(end);
    mRuns.erase(mRuns.begin() + static_cast<long>(k), mRuns.begin() + static_cast<long>(last));
    mSize -= end - at;
    Changed(k);
    JoinBefore(k);
}

void qel_CSizeRuns::Move(int32_t from, int32_t to, int32_t count)
{
    if (count <= 0 || from < 0 || to < 0 || int64_t{from} + count > mSize)
        return;
    // The destination counts in the sequence with the block already taken out. With 10 entries,
    // moving 3 from 2 to 7 gives 7 - 3 + 1 = 5, so the block fills 5 to 7.
    int32_t destination = 0;
    if (to < from)
        destination = to;
    else if (to >= from + count && to < mSize)
        destination = to - count + 1;
    else
        return;
    const size_t k = SplitAt(from);
    const size_t last = SplitAt(from + count);
    const std::vector<SRun> block(mRuns.begin() + static_cast<long>(k), mRuns.begin() + static_cast<long>(last));
    mRuns.erase(mRuns.begin() + static_cast<long>(k), mRuns.begin() + static_cast<long>(last));
    mSize -= count;
    Changed(k);
    JoinBefore(k);
    InsertRuns(destination, block);
}

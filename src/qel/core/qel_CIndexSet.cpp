/*
 * Keeps the runs sorted in one vector and finds its place in them by binary search for the first
 * run that ends above an index. Edits then grow, cut, split, insert or erase runs around that
 * place, and the sentinels let its neighbours be read without bounds checks. Ends and shifted
 * positions are computed in 64 bits, because they can pass INT_MAX. The iterators hold a run
 * number instead of a pointer, so each call reads the vector as it is then.
 */
#include "qel_CIndexSet.h"

#include <algorithm>

namespace {

// Ends at INT_MIN + 1, below index 0, so a search for a member index passes over it and run k - 1
// exists.
constexpr qel_CIndexSet::SRun kFirstSentinel{INT_MIN, 1};
// Ends at INT_MAX, above kLargestIndex, so a search for a member index stops here at the latest.
constexpr qel_CIndexSet::SRun kEndSentinel{INT_MAX, 0};

// The end is exclusive: run (5, 3) holds 5 to 7 and ends at 8.
int64_t EndOf(const qel_CIndexSet::SRun& run)
{
    return static_cast<int64_t>(run.start) + run.count;
}

bool IsMemberIndex(int64_t i)
{
    return i >= 0 && i <= qel_CIndexSet::kLargestIndex;
}

} // namespace

qel_CIndexSet::qel_CIndexSet() : mRuns{kFirstSentinel, kEndSentinel}
{
}

size_t qel_CIndexSet::FindRunEndingAbove(int64_t i) const
{
    // Needs ascending ends, which ordered runs without overlap give. For an i of INT_MAX or more
    // the result is mRuns.size(), which IsRealRun rejects.
    const auto found = std::partition_point(mRuns.begin(), mRuns.end(), [i](const SRun& run) { return EndOf(run) <= i; });
    return static_cast<size_t>(found - mRuns.begin());
}

void qel_CIndexSet::Clear()
{
    // The end value set by SetEndValue stays.
    mRuns.assign({kFirstSentinel, kEndSentinel});
}

void qel_CIndexSet::SetToRange(int32_t n)
{
    Clear();
    if (n > 0)
        mRuns.insert(mRuns.begin() + 1, SRun{0, std::min(n, kLargestIndex + 1)});
}

bool qel_CIndexSet::Contains(int32_t i) const
{
    if (!IsMemberIndex(i))
        return false;
    const size_t k = FindRunEndingAbove(i);
    // The search looks at ends alone, so the start decides: with runs (2, 2) and (8, 1), index 5
    // finds (8, 1), which starts above it, and is no member.
    return IsRealRun(k) && mRuns[k].start <= i;
}

void qel_CIndexSet::Add(int32_t i)
{
    if (!IsMemberIndex(i) || Contains(i))
        return;
    // i lies in the gap between runs k - 1 and k (either may be a sentinel, which never
    // touches a member index).
    const size_t k = FindRunEndingAbove(i);
    // An insert or erase invalidates these references, so the branches finish using them first.
    SRun& before = mRuns[k - 1];
    SRun& after = mRuns[k];
    const bool extendsBefore = IsRealRun(k - 1) && EndOf(before) == i;
    const bool extendsAfter = IsRealRun(k) && static_cast<int64_t>(i) + 1 == after.start;
    // Adding 5 between (2, 3) and (6, 2) gives (2, 6): 3 + 1 + 2.
    if (extendsBefore && extendsAfter) {
        before.count += 1 + after.count;
        mRuns.erase(mRuns.begin() + static_cast<ptrdiff_t>(k));
    } else if (extendsBefore) {
        ++before.count;
    } else if (extendsAfter) {
        after.start = i;
        ++after.count;
    } else {
        mRuns.insert(mRuns.begin() + static_cast<ptrdiff_t>(k), SRun{i, 1});
    }
}

void qel_CIndexSet::Remove(int32_t i)
{
    if (!IsMemberIndex(i))
        return;
    const size_t k = FindRunEndingAbove(i);
    if (!IsRealRun(k) || mRuns[k].start > i)
        return;
    SRun& run = mRuns[k];
    const int64_t end = EndOf(run);
    if (i == run.start) {
        if (--run.count == 0)
            mRuns.erase(mRuns.begin() + static_cast<ptrdiff_t>(k));
        else
            run.start = i + 1;
    } else if (i == end - 1) {
        --run.count;
    } else {
        // Removing 5 from (3, 5) leaves (3, 2) and the tail (6, 2).
        const SRun tail{i + 1, static_cast<int32_t>(end - i - 1)};
        run.count = i - run.start;
        mRuns.insert(mRuns.begin() + static_cast<ptrdiff_t>(k + 1), tail);
    }
}

void qel_CIndexSet::Toggle(int32_t i)
{
    if (Contains(i))
        Remove(i);
    else
        Add(i);
}

void qel_CIndexSet::AddRange(int32_t first, int32_t last)
{
    // In 64 bits the bounds can be clamped and stepped past without overflow.
    int64_t pos = std::max<int64_t>(first, 0);
    const int64_t end = std::min<int64_t>(last, kLargestIndex);
    if (pos > end)
        return;
    // A range at or past the start of the last run, as a set built in ascending order adds
    // them, extends that run or follows it without a search: a selection rebuilt after a
    // sort adds a run per case.
    const size_t tail = mRuns.size() - 2;
    // The test is strict so that a touching range extends the run: after (4, 3), a range from 8
    // becomes a new run, while one from 7 falls through to the next case.
    if (!IsRealRun(tail) || pos > EndOf(mRuns[tail])) {
        mRuns.insert(mRuns.end() - 1, SRun{static_cast<int32_t>(pos), static_cast<int32_t>(end - pos + 1)});
        return;
    }
    if (pos >= mRuns[tail].start) {
        // A range wholly inside the last run must not shorten it. Adding 5 to 9 to (4, 3) sets the
        // count to 10 - 4 = 6.
        if (end + 1 > EndOf(mRuns[tail]))
            mRuns[tail].count = static_cast<int32_t>(end + 1 - mRuns[tail].start);
        return;
    }
    // Each turn skips a run or fills one gap, so pos moves forward. Adding 0 to 8 to (2, 2), (6,
    // 2), (20, 1) first makes (0, 4), then joins both sides into (0, 8), then extends to (0, 9).
    while (pos <= end) {
        // Searched again each turn, because a merge or an insert renumbers the runs.
        const size_t k = FindRunEndingAbove(pos);
        if (IsRealRun(k) && mRuns[k].start <= pos) {
            pos = EndOf(mRuns[k]); // already members up to the end of this run
            continue;
        }
        // Fill the gap from pos up to the next run or the end of the range, joining the
        // runs it touches as adding index by index would.
        const int64_t gapLast = std::min<int64_t>(end, static_cast<int64_t>(mRuns[k].start) - 1);
        const auto length = static_cast<int32_t>(gapLast - pos + 1);
        SRun& before = mRuns[k - 1];
        SRun& after = mRuns[k];
        const bool joinsBefore = IsRealRun(k - 1) && EndOf(before) == pos;
        const bool joinsAfter = IsRealRun(k) && gapLast + 1 == after.start;
        if (joinsBefore && joinsAfter) {
            before.count += length + after.count;
            mRuns.erase(mRuns.begin() + static_cast<ptrdiff_t>(k));
        } else if (joinsBefore) {
            before.count += length;
        } else if (joinsAfter) {
            after.start = static_cast<int32_t>(pos);
            after.count += length;
        } else {
            mRuns.insert(mRuns.begin() + static_cast<ptrdiff_t>(k), SRun{static_cast<int32_t>(pos), length});
        }
        pos = gapLast + 1;
    }
}

void qel_CIndexSet::RemoveRange(int32_t first, int32_t last)
{
    const int64_t from = std::max<int64_t>(first, 0);
    const int64_t to = std::min<int64_t>(last, kLargestIndex);
    if (to < from)
        return;
    size_t k = FindRunEndingAbove(from);
    // Only the first run can start before from; the later ones lose their front or go entirely.
    while (IsRealRun(k) && mRuns[k].start <= to) {
        SRun& run = mRuns[k];
        const int64_t end = EndOf(run);
        const bool keepsHead = run.start < from;
        const bool keepsTail = end - 1 > to;
        // Removing 4 to 6 from (2, 8) leaves (2, 2) and (7, 3). No later run can start within the
        // range, so the work is done.
        if (keepsHead && keepsTail) {
            const SRun tail{static_cast<int32_t>(to + 1), static_cast<int32_t>(end - to - 1)};
            run.count = static_cast<int32_t>(from - run.start);
            mRuns.insert(mRuns.begin() + static_cast<ptrdiff_t>(k + 1), tail);
            return;
        }
        if (keepsHead) {
            run.count = static_cast<int32_t>(from - run.start);
            ++k;
        } else if (keepsTail) {
            run.count = static_cast<int32_t>(end - to - 1);
            run.start = static_cast<int32_t>(to + 1);
            return;
        } else {
            // The next run slides into place k, so k does not advance.
            mRuns.erase(mRuns.begin() + static_cast<ptrdiff_t>(k));
        }
    }
}

int32_t qel_CIndexSet::GetCount() const
{
    // Runs may touch but not overlap, so no index counts twice and the total fits 32 bits.
    int64_t count = 0;
    for (size_t k = 1; k + 1 < mRuns.size(); ++k)
        count += mRuns[k].count;
    return static_cast<int32_t>(count);
}

int32_t qel_CIndexSet::GetFirst() const
{
    return IsEmpty() ? mEndValue : mRuns[1].start;
}

int32_t qel_CIndexSet::GetLast() const
{
    // Without the empty check this would read the first sentinel as a run.
    return IsEmpty() ? mEndValue : static_cast<int32_t>(EndOf(mRuns[mRuns.size() - 2]) - 1);
}

int32_t qel_CIndexSet::GetNextAfter(int32_t i) const
{
    if (!Contains(i))
        return mEndValue;
    const size_t k = FindRunEndingAbove(i);
    if (static_cast<int64_t>(i) + 1 < EndOf(mRuns[k]))
        return i + 1;
    // A touching run works too: with (0, 3) and (3, 2), the member after 2 is 3.
    return IsRealRun(k + 1) ? mRuns[k + 1].start : mEndValue;
}

void qel_CIndexSet::Shift(int64_t first, int64_t delta)
{
    // With a negative delta, the caller must first have emptied the indices the runs move onto, or
    // they would overlap.
    size_t k = FindRunEndingAbove(first);
    if (IsRealRun(k) && mRuns[k].start < first) {
        SRun& run = mRuns[k];
        // Opening a gap of 2 at 5 in (3, 4) splits it into (3, 2) and (5, 2), and the tail then
        // moves to (7, 2).
        const SRun tail{static_cast<int32_t>(first), static_cast<int32_t>(EndOf(run) - first)};
        run.count = static_cast<int32_t>(first - run.start);
        mRuns.insert(mRuns.begin() + static_cast<ptrdiff_t>(k + 1), tail);
        ++k;
    }
    while (IsRealRun(k)) {
        SRun& run = mRuns[k];
        // The shifted run, cut to the member indices.
        const int64_t start = std::max<int64_t>(run.start + delta, 0);
        const int64_t end = std::min<int64_t>(EndOf(run) + delta, static_cast<int64_t>(kLargestIndex) + 1);
        // Nothing of the run is left within the member range, and erasing it brings the next run
        // to k.
        if (end <= start) {
            mRuns.erase(mRuns.begin() + static_cast<ptrdiff_t>(k));
            continue;
        }
        run.start = static_cast<int32_t>(start);
        run.count = static_cast<int32_t>(end - start);
        ++k;
    }
}

void qel_CIndexSet::InsertGap(int32_t at, int32_t n)
{
    if (n > 0)
        Shift(std::max(at, 0), n);
}

void qel_CIndexSet::RemoveAndClose(int32_t first, int32_t n)
{
    if (n <= 0)
        return;
    // Can pass INT_MAX, which Shift accepts as a 64-bit position.
    const int64_t afterBlock = static_cast<int64_t>(first) + n;
    RemoveRange(first, static_cast<int32_t>(std::min<int64_t>(afterBlock - 1, kLargestIndex)));
    // Must follow the removal, which clears the way. With first -2 and n 5, run (3, 4) moves to -2
    // to 1 and is cut to (0, 2).
    Shift(afterBlock, -static_cast<int64_t>(n));
}

int32_t qel_CIndexSet::CIterator::First()
{
    mRun = 1;
    // On an empty set run 1 is the end sentinel, whose start is the INT_MAX to answer.
    mCurrent = mSet.mRuns[mRun].start;
    return mCurrent;
}

int32_t qel_CIndexSet::CIterator::Next()
{
    const std::vector<SRun>& runs = mSet.mRuns;
    if (mRun >= runs.size() - 1) // no position, or at the end sentinel
        return INT_MAX;
    if (mSet.IsRealRun(mRun) && static_cast<int64_t>(mCurrent) + 1 < EndOf(runs[mRun]))
        return ++mCurrent;
    // Also reached from run 0, where Prev stops, so Next then gives the smallest index again.
    ++mRun;
    mCurrent = runs[mRun].start;
    return mSet.IsRealRun(mRun) ? mCurrent : INT_MAX;
}

int32_t qel_CIndexSet::CIterator::Last()
{
    mRun = mSet.mRuns.size() - 2;
    if (!mSet.IsRealRun(mRun)) {
        mCurrent = INT_MAX;
        return INT_MAX;
    }
    mCurrent = static_cast<int32_t>(EndOf(mSet.mRuns[mRun]) - 1);
    return mCurrent;
}

int32_t qel_CIndexSet::CIterator::Prev()
{
    const std::vector<SRun>& runs = mSet.mRuns;
    if (mRun == kNoPosition || mRun == 0 || mRun >= runs.size())
        return INT_MAX;
    if (mSet.IsRealRun(mRun) && mCurrent > runs[mRun].start)
        return --mCurrent;
    // From the end sentinel this steps back to the last real run.
    --mRun;
    if (!mSet.IsRealRun(mRun)) {
        mCurrent = INT_MAX;
        return INT_MAX;
    }
    mCurrent = static_cast<int32_t>(EndOf(runs[mRun]) - 1);
    return mCurrent;
}

bool qel_CIndexSet::CIterator::IsValid() const
{
    // kNoPosition + 1 wraps to 0, so IsRealRun alone would accept it as a real run.
    return mRun != kNoPosition && mSet.IsRealRun(mRun);
}

qel_CIndexSet::SRun qel_CIndexSet::CRunIterator::Current() const
{
    // If the set has shrunk below mRun, this reads the end sentinel.
    return mSet.mRuns[std::min(mRun, mSet.mRuns.size() - 1)];
}

qel_CIndexSet::SRun qel_CIndexSet::CRunIterator::First()
{
    mRun = 1;
    return Current();
}

qel_CIndexSet::SRun qel_CIndexSet::CRunIterator::Last()
{
    mRun = mSet.mRuns.size() - 2;
    return Current();
}

qel_CIndexSet::SRun qel_CIndexSet::CRunIterator::Next()
{
    // No position counts as before the first run, so Next then acts as First.
    if (mRun == kNoPosition)
        mRun = 0;
    mRun = std::min(mRun + 1, mSet.mRuns.size() - 1);
    return Current();
}

qel_CIndexSet::SRun qel_CIndexSet::CRunIterator::Prev()
{
    // Without a position Prev lands on the first sentinel, not on the last run.
    if (mRun == kNoPosition || mRun == 0)
        mRun = 0;
    else
        mRun = std::min(mRun - 1, mSet.mRuns.size() - 1);
    return Current();
}

bool qel_CIndexSet::CRunIterator::IsValid() const
{
    return mRun != kNoPosition && mSet.IsRealRun(mRun);
}

// qel_CIndexSet: an ordered set of integer indices (typically case indices) kept as runs.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

// A set of indices held as ascending runs of consecutive indices, so that a selection of
// all cases, or of a few blocks of them, costs a few runs however many cases it covers.
// The set can follow insertions and deletions of cases by shifting the indices behind the
// change, which keeps a selection on the same cases.
//
// The runs lie between two sentinel runs, (INT_MIN, 1) and (INT_MAX, 0). Real runs have a
// count of at least 1, are ordered and do not overlap; two of them may touch (the end of
// one is the start of the next): operations keep such runs apart rather than merging them,
// as removing a block of cases between two runs leaves them. Members are 0 to
// kLargestIndex; operations ignore indices outside that range (a shift drops the indices it
// would push out of it), so the sentinels never become members.
//
// Lookups are binary searches over the runs; changes cost at most the number of runs. A
// plain value: copies are independent. Not thread-safe.
class qel_CIndexSet {
public:
    struct SRun {
        int32_t start;
        int32_t count;
        bool operator==(const SRun&) const = default;
    };

    static constexpr int32_t kLargestIndex = INT_MAX - 2;

    qel_CIndexSet();

    // What GetFirst, GetLast and GetNextAfter answer when there is no index to give; INT_MAX
    // unless set (a case selection uses -1).
    int32_t GetEndValue() const { return mEndValue; }
    void SetEndValue(int32_t value) { mEndValue = value; }

    // Removes every real run.
    void Clear();
    // Clear, then the indices 0 to n - 1 as one run; empty for n <= 0.
    void SetToRange(int32_t n);

    bool Contains(int32_t i) const;
    // Adds i, extending the run before and/or after it (merging the two when i closes the
    // gap between them), else as a new run of one.
    void Add(int32_t i);
    // Removes i, shrinking its run or splitting it in two.
    void Remove(int32_t i);
    // Removes i when present, else adds it.
    void Toggle(int32_t i);
    // Add or Remove of every index from first to last inclusive, with the same runs as one
    // by one would leave, at the cost of the runs it touches; nothing when last < first.
    void AddRange(int32_t first, int32_t last);
    void RemoveRange(int32_t first, int32_t last);

    // The number of indices.
    int32_t GetCount() const;
    bool IsEmpty() const { return mRuns.size() == 2; }
    // The smallest and the largest index, or the end value when empty.
    int32_t GetFirst() const;
    int32_t GetLast() const;
    // The member after i when i is a member; the end value when i is the largest member or
    // not a member at all.
    int32_t GetNextAfter(int32_t i) const;

    // Cases inserted at at: when n > 0, every index >= at moves up by n.
    void InsertGap(int32_t at, int32_t n);
    // Cases deleted: when n > 0, removes first to first + n - 1 and moves every index from
    // first + n on down by n. The runs before and after the removed block may then touch.
    // With a negative first, indices that would move below 0 are dropped.
    void RemoveAndClose(int32_t first, int32_t n);

    // Walks the indices one by one. Constructed without a position; First or Last gives it
    // one. Answers INT_MAX when it runs off either end (or has no position). Changing the
    // set leaves an iterator safe to call but its position unspecified.
    class CIterator {
    public:
        explicit CIterator(const qel_CIndexSet& set) : mSet(set) {}
        // The smallest index (INT_MAX when empty).
        int32_t First();
        // The current index + 1, or past the end of its run the start of the next run.
        int32_t Next();
        // The largest index (INT_MAX when empty).
        int32_t Last();
        // The current index - 1, or before the start of its run the last index of the
        // previous run.
        int32_t Prev();
        // Whether the position is in a real run.
        bool IsValid() const;

    private:
        const qel_CIndexSet& mSet;
        size_t mRun = kNoPosition;
        int32_t mCurrent = INT_MAX;
    };

    // Walks the runs. First and Last on an empty set land on the end sentinel (INT_MAX, 0)
    // and the first sentinel (INT_MIN, 1); Next and Prev stop at the sentinels.
    class CRunIterator {
    public:
        explicit CRunIterator(const qel_CIndexSet& set) : mSet(set) {}
        SRun First();
        SRun Last();
        SRun Next();
        SRun Prev();
        bool IsValid() const;

    private:
        SRun Current() const;

        const qel_CIndexSet& mSet;
        size_t mRun = kNoPosition;
    };

private:
    static constexpr size_t kNoPosition = static_cast<size_t>(-1);

    bool IsRealRun(size_t k) const { return k > 0 && k + 1 < mRuns.size(); }
    // The first run (sentinels included) whose end is above i.
    size_t FindRunEndingAbove(int64_t i) const;
    // Adds delta to every run starting at or after first, after splitting a run that
    // holds first past its start; indices pushed below 0 or beyond kLargestIndex are
    // dropped.
    void Shift(int64_t first, int64_t delta);

    std::vector<SRun> mRuns;
    int32_t mEndValue = INT_MAX;
};

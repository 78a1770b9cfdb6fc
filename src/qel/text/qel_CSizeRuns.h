// qel_CSizeRuns: a sequence of sizes kept as runs of equal ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The sizes of a table's rows or columns, one double per index, held as runs (value, count)
// so that a million rows of one height cost one run. Neighbouring runs whose values have the
// same bits are one run; a value reads back with the bits it was given (signed zeros and NaN
// payloads kept). Finding the run of an index is a binary search over the runs' starts,
// which are rebuilt from the first changed run on after an edit; an edit splits or merges
// runs and costs O(runs) at worst (O(1) near the end). Indices are not checked except where
// stated. A plain value with no notices.
class qel_CSizeRuns {
public:
    int32_t Size() const { return mSize; }
    int32_t RunCount() const { return static_cast<int32_t>(mRuns.size()); }

    // Throws std::out_of_range for an index outside 0..Size()-1.
    double At(int32_t index) const;
    // How many entries from index on, index included, share its value (at least 1), and
    // that value. Throws as At.
    int32_t RunFrom(int32_t index, double& value) const;

    // Gives count entries from first the value; the range is cut to the sequence.
    void Assign(int32_t first, int32_t count, double value);
    // Inserts count copies of value before at (at is clamped to 0..Size()).
    void Insert(int32_t at, int32_t count, double value);
    // Removes up to count entries from at; nothing for an at outside the sequence.
    void Remove(int32_t at, int32_t count);
    // Moves a block: when to < from it then starts at to; when to lies inside the block or
    // at or past the end nothing happens; otherwise the block's last entry lands at to.
    void Move(int32_t from, int32_t to, int32_t count);

private:
    struct SRun {
        int32_t count;
        double value;
    };
    // The run holding index (a valid index).
    size_t RunOf(int32_t index) const;
    // Makes index the start of a run and answers that run's position (the run count for
    // Size()).
    size_t SplitAt(int32_t index);
    // Joins the run at k with the one before it when their values agree.
    void JoinBefore(size_t k);
    void InsertRuns(int32_t at, const std::vector<SRun>& runs);
    void Changed(size_t k) const;

    std::vector<SRun> mRuns;
    // mStarts[k] is the first index of run k, valid for k < mValidStarts.
    mutable std::vector<int32_t> mStarts;
    mutable size_t mValidStarts = 0;
    int32_t mSize = 0;
};

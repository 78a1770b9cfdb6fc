// vl_SNtigramCell: one cell of the n-tigram engine: its values divided into k groups that
// hold equal numbers of cases, with quantile boundaries.
#pragma once

#include <cstdint>
#include <vector>

// The values of one cell and the k groups they fall into. Group j spans boundary j to
// boundary j + 1 (k + 1 boundaries, the first the smallest value and the last the largest);
// every group holds N/k cases, a case on a boundary split between the two groups by its
// fractions. Plain value record owned by the engine.
struct vl_SNtigramCell {
    struct SEntry {
        int32_t mCaseIndex = 0;
        int32_t mGroup = -1;    // the group the value starts in; -1 before a computation
        double mFraction = 1.0; // the part of the case in that group
        double mValue = 0.0;
        bool mSelected = false;
    };
    struct SGroupRecord {
        double mWeight = 0.0; // the selected cases of the group, straddlers by their fraction
        double mBoundary;     // the lower boundary of group j (record k: the upper one of k - 1)
        SGroupRecord();
    };

    std::vector<SEntry> mValues;
    int32_t mGroupCount; // k
    std::vector<SGroupRecord> mGroups; // k + 1

    // No values and k + 1 records of weight 0 and a missing boundary. k below 1 counts as 1.
    explicit vl_SNtigramCell(int32_t groupCount = 5);
    // A cell that is to hold k groups (k below 1 counts as 1) but has the records of one
    // group until it computes, when k is lowered to its number of values: a k that comes
    // from a stream or a formula then never decides an allocation by itself.
    static vl_SNtigramCell WithPendingGroupCount(int32_t groupCount);

    // Sets k and resets the records (values and their groups stay until Compute).
    void SetGroupCount(int32_t groupCount);
    // Recomputes the groups from the values, sorting them: k is first lowered to the number
    // of values N; N = 0 only resets the records; one value v gets the group [v - 0.5,
    // v + 0.5]; otherwise boundary j is the quantile j/k by the percentile position rule.
    void Compute();

    // The number of groups the records describe (records - 1).
    int32_t GetRecordGroupCount() const { return static_cast<int32_t>(mGroups.size()) - 1; }
    // (N / groups) / width and selected weight / width of group j < GetRecordGroupCount.
    double GetHeight(int32_t group) const;
    double GetSelectedHeight(int32_t group) const;
};

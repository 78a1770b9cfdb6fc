/*
 * Sorts a cell's values, places group boundaries at quantiles and deals the cases out in equal
 * shares, splitting a case that straddles two groups. SetGroupCount sizes and clears the records,
 * and Compute calls it before filling them, so weights start from zero. The height functions read
 * what Compute left, so it must have run first.
 */
#include "vl_SNtigramCell.h"

#include "vl_EngineConstants.h"
#include "vl_SUnivariateStats.h"

#include <algorithm>
#include <cmath>

vl_SNtigramCell::SGroupRecord::SGroupRecord() : mBoundary(kMissingReal) {}

vl_SNtigramCell::vl_SNtigramCell(int32_t groupCount)
{
    SetGroupCount(groupCount);
}

vl_SNtigramCell vl_SNtigramCell::WithPendingGroupCount(int32_t groupCount)
{
    vl_SNtigramCell cell(1);
    cell.mGroupCount = std::max(groupCount, 1);
    return cell;
}

void vl_SNtigramCell::SetGroupCount(int32_t groupCount)
{
    mGroupCount = std::max(groupCount, 1);
    mGroups.assign(static_cast<size_t>(mGroupCount) + 1, SGroupRecord());
}

void vl_SNtigramCell::Compute()
{
    const auto n = static_cast<int32_t>(mValues.size());
    if (n == 0) {
        std::fill(mGroups.begin(), mGroups.end(), SGroupRecord());
        return;
    }
    // With k no larger than n, the quota n/k is at least 1, so one case never has to span more
    // than two groups. The lowered k stays in force for later calls.
    SetGroupCount(std::min(mGroupCount, n));
    const int32_t k = mGroupCount;
    if (n == 1) {
        SEntry& entry = mValues.front();
        mGroups[0].mBoundary = entry.mValue - 0.5;
        mGroups[1].mBoundary = entry.mValue + 0.5;
        entry.mGroup = 0;
        entry.mFraction = 1.0;
        mGroups[0].mWeight = entry.mSelected ? 1.0 : 0.0;
        return;
    }

    std::sort(mValues.begin(), mValues.end(), [](const SEntry& a, const SEntry& b) { return a.mValue < b.mValue; });
    const vl_SPercentilePosition scale(n);
    for (int32_t j = 0; j <= k; ++j) {
        const double position = scale.GetPosition(static_cast<double>(j) / static_cast<double>(k));
        // Positions lie in 1 ... n; a half position averages its two neighbours.
        const auto index = static_cast<size_t>(position) - 1;
        double boundary = mValues[index].mValue;
        if (position - std::floor(position) == 0.5)
            boundary = (boundary + mValues[index + 1].mValue) / 2.0;
        mGroups[static_cast<size_t>(j)].mBoundary = boundary;
    }

    // Deal the sorted cases out N/k to a group; the case that crosses a group's quota
    // leaves the part beyond it in the next group.
    const double perGroup = static_cast<double>(n) / static_cast<double>(k);
    // With n = 5 and k = 2 the quota is 2.5: the third case brings filled to 3, stays in group 0
    // with fraction 0.5 and carries 0.5 into group 1.
    double filled = 0.0;
    size_t group = 0;
    const size_t lastRecord = mGroups.size() - 1;
    for (SEntry& entry : mValues) {
        filled += 1.0;
        entry.mGroup = static_cast<int32_t>(group);
        entry.mFraction = 1.0;
        if (entry.mSelected)
            mGroups[group].mWeight += 1.0;
        if (filled >= perGroup && group < lastRecord) {
            filled -= perGroup;
            entry.mFraction = 1.0 - filled;
            if (entry.mSelected) {
                // The whole case was counted above, so this takes back the part beyond the quota.
                mGroups[group].mWeight += entry.mFraction - 1.0;
                mGroups[group + 1].mWeight = 1.0 - entry.mFraction;
            }
            ++group;
        }
    }
}

double vl_SNtigramCell::GetHeight(int32_t group) const
{
    const auto j = static_cast<size_t>(group);
    const double width = mGroups[j + 1].mBoundary - mGroups[j].mBoundary;
    // Divides by the record count, because mGroupCount may be a pending k that the records do not
    // describe yet.
    return static_cast<double>(mValues.size()) / static_cast<double>(GetRecordGroupCount()) / width;
}

double vl_SNtigramCell::GetSelectedHeight(int32_t group) const
{
    const auto j = static_cast<size_t>(group);
    return mGroups[j].mWeight / (mGroups[j + 1].mBoundary - mGroups[j].mBoundary);
}

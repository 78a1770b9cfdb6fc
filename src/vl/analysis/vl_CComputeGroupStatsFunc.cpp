/*
 * Gathers what a two-group comparison needs: one visitor keeps cell numbers in an ordered set, the
 * other sorts values into two lists by cell.
 */
#include "vl_CComputeGroupStatsFunc.h"

void vl_CComputeGroupCountFunc::operator()(double, int32_t cell, int32_t, int32_t, bool)
{
    mGroups.insert(cell);
}

int32_t vl_CComputeGroupCountFunc::GetFirstGroup() const
{
    return mGroups.empty() ? -1 : *mGroups.begin();
}

int32_t vl_CComputeGroupCountFunc::GetSecondGroup() const
{
    return mGroups.size() < 2 ? -1 : *std::next(mGroups.begin());
}

void vl_CComputeGroupStatsFunc::operator()(double x, int32_t cell, int32_t, int32_t, bool)
{
    // Should both group numbers be equal, the values all go to the first list and the second stays
    // empty.
    if (cell == mFirstGroup)
        mFirstValues.push_back(x);
    else if (cell == mSecondGroup)
        mSecondValues.push_back(x);
}

void vl_CComputeGroupStatsFunc::ComputeGroupStats(vl_SUnivariateStats& first, vl_SUnivariateStats& second) const
{
    first = vl_SUnivariateStats();
    second = vl_SUnivariateStats();
    ComputeStatsOfValues(mFirstValues, first);
    ComputeStatsOfValues(mSecondValues, second);
}

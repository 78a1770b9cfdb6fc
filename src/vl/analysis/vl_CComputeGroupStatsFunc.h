// vl_CComputeGroupCountFunc and vl_CComputeGroupStatsFunc: the two passes with which a
// test or estimate that compares two groups finds its groups and their values.
#pragma once

#include "vl_SUnivariateStats.h"
#include "vl_UAnalysis.h"

#include <cstdint>
#include <set>
#include <vector>

// First pass: collects the distinct group numbers (the visited value's cell), ascending
// as signed numbers.
class vl_CComputeGroupCountFunc : public vl_UAnalysis::CDoToEachValueFunc {
public:
    void operator()(double x, int32_t cell, int32_t secondaryCell, int32_t caseIndex, bool selected) override;
    // The smallest group number; -1 when none was collected.
    int32_t GetFirstGroup() const;
    // The second smallest; -1 when fewer than two were collected.
    int32_t GetSecondGroup() const;

private:
    std::set<int32_t> mGroups;
};

// Second pass: keeps the values of the two groups (in visiting order) and ignores the
// rest.
class vl_CComputeGroupStatsFunc : public vl_UAnalysis::CDoToEachValueFunc {
public:
    vl_CComputeGroupStatsFunc(int32_t firstGroup, int32_t secondGroup)
        : mFirstGroup(firstGroup), mSecondGroup(secondGroup) {}
    void operator()(double x, int32_t cell, int32_t secondaryCell, int32_t caseIndex, bool selected) override;
    // Count, sum and (for a count above 0) the sum of squared deviations of each group.
    void ComputeGroupStats(vl_SUnivariateStats& first, vl_SUnivariateStats& second) const;
    const std::vector<double>& GetFirstValues() const { return mFirstValues; }
    const std::vector<double>& GetSecondValues() const { return mSecondValues; }

private:
    std::vector<double> mFirstValues;
    std::vector<double> mSecondValues;
    int32_t mFirstGroup;
    int32_t mSecondGroup;
};

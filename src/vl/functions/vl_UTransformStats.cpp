#include "vl_UTransformStats.h"

#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"
#include "vl_MAggregateCases.h"
#include "vl_SUnivariateStats.h"
#include "vl_UFormulaOperators.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vl_UTransformStats {

namespace {

bool HasArguments(const vl_MAggregateCases& cases, int32_t needed, vl_SStackElement& result)
{
    if (cases.GetArgCount() >= needed)
        return true;
    InitResultNumber(result, kNaN5);
    return false;
}

// Walks the included cases in step with a loop over all cases, so that telling whether a
// case is included costs nothing.
class CIncludedCursor {
public:
    explicit CIncludedCursor(const vl_MAggregateCases& cases) : mCases(cases), mCount(cases.GetIncludedCount()) {}
    // Whether caseIndex is included; calls must come in increasing case order.
    bool IsIncluded(int32_t caseIndex)
    {
        while (mNext < mCount && mCases.GetIncludedCase(mNext) < caseIndex)
            ++mNext;
        return mNext < mCount && mCases.GetIncludedCase(mNext) == caseIndex;
    }

private:
    const vl_MAggregateCases& mCases;
    int32_t mCount;
    int32_t mNext = 0;
};

enum class EScale { kSample, kPopulation };

vl_SStackElement ZScore(vl_MAggregateCases& cases, EScale scale)
{
    vl_SStackElement result;
    if (!HasArguments(cases, 1, result))
        return result;
    const int32_t caseCount = cases.GetCollectionCaseCount();
    std::vector<vl_SStackElement> elements(static_cast<size_t>(caseCount));
    std::vector<double> numbers;
    numbers.reserve(static_cast<size_t>(cases.GetIncludedCount()));
    CIncludedCursor included(cases);
    for (int32_t i = 0; i < caseCount; ++i) {
        vl_SStackElement& element = elements[static_cast<size_t>(i)];
        cases.EvaluateArgument(0, i, element);
        if (included.IsIncluded(i) && !IsMissingValue(element.mValue) && element.mValue.IsNumeric())
            numbers.push_back(element.mValue.GetReal());
    }
    vl_SUnivariateStats stats;
    ComputeStatsOfValues(numbers, stats);
    const double centre = stats.mCount > 0 ? stats.GetMean() : kMissingReal;
    const double spread = scale == EScale::kSample ? stats.GetSampleStdDev() : stats.GetPopulationStdDev();
    for (int32_t i = 0; i < caseCount; ++i) {
        vl_SStackElement& element = elements[static_cast<size_t>(i)];
        if (IsMissingValue(element.mValue)) {
            // stays as it is, with its unit and category pointer
        } else if (element.mValue.IsNumeric()) {
            InitResultNumber(element, (element.mValue.GetReal() - centre) / spread);
        } else {
            InitResultNumber(element, kNaN4);
        }
        cases.StoreCaseResult(i, element, result);
    }
    return result;
}

// The numeric values of the included cases with their cases, sorted by value and, among
// equal values, by case; every other case gets the empty value.
std::vector<std::pair<double, int32_t>> CollectRankItems(vl_MAggregateCases& cases, vl_SStackElement& result)
{
    std::vector<std::pair<double, int32_t>> items;
    items.reserve(static_cast<size_t>(cases.GetIncludedCount()));
    const int32_t caseCount = cases.GetCollectionCaseCount();
    const vl_SStackElement empty;
    vl_SStackElement value;
    CIncludedCursor included(cases);
    for (int32_t i = 0; i < caseCount; ++i) {
        if (included.IsIncluded(i)) {
            cases.EvaluateArgument(0, i, value);
            if (!IsMissingValue(value.mValue) && value.mValue.IsNumeric()) {
                items.emplace_back(value.mValue.GetReal(), i);
                continue;
            }
        }
        cases.StoreCaseResult(i, empty, result);
    }
    // Items are appended in case order, so ordering ties by case is the stable order.
    std::sort(items.begin(), items.end());
    return items;
}

void StoreRank(vl_MAggregateCases& cases, int32_t caseIndex, double rank, vl_SStackElement& result)
{
    vl_SStackElement element;
    InitResultNumber(element, rank);
    cases.StoreCaseResult(caseIndex, element, result);
}

// The items and their values as the base of scramble and bootstrap: every included case
// whatever its value; an excluded case keeps its own value as its result.
void CollectItems(vl_MAggregateCases& cases, std::vector<int32_t>& caseIndices, std::vector<vl_SStackElement>& values,
                  vl_SStackElement& result)
{
    const int32_t caseCount = cases.GetCollectionCaseCount();
    caseIndices.reserve(static_cast<size_t>(cases.GetIncludedCount()));
    values.reserve(static_cast<size_t>(cases.GetIncludedCount()));
    vl_SStackElement cell;
    CIncludedCursor included(cases);
    for (int32_t i = 0; i < caseCount; ++i) {
        cases.EvaluateArgument(0, i, cell);
        if (included.IsIncluded(i)) {
            caseIndices.push_back(i);
            values.push_back(cell);
        } else {
            cases.StoreCaseResult(i, cell, result);
        }
    }
}

// scramble and bootstrap: arrange(case indices) may reorder the case indices and answers
// which value (by its position) each case index in turn receives.
template <typename FArrange>
vl_SStackElement Resample(vl_MAggregateCases& cases, FArrange arrange)
{
    vl_SStackElement result;
    if (!HasArguments(cases, 1, result))
        return result;
    std::vector<int32_t> caseIndices;
    std::vector<vl_SStackElement> values;
    CollectItems(cases, caseIndices, values, result);
    const auto source = arrange(caseIndices);
    for (size_t k = 0; k < caseIndices.size(); ++k)
        cases.StoreCaseResult(caseIndices[k], values[source(k)], result);
    return result;
}

// The default of prev and next: argument 1 at the given case, else the real 0.
vl_SStackElement DefaultValue(vl_MAggregateCases& cases, int32_t caseIndex)
{
    vl_SStackElement cell;
    InitResultNumber(cell, 0.0);
    if (cases.GetArgCount() > 1)
        cases.EvaluateArgument(1, caseIndex, cell);
    return cell;
}

} // namespace

vl_SStackElement SampleZScore(vl_MAggregateCases& cases)
{
    return ZScore(cases, EScale::kSample);
}

vl_SStackElement PopulationZScore(vl_MAggregateCases& cases)
{
    return ZScore(cases, EScale::kPopulation);
}

vl_SStackElement GroupRank(vl_MAggregateCases& cases)
{
    vl_SStackElement result;
    if (!HasArguments(cases, 1, result))
        return result;
    const std::vector<std::pair<double, int32_t>> items = CollectRankItems(cases, result);
    // A run of equal values [lo, hi) shares the mean of the positions lo + 1 ... hi.
    for (size_t lo = 0; lo < items.size();) {
        size_t hi = lo + 1;
        while (hi < items.size() && !(items[lo].first < items[hi].first))
            ++hi;
        const double rank = (static_cast<double>(lo) + static_cast<double>(hi) + 1) * 0.5;
        for (size_t k = lo; k < hi; ++k)
            StoreRank(cases, items[k].second, rank, result);
        lo = hi;
    }
    return result;
}

vl_SStackElement UniqueRank(vl_MAggregateCases& cases)
{
    vl_SStackElement result;
    if (!HasArguments(cases, 1, result))
        return result;
    const std::vector<std::pair<double, int32_t>> items = CollectRankItems(cases, result);
    for (size_t k = 0; k < items.size(); ++k)
        StoreRank(cases, items[k].second, static_cast<double>(k) + 1, result);
    return result;
}

vl_SStackElement Scramble(vl_MAggregateCases& cases, const FDrawIndex& draw)
{
    return Resample(cases, [&draw](std::vector<int32_t>& caseIndices) {
        // Each entry in turn trades places with a uniformly chosen one at or before it: a
        // uniform permutation (Fisher and Yates). The k-th value goes to the k-th case.
        const auto count = static_cast<int32_t>(caseIndices.size());
        for (int32_t k = 1; k < count; ++k)
            std::swap(caseIndices[static_cast<size_t>(k)], caseIndices[static_cast<size_t>(draw(k + 1))]);
        return [](size_t k) { return k; };
    });
}

vl_SStackElement Bootstrap(vl_MAggregateCases& cases, const FDrawIndex& draw)
{
    return Resample(cases, [&draw](std::vector<int32_t>& caseIndices) {
        // One draw per included case, in case order.
        const auto count = static_cast<int32_t>(caseIndices.size());
        return [&draw, count](size_t) { return static_cast<size_t>(draw(count)); };
    });
}

vl_SStackElement Prev(vl_MAggregateCases& cases)
{
    vl_SStackElement result;
    if (!HasArguments(cases, 1, result))
        return result;
    const int32_t current = cases.GetCurrentCase();
    const int32_t first = cases.GetFirstCase();
    vl_SStackElement cell = DefaultValue(cases, first);
    if (cases.GetCollectionCaseCount() == 0)
        return cell;
    const int32_t held = cases.CachedResultCount();
    if (current < held) {
        InitResultNumber(result, kNaN9);
        return result;
    }
    if (held > 0)
        cases.LookUpCachedResult(held - 1, cell);
    for (int32_t i = held; i <= current; ++i) {
        if (i > first && cases.ContainsCase(i - 1))
            cases.EvaluateArgument(0, i - 1, cell);
        cases.StoreCachedResult(i, cell);
    }
    return cell;
}

vl_SStackElement Next(vl_MAggregateCases& cases)
{
    vl_SStackElement result;
    if (!HasArguments(cases, 1, result))
        return result;
    const int32_t caseCount = cases.GetCollectionCaseCount();
    if (caseCount == 0)
        return result;
    const int32_t includedCount = cases.GetIncludedCount();
    // With a filter that includes nothing the default is read at the first case.
    vl_SStackElement cell = DefaultValue(cases, includedCount > 0 ? cases.GetLastCase() : 0);
    int32_t k = includedCount - 1; // the last included case not after i
    for (int32_t i = caseCount - 1; i >= 0; --i) {
        cases.StoreCaseResult(i, cell, result);
        while (k >= 0 && cases.GetIncludedCase(k) > i)
            --k;
        if (k >= 0 && cases.GetIncludedCase(k) == i)
            cases.EvaluateArgument(0, i, cell);
    }
    return result;
}

vl_SStackElement RunLength(vl_MAggregateCases& cases)
{
    vl_SStackElement result;
    if (!HasArguments(cases, 1, result))
        return result;
    const int32_t caseCount = cases.GetCollectionCaseCount();
    vl_SStackElement previous;
    double run = 0;
    vl_SStackElement value;
    vl_SStackElement element;
    CIncludedCursor included(cases);
    for (int32_t i = 0; i < caseCount; ++i) {
        cases.EvaluateArgument(0, i, value);
        const bool missing = IsMissingValue(value.mValue);
        double length = 0;
        if (!missing)
            length = vl_UFormulaOperators::EqualsAsBoolean(value, previous) ? run + 1 : 1;
        if (included.IsIncluded(i)) {
            previous = value;
            run = length;
        }
        if (missing)
            element = value;
        else
            InitResultNumber(element, length);
        cases.StoreCaseResult(i, element, result);
    }
    return result;
}

} // namespace vl_UTransformStats

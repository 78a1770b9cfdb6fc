#include "vl_UBivariateStats.h"

#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"
#include "vl_MAggregateCases.h"
#include "vl_SUnivariateStats.h"

#include <cmath>
#include <vector>

namespace vl_UBivariateStats {

namespace {

// The working data of one computation: the pairs taken, with their cases, and their sums.
struct SPairBuffer {
    std::vector<int32_t> cases;
    std::vector<double> x;
    std::vector<double> y;
    uint16_t xUnit = 0;
    uint16_t yUnit = 0;
    vl_SBivariateStats stats;
};

// Where the answers of one evaluation go: the result element for the current case and,
// for the per-case functions, the call's result cache for every case.
class CResultSink {
public:
    CResultSink(vl_MAggregateCases& cases, bool perCase) : mCases(cases), mPerCase(perCase) {}

    void Store(int32_t caseIndex, const vl_SStackElement& element)
    {
        if (!mPerCase)
            return;
        mCases.StoreCaseResult(caseIndex, element, mResult);
        mCurrentStored = mCurrentStored || caseIndex == mCases.GetCurrentCase();
    }
    // The cases from `from` up to (not including) `to` are excluded by the filter.
    void StoreExcluded(int32_t from, int32_t to)
    {
        if (!mPerCase)
            return;
        vl_SStackElement missing;
        InitResultNumber(missing, kMissingReal);
        for (int32_t i = from; i < to; ++i)
            Store(i, missing);
    }
    // A value that stopped the pass is every case's answer.
    void StoreForAll(const vl_SStackElement& element)
    {
        mResult = element;
        mCurrentStored = true;
        if (!mPerCase)
            return;
        const int32_t count = mCases.GetCollectionCaseCount();
        for (int32_t i = 0; i < count; ++i)
            mCases.StoreCachedResult(i, element);
    }
    bool IsCurrentStored() const { return mCurrentStored; }
    const vl_SStackElement& GetResult() const { return mResult; }

private:
    vl_MAggregateCases& mCases;
    bool mPerCase;
    bool mCurrentStored = false;
    vl_SStackElement mResult;
};

// Collects the pairs; false when a value decided every case's answer (in the sink).
bool CollectPairs(vl_MAggregateCases& cases, SPairBuffer& pairs, CResultSink& sink)
{
    const int32_t count = cases.GetIncludedCount();
    pairs.cases.reserve(static_cast<size_t>(count));
    pairs.x.reserve(static_cast<size_t>(count));
    pairs.y.reserve(static_cast<size_t>(count));
    vl_SStackElement xValue;
    vl_SStackElement yValue;
    vl_SStackElement empty;
    int32_t nextCase = 0;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = cases.GetIncludedCase(k);
        sink.StoreExcluded(nextCase, i);
        nextCase = i + 1;
        cases.EvaluateArgument(0, i, xValue);
        cases.EvaluateArgument(1, i, yValue);
        const vl_CDataElement& xCell = xValue.mValue;
        const vl_CDataElement& yCell = yValue.mValue;
        if (pairs.xUnit == 0)
            pairs.xUnit = xCell.GetUnit();
        if (pairs.yUnit == 0)
            pairs.yUnit = yCell.GetUnit();
        double x = 0;
        double y = 0;
        if (!IsMissingValue(xCell) && !IsMissingValue(yCell) && GetNumberInUnit(xCell, pairs.xUnit, x) &&
            GetNumberInUnit(yCell, pairs.yUnit, y)) {
            pairs.cases.push_back(i);
            pairs.x.push_back(x);
            pairs.y.push_back(y);
            continue;
        }
        if (IsNaNNumber(xCell)) {
            sink.StoreForAll(xValue);
            return false;
        }
        if (IsNaNNumber(yCell)) {
            sink.StoreForAll(yValue);
            return false;
        }
        if (xCell.IsEmpty() || yCell.IsEmpty()) {
            sink.Store(i, empty);
            continue;
        }
        vl_SStackElement incompatible;
        InitResultNumber(incompatible, kNaN4);
        sink.StoreForAll(incompatible);
        return false;
    }
    sink.StoreExcluded(nextCase, cases.GetCollectionCaseCount());
    ComputeBivariateStats(pairs.x, pairs.y, pairs.stats);
    return true;
}

// The shape of every kernel: the pairs, then the value from them with its unit
// x^xExponent · y^yExponent (no unit for both 0).
template <typename FCompute>
vl_SStackElement ComputeFromPairs(vl_MAggregateCases& cases, double xExponent, double yExponent, FCompute compute)
{
    vl_SStackElement result;
    if (cases.GetArgCount() < 2) {
        InitResultNumber(result, kNaN5);
        return result;
    }
    SPairBuffer pairs;
    CResultSink sink(cases, false);
    if (!CollectPairs(cases, pairs, sink))
        return sink.GetResult();
    if (pairs.cases.empty()) {
        InitResultNumber(result, kMissingReal);
        return result;
    }
    InitResultNumberWithCompoundUnit(result, compute(pairs), pairs.xUnit, xExponent, pairs.yUnit, yExponent);
    return result;
}

// The per-case functions: every pair's fitted value or residual, stored for its case.
vl_SStackElement ComputeLinePerCase(vl_MAggregateCases& cases, bool residual)
{
    vl_SStackElement result;
    if (cases.GetArgCount() < 2) {
        InitResultNumber(result, kNaN5);
        return result;
    }
    SPairBuffer pairs;
    CResultSink sink(cases, true);
    if (!CollectPairs(cases, pairs, sink))
        return sink.GetResult();
    const double b = pairs.stats.GetSlope();
    const double meanX = pairs.stats.mX.GetMean();
    const double meanY = pairs.stats.mY.GetMean();
    vl_SStackElement value;
    for (size_t k = 0; k < pairs.cases.size(); ++k) {
        // a + b x as mean y + b (x - mean x), and the residual from centred values: the
        // same line, without the cancellation of a + b x when the means are large.
        const double dx = pairs.x[k] - meanX;
        const double v = residual ? (pairs.y[k] - meanY) - b * dx : meanY + b * dx;
        InitResultNumberWithCompoundUnit(value, v, pairs.xUnit, 0, pairs.yUnit, 1);
        sink.Store(pairs.cases[k], value);
    }
    if (sink.IsCurrentStored())
        return sink.GetResult();
    // A current case outside the collection: the answer of a case without a pair.
    InitResultNumber(result, kMissingReal);
    return result;
}

} // namespace

vl_SStackElement Correlation(vl_MAggregateCases& cases)
{
    return ComputeFromPairs(cases, 0, 0, [](const SPairBuffer& pairs) { return pairs.stats.GetCorrelation(); });
}

vl_SStackElement RSquared(vl_MAggregateCases& cases)
{
    return ComputeFromPairs(cases, 0, 0, [](const SPairBuffer& pairs) {
        const double r = pairs.stats.GetCorrelation();
        return r * r;
    });
}

vl_SStackElement SampleCovariance(vl_MAggregateCases& cases)
{
    return ComputeFromPairs(cases, 1, 1,
                            [](const SPairBuffer& pairs) { return pairs.stats.GetSampleCovariance(); });
}

vl_SStackElement PopCovariance(vl_MAggregateCases& cases)
{
    return ComputeFromPairs(cases, 1, 1,
                            [](const SPairBuffer& pairs) { return pairs.stats.GetPopulationCovariance(); });
}

vl_SStackElement LinRegrSlope(vl_MAggregateCases& cases)
{
    return ComputeFromPairs(cases, -1, 1, [](const SPairBuffer& pairs) { return pairs.stats.GetSlope(); });
}

vl_SStackElement LinRegrSESlope(vl_MAggregateCases& cases)
{
    return ComputeFromPairs(cases, -1, 1, [](const SPairBuffer& pairs) {
        const vl_SBivariateStats& stats = pairs.stats;
        const double b = stats.GetSlope();
        const double meanX = stats.mX.GetMean();
        const double meanY = stats.mY.GetMean();
        // The residuals about the line through the means, from centred values: expanding
        // SSE over raw sums cancels catastrophically when the means dwarf the spread.
        double sse = 0.0;
        for (size_t k = 0; k < pairs.x.size(); ++k) {
            const double e = (pairs.y[k] - meanY) - b * (pairs.x[k] - meanX);
            sse += e * e;
        }
        const double n = static_cast<double>(pairs.x.size());
        return std::sqrt(sse / (n - 2)) / std::sqrt(stats.mX.mSumSquaredDeviations);
    });
}

vl_SStackElement LinRegrIntercept(vl_MAggregateCases& cases)
{
    return ComputeFromPairs(cases, 0, 1, [](const SPairBuffer& pairs) { return pairs.stats.GetIntercept(); });
}

vl_SStackElement LinRegrPredicted(vl_MAggregateCases& cases)
{
    return ComputeLinePerCase(cases, false);
}

vl_SStackElement LinRegrResidual(vl_MAggregateCases& cases)
{
    return ComputeLinePerCase(cases, true);
}

} // namespace vl_UBivariateStats

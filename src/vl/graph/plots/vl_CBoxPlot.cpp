/*
 * Works out the quartiles, whiskers and outliers of a box plot for one cell at a time, and turns
 * clicks on its parts into selections of cases. The quantiles come from the percent engine, and
 * the whisker ends and fences are derived from them on each call, so nothing is cached here.
 * GetPartRange gives a part's value range, which the selecting, testing and toggling methods hand
 * back to the engine; single points go by case index instead. A quantile or whisker that does not
 * exist is NaN throughout.
 */
#include "vl_CBoxPlot.h"

#include "vl_CCaseDataNode.h"
#include "vl_COperandList.h"
#include "vl_CPercentAnalysisEngine.h"
#include "vl_UAnalysis.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Fence distance in box heights: with quartiles 10 and 20 the reach is 15, so the fences lie at -5
// and 35. Whiskers and outliers must share this factor, or a value could be drawn as both or
// neither.
constexpr double kFenceFactor = 1.5;
// A selection test leaves this share of a part's width out at its inner ends.
constexpr double kInnerMargin = 0.001;

bool BothFinite(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b);
}

// Hands on only the values outside low ... high.
class COutside : public vl_UAnalysis::CDoToEachValueFunc {
public:
    // Keeps a reference to the inner function, which must outlive this object.
    COutside(vl_UAnalysis::CDoToEachValueFunc& inner, double low, double high) : mInner(inner), mLow(low), mHigh(high)
    {
    }
    void operator()(double x, int32_t cell, int32_t secondaryCell, int32_t caseIndex, bool selected) override
    {
        // Strict comparisons: a value exactly on a fence is not handed on, and neither is NaN,
        // which fails both tests.
        if (x < mLow || x > mHigh)
            mInner(x, cell, secondaryCell, caseIndex, selected);
    }

private:
    vl_UAnalysis::CDoToEachValueFunc& mInner;
    double mLow;
    double mHigh;
};

} // namespace

std::unique_ptr<vl_CPlot> vl_CBoxPlot::Create(const void* context)
{
    return std::make_unique<vl_CBoxPlot>(context, nullptr, nullptr);
}

std::unique_ptr<vl_CAnalysisEngine> vl_CBoxPlot::MakeAnalysisEngine()
{
    return std::make_unique<vl_CPercentAnalysisEngine>(GetContext());
}

bool vl_CBoxPlot::IsReady()
{
    return vl_CCellPlot::IsReady() && GetAnalysisEngine()->CountAssignedAttributes() > 0;
}

void vl_CBoxPlot::SetOperandList(vl_COperandList* list)
{
    vl_CCellPlot::SetOperandList(list);
    if (list != nullptr && GetPointSizeOperand() != nullptr)
        list->AddOperandIfMissing(*GetPointSizeOperand());
}

double vl_CBoxPlot::GetQuantile(int32_t cell, double p)
{
    auto* engine = dynamic_cast<vl_CPercentAnalysisEngine*>(GetAnalysisEngine());
    // NaN for a missing engine lets callers ask for quantiles before they check the engine
    // themselves.
    return engine != nullptr ? engine->GetPercentile(cell, p) : kNaN;
}

double vl_CBoxPlot::GetWhiskerEnd(int32_t cell, bool upper)
{
    auto* engine = dynamic_cast<vl_CPercentAnalysisEngine*>(GetAnalysisEngine());
    const double q1 = GetQuantile(cell, 0.25);
    const double q3 = GetQuantile(cell, 0.75);
    if (engine == nullptr || !BothFinite(q1, q3))
        return kNaN;
    const double reach = kFenceFactor * (q3 - q1);
    // The most extreme value inside the fence; a whisker that would not leave the box is
    // no whisker.
    if (upper) {
        // With quartiles 10 and 20 and top values 28 and 40, the fence is 35 and the whisker ends
        // at 28. An end equal to the quartile, or a NaN end, fails the comparison and gives NaN.
        const double end = engine->GetValueAtOrBelow(cell, q3 + reach);
        return end > q3 ? end : kNaN;
    }
    const double end = engine->GetValueAtOrAbove(cell, q1 - reach);
    return end < q1 ? end : kNaN;
}

double vl_CBoxPlot::GetUpperWhiskerEnd(int32_t cell)
{
    return GetWhiskerEnd(cell, true);
}

double vl_CBoxPlot::GetLowerWhiskerEnd(int32_t cell)
{
    return GetWhiskerEnd(cell, false);
}

void vl_CBoxPlot::GetPartRange(int32_t cell, int32_t part, double& low, double& high)
{
    // Stays 0 to 0 for kPoint, which has no range; callers here deal with points first. A whisker
    // that does not exist leaves NaN at its outer end.
    low = 0;
    high = 0;
    switch (part) {
    case kSecondQuartile:
        low = GetQuantile(cell, 0.25);
        high = GetQuantile(cell, 0.5);
        break;
    case kThirdQuartile:
        low = GetQuantile(cell, 0.5);
        high = GetQuantile(cell, 0.75);
        break;
    case kLowerWhisker:
        low = GetLowerWhiskerEnd(cell);
        high = GetQuantile(cell, 0.25);
        break;
    case kUpperWhisker:
        low = GetQuantile(cell, 0.75);
        high = GetUpperWhiskerEnd(cell);
        break;
    default:
        break;
    }
}

void vl_CBoxPlot::SelectPart(int32_t cell, int32_t part, int32_t caseIndex)
{
    auto* engine = dynamic_cast<vl_CPercentAnalysisEngine*>(GetAnalysisEngine());
    if (engine == nullptr || !engine->HasActiveNode())
        return;
    // Only a point uses caseIndex; the other parts go by cell and value range.
    if (part == kPoint) {
        engine->GetCaseDataNode()->SelectCases(caseIndex, true, 1);
        return;
    }
    engine->UpdateCells();
    double low = 0;
    double high = 0;
    GetPartRange(cell, part, low, high);
    engine->SelectValuesInRange(cell, low, high);
}

bool vl_CBoxPlot::IsPartSelected(int32_t cell, int32_t part, int32_t caseIndex)
{
    auto* engine = dynamic_cast<vl_CPercentAnalysisEngine*>(GetAnalysisEngine());
    if (engine == nullptr || !engine->HasActiveNode())
        return false;
    if (part == kPoint)
        return engine->GetCaseDataNode()->IsSelected(caseIndex);
    double low = 0;
    double high = 0;
    GetPartRange(cell, part, low, high);
    // Neighbouring parts share a quartile, so a selected value right on it would otherwise mark
    // both. For a part from 10 to 14 the step is 0.004 and the test runs from 10.004 to 13.996.
    const double step = kInnerMargin * (high - low);
    // The outer ends of the whiskers belong to no neighbour and stay as they are.
    if (part != kLowerWhisker)
        low += step;
    if (part != kUpperWhisker)
        high -= step;
    return engine->IsAnySelectedValueInRange(cell, low, high);
}

void vl_CBoxPlot::TogglePartSelection(int32_t cell, int32_t part, int32_t caseIndex)
{
    auto* engine = dynamic_cast<vl_CPercentAnalysisEngine*>(GetAnalysisEngine());
    if (engine == nullptr || !engine->HasActiveNode())
        return;
    if (part == kPoint) {
        vl_CCaseDataNode& node = *engine->GetCaseDataNode();
        node.SelectCases(caseIndex, !node.IsSelected(caseIndex), 1);
        return;
    }
    double low = 0;
    double high = 0;
    GetPartRange(cell, part, low, high);
    // Uses the full range, shared ends included, unlike the narrowed one in IsPartSelected.
    engine->ToggleValuesInRange(cell, low, high);
}

void vl_CBoxPlot::DoToEachOutlier(int32_t cell, vl_UAnalysis::CDoToEachValueFunc& func)
{
    auto* engine = dynamic_cast<vl_CPercentAnalysisEngine*>(GetAnalysisEngine());
    const double q1 = GetQuantile(cell, 0.25);
    const double q3 = GetQuantile(cell, 0.75);
    if (engine == nullptr || !BothFinite(q1, q3))
        return;
    const double iqr = q3 - q1;
    // The wrapper lives on the stack, so it serves only for the duration of this traversal.
    COutside outliers(func, q1 - kFenceFactor * iqr, q3 + kFenceFactor * iqr);
    engine->DoToEachValueInCell(cell, outliers);
}

int32_t vl_CBoxPlot::DoToEachValueBeyondWhiskers(int32_t cell, vl_UAnalysis::CTestEachValueFunc& test)
{
    auto* engine = dynamic_cast<vl_CPercentAnalysisEngine*>(GetAnalysisEngine());
    if (engine == nullptr)
        return -1;
    // Where a whisker is missing, the edge of the box stands in as the bound. The result is -1
    // without an engine or finite bounds, otherwise whatever the engine's search answers.
    double low = GetLowerWhiskerEnd(cell);
    double high = GetUpperWhiskerEnd(cell);
    if (!std::isfinite(low))
        low = GetQuantile(cell, 0.25);
    if (!std::isfinite(high))
        high = GetQuantile(cell, 0.75);
    if (!BothFinite(low, high))
        return -1;
    return engine->FindValueOutsideRange(cell, low, high, test);
}

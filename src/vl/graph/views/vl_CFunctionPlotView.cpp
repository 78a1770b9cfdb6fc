/*
 * Shades the area between a plotted function's curve and the value 0, and marks the bounds where
 * the shading starts. DrawUnderAdornments reads the visible value range from the view's corners,
 * asks GetShadedRanges for the ranges of each plotted function, fills them one pixel column at a
 * time and draws the marks last. SetGraphLayout ties the view's menu handler to the layout it has
 * just joined.
 */
#include "vl_CFunctionPlotView.h"

#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CViewContext.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CDescPlot.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CFunctionEvaluator.h"
#include "vl_CPlot.h"
#include "vl_CPlotSpec.h"
#include "vl_CScatterPlotMenuH.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The value of a formula without a variable, or NaN when it has none or fails.
double ScalarValue(vl_CFormula* formula)
{
    if (formula == nullptr || formula->IsEmpty())
        return std::nan("");
    return formula->EvaluateReal(-1);
}

// A shading switch: the boolean true, or a number other than 0 (an empty formula is off).
bool IsTrue(vl_CFormula* formula)
{
    if (formula == nullptr || formula->IsEmpty())
        return false;
    if (formula->EvaluateCondition(-1))
        return true;
    const double value = formula->EvaluateReal(-1);
    return std::isfinite(value) && value != 0;
}

} // namespace

void vl_CFunctionPlotView::GetShadedRanges(int32_t set, double xLow, double xHigh,
                                           std::vector<std::pair<double, double>>& ranges)
{
    ranges.clear();
    vl_CPlot* plot = GetPlot();
    if (plot == nullptr)
        return;
    double lower = ScalarValue(plot->GetCompiledFormulaOfKind(kFormulaKeyLowerBound, set, false));
    double upper = ScalarValue(plot->GetCompiledFormulaOfKind(kFormulaKeyUpperBound, set, false));
    // After the swap two finite bounds give regions that at most touch: a lower bound of 2 and an
    // upper of -2 are used as -2 and 2. A NaN bound is left where it is and rules out its own side
    // below.
    if (std::isfinite(lower) && std::isfinite(upper) && lower > upper)
        std::swap(lower, upper);
    // A bound past the far end shades the whole axis: on an axis from -4 to 4 a lower bound of 6
    // gives (-4, 4), which then gets no mark because both its ends are axis ends.
    if (IsTrue(plot->GetCompiledFormulaOfKind(kFormulaKeyShadeBelow, set, false)) && !std::isnan(lower) &&
        lower > xLow)
        ranges.emplace_back(xLow, std::min(lower, xHigh));
    if (IsTrue(plot->GetCompiledFormulaOfKind(kFormulaKeyShadeAbove, set, false)) && !std::isnan(upper) &&
        upper < xHigh)
        ranges.emplace_back(std::max(upper, xLow), xHigh);
}

void vl_CFunctionPlotView::DrawUnderAdornments(qel_CGraphicsContext& context)
{
    vl_CPlot* plot = GetPlot();
    const qel_CPoint size = GetSize();
    if (plot == nullptr || size.x < 1 || size.y < 1)
        return;
    const vl_CPlotViewSpace& space = GetSpace();
    double xLow = 0, xHigh = 0, yTop = 0, yBottom = 0, ignored = 0;
    space.PixelsToValues(qel_CPoint(0, 0), xLow, yTop);
    space.PixelsToValues(qel_CPoint(size.x, size.y), xHigh, yBottom);
    space.PixelsToValues(qel_CPoint(0, size.y), ignored, yBottom);
    // Requiring xLow < xHigh keeps xPerPixel positive for the divisions below; the negated form
    // also turns NaN away.
    if (!std::isfinite(xLow) || !std::isfinite(xHigh) || !(xLow < xHigh) || !std::isfinite(yTop) ||
        !std::isfinite(yBottom) || yTop == yBottom)
        return;
    const auto toPixel = [&](double x, double y) {
        double px = 0, py = 0;
        space.ValuesToPoint(x, y, px, py);
        return qel_CPoint(px, py);
    };
    qel_CPenColors shade;
    InitPenColors(shade, kShadeColor, kShadeColor, kTransferCopy);
    qel_CPenColors mark;
    InitPenColors(mark, kStatisticMarkColor, kStatisticMarkColor, kTransferCopy);
    std::vector<double> bounds;
    const double xPerPixel = (xHigh - xLow) / size.x;
    std::vector<std::pair<double, double>> ranges;
    for (int32_t set = 0; set < plot->GetFormulaCount(); ++set) {
        if (plot->GetFormulaKind(set) != kFormulaKeyPlottedFunction)
            continue;
        vl_CFormula* formula = plot->GetCompiledFormulaOfKind(kFormulaKeyPlottedFunction, set, false);
        if (formula == nullptr || formula->IsEmpty())
            continue;
        GetShadedRanges(set, xLow, xHigh, ranges);
        if (ranges.empty())
            continue;
        vl_CFunctionEvaluator evaluator(formula, GetAxisUnit(0), GetAxisUnit(1));
        evaluator.Prepare();
        for (const auto& [low, high] : ranges) {
            // Rounding outwards keeps columns that are only partly covered. On an axis from -4 to
            // 4 over 400 pixels a column is 0.02 wide, so a region from 1.015 starts in column
            // 250, whose centre 1.01 is then clamped to 1.015. The function is therefore not
            // evaluated outside the region.
            const auto first = static_cast<int32_t>(std::floor((low - xLow) / xPerPixel));
            const auto last = static_cast<int32_t>(std::ceil((high - xLow) / xPerPixel));
            for (int32_t column = std::max(first, 0); column < std::min(last, static_cast<int32_t>(size.x));
                 ++column) {
                const double x = std::clamp(xLow + (column + 0.5) * xPerPixel, low, high);
                const double y = evaluator.Evaluate(x, 0);
                if (!std::isfinite(y))
                    continue;
                const qel_CPoint top = toPixel(x, y);
                const qel_CPoint base = toPixel(x, 0.0);
                // Both ends are clamped to the view, so the fill stays inside when the value 0 or
                // the curve is off screen. If both lie beyond the same edge, from equals to and
                // nothing is drawn.
                const double from = std::clamp(std::min(top.y, base.y), 0.0, size.y);
                const double to = std::clamp(std::max(top.y, base.y), 0.0, size.y);
                if (to > from)
                    context.DrawLine(qel_CPoint(column, from), qel_CPoint(column, to), 1, shade);
            }
            // The end a region starts from, unless that is the end of the axis.
            if (low > xLow)
                bounds.push_back(low);
            // A region below the lower bound runs from the axis end to its bound, so its mark sits
            // at the high end.
            if (high < xHigh)
                bounds.push_back(high);
        }
    }
    // Over every region, so that a line stays whole where two regions meet.
    for (const double bound : bounds) {
        // Only the x of the point is used. The floor puts the line in the column that contains the
        // bound.
        const double column = std::floor(toPixel(bound, 0.0).x);
        if (column >= 0 && column < size.x)
            context.DrawLine(qel_CPoint(column, 0), qel_CPoint(column, size.y), 1, mark);
    }
}

void vl_CFunctionPlotView::SetGraphLayout(vl_CGraphLayout* layout, int32_t index)
{
    vl_CAdornedPlotView::SetGraphLayout(layout, index);
    // The old handler was built on the previous layout, so it goes before a new one is made. It
    // leaves the handler list before the delete, or the list would hold a dangling pointer. A null
    // layout leaves the view without a handler.
    if (mMenuHandler != nullptr) {
        RemoveHandler(mMenuHandler);
        delete mMenuHandler;
        mMenuHandler = nullptr;
    }
    if (layout == nullptr)
        return;
    mMenuHandler = new vl_CFunctionPlotMenuH(*this, *layout);
    AdoptHandler(mMenuHandler);
}

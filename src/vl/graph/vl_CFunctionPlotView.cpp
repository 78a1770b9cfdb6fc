/*
 * Draws formulas over a plot with two linear axes and maps mouse presses back to them. Drawing and
 * hit testing walk the plot's formula list in the same way, pick formulas by kind, evaluate them
 * in the axes' units and convert the results to pixels, so a change to one path usually needs the
 * same change in the other. Curves go through an evaluator that must be prepared before it is
 * sampled, while plotted values are evaluated once per formula. Selection lives in the plot, not
 * here; the view itself keeps the movable lines and the menu handler tied to the current graph
 * layout.
 */
#include "vl_CFunctionPlotView.h"

#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CDataElement.h"
#include "vl_CDescPlot.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CFunctionEvaluator.h"
#include "vl_CFunctionTrace.h"
#include "vl_CPlot.h"
#include "vl_CPlotSpec.h"
#include "vl_CScatterPlotMenuH.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

qel_CPenColors OnWhite(const qel_CColor& colour)
{
    qel_CPenColors pen;
    InitPenColors(pen, colour, qel_CColor::From8Bit(255, 255, 255), 0);
    return pen;
}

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
    // The condition is tried first, and a result that is not true gets a second chance as a
    // number. So 2 counts as on, while 0, NaN and infinity count as off.
    if (formula->EvaluateCondition(-1))
        return true;
    const double value = formula->EvaluateReal(-1);
    return std::isfinite(value) && value != 0;
}

qel_CColor HalfwayToWhite(const qel_CColor& colour)
{
    // Halves the distance of a channel from 255 in integer arithmetic: 0 becomes 255 - 127 = 128,
    // 155 becomes 205, and 255 stays 255.
    auto half = [](int c) { return 255 - (255 - c) / 2; };
    return qel_CColor::From8Bit(half(colour.GetRed8()), half(colour.GetGreen8()), half(colour.GetBlue8()));
}

} // namespace

vl_CFunctionPlotView::vl_CFunctionPlotView() : mLines(*this) {}

void vl_CFunctionPlotView::DrawPlottedFunctions(qel_CGraphicsContext& context, const vl_CPlotView& view)
{
    vl_CPlot* plot = view.GetPlot();
    // The cast gives null for a missing axis view as well as for one of another type, so a single
    // test covers both cases.
    auto* horizontal = dynamic_cast<vl_CCellLinearAxisView*>(view.GetSpace().GetAxisView(0));
    auto* vertical = dynamic_cast<vl_CCellLinearAxisView*>(view.GetSpace().GetAxisView(1));
    if (plot == nullptr || horizontal == nullptr || vertical == nullptr)
        return;
    const double xLow = horizontal->GetLowerBound();
    const double xHigh = horizontal->GetUpperBound();
    const auto [hStart, hEnd] = horizontal->GetPixelRange();
    const auto [vStart, vEnd] = vertical->GetPixelRange();
    // A pixel range may run in either direction, as a vertical axis does when its pixels grow
    // downwards, so only its extent is used.
    const double width = std::fabs(hEnd - hStart);
    const double height = std::fabs(vEnd - vStart);
    // Written as a negated comparison so that NaN bounds are turned away too; the width must be at
    // least one pixel because it becomes the column count of the trace.
    if (!(xLow < xHigh) || width < 1.0 || height < 1.0)
        return;
    // The y distance covered by one pixel: an axis from 0 to 50 over 200 pixels gives 0.25.
    const double yPerPixel = (vertical->GetUpperBound() - vertical->GetLowerBound()) / height;
    if (!(yPerPixel > 0.0))
        return;
    for (int32_t i = 0; i < plot->GetFormulaCount(); ++i) {
        if (plot->GetFormulaKind(i) != kFormulaKeyPlottedFunction)
            continue;
        vl_CFormula* formula = plot->GetCompiledFormula(i);
        if (formula == nullptr)
            continue;
        vl_CFunctionEvaluator evaluator(formula, view.GetAxisUnit(0), view.GetAxisUnit(1));
        evaluator.Prepare();
        // The mode is settled once, at the middle of the axis, and then passed to each evaluation,
        // so one curve is not drawn partly with units and partly without. For an axis from 0 to 10
        // the check is made at x = 5.
        const int32_t mode = evaluator.CheckAt((xLow + xHigh) / 2.0);
        // A curve whose values cannot take the y unit is drawn without units, in magenta.
        const qel_CColor colour = mode != 0 ? qel_CColor::From8Bit(255, 0, 255)
                                            : vl_CPlotSpec::GetShared().GetCategoryColour(i);
        const auto pieces = vl_CFunctionTrace::Trace([&](double x) { return evaluator.Evaluate(x, mode); }, xLow,
                                                     xHigh, static_cast<int32_t>(width), yPerPixel);
        const bool selected = plot->IsFormulaSelected(static_cast<int16_t>(i));
        const qel_CPenColors pen = OnWhite(colour);
        const qel_CPenColors halo = OnWhite(HalfwayToWhite(colour));
        for (const vl_CFunctionTrace::Piece& piece : pieces) {
            for (size_t k = 1; k < piece.size(); ++k) {
                const qel_CPoint from(horizontal->ValueToPixel(piece[k - 1].x), vertical->ValueToPixel(piece[k - 1].y));
                const qel_CPoint to(horizontal->ValueToPixel(piece[k].x), vertical->ValueToPixel(piece[k].y));
                // A point that has no finite pixel drops just the segments that touch it; the rest
                // of the piece is still drawn.
                if (!std::isfinite(from.y) || !std::isfinite(to.y))
                    continue;
                if (selected) {
                    // The lighter lines are shifted across the main direction of the segment,
                    // since a shift along it would be hidden by the curve. From (10, 20) to (11,
                    // 50) the segment is steep, so they go one pixel left and right; from (10, 20)
                    // to (14, 21) it is flat, so they go above and below.
                    const bool flat = std::fabs(to.x - from.x) > std::fabs(to.y - from.y);
                    for (double side : {-1.0, 1.0}) {
                        const double dx = flat ? 0.0 : side;
                        const double dy = flat ? side : 0.0;
                        context.DrawLine(qel_CPoint(from.x + dx, from.y + dy), qel_CPoint(to.x + dx, to.y + dy),
                                         kDrawFrame, halo);
                    }
                }
                // Drawn after the lighter lines so that the segment itself stays on top of them.
                context.DrawLine(from, to, kDrawFrame, pen);
            }
        }
    }
}

namespace {

// The plotted value of the formula in the unit of the horizontal axis; NaN when it has none.
double PlottedValueOf(vl_CPlot& plot, int32_t index, uint16_t unit)
{
    vl_CFormula* formula = plot.GetCompiledFormula(index);
    if (formula == nullptr)
        return NAN;
    // Cached results are dropped before each evaluation, so drawing and hit testing both work from
    // a newly computed value.
    formula->ClearCachedValues();
    vl_CDataElement value;
    formula->EvaluateTo(value, -1);
    return value.GetRealInUnit(unit);
}

} // namespace

void vl_CFunctionPlotView::DrawPlottedValues(qel_CGraphicsContext& context, const vl_CPlotView& view)
{
    vl_CPlot* plot = view.GetPlot();
    auto* horizontal = dynamic_cast<vl_CCellLinearAxisView*>(view.GetSpace().GetAxisView(0));
    auto* vertical = dynamic_cast<vl_CCellLinearAxisView*>(view.GetSpace().GetAxisView(1));
    if (plot == nullptr || horizontal == nullptr || vertical == nullptr)
        return;
    const auto [vStart, vEnd] = vertical->GetPixelRange();
    // Either bound can be the upper one on the screen, depending on the direction of the axis, so
    // the smaller pixel value is taken as the top.
    const double top = std::min(vertical->ValueToPixel(vertical->GetUpperBound()),
                                vertical->ValueToPixel(vertical->GetLowerBound()));
    const double bottom = top + std::fabs(vEnd - vStart);
    for (int32_t i = 0; i < plot->GetFormulaCount(); ++i) {
        if (plot->GetFormulaKind(i) != kFormulaKeyPlottedValue)
            continue;
        const double x = horizontal->ValueToPixel(PlottedValueOf(*plot, i, view.GetAxisUnit(0)));
        // A formula that is missing or has no numeric result arrives here as NaN and gets no line.
        if (!std::isfinite(x))
            continue;
        const qel_CColor colour = vl_CPlotSpec::GetShared().GetCategoryColour(i);
        if (plot->IsFormulaSelected(static_cast<int16_t>(i)))
            for (double side : {-1.0, 1.0})
                context.DrawLine(qel_CPoint(x + side, top), qel_CPoint(x + side, bottom), kDrawFrame,
                                 OnWhite(HalfwayToWhite(colour)));
        context.DrawLine(qel_CPoint(x, top), qel_CPoint(x, bottom), kDrawFrame, OnWhite(colour));
    }
}

int32_t vl_CFunctionPlotView::FindPlottedFormulaAt(const vl_CPlotView& view, const qel_CPoint& point)
{
    vl_CPlot* plot = view.GetPlot();
    auto* horizontal = dynamic_cast<vl_CCellLinearAxisView*>(view.GetSpace().GetAxisView(0));
    auto* vertical = dynamic_cast<vl_CCellLinearAxisView*>(view.GetSpace().GetAxisView(1));
    if (plot == nullptr || horizontal == nullptr || vertical == nullptr)
        return -1;
    const double width = vl_CPlotSpec::GetShared().GetLineWidth();
    // Value lines get a complete pass of their own before any curve is tested, so a thin vertical
    // line can still be hit where a curve crosses it. With a line width of 2, a press up to 3
    // pixels away counts.
    for (int32_t i = 0; i < plot->GetFormulaCount(); ++i) {
        if (plot->GetFormulaKind(i) != kFormulaKeyPlottedValue)
            continue;
        const double x = horizontal->ValueToPixel(PlottedValueOf(*plot, i, view.GetAxisUnit(0)));
        if (std::isfinite(x) && std::fabs(point.x - x) <= 1.5 * width)
            return i;
    }
    for (int32_t i = 0; i < plot->GetFormulaCount(); ++i) {
        vl_CFormula* formula = plot->GetFormulaKind(i) == kFormulaKeyPlottedFunction ? plot->GetCompiledFormula(i)
                                                                                    : nullptr;
        if (formula == nullptr)
            continue;
        vl_CFunctionEvaluator evaluator(formula, view.GetAxisUnit(0), view.GetAxisUnit(1));
        evaluator.Prepare();
        const int32_t mode = evaluator.CheckAt(horizontal->PixelToValue(point.x));
        // The chords through the samples of the seven columns around the point.
        double previousX = NAN;
        double previousY = NAN;
        // The samples lie one pixel apart, from three columns left of the point to three right of
        // it, giving up to six chords. The first sample has no predecessor, because previousY
        // starts as NaN.
        for (double px = point.x - 3; px <= point.x + 3; ++px) {
            const double y = vertical->ValueToPixel(evaluator.Evaluate(horizontal->PixelToValue(px), mode));
            if (std::isfinite(previousY) && std::isfinite(y)) {
                const double k = (y - previousY) / (px - previousX);
                // The perpendicular distance in pixels from the point to the line through the
                // chord, written as y = k * x + c. With k = 1 and a point 2 pixels above or below
                // that line, it is 2 / sqrt(2), about 1.41, which is a hit.
                const double distance =
                    std::fabs(-k * point.x + point.y - (previousY - k * previousX)) / std::sqrt(k * k + 1.0);
                if (distance < 3.0)
                    return i;
            }
            // Stored even when y is not finite, so that a gap in the curve is not bridged by a
            // chord between the samples on its two sides.
            previousX = px;
            previousY = y;
        }
    }
    return -1;
}

bool vl_CFunctionPlotView::SelectPlottedFormulaAt(const vl_CPlotView& view, const qel_CPoint& point)
{
    const int32_t index = FindPlottedFormulaAt(view, point);
    if (index < 0)
        return false;
    // Clearing comes first; in the other order the formula just chosen would lose its selection as
    // well.
    view.GetPlot()->DeselectAll();
    view.GetPlot()->SetFormulaSelected(static_cast<int16_t>(index), true);
    return true;
}

void vl_CFunctionPlotView::GetShadedRanges(int32_t set, double xLow, double xHigh,
                                           std::vector<std::pair<double, double>>& ranges)
{
    // Emptied before any early return, so a caller that reuses one vector does not see the ranges
    // of the previous set.
    ranges.clear();
    vl_CPlot* plot = GetPlot();
    if (plot == nullptr)
        return;
    double lower = ScalarValue(plot->GetCompiledFormulaOfKind(kFormulaKeyLowerBound, set, false));
    double upper = ScalarValue(plot->GetCompiledFormulaOfKind(kFormulaKeyUpperBound, set, false));
    // The swap needs two finite bounds; with one missing there is no order to correct, and the
    // other keeps its side.
    if (std::isfinite(lower) && std::isfinite(upper) && lower > upper)
        std::swap(lower, upper);
    // Ranges are clipped to the visible axis. With xLow 0, xHigh 10, bounds 3 and 7 and both
    // switches on, the result is (0, 3) and (7, 10). A lower bound of 12 shades the whole axis,
    // and one of -1 adds nothing.
    if (IsTrue(plot->GetCompiledFormulaOfKind(kFormulaKeyShadeBelow, set, false)) && !std::isnan(lower) &&
        lower > xLow)
        ranges.emplace_back(xLow, std::min(lower, xHigh));
    if (IsTrue(plot->GetCompiledFormulaOfKind(kFormulaKeyShadeAbove, set, false)) && !std::isnan(upper) &&
        upper < xHigh)
        ranges.emplace_back(std::max(upper, xLow), xHigh);
}

void vl_CFunctionPlotView::DrawShadedRegions(qel_CGraphicsContext& context)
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
    // The y values serve only this test, which turns away a space that cannot map pixels to
    // values; the x values also give the scale below.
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
    const double xPerPixel = (xHigh - xLow) / size.x;
    std::vector<std::pair<double, double>> ranges;
    // The index of a plotted function doubles as the number of its formula set, which is how its
    // bounds and switches are found.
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
            // Rounds outwards to whole columns so that a partly covered column is included. With
            // xLow 0 and 0.5 per pixel, the range (1.3, 2.5) gives first 2 and last 5, hence
            // columns 2, 3 and 4.
            const auto first = static_cast<int32_t>(std::floor((low - xLow) / xPerPixel));
            const auto last = static_cast<int32_t>(std::ceil((high - xLow) / xPerPixel));
            for (int32_t column = std::max(first, 0); column < std::min(last, static_cast<int32_t>(size.x));
                 ++column) {
                // Samples the middle of the column but stays inside the range: in that example
                // column 2 has its middle at 1.25, which is moved to 1.3.
                const double x = std::clamp(xLow + (column + 0.5) * xPerPixel, low, high);
                const double y = evaluator.Evaluate(x, 0);
                if (!std::isfinite(y))
                    continue;
                const qel_CPoint top = toPixel(x, y);
                const qel_CPoint base = toPixel(x, 0.0);
                // Top and base are ordered first, since the curve may lie below zero, then cut to
                // the view. In a view 200 high, -500 and 120 become 0 to 120; two ends beyond the
                // same edge coincide and draw nothing.
                const double from = std::clamp(std::min(top.y, base.y), 0.0, size.y);
                const double to = std::clamp(std::max(top.y, base.y), 0.0, size.y);
                if (to > from)
                    context.DrawLine(qel_CPoint(column, from), qel_CPoint(column, to), 1, shade);
            }
        }
    }
}

void vl_CFunctionPlotView::Draw(qel_CCanvas& canvas)
{
    // Later layers cover earlier ones, so the shading has to come before the curves that border
    // it.
    vl_CPlotView::Draw(canvas);
    qel_CViewContext context(canvas, *this);
    DrawShadedRegions(context);
    DrawPlottedFunctions(context, *this);
    DrawPlottedValues(context, *this);
    mLines.Draw(context);
}

bool vl_CFunctionPlotView::HandleMouseDown(const qel_CMouseEvent& event)
{
    // Only a press outside the frame is passed on; inside it, each path answers true even if
    // nothing was hit.
    if (!GetFrameInCanvas().Contains(event.GetLocalWhere()))
        return false;
    if (ZoomOnOptionClick(event))
        return true;
    if (mLines.HandleMouseDown(event))
        return true;
    // The second click of a double-click neither selects nor clears, so the selection made by the
    // first one survives.
    if (event.GetClickCount() != 2 && SelectPlottedFormulaAt(*this, CanvasToLocal(event.GetLocalWhere())))
        return true;
    if (GetPlot() != nullptr && event.GetClickCount() != 2)
        GetPlot()->DeselectAll();
    return true;
}

void vl_CFunctionPlotView::SetGraphLayout(vl_CGraphLayout* layout, int32_t index)
{
    vl_CPlotView::SetGraphLayout(layout, index);
    if (mMenuHandler != nullptr) {
        // Taken out of the handler list before it is deleted, so that the list is not left with a
        // pointer to freed memory. The old handler was built on the previous layout and cannot
        // serve the new one.
        RemoveHandler(mMenuHandler);
        delete mMenuHandler;
        mMenuHandler = nullptr;
    }
    if (layout == nullptr)
        return;
    mMenuHandler = new vl_CFunctionPlotMenuH(*this, *layout);
    AdoptHandler(mMenuHandler);
}

void vl_CFunctionPlotView::MouseWithin(const qel_CPoint& windowPoint, const qel_CSystemEvent&)
{
    const qel_CPoint point = WindowToLocal(windowPoint);
    // The movable lines are asked first; plain coordinates are shown only when no line has taken
    // the position.
    if (!mLines.MouseMovedOver(point))
        ShowCoordinatesInStatusBar(point);
}

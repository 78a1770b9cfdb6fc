/*
 * Draws, hit-tests and traces the curves laid over a plot: fitted lines, plotted functions and
 * plotted values. The shared base turns a mouse position into a hit, a dot on the curve, a
 * coordinate readout and, during a press, a label, while the derived classes supply the curve, its
 * value at x and its selection. Dot and label are kept as rectangles, which are invalidated before
 * and after they change, and Draw repaints from that stored state. The list offers mouse events to
 * its adornments in order until one takes them. Fitted and function curves also draw residual
 * squares through a functor the scatter plot calls for its cases.
 */
#include "vl_CPlotAdornment.h"

#include "qel_CCursor.h"
#include "qel_CGraphicsContext.h"
#include "qel_CSystemEvent.h"
#include "qel_CTextAlignment.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CFunctionEvaluator.h"
#include "vl_CFunctionTrace.h"
#include "vl_CPlot.h"
#include "vl_CPlotSpec.h"
#include "vl_CPlotView.h"
#include "vl_CScatterPlot.h"
#include "vl_UGraphCursors.h"

#include <algorithm>
#include <cmath>

namespace {

// How far above or below a plotted function, in pixels, the mouse may be and still hit it.
constexpr double kCurveTolerance = 3.0;

// Layout helpers work with SRect, the view and graphics context with qel_CRect; this and FromRect
// convert between them, edge for edge.
qel_CRect ToRect(const vl_UAdornment::SRect& rect)
{
    return qel_CRect(rect.left, rect.top, rect.right, rect.bottom);
}

vl_UAdornment::SRect FromRect(const qel_CRect& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

bool Inside(const qel_CPoint& point, const qel_CRect& rect)
{
    // All four edges count as inside. A NaN coordinate fails the comparisons, so such a point is
    // outside.
    return rect.left <= point.x && point.x <= rect.right && rect.top <= point.y && point.y <= rect.bottom;
}

// The value of a plotted value's formula in the unit, evaluated afresh; NaN without one.
double PlottedValue(vl_CPlot& plot, int16_t index, uint16_t unit)
{
    vl_CFormula* formula = plot.GetCompiledFormulaAt(index);
    if (formula == nullptr || formula->IsEmpty())
        return NAN;
    // The cache is cleared before evaluating; otherwise an earlier result could be returned after
    // something the formula refers to has changed.
    formula->ClearCachedValues();
    vl_CDataElement value;
    formula->EvaluateTo(value, -1);
    // A result that is not a number becomes NaN, which the value line's methods take as no line to
    // draw or hit.
    return value.IsNumeric() ? value.GetRealInUnit(unit) : NAN;
}

// The lighter line beside a selected curve or value line.
qel_CColor HalfwayToWhite(const qel_CColor& colour)
{
    // Halves each component's distance to 255 in whole numbers: 0 becomes 128, 128 becomes 192,
    // and 255 stays 255.
    auto half = [](int c) { return 255 - (255 - c) / 2; };
    return qel_CColor::From8Bit(half(colour.GetRed8()), half(colour.GetGreen8()), half(colour.GetBlue8()));
}

} // namespace

// ---- vl_CPlotAdornment

bool vl_CPlotAdornment::GetAxes(vl_CCellLinearAxisView*& horizontal, vl_CCellLinearAxisView*& vertical) const
{
    horizontal = dynamic_cast<vl_CCellLinearAxisView*>(mView.GetSpace().GetAxisView(0));
    vertical = dynamic_cast<vl_CCellLinearAxisView*>(mView.GetSpace().GetAxisView(1));
    // Both pointers are assigned even on failure, and one of them may then be valid; callers must
    // go by the result. An axis that is not linear counts as missing, so the adornments do nothing
    // on it.
    return horizontal != nullptr && vertical != nullptr;
}

vl_CPlot* vl_CPlotAdornment::GetPlot() const
{
    return mView.GetPlot();
}

vl_CScatterPlot* vl_CPlotAdornment::GetScatterPlot() const
{
    // Null for other kinds of plot. Fitted lines then report themselves as not shown, and
    // functions draw no residual squares.
    return dynamic_cast<vl_CScatterPlot*>(mView.GetPlot());
}

// ---- vl_CTraceableAdornment

qel_CPenColors vl_CTraceableAdornment::OnWhite(const qel_CColor& colour)
{
    qel_CPenColors pen;
    InitPenColors(pen, colour, qel_CColor::From8Bit(255, 255, 255), 0);
    return pen;
}

void vl_CTraceableAdornment::InvalidateRect(const vl_UAdornment::SRect& rect)
{
    if (!rect.IsEmpty())
        GetView().InvalidateRect(ToRect(rect));
}

void vl_CTraceableAdornment::SetTracePoint(double x, double y)
{
    // These are axis values, not pixels. GetLabelText reads them later, when the mouse position is
    // no longer at hand.
    mTraceX = x;
    mTraceY = y;
}

void vl_CTraceableAdornment::SetHighlightRect(const vl_UAdornment::SRect& rect)
{
    // The old area has to be invalidated before it is overwritten, or the previous dot would stay
    // on screen; the second call then asks for the new one.
    InvalidateRect(mHighlight);
    mHighlight = rect;
    InvalidateRect(mHighlight);
}

void vl_CTraceableAdornment::SetLabelShown(bool shown)
{
    mLabelShown = shown;
    // The same area needs repainting whether the label appears or goes away.
    InvalidateRect(mLabel);
}

bool vl_CTraceableAdornment::HitTest(const qel_CPoint& point)
{
    qel_CRect bounds = GetView().GetLocalBounds();
    // A border of 2 is left out all round, so a curve that runs along the very edge of the view is
    // not hit there.
    bounds.Inset(2, 2, 2, 2);
    return Inside(point, bounds) && HitTestCurve(point);
}

void vl_CTraceableAdornment::HideHighlight()
{
    if (mHighlight.IsEmpty())
        return;
    // Uses the stored rectangle, so it must come before the reset.
    InvalidateRect(mHighlight);
    mHighlight = {};
}

bool vl_CTraceableAdornment::AdjustCursor(const qel_CPoint& point)
{
    // Moving off the curve takes its dot away, and the false result lets the next adornment be
    // asked.
    if (!HitTest(point)) {
        HideHighlight();
        return false;
    }
    vl_UGraphCursors::GetCrosshairCursor().Set();
    ShowCoordinates(point);
    SetHighlight(point);
    return true;
}

void vl_CTraceableAdornment::ShowCoordinates(const qel_CPoint& point)
{
    vl_CCellLinearAxisView* horizontal = nullptr;
    vl_CCellLinearAxisView* vertical = nullptr;
    if (!GetAxes(horizontal, vertical))
        return;
    // Only the mouse's x is used. The y shown is the curve's own value there, not the height of
    // the mouse.
    const double x = horizontal->PixelToValue(point.x);
    vl_UAdornment::ShowCaseValuesWithErrors(
        GetView(), -1, vl_UAdornment::SReadoutValue::Of(x, GetView().GetAxisUnitText(0)),
        vl_UAdornment::SReadoutValue::Of(Evaluate(x), GetView().GetAxisUnitText(1)), GetPlot());
}

void vl_CTraceableAdornment::SetHighlight(const qel_CPoint& point)
{
    vl_CCellLinearAxisView* horizontal = nullptr;
    vl_CCellLinearAxisView* vertical = nullptr;
    if (!GetAxes(horizontal, vertical))
        return;
    // Goes from pixel to value, through the curve, and back to a pixel. The curve must be
    // evaluated in axis values, while the dot is placed in pixels.
    const double y = vertical->ValueToPixel(Evaluate(horizontal->PixelToValue(point.x)));
    // Where the curve has no finite value an empty rectangle is set, which also removes a dot left
    // from the previous position.
    SetHighlightRect(std::isfinite(y) ? vl_UAdornment::TraceDot(point.x, y) : vl_UAdornment::SRect{});
}

qel_CPoint vl_CTraceableAdornment::GetTracePoint(const qel_CPoint& point)
{
    vl_CCellLinearAxisView* horizontal = nullptr;
    vl_CCellLinearAxisView* vertical = nullptr;
    if (!GetAxes(horizontal, vertical))
        return point;
    const double x = horizontal->PixelToValue(point.x);
    // Besides returning a pixel this stores the traced values for the label text. Without two
    // linear axes the point is returned unchanged and the stored values stay as they were.
    SetTracePoint(x, Evaluate(x));
    return qel_CPoint(point.x, vertical->ValueToPixel(mTraceY));
}

qel_CString vl_CTraceableAdornment::GetLabelText()
{
    // Built from the stored trace values, so UpdateLabel measures the same text that Draw later
    // writes.
    return vl_UAdornment::MakeCaseValuesText(
        -1, vl_UAdornment::SReadoutValue::Of(mTraceX, GetView().GetAxisUnitText(0)),
        vl_UAdornment::SReadoutValue::Of(mTraceY, GetView().GetAxisUnitText(1)), vl_UAdornment::SReadoutValue(),
        GetPlot());
}

void vl_CTraceableAdornment::UpdateLabel(const qel_CPoint& point)
{
    InvalidateRect(mLabel);
    // Must run before the text is measured, since it stores the values GetLabelText reads; in the
    // other order the label would be sized for the previous position.
    const qel_CPoint traced = GetTracePoint(point);
    // Measured in the same text style that Draw uses, so that the rectangle fits the text.
    const qel_CPoint size = qel_CGraphicsContext::MeasureStringOffscreen(
        GetLabelText().c_str(), vl_CPlotSpec::GetShared().GetTextStyle());
    // A curve without a finite value here gets an empty rectangle, and Draw then leaves the label
    // out.
    mLabel = std::isfinite(traced.y) ? vl_UAdornment::PlaceTraceLabel(FromRect(GetView().GetLocalBounds()), traced.x,
                                                                      traced.y, size.x, size.y)
                                     : vl_UAdornment::SRect{};
    InvalidateRect(mLabel);
}

void vl_CTraceableAdornment::Draw(qel_CGraphicsContext& context)
{
    // The curve comes first, so that the dot and then the label lie on top of it.
    DrawCurve(context);
    if (!mHighlight.IsEmpty()) {
        qel_CPenColors red;
        InitPenColors(red, qel_CColor::From8Bit(255, 0, 0), qel_CColor::From8Bit(255, 255, 255), 1);
        context.DrawOval(ToRect(mHighlight), kDrawFill | kDrawFrame, red);
    }
    if (mLabelShown && !mLabel.IsEmpty())
        context.DrawString(GetLabelText().c_str(), qel_CPoint(mLabel.left, mLabel.top),
                           vl_CPlotSpec::GetShared().GetTextStyle(), qel_CTextAlignment(kAlignLeft, kAlignTop), 1,
                           OnWhite(qel_CColor::From8Bit(0, 0, 0)));
}

bool vl_CTraceableAdornment::HandleMouseDown(const qel_CMouseEvent& event)
{
    // Double clicks are turned down, which leaves them to whatever handles the event next.
    if (event.GetClickCount() == 2)
        return false;
    if (!HitTest(GetView().CanvasToLocal(event.GetLocalWhere())))
        return false;
    // A press selects the curve alone, as one on a point does; Shift or Command adds it.
    if (GetPlot() != nullptr && !vl_CPlotSpec::IsExtendingSelection(event.GetModifiers()))
        GetPlot()->DeselectAll();
    // Comes after the clearing above, so that this curve ends up selected.
    SetSelected(true);
    // The tracker keeps a reference to this adornment and lives just for this call. It drives the
    // dot, readout and label as the mouse moves.
    vl_CFunctionPointTracker tracker(GetView(), *this);
    tracker.Track(event);
    return true;
}

// ---- line adornments

bool vl_CLineAdornment::AdjustCursor(const qel_CPoint& point)
{
    if (!IsShown())
        return false;
    return vl_CTraceableAdornment::AdjustCursor(point);
}

bool vl_CLineAdornment::HitTestCurve(const qel_CPoint& point)
{
    vl_CCellLinearAxisView* horizontal = nullptr;
    vl_CCellLinearAxisView* vertical = nullptr;
    // The shown test is repeated here because a mouse press reaches HitTest without going through
    // AdjustCursor.
    if (!IsShown() || !GetAxes(horizontal, vertical))
        return false;
    double slope = NAN;
    double intercept = NAN;
    GetLine(slope, intercept);
    // A line that could not be worked out keeps the NaN values and cannot be hit.
    if (!std::isfinite(slope) || !std::isfinite(intercept))
        return false;
    // The rectangle serves as a pair of points: its top left is one end of the line and its bottom
    // right the other.
    const qel_CRect ends = vl_UAdornment::GetLineEndPixels(slope, intercept, *horizontal, *vertical);
    return vl_UAdornment::HitTestLinePixels(point, ends.TopLeft(), ends.BottomRight()) != 0;
}

void vl_CLineAdornment::DrawCurve(qel_CGraphicsContext& context)
{
    vl_CCellLinearAxisView* horizontal = nullptr;
    vl_CCellLinearAxisView* vertical = nullptr;
    if (!IsShown() || !GetAxes(horizontal, vertical))
        return;
    double slope = NAN;
    double intercept = NAN;
    GetLine(slope, intercept);
    const qel_CPenColors paint = OnWhite(GetColor());
    vl_UAdornment::DrawFittedLine(context, slope, intercept, *horizontal, *vertical, paint, IsSelected());
    vl_CScatterPlot* scatter = GetScatterPlot();
    // Squares need a real line to measure from, so NaN parameters skip them. They are drawn after
    // the line and share its colour.
    if (scatter != nullptr && scatter->AreSquaresShown() && std::isfinite(slope) && std::isfinite(intercept)) {
        vl_UAdornment::PlotALinearResidual squares(context, *horizontal, *vertical, paint, slope, intercept);
        scatter->DoToEachCase(squares);
    }
}

double vl_CLineAdornment::Evaluate(double x)
{
    double slope = NAN;
    double intercept = NAN;
    GetLine(slope, intercept);
    // With slope 2 and intercept 1, x = 3 gives 7. Without a line the NaN parameters carry through
    // to the result, and the callers then show no dot or label.
    return slope * x + intercept;
}

bool vl_CLeastSquaresAdornment::IsShown()
{
    vl_CScatterPlot* scatter = GetScatterPlot();
    // Whether the lines are shown is one setting of the plot for all its least squares lines,
    // while selection is kept per line index. Both are read from the plot on demand and not stored
    // here.
    return scatter != nullptr && scatter->IsLeastSquaresShown();
}

bool vl_CLeastSquaresAdornment::IsSelected()
{
    vl_CScatterPlot* scatter = GetScatterPlot();
    return scatter != nullptr && scatter->IsLeastSquaresLineSelected(GetLineIndex());
}

void vl_CLeastSquaresAdornment::GetLine(double& slope, double& intercept)
{
    // Both are set to NaN first, so a plot that is not a scatter plot yields no line rather than
    // leftover values.
    slope = NAN;
    intercept = NAN;
    if (vl_CScatterPlot* scatter = GetScatterPlot())
        scatter->GetLeastSquaresLine(GetLineIndex(), slope, intercept);
}

void vl_CLeastSquaresAdornment::SetSelected(bool selected)
{
    if (vl_CScatterPlot* scatter = GetScatterPlot())
        scatter->SetLeastSquaresLineSelected(GetLineIndex(), selected);
}

bool vl_CMedianMedianAdornment::IsShown()
{
    vl_CScatterPlot* scatter = GetScatterPlot();
    // As with least squares, one setting shows or hides all the median-median lines, and the index
    // picks out the line for its selection and parameters.
    return scatter != nullptr && scatter->IsMedianMedianShown();
}

bool vl_CMedianMedianAdornment::IsSelected()
{
    vl_CScatterPlot* scatter = GetScatterPlot();
    return scatter != nullptr && scatter->IsMedianMedianLineSelected(GetLineIndex());
}

void vl_CMedianMedianAdornment::GetLine(double& slope, double& intercept)
{
    // NaN stands for no line here too; the shared line code tests for it before hit testing and
    // before drawing squares.
    slope = NAN;
    intercept = NAN;
    if (vl_CScatterPlot* scatter = GetScatterPlot())
        scatter->GetMedianMedianLine(GetLineIndex(), slope, intercept);
}

void vl_CMedianMedianAdornment::SetSelected(bool selected)
{
    if (vl_CScatterPlot* scatter = GetScatterPlot())
        scatter->SetMedianMedianLineSelected(GetLineIndex(), selected);
}

// ---- vl_CFunctionAdornment

vl_CFunctionAdornment::vl_CFunctionAdornment(vl_CPlotView& view, vl_CGraphLayout* layout, int16_t formulaIndex)
    : vl_CTraceableAdornment(view, layout), mFormulaIndex(formulaIndex)
{
}

vl_CFunctionAdornment::~vl_CFunctionAdornment() = default;

bool vl_CFunctionAdornment::Prepare(std::unique_ptr<vl_CFunctionEvaluator>& evaluator, int32_t& mode)
{
    vl_CPlot* plot = GetPlot();
    vl_CCellLinearAxisView* horizontal = nullptr;
    vl_CCellLinearAxisView* vertical = nullptr;
    vl_CFormula* formula = plot != nullptr ? plot->GetCompiledFormulaAt(mFormulaIndex) : nullptr;
    // Fails when there is no plot, no formula, an empty formula or no pair of linear axes. On
    // failure the evaluator is left unset, so callers must test the result before using it.
    if (formula == nullptr || formula->IsEmpty() || !GetAxes(horizontal, vertical))
        return false;
    // A new evaluator is made on every call, with the units the two axes have at that moment, so a
    // changed formula or unit is picked up without any notice.
    evaluator = std::make_unique<vl_CFunctionEvaluator>(formula, GetView().GetAxisUnit(0), GetView().GetAxisUnit(1));
    evaluator->Prepare();
    // The mode is decided once, at the middle of the horizontal range: bounds 0 and 10 test x = 5.
    // A mode other than 0 is not a failure; it is passed on to each evaluation and changes the
    // curve's colour.
    mode = evaluator->CheckAt((horizontal->GetLowerBound() + horizontal->GetUpperBound()) / 2.0);
    return true;
}

double vl_CFunctionAdornment::Evaluate(double x)
{
    std::unique_ptr<vl_CFunctionEvaluator> evaluator;
    int32_t mode = 0;
    // Prepares from scratch for a single value, which suits one mouse position. DrawCurve prepares
    // once instead and reuses the evaluator for the whole curve.
    return Prepare(evaluator, mode) ? evaluator->Evaluate(x, mode) : NAN;
}

bool vl_CFunctionAdornment::HitTestCurve(const qel_CPoint& point)
{
    vl_CCellLinearAxisView* horizontal = nullptr;
    vl_CCellLinearAxisView* vertical = nullptr;
    if (!GetAxes(horizontal, vertical))
        return false;
    // The distance is measured straight up or down at the mouse's x: a curve at pixel 100 is hit
    // from 97 to 103. Where the function has no finite value there is no hit.
    const double y = vertical->ValueToPixel(Evaluate(horizontal->PixelToValue(point.x)));
    return std::isfinite(y) && std::fabs(y - point.y) <= kCurveTolerance;
}

void vl_CFunctionAdornment::DrawCurve(qel_CGraphicsContext& context)
{
    std::unique_ptr<vl_CFunctionEvaluator> evaluator;
    int32_t mode = 0;
    vl_CCellLinearAxisView* horizontal = nullptr;
    vl_CCellLinearAxisView* vertical = nullptr;
    if (!Prepare(evaluator, mode) || !GetAxes(horizontal, vertical))
        return;
    const double xLow = horizontal->GetLowerBound();
    const double xHigh = horizontal->GetUpperBound();
    // Pixel sizes are taken as absolute differences because pixels may run against the values, as
    // they do on a vertical axis that grows upwards.
    const double width = std::fabs(horizontal->ValueToPixel(xHigh) - horizontal->ValueToPixel(xLow));
    const double height =
        std::fabs(vertical->ValueToPixel(vertical->GetUpperBound()) - vertical->ValueToPixel(vertical->GetLowerBound()));
    // Written as a negated comparison so that NaN bounds are turned away as well. The height test
    // also keeps the division by height below from blowing up.
    if (!(xLow < xHigh) || width < 1.0 || height < 1.0)
        return;
    const qel_CColor colour = vl_CPlotSpec::GetShared().GetCategoryColour(mFormulaIndex);
    const qel_CPenColors paint = OnWhite(colour);
    // A curve whose values cannot take the vertical axis's unit is drawn without units,
    // in magenta, as its expression shows the units error.
    const qel_CPenColors curve = mode != 0 ? OnWhite(qel_CColor::From8Bit(255, 0, 255)) : paint;
    const qel_CPenColors halo = OnWhite(HalfwayToWhite(mode != 0 ? qel_CColor::From8Bit(255, 0, 255) : colour));
    // GetPlot needs no null test here, since Prepare fails without a plot.
    const bool selected = GetPlot()->IsFormulaSelected(mFormulaIndex);
    // The trace gets the width in whole pixels and the value height of one pixel: a vertical range
    // of 0 to 10 over 200 pixels gives 0.05.
    const auto pieces =
        vl_CFunctionTrace::Trace([&](double x) { return evaluator->Evaluate(x, mode); }, xLow, xHigh,
                                 static_cast<int32_t>(width), (vertical->GetUpperBound() - vertical->GetLowerBound()) / height);
    // Points are joined within a piece but not from one piece to the next, so a break in the
    // function stays a gap.
    for (const vl_CFunctionTrace::Piece& piece : pieces) {
        for (size_t k = 1; k < piece.size(); ++k) {
            const qel_CPoint from(horizontal->ValueToPixel(piece[k - 1].x), vertical->ValueToPixel(piece[k - 1].y));
            const qel_CPoint to(horizontal->ValueToPixel(piece[k].x), vertical->ValueToPixel(piece[k].y));
            // Skips just this segment; the rest of the piece is still drawn.
            if (!std::isfinite(from.y) || !std::isfinite(to.y))
                continue;
            // The lighter lines lie across the segment's run: above and below a flat
            // piece, left and right of a steep one, so a steep curve widens too.
            if (selected) {
                const bool flat = std::fabs(to.x - from.x) > std::fabs(to.y - from.y);
                for (double side : {-1.0, 1.0}) {
                    const double dx = flat ? 0.0 : side;
                    const double dy = flat ? side : 0.0;
                    context.DrawLine(qel_CPoint(from.x + dx, from.y + dy), qel_CPoint(to.x + dx, to.y + dy),
                                     kDrawFrame, halo);
                }
            }
            // Drawn after the segment's lighter lines, so the curve's own colour stays on top of
            // them.
            context.DrawLine(from, to, kDrawFrame, curve);
        }
    }
    vl_CScatterPlot* scatter = GetScatterPlot();
    if (scatter != nullptr && scatter->AreSquaresShown()) {
        // The squares borrow the evaluator prepared above, so they must be finished before it goes
        // out of scope. They keep the category colour even when the curve is magenta.
        vl_UAdornment::PlotAFunctionResidual squares(context, *horizontal, *vertical, paint, *evaluator);
        scatter->DoToEachCase(squares);
    }
}

void vl_CFunctionAdornment::SetSelected(bool selected)
{
    if (vl_CPlot* plot = GetPlot())
        plot->SetFormulaSelected(mFormulaIndex, selected);
}

// ---- vl_CValueAdornment

double vl_CValueAdornment::GetValue() const
{
    vl_CPlot* plot = GetPlot();
    // The value is worked out on each call, in the unit of the plot's axis 0, so the line follows
    // changes to the formula. No plot gives NaN.
    return plot != nullptr ? PlottedValue(*plot, mFormulaIndex, plot->GetAxisUnit(0)) : NAN;
}

bool vl_CValueAdornment::HitTestCurve(const qel_CPoint& point)
{
    vl_CCellLinearAxisView* horizontal = nullptr;
    vl_CCellLinearAxisView* vertical = nullptr;
    if (!GetAxes(horizontal, vertical))
        return false;
    const double x = horizontal->ValueToPixel(GetValue());
    // The tolerance on either side follows the line width: a width of 2 allows 3 pixels left or
    // right. The height of the mouse does not matter, as the line spans the whole axis.
    return std::isfinite(x) && std::fabs(point.x - x) <= 1.5 * vl_CPlotSpec::GetShared().GetLineWidth();
}

void vl_CValueAdornment::DrawCurve(qel_CGraphicsContext& context)
{
    vl_CCellLinearAxisView* horizontal = nullptr;
    vl_CCellLinearAxisView* vertical = nullptr;
    if (!GetAxes(horizontal, vertical))
        return;
    const double x = horizontal->ValueToPixel(GetValue());
    if (!std::isfinite(x))
        return;
    const double top = vertical->ValueToPixel(vertical->GetUpperBound());
    const double bottom = vertical->ValueToPixel(vertical->GetLowerBound());
    const qel_CColor colour = vl_CPlotSpec::GetShared().GetCategoryColour(mFormulaIndex);
    const qel_CPenColors paint = OnWhite(colour);
    if (GetPlot()->IsFormulaSelected(mFormulaIndex)) {
        const qel_CPenColors halo = OnWhite(HalfwayToWhite(colour));
        // The lighter lines go one pixel left and right of the value line and are drawn before it,
        // so a selected line looks wider but keeps its colour in the middle.
        for (double side : {-1.0, 1.0})
            context.DrawLine(qel_CPoint(x + side, top), qel_CPoint(x + side, bottom), kDrawFrame, halo);
    }
    context.DrawLine(qel_CPoint(x, top), qel_CPoint(x, bottom), kDrawFrame, paint);
}

qel_CPoint vl_CValueAdornment::GetTracePoint(const qel_CPoint& point)
{
    vl_CCellLinearAxisView* horizontal = nullptr;
    vl_CCellLinearAxisView* vertical = nullptr;
    if (!GetAxes(horizontal, vertical))
        return point;
    const double value = GetValue();
    // Here x is fixed by the formula and y follows the mouse, the reverse of a function curve. The
    // label uses just the x.
    SetTracePoint(value, vertical->PixelToValue(point.y));
    return qel_CPoint(horizontal->ValueToPixel(value), point.y);
}

void vl_CValueAdornment::SetHighlight(const qel_CPoint& point)
{
    vl_CCellLinearAxisView* horizontal = nullptr;
    vl_CCellLinearAxisView* vertical = nullptr;
    if (!GetAxes(horizontal, vertical))
        return;
    const double x = horizontal->ValueToPixel(GetValue());
    // The dot sits on the line at the mouse's height, so it slides up and down as the mouse moves.
    SetHighlightRect(std::isfinite(x) ? vl_UAdornment::TraceDot(x, point.y) : vl_UAdornment::SRect{});
}

void vl_CValueAdornment::ShowCoordinates(const qel_CPoint& /*point*/)
{
    // The mouse position is not needed, because the value is the same all along the line. The
    // second readout is left empty.
    vl_UAdornment::ShowCaseValuesWithErrors(GetView(), -1,
                                            vl_UAdornment::SReadoutValue::Of(GetValue(), GetView().GetAxisUnitText(0)),
                                            vl_UAdornment::SReadoutValue(), GetPlot());
}

qel_CString vl_CValueAdornment::GetLabelText()
{
    return vl_UAdornment::MakeCaseValuesText(-1,
                                             vl_UAdornment::SReadoutValue::Of(GetTraceX(), GetView().GetAxisUnitText(0)),
                                             vl_UAdornment::SReadoutValue(), vl_UAdornment::SReadoutValue(), GetPlot());
}

void vl_CValueAdornment::SetSelected(bool selected)
{
    if (vl_CPlot* plot = GetPlot())
        plot->SetFormulaSelected(mFormulaIndex, selected);
}

// ---- vl_CPlotAdornmentList

void vl_CPlotAdornmentList::AppendAdornment(std::unique_ptr<vl_CPlotAdornment> adornment)
{
    // Null is dropped here, which lets the loops below call every entry without a test. The list
    // owns what it takes in.
    if (adornment != nullptr)
        mAdornments.push_back(std::move(adornment));
}

void vl_CPlotAdornmentList::DrawAdornments(qel_CGraphicsContext& context)
{
    // Later entries are drawn over earlier ones, whereas mouse events go to the earliest entry
    // that takes them.
    for (auto& adornment : mAdornments)
        adornment->Draw(context);
}

bool vl_CPlotAdornmentList::AdornmentsMouseDown(const qel_CMouseEvent& event)
{
    // Stops at the first adornment that takes the press, so where curves cross a single one is
    // selected and traced.
    for (auto& adornment : mAdornments)
        if (adornment->HandleMouseDown(event))
            return true;
    return false;
}

bool vl_CPlotAdornmentList::AdornmentsAdjustCursor(const qel_CPoint& point)
{
    // The search does real work: AdjustCursor sets the cursor, readout and dot of the adornment
    // that claims the point, and a shown curve that is missed hides its own dot on the way.
    auto claimed = std::find_if(mAdornments.begin(), mAdornments.end(),
                                [&point](const auto& adornment) { return adornment->AdjustCursor(point); });
    if (claimed == mAdornments.end())
        return false;
    // Adornments after the claiming one were not asked and could still show a dot from an earlier
    // position. Without this loop two dots could be visible at once.
    for (auto later = std::next(claimed); later != mAdornments.end(); ++later)
        (*later)->HideHighlight();
    return true;
}

void vl_CPlotAdornmentList::HideAdornmentHighlights()
{
    for (auto& adornment : mAdornments)
        adornment->HideHighlight();
}

void vl_CPlotAdornmentList::ClearAdornments()
{
    // Destroys the adornments, so no pointer or reference to one may be used afterwards.
    mAdornments.clear();
}

void vl_MakeFormulaAdornments(vl_CPlotAdornmentList& list, vl_CPlotView& view, vl_CGraphLayout* layout,
                              vl_CPlot& plot)
{
    for (int16_t i = 0; i < plot.GetFormulaCount(); ++i) {
        // Formulas of other kinds get no adornment. The adornment keeps the index i, not the
        // formula, and so stands for whatever formula has that index when it is used.
        const qel_FourCC kind = plot.GetFormulaKind(i);
        if (kind == kFormulaKeyPlottedFunction)
            list.AppendAdornment(std::make_unique<vl_CFunctionAdornment>(view, layout, i));
        else if (kind == kFormulaKeyPlottedValue)
            list.AppendAdornment(std::make_unique<vl_CValueAdornment>(view, layout, i));
    }
}

void vl_MakeLineAdornments(vl_CPlotAdornmentList& list, vl_CPlotView& view, vl_CGraphLayout* layout,
                           vl_CScatterPlot& plot)
{
    const int32_t count = plot.GetLineCount();
    // Adornments are made whether or not their lines are shown, as IsShown is asked at the time of
    // use. With two lines the order is both least squares lines, then both median-median lines, so
    // the least squares ones are asked first for a mouse hit.
    for (int32_t i = 0; i < count; ++i)
        list.AppendAdornment(std::make_unique<vl_CLeastSquaresAdornment>(view, layout, static_cast<int16_t>(i)));
    for (int32_t i = 0; i < count; ++i)
        list.AppendAdornment(std::make_unique<vl_CMedianMedianAdornment>(view, layout, static_cast<int16_t>(i)));
}

// ---- vl_CFunctionPointTracker

vl_CFunctionPointTracker::vl_CFunctionPointTracker(vl_CPlotView& view, vl_CTraceableAdornment& adornment)
    : qel_CInWindowTracker(view, false, false, false), mAdornment(adornment)
{
}

qel_CPoint vl_CFunctionPointTracker::OnBegin(const qel_CPoint& start)
{
    // The label is switched on before it has a place for this press; UpdateLabel below then sets
    // the text values and rectangle for the starting point.
    mAdornment.SetLabelShown(true);
    mAdornment.SetHighlight(start);
    mAdornment.ShowCoordinates(start);
    mAdornment.UpdateLabel(start);
    return start;
}

qel_CPoint vl_CFunctionPointTracker::OnMove(const qel_CPoint&, const qel_CPoint& last, const qel_CPoint& current)
{
    // An unmoved mouse changes nothing, so evaluating the curve and repainting are skipped.
    if (current.x != last.x || current.y != last.y) {
        mAdornment.SetHighlight(current);
        mAdornment.ShowCoordinates(current);
        mAdornment.UpdateLabel(current);
    }
    return current;
}

bool vl_CFunctionPointTracker::OnEnd(const qel_CPoint& start, const qel_CPoint& end)
{
    // Just the label goes away on release. The dot stays until the mouse leaves the curve.
    mAdornment.SetLabelShown(false);
    // True if the release point differs from the press point in either direction.
    return start.x != end.x || start.y != end.y;
}

void vl_CFunctionPointTracker::OnCancel(const qel_CPoint&, const qel_CPoint&)
{
    // A cancelled trace hides the label too; the selection made by the press stands.
    mAdornment.SetLabelShown(false);
}

// ---- residual squares

namespace vl_UAdornment {

// Keeps references to the context and axis views, so it is meant for one walk of the cases during
// a draw. Derived classes supply the predicted y through Predict.
PlotAResidualBase::PlotAResidualBase(qel_CGraphicsContext& context, vl_CCellLinearAxisView& horizontal,
                                     vl_CCellLinearAxisView& vertical, const qel_CPenColors& paint)
    : mContext(context), mHorizontal(horizontal), mVertical(vertical), mPaint(paint)
{
}

void PlotAResidualBase::operator()(double x, double y, int32_t, int32_t, int32_t, bool)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    const double predicted = Predict(x);
    SRect square;
    // Takes all positions as pixels, not values, so the square has equal sides on screen even when
    // the two axes have different scales. A false result or an empty square draws nothing.
    if (!ResidualSquare(mHorizontal.ValueToPixel(x), mVertical.ValueToPixel(y), mVertical.ValueToPixel(predicted),
                        square) ||
        square.IsEmpty())
        return;
    mContext.DrawRect(qel_CRect(square.left, square.top, square.right, square.bottom), kDrawFrame, mPaint);
}

double PlotAFunctionResidual::Predict(double x)
{
    // The mode is checked at the first case with finite coordinates and kept for the rest, which
    // saves a check per case. A walk with other units or another formula therefore needs a new
    // functor.
    if (mFirstPair) {
        mFirstPair = false;
        mMode = mEvaluator.CheckAt(x);
    }
    return mEvaluator.Evaluate(x, mMode);
}

} // namespace vl_UAdornment

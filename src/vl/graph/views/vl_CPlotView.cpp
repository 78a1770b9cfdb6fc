/*
 * Ties a plot to its axis views: converts between values and pixels, draws gridlines, writes
 * readouts into the status bar and turns mouse and key input into selecting, zooming and dragging.
 * The space object stores axis views by axis index (0 horizontal, 1 vertical), while many callers
 * ask by position, the axis's role in the plot; a transposed plot exchanges the two, so
 * coordinates are swapped around the conversions. The view listens to its plot and axis views: it
 * repaints when the plot changes, forgets a dying axis view and deletes itself with a dying plot.
 * Plot and axis views must be attached before conversions give numbers; until then they give NaN.
 */
#include "vl_CPlotView.h"

#include "qel_CGraphicsContext.h"
#include "qel_CHostWindow.h"
#include "qel_CPen.h"
#include "qel_CStatusBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CTracker.h"
#include "qel_CViewContext.h"
#include "qel_UEventServices.h"
#include "qel_UModifierKeys.h"
#include "qel_UMouseSource.h"
#include "qel_UNumberText.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CAxis.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CCollectionOrder.h"
#include "vl_CColorLegendView.h"
#include "vl_CCoordinateSpace.h"
#include "vl_CDotPlotView.h"
#include "vl_CGraph.h"
#include "vl_CGraphLayout.h"
#include "vl_CPlot.h"
#include "vl_CPlotSelectionMarquee.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_UAdornment.h"
#include "vl_UPlotZoom.h"
#include "vl_UResourceIDs.h"

#include <climits>
#include <cmath>

namespace {

constexpr int16_t kReadoutList = vl_UResourceIDs::kReadoutList;
// The two readout texts differ in their tokens: this one takes eight, four for each axis, and the
// next takes four for a single axis.
constexpr int32_t kTwoExtentsItem = 16;
constexpr int32_t kOneExtentItem = 17;
constexpr int32_t kZoomOutCursor = vl_UResourceIDs::kZoomOutCursor;
constexpr int32_t kZoomInCursor = vl_UResourceIDs::kZoomInCursor;
// The increment sign, U+2206.
constexpr const char* kIncrement = "\u2206";

qel_CString Significant(double x)
{
    std::string text;
    qel_UNumberText::FormatNumber(x, 5, text);
    return text;
}

qel_CPenColors GridPen()
{
    qel_CPenColors pen;
    InitPenColors(pen, qel_CColor::From8Bit(204, 204, 204), qel_CColor::From8Bit(255, 255, 255), 0);
    return pen;
}

// Darker than the gridlines (128 against 204), so that zero stands out among them.
qel_CPenColors ZeroLinePen()
{
    qel_CPenColors pen;
    InitPenColors(pen, qel_CColor::From8Bit(128, 128, 128), qel_CColor::From8Bit(255, 255, 255), 0);
    return pen;
}

} // namespace

// --- vl_CPlotViewSpace

void vl_CPlotViewSpace::SetAxisView(int32_t axisIndex, vl_CAxisView* view)
{
    if (axisIndex < 0)
        return;
    // Axis views may arrive in either order: attaching index 1 first leaves a null entry at index
    // 0, which GetAxisView returns like a missing one.
    if (static_cast<size_t>(axisIndex) >= mAxisViews.size())
        mAxisViews.resize(static_cast<size_t>(axisIndex) + 1, nullptr);
    mAxisViews[static_cast<size_t>(axisIndex)] = view;
}

void vl_CPlotViewSpace::ForgetAxisView(const qel_MNotifier* view)
{
    // Clears each entry that holds the dying view, not just the first. Only addresses are
    // compared, after conversion to the notifier base so that both sides point to the same
    // subobject.
    for (vl_CAxisView*& entry : mAxisViews)
        if (entry != nullptr && static_cast<const qel_MNotifier*>(entry) == view)
            entry = nullptr;
}

vl_CAxisView* vl_CPlotViewSpace::GetAxisView(int32_t axisIndex) const
{
    if (axisIndex < 0 || static_cast<size_t>(axisIndex) >= mAxisViews.size())
        return nullptr;
    return mAxisViews[static_cast<size_t>(axisIndex)];
}

// Translates a position into an axis index; without a coordinate space the two are the same
// number. GetPositionOfAxis goes the other way. Mixing them up goes unnoticed until a plot is
// transposed.
int32_t vl_CPlotViewSpace::GetAxisIndexAt(int32_t position) const
{
    return mSpace != nullptr ? mSpace->GetAxisIndexOfRole(position) : position;
}

int32_t vl_CPlotViewSpace::GetPositionOfAxis(int32_t axisIndex) const
{
    return mSpace != nullptr ? mSpace->FindRoleOfAxisIndex(axisIndex) : axisIndex;
}

vl_CAxisView* vl_CPlotViewSpace::GetAxisForIndex(int32_t position) const
{
    return GetAxisView(GetAxisIndexAt(position));
}

// Null both when no view is attached and when the attached one is not a cell axis; callers turn
// either case into NaN or skip their work.
vl_CCellAxisView* vl_CPlotViewSpace::GetCellAxisAt(int32_t position) const
{
    return dynamic_cast<vl_CCellAxisView*>(GetAxisForIndex(position));
}

double vl_CPlotViewSpace::ValueToPixel(int32_t position, double value) const
{
    vl_CCellAxisView* axis = GetCellAxisAt(position);
    return axis != nullptr ? axis->ValueToPixel(value) : NAN;
}

double vl_CPlotViewSpace::CellValueToPixel(int32_t position, int32_t cell, double value) const
{
    vl_CCellAxisView* axis = GetCellAxisAt(position);
    // Only a linear axis has a scale for each cell; on another cell axis the cell is ignored and
    // the value alone decides the pixel.
    if (auto* linear = dynamic_cast<vl_CCellLinearAxisView*>(axis))
        return linear->ValueToPixelInCell(cell, value);
    return axis != nullptr ? axis->ValueToPixel(value) : NAN;
}

// Takes values by position and gives pixels by direction: after the swap the first result is
// horizontal and the second vertical, whichever axis carries position 0.
void vl_CPlotViewSpace::ValuesToPoint(double value0, double value1, double& first, double& second) const
{
    first = ValueToPixel(0, value0);
    second = ValueToPixel(1, value1);
    if (IsTransposed())
        std::swap(first, second);
}

void vl_CPlotViewSpace::PixelsToValues(const qel_CPoint& point, double& first, double& second) const
{
    // Looks the views up by axis index, since point.x always belongs to the horizontal axis. The
    // swap at the end then puts the value of position 0 first, making this the inverse of
    // ValuesToPoint.
    auto* horizontal = dynamic_cast<vl_CCellAxisView*>(GetAxisView(0));
    auto* vertical = dynamic_cast<vl_CCellAxisView*>(GetAxisView(1));
    first = horizontal != nullptr ? horizontal->PixelToValue(point.x) : NAN;
    second = vertical != nullptr ? vertical->PixelToValue(point.y) : NAN;
    if (IsTransposed())
        std::swap(first, second);
}

// Writes the top left corner's values to a0 and a1 and the bottom right corner's to b0 and b1,
// already in position order. The answer says only whether the plot is transposed, not whether the
// values are finite.
bool vl_CPlotViewSpace::RectToValues(const qel_CRect& rect, double& a0, double& a1, double& b0, double& b1) const
{
    PixelsToValues(rect.TopLeft(), a0, a1);
    PixelsToValues(rect.BottomRight(), b0, b1);
    return IsTransposed();
}

// --- vl_CPlotView

vl_CPlotView::vl_CPlotView() : qel_CView() { SetRefreshAllOnResize(true); }

vl_CPlotView::~vl_CPlotView() = default;

void vl_CPlotView::SetPlot(vl_CPlot* plot)
{
    // Stops listening to the old plot first, so that its later messages, its death above all,
    // cannot reach a view that now shows another plot. Null is allowed and leaves the view without
    // plot and coordinate space.
    if (mPlot != nullptr)
        StopListening(mPlot);
    mPlot = plot;
    mSpace.SetCoordinateSpace(plot != nullptr ? plot->GetCoordinateSpace() : nullptr);
    if (mPlot != nullptr) {
        for (qel_FourCC code : {qel_FourChar("PLch"), qel_FourChar("PWch"), qel_FourChar("PWvc"), qel_FourChar("NSdc")})
            ListenTo(mPlot, code);
        ListenTo(mPlot, kNotifyNotifierDying);
    }
}

void vl_CPlotView::Install(qel_CSuperView* superView, vl_CPlot* plot, const qel_CPoint& location,
                           const qel_CPoint& size, vl_MAxisOwner* owner)
{
    superView->AddSubview(this);
    SetPlot(plot);
    SetLocation(location);
    SetSize(size);
    mAxisOwner = owner;
}

void vl_CPlotView::AttachAxisView(int32_t axisIndex, vl_CAxisView* view)
{
    // Attaching the same view again keeps its registration, and the HasReceiver test below keeps
    // it from being registered twice. Null detaches the axis.
    if (vl_CAxisView* old = mSpace.GetAxisView(axisIndex); old != nullptr && old != view)
        StopListening(old);
    if (view != nullptr) {
        view->ResetLabelAffixes();
        if (!view->HasReceiver(this, kNotifyNotifierDying))
            ListenTo(view, kNotifyNotifierDying);
    }
    mSpace.SetAxisView(axisIndex, view);
}

qel_CString vl_CPlotView::GetPlotKindName() const
{
    return vl_GetPlotKindName(mPlot != nullptr ? mPlot->GetClassID() : 0);
}

void vl_CPlotView::SetGraphLayout(vl_CGraphLayout* layout, int32_t index)
{
    mLayout = layout;
    mLayoutIndex = index;
}

void vl_CPlotView::ListenToMessage(qel_CNotification& notification)
{
    // A dying sender is either the plot, which takes this view with it, or an axis view, whose
    // entry is cleared so that no later conversion uses a dangling pointer. The plot's other
    // messages only cause a repaint.
    if (notification.GetCode() == kNotifyNotifierDying) {
        if (notification.GetSender() == mPlot) {
            // Cleared first, so that nothing run while the view is removed and destroyed reaches
            // the dying plot. The view must have been made with new, and no member may be touched
            // after the deletion, hence the immediate return.
            mPlot = nullptr;
            // A plot view lives as long as its plot.
            if (qel_CSuperView* super = GetSuperView())
                super->RemoveSubview(this);
            delete this;
            return;
        }
        mSpace.ForgetAxisView(notification.GetSender());
        return;
    }
    Invalidate();
}

vl_CCaseDataNode* vl_CPlotView::GetCaseDataNode() const
{
    vl_CAnalysisEngine* engine = mPlot != nullptr ? mPlot->GetAnalysisEngine() : nullptr;
    return engine != nullptr ? engine->GetCaseDataNode() : nullptr;
}

bool vl_CPlotView::HasData() const
{
    vl_CAnalysisEngine* engine = mPlot != nullptr ? mPlot->GetAnalysisEngine() : nullptr;
    return engine != nullptr && engine->HasActiveNode();
}

// Brings a value to the power of ten the axis is labelled in: 25000 on an axis with exponent 3
// gives 25. Without a view or an axis the exponent is 0 and the value is unchanged. Takes an axis
// index, not a position.
double vl_CPlotView::ScaleToAxisExponent(double value, int32_t axisIndex) const
{
    vl_CAxisView* view = mSpace.GetAxisView(axisIndex);
    const int32_t exponent = view != nullptr && view->GetAxis() != nullptr ? view->GetAxis()->GetExponent() : 0;
    return value / std::pow(10.0, exponent);
}

qel_CString vl_CPlotView::GetAxisAttributeName(int32_t axisIndex) const
{
    qel_CString name;
    if (mPlot != nullptr && axisIndex >= 0)
        mPlot->GetAxisAttributeName(axisIndex, name);
    return name;
}

qel_CString vl_CPlotView::GetAxisUnitText(int32_t axisIndex) const
{
    qel_CString unit;
    if (mPlot != nullptr && axisIndex >= 0)
        mPlot->GetAxisUnitName(axisIndex, unit);
    return unit;
}

uint16_t vl_CPlotView::GetAxisUnit(int32_t axisIndex) const
{
    return mPlot != nullptr && axisIndex >= 0 ? mPlot->GetAxisUnitForAxis(axisIndex) : 0;
}

void vl_CPlotView::TrackSelection(const qel_CMouseEvent& event, vl_CCaseDataNode* node)
{
    std::unique_ptr<qel_CTracker> tracker = CreateSelectionTracker(event, node);
    const bool changed = tracker != nullptr && tracker->Track(event);
    // A press that changed nothing clears the selection, as a click on empty plot area should.
    // With Shift or Command the user is extending, so the selection stays.
    if (!changed && node != nullptr && !event.IsShiftKeyDown() && !event.IsCommandKeyDown() && mPlot != nullptr)
        mPlot->DeselectAll();
}

std::unique_ptr<qel_CTracker> vl_CPlotView::CreateSelectionTracker(const qel_CMouseEvent& event,
                                                                   vl_CCaseDataNode* node)
{
    return std::make_unique<vl_CPlotSelectionMarquee>(*this, node, event.IsShiftKeyDown() || event.IsCommandKeyDown());
}

bool vl_CPlotView::NotifyCaseUnderPoint(const qel_CMouseEvent& event)
{
    if (mPlot == nullptr)
        return false;
    // The point only decides which message the plot sends; the answer is true whenever there is a
    // plot.
    const qel_CPoint point = CanvasToLocal(event.GetLocalWhere());
    mPlot->Notify(IsCaseAt(point) ? kNotifyGraphCasesSelected : kNotifyGraphObjectSelected);
    return true;
}

void vl_CPlotView::ShowCoordinatesInStatusBar(const qel_CPoint& point)
{
    const bool transposed = IsTransposed();
    // Exchanges the coordinates so that p.x lies along the axis at position 0 and p.y along the
    // one at position 1, even when position 0 runs vertically.
    const qel_CPoint p = transposed ? qel_CPoint(point.y, point.x) : point;
    vl_CCellAxisView* axis0 = mSpace.GetCellAxisAt(0);
    vl_CCellAxisView* axis1 = mSpace.GetCellAxisAt(1);
    vl_UAdornment::SReadoutValue first =
        vl_UAdornment::SReadoutValue::Of(axis0 != nullptr ? axis0->PixelToValue(p.x) : NAN,
                                         GetAxisUnitText(mSpace.GetAxisIndexAt(0)));
    vl_UAdornment::SReadoutValue second =
        vl_UAdornment::SReadoutValue::Of(axis1 != nullptr ? axis1->PixelToValue(p.y) : NAN,
                                         GetAxisUnitText(mSpace.GetAxisIndexAt(1)));
    // The values were read by position; swapping them back shows the horizontal reading first.
    if (transposed)
        std::swap(first, second);
    vl_UAdornment::ShowCaseValuesWithErrors(*this, -1, first, second, mPlot);
}

void vl_CPlotView::ShowRectExtentInStatusBar(const qel_CRect& rect)
{
    const bool transposed = IsTransposed();
    qel_CRect r = rect;
    // Mirrors the rectangle so that left and right lie along position 0. In a transposed plot,
    // left 10, top 20, right 50, bottom 80 becomes left 20, top 10, right 80, bottom 50, and the
    // first extent is read between pixels 20 and 80.
    if (transposed)
        r = qel_CRect(rect.top, rect.left, rect.bottom, rect.right);
    vl_CCellAxisView* axis0 = mSpace.GetCellAxisAt(0);
    vl_CCellAxisView* axis1 = mSpace.GetCellAxisAt(1);
    double w0 = axis0 != nullptr ? axis0->PixelToValue(r.right) - axis0->PixelToValue(r.left) : NAN;
    double w1 = axis1 != nullptr ? axis1->PixelToValue(r.bottom) - axis1->PixelToValue(r.top) : NAN;
    // Scaled before the swap, while w0 still belongs to position 0 and its exponent can be found
    // through GetAxisIndexAt. After the swap w0 belongs to axis index 0, as the names and units
    // filled in below expect.
    w0 = ScaleToAxisExponent(w0, mSpace.GetAxisIndexAt(0));
    w1 = ScaleToAxisExponent(w1, mSpace.GetAxisIndexAt(1));
    if (transposed)
        std::swap(w0, w1);
    qel_CString text;
    LoadIndexedString(text, kReadoutList, kTwoExtentsItem);
    ReplaceParamToken(text, 1, kIncrement);
    ReplaceParamToken(text, 2, GetAxisAttributeName(0));
    ReplaceParamToken(text, 3, Significant(w0));
    ReplaceParamToken(text, 4, GetAxisUnitText(0));
    ReplaceParamToken(text, 5, kIncrement);
    ReplaceParamToken(text, 6, GetAxisAttributeName(1));
    ReplaceParamToken(text, 7, Significant(w1));
    ReplaceParamToken(text, 8, GetAxisUnitText(1));
    qel_CStatusBar::Get().SetTextString(GetPlatformWindow(), text);
}

void vl_CPlotView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CPoint size = GetSize();
    context.DrawLine(qel_CPoint(size.x - 1, 0), qel_CPoint(size.x - 1, size.y));
    DrawGridlines(context);
}

void vl_CPlotView::DrawGridlines(qel_CGraphicsContext& context)
{
    const qel_CRect frame = GetLocalBounds();
    auto* axis0 = dynamic_cast<vl_CCellLinearAxisView*>(mSpace.GetAxisView(0));
    auto* axis1 = dynamic_cast<vl_CCellLinearAxisView*>(mSpace.GetAxisView(1));
    const qel_CPenColors grid = GridPen();
    const qel_CPenColors zero = ZeroLinePen();
    const bool vertical = mPlot != nullptr && mPlot->ShowXGridlines();
    const bool horizontal = mPlot != nullptr && mPlot->ShowYGridlines();
    // A categorical direction counts as one cell and draws nothing.
    auto drawAlong = [&](vl_CCellLinearAxisView* axis, bool lines, bool isVertical) {
        if (axis == nullptr)
            return;
        for (int32_t cell = 0; cell < axis->GetCellCount(); ++cell) {
            auto line = [&](double at, const qel_CPenColors& pen) {
                // A value the axis cannot place gives no line.
                if (!std::isfinite(at))
                    return;
                if (isVertical)
                    context.DrawLine(qel_CPoint(at, frame.top + 1), qel_CPoint(at, frame.bottom), 1, pen);
                else
                    context.DrawLine(qel_CPoint(frame.left, at), qel_CPoint(frame.right - 1, at), 1, pen);
            };
            if (lines)
                axis->DoToEachTick(cell, [&](double at) { line(at, grid); });
            // Drawn after the gridlines, so it covers a gridline at 0, and drawn even when
            // gridlines are off. Both bounds count: an axis from 0 to 10 gets the line at its end,
            // one from 2 to 10 gets none.
            if (axis->GetLowerBound() <= 0.0 && axis->GetUpperBound() >= 0.0)
                line(axis->ValueToPixelInCell(cell, 0.0), zero);
        }
    };
    drawAlong(axis0, vertical, true);
    drawAlong(axis1, horizontal, false);
}

// Sets the cursor again when Shift, Option or Control goes down or up, since the mouse need not
// move for the cursor to change. Other keys, or a view without a window, answer false. A handled
// key answers true even when the pointer is outside the view and the cursor is left alone.
bool vl_ReadjustCursorForModifierKey(qel_CView& view, const qel_CVirtualKeyEvent& event)
{
    const uint8_t key = event.GetKeyCode();
    if (key != kKeyShift && key != kKeyOption && key != kKeyControl)
        return false;
    qel_CHostWindow* window = view.GetPlatformWindow();
    if (window == nullptr)
        return false;
    // The mouse's place is on the page; the view's bounds are in its frame.
    const qel_CPoint where = qel_MMouseSource::Get().GetMouseInWindow(*window);
    const qel_CPoint local = view.CanvasToLocal(where);
    if (view.GetLocalBounds().Contains(local))
        view.AdjustCursor(view.LocalToWindow(local));
    return true;
}

bool vl_CPlotView::HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event)
{
    return vl_ReadjustCursorForModifierKey(*this, event);
}

bool vl_CPlotView::HandleVirtualKeyUp(const qel_CVirtualKeyEvent& event)
{
    return vl_ReadjustCursorForModifierKey(*this, event);
}

bool vl_CPlotView::AdjustCursor(const qel_CPoint&)
{
    const uint16_t modifiers = qel_MEventServices::Get().GetCurrentModifiers();
    if ((modifiers & kOptionKey) == 0)
        return false;
    // Option alone shows the zoom-in cursor and Shift with Option the zoom-out one, the same
    // choice ZoomOnOptionClick makes from the event's modifiers; keep the two in step.
    qel_MEventServices::Get().SetCursor((modifiers & kShiftKey) != 0 ? kZoomOutCursor : kZoomInCursor);
    return true;
}

bool vl_CPlotView::ZoomOnOptionClick(const qel_CMouseEvent& event)
{
    const uint16_t modifiers = event.GetModifiers();
    auto* first = dynamic_cast<vl_CCellLinearAxisView*>(mSpace.GetAxisForIndex(0));
    // Zooming needs a numeric axis at position 0. Otherwise the answer is false and the caller can
    // use the press for something else. The axis at position 1 is optional: without a numeric one
    // only the first axis is zoomed.
    if ((modifiers & kOptionKey) == 0 || first == nullptr)
        return false;
    const auto mode = (modifiers & kShiftKey) != 0 ? vl_UPlotZoom::kZoomOut : vl_UPlotZoom::kZoomIn;
    if (auto* second = dynamic_cast<vl_CCellLinearAxisView*>(mSpace.GetAxisForIndex(1)))
        vl_UPlotZoom::ZoomPlotOnBothAxes(*this, *first, *second, event, mode);
    else
        vl_UPlotZoom::ZoomPlotAlongAxis(*this, *first, event, mode);
    return true;
}

void vl_CPlotView::DragSelectedCases(vl_CCaseDataNode* node, const qel_CPoint& point, int32_t caseIndex,
                                     const qel_CMouseEvent& event)
{
    if (node == nullptr || mPlot == nullptr)
        return;
    const bool transposed = IsTransposed();
    const qel_CPoint p = transposed ? qel_CPoint(point.y, point.x) : point;
    auto* values = dynamic_cast<vl_CCellLinearAxisView*>(mSpace.GetAxisForIndex(0));
    vl_CCellAxisView* cells = mSpace.GetCellAxisAt(1);
    if (values == nullptr)
        return;
    vl_CAttributeReference attribute;
    auto* stacked = dynamic_cast<vl_CStackedAttributesNode*>(node);
    // With stacked attributes each category on the axis at position 1 stands for its own
    // attribute, so the place of the press decides which one is shifted. Otherwise it is the
    // engine's attribute 0.
    if (stacked != nullptr && stacked->IsStacking() && cells != nullptr)
        stacked->GetStackedAttribute(cells->PixelToCategoryIndex(p.y), attribute);
    else if (vl_CAnalysisEngine* engine = mPlot->GetAnalysisEngine())
        engine->GetAttribute(0, attribute);

    // Lists the selected cases once, before the drag, as runs of one. The tracker holds this list
    // and the total by reference, so both are declared ahead of it.
    vl_CCollectionOrder order;
    if (const qel_CIndexSet* selection = node->GetSelection())
        for (int32_t i = selection->GetFirst(); i != selection->GetEndValue(); i = selection->GetNextAfter(i))
            order.AppendRun(node, i, 1);
    double total = 0.0;
    // The tracker converts window points to this view's coordinates: it reads the
    // coordinate along the value axis itself.
    vl_CDragSelectionTracker tracker(*this, mPlot, *values, *node, caseIndex, order, attribute,
                                     values->PixelToValue(p.x), transposed, total);
    bool dragged = false;
    {
        // The axes keep their scale under the mouse; a dot dragged past an end grows its
        // axis when the drag ends.
        vl_CGraph::CValueRescaleHold hold(mLayout != nullptr ? &mLayout->GetGraph() : nullptr);
        dragged = tracker.Track(event);
    }
    // The values have already been shifted during tracking; the command receives the same cases
    // and the summed change. The hold has been released by now, as its block has ended.
    if (dragged && total != 0.0)
        (new vl_CDragDotCommand(GetCommandOwner(), *node, order, attribute, total))->Do(true);
}

// --- vl_CCellPlotView

vl_CCellPlotView::vl_CCellPlotView() { SetAcceptsLegendDrop(true); }

vl_CLegendView* vl_CCellPlotView::CreateLegendView(vl_CLegendWrapperView& wrapper)
{
    return vl_MakePlotLegend(*this, wrapper, false, false);
}

bool vl_CCellPlotView::MouseMovedOver(const qel_CPoint& windowPoint)
{
    ShowPointInStatusBar(WindowToLocal(windowPoint));
    return true;
}

void vl_CCellPlotView::ShowPointInStatusBar(const qel_CPoint& point)
{
    double first = NAN;
    double second = NAN;
    // Both values are computed, but only the first, the one of position 0, is shown: this kind of
    // plot has a single numeric direction to report.
    GetSpace().PixelsToValues(point, first, second);
    const int32_t axis = GetSpace().GetAxisIndexAt(0);
    vl_UAdornment::ShowCaseValuesWithErrors(*this, -1, vl_UAdornment::SReadoutValue::Of(first, GetAxisUnitText(axis)),
                                            vl_UAdornment::SReadoutValue(), GetPlot());
}

void vl_CCellPlotView::ShowRectInStatusBar(const qel_CRect& rect)
{
    double a0 = NAN;
    double a1 = NAN;
    double b0 = NAN;
    double b1 = NAN;
    GetSpace().RectToValues(rect, a0, a1, b0, b1);
    const int32_t axis = GetSpace().GetAxisIndexAt(0);
    // The width along position 0 only; RectToValues has already put that axis first, so a
    // transposed plot needs no swap here. A missing axis view leaves the width NaN.
    const double w = ScaleToAxisExponent(b0 - a0, axis);
    qel_CString text;
    LoadIndexedString(text, kReadoutList, kOneExtentItem);
    ReplaceParamToken(text, 1, kIncrement);
    ReplaceParamToken(text, 2, GetAxisAttributeName(axis));
    ReplaceParamToken(text, 3, Significant(w));
    ReplaceParamToken(text, 4, GetAxisUnitText(axis));
    qel_CStatusBar::Get().SetTextString(GetPlatformWindow(), text);
}

void vl_CCellPlotView::SelectCasesOrDragAt(vl_CCaseDataNode* node, const qel_CPoint& point, int32_t caseIndex,
                                           bool extend, const qel_CMouseEvent& event)
{
    if (node == nullptr)
        return;
    // When extending, the press toggles the one case and leaves the others alone. Otherwise an
    // unselected case replaces the whole selection, while an already selected one changes nothing,
    // so that a group can be dragged by one of its members.
    if (extend) {
        node->SelectCases(caseIndex, !node->IsSelected(caseIndex), 1);
    } else if (!node->IsSelected(caseIndex)) {
        if (GetPlot() != nullptr)
            GetPlot()->DeselectAll();
        node->SelectCases(caseIndex, true, 1);
        if (vl_CAxisView* axis = GetAxisViewAtPosition(0))
            axis->Notify(kNotifyAxisGrowthFrame);
    }
    // Runs after the selection is settled, because the drag moves whatever the node then has
    // selected; caseIndex only names the case whose value is read out.
    DragSelectedCases(node, point, caseIndex, event);
}

// --- vl_CNullPlotView

vl_CNullPlotView::vl_CNullPlotView() { SetAcceptsLegendDrop(true); }

/*
 * Draws the descriptive layer over a plot, which is the plotted values, the movable line and the
 * squares of deviations, and lets the user drag the line. GetSpace converts between values and
 * pixels; position 0 is the numeric axis, position 1 the cells, and each drawing step swaps
 * coordinates when the plot is transposed. The movable value lives in the plot's analysis engine,
 * so drawing, hit testing and dragging share it. Changes arrive through ListenToMessage and are
 * passed on as this view's own notifications. The command classes at the end make the toggles and
 * the drag undoable, finding their plot by index each time they run.
 */
#include "vl_CDescPlotView.h"

#include "qel_CColor.h"
#include "qel_CCursor.h"
#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CStdColors.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CAxis.h"
#include "vl_CAxisView.h"
#include "vl_CCellAxisView.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CDataElement.h"
#include "vl_CDescAnalysisEngine.h"
#include "vl_CDescPlot.h"
#include "vl_CDescPlotMenuH.h"
#include "vl_CDistBoundTracker.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CGraph.h"
#include "vl_CGraphLayout.h"
#include "vl_CPlotSpec.h"
#include "vl_UAdornment.h"
#include "vl_UAnalysis.h"
#include "vl_UGraphCursors.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr int16_t kUndoList = vl_UResourceIDs::kGraphUndoList;
constexpr qel_FourCC kNotifyStatisticsShown = qel_FourChar("Dspv");
constexpr qel_FourCC kNotifyGlobalAdded = qel_FourChar("GVva");
constexpr qel_FourCC kNotifyGlobalRemoved = qel_FourChar("GVvr");
constexpr qel_FourCC kNotifyGlobalRenamed = qel_FourChar("GVnc");
constexpr qel_FourCC kNotifyNamespaceChanged = qel_FourChar("NSdc");

qel_CPenColors OnWhite(const qel_CColor& colour)
{
    qel_CPenColors pen;
    InitPenColors(pen, colour, qel_CColor::From8Bit(255, 255, 255), 0);
    return pen;
}

// The width is read from the shared plot spec on each call, so a changed setting shows at the next
// drawing.
qel_CPen LinePen()
{
    qel_CPen pen;
    pen.width = vl_CPlotSpec::GetShared().GetLineWidth();
    return pen;
}

// Frames each case's square of its deviation from the movable value: side |g - e|, all
// hanging from the same line across the plot.
class CPlotASquareFunc : public vl_UAnalysis::CDoToEachValueFunc {
public:
    // The movable value is converted to a pixel once here, as it is the same for every case. The
    // context and the space are held by reference and must outlive the object, which therefore
    // suits a single drawing pass.
    CPlotASquareFunc(qel_CGraphicsContext& context, const vl_CPlotViewSpace& space, double movable, double hang)
        : mContext(context), mSpace(space), mHang(hang), mTransposed(space.IsTransposed())
    {
        mMovable = space.ValueToPixel(0, movable);
    }
    void operator()(double x, int32_t, int32_t, int32_t, bool) override
    {
        // A case without a finite value has no square, and a movable value without a finite pixel
        // leaves out all of them.
        if (!std::isfinite(x) || !std::isfinite(mMovable))
            return;
        const double e = mSpace.ValueToPixel(0, x);
        double left = e;
        double top = mHang;
        double right = mMovable;
        // The height equals the signed width, which makes the shape a square in pixels. With the
        // movable value at 100, a case at 60 and the hang at 50, it spans 60 to 100 across and 50
        // to 90 down.
        double bottom = mHang + mMovable - e;
        if (mTransposed) {
            std::swap(left, top);
            std::swap(right, bottom);
        }
        // A case beyond the movable value gives a negative width and height, so the edges are put
        // in order before the rectangle is built.
        const qel_CRect square(std::min(left, right), std::min(top, bottom), std::max(left, right),
                               std::max(top, bottom));
        mContext.DrawRect(square, kDrawFrame, OnWhite(vl_CDescPlotView::GetMovableValueColour()));
    }

private:
    qel_CGraphicsContext& mContext;
    const vl_CPlotViewSpace& mSpace;
    double mMovable = NAN;
    double mHang;
    bool mTransposed;
};

} // namespace

qel_CColor vl_CDescPlotView::GetMovableValueColour() { return qel_CColor::From8Bit(128, 64, 0); }

// Null without a plot or with one of another kind; the methods below treat both alike.
vl_CDescPlot* vl_CDescPlotView::GetDescPlot() const { return dynamic_cast<vl_CDescPlot*>(GetPlot()); }

bool vl_CDescPlotView::IsMovableValueShown() const
{
    const vl_CDescPlot* plot = GetDescPlot();
    return plot != nullptr && plot->ShowsMovableLine();
}

void vl_CDescPlotView::SetPlot(vl_CPlot* plot)
{
    vl_CPlotView::SetPlot(plot);
    if (plot == nullptr)
        return;
    for (qel_FourCC code : {kNotifyMovableLineShown, kNotifySquaresShown, kNotifyStatisticsShown,
                            kNotifyPlottedFormulaAdded, kNotifyPlottedFormulaRemoved, kNotifyGlobalAdded,
                            kNotifyGlobalRemoved, kNotifyGlobalRenamed})
        ListenTo(plot, code);
}

void vl_CDescPlotView::SetGraphLayout(vl_CGraphLayout* layout, int32_t index)
{
    vl_CPlotView::SetGraphLayout(layout, index);
    // The handler keeps a reference to the layout it was made with, so a new layout needs a new
    // handler. The old one is taken off the view before it is deleted, and the pointer is cleared
    // so that a null layout leaves no stale handler behind.
    if (mMenuHandler != nullptr) {
        RemoveHandler(mMenuHandler);
        delete mMenuHandler;
        mMenuHandler = nullptr;
    }
    if (layout == nullptr)
        return;
    mMenuHandler = new vl_CDescPlotMenuH(*this, *layout);
    AdoptHandler(mMenuHandler);
}

void vl_CDescPlotView::ListenToMessage(qel_CNotification& notification)
{
    // Copied before the base call, because the view may be gone afterwards and the test that
    // follows must not touch a member.
    const uint32_t code = notification.GetCode();
    vl_CPlotView::ListenToMessage(notification);
    // The base deletes the view when its plot goes.
    if (code == kNotifyNotifierDying)
        return;
    // Showing or hiding the line or the squares announces changed formulas only. A change to the
    // formulas, their values or the namespace also announces the axis growth frame.
    if (code == kNotifyMovableLineShown || code == kNotifySquaresShown) {
        Notify(kNotifyPlottedFormulasChanged);
    } else if (code == kNotifyNamespaceChanged || code == kNotifyPlottedFormulasChanged ||
               code == kNotifyPlottedValuesChanged) {
        Notify(kNotifyPlottedFormulasChanged);
        Notify(kNotifyAxisGrowthFrame);
    }
}

qel_CRect vl_CDescPlotView::GetMovableValueRect(double value)
{
    const double at = GetSpace().ValueToPixel(0, value);
    const qel_CPoint size = GetSize();
    // The line is one pixel thick and grown by one on each side to make it easier to hit: a line
    // at 100 accepts points from 99 to 102.
    qel_CRect line = IsTransposed() ? qel_CRect(0.0, at, size.x, at + 1.0) : qel_CRect(at, 0.0, at + 1.0, size.y);
    line.Inset(-1.0, -1.0, -1.0, -1.0);
    return line;
}

bool vl_CDescPlotView::IsOnMovableValue(const qel_CPoint& point, double value)
{
    return std::isfinite(value) && GetMovableValueRect(value).Contains(point);
}

bool vl_CDescPlotView::ContainsPoint(const qel_CPoint& windowPoint) const
{
    // Only points on the shown line count as inside this view, so the rest of the overlay does not
    // claim the mouse. The first test also guarantees that GetDescPlot is not null below.
    if (!IsMovableValueShown() || !qel_CView::ContainsPoint(windowPoint))
        return false;
    // The hit test is not const because GetMovableValueRect is not; the cast changes nothing in
    // the view.
    auto* self = const_cast<vl_CDescPlotView*>(this);
    return self->IsOnMovableValue(WindowToLocal(windowPoint), GetDescPlot()->GetMovableValue());
}

void vl_CDescPlotView::ShowPointInStatusBar(const qel_CPoint& point)
{
    double first = NAN;
    double second = NAN;
    // The conversion yields a value for both axes, but only the one on the numeric axis is read
    // out.
    GetSpace().PixelsToValues(point, first, second);
    vl_UAdornment::ShowCaseValuesWithErrors(*this, -1, vl_UAdornment::SReadoutValue::Of(first, GetAxisUnitText(0)),
                                            vl_UAdornment::SReadoutValue(), GetPlot());
}

bool vl_CDescPlotView::MouseMovedOver(const qel_CPoint& windowPoint)
{
    if (!ContainsPoint(windowPoint))
        return false;
    ShowPointInStatusBar(WindowToLocal(windowPoint));
    return true;
}

void vl_CDescPlotView::MouseWithin(const qel_CPoint& windowPoint, const qel_CSystemEvent&)
{
    MouseMovedOver(windowPoint);
}

bool vl_CDescPlotView::AdjustCursor(const qel_CPoint& windowPoint)
{
    if (!ContainsPoint(windowPoint))
        return vl_CPlotView::AdjustCursor(windowPoint);
    // A transposed plot has a horizontal line, which moves up and down, hence the vertical cursor.
    if (IsTransposed())
        vl_UGraphCursors::GetVerticalResizeCursor().Set();
    else
        vl_UGraphCursors::GetHorizontalResizeCursor().Set();
    return true;
}

bool vl_CDescPlotView::HandleMouseDown(const qel_CMouseEvent& event)
{
    vl_CDescPlot* plot = GetDescPlot();
    auto* engine = plot != nullptr ? dynamic_cast<vl_CDescAnalysisEngine*>(plot->GetAnalysisEngine()) : nullptr;
    auto* axis = dynamic_cast<vl_CCellLinearAxisView*>(GetAxisViewAtPosition(0));
    // Answering false leaves the click unhandled here. The engine test comes before the line test,
    // which uses the plot, and an engine is found only when there is a plot.
    if (event.GetClickCount() == 2 || engine == nullptr || axis == nullptr || GetGraphLayout() == nullptr ||
        !IsMovableValueShown() || !IsOnMovableValue(CanvasToLocal(event.GetLocalWhere()), plot->GetMovableValue()))
        return false;
    // Read before tracking, since the tracker works on the engine itself; this old value is what
    // the command keeps for undo.
    const double before = engine->GetTestValue();
    vl_CMoveableLineTracker tracker(*this, *this, *axis, *engine, IsTransposed());
    // A drag that ends on its starting value makes no command, so the undo history gets no empty
    // step. The click still counts as handled.
    if (tracker.Track(event) && engine->GetTestValue() != before)
        (new vl_CDragMoveableLineCommand(GetCommandOwner(), *GetGraphLayout(), GetGraphLayoutIndex(), before))
            ->Do(true);
    return true;
}

bool vl_CDescPlotView::InvalidateSelectionChange(int32_t /*first*/, int32_t /*count*/)
{
    vl_CDescPlot* plot = GetDescPlot();
    return plot == nullptr || !HasData() || plot->CountFormulasOfKind(kFormulaKeyPlottedValue) == 0;
}

bool vl_CDescPlotView::FollowsValueChanges() const
{
    vl_CDescPlot* plot = GetDescPlot();
    // Plotted values and squares are both computed from the cases' values, so either one makes
    // this false; the movable line alone does not.
    return plot == nullptr || !HasData() ||
           (plot->CountFormulasOfKind(kFormulaKeyPlottedValue) == 0 && !plot->ShowsSquares());
}

void vl_CDescPlotView::Draw(qel_CCanvas& canvas)
{
    // Laid over the main plot: no background, frame or grid of its own.
    vl_CDescPlot* plot = GetDescPlot();
    if (plot == nullptr || !HasData())
        return;
    qel_CViewContext context(canvas, *this);
    // Later steps paint over earlier ones: plotted values lie lowest, then the movable line, then
    // the squares.
    DrawPlottedValues(context);
    if (plot->ShowsMovableLine()) {
        const double at = GetSpace().ValueToPixel(0, plot->GetMovableValue());
        const qel_CPoint size = GetSize();
        if (std::isfinite(at)) {
            const qel_CPoint from = IsTransposed() ? qel_CPoint(0.0, at) : qel_CPoint(at, 0.0);
            const qel_CPoint to = IsTransposed() ? qel_CPoint(size.x, at) : qel_CPoint(at, size.y);
            context.DrawLine(from, to, kDrawFrame, OnWhite(GetMovableValueColour()), LinePen());
        }
    }
    if (plot->ShowsSquares())
        DrawSquares(context);
}

void vl_CDescPlotView::DrawSquares(qel_CGraphicsContext& context)
{
    vl_CDescPlot* plot = GetDescPlot();
    vl_CAxisView* cells = GetAxisViewAtPosition(1);
    if (plot == nullptr || cells == nullptr)
        return;
    const auto [start, end] = cells->GetPixelRange();
    // The hang is half the pixel length of the cell axis. The absolute value is needed because the
    // range may run either way: 200 to 0 gives 100, as does 0 to 200.
    CPlotASquareFunc squares(context, GetSpace(), plot->GetMovableValue(), std::fabs(end - start) / 2.0);
    plot->DoToEachValue(squares);
}

void vl_CDescPlotView::DrawPlottedValues(qel_CGraphicsContext& context)
{
    vl_CDescPlot* plot = GetDescPlot();
    vl_CDescAnalysisNode* node = plot != nullptr ? plot->GetDescNode() : nullptr;
    vl_CCellAxisView* cellAxis = GetSpace().GetCellAxisAt(1);
    if (node == nullptr || plot->CountFormulasOfKind(kFormulaKeyPlottedValue) == 0)
        return;
    auto* linear = dynamic_cast<vl_CCellLinearAxisView*>(cellAxis);
    // Results are converted to the unit of the attribute on the numeric axis, so that a formula
    // answering in another unit lands in the right place.
    const uint16_t unit = plot->GetAnalysisEngine() != nullptr ? plot->GetAnalysisEngine()->GetAttributeUnit(0) : 0;
    const double width = vl_CPlotSpec::GetShared().GetLineWidth();
    // A plot without categories still has one cell, so its values are drawn once.
    const int32_t cellCount = std::max(1, plot->GetCategoryCount());
    for (int32_t cell = 0; cell < cellCount; ++cell) {
        // The formulas see the cases of this cell only.
        node->SetCell(cell);
        double y1 = NAN;
        double y2 = NAN;
        // Each line spans only its own cell. A linear cell axis supplies the bounds itself;
        // another kind gives centre and length, so a centre of 50 and a length of 40 yield 30 to
        // 70. Without a cell axis the line crosses the whole view.
        if (linear != nullptr) {
            std::tie(y1, y2) = linear->GetCellBoundsPixels(cell);
        } else if (cellAxis != nullptr) {
            const double centre = cellAxis->ValueToPixel(cell);
            const double half = cellAxis->GetCellLength() / 2.0;
            y1 = centre - half;
            y2 = centre + half;
        } else {
            y1 = 0.0;
            y2 = IsTransposed() ? GetSize().x : GetSize().y;
        }
        for (int32_t i = 0; i < plot->GetFormulaCount(); ++i) {
            if (plot->GetFormulaKind(i) != kFormulaKeyPlottedValue)
                continue;
            vl_CFormula* formula = plot->GetCompiledFormula(i);
            if (formula == nullptr)
                continue;
            // The same formula object is evaluated once per cell, so a result cached for the
            // previous cell has to be dropped first.
            formula->ClearCachedValues();
            vl_CDataElement result;
            formula->EvaluateTo(result, -1);
            double x = GetSpace().ValueToPixel(0, result.GetRealInUnit(unit));
            // A result that has no finite position draws nothing in this cell; the other cells and
            // formulas go on.
            if (!std::isfinite(x))
                continue;
            // A pen wider than one pixel is moved back by one, so a value at 100 is drawn at 99.
            if (width > 1.0)
                x -= 1.0;
            const qel_CPoint from = IsTransposed() ? qel_CPoint(y1, x) : qel_CPoint(x, y1);
            const qel_CPoint to = IsTransposed() ? qel_CPoint(y2, x) : qel_CPoint(x, y2);
            // The colour follows the index among all formulas, functions included. With a function
            // at 0 and a plotted value at 1, the value takes category colour 1.
            context.DrawLine(from, to, kDrawFrame, OnWhite(vl_CPlotSpec::GetShared().GetCategoryColour(i)), LinePen());
        }
    }
}

// --- Commands

namespace {

vl_CDescPlot* DescPlotOf(vl_CGraphLayout& layout, int32_t index)
{
    return dynamic_cast<vl_CDescPlot*>(layout.GetGraph().GetPlotAt(index));
}

} // namespace

// Has to be made before the toggle happens, because the undo names and mSquaresShown both record
// the state at this moment.
vl_CDescMenuCommand::vl_CDescMenuCommand(qel_MCommandOwner* target, int32_t command, vl_CGraphLayout& layout)
    : qel_CIDCommand(target, command, kUndoSingleAction, true, true), mLayout(layout)
{
    const vl_CDescPlot* plot = DescPlotOf(layout, 1);
    mSquaresShown = plot != nullptr && plot->ShowsSquares();
    if (command == kToggleMovableValue) {
        if (plot != nullptr && plot->ShowsMovableLine())
            SetUndoRedoNames(kUndoList, 28, 29);
        else
            SetUndoRedoNames(kUndoList, 30, 31);
    } else if (mSquaresShown) {
        SetUndoRedoNames(kUndoList, 6, 7);
    } else {
        SetUndoRedoNames(kUndoList, 8, 9);
    }
}

void vl_CDescMenuCommand::DoIt()
{
    vl_CDescPlot* plot = DescPlotOf(mLayout, 1);
    if (plot == nullptr)
        return;
    if (GetIdentifier() == kToggleSquares) {
        plot->SetShowSquares(!plot->ShowsSquares());
        return;
    }
    if (GetIdentifier() != kToggleMovableValue)
        return;
    plot->SetShowMovableLine(!plot->ShowsMovableLine());
    // Hiding the line hides the squares too; showing it brings back the state recorded at
    // construction. With both shown at first, one run hides both and a second run restores both.
    plot->SetShowSquares(plot->ShowsMovableLine() ? mSquaresShown : false);
}

// Made after the drag, when the engine already holds the new value, so mValue starts out as the
// old one.
vl_CDragMoveableLineCommand::vl_CDragMoveableLineCommand(qel_MCommandOwner* target, vl_CGraphLayout& layout,
                                                         int32_t plotIndex, double valueBefore)
    : qel_CCommand(target, kUndoSingleAction, true, true), mLayout(layout), mPlotIndex(plotIndex), mValue(valueBefore)
{
    SetUndoRedoNames(kUndoList, 32, 33);
}

void vl_CDragMoveableLineCommand::SwapValue()
{
    vl_CDescPlot* plot = DescPlotOf(mLayout, mPlotIndex);
    auto* engine = plot != nullptr ? dynamic_cast<vl_CDescAnalysisEngine*>(plot->GetAnalysisEngine()) : nullptr;
    if (engine == nullptr)
        return;
    // Exchanging the values lets one routine serve both directions: with 5 in the engine and 3
    // kept, a call leaves 3 and 5, and the next call puts them back. Without an engine the kept
    // value stays untouched.
    const double current = engine->GetTestValue();
    engine->SetTestValue(mValue);
    mValue = current;
}

/*
 * Draws the movable lines of a plot over its view, finds the line under the mouse and lets the
 * user drag it. The collection matches its adornments to the plot's lines before it draws or
 * passes on a mouse event. A mouse down that hits a line selects it and starts a tracker, which
 * writes new parameters into the line at every move. After a drag that counts, a command takes the
 * parameters from before it and can swap them with the current ones. Handles are points in axis
 * values, not pixels; the adornment keeps them between drags, and the tracker works on the same
 * two points.
 */
#include "vl_CMovableLineAdornment.h"

#include "qel_CCursor.h"
#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CSystemEvent.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CGraph.h"
#include "vl_CGraphLayout.h"
#include "vl_CMovableLine.h"
#include "vl_CPlot.h"
#include "vl_CPlotView.h"
#include "vl_CScatterPlot.h"
#include "vl_UAdornment.h"
#include "vl_UAnalysis.h"
#include "vl_UGraphCursors.h"
#include "vl_UResourceIDs.h"

#include <cmath>
#include <limits>

namespace {

constexpr int16_t kUndoList = vl_UResourceIDs::kGraphUndoList;
constexpr int32_t kUndoDragLineItem = 32;
constexpr int32_t kRedoDragLineItem = 33;
// A handle counts as on the line while it lies this close to it, relative to 100.
constexpr double kOnLineTolerance = std::numeric_limits<double>::epsilon();
// Half the side of the square around the mouse whose corners decide the 45 degree snap.
constexpr double kSnapHalfSide = 2.0;

// Null when the view has no plot or its plot does not own movable lines; callers test for it.
vl_MMovableLineOwner* OwnerOf(const vl_CPlotView& view)
{
    return dynamic_cast<vl_MMovableLineOwner*>(view.GetPlot());
}

qel_CPenColors BrownOnWhite()
{
    qel_CPenColors pen;
    InitPenColors(pen, qel_CColor::From8Bit(128, 64, 0), qel_CColor::From8Bit(255, 255, 255), 0);
    return pen;
}

// Edges count as inside, so a handle lying right on the border of the axes is kept. A NaN
// coordinate fails the comparisons and gives false.
bool Contains(const qel_CRect& values, const qel_CPoint& p)
{
    return values.left <= p.x && p.x <= values.right && values.top <= p.y && p.y <= values.bottom;
}

// Frames each case's square of its residual about the line.
class CPlotLinearResidual : public vl_UAnalysis::CDoToEachPairedValueFunc {
public:
    CPlotLinearResidual(qel_CGraphicsContext& context, vl_CCellLinearAxisView& horizontal,
                        vl_CCellLinearAxisView& vertical, double slope, double intercept, const qel_CPenColors& pen)
        : mContext(context), mH(horizontal), mV(vertical), mSlope(slope), mIntercept(intercept), mPen(pen)
    {
    }
    // Works in pixels, because equal value distances on the two axes need not look equal. With
    // slope 2 and intercept 1, the case (3, 10) meets the line at 7, so its square is built from
    // the pixels of y = 10 and y = 7.
    void operator()(double x, double y, int32_t, int32_t, int32_t, bool) override
    {
        vl_UAdornment::SRect square;
        if (!vl_UAdornment::ResidualSquare(mH.ValueToPixel(x), mV.ValueToPixel(y),
                                           mV.ValueToPixel(mSlope * x + mIntercept), square) ||
            square.IsEmpty())
            return;
        mContext.DrawRect(qel_CRect(square.left, square.top, square.right, square.bottom), kDrawFrame, mPen);
    }

private:
    // References to objects of the current drawing pass, so an instance must not outlive that
    // pass.
    qel_CGraphicsContext& mContext;
    vl_CCellLinearAxisView& mH;
    vl_CCellLinearAxisView& mV;
    double mSlope;
    double mIntercept;
    qel_CPenColors mPen;
};

} // namespace

// ---- vl_CMovableLineAdornment

vl_CMovableLineAdornment::vl_CMovableLineAdornment(vl_CPlotView& view, int32_t lineID) : mView(view), mLineID(lineID)
{
}

// NaN in both coordinates is the mark for "no handle"; test for it with IsSet, since NaN compares
// unequal even to itself.
qel_CPoint vl_CMovableLineAdornment::UnsetHandle() { return qel_CPoint(NAN, NAN); }

// One NaN coordinate still counts as set; UpdateHandles clears such a handle through its range
// test.
bool vl_CMovableLineAdornment::IsSet(const qel_CPoint& handle) { return !(std::isnan(handle.x) && std::isnan(handle.y)); }

// Looks the line up by id at every call instead of keeping a pointer, so the result can be null
// once the plot no longer has the line.
vl_CMovableLine* vl_CMovableLineAdornment::GetLine() const
{
    vl_MMovableLineOwner* owner = OwnerOf(mView);
    return owner != nullptr ? owner->FindLine(mLineID) : nullptr;
}

// Writes both outputs even when it returns false, and then at least one of them is null.
bool vl_CMovableLineAdornment::GetAxes(vl_CCellLinearAxisView*& horizontal, vl_CCellLinearAxisView*& vertical) const
{
    horizontal = dynamic_cast<vl_CCellLinearAxisView*>(mView.GetSpace().GetAxisView(0));
    vertical = dynamic_cast<vl_CCellLinearAxisView*>(mView.GetSpace().GetAxisView(1));
    return horizontal != nullptr && vertical != nullptr;
}

// On false, placed may be partly filled and must not be used. On true, slope and intercept are
// copies: they do not follow later SetParams calls, which HandleMouseDown relies on.
bool vl_CMovableLineAdornment::GetPlacedLine(SPlacedLine& placed) const
{
    placed = SPlacedLine();
    placed.line = GetLine();
    if (placed.line == nullptr || !GetAxes(placed.horizontal, placed.vertical))
        return false;
    placed.line->GetParams(placed.slope, placed.intercept);
    return true;
}

// Brings the handles in line with the current parameters and axis ranges: a handle still on the
// line and in range stays, others are replaced by ends of the visible part of the line.
void vl_CMovableLineAdornment::UpdateHandles()
{
    SPlacedLine placed;
    if (!GetPlacedLine(placed))
        return;
    const auto& [line, horizontal, vertical, slope, intercept] = placed;
    const qel_CRect values = vl_UAdornment::GetAxesValueRect(*horizontal, *vertical);
    for (qel_CPoint* handle : {&mHandle1, &mHandle2}) {
        if (!IsSet(*handle))
            continue;
        // With slope 2 and intercept 1, the handle (3, 7) is off by 0 and stays; once the
        // intercept is 2 it is off by 1, and 0.01 exceeds the tolerance, so it goes. The negated
        // comparison lets NaN through here; Contains then rejects it.
        const bool onLine = !(std::fabs(handle->y - (slope * handle->x + intercept)) / 100.0 > kOnLineTolerance);
        if (!onLine || !Contains(values, *handle))
            *handle = UnsetHandle();
    }
    qel_CPoint first;
    qel_CPoint second;
    vl_UAdornment::ClipLineToAxes(slope, intercept, values, first, second);
    if (!IsSet(mHandle1) && !IsSet(mHandle2)) {
        mHandle1 = first;
        mHandle2 = second;
        return;
    }
    // If both handles are set, this picks handle 2 and the test below returns without a change.
    qel_CPoint& unset = IsSet(mHandle1) ? mHandle2 : mHandle1;
    const qel_CPoint& kept = IsSet(mHandle1) ? mHandle1 : mHandle2;
    if (IsSet(unset))
        return;
    // The missing handle goes to the end farther from the kept one, so the two stay apart. On a
    // horizontal line from x = 0 to 10 with a handle kept at 2, it goes to 10; a tie takes the
    // second end.
    unset = vl_UAdornment::SquaredDistance(first.x, first.y, kept.x, kept.y) >
                    vl_UAdornment::SquaredDistance(second.x, second.y, kept.x, kept.y)
                ? first
                : second;
}

void vl_CMovableLineAdornment::Draw(qel_CGraphicsContext& context)
{
    SPlacedLine placed;
    if (!GetPlacedLine(placed))
        return;
    const auto& [line, horizontal, vertical, slope, intercept] = placed;
    const qel_CPenColors pen = BrownOnWhite();
    vl_UAdornment::DrawFittedLine(context, slope, intercept, *horizontal, *vertical, pen, line->IsSelected());
    auto* scatter = dynamic_cast<vl_CScatterPlot*>(mView.GetPlot());
    // A residual needs a finite height of the line at each case, so the squares are left out for
    // an infinite or NaN slope or intercept.
    if (scatter != nullptr && scatter->AreSquaresShown() && std::isfinite(slope) && std::isfinite(intercept)) {
        CPlotLinearResidual squares(context, *horizontal, *vertical, slope, intercept, pen);
        scatter->DoToEachCase(squares);
    }
}

int32_t vl_CMovableLineAdornment::HitTest(const qel_CPoint& point)
{
    SPlacedLine placed;
    if (!GetPlacedLine(placed))
        return 0;
    // The line or the axes may have changed since the last event, so the handles are renewed
    // before the zones are judged by them. HandleMouseDown also depends on this, as it passes the
    // handles on to the tracker.
    UpdateHandles();
    const auto& [line, horizontal, vertical, slope, intercept] = placed;
    return vl_UAdornment::HitTestLine(point, slope, intercept, *horizontal, *vertical, mHandle1, mHandle2);
}

bool vl_CMovableLineAdornment::MouseMovedOver(const qel_CPoint& point)
{
    const int32_t zone = HitTest(point);
    if (zone == 0)
        return false;
    // Past the hit test: the line and its axes are there.
    SPlacedLine placed;
    GetPlacedLine(placed);
    const auto& [line, horizontal, vertical, slope, intercept] = placed;
    const double x = horizontal->PixelToValue(point.x);
    const double y = vertical->PixelToValue(point.y);
    // Tested before the zone because OnMove turns a locked line whichever zone was hit.
    if (line->IsInterceptLocked()) {
        // The line turns about the origin: the cursor shows the mouse's quadrant.
        if (x >= 0.0)
            (y >= 0.0 ? vl_UGraphCursors::GetRotateCursor1() : vl_UGraphCursors::GetRotateCursor3()).Set();
        else
            (y >= 0.0 ? vl_UGraphCursors::GetRotateCursor2() : vl_UGraphCursors::GetRotateCursor4()).Set();
    } else if (zone == 2) {
        // Zone 2 is the one that shifts the line up or down and keeps its slope.
        vl_UGraphCursors::GetShortVerticalResizeCursor().Set();
    } else if (zone == 3) {
        (slope > 0.0 ? vl_UGraphCursors::GetRotateCursor1() : vl_UGraphCursors::GetRotateCursor3()).Set();
    } else {
        (slope > 0.0 ? vl_UGraphCursors::GetRotateCursor4() : vl_UGraphCursors::GetRotateCursor2()).Set();
    }
    // The y shown is the line's, not the mouse's: with slope 2 and intercept 1, a mouse at x = 3
    // reads 7.
    vl_UAdornment::ShowCaseValuesWithErrors(
        mView, -1, vl_UAdornment::SReadoutValue::Of(x, mView.GetAxisUnitText(0)),
        vl_UAdornment::SReadoutValue::Of(slope * x + intercept, mView.GetAxisUnitText(1)), mView.GetPlot());
    return true;
}

bool vl_CMovableLineAdornment::HandleMouseDown(const qel_CMouseEvent& event)
{
    // Comes before the hit test, so a double click neither selects nor drags a line.
    if (event.GetClickCount() == 2)
        return false;
    const qel_CPoint point = mView.CanvasToLocal(event.GetLocalWhere());
    const int32_t zone = HitTest(point);
    if (zone == 0)
        return false;
    // Past the hit test: the line and its axes are there.
    SPlacedLine placed;
    GetPlacedLine(placed);
    const auto& [line, horizontal, vertical, slope, intercept] = placed;
    line->SetSelected(true);
    vl_CDragLineTracker tracker(mView, *horizontal, *vertical, *line, zone, mHandle1, mHandle2);
    // The tracker has already moved the line, so the command gets slope and intercept as read
    // before tracking. Without a layout the new position stands but no command is made.
    if (tracker.Track(event) && mView.GetGraphLayout() != nullptr)
        (new vl_CDragMoveableCommand(mView.GetCommandOwner(), *mView.GetGraphLayout(), mLineID, slope, intercept))
            ->Do(true);
    return true;
}

// ---- vl_CMovableLineAdornments

void vl_CMovableLineAdornments::Sync()
{
    vl_MMovableLineOwner* owner = OwnerOf(mView);
    // Without an owner the count is 0, so the loop below does not touch the null pointer.
    const int32_t count = owner != nullptr ? owner->GetLineCount() : 0;
    std::vector<std::unique_ptr<vl_CMovableLineAdornment>> items;
    items.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        vl_CMovableLine* line = owner->GetLineAt(i);
        // Adornments are matched by id, not position, so a line keeps its handles when others come
        // or go. If the ids change from 4, 7 to 7, 9, the adornment of 7 is carried over, 9 gets a
        // new one and that of 4 is destroyed.
        const int32_t id = line->GetID();
        // The view redraws as the line moves, also where the plot does not pass it on.
        if (mView.GetListenCount(line) == 0)
            mView.ListenTo(line, kNotifyMovableLineChanged);
        // Moving an item out leaves a null in mItems, hence the null test in the search.
        std::unique_ptr<vl_CMovableLineAdornment> kept;
        for (auto& item : mItems)
            if (item != nullptr && item->GetLineID() == id)
                kept = std::move(item);
        items.push_back(kept != nullptr ? std::move(kept) : std::make_unique<vl_CMovableLineAdornment>(mView, id));
    }
    mItems = std::move(items);
}

void vl_CMovableLineAdornments::Draw(qel_CGraphicsContext& context)
{
    Sync();
    for (auto& item : mItems)
        item->Draw(context);
}

bool vl_CMovableLineAdornments::MouseMovedOver(const qel_CPoint& point)
{
    Sync();
    // Goes from the topmost line down and stops at the first hit, so just one line sets the cursor
    // and the readout.
    for (auto it = mItems.rbegin(); it != mItems.rend(); ++it)
        if ((*it)->MouseMovedOver(point))
            return true;
    return false;
}

bool vl_CMovableLineAdornments::HandleMouseDown(const qel_CMouseEvent& event)
{
    Sync();
    // The last line drawn lies on top.
    for (auto it = mItems.rbegin(); it != mItems.rend(); ++it)
        if ((*it)->HandleMouseDown(event))
            return true;
    return false;
}

// ---- vl_CDragLineTracker

vl_CDragLineTracker::vl_CDragLineTracker(vl_CPlotView& view, vl_CCellLinearAxisView& horizontal,
                                         vl_CCellLinearAxisView& vertical, vl_CMovableLine& line, int32_t zone,
                                         qel_CPoint& handle1, qel_CPoint& handle2)
    : qel_CInWindowTracker(view, true, false, false),
      mView(view),
      mHorizontal(horizontal),
      mVertical(vertical),
      mLine(line),
      mZone(zone),
      mHandle1(handle1),
      mHandle2(handle2)
{
}

qel_CPoint vl_CDragLineTracker::OnBegin(const qel_CPoint& start)
{
    if (!vl_CMovableLineAdornment::IsSet(mHandle1) && !vl_CMovableLineAdornment::IsSet(mHandle2)) {
        double slope = NAN;
        double intercept = NAN;
        mLine.GetParams(slope, intercept);
        vl_UAdornment::ClipLineToAxes(slope, intercept, vl_UAdornment::GetAxesValueRect(mHorizontal, mVertical),
                                      mHandle1, mHandle2);
    } else {
        // Handle 1 is the pivot: the handle farther from where the line was grabbed.
        const double x = mHorizontal.PixelToValue(start.x);
        const double y = mVertical.PixelToValue(start.y);
        // With handles at x = 0 and 10 on a horizontal line grabbed at x = 1, handle 1 at 0 is the
        // nearer, so they are swapped and the line turns about 10.
        if (vl_UAdornment::SquaredDistance(mHandle1.x, mHandle1.y, x, y) <
            vl_UAdornment::SquaredDistance(mHandle2.x, mHandle2.y, x, y))
            std::swap(mHandle1, mHandle2);
    }
    return start;
}

// Slope of the line from the fixed point to a pixel: the origin if the intercept is locked, else
// handle 1. Pivot (2, 3) and mouse (6, 11) give 8 / 4 = 2. Straight above the pivot it is infinite
// and on it NaN, so callers must expect both.
double vl_CDragLineTracker::SlopeThrough(const qel_CPoint& point) const
{
    const double x = mHorizontal.PixelToValue(point.x);
    const double y = mVertical.PixelToValue(point.y);
    if (mLine.IsInterceptLocked())
        return y / x;
    return (y - mHandle1.y) / (x - mHandle1.x);
}

qel_CPoint vl_CDragLineTracker::OnMove(const qel_CPoint&, const qel_CPoint& last, const qel_CPoint& current)
{
    if (current.x == last.x && current.y == last.y)
        return current;
    mView.ShowPointInStatusBar(current);
    const double xv = mHorizontal.PixelToValue(current.x);
    const double yv = mVertical.PixelToValue(current.y);
    double slope = NAN;
    double intercept = NAN;
    mLine.GetParams(slope, intercept);
    const bool turns = mLine.IsInterceptLocked() || mZone == 1 || mZone == 3;
    if (turns) {
        slope = SlopeThrough(current);
        // The slope becomes exactly 1 or -1 when the mouse lies nearer to that diagonal
        // than every corner of the small square around it.
        const double exact = std::fabs(1.0 - std::fabs(slope));
        // Take a locked line, 1 unit per pixel across and 0.5 up. At (100, 100.2) the slope is off
        // by 0.002 and the best corner by about 0.008, so it snaps. At (100, 100.8) it is off by
        // 0.008 and the corner (102, 101.8) by only 0.002, so it does not.
        bool cornerNearer = false;
        for (double dx : {-kSnapHalfSide, kSnapHalfSide})
            for (double dy : {-kSnapHalfSide, kSnapHalfSide})
                if (std::fabs(1.0 - std::fabs(SlopeThrough(qel_CPoint(current.x + dx, current.y + dy)))) < exact)
                    cornerNearer = true;
        // A NaN slope fails each corner comparison and would pass as snapped; the finite test
        // keeps copysign from making it 1 or -1.
        const bool snapped = !cornerNearer && std::isfinite(slope);
        if (snapped)
            slope = std::copysign(1.0, slope);
        // Keeps the line through the pivot. For pivot (2, 3), a snapped slope of 1 gives 3 - 2 =
        // 1; unsnapped with the mouse at (6, 11) it is (18 - 22) / 4 = -1. A locked intercept
        // stays as read.
        if (!mLine.IsInterceptLocked())
            intercept = snapped ? mHandle1.y - slope * mHandle1.x
                                : (xv * mHandle1.y - yv * mHandle1.x) / (xv - mHandle1.x);
    } else if (mZone == 2) {
        // Puts the line right under the mouse: slope 2 and mouse (3, 10) give 4.
        intercept = yv - xv * slope;
    } else {
        return current;
    }
    mLine.SetParams(slope, intercept);
    return current;
}

bool vl_CDragLineTracker::OnEnd(const qel_CPoint& start, const qel_CPoint& end)
{
    // Ending on the starting pixel returns false and leaves the handles alone.
    if (start.x == end.x && start.y == end.y)
        return false;
    if (mLine.IsInterceptLocked() || mZone == 2) {
        // The line has left its old handles or has no use for a pivot, so both are cleared and
        // UpdateHandles places them afresh.
        mHandle1 = vl_CMovableLineAdornment::UnsetHandle();
        mHandle2 = vl_CMovableLineAdornment::UnsetHandle();
    } else {
        // The pivot stays and the other handle follows the mouse. If a snap left the line beside
        // this point, the next UpdateHandles drops it.
        mHandle2 = qel_CPoint(mHorizontal.PixelToValue(end.x), mVertical.PixelToValue(end.y));
    }
    return true;
}

// ---- vl_CDragMoveableCommand

vl_CDragMoveableCommand::vl_CDragMoveableCommand(qel_MCommandOwner* target, vl_CGraphLayout& layout, int32_t lineID,
                                                 double slope, double intercept)
    : qel_CCommand(target, kUndoSingleAction, true, true),
      mLayout(layout),
      mLineID(lineID),
      mSlope(slope),
      mIntercept(intercept)
{
    SetUndoRedoNames(kUndoList, kUndoDragLineItem, kRedoDragLineItem);
}

// Exchanges the stored parameters with the line's, so the same call serves both directions:
// holding (2, 1) while the line has (3, 0), one call restores (2, 1) and keeps (3, 0) for the
// next. If the line is gone, nothing changes.
void vl_CDragMoveableCommand::Swap()
{
    auto* owner = dynamic_cast<vl_MMovableLineOwner*>(mLayout.GetGraph().GetPlotAt(0));
    vl_CMovableLine* line = owner != nullptr ? owner->FindLine(mLineID) : nullptr;
    if (line == nullptr)
        return;
    double slope = NAN;
    double intercept = NAN;
    line->GetParams(slope, intercept);
    line->SetParams(mSlope, mIntercept);
    mSlope = slope;
    mIntercept = intercept;
}

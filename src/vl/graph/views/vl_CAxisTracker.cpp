/*
 * Turns pointer positions into axis changes during a drag: one tracker shifts or stretches numeric
 * bounds, the other reorders cells. Both fix a reference at the press, change the axis on each
 * move and broadcast from the axis so that its listeners redraw. Both measure positions with
 * AlongAxisOf. The numeric tracker carries the bounds and the grabbed value from step to step; the
 * cell tracker carries the cell its category is in now.
 */
#include "vl_CAxisTracker.h"

#include "qel_UClock.h"
#include "qel_UEventServices.h"
#include "vl_CCellAxis.h"
#include "vl_CCellAxisView.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_UResourceIDs.h"

#include <cmath>

namespace {

constexpr int32_t kCellMoveCursor = vl_UResourceIDs::kClosedHandCursor;
// While the value under the pointer stands still, the axis moves at most this often.
constexpr double kRestingStepMilliseconds = 20.0;

// The coordinate along an axis view from the start of its pixel range: from the left on a
// horizontal axis, from the top on a vertical one (the coordinates PixelToCell and
// PixelToValueInCell take).
double AlongAxisOf(const vl_CAxisView& view, const qel_CPoint& point)
{
    // On a vertical axis the start is the bottom and the end the top. With a range from 200 to 20,
    // a pointer at y 50 lies 30 along the axis.
    const auto [start, end] = view.GetPixelRange();
    return view.GetOrientation() == vl_CAxisView::kHorizontal ? point.x - start : point.y - end;
}

} // namespace

// ---- vl_CAxisTracker

vl_CAxisTracker::vl_CAxisTracker(vl_CCellLinearAxisView& view, vl_CCellLinearAxis& axis)
    : qel_CInWindowTracker(view, false, false, true),
      mView(view),
      mAxis(axis),
      mLower(axis.GetLowerBound()),
      mUpper(axis.GetUpperBound()),
      mStartLower(mLower),
      mStartUpper(mUpper)
{
}

double vl_CAxisTracker::AlongAxis(const qel_CPoint& point) const { return AlongAxisOf(mView, point); }

qel_CPoint vl_CAxisTracker::OnBegin(const qel_CPoint& start)
{
    const double p = AlongAxis(start);
    // The cell is fixed at the press. Later steps read values in this same cell even when the
    // pointer has left it, so the value runs on past the bounds instead of jumping into a
    // neighbouring cell.
    mCell = mView.PixelToCell(p);
    mGrabbedValue = mView.PixelToValueInCell(mCell, p);
    mLastStepTime = 0.0;
    if (mAxis.IsPinnedAtZero()) {
        mMode = kModeStretchHigh;
        qel_MEventServices::Get().SetCursor(mView.GetHighStretchCursor());
    } else {
        // A zone of 0 sets no cursor, and the steps of such a drag leave the bounds alone.
        mMode = mView.GetDragZone(start);
        if (mMode == kModeTranslate)
            qel_MEventServices::Get().SetCursor(mView.GetTranslateCursor());
        else if (mMode == kModeStretchHigh)
            qel_MEventServices::Get().SetCursor(mView.GetHighStretchCursor());
        else if (mMode == kModeStretchLow)
            qel_MEventServices::Get().SetCursor(mView.GetLowStretchCursor());
    }
    return start;
}

qel_CPoint vl_CAxisTracker::OnMove(const qel_CPoint&, const qel_CPoint&, const qel_CPoint& current)
{
    Step(current);
    return current;
}

void vl_CAxisTracker::Step(const qel_CPoint& point)
{
    const double p = AlongAxis(point);
    double e = mView.PixelToValueInCell(mCell, p);
    const double now = qel_UClock::GetMilliseconds();
    // A resting pointer is only slowed down, not ignored, because beyond an end the pushes below
    // must go on without mouse movement.
    if (e == mGrabbedValue && now - mLastStepTime < kRestingStepMilliseconds)
        return;
    mLastStepTime = now;
    const double h = mLower;
    const double g = mUpper;
    // An eighth of the range is a dead band beyond each end. With bounds 0 and 80 the push starts
    // above 90: a pointer at 100 is read as 101, one at 120 as 121.2.
    const double q = (g - h) / 8.0;
    // Beyond an end the axis keeps moving, the faster the farther away the pointer is.
    if ((mMode == kModeStretchLow || mMode == kModeTranslate) && e < h - q)
        e -= (g - e) / 100.0;
    if ((mMode == kModeTranslate || mMode == kModeStretchHigh) && e > g + q)
        e += (e - h) / 100.0;
    if (e != mGrabbedValue) {
        bool changed = false;
        if (mMode == kModeTranslate) {
            mAxis.Shift(mGrabbedValue - e);
            changed = true;
        } else if (mMode == kModeStretchHigh && h < e) {
            // The factor brings the grabbed value under the pointer while the lower bound stays
            // put. With h 0, the grabbed value 40 and the pointer at 50 it is 0.8. Requiring h < e
            // keeps the divisor above zero; the low stretch mirrors this about g.
            mAxis.ScaleAbout(h, (mGrabbedValue - h) / (e - h));
            changed = true;
        } else if (mMode == kModeStretchLow && g > e) {
            mAxis.ScaleAbout(g, (mGrabbedValue - g) / (e - g));
            changed = true;
        }
        if (changed) {
            // The next step starts from these bounds, so they are read back from the axis rather
            // than worked out here.
            mLower = mAxis.GetLowerBound();
            mUpper = mAxis.GetUpperBound();
            // The same pixel means another value under the new bounds. Taking it as the grabbed
            // value makes the next step measure only new movement, also after a push has carried
            // the axis further than the pointer moved.
            const double under = mView.PixelToValueInCell(mCell, p);
            // Past the fixed end the value under the pointer means nothing to the stretch.
            const bool keep = (mMode == kModeStretchLow && under > mUpper) ||
                              (mMode == kModeStretchHigh && under < mLower);
            if (!keep)
                mGrabbedValue = under;
        }
    }
    mAxis.Notify(kNotifyAxisGrowthFrame);
}

bool vl_CAxisTracker::OnEnd(const qel_CPoint&, const qel_CPoint&)
{
    // A drag that comes back to exactly the starting bounds counts as no change and sends no scale
    // message.
    if (mAxis.GetLowerBound() == mStartLower && mAxis.GetUpperBound() == mStartUpper)
        return false;
    mAxis.Notify(kNotifyAxisScaleChanged);
    return true;
}

// ---- vl_CCellAxisTracker

vl_CCellAxisTracker::vl_CCellAxisTracker(vl_CCellAxisView& view, vl_CCellAxis& axis)
    : qel_CInWindowTracker(view, false, true, true), mView(view), mAxis(axis)
{
}

double vl_CCellAxisTracker::AlongAxis(const qel_CPoint& point) const { return AlongAxisOf(mView, point); }

qel_CPoint vl_CCellAxisTracker::OnBegin(const qel_CPoint& start)
{
    qel_MEventServices::Get().SetCursor(kCellMoveCursor);
    mStartCell = mCurrentCell = mView.PixelToCell(AlongAxis(start));
    return start;
}

qel_CPoint vl_CCellAxisTracker::OnMove(const qel_CPoint&, const qel_CPoint& last, const qel_CPoint& current)
{
    // Unlike the numeric drag, a resting pointer has nothing to do here.
    if (current.x == last.x && current.y == last.y)
        return current;
    const double c = AlongAxis(current);
    const int32_t e = mView.PixelToCell(c);
    if (e != mCurrentCell) {
        // The move starts from the cell the category is in now, not from where it was pressed.
        // Dragging from cell 1 over 3 back to 2 calls MoveCell(1, 3) and then MoveCell(3, 2).
        mAxis.MoveCell(mCurrentCell, e);
        mCurrentCell = e;
    }
    // The view draws a vertical axis's dragged cell at the pointer's own coordinate.
    mView.SetDraggedCell(e, mView.GetOrientation() == vl_CAxisView::kHorizontal ? c : current.y);
    // Sent after the dragged cell is set, because vl_CAxisView invalidates itself on this message
    // and must redraw with the new position.
    mAxis.Notify(kNotifyAxisChanged);
    mAxis.Notify(kNotifyAxisGrowthFrame);
    return current;
}

bool vl_CCellAxisTracker::OnEnd(const qel_CPoint&, const qel_CPoint&)
{
    // Cleared before the messages, so that the redraw they cause shows the category in its cell
    // and no longer at the pointer.
    mView.ClearDraggedCell();
    mAxis.Notify(kNotifyAxisChanged);
    mAxis.Notify(kNotifyAxisGrowthFrame);
    // A category dragged away and back to its first cell answers false, although the axis was
    // changed on the way.
    return mCurrentCell != mStartCell;
}

void vl_CCellAxisTracker::OnCancel(const qel_CPoint& start, const qel_CPoint& last)
{
    // A cancelled drag needs the same cleanup of the dragged cell and the same messages; the
    // answer is of no use here.
    OnEnd(start, last);
}

/*
 * Turns mouse moves along a plot's axis into live changes of the plot. In each tracker OnMove
 * drops a move to the same point, converts the mouse pixel to a value on the axis, passes the
 * change to the plot or engine and then has the axis model notify its listeners. Since the change
 * is already made by the time the button comes up, OnEnd merely reports whether the mouse ended
 * away from its start.
 */
#include "vl_CDistBoundTracker.h"

#include "vl_CAxis.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CDescAnalysisEngine.h"
#include "vl_CDistributionPlot.h"
#include "vl_CPlotView.h"

#include <cmath>

namespace {

// The axis view may have no model; then nothing is sent.
void NotifyAxis(vl_CCellLinearAxisView& axis)
{
    if (vl_CAxis* model = axis.GetAxis())
        model->Notify(kNotifyAxisGrowthFrame);
}

bool SamePoint(const qel_CPoint& a, const qel_CPoint& b) { return a.x == b.x && a.y == b.y; }

} // namespace

// ---- vl_CDistBoundTracker

vl_CDistBoundTracker::vl_CDistBoundTracker(qel_CView& view, vl_CCellLinearAxisView& axis, vl_CDistributionPlot& plot,
                                           int32_t cell, int32_t edge, int32_t bin, bool transposed)
    : qel_CInWindowTracker(view, false, true, true),
      mAxis(axis),
      mPlot(plot),
      mCell(cell),
      mEdge(edge),
      mBin(bin),
      mTransposed(transposed)
{
}

bool vl_CDistBoundTracker::EndedElsewhere(const qel_CPoint& start, const qel_CPoint& end)
{
    // Written so that a NaN coordinate counts as a difference.
    return !(end.x == start.x) || !(end.y == start.y);
}

qel_CPoint vl_CDistBoundTracker::OnMove(const qel_CPoint&, const qel_CPoint& last, const qel_CPoint& current)
{
    if (SamePoint(current, last))
        return current;
    // On a transposed plot this axis runs vertically, so y is the coordinate that counts.
    const double v = mAxis.PixelToValueInCell(0, mTransposed ? current.y : current.x);
    mPlot.MoveBinBoundary(mCell, &mBin, mEdge, v);
    NotifyAxis(mAxis);
    return current;
}

bool vl_CDistBoundTracker::OnEnd(const qel_CPoint& start, const qel_CPoint& end) { return EndedElsewhere(start, end); }

// ---- vl_CNtigramBoundTracker

vl_CNtigramBoundTracker::vl_CNtigramBoundTracker(qel_CView& view, vl_CCellLinearAxisView& axis, vl_CNtigram& plot,
                                                 int32_t, int32_t edge, int32_t, bool transposed)
    : qel_CInWindowTracker(view, false, true, true), mAxis(axis), mPlot(plot), mEdge(edge), mTransposed(transposed)
{
}

// Dragging edge 1 from 10 to 12 gives 1, and the same move of edge 2 gives -1. Equal values, a NaN
// or another edge number give 0.
int32_t vl_CNtigramBoundTracker::StepFor(int32_t edge, double p, double q)
{
    if (edge == 1)
        return q > p ? 1 : (q < p ? -1 : 0);
    if (edge == 2)
        return q < p ? 1 : (q > p ? -1 : 0);
    return 0;
}

qel_CPoint vl_CNtigramBoundTracker::OnMove(const qel_CPoint&, const qel_CPoint& last, const qel_CPoint& current)
{
    if (SamePoint(current, last))
        return current;
    // Pixels grow downwards on a vertical axis while values grow upwards.
    const double p = mAxis.PixelToValueInCell(0, mTransposed ? last.y : last.x);
    // Both points are converted with the axis as it stands now, so a rescaling since the last move
    // is not mistaken for mouse movement.
    const double q = mAxis.PixelToValueInCell(0, mTransposed ? current.y : current.x);
    if (const int32_t step = StepFor(mEdge, p, q); step != 0)
        mPlot.ChangeBinCount(step);
    // Sent even when the step was 0 and the count stayed as it was.
    NotifyAxis(mAxis);
    return current;
}

bool vl_CNtigramBoundTracker::OnEnd(const qel_CPoint& start, const qel_CPoint& end)
{
    return vl_CDistBoundTracker::EndedElsewhere(start, end);
}

// ---- vl_CMoveableLineTracker

vl_CMoveableLineTracker::vl_CMoveableLineTracker(qel_CView& view, vl_MStatusBarUpdater& status,
                                                 vl_CCellLinearAxisView& axis, vl_CDescAnalysisEngine& engine,
                                                 bool transposed)
    : qel_CInWindowTracker(view, false, true, true),
      mStatus(status),
      mAxis(axis),
      mEngine(engine),
      mTransposed(transposed)
{
}

qel_CPoint vl_CMoveableLineTracker::OnMove(const qel_CPoint&, const qel_CPoint& last, const qel_CPoint& current)
{
    if (SamePoint(current, last))
        return current;
    mStatus.ShowPointInStatusBar(current);
    mEngine.SetTestValue(mAxis.PixelToValueInCell(0, mTransposed ? current.y : current.x));
    NotifyAxis(mAxis);
    return current;
}

bool vl_CMoveableLineTracker::OnEnd(const qel_CPoint& start, const qel_CPoint& end)
{
    return vl_CDistBoundTracker::EndedElsewhere(start, end);
}

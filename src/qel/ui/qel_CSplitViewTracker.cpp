/*
 * Draws the moving divider line during a drag and works out where the divider ends up. Feedback
 * and final result both pass through Clamp, so the divider lands where the line was last shown.
 * Limits and track area must be set before tracking starts.
 */
#include "qel_CSplitViewTracker.h"

#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CView.h"

#include <algorithm>
#include <cmath>

qel_CSplitViewTracker::qel_CSplitViewTracker(qel_CView& view, int32_t orientation)
    : qel_CFeedbackTracker(view, true, false, true), mOrientation(orientation), mArea(view.GetLocalBounds())
{
}

void qel_CSplitViewTracker::SetHorizontalLimits(double minimum, double maximum)
{
    mMinimum.x = minimum;
    mMaximum.x = maximum;
}

void qel_CSplitViewTracker::SetVerticalLimits(double minimum, double maximum)
{
    mMinimum.y = minimum;
    mMaximum.y = maximum;
}

// The maximum is applied last and so wins: with minimum 100 and maximum 80, 90 becomes 100, then
// 80.
qel_CPoint qel_CSplitViewTracker::Clamp(const qel_CPoint& point) const
{
    qel_CPoint p = point;
    if (std::isfinite(mMinimum.x))
        p.x = std::max(p.x, mMinimum.x);
    if (std::isfinite(mMinimum.y))
        p.y = std::max(p.y, mMinimum.y);
    if (std::isfinite(mMaximum.x))
        p.x = std::min(p.x, mMaximum.x);
    if (std::isfinite(mMaximum.y))
        p.y = std::min(p.y, mMaximum.y);
    return p;
}

void qel_CSplitViewTracker::DrawFeedback(qel_CGraphicsContext& context, const qel_CPoint& start,
                                         const qel_CPoint& current, bool erasing)
{
    (void)start;
    (void)erasing;
    // Drawing and erasing are the same inversion at the same clamped point.
    const qel_CPoint p = Clamp(current);
    qel_CPen pen;
    pen.width = 1.0;
    // A clamped point outside the track area draws no line at all; it is not pulled to the area's
    // edge.
    if ((mOrientation & kMovesVertically) != 0 && p.y >= mArea.top && p.y <= mArea.bottom)
        context.DrawLine(qel_CPoint(mArea.left, p.y), qel_CPoint(mArea.right, p.y), 1, XorPenColors, pen);
    if ((mOrientation & kMovesHorizontally) != 0 && p.x >= mArea.left && p.x <= mArea.right)
        context.DrawLine(qel_CPoint(p.x, mArea.top), qel_CPoint(p.x, mArea.bottom), 1, XorPenColors, pen);
}

bool qel_CSplitViewTracker::OnEnd(const qel_CPoint& start, const qel_CPoint& end)
{
    qel_CFeedbackTracker::OnEnd(start, end);
    mResult = Clamp(end);
    // Compares the raw mouse points, not the clamped one: a drag from x 50 to 300 with maximum 200
    // answers true with a result of 200.
    return ((mOrientation & kMovesHorizontally) != 0 && end.x != start.x) ||
           ((mOrientation & kMovesVertically) != 0 && end.y != start.y);
}

/*
 * Draws temporary feedback in a view while the mouse is tracked, and builds a marquee selection on
 * it. Each move erases the feedback at the last point and draws it at the current one; ending or
 * cancelling erases what remains. mFeedbackDrawn records whether there is anything to erase, and
 * mMarquee keeps the rectangle between drawing and erasing.
 */
#include "qel_CFeedbackTracker.h"

#include "qel_CHostWindow.h"
#include "qel_CView.h"
#include "qel_CViewContext.h"
#include "qel_CWindowInitCanvas.h"
#include "qel_StandardColors.h"

qel_CInWindowTracker::qel_CInWindowTracker(qel_CView& view, bool needsMovement, bool autoScroll, bool runIdleTasks)
    : qel_CViewTracker(view, needsMovement, runIdleTasks)
{
    if (autoScroll) {
        std::unique_ptr<qel_CTracker> scroller =
            std::make_unique<qel_CAutoScrollTracker>(view.GetPlatformWindow(), false, true);
        AdoptSubTracker(scroller);
    }
}

// Without a window draw is never called, so mFeedbackDrawn stays false after a move. The flush
// comes after draw, to bring its output to the screen.
template <typename Draw>
void qel_CFeedbackTracker::WithViewContext(Draw draw)
{
    qel_CHostWindow* window = GetWindow();
    if (window == nullptr) {
        return;
    }
    qel_CWindowCanvas canvas(*window);
    qel_CViewContext context(canvas, GetView());
    draw(context);
    canvas.FlushPortBuffer();
}

qel_CPoint qel_CFeedbackTracker::OnBegin(const qel_CPoint& start)
{
    return start;
}

qel_CPoint qel_CFeedbackTracker::OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current)
{
    if (current.x == last.x && current.y == last.y) {
        return current;
    }
    WithViewContext([&](qel_CGraphicsContext& context) {
        // Erasing must come first: the marquee's erase relies on mMarquee still holding the old
        // rectangle, which the next call replaces.
        if (mFeedbackDrawn) {
            DrawFeedback(context, start, last, true);
        }
        DrawFeedback(context, start, current, false);
        mFeedbackDrawn = true;
    });
    return current;
}

bool qel_CFeedbackTracker::OnEnd(const qel_CPoint& start, const qel_CPoint& end)
{
    // Only feedback that is shown is erased: inverting one that never was would leave it
    // behind.
    if (mFeedbackDrawn) {
        WithViewContext([&](qel_CGraphicsContext& context) { DrawFeedback(context, start, end, true); });
        mFeedbackDrawn = false;
    }
    // Compares only the end points, so a drag that returns to its start answers false.
    return end.x != start.x || end.y != start.y;
}

void qel_CFeedbackTracker::OnCancel(const qel_CPoint& start, const qel_CPoint& last)
{
    if (mFeedbackDrawn) {
        WithViewContext([&](qel_CGraphicsContext& context) { DrawFeedback(context, start, last, true); });
        mFeedbackDrawn = false;
    }
}

qel_CMarqueeTracker::qel_CMarqueeTracker(qel_CView& view, bool needsMovement, bool autoScroll, bool drawFeedback)
    : qel_CFeedbackTracker(view, needsMovement, autoScroll, true), mPenColors(XorPenColors), mDrawFeedback(drawFeedback)
{
    mPen.width = 1.0;
    mPen.style = kOutlinePenStyle;
}

void qel_CMarqueeTracker::DrawMarquee(qel_CGraphicsContext& context)
{
    // AdjustMarquee works on a copy and runs anew for drawing and erasing; an override must give
    // the same rectangle both times, or the XOR pen leaves traces.
    qel_CRect marquee = mMarquee;
    AdjustMarquee(marquee);
    context.DrawRect(marquee, 1, mPenColors, mPen);
}

void qel_CMarqueeTracker::DrawFeedback(qel_CGraphicsContext& context, const qel_CPoint& start,
                                       const qel_CPoint& current, bool erasing)
{
    if (!erasing) {
        ComputeMarquee(start, current);
    }
    // The marquee is computed above even when none is to be drawn, so mMarquee stays current.
    if (!mDrawFeedback) {
        return;
    }
    if (mInvalidateInstead) {
        // Both calls of a move come here, so the old and the new rectangle are each invalidated.
        qel_CRect marquee = mMarquee;
        AdjustMarquee(marquee);
        GetView().InvalidateRect(marquee);
        return;
    }
    qel_CWindowInitCanvas scope(*GetWindow());
    DrawMarquee(context);
}

void qel_CMarqueeTracker::ComputeMarquee(const qel_CPoint& start, const qel_CPoint& current)
{
    qel_CPoint a = start;
    qel_CPoint b = current;
    qel_CPoint::Normalize(a, b);
    qel_CRect marquee = qel_CRect::FromCorners(a, b);
    // Clipped to the view: in one 100 wide starting at 0, a drag from x 10 to x 130 ends at 100.
    marquee.Intersect(GetView().GetLocalBounds());
    mMarquee = marquee;
}

void qel_CMarqueeTracker::AdjustMarquee(qel_CRect&)
{
}

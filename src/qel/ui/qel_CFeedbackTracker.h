// Trackers in one window that show inverted feedback while the mouse moves: the in-window
// and feedback trackers and the marquee (rubber-band) tracker.
#pragma once

#include "qel_CPen.h"
#include "qel_CRect.h"
#include "qel_CTracker.h"

class qel_CGraphicsContext;

// A view tracker with, when asked, an enabled auto-scroll sub-tracker.
class qel_CInWindowTracker : public qel_CViewTracker {
public:
    qel_CInWindowTracker(qel_CView& view, bool needsMovement, bool autoScroll, bool runIdleTasks);
};

// Draws feedback on every move and erases it again: the feedback is drawn inverted, so
// drawing it a second time at the same place erases it, and nothing of it stays in the
// window after tracking. Main thread only.
class qel_CFeedbackTracker : public qel_CInWindowTracker {
public:
    using qel_CInWindowTracker::qel_CInWindowTracker;

    qel_CPoint OnBegin(const qel_CPoint& start) override;
    // Nothing when the mouse stands still; otherwise the feedback drawn last is erased and
    // the feedback for the current point drawn.
    qel_CPoint OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current) override;
    // Erases the feedback, when some is shown; true when the mouse moved.
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;
    // Erases the feedback, when some is shown.
    void OnCancel(const qel_CPoint& start, const qel_CPoint& last) override;
    // context: a view context for the tracked view.
    virtual void DrawFeedback(qel_CGraphicsContext& context, const qel_CPoint& start, const qel_CPoint& current,
                              bool erasing) = 0;
    bool IsFeedbackDrawn() const { return mFeedbackDrawn; }

protected:
    // Runs draw with a view context for the tracked view on its window, then shows it.
    template <typename Draw>
    void WithViewContext(Draw draw);

private:
    bool mFeedbackDrawn = false;
};

// Selects by area: the marquee is the rectangle between the start and the mouse, cut to
// the view's local bounds, framed with an inverting striped pen (or, with invalidate
// instead, invalidated), or not shown at all without draw feedback.
class qel_CMarqueeTracker : public qel_CFeedbackTracker {
public:
    qel_CMarqueeTracker(qel_CView& view, bool needsMovement, bool autoScroll, bool drawFeedback);

    const qel_CRect& GetMarquee() const { return mMarquee; }
    void SetMarquee(const qel_CRect& marquee) { mMarquee = marquee; }
    void SetInvalidateInstead(bool invalidate) { mInvalidateInstead = invalidate; }
    // Frames the adjusted marquee with the tracker's pen.
    void DrawMarquee(qel_CGraphicsContext& context);
    void DrawFeedback(qel_CGraphicsContext& context, const qel_CPoint& start, const qel_CPoint& current,
                      bool erasing) override;
    virtual void ComputeMarquee(const qel_CPoint& start, const qel_CPoint& current);
    // A hook to snap or widen the rectangle before it is shown; nothing here.
    virtual void AdjustMarquee(qel_CRect& marquee);

private:
    qel_CRect mMarquee;
    qel_CPenColors mPenColors;
    qel_CPen mPen;
    bool mDrawFeedback;
    bool mInvalidateInstead = false;
};

// qel_CSplitViewTracker: drags a divider across a view, within optional limits.
#pragma once

#include "qel_CFeedbackTracker.h"
#include "qel_CRect.h"

#include <cstdint>

// Draws an inverted line (vertical for a divider that moves horizontally, flag bit 0;
// horizontal for one that moves vertically, bit 1; both with 3) at the mouse, clamped to
// the limits, inside the track area (the view's local bounds unless set). The tracker
// starts only once the mouse moved, runs the idle tasks meanwhile, and leaves no trace.
// Track answers whether the divider moved along an allowed axis; GetSplitPoint then holds
// the clamped end point. Lives on the stack of the mouse-down handler. Main thread only.
class qel_CSplitViewTracker : public qel_CFeedbackTracker {
public:
    static constexpr int32_t kMovesHorizontally = 1;
    static constexpr int32_t kMovesVertically = 2;

    qel_CSplitViewTracker(qel_CView& view, int32_t orientation);

    // A limit that is not finite (NaN, the default) does not apply; a maximum below the
    // minimum wins.
    void SetHorizontalLimits(double minimum, double maximum);
    void SetVerticalLimits(double minimum, double maximum);
    void SetTrackArea(const qel_CRect& area) { mArea = area; }
    const qel_CPoint& GetSplitPoint() const { return mResult; }
    qel_CPoint Clamp(const qel_CPoint& point) const;

    void DrawFeedback(qel_CGraphicsContext& context, const qel_CPoint& start, const qel_CPoint& current,
                      bool erasing) override;
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;

private:
    int32_t mOrientation;
    qel_CPoint mMinimum = UndefinedPoint;
    qel_CPoint mMaximum = UndefinedPoint;
    qel_CPoint mResult = UndefinedPoint;
    qel_CRect mArea;
};

// qel_CStackingSuperView: places its shown subviews one after another and reports their
// total as its own extent.
#pragma once

#include "qel_CView.h"

// Top to bottom (or left to right), each shown subview gets its own extent along the
// stacking axis and the stack's size across it; hidden subviews take no room and stay
// where they are. The stack's preferred size is the sum along the axis and the largest
// across, so a scroller view around it scrolls the stack. Restacks when its handlers are
// installed, after a change of its size and when a subview's extent or showing changes.
// Owned by its super view. Main thread only.
class qel_CStackingSuperView : public qel_CSuperView {
public:
    qel_CStackingSuperView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, bool leftToRight);

    bool IsLeftToRight() const { return mLeftToRight; }
    virtual void StackSubviews();
    // The extent of the shown subviews.
    void UpdateExtent();

    void InstallHandlers() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void OnSubviewPreferredSizeChanged(qel_CView* view) override;
    void OnSubviewShownChanged(qel_CView* view) override;
    void OnVisibilityChanged(bool visible) override;

private:
    bool mLeftToRight;
    bool mStacking = false;
};

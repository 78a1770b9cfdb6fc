// qel_CCollapsedView: what a component frame shows in place of its content while it is
// collapsed.
#pragma once

#include "qel_CView.h"

// A small view over which the frame's move cursor shows. Its size, 42 wide by 56 high, is
// the size a frame collapses to (and what the move and resize command compares a restored
// size against). Main thread only.
class qel_CCollapsedView : public qel_CSuperView {
public:
    qel_CCollapsedView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId)
        : qel_CSuperView(superView, frame, viewId)
    {
    }

    // Shows the application cursor 139; true.
    bool AdjustCursor(const qel_CPoint& point) override;
    virtual qel_CPoint GetCollapsedSize() const { return qel_CPoint(42.0, 56.0); }
};

// vl_COrnamentedDropHandler: the drop handler of frames that show extra drop targets (a
// graph's plus views and hint) while a drag crosses them.
#pragma once

#include "qel_CDropHandler.h"

// A frame with drop ornaments: shown when a drag enters, hidden when it leaves or drops.
class vl_MOrnamentedFrame {
public:
    virtual ~vl_MOrnamentedFrame() = default;
    virtual void ShowOrnaments(qel_CDragClient& drag) = 0;
    virtual void HideOrnaments() = 0;
};

// Shows the frame's ornaments (and redraws the window at once) before the drag is routed,
// and hides them after it left or dropped. The frame view and the ornamented frame are
// not owned and outlive the handler. Main thread.
class vl_COrnamentedDropHandler : public qel_CDropHandler {
public:
    vl_COrnamentedDropHandler(qel_CFrameView& frame, vl_MOrnamentedFrame& ornaments);

    bool DragEnter(qel_CDragClient& drag, const qel_CPoint& point) override;
    bool Drop(qel_CDragClient& drag, const qel_CPoint& point) override;
    void DragLeave(qel_CDragClient& drag) override;

private:
    void Hide();

    qel_CFrameView& mFrameView;
    vl_MOrnamentedFrame& mOrnaments;
    bool mShown = false;
};

// bdl_CContainerDropHandler: routes a drag that moves over a frame container to the frame
// under the mouse.
#pragma once

#include "qel_CDropHandler.h"

#include <cstdint>

class bdl_CFrameContainer;
class bdl_CComponentFrame;
class qel_CFrameView;

// The container accepts nothing itself: each frame's own drop handler passes the drag on to
// the drop target under the mouse inside the frame. This handler remembers which frame has
// the drag, so that the frame the mouse leaves hears DragLeave before the one it enters
// hears DragEnter. It never keeps a frame that left the container: the current frame is
// checked against the container at every step. Points are canvas points. The container
// and the host view are not owned. Main thread only.
class bdl_CContainerDropHandler : public qel_CDropHandler {
public:
    bdl_CContainerDropHandler(qel_CFrameView& host, bdl_CFrameContainer& container);

    bool DragEnter(qel_CDragClient& drag, const qel_CPoint& point) override;
    bool DragWithin(qel_CDragClient& drag, const qel_CPoint& point) override;
    // The frame's drop handler receives; an exception there counts as nothing received.
    bool Drop(qel_CDragClient& drag, const qel_CPoint& point) override;
    void DragLeave(qel_CDragClient& drag) override;
    void ResetTarget() override;

    // The frame that has the drag (null for none).
    bdl_CComponentFrame* GetCurrentFrame() const;
    // With Option (0x800) among the modifiers, drop actions 1 and 2 change places; other
    // actions and modifiers pass unchanged.
    static int32_t AdjustDropAction(int32_t action, uint16_t modifiers);

private:
    bdl_CFrameContainer& mContainer;
    bdl_CComponentFrame* mCurrent = nullptr;
};

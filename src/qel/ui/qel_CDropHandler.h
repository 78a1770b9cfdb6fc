// qel_CDropHandler: routes the drags that pass over a frame view to the drop target under
// the mouse.
#pragma once

#include "qel_CPoint.h"

class qel_CDragClient;
class qel_CFrameView;
class qel_MDroppable;

// The target at a point is the innermost view there that is a drop target
// (qel_MDroppableView) and accepts every item of the drag, found walking up from the
// deepest view under the point. The handler follows the mouse from target to target.
// Points are in the window's canvas coordinates. The frame view and the targets are not
// owned; a target must not be destroyed while a drag is over it. Main thread only.
class qel_CDropHandler {
public:
    explicit qel_CDropHandler(qel_CFrameView& frame) : mFrame(frame) {}
    virtual ~qel_CDropHandler() = default;
    qel_CDropHandler(const qel_CDropHandler&) = delete;
    qel_CDropHandler& operator=(const qel_CDropHandler&) = delete;

    // The target's answer; false without a target.
    virtual bool DragEnter(qel_CDragClient& drag, const qel_CPoint& point);
    // A new target is entered (the old one left); the same one hears DragWithin.
    virtual bool DragWithin(qel_CDragClient& drag, const qel_CPoint& point);
    // The target's ReceiveDrag; false without a target or when receiving throws (nothing
    // escapes). The handler forgets its target afterwards.
    virtual bool Drop(qel_CDragClient& drag, const qel_CPoint& point);
    virtual void DragLeave(qel_CDragClient& drag);
    virtual void ResetTarget() { mTarget = nullptr; }

    qel_MDroppable* GetTarget() const { return mTarget; }
    qel_MDroppable* FindTarget(qel_CDragClient& drag, const qel_CPoint& point) const;

private:
    qel_CFrameView& mFrame;
    qel_MDroppable* mTarget = nullptr;
};

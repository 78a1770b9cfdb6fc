/*
 * Translates a drag's enter, move, drop and leave events into calls on the view that should
 * receive them. FindTarget is run afresh on enter, move and drop, and mTarget remembers who was
 * last told, so that a change of view can be reported to the old target. Drop and DragLeave both
 * end with no target.
 */
#include "qel_CDropHandler.h"

#include "qel_CFrameView.h"
#include "qel_MDroppable.h"

qel_MDroppable* qel_CDropHandler::FindTarget(qel_CDragClient& drag, const qel_CPoint& point) const
{
    qel_CPoint inFrame = point;
    // Converts a copy; the targets are still handed the original point in window coordinates.
    mFrame.WindowToFrame(inFrame);
    qel_CView* view = mFrame.FindDeepestSubviewAt(inFrame, true);
    // The search may find no subview although the point is inside the frame view, which then
    // becomes the start of the walk and can be a target itself.
    if (view == nullptr && mFrame.ContainsPoint(inFrame)) {
        view = &mFrame;
    }
    for (; view != nullptr; view = view->GetSuperView()) {
        auto* target = dynamic_cast<qel_MDroppableView*>(view);
        // A view that refuses even one item is passed over, and the search goes on with its super
        // view.
        if (target != nullptr && target->CanAcceptAllItems(drag)) {
            return target;
        }
    }
    return nullptr;
}

bool qel_CDropHandler::DragEnter(qel_CDragClient& drag, const qel_CPoint& point)
{
    mTarget = FindTarget(drag, point);
    return mTarget != nullptr && mTarget->DragEnter(drag, point);
}

bool qel_CDropHandler::DragWithin(qel_CDragClient& drag, const qel_CPoint& point)
{
    qel_MDroppable* target = FindTarget(drag, point);
    if (target != mTarget) {
        if (mTarget != nullptr) {
            // The old target leaves before the new one enters, so two targets are not active at
            // once.
            mTarget->DragLeave(drag);
        }
        mTarget = target;
        return mTarget != nullptr && mTarget->DragEnter(drag, point);
    }
    return mTarget != nullptr && mTarget->DragWithin(drag, point);
}

bool qel_CDropHandler::Drop(qel_CDragClient& drag, const qel_CPoint& point)
{
    bool result = false;
    try {
        qel_MDroppable* target = FindTarget(drag, point);
        // The mouse may have reached another view since the last move. The old target is told to
        // leave, and the new one receives the drop without a DragEnter.
        if (target != nullptr && target != mTarget && mTarget != nullptr) {
            mTarget->DragLeave(drag);
        }
        if (target != nullptr) {
            result = target->ReceiveDrag(drag, point);
        }
    } catch (...) {
        // A drop that fails is a drop refused; the drag's source learns nothing more.
        result = false;
    }
    // Placed after the catch so that the target is forgotten when receiving throws as well.
    ResetTarget();
    return result;
}

void qel_CDropHandler::DragLeave(qel_CDragClient& drag)
{
    if (mTarget != nullptr) {
        mTarget->DragLeave(drag);
    }
    ResetTarget();
}

/*
 * Passes a drag over a container on to the drop handler of the frame under the pointer. mCurrent
 * remembers the frame entered last, and DragWithin turns a move between frames into a leave for
 * the old one and an enter for the new one. The frame may be removed during a drag, so later steps
 * read mCurrent through GetCurrentFrame.
 */
#include "bdl_CContainerDropHandler.h"

#include "bdl_CFrameContainer.h"
#include "bdl_CComponentFrame.h"

bdl_CContainerDropHandler::bdl_CContainerDropHandler(qel_CFrameView& host, bdl_CFrameContainer& container)
    : qel_CDropHandler(host), mContainer(container)
{
}

bdl_CComponentFrame* bdl_CContainerDropHandler::GetCurrentFrame() const
{
    // The container is asked about the pointer before anyone uses it; a frame it no longer holds
    // counts as none.
    return mContainer.ContainsFrame(mCurrent) ? mCurrent : nullptr;
}

int32_t bdl_CContainerDropHandler::AdjustDropAction(int32_t action, uint16_t modifiers)
{
    // With bit 0x0800 set, actions 1 and 2 trade places and others pass unchanged: 1 becomes 2, 3
    // stays 3.
    if ((modifiers & 0x0800) == 0)
        return action;
    if (action == 1)
        return 2;
    if (action == 2)
        return 1;
    return action;
}

bool bdl_CContainerDropHandler::DragEnter(qel_CDragClient& drag, const qel_CPoint& point)
{
    // Remembered even when the frame has no drop handler, so DragWithin over the same frame just
    // answers false.
    mCurrent = mContainer.FindFrameAtWindowPoint(point);
    if (mCurrent == nullptr || mCurrent->GetDropHandler() == nullptr)
        return false;
    return mCurrent->GetDropHandler()->DragEnter(drag, point);
}

bool bdl_CContainerDropHandler::DragWithin(qel_CDragClient& drag, const qel_CPoint& point)
{
    bdl_CComponentFrame* frame = mContainer.FindFrameAtWindowPoint(point);
    bdl_CComponentFrame* current = GetCurrentFrame();
    if (frame != nullptr && frame == current)
        return frame->GetDropHandler() != nullptr && frame->GetDropHandler()->DragWithin(drag, point);
    if (current != nullptr && current->GetDropHandler() != nullptr)
        current->GetDropHandler()->DragLeave(drag);
    // Recorded even when null, so coming back to the frame just left counts as a new enter.
    mCurrent = frame;
    if (frame == nullptr || frame->GetDropHandler() == nullptr)
        return false;
    return frame->GetDropHandler()->DragEnter(drag, point);
}

bool bdl_CContainerDropHandler::Drop(qel_CDragClient& drag, const qel_CPoint& point)
{
    bdl_CComponentFrame* frame = mContainer.FindFrameAtWindowPoint(point);
    bool received = false;
    if (frame != nullptr && frame->GetDropHandler() != nullptr) {
        // A drop can land on a frame the drag never entered; its handler gets DragEnter first, so
        // that it sees enter before drop.
        if (frame != GetCurrentFrame()) {
            if (bdl_CComponentFrame* current = GetCurrentFrame(); current != nullptr && current->GetDropHandler())
                current->GetDropHandler()->DragLeave(drag);
            frame->GetDropHandler()->DragEnter(drag, point);
        }
        // The frame's handler catches what its target throws and reports false.
        received = frame->GetDropHandler()->Drop(drag, point);
    }
    mCurrent = nullptr;
    return received;
}

void bdl_CContainerDropHandler::DragLeave(qel_CDragClient& drag)
{
    if (bdl_CComponentFrame* current = GetCurrentFrame(); current != nullptr && current->GetDropHandler() != nullptr)
        current->GetDropHandler()->DragLeave(drag);
    mCurrent = nullptr;
}

void bdl_CContainerDropHandler::ResetTarget()
{
    qel_CDropHandler::ResetTarget();
    // The frame is only forgotten here; its handler gets no DragLeave.
    mCurrent = nullptr;
}

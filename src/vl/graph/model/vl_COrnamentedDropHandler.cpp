/*
 * Wraps the base handler's routing of a drag so that extra targets are there while it crosses the
 * frame. A drop and a leave share one hide, which mShown keeps from running twice.
 */
#include "vl_COrnamentedDropHandler.h"

#include "qel_CFrameView.h"

vl_COrnamentedDropHandler::vl_COrnamentedDropHandler(qel_CFrameView& frame, vl_MOrnamentedFrame& ornaments)
    : qel_CDropHandler(frame), mFrameView(frame), mOrnaments(ornaments)
{
}

bool vl_COrnamentedDropHandler::DragEnter(qel_CDragClient& drag, const qel_CPoint& point)
{
    mOrnaments.ShowOrnaments(drag);
    mShown = true;
    // The plus views must be on the screen before the targets under the mouse are found.
    mFrameView.InvalidateFrame(true);
    return qel_CDropHandler::DragEnter(drag, point);
}

bool vl_COrnamentedDropHandler::Drop(qel_CDragClient& drag, const qel_CPoint& point)
{
    // The ornaments stay until the base has routed the drop, since one of them may be its target.
    const bool result = qel_CDropHandler::Drop(drag, point);
    Hide();
    return result;
}

void vl_COrnamentedDropHandler::DragLeave(qel_CDragClient& drag)
{
    qel_CDropHandler::DragLeave(drag);
    Hide();
}

void vl_COrnamentedDropHandler::Hide()
{
    if (!mShown)
        return;
    mShown = false;
    mOrnaments.HideOrnaments();
    mFrameView.InvalidateFrame(true);
}

// The frames of a page and drops through a frame's drop handler, for the tests of
// components on a page, with the program and without it.
#pragma once

#include "DropTestSupport.h"
#include "bdl_CComponentFrame.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CDropHandler.h"
#include "qel_CView.h"

#include <vector>

namespace vl_TestSupport {

// The page's frames of the class, back to front.
template <class Frame>
std::vector<Frame*> FramesOf(const bdl_COverlapFrameContainer& page)
{
    std::vector<Frame*> frames;
    for (bdl_CComponentFrame* frame = page.GetFirstFrame(); frame != nullptr; frame = page.GetFrameAfter(frame))
        if (auto* found = dynamic_cast<Frame*>(frame))
            frames.push_back(found);
    return frames;
}

// The backmost frame of the class on the page, or null.
template <class Frame>
Frame* FirstFrameOf(const bdl_COverlapFrameContainer& page)
{
    const std::vector<Frame*> frames = FramesOf<Frame>(page);
    return frames.empty() ? nullptr : frames.front();
}

// Drags into the frame at the canvas point and drops there, through the frame's drop
// handler; false when the frame refuses the drag or the drop.
inline bool DropAt(bdl_CComponentFrame& frame, const qel_CPoint& point, CItemsDrag& drag)
{
    qel_CDropHandler& handler = *frame.GetDropHandler();
    if (!handler.DragEnter(drag, point))
        return false;
    return handler.Drop(drag, point);
}

// The same at the centre of the view, a view of the frame.
inline bool DropOnCentre(bdl_CComponentFrame& frame, const qel_CView& view, CItemsDrag& drag)
{
    const qel_CRect bounds = view.GetLocalBounds();
    return DropAt(frame, view.LocalToCanvas(qel_CPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2)),
                  drag);
}

} // namespace vl_TestSupport

// What the frame trackers and the move-frame command need of a page that holds frames,
// and of the frames placed on it.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_CString.h"

#include <cstdint>

class qel_CFrameView;
class qel_MCommandOwner;

// A frame view placed on a page (a component's frame). A frame view that is not one has
// no size limits and never collapses.
class qel_MPlacedFrame {
public:
    virtual ~qel_MPlacedFrame() = default;
    virtual void GetSizeLimits(qel_CPoint& minimum, qel_CPoint& maximum) const = 0;
    virtual bool IsCollapsed() const = 0;
    virtual void Collapse() = 0;
    virtual void Expand(const qel_CPoint& size) = 0;
    // Names the frame on its page, so that commands find it again after it was rebuilt.
    virtual int32_t GetFrameID() const = 0;
    // The frame's component as the undo texts name it.
    virtual qel_CString GetDisplayName() const = 0;
};

// The page that moves and resizes its frames (their root frame views, placed on the
// window's canvas). Main thread only.
class qel_MFrameContainer {
public:
    virtual ~qel_MFrameContainer() = default;
    // The page's bounds in canvas coordinates.
    virtual qel_CRect GetBoundsInCanvas() const = 0;
    // How far the page is scrolled.
    virtual qel_CPoint GetScrollPosition() const = 0;
    // Moves the frame's top-left to the canvas point and redraws.
    virtual void MoveFrame(qel_CFrameView& frame, const qel_CPoint& canvasTopLeft) = 0;
    // Resizes the frame within its limits; answers the size it set.
    virtual qel_CPoint ResizeFrame(qel_CFrameView& frame, const qel_CPoint& size) = 0;
    // The frame with the id, or none when it is gone.
    virtual qel_CFrameView* FindFrame(int32_t frameId) = 0;
    // Where the page's commands are recorded.
    virtual qel_MCommandOwner* GetCommandOwner() = 0;
    // Brings the page up to date after a command changed a frame.
    virtual void FrameChanged(qel_CFrameView& frame) = 0;
};

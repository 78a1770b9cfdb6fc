// vl_CAutoScroller: scrolling a window while the mouse is dragged near its edge.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"

#include <cstdint>

// What the auto-scroller needs of a scrolled window: the visible area, in the coordinates
// of the points it is given, and a line scroll in each direction.
class vl_MScrollTarget {
public:
    // One axis's request: a line towards the start, a line towards the end, or none.
    enum EStep : uint8_t { kLineUp = 0, kLineDown = 1, kNone = 0xFF };

    virtual ~vl_MScrollTarget() = default;
    // The visible area; points inside it near its edge scroll.
    virtual qel_CRect GetClientRect() const = 0;
    // With perform false, only whether the window can scroll so; with perform true,
    // scrolls one line on each axis whose step is not kNone and answers whether it could.
    virtual bool Scroll(EStep horizontal, EStep vertical, bool perform) = 0;
};

// One per tracking gesture (a value on the tracker's side). A point inside the visible
// area but within kZone pixels of its edge names a scroll zone (a horizontal and a
// vertical step; the corners scroll both ways in one call). The first scroll comes
// kStartDelay ms after the mouse entered a zone, then one line every kRepeat ms while it
// stays there; moving into another zone, or out of every zone, restarts the wait. Time
// comes from the installed clock (qel_MClock), so tests drive it. Main thread.
class vl_CAutoScroller {
public:
    static constexpr int32_t kZone = 11;
    static constexpr uint32_t kStartDelay = 650;
    static constexpr uint32_t kRepeat = 75;

    // Answers true while the point is in a zone the target can scroll towards, whether or
    // not this call scrolled; false otherwise (and the wait starts again). The point is
    // truncated toward zero first.
    bool AutoScroll(vl_MScrollTarget& target, const qel_CPoint& point);

    // The zone's code: the horizontal step in the low byte, the vertical one in the high
    // byte; 0xFFFF outside every zone.
    static uint16_t ZoneCode(const qel_CRect& client, int32_t x, int32_t y);

private:
    uint16_t mLastCode = 0xFFFF;
    uint32_t mStartTick = 0;
    uint32_t mDelay = kStartDelay;
};

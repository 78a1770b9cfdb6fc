/*
 * Turns a drag position into a zone code and scrolls the target when the position has stayed in
 * that zone long enough. Nothing runs by itself: the tracker has to call AutoScroll repeatedly,
 * also while the mouse rests, and the object carries the last code, the start tick and the current
 * delay between calls.
 */
#include "vl_CAutoScroller.h"

#include "qel_UClock.h"

#include <cmath>

namespace {
bool Contains(const qel_CRect& r, int32_t x, int32_t y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The clock's milliseconds as a 32-bit tick count: differences are taken modulo 2^32, so
// the count wrapping around does not stop the scrolling.
uint32_t Now()
{
    const double ms = std::floor(qel_UClock::GetMilliseconds());
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(ms)));
}
} // namespace

uint16_t vl_CAutoScroller::ZoneCode(const qel_CRect& client, int32_t x, int32_t y)
{
    const qel_CRect inner(client.left + kZone, client.top + kZone, client.right - kZone, client.bottom - kZone);
    if (!Contains(client, x, y) || Contains(inner, x, y))
        return 0xFFFF;
    uint8_t horizontal = vl_MScrollTarget::kNone;
    if (x < inner.left)
        horizontal = vl_MScrollTarget::kLineUp;
    else if (x >= inner.right)
        horizontal = vl_MScrollTarget::kLineDown;
    uint8_t vertical = vl_MScrollTarget::kNone;
    if (y < inner.top)
        vertical = vl_MScrollTarget::kLineUp;
    else if (y >= inner.bottom)
        vertical = vl_MScrollTarget::kLineDown;
    // For a client of 0 to 100 on both axes the inner area is 11 to 89: (5, 50) gives 0xFF00 and
    // (95, 95) gives 0x0101.
    return static_cast<uint16_t>(horizontal | (vertical << 8));
}

bool vl_CAutoScroller::AutoScroll(vl_MScrollTarget& target, const qel_CPoint& point)
{
    const auto x = static_cast<int32_t>(std::trunc(point.x));
    const auto y = static_cast<int32_t>(std::trunc(point.y));
    uint16_t code = ZoneCode(target.GetClientRect(), x, y);
    const auto horizontal = static_cast<vl_MScrollTarget::EStep>(code & 0xFF);
    const auto vertical = static_cast<vl_MScrollTarget::EStep>(code >> 8);
    if (code != 0xFFFF && !target.Scroll(horizontal, vertical, false))
        code = 0xFFFF;
    if (code == 0xFFFF) {
        mLastCode = 0xFFFF;
        return false;
    }
    const uint32_t now = Now();
    if (code != mLastCode) {
        mStartTick = now;
        mDelay = kStartDelay;
    }
    if (static_cast<uint32_t>(now - mStartTick) > mDelay) {
        target.Scroll(horizontal, vertical, true);
        // Counting from now rather than from the missed deadline means a late call scrolls one
        // line, with no burst to catch up.
        mStartTick = now;
        mDelay = kRepeat;
    }
    mLastCode = code;
    return true;
}

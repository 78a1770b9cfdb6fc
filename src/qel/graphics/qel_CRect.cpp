/*
 * Computes containment, overlap, insetting, alignment, handle hits and free places for rectangles
 * of doubles. The alignment functions work out each axis separately and finish in MoveTo or Set,
 * and AlignBestFit only picks a code for AlignWithin to carry out. Intersect reduces an empty
 * result to the null rectangle, and FindFreePlace relies on that to recognise a free position.
 * Nothing is kept between calls; results go into the rectangle itself, a reference argument or the
 * return value.
 */
#include "qel_CRect.h"

#include <algorithm>
#include <cmath>
#include <utility>

void qel_CRect::Set(double inLeft, double inTop, double inRight, double inBottom)
{
    left = inLeft;
    top = inTop;
    right = inRight;
    bottom = inBottom;
}

qel_CRect qel_CRect::FromCorners(const qel_CPoint& a, const qel_CPoint& b)
{
    return qel_CRect(a.x, a.y, b.x, b.y);
}

bool qel_CRect::Equals(const qel_CRect& other) const
{
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
}

bool qel_CRect::IsNull() const
{
    return left == 0.0 && top == 0.0 && right == 0.0 && bottom == 0.0;
}

bool qel_CRect::IsFinite() const
{
    return std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom);
}

bool qel_CRect::Contains(const qel_CPoint& point) const
{
    return left <= point.x && point.x <= right && top <= point.y && point.y <= bottom;
}

bool qel_CRect::ContainsRect(const qel_CRect& other) const
{
    if (other.IsEmpty()) {
        return true;
    }
    if (IsEmpty()) {
        return false;
    }
    // Two corners are enough because other is not empty here, so its remaining corners lie between
    // them. Shared edges count as inside: a non-empty rectangle contains itself.
    return Contains(other.TopLeft()) && Contains(other.BottomRight());
}

bool qel_CRect::Intersects(const qel_CRect& other) const
{
    if (IsEmpty() || other.IsEmpty()) {
        return false;
    }
    return std::max(left, other.left) < std::min(right, other.right) &&
           std::max(top, other.top) < std::min(bottom, other.bottom);
}

void qel_CRect::Intersect(const qel_CRect& other)
{
    if (other.left > left) {
        left = other.left;
    }
    if (other.top > top) {
        top = other.top;
    }
    if (other.right < right) {
        right = other.right;
    }
    if (other.bottom < bottom) {
        bottom = other.bottom;
    }
    // Sides that only touch end up equal, as 0..10 with 10..20 gives 10..10, and that counts as
    // empty. Clearing lets callers test the result with IsNull.
    if (IsEmpty()) {
        Clear();
    }
}

void qel_CRect::MoveTo(double x, double y)
{
    const double width = GetWidth();
    const double height = GetHeight();
    Set(x, y, x + width, y + height);
}

void qel_CRect::CenterOn(const qel_CRect& other)
{
    const qel_CPoint centre = other.GetCenter();
    MoveTo(centre.x - GetWidth() / 2.0, centre.y - GetHeight() / 2.0);
}

qel_CPoint qel_CRect::GetCenter() const
{
    return qel_CPoint((left + right) / 2.0, (top + bottom) / 2.0);
}

namespace {

// One pair of opposite sides: moved inward when the span allows it, else both collapse
// onto the old midpoint.
void InsetPair(double& low, double& high, double lowAmount, double highAmount)
{
    // For 0..10, amounts 3 and 4 give 3..6, while 6 and 6 give 5..5. The comparison is strict, so
    // 5 and 5 also take the midpoint branch, and a reversed pair collapses even with amounts of 0.
    if (high - low > lowAmount + highAmount) {
        low += lowAmount;
        high -= highAmount;
    } else {
        const double middle = (low + high) / 2.0;
        low = middle;
        high = middle;
    }
}

} // namespace

void qel_CRect::Inset(double l, double t, double r, double b)
{
    // The pairs are independent: a rectangle too narrow but tall enough becomes a vertical line
    // whose top and bottom are still inset.
    InsetPair(left, right, l, r);
    InsetPair(top, bottom, t, b);
}

qel_CRect qel_CRect::FromMacRect(const qel_SPixelRect& rect)
{
    return qel_CRect(rect.left, rect.top, rect.right, rect.bottom);
}

qel_SPixelRect qel_CRect::ToMacRect() const
{
    // Each side is truncated on its own, so the pixel size can differ from the real one:
    // 10.9..20.1 is 9.2 wide but becomes 10..20.
    return qel_SPixelRect{ToPixelCoordinate(top), ToPixelCoordinate(left), ToPixelCoordinate(bottom),
                          ToPixelCoordinate(right)};
}

void qel_CRect::Transpose()
{
    // Swapping within each corner turns (1, 2, 5, 9) into (2, 1, 9, 5). The Normalize step matters
    // only for a rectangle that was reversed.
    std::swap(left, top);
    std::swap(right, bottom);
    qel_CPoint topLeft = TopLeft();
    qel_CPoint bottomRight = BottomRight();
    qel_CPoint::Normalize(topLeft, bottomRight);
    *this = FromCorners(topLeft, bottomRight);
}

void qel_CRect::Align(const qel_CPoint& anchor, uint16_t code, qel_CRect& rect)
{
    const double width = rect.GetWidth();
    const double height = rect.GetHeight();
    double x = rect.left;
    // Each nibble is decided alone. Code 0x24 with anchor (50, 50) and a 10 x 6 rectangle centres
    // it horizontally, x = 45, and puts its bottom on the anchor, y = 44.
    switch (code & 0x0F) {
    case 0: break;
    case 2: x = anchor.x - width; break;
    case 4:
    case 8: x = anchor.x - width / 2.0; break;
    default: x = anchor.x; break;
    }
    double y = rect.top;
    switch (code & 0xF0) {
    case 0x00: break;
    case 0x20: y = anchor.y - height; break;
    case 0x40:
    case 0x80: y = anchor.y - height / 2.0; break;
    default: y = anchor.y; break;
    }
    rect.MoveTo(x, y);
}

namespace {

// One axis of AlignWithin: the new low coordinate and extent for a part of the code
// (after shifting the vertical part into the low nibble).
void AlignAxisWithin(int part, double containerLow, double containerHigh, double& low, double& extent)
{
    // In a container 0..100 an extent of 20 starts at 80 for part 2 and at 40 for part 4; part 8
    // starts at 0 and sets the extent to 100. An extent of 120 centred starts at -10, sticking out
    // equally at both ends.
    switch (part) {
    case 1: low = containerLow; break;
    case 2: low = containerHigh - extent; break;
    case 4: low = (containerLow + containerHigh) / 2.0 - extent / 2.0; break;
    case 8:
        low = containerLow;
        extent = containerHigh - containerLow;
        break;
    default: break;
    }
}

} // namespace

void qel_CRect::AlignWithin(const qel_CRect& container, uint16_t code, qel_CRect& rect)
{
    double x = rect.left;
    double width = rect.GetWidth();
    AlignAxisWithin(code & 0x0F, container.left, container.right, x, width);
    double y = rect.top;
    double height = rect.GetHeight();
    // The shift lets one helper serve both axes: 0x80 arrives as 8, the stretching case.
    AlignAxisWithin((code & 0xF0) >> 4, container.top, container.bottom, y, height);
    rect.Set(x, y, x + width, y + height);
}

void qel_CRect::AlignBestFit(const qel_CRect& container, uint16_t codeA, uint16_t codeB, qel_CRect& rect)
{
    // Equal sizes take codeA, as the comparison is strict. For a 100 x 20 container and a 40 x 30
    // rectangle with codeA 0x88 and codeB 0x44, the mix is 0x84: centred across, stretched down to
    // a height of 20.
    const uint16_t horizontal = (container.GetWidth() > rect.GetWidth() ? codeB : codeA) & 0x0F;
    const uint16_t vertical = (container.GetHeight() > rect.GetHeight() ? codeB : codeA) & 0xF0;
    AlignWithin(container, static_cast<uint16_t>(horizontal | vertical), rect);
}

int32_t qel_CRect::FindHandle(const qel_CRect& rect, const qel_CPoint& point, double a, double b)
{
    const double l = rect.left;
    const double t = rect.top;
    const double r = rect.right;
    const double bm = rect.bottom;
    const qel_CPoint centre = rect.GetCenter();
    const double cx = centre.x;
    const double cy = centre.y;
    struct SArea {
        qel_CRect area;
        int32_t code;
    };
    // In testing order: corners (each in both orientations), middles, then edges.
    const SArea areas[] = {
        {{l, t, l + a, t + b}, 2},           {{l, t, l + b, t + a}, 2},
        {{r - a, t, r, t + b}, 4},           {{r - b, t, r, t + a}, 4},
        {{r - a, bm - b, r, bm}, 8},         {{r - b, bm - a, r, bm}, 8},
        {{l, bm - b, l + a, bm}, 10},        {{l, bm - a, l + b, bm}, 10},
        {{cx - a, t, cx + a, t + a}, 3},     {{r - a, cy - a, r, cy + a}, 6},
        {{cx - a, bm - a, cx + a, bm}, 9},   {{l, cy - a, l + a, cy + a}, 12},
        {{l, t, r, t + a}, 1},               {{r - a, t, r, bm}, 5},
        {{l, bm - a, r, bm}, 7},             {{l, t, l + a, bm}, 11},
    };
    // The first match wins, so the order of the table decides where areas overlap. In a 100 x 50
    // rectangle at the origin with a = 4 and b = 10, (2, 8) gives corner 2, (2, 25) gives middle
    // 12 and (2, 15) gives only edge 11. With the edges listed first, they would hide the corners
    // and middles.
    for (const SArea& entry : areas) {
        if (entry.area.Contains(point)) {
            return entry.code;
        }
    }
    return 0;
}

bool qel_CRect::FindFreePlace(const qel_CPoint& size, const std::vector<qel_CRect>& occupied, qel_CPoint& place,
                              double rightLimit, const qel_CPoint& start, double marginX, double marginY,
                              const qel_CPoint& step, double x0)
{
    // Here start is returned without being checked against rightLimit.
    if (occupied.empty()) {
        place = start;
        return true;
    }
    // Written as negations so that a NaN step is refused as well.
    if (!(step.x > 0.0) || !(step.y > 0.0)) {
        return false;
    }
    // The lower bound x0 + 1 lets later rows try x0 even when the size is wider than the limit:
    // width 300, limit 200 and x0 = 10 give xMax = 11. When start.x is already at or past xMax,
    // the first row tries nothing.
    const double xMax = std::max(x0 + 1.0, rightLimit - size.x);
    double y = start.y;
    double x = start.x;
    while (y < 10000.0) {
        while (x < xMax) {
            // The margins only widen the tested area; the place reported is the bare (x, y).
            qel_CRect candidate(x - marginX, y - marginY, x + size.x + marginX, y + size.y + marginY);
            bool free = true;
            for (const qel_CRect& taken : occupied) {
                qel_CRect overlap = candidate;
                overlap.Intersect(taken);
                if (!overlap.IsNull()) {
                    free = false;
                    break;
                }
            }
            if (free) {
                place = qel_CPoint(x, y);
                return true;
            }
            x += step.x;
        }
        y += step.y;
        // Later rows begin at x0, so start.x affects the first row only.
        x = x0;
    }
    return false;
}

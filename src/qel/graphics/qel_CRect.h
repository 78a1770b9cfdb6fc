// qel_CRect: a rectangle in real-valued drawing coordinates, with the geometry the views
// use to place, align, hit-test and lay out rectangles.
#pragma once

#include "qel_CPoint.h"

#include <cstdint>
#include <limits>
#include <vector>

// A pixel rectangle as the platform takes it (top, left, bottom, right).
struct qel_SPixelRect {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;
    bool operator==(const qel_SPixelRect&) const = default;
};

// Four doubles: left, top, right, bottom, stored as given (never reordered). A rectangle
// is empty when left >= right or top >= bottom; the null rectangle is all four 0, and
// intersection and union store it for an empty result. Drawing treats a rectangle as
// half-open (pixels from left up to, not including, right); Contains is inclusive on all
// four edges. Nothing here throws; NaN coordinates fall through the comparisons (Equals
// and Contains are then false). A plain value: copy freely, any thread.
class qel_CRect {
public:
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    constexpr qel_CRect() = default;
    constexpr qel_CRect(double inLeft, double inTop, double inRight, double inBottom)
        : left(inLeft), top(inTop), right(inRight), bottom(inBottom) {}

    void Set(double inLeft, double inTop, double inRight, double inBottom);
    // left = a.x, top = a.y, right = b.x, bottom = b.y.
    static qel_CRect FromCorners(const qel_CPoint& a, const qel_CPoint& b);
    qel_CPoint TopLeft() const { return qel_CPoint(left, top); }
    qel_CPoint BottomRight() const { return qel_CPoint(right, bottom); }
    double GetWidth() const { return right - left; }
    double GetHeight() const { return bottom - top; }

    void Clear() { *this = qel_CRect(); }
    bool IsEmpty() const { return left >= right || top >= bottom; }
    bool Equals(const qel_CRect& other) const;
    bool IsNull() const;
    // None of the four values is NaN or infinite.
    bool IsFinite() const;
    bool Contains(const qel_CPoint& point) const;
    // True when other is empty, even when this rectangle is empty too; otherwise both
    // corners of other must lie inside this non-empty rectangle.
    bool ContainsRect(const qel_CRect& other) const;
    // Overlap of positive area; rectangles that only touch do not intersect.
    bool Intersects(const qel_CRect& other) const;
    // In place; an empty result becomes the null rectangle.
    void Intersect(const qel_CRect& other);
    // In place: nothing when other is empty, a copy of other when this one is empty, else
    // the smallest rectangle holding both. Inline, as Offset: a box's extent is the union
    // of every case's bounds.
    void Union(const qel_CRect& other)
    {
        if (other.IsEmpty())
            return;
        if (IsEmpty()) {
            *this = other;
            return;
        }
        if (other.left < left)
            left = other.left;
        if (other.top < top)
            top = other.top;
        if (other.right > right)
            right = other.right;
        if (other.bottom > bottom)
            bottom = other.bottom;
        if (IsEmpty())
            Clear();
    }

    void Offset(double dx, double dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Moves the top-left corner to (x, y), keeping width and height.
    void MoveTo(double x, double y);
    // Moves this rectangle so that its centre is other's centre.
    void CenterOn(const qel_CRect& other);
    qel_CPoint GetCenter() const;
    // Moves each side inward by its amount (negative amounts grow the rectangle). When a
    // pair of sides would meet or cross, both become the pair's old midpoint, so insetting
    // never reverses a rectangle: one too small collapses to a line through its centre.
    void Inset(double l, double t, double r, double b);

    static qel_CRect FromMacRect(const qel_SPixelRect& rect);
    // Each side by the 16-bit rule of ToPixelCoordinate.
    qel_SPixelRect ToMacRect() const;
    // Exchanges the roles of x and y, then orders the corners.
    void Transpose();

    // Alignment codes: the low nibble is the horizontal part, code & 0xF0 the vertical.
    // Align keeps rect's size and moves its top-left relative to the anchor: horizontal 0
    // keeps x, 2 puts the right edge on the anchor, 4 or 8 centres on it, any other value
    // puts the left edge on it; vertical 0x00, 0x20, 0x40/0x80 and the rest likewise. So
    // 0x11 puts the top-left on the anchor and 0x44 centres the rectangle on it.
    static void Align(const qel_CPoint& anchor, uint16_t code, qel_CRect& rect);
    // Places rect inside container: horizontal 1 left, 2 right, 4 centred, 8 stretched to
    // the container's width, other values unchanged; vertical 0x10 top, 0x20 bottom, 0x40
    // centred, 0x80 stretched.
    static void AlignWithin(const qel_CRect& container, uint16_t code, qel_CRect& rect);
    // Per axis, codeB's part when the container is larger than rect on that axis, else
    // codeA's; then AlignWithin.
    static void AlignBestFit(const qel_CRect& container, uint16_t codeA, uint16_t codeB, qel_CRect& rect);

    // The code of the grab handle of rect's frame under point: corners 2, 4, 8, 10
    // (top-left, top-right, bottom-right, bottom-left; an a x b box in either
    // orientation), middles 3, 6, 9, 12 and edges 1, 5, 7, 11 (a wide); 0 for none.
    static int32_t FindHandle(const qel_CRect& rect, const qel_CPoint& point, double a, double b);

    // Searches row by row, from start and then from x0 on each later row, for the first
    // top-left at which a rectangle of the given size, grown by marginX on the left and
    // right and marginY on the top and bottom, overlaps none of the occupied rectangles
    // (touching is no overlap). Positions advance by step; a row ends at
    // max(x0 + 1, rightLimit - size.x), the search at y = 10000. With no occupied
    // rectangles the answer is start itself. Returns false when no place was found, and
    // also when a step is not positive (such a search would never advance).
    static bool FindFreePlace(const qel_CPoint& size, const std::vector<qel_CRect>& occupied, qel_CPoint& place,
                              double rightLimit, const qel_CPoint& start, double marginX, double marginY,
                              const qel_CPoint& step, double x0);
};

inline constexpr qel_CRect ZeroRect{0.0, 0.0, 0.0, 0.0};
inline constexpr qel_CRect UndefinedRect{
    std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};

// Pixels of a port as the drawing tests check them: pictures as text, the bounds of the
// pixels that pass a test, and comparisons of whole ports.
#pragma once

#include "qel_CColor.h"
#include "qel_CGraphicsPort.h"
#include "qel_CRect.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

// A pixel rectangle from its left, top, right and bottom edges.
inline qel_SPixelRect PixelRect(int left, int top, int right, int bottom)
{
    return qel_SPixelRect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                          static_cast<int16_t>(right)};
}

// The pixels of rect (port coordinates) as text, one line a row: '.' white, '#' black,
// 'r' red, 'b' blue, 'g' green and '+' any other colour.
inline std::string Picture(const qel_CGraphicsPort& port, const qel_SPixelRect& rect)
{
    std::string text;
    for (int32_t v = rect.top; v < rect.bottom; ++v) {
        for (int32_t h = rect.left; h < rect.right; ++h) {
            const qel_CColor c = port.GetPixel(h, v);
            char mark = '+';
            if (c == qel_CColor::From8Bit(255, 255, 255)) {
                mark = '.';
            } else if (c == qel_CColor::From8Bit(0, 0, 0)) {
                mark = '#';
            } else if (c == qel_CColor::From8Bit(255, 0, 0)) {
                mark = 'r';
            } else if (c == qel_CColor::From8Bit(0, 0, 255)) {
                mark = 'b';
            } else if (c == qel_CColor::From8Bit(0, 255, 0)) {
                mark = 'g';
            }
            text += mark;
        }
        text += '\n';
    }
    return text;
}

inline std::string Picture(const qel_CGraphicsPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return Picture(port, PixelRect(left, top, right, bottom));
}

// The bounding box of the pixels in rect that pass the test; empty (all 0) when none do.
inline qel_SPixelRect BoundsWhere(const qel_CGraphicsPort& port, const qel_SPixelRect& rect,
                                  const std::function<bool(const qel_CColor&)>& test)
{
    int left = rect.right;
    int top = rect.bottom;
    int right = rect.left;
    int bottom = rect.top;
    for (int v = rect.top; v < rect.bottom; ++v) {
        for (int h = rect.left; h < rect.right; ++h) {
            if (test(port.GetPixel(h, v))) {
                left = std::min(left, h);
                right = std::max(right, h + 1);
                top = std::min(top, v);
                bottom = std::max(bottom, v + 1);
            }
        }
    }
    return left < right ? PixelRect(left, top, right, bottom) : qel_SPixelRect{};
}

// The same over the whole port.
inline qel_SPixelRect BoundsWhere(const qel_CGraphicsPort& port, const std::function<bool(const qel_CColor&)>& test)
{
    return BoundsWhere(port, port.GetBounds(), test);
}

// The bounding box of the pixels in rect that are not white; empty when all are.
inline qel_SPixelRect InkBoundsIn(const qel_CGraphicsPort& port, const qel_SPixelRect& rect)
{
    return BoundsWhere(port, rect, [](const qel_CColor& c) { return !(c == qel_CColor::From8Bit(255, 255, 255)); });
}

// The bounding box of the pixels that are not white; empty when all are.
inline qel_SPixelRect InkBounds(const qel_CGraphicsPort& port)
{
    return InkBoundsIn(port, port.GetBounds());
}

// Every pixel of two ports of the same size compares equal.
inline bool SamePixels(const qel_CGraphicsPort& a, const qel_CGraphicsPort& b)
{
    const qel_SPixelRect bounds = a.GetBounds();
    for (int v = bounds.top; v < bounds.bottom; ++v) {
        for (int h = bounds.left; h < bounds.right; ++h) {
            if (!(a.GetPixel(h, v) == b.GetPixel(h, v))) {
                return false;
            }
        }
    }
    return true;
}

inline std::ostream& operator<<(std::ostream& out, const qel_SPixelRect& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

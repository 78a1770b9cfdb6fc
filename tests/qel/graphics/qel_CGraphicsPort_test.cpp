#include "qel_CGraphicsPort.h"

#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// A distinct grey level per pixel of a 9 x 7 surface, so that a pixel that comes from the
// wrong place shows.
qel_CColor Shade(int32_t x, int32_t y)
{
    const auto level = static_cast<uint16_t>((y * 9 + x) * 1000);
    return qel_CColor(level, level, level);
}

void Paint(CMemoryPort& port)
{
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 9; ++x)
            port.SetPixel(x, y, Shade(x, y));
}

// Shifts of a rect inside the surface and of one cut by it: each direction, both axes at
// once, a one-pixel shift, a shift one short of the rect's size, and shifts as large as it
// (nothing moves). Checked against a plain model: inside the rect a pixel takes the old
// value at (x + dx, y + dy) when that lies inside the rect too, and keeps its own
// otherwise; outside the rect nothing changes.
TEST(QelGraphicsPort, ScrollPixelsMovesThePixelsInsideTheRectAsAPlainModelSays)
{
    struct SRow {
        const char* name;
        qel_SPixelRect rect; // top, left, bottom, right
        int32_t dx;
        int32_t dy;
    };
    const SRow rows[] = {
        {"up", {1, 1, 6, 8}, 0, 2},
        {"down", {1, 1, 6, 8}, 0, -2},
        {"left", {1, 1, 6, 8}, 3, 0},
        {"right", {1, 1, 6, 8}, -3, 0},
        {"diagonal", {1, 1, 6, 8}, 2, -1},
        {"one pixel", {0, 0, 7, 9}, 0, 1},
        {"one short of the height", {1, 1, 6, 8}, 0, 4},
        {"as high as the rect", {1, 1, 6, 8}, 0, 5},
        {"as wide as the rect", {1, 1, 6, 8}, -7, 0},
        {"cut by the surface", {-2, 3, 12, 20}, 1, 1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CMemoryPort port(9, 7);
        Paint(port);
        port.TakeDirtyRect();
        port.ScrollPixels(row.rect, row.dx, row.dy);
        const int32_t left = std::max<int32_t>(row.rect.left, 0);
        const int32_t top = std::max<int32_t>(row.rect.top, 0);
        const int32_t right = std::min<int32_t>(row.rect.right, 9);
        const int32_t bottom = std::min<int32_t>(row.rect.bottom, 7);
        const bool moves = std::abs(row.dx) < right - left && std::abs(row.dy) < bottom - top;
        for (int32_t y = 0; y < 7; ++y)
            for (int32_t x = 0; x < 9; ++x) {
                const auto inside = [&](int32_t h, int32_t v) {
                    return h >= left && h < right && v >= top && v < bottom;
                };
                const bool fromSource = moves && inside(x, y) && inside(x + row.dx, y + row.dy);
                const qel_CColor expected = fromSource ? Shade(x + row.dx, y + row.dy) : Shade(x, y);
                ASSERT_EQ(port.GetPixel(x, y), expected) << "at " << x << "," << y;
            }
        // What moved is marked for the screen; nothing when nothing moved.
        const qel_SPixelRect dirty = port.TakeDirtyRect();
        EXPECT_EQ(dirty.left < dirty.right, moves);
    }
}

} // namespace

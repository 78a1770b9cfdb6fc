#include "vl_UAdornment.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using vl_UAdornment::SRect;

void ExpectRect(const SRect& r, double left, double top, double right, double bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

// Squares of residuals: above the line (smaller row) to the left, below to the right, on
// the line nothing to draw, and nothing for a value that is not finite.
TEST(VlUAdornment, ResidualSquares)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct SRow {
        const char* name;
        double px, py, pp;
        bool drawn;
        SRect square;
    };
    const SRow rows[] = {
        {"10 pixels above the line", 50, 30, 40, true, {40, 30, 50, 40}},
        {"10 pixels below the line", 50, 40, 30, true, {50, 30, 60, 40}},
        {"on the line", 50, 40, 40, true, {50, 40, 50, 40}},
        {"missing y", 50, nan, 40, false, {}},
        {"prediction not finite", 50, 40, std::numeric_limits<double>::infinity(), false, {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SRect square{-1, -1, -1, -1};
        EXPECT_EQ(vl_UAdornment::ResidualSquare(row.px, row.py, row.pp, square), row.drawn);
        if (row.drawn)
            ExpectRect(square, row.square.left, row.square.top, row.square.right, row.square.bottom);
        else
            ExpectRect(square, -1, -1, -1, -1);
    }
    EXPECT_TRUE((SRect{50, 40, 50, 40}.IsEmpty()));
}

TEST(VlUAdornment, TraceDotIsSevenPixelsAroundThePoint)
{
    ExpectRect(vl_UAdornment::TraceDot(10, 20), 7, 17, 14, 24);
}

// A 40 x 10 label in a view of 0..200 by 0..100.
TEST(VlUAdornment, TraceLabelStaysInTheView)
{
    const SRect bounds{0, 0, 200, 100};
    struct SRow {
        const char* name;
        double x, y;
        SRect label;
    };
    const SRow rows[] = {
        {"middle", 100, 50, {107, 45, 147, 55}},
        {"near the top: down by half", 100, 2, {107, 2, 147, 12}},
        {"near the bottom: up by half", 100, 98, {107, 88, 147, 98}},
        {"near the right edge: to the left", 180, 50, {133, 45, 173, 55}},
        {"on the right edge", 200, 50, {153, 45, 193, 55}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const SRect label = vl_UAdornment::PlaceTraceLabel(bounds, row.x, row.y, 40, 10);
        ExpectRect(label, row.label.left, row.label.top, row.label.right, row.label.bottom);
    }
    // Too narrow to flip: the label stays right of the point.
    const SRect narrow{0, 0, 50, 100};
    ExpectRect(vl_UAdornment::PlaceTraceLabel(narrow, 30, 50, 40, 10), 37, 45, 77, 55);
    EXPECT_TRUE(vl_UAdornment::PlaceTraceLabel(bounds, 201, 50, 40, 10).IsEmpty()) << "outside";
    EXPECT_TRUE(vl_UAdornment::PlaceTraceLabel(bounds, 100, -1, 40, 10).IsEmpty());
}

} // namespace

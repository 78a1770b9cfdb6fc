/*
 * Checks the point arithmetic: turning doubles into 16-bit pixel coordinates, converting to and
 * from the pixel point, snapping to a grid, sorting and transposing a pair of points, and the
 * constant points. The rounding rules run through tables of named rows, and the row's name goes
 * into the trace so that a failure tells which input broke. No test relies on state left by
 * another.
 */
#include "qel_CPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

// The 16-bit rule: truncation toward zero inside the range, clamping at each end (each
// boundary and one step past it), NaN and infinities.
TEST(QelPoint, PixelCoordinateRule)
{
    struct SRow {
        const char* name;
        double value;
        int16_t expected;
    };
    const SRow rows[] = {
        {"positive fraction", 10.7, 10},
        {"small negative", -0.5, 0},
        {"negative fraction", -3.9, -3},
        {"just below the top", 32766.9, 32766},
        {"top", 32767.0, 32767},
        {"past the top", 40000.9, 32767},
        {"just above the bottom", -32767.9, -32767},
        {"bottom", -32768.0, -32768},
        {"past the bottom", -40000.0, -32768},
        {"NaN", kNaN, 0},
        {"plus infinity", kInf, 32767},
        {"minus infinity", -kInf, -32768},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ToPixelCoordinate(row.value), row.expected);
    }
}

TEST(QelPoint, MacPointPutsVerticalFirst)
{
    // The pixel point lists y before x: y -40000 clamps to -32768 and comes first, x 40000.9
    // clamps to 32767 and comes second.
    EXPECT_EQ(qel_CPoint(40000.9, -40000).ToMacPoint(), (qel_SPixelPoint{-32768, 32767}));
    EXPECT_EQ(qel_CPoint(-3.9, 3.9).ToMacPoint(), (qel_SPixelPoint{3, -3}));
    const qel_CPoint back = qel_CPoint::FromMacPoint(qel_SPixelPoint{7, -2});
    EXPECT_EQ(back.x, -2.0);
    EXPECT_EQ(back.y, 7.0);
}

// Snapping rounds halves to the even multiple, on each axis with its own step and origin.
TEST(QelPoint, SnapToGridRoundsHalvesToEven)
{
    struct SRow {
        const char* name;
        double value;
        double step;
        double origin;
        double expected;
    };
    // With an origin, the halves are counted from it: 18 lies 15 past origin 3, which is 1.5 steps
    // of 10, so it goes to 2 steps and lands on 3 + 20 = 23.
    const SRow rows[] = {
        {"1.5 steps goes up to 2", 15, 10, 0, 20},
        {"2.5 steps goes down to 2", 25, 10, 0, 20},
        {"0.5 steps goes down to 0", 5, 10, 0, 0},
        {"below half", 14, 10, 0, 10},
        {"above half", 16, 10, 0, 20},
        {"negative half", -15, 10, 0, -20},
        {"shifted origin", 18, 10, 3, 23},
        {"fractional step", 0.3, 0.25, 0, 0.25},
        {"zero step keeps the value", 17, 0, 3, 17},
        {"NaN step keeps the value", 17, kNaN, 3, 17},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Only x uses the row's step and origin; y keeps step 1 and origin 0, so mixing up the
        // axes would show.
        const qel_CPoint snapped = qel_CPoint::SnapToGrid(qel_CPoint(row.value, row.value),
                                                          qel_CPoint(row.step, 1), qel_CPoint(row.origin, 0));
        EXPECT_DOUBLE_EQ(snapped.x, row.expected);
        EXPECT_DOUBLE_EQ(snapped.y, std::nearbyint(row.value));
    }
}

TEST(QelPoint, NormalizeOrdersEachAxisAlone)
{
    qel_CPoint a(5, 1);
    qel_CPoint b(2, 8);
    qel_CPoint::Normalize(a, b);
    EXPECT_EQ(a.x, 2);
    EXPECT_EQ(a.y, 1);
    EXPECT_EQ(b.x, 5);
    EXPECT_EQ(b.y, 8);

    qel_CPoint c(1, 9);
    qel_CPoint d(4, 3);
    // Transposing swaps x and y inside each point and does not sort the pair: (1, 9) becomes (9,
    // 1) although the other point becomes (3, 4).
    TransposePoints(c, d);
    EXPECT_EQ(c.x, 9);
    EXPECT_EQ(c.y, 1);
    EXPECT_EQ(d.x, 3);
    EXPECT_EQ(d.y, 4);
}

TEST(QelPoint, GeometryConstants)
{
    EXPECT_EQ(ZeroPoint.x, 0.0);
    EXPECT_EQ(ZeroPoint.y, 0.0);
    // NaN compares unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(UndefinedPoint.x));
    EXPECT_TRUE(std::isnan(UndefinedPoint.y));
}

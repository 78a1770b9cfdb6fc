// The median-median line: its groups, its summary points and its degenerate inputs.

#include "vl_ULineFits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using vl_ULineFits::SPoint;

TEST(VlULineFits, MedianMedianLineOfSixPoints)
{
    // t = 2: groups {(1,1),(2,3)}, {(3,2),(4,4)}, {(5,5),(6,7)}; summary points (1.5, 2),
    // (3.5, 3), (5.5, 6); slope 1, intercept ((2 + 3 + 6) - (1.5 + 3.5 + 5.5)) / 3 = 1/6.
    std::vector<SPoint> points{{4, 4}, {1, 1}, {6, 7}, {2, 3}, {5, 5}, {3, 2}};
    double slope = 0;
    double intercept = 0;
    vl_ULineFits::MedianMedianLine(points, slope, intercept);
    EXPECT_DOUBLE_EQ(slope, 1.0);
    EXPECT_NEAR(intercept, 1.0 / 6.0, 1e-15);
}

TEST(VlULineFits, GroupSizesFollowTheRemainderOfThree)
{
    // Rows: m = 3k (equal groups), 3k + 1 (the middle takes the extra point) and 3k + 2
    // (the outer groups take one each). The points lie on y = 2x + 1 except one outlier in
    // the middle group, so the slope is 2 exactly and the outlier moves the intercept by a
    // third of the middle group's median shift.
    const struct {
        int m;
        size_t outerSize;
    } rows[] = {{5, 2}, {6, 2}, {7, 2}, {8, 3}, {9, 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m);
        std::vector<SPoint> points;
        for (int i = 0; i < row.m; ++i)
            points.push_back({static_cast<double>(i), 2.0 * i + 1.0});
        double slope = 0;
        double intercept = 0;
        vl_ULineFits::MedianMedianLine(points, slope, intercept);
        EXPECT_DOUBLE_EQ(slope, 2.0);
        EXPECT_DOUBLE_EQ(intercept, 1.0);

        // Lift every point of the middle group by 3: the intercept rises by 1 only when the
        // group sizes are as the row says.
        for (size_t i = row.outerSize; i < points.size() - row.outerSize; ++i)
            points[i].mY += 3.0;
        vl_ULineFits::MedianMedianLine(points, slope, intercept);
        EXPECT_DOUBLE_EQ(slope, 2.0);
        EXPECT_DOUBLE_EQ(intercept, 2.0);
    }
}

TEST(VlULineFits, OuterSummaryPointsUseMediansOfEachCoordinate)
{
    // The left group's median y comes from its y values sorted on their own: {(0, 9),
    // (1, 0), (2, 3)} has median x 1 and median y 3, not the y of the point at x = 1.
    std::vector<SPoint> points{{0, 9}, {1, 0}, {2, 3}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}};
    double slope = 0;
    double intercept = 0;
    vl_ULineFits::MedianMedianLine(points, slope, intercept);
    // Summary points (1, 3), (4, 4), (7, 7): slope 4/6, intercept (14 - 12 · 2/3) / 3 = 2.
    EXPECT_DOUBLE_EQ(slope, 4.0 / 6.0);
    EXPECT_DOUBLE_EQ(intercept, 2.0);
}

TEST(VlULineFits, TooFewPointsOrEqualXGiveNoLine)
{
    for (size_t m = 0; m <= 2; ++m) {
        SCOPED_TRACE(m);
        std::vector<SPoint> points(m, SPoint{1, 2});
        double slope = 0;
        double intercept = 0;
        vl_ULineFits::MedianMedianLine(points, slope, intercept);
        EXPECT_TRUE(std::isnan(slope));
        EXPECT_TRUE(std::isnan(intercept));
    }
    std::vector<SPoint> vertical{{2, 1}, {2, 5}, {2, 3}, {2, 8}};
    double slope = 0;
    double intercept = 0;
    vl_ULineFits::MedianMedianLine(vertical, slope, intercept);
    EXPECT_FALSE(std::isfinite(slope));
}

} // namespace

#include "vl_CDotPlaceIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

struct SDot {
    qel_CPoint centre;
    int32_t caseIndex;
};

// The plain answers: the first dot whose square holds the point, every centre in the rect.
int32_t FirstAt(const std::vector<SDot>& dots, const qel_CPoint& point, double radius, double side)
{
    for (size_t i = 0; i < dots.size(); ++i) {
        const qel_CPoint& c = dots[i].centre;
        if (qel_CRect(c.x - radius, c.y - radius, c.x - radius + side, c.y - radius + side).Contains(point))
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::vector<int32_t> CasesIn(const std::vector<SDot>& dots, const qel_CRect& rect)
{
    std::vector<int32_t> cases;
    for (const SDot& dot : dots)
        if (rect.Contains(dot.centre))
            cases.push_back(dot.caseIndex);
    std::sort(cases.begin(), cases.end());
    cases.erase(std::unique(cases.begin(), cases.end()), cases.end());
    return cases;
}

vl_CDotPlaceIndex Indexed(const std::vector<SDot>& dots, const qel_CRect& bounds, double radius, double side)
{
    vl_CDotPlaceIndex index;
    for (const SDot& dot : dots)
        index.Add(dot.centre, dot.caseIndex, dot.caseIndex * 0.5);
    index.Build(bounds, radius, side);
    return index;
}

} // namespace

// Every point of a grid over and around the bounds against the plain scan: crowded dots
// that overlap (the first added wins), dots beyond every edge and far away, dots on
// bucket edges, a dot without a place (NaN), stacks of one case position and whole-pixel
// and fractional radii.
TEST(VlDotPlaceIndex, AgreesWithAPlainScanEverywhere)
{
    struct SRow {
        const char* name;
        double radius;
        double side;
        int count;
    };
    const SRow rows[] = {
        {"point size 4", 2.0, 5.0, 400},
        {"point size 7", 3.5, 8.0, 300},
        {"smallest dots", 0.1, 1.0, 200},
        {"crowded", 1.0, 3.0, 1000},
    };
    const qel_CRect bounds(0, 0, 120, 80);
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::mt19937 generator(7);
        std::uniform_real_distribution<double> x(-20.0, 140.0);
        std::uniform_real_distribution<double> y(-20.0, 100.0);
        std::vector<SDot> dots;
        for (int i = 0; i < row.count; ++i)
            dots.push_back({qel_CPoint(x(generator), y(generator)), (i * 37) % row.count});
        // Beyond the reach of the random dots.
        dots.push_back({qel_CPoint(148.0, -28.0), 9000});
        dots.push_back({qel_CPoint(148.0, -28.0), 9001});
        dots.push_back({qel_CPoint(row.side * 3, row.side * 2), 9002});
        dots.push_back({qel_CPoint(1e9, -1e9), 9003});
        dots.push_back({qel_CPoint(NAN, 10.0), 9004});
        const vl_CDotPlaceIndex index = Indexed(dots, bounds, row.radius, row.side);
        int found = 0;
        for (double py = -30.0; py <= 110.0; py += 0.5) {
            for (double px = -30.0; px <= 150.0; px += 0.5) {
                const qel_CPoint point(px, py);
                const int32_t expected = FirstAt(dots, point, row.radius, row.side);
                ASSERT_EQ(index.FindFirstAt(point), expected) << px << ", " << py;
                found += expected != -1;
            }
        }
        EXPECT_GT(found, 0);
        EXPECT_EQ(index.FindFirstAt(qel_CPoint(148.0, -28.0)), row.count) << "the first of two dots on one place";
        EXPECT_EQ(index.FindFirstAt(qel_CPoint(1e9, -1e9)), row.count + 3) << "a dot far beyond the bounds";
        EXPECT_EQ(index.GetCaseIndex(row.count + 1), 9001);
        EXPECT_DOUBLE_EQ(index.GetValue(row.count + 1), 4500.5);
    }
}

// Rectangles against the plain scan: empty, one pixel, edges through dot centres, wider
// than the bounds, inside out (left past right: nothing), and a NaN edge.
TEST(VlDotPlaceIndex, CollectsTheCasesOfEveryCentreInARectangle)
{
    std::mt19937 generator(11);
    std::uniform_real_distribution<double> x(-10.0, 130.0);
    std::uniform_real_distribution<double> y(-10.0, 90.0);
    std::vector<SDot> dots;
    for (int i = 0; i < 2000; ++i)
        dots.push_back({qel_CPoint(std::round(x(generator)), std::round(y(generator))), (i * 13) % 1500});
    const vl_CDotPlaceIndex index = Indexed(dots, qel_CRect(0, 0, 120, 80), 2.0, 5.0);
    struct SRow {
        const char* name;
        qel_CRect rect;
    };
    const SRow rows[] = {
        {"empty", qel_CRect(50, 50, 50, 50)},
        {"one pixel", qel_CRect(30, 20, 31, 21)},
        {"edges on centres", qel_CRect(10, 10, 60, 40)},
        {"a strip", qel_CRect(0, 35, 120, 36)},
        {"beyond the bounds", qel_CRect(-1000, -1000, 1000, 1000)},
        {"inside out", qel_CRect(60, 40, 10, 10)},
        {"NaN edge", qel_CRect(NAN, 10, 60, 40)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(index.CollectCasesIn(row.rect), CasesIn(dots, row.rect));
    }
    EXPECT_EQ(index.CollectCasesIn(qel_CRect(-1000, -1000, 1000, 1000)).size(), 1500u) << "each case once";
}

// Nothing is found before a build, in an empty index, and after Clear.
TEST(VlDotPlaceIndex, EmptyIndexFindsNothing)
{
    vl_CDotPlaceIndex index;
    index.Add(qel_CPoint(5, 5), 1, 1.0);
    EXPECT_EQ(index.FindFirstAt(qel_CPoint(5, 5)), -1) << "not yet built";
    index.Build(qel_CRect(0, 0, 10, 10), 2.0, 5.0);
    EXPECT_EQ(index.FindFirstAt(qel_CPoint(5, 5)), 0);
    index.Clear();
    index.Build(qel_CRect(0, 0, 10, 10), 2.0, 5.0);
    EXPECT_EQ(index.GetCount(), 0);
    EXPECT_EQ(index.FindFirstAt(qel_CPoint(5, 5)), -1);
    EXPECT_TRUE(index.CollectCasesIn(qel_CRect(0, 0, 10, 10)).empty());
}

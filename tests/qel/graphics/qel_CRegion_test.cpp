/*
 * Checks pixel regions, whose shapes may have holes and separate parts. Union, intersection and
 * difference are compared with a plain grid of flags built from the same rectangles, so the
 * expected result never comes from the region code itself. Further tests cover data shared between
 * copies, the 16-bit limits of the plane, hit-testing and building a region row by row. Regions
 * are half-open: the right and bottom sides are the first coordinates outside.
 */
#include "qel_CRegion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace {

// A plain model of a region on a small grid: one flag per pixel of (-4, -4)-(20, 20).
constexpr int kMin = -4;
// The end is exclusive. Indices are shifted by kMin, so pixel -4 is entry 0 and pixel 19 is entry
// 23.
constexpr int kMax = 20;
using SGrid = std::array<std::array<bool, kMax - kMin>, kMax - kMin>;

// Asks the region about each pixel in turn. The grid is indexed by row first, while ContainsPixel
// takes the horizontal coordinate first.
SGrid ToGrid(const qel_CRegion& region)
{
    SGrid grid{};
    for (int v = kMin; v < kMax; ++v) {
        for (int h = kMin; h < kMax; ++h) {
            grid[v - kMin][h - kMin] = region.ContainsPixel(h, v);
        }
    }
    return grid;
}

// The rectangle must lie within kMin to kMax, because the indices are not checked; the shapes used
// below stay between -3 and 19.
SGrid RectGrid(int l, int t, int r, int b)
{
    SGrid grid{};
    for (int v = t; v < b; ++v) {
        for (int h = l; h < r; ++h) {
            grid[v - kMin][h - kMin] = true;
        }
    }
    return grid;
}

// Applies the operation flag by flag, so a set operation on regions becomes plain logic on two
// booleans.
SGrid Combine(const SGrid& a, const SGrid& b, const std::function<bool(bool, bool)>& op)
{
    SGrid grid{};
    for (size_t v = 0; v < grid.size(); ++v) {
        for (size_t h = 0; h < grid.size(); ++h) {
            grid[v][h] = op(a[v][h], b[v][h]);
        }
    }
    return grid;
}

} // namespace

// Union, intersection and difference of shapes built from rectangles, each checked pixel
// by pixel against the plain model: overlapping, touching, nested, disjoint and empty
// operands, and shapes with holes.
TEST(QelRegion, SetOperationsMatchAPixelModel)
{
    struct SRect {
        int l, t, r, b;
    };
    const std::vector<std::vector<SRect>> shapes = {
        {},
        {{0, 0, 5, 5}},
        {{3, 3, 9, 8}},
        {{5, 0, 10, 5}},                 // touches the first on its right
        {{1, 1, 3, 3}},                  // inside the first
        {{12, 12, 15, 19}},              // far away
        {{0, 0, 10, 2}, {0, 0, 2, 10}},  // an L
        {{-3, 6, 16, 7}, {6, -3, 7, 16}}, // a cross
    };
    // Builds the region and its model side by side from the same rectangles, returning the region
    // and filling the grid through the reference. An empty list gives an empty region and a
    // cleared grid.
    const auto build = [](const std::vector<SRect>& rects, SGrid& grid) {
        qel_CRegion region;
        grid = SGrid{};
        for (const SRect& r : rects) {
            region.Unite(qel_CRegion::FromRect(qel_CRect(r.l, r.t, r.r, r.b)));
            grid = Combine(grid, RectGrid(r.l, r.t, r.r, r.b), [](bool a, bool b) { return a || b; });
        }
        return region;
    };
    // Runs all ordered pairs, a shape with itself included, because difference depends on which
    // operand comes first.
    for (size_t i = 0; i < shapes.size(); ++i) {
        for (size_t j = 0; j < shapes.size(); ++j) {
            SCOPED_TRACE(testing::Message() << "shapes " << i << " and " << j);
            SGrid ga;
            SGrid gb;
            const qel_CRegion a = build(shapes[i], ga);
            const qel_CRegion b = build(shapes[j], gb);
            // Fatal on purpose: if an operand is already wrong, comparing the results built from
            // it would say nothing about the operations.
            ASSERT_EQ(ToGrid(a), ga);
            qel_CRegion u = a;
            u.Unite(b);
            EXPECT_EQ(ToGrid(u), Combine(ga, gb, [](bool x, bool y) { return x || y; }));
            qel_CRegion n = a;
            n.Intersect(b);
            EXPECT_EQ(ToGrid(n), Combine(ga, gb, [](bool x, bool y) { return x && y; }));
            qel_CRegion d = a;
            d.Subtract(b);
            EXPECT_EQ(ToGrid(d), Combine(ga, gb, [](bool x, bool y) { return x && !y; }));
            EXPECT_EQ(n.IsEmpty(), ToGrid(n) == SGrid{});
            // Equality must depend on the covered pixels alone, so a union that adds nothing has
            // to equal the first operand.
            EXPECT_EQ(u.Equals(a), ToGrid(u) == ga);
        }
    }
}

TEST(QelRegion, CopiesShareUntilOneChanges)
{
    qel_CRegion a = qel_CRegion::FromRect(qel_CRect(0, 0, 4, 4));
    EXPECT_FALSE(a.IsShared());
    a.Offset(qel_CPoint(1, 1));
    EXPECT_FALSE(a.IsShared());
    qel_CRegion b = a;
    EXPECT_TRUE(a.IsShared());
    // Changing b must give it data of its own. Afterwards a is the sole holder again and still
    // covers (1, 1, 5, 5), while b has lost the pixel (2, 2).
    b.Subtract(qel_CRegion::FromRect(qel_CRect(1, 1, 3, 3)));
    EXPECT_FALSE(a.IsShared());
    EXPECT_TRUE(a.Equals(qel_CRegion::FromRect(qel_CRect(1, 1, 5, 5))));
    EXPECT_FALSE(b.ContainsPixel(2, 2));
    // Assigning or intersecting a region with itself must not release or overwrite the data while
    // it is still being read.
    b = b;
    EXPECT_FALSE(b.ContainsPixel(2, 2));
    EXPECT_TRUE(b.ContainsPixel(4, 4));
    a.Intersect(a);
    EXPECT_TRUE(a.Equals(qel_CRegion::FromRect(qel_CRect(1, 1, 5, 5))));
}

TEST(QelRegion, RectanglesFollowTheSixteenBitRule)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct SRow {
        const char* name;
        qel_CRect rect;
        qel_CRect bounds;
    };
    // Sides are converted before emptiness is judged. In the fractions row top 2.5 becomes 2 and
    // bottom -0.5 becomes 0, so nothing is left and the bounds are all zero.
    const SRow rows[] = {
        {"plain", {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"fractions truncate", {1.9, 2.5, 3.99, -0.5}, {0, 0, 0, 0}},
        {"beyond the plane is clamped", {-1e6, -inf, 1e6, 40000}, {-32768, -32768, 32767, 32767}},
        {"empty", {5, 5, 5, 9}, {0, 0, 0, 0}},
        {"reversed", {9, 5, 5, 9}, {0, 0, 0, 0}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CRegion region = qel_CRegion::FromRect(row.rect);
        EXPECT_TRUE(region.GetBounds().Equals(row.bounds));
        EXPECT_EQ(region.IsEmpty(), row.bounds.IsEmpty());
    }
}

TEST(QelRegion, OffsetTruncatesAndStopsAtThePlaneEdge)
{
    qel_CRegion region = qel_CRegion::FromRect(qel_CRect(0, 0, 4, 4));
    region.Offset(qel_CPoint(0.9, -0.9));
    EXPECT_TRUE(region.GetBounds().Equals(qel_CRect(0, 0, 4, 4)));
    region.Offset(qel_CPoint(-2.5, 3));
    EXPECT_TRUE(region.GetBounds().Equals(qel_CRect(-2, 3, 2, 7)));
    // The left side moves from -2 to 32765, but the right would reach 32769 and stops at 32767, so
    // the region shrinks from 4 columns to 2. The next offset pushes both sides to the limit and
    // leaves nothing.
    region.Offset(qel_CPoint(32767, 0));
    EXPECT_TRUE(region.GetBounds().Equals(qel_CRect(32765, 3, 32767, 7)));
    region.Offset(qel_CPoint(100, 0));
    EXPECT_TRUE(region.IsEmpty());
}

TEST(QelRegion, PointsAndRectanglesMeetingTheRegion)
{
    qel_CRegion ring = qel_CRegion::FromRect(qel_CRect(0, 0, 6, 6));
    ring.Subtract(qel_CRegion::FromRect(qel_CRect(2, 2, 4, 4)));
    EXPECT_TRUE(ring.Contains(qel_CPoint(0, 0)));
    // A point belongs to the pixel it truncates to: (5.9, 5.9) lies in pixel (5, 5), the last one
    // inside, while x 6 is already outside.
    EXPECT_TRUE(ring.Contains(qel_CPoint(5.9, 5.9)));
    EXPECT_FALSE(ring.Contains(qel_CPoint(6, 0)));
    EXPECT_FALSE(ring.Contains(qel_CPoint(3, 3)));
    // This rectangle fills the hole exactly, so bounds alone would give the wrong answer; the next
    // one reaches pixel (4, 4) of the ring.
    EXPECT_FALSE(ring.IntersectsRect(qel_CRect(2, 2, 4, 4)));
    EXPECT_TRUE(ring.IntersectsRect(qel_CRect(3, 3, 5, 5)));
    EXPECT_FALSE(ring.IntersectsRect(qel_CRect(6, 0, 9, 9)));
    EXPECT_FALSE(ring.IntersectsRect(qel_CRect(1, 1, 1, 5)));
    EXPECT_FALSE(ring.IsRectangular());
    EXPECT_TRUE(qel_CRegion::FromRect(qel_CRect(1, 1, 2, 2)).IsRectangular());
}

TEST(QelRegion, BuildsRowByRow)
{
    qel_CRegion region;
    // Entries are pairs of start and end, so this row covers columns 0 to 1 and column 5.
    const std::vector<int32_t> row = {0, 2, 5, 6};
    region.AppendRow(3, row);
    region.AppendRow(4, row);
    region.AppendRow(2, row);             // out of order: ignored
    region.AppendRow(6, std::vector<int32_t>{1}); // odd: ignored
    qel_CRegion expected = qel_CRegion::FromRect(qel_CRect(0, 3, 2, 5));
    expected.Unite(qel_CRegion::FromRect(qel_CRect(5, 3, 6, 5)));
    EXPECT_TRUE(region.Equals(expected));
    // Rows 3 and 4 have the same entries and follow each other, so they merge into one band from 3
    // to 5.
    EXPECT_EQ(region.GetBands().size(), 1u);
}

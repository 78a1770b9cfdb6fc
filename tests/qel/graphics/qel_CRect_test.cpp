/*
 * Checks rectangle arithmetic on left, top, right and bottom sides held as doubles: set
 * operations, insets, moves, pixel conversion, alignment by code, handle hit-testing and the
 * search for a free place. Most tests walk a table, copy the row's rectangle, apply one operation
 * in place and compare all four sides. Empty and reversed rectangles recur throughout, because
 * each operation has its own rule for them. Rectangles here count their right and bottom edges as
 * inside for points, yet two that only share an edge do not intersect.
 */
#include "qel_CRect.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Compares through Equals and prints both rectangles, since a bare true or false would not show
// which side is off. An expected rectangle with NaN sides can never match, so such cases need
// IsFinite instead. The check is not fatal, so the remaining rows still run.
void ExpectRect(const qel_CRect& actual, const qel_CRect& expected)
{
    EXPECT_TRUE(actual.Equals(expected)) << "got (" << actual.left << ", " << actual.top << ", " << actual.right
                                         << ", " << actual.bottom << ") expected (" << expected.left << ", "
                                         << expected.top << ", " << expected.right << ", " << expected.bottom << ")";
}

} // namespace

// Intersection and the overlap test over: overlap, containment, equal rectangles, shared
// edge, shared corner, disjoint, an empty (zero-width) side, a reversed (negative-size)
// side. Each row runs both ways round, since both operations are symmetric.
TEST(QelRect, IntersectAndIntersects)
{
    struct SRow {
        const char* name;
        qel_CRect a;
        qel_CRect b;
        qel_CRect expected;
        bool intersects;
    };
    // Without overlap the result must be exactly ZeroRect, not the leftover of the side
    // arithmetic: for the shared edge, the larger left and the smaller right are both 10, and that
    // zero-width strip at x 10 must not be returned.
    const SRow rows[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, true},
        {"containment", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, true},
        {"equal", {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, true},
        {"negative coordinates", {-10, -10, -2, -2}, {-5, -20, 0, -4}, {-5, -10, -2, -4}, true},
        {"shared edge", {0, 0, 10, 10}, {10, 0, 20, 10}, ZeroRect, false},
        {"shared corner", {0, 0, 10, 10}, {10, 10, 20, 20}, ZeroRect, false},
        {"disjoint", {0, 0, 1, 1}, {5, 5, 6, 6}, ZeroRect, false},
        {"zero width inside", {3, 0, 3, 10}, {0, 0, 10, 10}, ZeroRect, false},
        {"reversed inside", {8, 8, 2, 2}, {0, 0, 10, 10}, ZeroRect, false},
        {"overlap of thin strips", {0, 4, 10, 5}, {4, 0, 5, 10}, {4, 4, 5, 5}, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Intersect overwrites the rectangle it is called on, so each direction works on its own
        // copy and the row stays intact for the Intersects checks below.
        qel_CRect ab = row.a;
        ab.Intersect(row.b);
        ExpectRect(ab, row.expected);
        qel_CRect ba = row.b;
        ba.Intersect(row.a);
        ExpectRect(ba, row.expected);
        EXPECT_EQ(row.a.Intersects(row.b), row.intersects);
        EXPECT_EQ(row.b.Intersects(row.a), row.intersects);
    }
}

// Union over: the null rectangle with a real one, an empty other (left alone), an empty
// this (replaced), both empty (this stays as it was, even reversed), disjoint and nested.
TEST(QelRect, Union)
{
    struct SRow {
        const char* name;
        qel_CRect self;
        qel_CRect other;
        qel_CRect expected;
    };
    // For two real rectangles each side is taken alone: in the disjoint row the top is the smaller
    // of 0 and -2, and the bottom the larger of 5 and 1, giving (0, -2, 12, 5). An empty operand
    // must not take part in this, or the reversed one at (9, 9) would stretch the result.
    const SRow rows[] = {
        {"null with real", {0, 0, 0, 0}, {1, 1, 2, 2}, {1, 1, 2, 2}},
        {"other empty", {0, 0, 5, 5}, {3, 3, 3, 9}, {0, 0, 5, 5}},
        {"other reversed", {0, 0, 5, 5}, {9, 9, 1, 1}, {0, 0, 5, 5}},
        {"this reversed", {5, 5, 0, 0}, {1, 1, 2, 2}, {1, 1, 2, 2}},
        {"both empty", {5, 5, 0, 0}, {3, 3, 3, 3}, {5, 5, 0, 0}},
        {"disjoint", {0, 0, 5, 5}, {10, -2, 12, 1}, {0, -2, 12, 5}},
        {"nested", {0, 0, 10, 10}, {2, 2, 3, 3}, {0, 0, 10, 10}},
        {"negative coordinates", {-10, -10, -5, -5}, {-3, -3, -1, -1}, {-10, -10, -1, -1}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CRect result = row.self;
        result.Union(row.other);
        ExpectRect(result, row.expected);
    }
}

TEST(QelRect, ContainsRectAcceptsEveryEmptyRect)
{
    struct SRow {
        const char* name;
        qel_CRect self;
        qel_CRect other;
        bool expected;
    };
    // The first row's empty rectangle lies far outside, at (50, 50), so emptiness has to decide
    // before any side is compared. The third row is the opposite case: an empty rectangle holds no
    // real one, even when its point lies within that one.
    const SRow rows[] = {
        {"empty in real", {0, 0, 10, 10}, {50, 50, 50, 60}, true},
        {"empty in empty", {5, 5, 0, 0}, {3, 3, 3, 3}, true},
        {"real in empty", {5, 5, 5, 5}, {4, 4, 6, 6}, false},
        {"inside", {0, 0, 10, 10}, {2, 2, 8, 8}, true},
        {"same edges", {0, 0, 10, 10}, {0, 0, 10, 10}, true},
        {"partly out", {0, 0, 10, 10}, {5, 5, 11, 8}, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.self.ContainsRect(row.other), row.expected);
    }
}

// Insets over: the normal case, uneven amounts, a pair exactly as wide as its insets
// (collapses: the test is strict), a pair too small on one axis only, growing with
// negative amounts, a reversed rectangle (collapses either way), a zero-size one.
TEST(QelRect, InsetCollapsesCrossingSidesToTheirMidpoint)
{
    struct SRow {
        const char* name;
        qel_CRect rect;
        // Amounts for left, top, right and bottom in that order; positive moves a side inward,
        // negative outward.
        double l, t, r, b;
        qel_CRect expected;
    };
    // The midpoint is that of the original sides, not of the moved ones. With sides 0 and 10 and
    // insets 8 and 4, the moved sides would be 8 and 6 with midpoint 7, but the expected value is
    // 5. Each axis decides alone, so in that row top and bottom stay at 0 and 10.
    const SRow rows[] = {
        {"normal", {0, 0, 10, 10}, 1, 1, 1, 1, {1, 1, 9, 9}},
        {"uneven", {0, 0, 10, 20}, 1, 2, 3, 4, {1, 2, 7, 16}},
        {"horizontal pair collapses", {0, 0, 3, 10}, 2, 2, 2, 2, {1.5, 2, 1.5, 8}},
        {"exactly as wide as the insets", {0, 0, 4, 4}, 2, 2, 2, 2, {2, 2, 2, 2}},
        {"one side too big", {0, 0, 10, 10}, 8, 0, 4, 0, {5, 0, 5, 10}},
        {"grow", {0, 0, 4, 4}, -1, -1, -1, -1, {-1, -1, 5, 5}},
        {"grow unevenly", {0, 0, 4, 4}, -1, 0, -3, -2, {-1, 0, 7, 6}},
        {"reversed grows into a point", {10, 10, 0, 0}, -2, -2, -2, -2, {5, 5, 5, 5}},
        {"reversed shrinks into a point", {10, 10, 0, 0}, 1, 1, 1, 1, {5, 5, 5, 5}},
        {"zero size by zero", {3, 4, 3, 4}, 0, 0, 0, 0, {3, 4, 3, 4}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CRect rect = row.rect;
        rect.Inset(row.l, row.t, row.r, row.b);
        ExpectRect(rect, row.expected);
        // Holds for every row, including those that start reversed: after an inset, left is never
        // beyond right nor top beyond bottom.
        EXPECT_FALSE(rect.left > rect.right || rect.top > rect.bottom) << "inset reversed the rectangle";
    }
}

TEST(QelRect, PredicatesAndNaN)
{
    const qel_CRect rect(0, 0, 10, 5);
    EXPECT_TRUE(rect.Contains(qel_CPoint(0, 0)));
    // The right and bottom edges belong to the rectangle here, unlike in a pixel region, where
    // they are the first coordinates outside.
    EXPECT_TRUE(rect.Contains(qel_CPoint(10, 5)));
    EXPECT_FALSE(rect.Contains(qel_CPoint(10.01, 5)));
    // A NaN coordinate must count as outside. Comparisons with NaN are false, so a test written as
    // "not left of, not right of" would wrongly let it in.
    EXPECT_FALSE(rect.Contains(qel_CPoint(kNaN, 1)));

    EXPECT_TRUE(qel_CRect().IsNull());
    // Null means that all four sides are zero, which is narrower than having no area.
    EXPECT_FALSE(qel_CRect(0, 0, 0, 1).IsNull());
    EXPECT_TRUE(qel_CRect(0, 0, 0, 0).IsEmpty());
    // A negative height alone makes a rectangle empty, whatever its width.
    EXPECT_TRUE(qel_CRect(0, 0, 1, -1).IsEmpty());
    EXPECT_FALSE(rect.IsEmpty());

    EXPECT_TRUE(rect.IsFinite());
    EXPECT_FALSE(qel_CRect(0, 0, kInf, 1).IsFinite());
    EXPECT_FALSE(UndefinedRect.IsFinite());
    // NaN sides differ from themselves, so Equals cannot be used to recognise the undefined
    // rectangle.
    EXPECT_FALSE(UndefinedRect.Equals(UndefinedRect));
    EXPECT_TRUE(ZeroRect.Equals(qel_CRect()));

    qel_CRect cleared(1, 2, 3, 4);
    cleared.Clear();
    EXPECT_TRUE(cleared.IsNull());
}

TEST(QelRect, MovesKeepTheSize)
{
    qel_CRect rect(1, 2, 5, 8);
    // The three moves build on each other, with the size staying 4 x 6. Centring on (0, 0, 100,
    // 50) puts the middle at (50, 25), so the left side is 50 - 2 = 48 and the top 25 - 3 = 22.
    rect.Offset(10, -2);
    ExpectRect(rect, {11, 0, 15, 6});
    rect.MoveTo(-1, -1);
    ExpectRect(rect, {-1, -1, 3, 5});
    rect.CenterOn(qel_CRect(0, 0, 100, 50));
    ExpectRect(rect, {48, 22, 52, 28});
    EXPECT_EQ(rect.GetCenter().x, 50);
    EXPECT_EQ(rect.GetCenter().y, 25);
    // FromCorners keeps the corners in the order given, so it may build a reversed rectangle;
    // callers that need ordered sides must sort them first.
    ExpectRect(qel_CRect::FromCorners(qel_CPoint(3, 4), qel_CPoint(1, 2)), {3, 4, 1, 2});
}

TEST(QelRect, TransposeSwapsAxesAndOrdersCorners)
{
    qel_CRect rect(1, 2, 3, 4);
    rect.Transpose();
    ExpectRect(rect, {2, 1, 4, 3});
    qel_CRect reversed(5, 0, 1, 10);
    // Swapping the axes alone would give (0, 5, 10, 1) with top below bottom; the sides are then
    // ordered, which yields (0, 1, 10, 5).
    reversed.Transpose();
    ExpectRect(reversed, {0, 1, 10, 5});
}

TEST(QelRect, MacRectConvertsEachSide)
{
    // The pixel rectangle lists top, left, bottom, right. Each side follows the 16-bit point rule
    // by itself: top -0.5 becomes 0, left 10.7 becomes 10, bottom -40000 becomes -32768 and right
    // 40000 becomes 32767.
    EXPECT_EQ(qel_CRect(10.7, -0.5, 40000, -40000).ToMacRect(), (qel_SPixelRect{0, 10, -32768, 32767}));
    // Sides are not put in order afterwards: the NaN left becomes 0 and the right -1, so the
    // converted rectangle is reversed.
    EXPECT_EQ(qel_CRect(kNaN, 1.9, -1.9, 3).ToMacRect(), (qel_SPixelRect{1, 0, 3, -1}));
    ExpectRect(qel_CRect::FromMacRect(qel_SPixelRect{1, 2, 3, 4}), {2, 1, 4, 3});
}

// Align, anchor (10, 10), a 4 x 6 rectangle at (1, 2): every horizontal and vertical
// class of the code, and the unused nibble values that count as "edge on the anchor".
TEST(QelRect, AlignOnAnchor)
{
    struct SRow {
        const char* name;
        // The low four bits choose the horizontal placement and the high four the vertical one;
        // zero leaves that axis alone.
        uint16_t code;
        qel_CRect expected;
    };
    // Centring subtracts half the size from the anchor: 10 - 2 = 8 across and 10 - 3 = 7 down.
    // Value 2 puts the far side on the anchor, so the left side becomes 10 - 4 = 6.
    const SRow rows[] = {
        {"0 does not move", 0x00, {1, 2, 5, 8}},
        {"0x44 centres", 0x44, {8, 7, 12, 13}},
        {"0x88 centres too", 0x88, {8, 7, 12, 13}},
        {"0x11 top-left on the anchor", 0x11, {10, 10, 14, 16}},
        {"0x33 top-left on the anchor", 0x33, {10, 10, 14, 16}},
        {"0x22 bottom-right on the anchor", 0x22, {6, 4, 10, 10}},
        {"0x02 horizontal only", 0x02, {6, 2, 10, 8}},
        {"0x40 vertical only", 0x40, {1, 7, 5, 13}},
        {"0xF5 unused values", 0xF5, {10, 10, 14, 16}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CRect rect(1, 2, 5, 8);
        qel_CRect::Align(qel_CPoint(10, 10), row.code, rect);
        ExpectRect(rect, row.expected);
    }
}

// AlignWithin, container (0, 0, 100, 50), a 20 x 10 rectangle at (10, 10).
TEST(QelRect, AlignWithinContainer)
{
    struct SRow {
        const char* name;
        uint16_t code;
        qel_CRect expected;
    };
    // The same nibbles mean something else here than for an anchor: 8 stretches the axis to the
    // container instead of centring, and 3 leaves the axis alone instead of moving it to the edge.
    // Centring gives (100 - 20) / 2 = 40 across and (50 - 10) / 2 = 20 down.
    const SRow rows[] = {
        {"top-left", 0x11, {0, 0, 20, 10}},
        {"bottom-right", 0x22, {80, 40, 100, 50}},
        {"centred", 0x44, {40, 20, 60, 30}},
        {"stretch width only", 0x08, {0, 10, 100, 20}},
        {"stretch height only", 0x80, {10, 0, 30, 50}},
        {"stretch both", 0x88, {0, 0, 100, 50}},
        {"nothing", 0x00, {10, 10, 30, 20}},
        {"unused values", 0x33, {10, 10, 30, 20}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CRect rect(10, 10, 30, 20);
        qel_CRect::AlignWithin(qel_CRect(0, 0, 100, 50), row.code, rect);
        ExpectRect(rect, row.expected);
    }
}

// AlignBestFit with A = top-left, B = centred in container (0, 0, 100, 50): B per axis
// only where the container is strictly larger.
TEST(QelRect, AlignBestFitChoosesPerAxis)
{
    struct SRow {
        const char* name;
        qel_CRect rect;
        qel_CRect expected;
    };
    // Falling back to A keeps the top-left part of an oversized rectangle in view. At width 120,
    // centring would put the left side at -10, while A gives 0; the height 10 still fits in 50 and
    // is centred at 20.
    const SRow rows[] = {
        {"fits both ways", {0, 0, 20, 10}, {40, 20, 60, 30}},
        {"too wide", {0, 0, 120, 10}, {0, 20, 120, 30}},
        {"exactly as wide", {0, 0, 100, 10}, {0, 20, 100, 30}},
        {"too tall", {0, 0, 20, 80}, {40, 0, 60, 80}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CRect rect = row.rect;
        qel_CRect::AlignBestFit(qel_CRect(0, 0, 100, 50), 0x11, 0x44, rect);
        ExpectRect(rect, row.expected);
    }
}

// Grab handles of (0, 0, 100, 50): every handle, the corners in both orientations of a
// 4 x 10 box, and the order that lets a corner or middle win over the edge under it.
TEST(QelRect, FindHandle)
{
    struct SRow {
        const char* name;
        // Side lengths of the corner box, which is tried both as a x b and as b x a.
        double a, b;
        qel_CPoint point;
        int32_t expected;
    };
    // Results run clockwise from the top edge: corners are 2, 4, 8 and 10, middles 3, 6, 9 and 12,
    // plain edges 1, 5, 7 and 11, and 0 means no handle. With a 4 x 10 box, (8, 3) fits only the
    // wide orientation and still gives corner 2 rather than edge 1, while (8, 8) fits neither and
    // gives 0.
    const SRow rows[] = {
        {"top-left", 4, 4, {2, 2}, 2},
        {"top-left corner point", 4, 4, {0, 0}, 2},
        {"top-right", 4, 4, {98, 2}, 4},
        {"bottom-right", 4, 4, {100, 50}, 8},
        {"bottom-left", 4, 4, {2, 48}, 10},
        {"top middle", 4, 4, {50, 1}, 3},
        {"right middle", 4, 4, {99, 25}, 6},
        {"bottom middle", 4, 4, {50, 49}, 9},
        {"left middle", 4, 4, {1, 25}, 12},
        {"top edge", 4, 4, {20, 1}, 1},
        {"right edge", 4, 4, {99, 10}, 5},
        {"bottom edge", 4, 4, {20, 49}, 7},
        {"left edge", 4, 4, {1, 10}, 11},
        {"inside", 4, 4, {50, 25}, 0},
        {"outside", 4, 4, {200, 200}, 0},
        {"tall corner box", 4, 10, {2, 8}, 2},
        {"wide corner box beats the top edge", 4, 10, {8, 3}, 2},
        {"neither corner box", 4, 10, {8, 8}, 0},
        {"bottom-right wide box", 4, 10, {92, 48}, 8},
        {"top middle is a wide", 4, 10, {53, 3}, 3},
        {"past the top middle", 4, 10, {55, 3}, 1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(qel_CRect::FindHandle(qel_CRect(0, 0, 100, 50), row.point, row.a, row.b), row.expected);
    }
}

// Free places: no occupied rectangles, touching is free, margins push further, a full
// row wraps to x0, a row too narrow still tries x0, nothing free, steps that never advance.
TEST(QelRect, FindFreePlace)
{
    struct SRow {
        const char* name;
        std::vector<qel_CRect> occupied;
        double rightLimit;
        qel_CPoint start;
        double marginX, marginY;
        qel_CPoint step;
        // Distance between tries: x moves along a row, y goes to the next row.
        double x0;
        bool found;
        qel_CPoint expected;
    };
    const qel_CPoint size(20, 20);
    // In the margin row, tries go 0, 10, 20 and so on. At x 50 the place widened by 5 begins at 45
    // and still overlaps the occupied part, so x 60, widened to 55, is the first free one. In the
    // "no room" row the occupied area ends at 20000, so the expected failure also shows that the
    // search gives up before it gets below that.
    const SRow rows[] = {
        {"nothing occupied, start beyond the limit", {}, 100, {500, 7}, 0, 0, {10, 10}, 0, true, {500, 7}},
        {"touching is free", {{0, 0, 50, 50}}, 200, {0, 0}, 0, 0, {10, 10}, 0, true, {50, 0}},
        {"margin keeps a distance", {{0, 0, 50, 50}}, 200, {0, 0}, 5, 0, {10, 10}, 0, true, {60, 0}},
        {"full row wraps", {{0, 0, 200, 50}}, 200, {0, 0}, 0, 0, {10, 10}, 0, true, {0, 50}},
        {"later rows start at x0", {{0, 0, 200, 10}}, 200, {30, 0}, 0, 0, {10, 10}, 5, true, {5, 10}},
        {"narrow row tries x0", {{0, 0, 50, 50}}, 10, {0, 0}, 0, 0, {10, 10}, 0, true, {0, 50}},
        {"no room", {{-1000, -1000, 20000, 20000}}, 200, {0, 0}, 0, 0, {10, 10}, 0, false, {-1, -1}},
        {"zero step", {{0, 0, 50, 50}}, 200, {0, 0}, 0, 0, {0, 10}, 0, false, {-1, -1}},
        {"negative step", {{0, 0, 50, 50}}, 200, {0, 0}, 0, 0, {10, -10}, 0, false, {-1, -1}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // This start value shows whether the place was written: a failed search must leave it at
        // (-1, -1).
        qel_CPoint place(-1, -1);
        EXPECT_EQ(qel_CRect::FindFreePlace(size, row.occupied, place, row.rightLimit, row.start, row.marginX,
                                           row.marginY, row.step, row.x0),
                  row.found);
        EXPECT_EQ(place.x, row.expected.x);
        EXPECT_EQ(place.y, row.expected.y);
    }
}

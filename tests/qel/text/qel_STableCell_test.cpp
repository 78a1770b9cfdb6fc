/*
 * Checks the table's value types: how a cell prints and when it is valid, how ranges count,
 * contain and combine, and the order in which the iterator walks a range. Coordinates are given
 * column first, and both corners of a range belong to it. The set operations change the range they
 * are called on, so the table-driven test starts from a fresh copy of the left operand for each
 * one.
 */
#include "qel_STableCell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(QelTableCell, DefaultTextAndValidity)
{
    EXPECT_EQ(qel_STableCell(3, 12).GetDefaultText(), "3,12");
    EXPECT_TRUE(qel_STableCell(0, 0).IsValid());
    EXPECT_FALSE(qel_STableCell(kTableNone, 0).IsValid());
    EXPECT_FALSE(qel_STableCell(0, -1).IsValid());
    qel_STableCell cell(1, 2);
    cell.Reset();
    EXPECT_EQ(cell, qel_STableCell());
}

TEST(QelTableRange, EmptinessCountsAndContainment)
{
    EXPECT_TRUE(qel_STableRange().IsEmpty());
    EXPECT_TRUE(qel_STableRange(0, 3, 2, 2).IsEmpty()); // last row before first row, no field none
    EXPECT_TRUE(qel_STableRange(kTableNone, 0, 2, 2).IsEmpty());
    EXPECT_EQ(qel_STableRange(0, 3, 2, 2).GetCellCount(), 0);
    // Columns 1 to 3 and rows 1 to 4, both ends included, make 3 * 4 = 12 cells.
    const qel_STableRange r(1, 1, 3, 4);
    EXPECT_EQ(r.GetCellCount(), 12);
    EXPECT_TRUE(r.Contains({1, 4}));
    EXPECT_FALSE(r.Contains({4, 4}));
    EXPECT_TRUE(r.ContainsRange({2, 2, 3, 3}));
    EXPECT_FALSE(r.ContainsRange({2, 2, 4, 3}));
    // A whole large table does not overflow the count.
    EXPECT_EQ(qel_STableRange(0, 0, INT32_MAX - 1, 1).GetCellCount(), int64_t{INT32_MAX} * 2);
}

TEST(QelTableRange, IntersectUnionSubtract)
{
    // Rows: this range, the other, then the intersection, the union and the difference.
    struct Row {
        const char* name;
        qel_STableRange a, b, intersect, unite, subtract;
    };
    const qel_STableRange none;
    // Union gives the bounding rectangle, so it may take in cells of neither operand. Subtract
    // shrinks the range only if what remains is one rectangle: columns 0..4 less 3..9 leave 0..2,
    // while a hole or a cut corner leaves the range unchanged.
    const std::vector<Row> rows = {
        {"disjoint", {0, 0, 1, 1}, {3, 3, 4, 4}, none, {0, 0, 4, 4}, {0, 0, 1, 1}},
        {"other empty", {0, 0, 1, 1}, none, none, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {"this empty", none, {0, 0, 1, 1}, none, {0, 0, 1, 1}, none},
        {"wholly covered", {1, 1, 2, 2}, {0, 0, 3, 3}, {1, 1, 2, 2}, {0, 0, 3, 3}, none},
        {"cut right side", {0, 0, 4, 3}, {3, 0, 9, 3}, {3, 0, 4, 3}, {0, 0, 9, 3}, {0, 0, 2, 3}},
        {"cut bottom side", {0, 0, 4, 3}, {0, 2, 4, 8}, {0, 2, 4, 3}, {0, 0, 4, 8}, {0, 0, 4, 1}},
        {"cut left side", {2, 0, 4, 3}, {0, 0, 2, 3}, {2, 0, 2, 3}, {0, 0, 4, 3}, {3, 0, 4, 3}},
        {"cut top side", {0, 2, 4, 5}, {0, 0, 4, 3}, {0, 2, 4, 3}, {0, 0, 4, 5}, {0, 4, 4, 5}},
        {"hole", {0, 0, 4, 4}, {1, 1, 2, 2}, {1, 1, 2, 2}, {0, 0, 4, 4}, {0, 0, 4, 4}},
        {"corner", {0, 0, 4, 4}, {3, 3, 6, 6}, {3, 3, 4, 4}, {0, 0, 6, 6}, {0, 0, 4, 4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        qel_STableRange x = row.a;
        x.Intersect(row.b);
        EXPECT_EQ(x, row.intersect);
        qel_STableRange u = row.a;
        u.Union(row.b);
        EXPECT_EQ(u, row.unite);
        qel_STableRange s = row.a;
        s.Subtract(row.b);
        EXPECT_EQ(s, row.subtract);
    }
}

TEST(QelTableRangeIterator, VisitsRowByRowAndStopsAtTheEdge)
{
    std::vector<std::string> seen;
    qel_STableRangeIterator it({1, 5, 2, 6});
    for (bool more = it.First(); more; more = it.Next())
        seen.push_back(it.cell.GetDefaultText());
    // The column advances first and wraps to the range's own first column, 1, when the row steps
    // from 5 to 6.
    EXPECT_EQ(seen, (std::vector<std::string>{"1,5", "2,5", "1,6", "2,6"}));

    // First must report the empty range itself, since a loop like the one above visits its cell
    // before it calls Next.
    qel_STableRangeIterator empty(qel_STableRange{});
    EXPECT_FALSE(empty.First());

    // A range that reaches the largest row ends without overflowing.
    qel_STableRangeIterator edge({0, INT32_MAX, 0, INT32_MAX});
    ASSERT_TRUE(edge.First());
    EXPECT_FALSE(edge.Next());
}

} // namespace

// The breakdown grid: cells and their selected counts, totals along each dimension, the
// chi-square statistics (against R's chisq.test, data/breakdown_reference.R) and swaps.

#include "vl_SBreakdownGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Fills cell (r, c, l) with counts[(r × columns + c) × layers + l] cases, numbered in
// filling order; every case whose number is in `selected` is selected.
vl_SBreakdownGrid MakeGrid(int32_t rows, int32_t columns, int32_t layers, const std::vector<int32_t>& counts,
                           const std::vector<int32_t>& selected = {})
{
    vl_SBreakdownGrid grid(rows, columns, layers);
    int32_t next = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        for (int32_t k = 0; k < counts[i]; ++k, ++next) {
            bool isSelected = false;
            for (const int32_t s : selected)
                isSelected = isSelected || s == next;
            grid.mCells[i].AddCase(next, isSelected);
        }
    }
    return grid;
}

TEST(VlSBreakdownGrid, CellsKeepCountingOrderAndSelectedCounts)
{
    vl_SBreakdownCell cell;
    cell.AddCase(7, true);
    cell.AddCase(2, false);
    cell.AddCase(9, true);
    EXPECT_EQ(cell.GetCaseCount(), 3);
    EXPECT_EQ(cell.GetSelectedCount(), 2);
    EXPECT_EQ(cell.GetCaseIndex(1), 2);
    EXPECT_EQ(cell.GetCaseIndex(3), -1);
    EXPECT_EQ(cell.GetCaseIndex(-1), -1);
    cell.SetSelected(0, true); // no change: the count stays
    EXPECT_EQ(cell.GetSelectedCount(), 2);
    cell.SetSelected(1, true);
    cell.SetSelected(2, false);
    EXPECT_EQ(cell.GetSelectedCount(), 2);
    cell.mValues.resize(2);
    cell.ClearCases();
    EXPECT_EQ(cell.GetCaseCount(), 0);
    EXPECT_EQ(cell.GetSelectedCount(), 0);
    EXPECT_EQ(cell.mValues.size(), 2u);
}

TEST(VlSBreakdownGrid, TotalsSumAlongEachDimension)
{
    // 2 rows × 2 columns × 2 layers; layer fastest: (0,0,0)=1 (0,0,1)=2 (0,1,0)=3
    // (0,1,1)=4 (1,0,0)=5 (1,0,1)=6 (1,1,0)=7 (1,1,1)=8.
    const vl_SBreakdownGrid grid = MakeGrid(2, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 3, 10, 35});
    EXPECT_EQ(grid.GetCellCaseCount(1, 0, 1), 6);
    EXPECT_EQ(grid.GetRowTotal(0), 10);
    EXPECT_EQ(grid.GetRowTotal(1), 26);
    EXPECT_EQ(grid.GetRowTotalInLayer(1, 0), 12);
    EXPECT_EQ(grid.GetColumnTotal(1), 22);
    EXPECT_EQ(grid.GetGrandTotal(), 36);
    EXPECT_EQ(grid.GetMaxRowTotal(), 14);
    // Selected cases 0 (cell 0,0,0), 3 (0,1,0), 10 (1,0,0), 35 (1,1,1).
    EXPECT_EQ(grid.GetSelectedCount(0, 1, 0), 1);
    EXPECT_EQ(grid.GetSelectedCount(0, -1, 0), 2);
    EXPECT_EQ(grid.GetSelectedCount(-1, 1, 0), 2);
    EXPECT_EQ(grid.GetSelectedCount(-1, -1, 0), 0);
    EXPECT_EQ(grid.GetSelectedTotal(), 4);
}

TEST(VlSBreakdownGrid, PositionsOutsideTheGridReadAsEmpty)
{
    const vl_SBreakdownGrid grid = MakeGrid(1, 2, 1, {4, 5});
    EXPECT_EQ(grid.GetCellCaseCount(-1, -1, 0), 4); // -1 names the first row and column
    EXPECT_EQ(grid.GetCellCaseCount(1, 0, 0), 0);
    EXPECT_EQ(grid.GetCellCaseCount(0, 2, 0), 0);
    EXPECT_EQ(grid.GetCellCaseCount(0, 0, 1), 0);
    EXPECT_EQ(grid.GetSelectedCount(0, 5, 0), 0);
    EXPECT_EQ(vl_SBreakdownGrid().GetGrandTotal(), 0);
    EXPECT_EQ(vl_SBreakdownGrid().GetMaxRowTotal(), 0);
}

TEST(VlSBreakdownGrid, DegreesOfFreedomByShape)
{
    const struct {
        int32_t rows, columns, df;
    } rows[] = {{1, 1, 0}, {1, 4, 3}, {3, 1, 2}, {3, 4, 6}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.rows << " x " << row.columns);
        EXPECT_EQ(vl_SBreakdownGrid(row.rows, row.columns, 1).GetDegreesOfFreedom(), row.df);
    }
}

TEST(VlSBreakdownGrid, ChiSquareMatchesR)
{
    // chisq.test(matrix(c(3, 1, 4, 1, 5, 9), nrow = 2, byrow = TRUE), correct = FALSE)
    const vl_SBreakdownGrid table = MakeGrid(2, 3, 1, {3, 1, 4, 1, 5, 9});
    EXPECT_NEAR(table.ComputeChiSquare(nullptr), 3.8124465811965815, 1e-14);
    EXPECT_NEAR(table.GetExpectedCount(0, 0), 1.3913043478260869, 1e-15);
    EXPECT_NEAR(table.GetExpectedCount(1, 2), 8.4782608695652169, 1e-14);
    int32_t small = 0;
    int32_t cells = 0;
    table.CountSmallExpectedCounts(5, small, cells);
    EXPECT_EQ(cells, 6);
    EXPECT_EQ(small, 5); // all but 8.48 lie below 5
    // chisq.test(c(2, 6, 2)) and with p = c(0.2, 0.5, 0.3), along a row and down a column.
    const std::vector<double> p{0.2, 0.5, 0.3};
    const vl_SBreakdownGrid row = MakeGrid(1, 3, 1, {2, 6, 2});
    const vl_SBreakdownGrid column = MakeGrid(3, 1, 1, {2, 6, 2});
    for (const vl_SBreakdownGrid* grid : {&row, &column}) {
        EXPECT_NEAR(grid->ComputeChiSquare(nullptr), 3.2000000000000002, 1e-15);
        EXPECT_NEAR(grid->ComputeChiSquare(&p), 0.53333333333333333, 1e-15);
    }
}

TEST(VlSBreakdownGrid, ChiSquareEdgeCases)
{
    // Rows {a, a, b}: 2 × 1, goodness of fit against 1.5 per row.
    EXPECT_NEAR(MakeGrid(2, 1, 1, {2, 1}).ComputeChiSquare(nullptr), 1.0 / 3.0, 1e-15);
    // A 2 × 2 table of ones: independence 0, expected 1, every cell below 5.
    const vl_SBreakdownGrid ones = MakeGrid(2, 2, 1, {1, 1, 1, 1});
    EXPECT_EQ(ones.ComputeChiSquare(nullptr), 0);
    EXPECT_EQ(ones.GetExpectedCount(0, 0), 1);
    int32_t small = 0;
    int32_t cells = 0;
    ones.CountSmallExpectedCounts(5, small, cells);
    EXPECT_EQ(small, 4);
    EXPECT_EQ(cells, 4);
    EXPECT_TRUE(std::isnan(MakeGrid(1, 1, 1, {5}).ComputeChiSquare(nullptr)));
    EXPECT_TRUE(std::isnan(MakeGrid(2, 2, 1, {0, 0, 0, 0}).ComputeChiSquare(nullptr)));
    // Proportions of another length than the dimension give no statistic instead of a
    // read past their end.
    const std::vector<double> two{0.5, 0.5};
    EXPECT_TRUE(std::isnan(MakeGrid(1, 3, 1, {2, 6, 2}).ComputeChiSquare(&two)));
}

TEST(VlSBreakdownGrid, SwapsExchangeWholeRowsColumnsAndLayers)
{
    vl_SBreakdownGrid grid = MakeGrid(3, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    grid.SwapColumns(0, 1);
    EXPECT_EQ(grid.GetCellCaseCount(0, 0, 0), 3);
    EXPECT_EQ(grid.GetCellCaseCount(2, 1, 1), 10);
    grid.SwapRows(0, 2);
    EXPECT_EQ(grid.GetCellCaseCount(0, 0, 0), 11);
    grid.SwapLayers(0, 1);
    EXPECT_EQ(grid.GetCellCaseCount(0, 0, 0), 12);
    // Out of range: nothing moves.
    grid.SwapRows(0, 3);
    grid.SwapColumns(-1, 1);
    grid.SwapLayers(0, 2);
    EXPECT_EQ(grid.GetCellCaseCount(0, 0, 0), 12);
    EXPECT_EQ(grid.GetGrandTotal(), 78);
}

} // namespace

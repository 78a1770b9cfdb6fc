// vl_SBreakdownGrid: the cells of a breakdown (rows × columns × layers of cases), with
// their counts, totals and the chi-square statistics of the table.
#pragma once

#include "vl_CDataElement.h"

#include <cstdint>
#include <vector>

// One cell: the cases counted into it in counting order, each with its selected flag, and
// the cell's formula values (one per formula of the engine).
struct vl_SBreakdownCell {
    struct SEntry {
        int32_t mCaseIndex;
        bool mSelected;
    };

    std::vector<SEntry> mCases;
    int32_t mSelectedCount = 0;
    std::vector<vl_CDataElement> mValues;

    // Defined here: counting calls it once per case.
    void AddCase(int32_t caseIndex, bool selected)
    {
        mCases.push_back({caseIndex, selected});
        if (selected)
            ++mSelectedCount;
    }
    // Changes one entry's flag; the count follows only a change. The position must exist.
    void SetSelected(size_t position, bool selected);
    // Empties the entries; the values stay.
    void ClearCases();
    // Files the case at its place in counting order (ascending case index); the entries
    // must not hold it yet. Costs a move of the entries after it.
    void InsertCase(int32_t caseIndex, bool selected);
    // Takes the case out of the entries; false when it was not among them.
    bool RemoveCase(int32_t caseIndex);
    // Adds delta to every case index at or above first (cases inserted or removed before
    // them); the order stays.
    void ShiftCases(int32_t first, int32_t delta);
    int32_t GetCaseCount() const { return static_cast<int32_t>(mCases.size()); }
    // -1 for a position outside the cell.
    int32_t GetCaseIndex(int32_t position) const;
    int32_t GetSelectedCount() const { return mSelectedCount; }
    // Column -1 reads as 0. For column 0 and a formula index below the value count a copy
    // of that value; otherwise the missing value.
    void GetValue(int32_t formula, int32_t column, vl_CDataElement& out) const;
    // GetValue as a number (NaN for an empty or non-numeric value).
    double GetNumber(int32_t formula, int32_t column) const;
};

// rows × columns × layers cells; cell (r, c, l) is element (r × columns + c) × layers + l.
// Positions outside the grid read as empty (counts 0, case index -1) so that no query can
// reach past the cells. Plain value type owned by the breakdown engine.
struct vl_SBreakdownGrid {
    int32_t mRowCount = 0;
    int32_t mColumnCount = 0;
    int32_t mLayerCount = 0;
    std::vector<vl_SBreakdownCell> mCells;

    vl_SBreakdownGrid() = default;
    // Extents below 1 count as 1.
    vl_SBreakdownGrid(int32_t rows, int32_t columns, int32_t layers);

    bool HasCell(int32_t row, int32_t column, int32_t layer) const;
    // The cell; it must exist (HasCell).
    vl_SBreakdownCell& GetCell(int32_t row, int32_t column, int32_t layer);
    const vl_SBreakdownCell& GetCell(int32_t row, int32_t column, int32_t layer) const;

    // Cases of a cell; 0 outside the grid.
    int32_t GetCellCaseCount(int32_t row, int32_t column, int32_t layer) const;
    // Over the columns and layers of a row; over the rows and layers of a column.
    int32_t GetRowTotal(int32_t row) const;
    int32_t GetRowTotalInLayer(int32_t row, int32_t layer) const;
    int32_t GetColumnTotal(int32_t column) const;
    int32_t GetGrandTotal() const;
    // The largest row total within one layer; 0 for an empty grid.
    int32_t GetMaxRowTotal() const;
    // Selected cases; -1 stands for every row or every column, and (-1, -1) gives 0.
    int32_t GetSelectedCount(int32_t row, int32_t column, int32_t layer) const;
    int32_t GetSelectedTotal() const;

    // Row total × column total / grand total; a grand total of 0 gives an infinity or NaN.
    double GetExpectedCount(int32_t row, int32_t column) const;
    // R, C < 2: 0; R < 2: C - 1; C < 2: R - 1; else (R - 1)(C - 1).
    int32_t GetDegreesOfFreedom() const;
    // With two or more rows and columns the independence statistic of the first layer;
    // with one dimension of two or more the goodness of fit along it, against the given
    // proportions (one per category of that dimension) or equal shares; the missing value
    // for a 1 × 1 grid or a proportions vector of another length.
    double ComputeChiSquare(const std::vector<double>* proportions) const;
    // Cells of the first layer (rows × columns) and how many of them expect fewer cases
    // than the threshold.
    void CountSmallExpectedCounts(int32_t threshold, int32_t& small, int32_t& cells) const;

    // Exchange two rows, columns or layers (every cell along them); positions outside the
    // dimension exchange nothing.
    void SwapRows(int32_t a, int32_t b) { SwapSlices(0, a, b); }
    void SwapColumns(int32_t a, int32_t b) { SwapSlices(1, a, b); }
    void SwapLayers(int32_t a, int32_t b) { SwapSlices(2, a, b); }

private:
    // Exchanges positions a and b of dimension 0 (rows), 1 (columns) or 2 (layers).
    void SwapSlices(int dimension, int32_t a, int32_t b);
    size_t CellIndex(int32_t row, int32_t column, int32_t layer) const;
    // Sum of (O - E)² / E along one dimension of the first layer.
    double GoodnessOfFit(bool alongRow, int32_t line, const std::vector<double>* proportions) const;
};

/*
 * Keeps a breakdown's cells in one flat vector and derives counts, totals and chi-square figures
 * from them. The selected count of a cell is a running number, so the cell's own methods change it
 * together with the entries. The grid stores no totals: each query walks the cells again through
 * GetCellCaseCount or GetSelectedCount, so an edit to a cell shows in the next answer. The
 * chi-square functions build on those totals, and SwapSlices reorders the grid by exchanging whole
 * cells.
 */
#include "vl_SBreakdownGrid.h"

#include "vl_EngineConstants.h"

#include <algorithm>
#include <cassert>
#include <utility>

void vl_SBreakdownCell::SetSelected(size_t position, bool selected)
{
    SEntry& entry = mCases.at(position);
    // Without this test, selecting an already selected entry would count it twice.
    if (entry.mSelected == selected)
        return;
    entry.mSelected = selected;
    mSelectedCount += selected ? 1 : -1;
}

void vl_SBreakdownCell::ClearCases()
{
    mCases.clear();
    mSelectedCount = 0;
}

namespace {

// The first entry whose case index is not below the given one.
std::vector<vl_SBreakdownCell::SEntry>::iterator LowerBound(std::vector<vl_SBreakdownCell::SEntry>& cases,
                                                           int32_t caseIndex)
{
    // Binary search, so the entries must be in ascending case index. With cases 4, 7, 9 a search
    // for 7 or for 5 stops at 7, and one for 10 gives end().
    return std::lower_bound(cases.begin(), cases.end(), caseIndex,
                            [](const vl_SBreakdownCell::SEntry& entry, int32_t i) { return entry.mCaseIndex < i; });
}

} // namespace

void vl_SBreakdownCell::InsertCase(int32_t caseIndex, bool selected)
{
    // AddCase appends without looking for a place, so this search works only if cases were added
    // in ascending order.
    mCases.insert(LowerBound(mCases, caseIndex), {caseIndex, selected});
    if (selected)
        ++mSelectedCount;
}

bool vl_SBreakdownCell::RemoveCase(int32_t caseIndex)
{
    const auto it = LowerBound(mCases, caseIndex);
    // A missing case makes the search stop at the next larger one or at the end, hence both tests,
    // the end first because it cannot be dereferenced.
    if (it == mCases.end() || it->mCaseIndex != caseIndex)
        return false;
    // The flag is read before erase, which invalidates the iterator.
    if (it->mSelected)
        --mSelectedCount;
    mCases.erase(it);
    return true;
}

void vl_SBreakdownCell::ShiftCases(int32_t first, int32_t delta)
{
    // Cases 2, 5, 8 with first 5 and delta 1 become 2, 6, 9. For a negative delta the removed case
    // must already be out of the entries, or two entries could end up with the same index.
    for (auto it = LowerBound(mCases, first); it != mCases.end(); ++it)
        it->mCaseIndex += delta;
}

int32_t vl_SBreakdownCell::GetCaseIndex(int32_t position) const
{
    if (position < 0 || position >= GetCaseCount())
        return -1;
    return mCases[static_cast<size_t>(position)].mCaseIndex;
}

void vl_SBreakdownCell::GetValue(int32_t formula, int32_t column, vl_CDataElement& out) const
{
    column = column == -1 ? 0 : column;
    if (column == 0 && formula >= 0 && static_cast<size_t>(formula) < mValues.size()) {
        out = mValues[static_cast<size_t>(formula)];
        return;
    }
    out.SetRealNoUnit(kMissingReal);
}

double vl_SBreakdownCell::GetNumber(int32_t formula, int32_t column) const
{
    vl_CDataElement value;
    GetValue(formula, column, value);
    return value.IsNumeric() ? value.GetReal() : kMissingReal;
}

vl_SBreakdownGrid::vl_SBreakdownGrid(int32_t rows, int32_t columns, int32_t layers)
    : mRowCount(std::max(rows, 1)), mColumnCount(std::max(columns, 1)), mLayerCount(std::max(layers, 1))
{
    // Each extent is widened before multiplying, so the product is not formed in 32 bits. The
    // constructor's minimum of 1 means there is at least one cell here, while a
    // default-constructed grid has none.
    mCells.resize(static_cast<size_t>(mRowCount) * static_cast<size_t>(mColumnCount) * static_cast<size_t>(mLayerCount));
}

bool vl_SBreakdownGrid::HasCell(int32_t row, int32_t column, int32_t layer) const
{
    return row >= 0 && row < mRowCount && column >= 0 && column < mColumnCount && layer >= 0 && layer < mLayerCount;
}

size_t vl_SBreakdownGrid::CellIndex(int32_t row, int32_t column, int32_t layer) const
{
    assert(HasCell(row, column, layer));
    // The layer varies fastest, then the column. In a 2 × 3 × 2 grid, cell (1, 2, 0) is element (1
    // × 3 + 2) × 2 + 0 = 10.
    return (static_cast<size_t>(row) * static_cast<size_t>(mColumnCount) + static_cast<size_t>(column)) *
               static_cast<size_t>(mLayerCount) +
           static_cast<size_t>(layer);
}

vl_SBreakdownCell& vl_SBreakdownGrid::GetCell(int32_t row, int32_t column, int32_t layer)
{
    return mCells[CellIndex(row, column, layer)];
}

const vl_SBreakdownCell& vl_SBreakdownGrid::GetCell(int32_t row, int32_t column, int32_t layer) const
{
    return mCells[CellIndex(row, column, layer)];
}

int32_t vl_SBreakdownGrid::GetCellCaseCount(int32_t row, int32_t column, int32_t layer) const
{
    // -1 for the row or the column names the first one (a table without that dimension).
    row = row == -1 ? 0 : row;
    column = column == -1 ? 0 : column;
    if (!HasCell(row, column, layer))
        return 0;
    return GetCell(row, column, layer).GetCaseCount();
}

int32_t vl_SBreakdownGrid::GetRowTotalInLayer(int32_t row, int32_t layer) const
{
    // Row -1 reads as row 0 here, through GetCellCaseCount, whereas GetSelectedCount takes -1 as
    // all rows.
    int32_t total = 0;
    for (int32_t c = 0; c < mColumnCount; ++c)
        total += GetCellCaseCount(row, c, layer);
    return total;
}

int32_t vl_SBreakdownGrid::GetRowTotal(int32_t row) const
{
    int32_t total = 0;
    for (int32_t l = 0; l < mLayerCount; ++l)
        total += GetRowTotalInLayer(row, l);
    return total;
}

int32_t vl_SBreakdownGrid::GetColumnTotal(int32_t column) const
{
    int32_t total = 0;
    for (int32_t r = 0; r < mRowCount; ++r)
        for (int32_t l = 0; l < mLayerCount; ++l)
            total += GetCellCaseCount(r, column, l);
    return total;
}

int32_t vl_SBreakdownGrid::GetGrandTotal() const
{
    int32_t total = 0;
    for (int32_t r = 0; r < mRowCount; ++r)
        total += GetRowTotal(r);
    return total;
}

int32_t vl_SBreakdownGrid::GetMaxRowTotal() const
{
    int32_t largest = 0;
    // Layers compete instead of adding up: a row with 4 cases in one layer and 6 in another
    // contributes 6, not 10.
    for (int32_t r = 0; r < mRowCount; ++r)
        for (int32_t l = 0; l < mLayerCount; ++l)
            largest = std::max(largest, GetRowTotalInLayer(r, l));
    return largest;
}

int32_t vl_SBreakdownGrid::GetSelectedCount(int32_t row, int32_t column, int32_t layer) const
{
    if (row == -1 && column == -1)
        return 0;
    if (row != -1 && column != -1)
        return HasCell(row, column, layer) ? GetCell(row, column, layer).GetSelectedCount() : 0;
    // With one index at -1 the sum covers every layer, whatever layer was passed. The recursive
    // calls carry two real indices, so they end at the single-cell case above.
    int32_t total = 0;
    if (column == -1) {
        for (int32_t c = 0; c < mColumnCount; ++c)
            for (int32_t l = 0; l < mLayerCount; ++l)
                total += GetSelectedCount(row, c, l);
    } else {
        for (int32_t r = 0; r < mRowCount; ++r)
            for (int32_t l = 0; l < mLayerCount; ++l)
                total += GetSelectedCount(r, column, l);
    }
    return total;
}

int32_t vl_SBreakdownGrid::GetSelectedTotal() const
{
    int32_t total = 0;
    for (const vl_SBreakdownCell& cell : mCells)
        total += cell.GetSelectedCount();
    return total;
}

double vl_SBreakdownGrid::GetExpectedCount(int32_t row, int32_t column) const
{
    // Converted to double before multiplying, since totals of 60000 and 50000 would overflow
    // int32_t. Totals of 30 and 20 out of 100 give 6.
    return static_cast<double>(GetRowTotal(row)) * static_cast<double>(GetColumnTotal(column)) /
           static_cast<double>(GetGrandTotal());
}

int32_t vl_SBreakdownGrid::GetDegreesOfFreedom() const
{
    if (mRowCount < 2 && mColumnCount < 2)
        return 0;
    // The general product would be 0 for a single row or column; a 1 × 4 grid gives 3 here, a 3 ×
    // 4 grid 6 below.
    if (mRowCount < 2)
        return mColumnCount - 1;
    if (mColumnCount < 2)
        return mRowCount - 1;
    return (mRowCount - 1) * (mColumnCount - 1);
}

double vl_SBreakdownGrid::GoodnessOfFit(bool alongRow, int32_t line, const std::vector<double>* proportions) const
{
    const int32_t categories = alongRow ? mColumnCount : mRowCount;
    if (categories == 0)
        return 0.0;
    // The loop indexes the proportions unchecked, so their count must match first.
    if (proportions != nullptr && proportions->size() != static_cast<size_t>(categories))
        return kMissingReal;
    const double total = static_cast<double>(alongRow ? GetRowTotal(line) : GetColumnTotal(line));
    double statistic = 0.0;
    for (int32_t k = 0; k < categories; ++k) {
        // Proportions are used as given, not rescaled, so they should sum to 1. With equal shares,
        // 30 cases in 3 categories expect 10 each; in a one-layer grid, counts of 5, 10, 15 give
        // 2.5 + 0 + 2.5 = 5.
        const double expected = proportions != nullptr ? total * (*proportions)[static_cast<size_t>(k)]
                                                       : total / static_cast<double>(categories);
        const double observed =
            static_cast<double>(alongRow ? GetCellCaseCount(line, k, 0) : GetCellCaseCount(k, line, 0));
        statistic += (observed - expected) * (observed - expected) / expected;
    }
    return statistic;
}

double vl_SBreakdownGrid::ComputeChiSquare(const std::vector<double>* proportions) const
{
    // The proportions matter only in these one-dimensional cases; the two-way statistic below
    // ignores them.
    if (mRowCount >= 2 && mColumnCount < 2)
        return GoodnessOfFit(false, 0, proportions);
    if (mRowCount < 2 && mColumnCount >= 2)
        return GoodnessOfFit(true, 0, proportions);
    if (mRowCount < 2 && mColumnCount < 2)
        return kMissingReal;

    const double n = static_cast<double>(GetGrandTotal());
    std::vector<double> columnShare(static_cast<size_t>(mColumnCount));
    // Computed once per column, because GetColumnTotal walks all rows and layers. Without cases
    // the shares are 0 / 0, and the NaN carries into the statistic.
    for (int32_t c = 0; c < mColumnCount; ++c)
        columnShare[static_cast<size_t>(c)] = static_cast<double>(GetColumnTotal(c)) / n;
    double statistic = 0.0;
    for (int32_t r = 0; r < mRowCount; ++r) {
        const double rowTotal = static_cast<double>(GetRowTotal(r));
        for (int32_t c = 0; c < mColumnCount; ++c) {
            const double expected = rowTotal * columnShare[static_cast<size_t>(c)];
            const double observed = static_cast<double>(GetCellCaseCount(r, c, 0));
            // For one layer with rows 10, 20 and 20, 10, every cell expects 15 and adds 25 / 15,
            // about 6.67 in all.
            statistic += (observed - expected) * (observed - expected) / expected;
        }
    }
    return statistic;
}

void vl_SBreakdownGrid::CountSmallExpectedCounts(int32_t threshold, int32_t& small, int32_t& cells) const
{
    small = 0;
    cells = 0;
    const double n = static_cast<double>(GetGrandTotal());
    for (int32_t r = 0; r < mRowCount; ++r) {
        const double rowTotal = static_cast<double>(GetRowTotal(r));
        for (int32_t c = 0; c < mColumnCount; ++c) {
            ++cells;
            // Strictly fewer: with a threshold of 5, an expected 5.0 is not small. In a grid
            // without cases the expectation is NaN, the comparison is false and small stays 0.
            if (static_cast<double>(threshold) > rowTotal * (static_cast<double>(GetColumnTotal(c)) / n))
                ++small;
        }
    }
}

void vl_SBreakdownGrid::SwapSlices(int dimension, int32_t a, int32_t b)
{
    const int32_t extents[3] = {mRowCount, mColumnCount, mLayerCount};
    // The dimension must be 0, 1 or 2, as the three public swap methods pass it.
    const int32_t extent = extents[dimension];
    if (a < 0 || b < 0 || a >= extent || b >= extent || a == b)
        return;
    for (int32_t r = 0; r < mRowCount; ++r)
        for (int32_t c = 0; c < mColumnCount; ++c)
            for (int32_t l = 0; l < mLayerCount; ++l) {
                int32_t other[3] = {r, c, l};
                // Only cells on slice a start an exchange. Acting on slice b as well would swap
                // each pair back.
                if (other[dimension] != a)
                    continue;
                other[dimension] = b;
                // Cases, selected count and values move together, so each cell stays consistent.
                std::swap(GetCell(r, c, l), GetCell(other[0], other[1], other[2]));
            }
}

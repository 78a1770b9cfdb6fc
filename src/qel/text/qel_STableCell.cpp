/*
 * Does the arithmetic of inclusive cell ranges and walks their cells. Because kTableNone is the
 * smallest int32, an empty range would distort minimum and maximum, so the operations sort out
 * empty ranges before they combine corners. An iterator needs First before Next, since a new one
 * holds no cell.
 */
#include "qel_STableCell.h"

#include <algorithm>
#include <string>

qel_CString qel_STableCell::GetDefaultText() const
{
    return qel_CString(std::to_string(column) + "," + std::to_string(row));
}

bool qel_STableRange::IsEmpty() const
{
    // The last indexes need no test against none: none lies below every other value, so the order
    // tests catch it.
    return firstColumn == kTableNone || firstRow == kTableNone || lastColumn < firstColumn || lastRow < firstRow;
}

bool qel_STableRange::ContainsRange(const qel_STableRange& other) const
{
    return Contains(other.GetFirstCell()) && Contains(other.GetLastCell());
}

int64_t qel_STableRange::GetCellCount() const
{
    if (IsEmpty())
        return 0;
    return (static_cast<int64_t>(lastColumn) - firstColumn + 1) * (static_cast<int64_t>(lastRow) - firstRow + 1);
}

void qel_STableRange::Intersect(const qel_STableRange& other)
{
    if (IsEmpty() || other.IsEmpty()) {
        Reset();
        return;
    }
    firstColumn = std::max(firstColumn, other.firstColumn);
    firstRow = std::max(firstRow, other.firstRow);
    lastColumn = std::min(lastColumn, other.lastColumn);
    lastRow = std::min(lastRow, other.lastRow);
    if (lastColumn < firstColumn || lastRow < firstRow)
        Reset();
}

void qel_STableRange::Union(const qel_STableRange& other)
{
    if (other.IsEmpty())
        return;
    // Without this the none fields of an empty range would win std::min and pull the first corner
    // to none.
    if (IsEmpty()) {
        *this = other;
        return;
    }
    firstColumn = std::min(firstColumn, other.firstColumn);
    firstRow = std::min(firstRow, other.firstRow);
    lastColumn = std::max(lastColumn, other.lastColumn);
    lastRow = std::max(lastRow, other.lastRow);
}

void qel_STableRange::Subtract(const qel_STableRange& other)
{
    if (IsEmpty() || other.IsEmpty())
        return;
    if (other.ContainsRange(*this)) {
        Reset();
        return;
    }
    qel_STableRange x = *this;
    x.Intersect(other);
    if (x.IsEmpty())
        return;
    // Three shared edges mean the overlap is a strip along one whole side. Taking (4,0)-(9,9) from
    // (1,1)-(5,5) overlaps in (4,1)-(5,5), which shares all but the first column, so lastColumn
    // becomes 3. A band across the middle shares two edges and changes nothing.
    const int same = (x.firstColumn == firstColumn) + (x.firstRow == firstRow) + (x.lastColumn == lastColumn) +
                     (x.lastRow == lastRow);
    if (same != 3)
        return;
    // Exactly one edge differs here, so one branch runs and moves the opposite edge up to the cut.
    if (x.firstColumn > firstColumn)
        lastColumn = x.firstColumn - 1;
    else if (x.firstRow > firstRow)
        lastRow = x.firstRow - 1;
    else if (x.lastColumn < lastColumn)
        firstColumn = x.lastColumn + 1;
    else if (x.lastRow < lastRow)
        firstRow = x.lastRow + 1;
    if (IsEmpty())
        Reset();
}

bool qel_STableRangeIterator::First()
{
    if (range.IsEmpty()) {
        cell.Reset();
        return false;
    }
    cell = range.GetFirstCell();
    return true;
}

// For (1,1)-(2,2) the cells come as (1,1), (2,1), (1,2), (2,2), column first; the call after that
// resets the cell and answers false.
bool qel_STableRangeIterator::Next()
{
    if (range.IsEmpty())
        return false;
    if (cell.column < range.lastColumn) {
        ++cell.column;
        return range.Contains(cell);
    }
    // The last row of a range may be INT32_MAX: stop there instead of overflowing.
    if (cell.row >= range.lastRow) {
        cell.Reset();
        return false;
    }
    cell.column = range.firstColumn;
    ++cell.row;
    return range.Contains(cell);
}

/*
 * Presents one table's selection as the union of its own cell ranges and the attribute flags kept
 * in the shared layout. A flagged column attribute counts as a full-height column and a flagged
 * row attribute as a full-width row, each only if this selection reports that direction. The flags
 * are read from the layout on every query and not copied here. When they change, the layout's
 * notification drops the cell ranges and announces the whole table as changed.
 */
#include "vl_CMTSelection.h"

#include "qel_CTable.h"
#include "vl_CMTSharedLayout.h"

#include <algorithm>

// The layout is held by reference and read by nearly every query, so it must outlive this
// selection.
vl_CMTAttributeSelection::vl_CMTAttributeSelection(vl_CMTSharedLayout& layout, EReports reports)
    : mLayout(layout), mReports(reports)
{
    ListenTo(&layout, kNotifyTableSelectionKind);
    ListenTo(&layout, kNotifyColumnAttributeSelection);
    ListenTo(&layout, kNotifyRowAttributeSelection);
}

vl_CMTAttributeSelection::~vl_CMTAttributeSelection() = default;

bool vl_CMTAttributeSelection::ReportsColumns() const { return (mReports & kColumns) != 0; }

bool vl_CMTAttributeSelection::ReportsRows() const { return (mReports & kRows) != 0; }

bool vl_CMTAttributeSelection::AnyColumn() const { return ReportsColumns() && !mLayout.AreColumnFlagsClear(); }

bool vl_CMTAttributeSelection::AnyRow() const { return ReportsRows() && !mLayout.AreRowFlagsClear(); }

bool vl_CMTAttributeSelection::IsEmpty() const { return qel_CTableRangeSelection::IsEmpty() && !AnyColumn() && !AnyRow(); }

bool vl_CMTAttributeSelection::Contains(const qel_STableCell& cell) const
{
    if (qel_CTableRangeSelection::Contains(cell))
        return true;
    // The bounds are tested before the flag lookup, so a cell outside the layout's columns never
    // reaches it.
    if (AnyColumn() && cell.column >= 0 && cell.column < mLayout.CountColumns() &&
        mLayout.IsColumnAttributeSelected(cell.column))
        return true;
    return AnyRow() && cell.row >= 0 && cell.row < mLayout.CountBodyRows() && mLayout.IsRowAttributeSelected(cell.row);
}

// Finds the first flagged column at or after the given one. Neighbouring columns are not merged:
// with columns 1 and 2 flagged in a table of 4 rows, the ranges are (1, 0, 1, 3) and then (2, 0,
// 2, 3).
bool vl_CMTAttributeSelection::ColumnRangeFrom(int32_t column, qel_STableRange& range) const
{
    const qel_CTable* table = GetTable();
    // Without a table the range still covers row 0.
    const int32_t lastRow = table == nullptr ? 0 : table->GetRowCount() - 1;
    for (int32_t c = std::max(column, 0); c < mLayout.CountColumns(); ++c) {
        if (mLayout.IsColumnAttributeSelected(c)) {
            range = qel_STableRange(c, 0, c, lastRow);
            return true;
        }
    }
    range = qel_STableRange();
    return false;
}

bool vl_CMTAttributeSelection::RowRangeFrom(int32_t row, qel_STableRange& range) const
{
    const qel_CTable* table = GetTable();
    const int32_t lastColumn = table == nullptr ? 0 : table->GetColumnCount() - 1;
    for (int32_t r = std::max(row, 0); r < mLayout.CountBodyRows(); ++r) {
        if (mLayout.IsRowAttributeSelected(r)) {
            range = qel_STableRange(0, r, lastColumn, r);
            return true;
        }
    }
    range = qel_STableRange();
    return false;
}

bool vl_CMTAttributeSelection::GetFirstRange(qel_STableRange& range) const
{
    if (IsEmpty()) {
        range = qel_STableRange();
        return false;
    }
    // The qualified call asks about the cell ranges alone; while there are some, they are walked
    // and the flags are not.
    if (!qel_CTableRangeSelection::IsEmpty())
        return qel_CTableRangeSelection::GetFirstRange(range);
    // Columns first; the rows only when no column attribute is selected.
    if (AnyColumn())
        return ColumnRangeFrom(0, range);
    if (AnyRow())
        return RowRangeFrom(0, range);
    range = qel_STableRange();
    return false;
}

// The range passed in is the position of the walk, so it must be the one returned last; the search
// resumes just past its last column or row.
bool vl_CMTAttributeSelection::GetNextRange(qel_STableRange& range) const
{
    if (IsEmpty()) {
        range = qel_STableRange();
        return false;
    }
    if (!qel_CTableRangeSelection::IsEmpty())
        return qel_CTableRangeSelection::GetNextRange(range);
    if (AnyColumn())
        return ColumnRangeFrom(range.lastColumn + 1, range);
    if (AnyRow())
        return RowRangeFrom(range.lastRow + 1, range);
    range = qel_STableRange();
    return false;
}

bool vl_CMTAttributeSelection::GetFirstCell(qel_STableCell& cell) const
{
    qel_STableRange range;
    if (!GetFirstRange(range)) {
        cell = qel_STableCell();
        return false;
    }
    cell = range.GetFirstCell();
    return true;
}

bool vl_CMTAttributeSelection::GetNextCell(qel_STableCell& cell) const
{
    // Walk the ranges in order to the one holding the cell, then step within it (row by
    // row, left to right) or on to the next range's first cell.
    qel_STableRange range;
    for (bool more = GetFirstRange(range); more; more = GetNextRange(range)) {
        if (!range.Contains(cell))
            continue;
        if (cell.column < range.lastColumn) {
            ++cell.column;
            return true;
        }
        if (cell.row < range.lastRow) {
            cell = qel_STableCell(range.firstColumn, cell.row + 1);
            return true;
        }
        // Reached only from the last cell of a range.
        if (GetNextRange(range)) {
            cell = range.GetFirstCell();
            return true;
        }
        break;
    }
    // Ends here after the last cell, and also when the given cell lies in none of the ranges.
    cell = qel_STableCell();
    return false;
}

void vl_CMTAttributeSelection::ReceiveNotification(qel_CNotification& notification)
{
    const qel_FourCC code = notification.GetCode();
    if (code == kNotifyColumnAttributeSelection || code == kNotifyRowAttributeSelection) {
        // The cell ranges go first, since any left over would hide the flags from the range walk.
        DeselectAll();
        if (qel_CTable* table = GetTable(); table != nullptr) {
            // Clamped so that an empty table still gives the range (0, 0, 0, 0) and not a negative
            // end.
            const int32_t lastColumn = std::max(table->GetColumnCount() - 1, 0);
            const int32_t lastRow = std::max(table->GetRowCount() - 1, 0);
            NotifyRangeChange(kTableSelectionChanged, qel_STableRange(0, 0, lastColumn, lastRow));
        }
    } else if (code == kNotifyTableSelectionKind) {
        DeselectAll();
    }
}

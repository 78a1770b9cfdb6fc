/*
 * Keeps one rectangular cell range as a table's selection, streams it and carries it through
 * structure changes. Extending builds a target range and hands it to Select, while the deselecting
 * calls end in Deselect; these two and SelectAll change the range and then notify. Structure
 * changes take another path: the column and row methods pass one pair of bounds to the static
 * one-dimensional rules, so both dimensions behave alike.
 */
#include "qel_CTableSelection.h"

#include "qel_CTable.h"
#include "qel_LStreamableClass.h"

#include <cstdlib>

const qel_MStreamable::CClassNode& qel_CTableSelection::ClassNode()
{
    return qel_LStreamableClass<qel_CTableSelection, qel_CTableHelper>::Instance();
}

const qel_MStreamable::CClassNode& qel_CTableRangeSelection::ClassNode()
{
    return qel_LStreamableClass<qel_CTableRangeSelection, qel_CTableSelection>::Instance();
}

namespace {
// Describes a layer of 8 bytes, the two int32 values of one cell, under the node of
// qel_CTableSelection.
class CSingleNode final : public qel_MStreamable::CClassNode {
public:
    CSingleNode() : CClassNode(&qel_CTableSelection::ClassNode()) {}
    qel_FourCC GetClassID() const override { return qel_CTableSingleSelection::kClassID; }
    int32_t GetLayerSize(const qel_MStreamable&) const override { return 8; }
};
} // namespace

const qel_MStreamable::CClassNode& qel_CTableSingleSelection::ClassNode()
{
    // Built on the first call, which also obtains the parent's node first, so static
    // initialisation order does not matter.
    static const CSingleNode node;
    return node;
}

void qel_CTableRangeSelection::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(mRange.firstColumn);
    stream.WriteInt32(mRange.firstRow);
    stream.WriteInt32(mRange.lastColumn);
    stream.WriteInt32(mRange.lastRow);
}

// Must read in the order WriteLayer writes. The range is replaced only after all four reads.
void qel_CTableRangeSelection::ReadLayer(qel_CReadStream& stream)
{
    qel_STableRange range;
    range.firstColumn = stream.ReadInt32();
    range.firstRow = stream.ReadInt32();
    range.lastColumn = stream.ReadInt32();
    range.lastRow = stream.ReadInt32();
    mRange = range;
}

bool qel_CTableRangeSelection::GetFirstCell(qel_STableCell& cell) const
{
    qel_STableRangeIterator it(mRange);
    const bool found = it.First();
    cell = it.cell;
    return found;
}

// The cell passed in is the only iteration state, so the caller must hand back the cell it got
// last.
bool qel_CTableRangeSelection::GetNextCell(qel_STableCell& cell) const
{
    if (IsEmpty()) {
        cell.Reset();
        return false;
    }
    qel_STableRangeIterator it(mRange);
    it.cell = cell;
    const bool inside = it.Next();
    cell = it.cell;
    return inside;
}

bool qel_CTableRangeSelection::GetFirstRange(qel_STableRange& range) const
{
    if (IsEmpty()) {
        range.Reset();
        return false;
    }
    range = mRange;
    return true;
}

bool qel_CTableRangeSelection::GetNextRange(qel_STableRange& range) const
{
    range.Reset();
    return false;
}

// Assigns instead of uniting, so bounds left beyond the table's current size disappear too.
void qel_CTableRangeSelection::SelectAll()
{
    if (GetTable() == nullptr)
        return;
    const qel_STableRange all(0, 0, GetTable()->GetColumnCount() - 1, GetTable()->GetRowCount() - 1);
    if (all == mRange)
        return;
    mRange = all;
    NotifyRangeChange(kTableSelectionChanged, mRange);
}

void qel_CTableRangeSelection::DeselectAll()
{
    if (!IsEmpty() && GetTable() != nullptr)
        Deselect(GetTable()->GetWholeRange());
}

void qel_CTableRangeSelection::ExtendTo(const qel_STableCell& cell)
{
    const int64_t n = mRange.GetCellCount();
    qel_STableRange target;
    // In each dimension the bound nearer to the cell moves to it, and a tie moves the last one.
    // With columns 2..6 and column 9 the distances are 7 and 3, so the target is 2..9. As Select
    // unites, a cell inside the range does not shrink it.
    if (n > 1) {
        target = mRange;
        // Widened to 64 bits so that the subtraction cannot overflow.
        if (std::llabs(static_cast<int64_t>(cell.column) - target.firstColumn) <
            std::llabs(static_cast<int64_t>(cell.column) - target.lastColumn))
            target.firstColumn = cell.column;
        else
            target.lastColumn = cell.column;
        if (std::llabs(static_cast<int64_t>(cell.row) - target.firstRow) <
            std::llabs(static_cast<int64_t>(cell.row) - target.lastRow))
            target.firstRow = cell.row;
        else
            target.lastRow = cell.row;
    } else if (n == 1) {
        target = mRange;
        target.Union(qel_STableRange(cell, cell));
    } else {
        target = qel_STableRange(cell, cell);
    }
    Select(target);
}

void qel_CTableRangeSelection::Select(const qel_STableRange& range)
{
    if (range == mRange)
        return;
    mRange.Union(range);
    NotifyRangeChange(kTableSelectionChanged, mRange);
}

void qel_CTableRangeSelection::Deselect(const qel_STableRange& range)
{
    if (range.IsEmpty())
        return;
    // Clipping to the selection comes before the validity test, so a caller may pass more than is
    // selected.
    qel_STableRange x = range;
    x.Intersect(mRange);
    if (GetTable() == nullptr || !GetTable()->IsValidRange(x))
        return;
    // The copy shows whether Subtract changed anything, and gives views the old area, where cells
    // lost their highlight.
    const qel_STableRange previous = mRange;
    mRange.Subtract(x);
    if (!(mRange == previous))
        NotifyRangeChange(kTableSelectionChanged, previous);
}

// ---- following structure changes

void qel_CTableRangeSelection::InsertInto(int32_t& first, int32_t& last, int32_t at, int32_t count)
{
    // With bounds 2..4 and two inserted, position 5 changes nothing, position 3 widens to 2..6 and
    // position 2 shifts to 4..6.
    if (last < at)
        return;
    last += count;
    if (first >= at)
        first += count;
}

// Answers whether the range became empty.
bool qel_CTableRangeSelection::RemoveFrom(int32_t& first, int32_t& last, int32_t at, int32_t count)
{
    const int64_t blockEnd = static_cast<int64_t>(at) + count - 1;
    if (last < at)
        return false;
    if (first > blockEnd) {
        first -= count;
        last -= count;
        return false;
    }
    // The bounds stay as they were here; the caller must reset the range on true.
    if (first >= at && last <= blockEnd)
        return true;
    if (first < at && last > blockEnd) {
        last -= count;
    } else if (first >= at) {
        // Starts inside the block, ends after it.
        first = at;
        last -= count;
    } else {
        // Starts before the block, ends inside it.
        last = at - 1;
    }
    return false;
}

bool qel_CTableRangeSelection::MoveIn(int32_t& first, int32_t& last, int32_t from, int32_t to, int32_t count)
{
    if (from == to || count == 0)
        return false;
    // The range travels with the block and keeps its width: moving three from 2 to 6 turns 2..4
    // into 6..8.
    if (first <= from && from <= last) {
        first += to - from;
        last += to - from;
        return false;
    }
    // A block coming from behind the range to a place before it pushes the range along: 5..8 with
    // two moved from 10 to 2 becomes 7..10.
    if ((last < from && to < last) || (first <= to && to <= last && from < first)) {
        InsertInto(first, last, to, count);
        return false;
    }
    // A block leaving from before the range to beyond it lets the range close up: 5..8 with two
    // moved from 1 to 10 becomes 3..6.
    return RemoveFrom(first, last, from, count);
}

// Losing every column or every row leaves no cell, so both dimensions are reset together.
void qel_CTableRangeSelection::AfterRemove(bool emptied)
{
    if (emptied)
        mRange.Reset();
}

void qel_CTableRangeSelection::InsertColumns(int32_t at, int32_t count)
{
    if (!IsEmpty() && count != 0)
        InsertInto(mRange.firstColumn, mRange.lastColumn, at, count);
}

void qel_CTableRangeSelection::InsertRows(int32_t at, int32_t count)
{
    if (!IsEmpty() && count != 0)
        InsertInto(mRange.firstRow, mRange.lastRow, at, count);
}

void qel_CTableRangeSelection::RemoveColumns(int32_t at, int32_t count)
{
    if (!IsEmpty() && count != 0)
        AfterRemove(RemoveFrom(mRange.firstColumn, mRange.lastColumn, at, count));
}

void qel_CTableRangeSelection::RemoveRows(int32_t at, int32_t count)
{
    if (!IsEmpty() && count != 0)
        AfterRemove(RemoveFrom(mRange.firstRow, mRange.lastRow, at, count));
}

void qel_CTableRangeSelection::MoveColumns(int32_t from, int32_t to, int32_t count)
{
    if (!IsEmpty() && count != 0)
        AfterRemove(MoveIn(mRange.firstColumn, mRange.lastColumn, from, to, count));
}

void qel_CTableRangeSelection::MoveRows(int32_t from, int32_t to, int32_t count)
{
    if (!IsEmpty() && count != 0)
        AfterRemove(MoveIn(mRange.firstRow, mRange.lastRow, from, to, count));
}

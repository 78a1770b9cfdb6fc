/*
 * Answers which cells are selected, and walks them by cell or by range, from up to three sources:
 * the own range, the node's selected cases and the layout's selected attributes. A walk uses just
 * one source, in that order of precedence, while Contains accepts a cell from any of them. No walk
 * state is stored: the cell or range passed in is the cursor, so callers hand back the last result
 * unchanged. The case table's selection also listens to the layout and drops its own range when
 * the mode or the attribute selection changes.
 */
#include "vl_CCaseTableSelection.h"

#include "qel_CIndexSet.h"
#include "qel_CTable.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseTableSharedLayout.h"

namespace {

int32_t ColumnCountOf(const qel_CTable* table)
{
    // No table counts as no columns, which ends a walk across a row at once.
    return table != nullptr ? table->GetColumnCount() : 0;
}

int32_t RowCountOf(const qel_CTable* table)
{
    return table != nullptr ? table->GetRowCount() : 0;
}

// The first selected case of the node, or -1.
int32_t FirstSelectedCase(const vl_CCaseDataNode& node)
{
    const qel_CIndexSet* set = node.GetSelection();
    if (set == nullptr || set->IsEmpty())
        return -1;
    const int32_t first = set->GetFirst();
    // The set's end value becomes -1, so callers have a single value to test for.
    return first == set->GetEndValue() ? -1 : first;
}

// The selected case after i (i need not be selected), or -1.
int32_t NextSelectedCase(const vl_CCaseDataNode& node, int32_t i)
{
    const qel_CIndexSet* set = node.GetSelection();
    if (set == nullptr || set->IsEmpty())
        return -1;
    if (set->Contains(i)) {
        const int32_t next = set->GetNextAfter(i);
        return next == set->GetEndValue() ? -1 : next;
    }
    // The set is asked for a successor only from a member. From any other index the cases are
    // tried in turn: with 2 and 5 selected, i = 3 tries 4, then finds 5. A negative i starts at
    // case 0.
    const int32_t count = node.GetCaseCount();
    for (int32_t k = i < 0 ? 0 : i + 1; k < count; ++k) {
        if (set->Contains(k))
            return k;
    }
    return -1;
}

} // namespace

vl_CCaseDataTableSelection::vl_CCaseDataTableSelection(vl_CCaseDataNode* node, int32_t rowOffset)
    : mNode(node), mRowOffset(rowOffset)
{
}

int32_t vl_CCaseDataTableSelection::RowToCaseIndex(int32_t row) const
{
    // With an offset of 2 and 10 rows, row 2 gives case 0 and row 9 gives case 7; rows 0, 1 and 10
    // give -1. Without a table the row count is 0 and no row has a case.
    return row >= mRowOffset && row < RowCountOf(GetTable()) ? row - mRowOffset : -1;
}

int32_t vl_CCaseDataTableSelection::CaseIndexToRow(int32_t caseIndex) const
{
    // Reads mNode directly, so a subclass that gets its node elsewhere has to override this along
    // with GetCaseDataNode.
    return mNode != nullptr && mNode->IsValidCaseIndex(caseIndex) ? caseIndex + mRowOffset : kTableNone;
}

bool vl_CCaseDataTableSelection::HasSelectedCases() const
{
    const vl_CCaseDataNode* node = GetCaseDataNode();
    return node != nullptr && node->GetSelection() != nullptr && node->CountSelected() > 0;
}

bool vl_CCaseDataTableSelection::CaseSelectionEmpty() const
{
    // Leaves attributes out on purpose: the subclass uses this to decide whether to walk cases or
    // columns, whereas its IsEmpty counts both.
    return mRange.IsEmpty() && !HasSelectedCases();
}

bool vl_CCaseDataTableSelection::IsEmpty() const
{
    return CaseSelectionEmpty();
}

bool vl_CCaseDataTableSelection::Contains(const qel_STableCell& cell) const
{
    if (mRange.Contains(cell))
        return true;
    const vl_CCaseDataNode* node = GetCaseDataNode();
    if (node == nullptr || node->GetSelection() == nullptr)
        return false;
    // The column plays no part: a selected case selects its whole row. Rows above the offset give
    // -1, which the validity test stops before IsSelected is asked.
    const int32_t i = RowToCaseIndex(cell.row);
    return node->IsValidCaseIndex(i) && node->IsSelected(i);
}

bool vl_CCaseDataTableSelection::GetFirstCell(qel_STableCell& cell) const
{
    cell.Reset();
    if (IsEmpty())
        return false;
    if (!mRange.IsEmpty())
        return qel_CTableRangeSelection::GetFirstCell(cell);
    // IsEmpty is virtual and may be false for a reason other than cases, so the cases are checked
    // separately.
    if (!HasSelectedCases())
        return false;
    cell = qel_STableCell(0, CaseIndexToRow(FirstSelectedCase(*GetCaseDataNode())));
    return cell.row != kTableNone;
}

bool vl_CCaseDataTableSelection::GetNextCell(qel_STableCell& cell) const
{
    if (IsEmpty() || !cell.IsValid()) {
        cell.Reset();
        return false;
    }
    if (!mRange.IsEmpty())
        return qel_CTableRangeSelection::GetNextCell(cell);
    // Goes across the columns of a row, then to the next selected case. With 3 columns, an offset
    // of 2 and cases 1 and 4 selected, the cells are columns 0 to 2 of row 3, then of row 6.
    const int32_t i = RowToCaseIndex(cell.row);
    if (i < 0 || !HasSelectedCases()) {
        cell.Reset();
        return false;
    }
    if (++cell.column < ColumnCountOf(GetTable()))
        return true;
    const int32_t next = NextSelectedCase(*GetCaseDataNode(), i);
    cell = next < 0 ? qel_STableCell() : qel_STableCell(0, CaseIndexToRow(next));
    return cell.row != kTableNone;
}

qel_STableRange vl_CCaseDataTableSelection::RunFrom(int32_t first) const
{
    // Needs a node and a selected first. With 2, 3, 4 and 7 selected, a run from 2 stops at 4,
    // because the next case is 7 and not 5. The -1 for no further case also ends the loop.
    const vl_CCaseDataNode& node = *GetCaseDataNode();
    int32_t last = first;
    for (int32_t next = NextSelectedCase(node, last); next == last + 1; next = NextSelectedCase(node, last))
        last = next;
    return qel_STableRange(0, CaseIndexToRow(first), ColumnCountOf(GetTable()) - 1, CaseIndexToRow(last));
}

bool vl_CCaseDataTableSelection::GetFirstRange(qel_STableRange& range) const
{
    range.Reset();
    if (IsEmpty())
        return false;
    if (!mRange.IsEmpty())
        return qel_CTableRangeSelection::GetFirstRange(range);
    if (!HasSelectedCases())
        return false;
    const int32_t first = FirstSelectedCase(*GetCaseDataNode());
    if (first < 0)
        return false;
    range = RunFrom(first);
    return !range.IsEmpty();
}

bool vl_CCaseDataTableSelection::GetNextRange(qel_STableRange& range) const
{
    if (range.IsEmpty() || IsEmpty()) {
        range.Reset();
        return false;
    }
    if (!mRange.IsEmpty())
        return qel_CTableRangeSelection::GetNextRange(range);
    // Only the last row of the old range matters: its run ended at a gap, so the next selected
    // case starts a new run.
    const int32_t last = RowToCaseIndex(range.lastRow);
    const int32_t next = last < 0 || !HasSelectedCases() ? -1 : NextSelectedCase(*GetCaseDataNode(), last);
    if (next < 0) {
        range.Reset();
        return false;
    }
    range = RunFrom(next);
    return !range.IsEmpty();
}

// --- vl_CCaseTableSelection

vl_CCaseTableSelection::vl_CCaseTableSelection(vl_CCaseTableSharedLayout& layout)
    : vl_CCaseDataTableSelection(layout.GetCaseDataNode(), 0), mLayout(layout)
{
    // Both codes are handled in ReceiveNotification. The layout must outlive this object, as the
    // destructor still calls on it to stop listening.
    ListenTo(&mLayout, kNotifyTableSelectionMode);
    ListenTo(&mLayout, kNotifyTableAttrSelection);
}

vl_CCaseTableSelection::~vl_CCaseTableSelection()
{
    StopListening(&mLayout);
}

vl_CCaseDataNode* vl_CCaseTableSelection::GetCaseDataNode() const
{
    // Asked afresh at every call, so a change of node in the layout needs no SetCaseDataNode here.
    return mLayout.GetCaseDataNode();
}

int32_t vl_CCaseTableSelection::CaseIndexToRow(int32_t caseIndex) const
{
    return caseIndex >= 0 && caseIndex < mLayout.GetCaseCount() ? caseIndex : kTableNone;
}

bool vl_CCaseTableSelection::IsEmpty() const
{
    return CaseSelectionEmpty() && mLayout.NoAttributeSelected();
}

bool vl_CCaseTableSelection::Contains(const qel_STableCell& cell) const
{
    // Tested before the rest, because IsAttributeSelected looks at the column alone and would
    // otherwise take in the new-case row.
    if (cell.row < 0 || cell.column < 0 || mLayout.IsNewAttributeColumn(cell.column) ||
        mLayout.IsNewCaseRow(cell.row))
        return false;
    if (vl_CCaseDataTableSelection::Contains(cell))
        return true;
    return mLayout.IsAttributeSelected(cell.column);
}

int32_t vl_CCaseTableSelection::SelectedColumnFrom(int32_t column) const
{
    const int32_t visible = mLayout.GetVisibleCount();
    for (int32_t c = column < 0 ? 0 : column; c < visible; ++c) {
        if (mLayout.IsAttributeSelected(c))
            return c;
    }
    return kTableNone;
}

bool vl_CCaseTableSelection::GetFirstCell(qel_STableCell& cell) const
{
    cell.Reset();
    if (IsEmpty())
        return false;
    if (!CaseSelectionEmpty())
        return vl_CCaseDataTableSelection::GetFirstCell(cell);
    const int32_t column = SelectedColumnFrom(0);
    if (column == kTableNone)
        return false;
    cell = qel_STableCell(column, 0);
    return true;
}

bool vl_CCaseTableSelection::GetNextCell(qel_STableCell& cell) const
{
    if (IsEmpty() || !cell.IsValid()) {
        cell.Reset();
        return false;
    }
    if (!CaseSelectionEmpty())
        return vl_CCaseDataTableSelection::GetNextCell(cell);
    // Attributes are walked down each column, unlike cases, which go across. With 4 rows and
    // columns 1 and 3 selected, column 1 gives rows 0 to 3 before column 3 starts at row 0.
    if (++cell.row < RowCountOf(GetTable()))
        return true;
    const int32_t column = SelectedColumnFrom(cell.column + 1);
    if (column == kTableNone) {
        cell.Reset();
        return false;
    }
    cell = qel_STableCell(column, 0);
    return true;
}

bool vl_CCaseTableSelection::GetFirstRange(qel_STableRange& range) const
{
    range.Reset();
    if (IsEmpty())
        return false;
    if (!CaseSelectionEmpty())
        return vl_CCaseDataTableSelection::GetFirstRange(range);
    // Makes GetNextRange begin its search at column 0. This relies on kTableNone being a value
    // other than -1, since GetNextRange takes kTableNone as the end of the walk.
    range.lastColumn = -1;
    return GetNextRange(range);
}

bool vl_CCaseTableSelection::GetNextRange(qel_STableRange& range) const
{
    if (!CaseSelectionEmpty())
        return vl_CCaseDataTableSelection::GetNextRange(range);
    const int32_t first = IsEmpty() || range.lastColumn == kTableNone ? kTableNone
                                                                       : SelectedColumnFrom(range.lastColumn + 1);
    if (first == kTableNone) {
        range.Reset();
        return false;
    }
    // With columns 1, 2 and 5 selected, the first range is 1 to 2 and the next search, from 3,
    // finds 5. The loop has no bound of its own: it ends when IsAttributeSelected answers false
    // for the following column.
    int32_t last = first;
    while (mLayout.IsAttributeSelected(last + 1))
        ++last;
    range = qel_STableRange(first, 0, last, RowCountOf(GetTable()) - 1);
    return true;
}

void vl_CCaseTableSelection::SelectAll()
{
    mLayout.SetSelectionMode(vl_CCaseTableSharedLayout::kSelectCells);
}

void vl_CCaseTableSelection::ExtendTo(const qel_STableCell&)
{
    // The cell is not used. The body view calls this when an edit begins, to put the layout in
    // cell mode.
    mLayout.SetSelectionMode(vl_CCaseTableSharedLayout::kSelectCells);
}

void vl_CCaseTableSelection::Select(const qel_STableRange&)
{
    mLayout.SetSelectionMode(vl_CCaseTableSharedLayout::kSelectCells);
}

void vl_CCaseTableSelection::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (code == kNotifyTableAttrSelection) {
        // Attributes are selected in the layout, not in the own range, so emptying the range does
        // not report which columns changed; the whole table is announced instead.
        DeselectAll();
        if (GetTable() != nullptr)
            NotifyRangeChange(kTableSelectionChanged, GetTable()->GetWholeRange());
    } else if (code == kNotifyTableSelectionMode) {
        DeselectAll();
    }
}

/*
 * Forwards the questions that a summary table's layouts and selections ask to the analysis, and
 * gives a fixed answer or leaves the caller's output untouched when none is set. The attribute
 * selection is kept outside the analysis, as flags per axis, 0 for columns and 1 for rows, which
 * ResetAttributeFlags sizes from the attribute counts. GetWorldIndex turns a body column or row
 * into the attribute position that indexes those flags. Cases are selected and counted in the
 * analysis, so ClearSelection has to clear both places.
 */
#include "vl_CMTSharedLayout.h"

#include "qel_CString.h"
#include "vl_CAttributeReference.h"
#include "vl_CDataElement.h"
#include "vl_CMeasuresAnalysis.h"

void vl_CMTSharedLayout::ClearCellSelection()
{
    if (mAnalysis != nullptr)
        mAnalysis->ClearCaseSelection();
}

// Without an analysis there is one column rather than none, and likewise one row and one header
// level, while the attribute and case counts are 0.
int32_t vl_CMTSharedLayout::CountColumns() const { return mAnalysis == nullptr ? 1 : mAnalysis->GetColumnCount(); }

int32_t vl_CMTSharedLayout::CountRows() const { return mAnalysis == nullptr ? 1 : mAnalysis->GetRowCount(); }

int32_t vl_CMTSharedLayout::GetColumnHeaderDepth() const
{
    return mAnalysis == nullptr ? 1 : mAnalysis->GetColumnHeaderDepth();
}

int32_t vl_CMTSharedLayout::GetRowHeaderDepth() const { return mAnalysis == nullptr ? 1 : mAnalysis->GetRowHeaderDepth(); }

// The -1 for a missing analysis matches neither 0 nor 1, the kinds GetAttributeSpan tests, so the
// span falls through to the cell {0, 0}.
int32_t vl_CMTSharedLayout::GetAxisKind(int32_t axis) const
{
    return mAnalysis == nullptr ? -1 : mAnalysis->GetAxisKind(axis);
}

int32_t vl_CMTSharedLayout::GetAttributeCount(int32_t axis) const
{
    return mAnalysis == nullptr ? 0 : mAnalysis->GetAttributeCount(axis);
}

int32_t vl_CMTSharedLayout::GetAttributeCategoryCount(int32_t axis, int32_t attribute) const
{
    return mAnalysis == nullptr ? 1 : mAnalysis->GetAttributeCategoryCount(axis, attribute);
}

// The analysis takes a flag for the row axis instead of an axis number, so an axis other than 1 is
// read as the column axis.
int32_t vl_CMTSharedLayout::GetWorldIndex(int32_t axis, const qel_STableCell& cell) const
{
    return mAnalysis == nullptr ? 0 : mAnalysis->GetWorldIndex(axis == 1, cell);
}

void vl_CMTSharedLayout::LocateCell(const qel_STableCell& cell, qel_STableCell& worlds, qel_STableCell& local) const
{
    if (mAnalysis == nullptr) {
        worlds = qel_STableCell(0, 0);
        local = qel_STableCell(-1, -1);
        return;
    }
    mAnalysis->LocateCell(cell, worlds, local);
}

// A group starts where the column's local position within its attribute is 0. Without an analysis,
// column 0 gets the local value -1 and so starts no group.
bool vl_CMTSharedLayout::IsColumnGroupStart(int32_t column) const
{
    if (column == CountColumns())
        return false;
    qel_STableCell worlds, local;
    LocateCell(qel_STableCell(column, 0), worlds, local);
    return local.column == 0;
}

bool vl_CMTSharedLayout::IsRowGroupStart(int32_t row) const
{
    if (row == CountRows())
        return false;
    qel_STableCell worlds, local;
    LocateCell(qel_STableCell(0, row), worlds, local);
    return local.row == 0;
}

int32_t vl_CMTSharedLayout::GetShownFormulaCount(const qel_STableCell& cell) const
{
    return mAnalysis == nullptr ? 0 : mAnalysis->GetShownFormulaCount(cell);
}

// Without an analysis the text keeps what the caller passed in, so a caller that reuses a string
// has to clear it first; the other getters here that write a text or value behave alike.
void vl_CMTSharedLayout::GetFormulaText(const qel_STableCell& cell, int16_t formula, qel_CString& text) const
{
    if (mAnalysis != nullptr)
        mAnalysis->GetCellText(cell, formula, text);
}

void vl_CMTSharedLayout::GetFormulaValue(const qel_STableCell& cell, int16_t formula, vl_CDataElement& value) const
{
    if (mAnalysis != nullptr)
        mAnalysis->GetCellValue(cell, formula, value);
}

void vl_CMTSharedLayout::GetCellEditText(const qel_STableCell& cell, qel_CString& text) const
{
    if (mAnalysis != nullptr)
        mAnalysis->GetCellEditTextAll(cell, text);
}

void vl_CMTSharedLayout::GetSummaryText(const qel_STableCell& cell, int16_t formula, int32_t axis,
                                        qel_CString& text) const
{
    if (mAnalysis != nullptr)
        mAnalysis->GetSummaryText(cell, formula, axis, text);
}

void vl_CMTSharedLayout::GetSummaryValue(const qel_STableCell& cell, int16_t formula, int32_t axis,
                                         vl_CDataElement& value) const
{
    if (mAnalysis != nullptr)
        mAnalysis->GetSummaryValue(cell, formula, axis, value);
}

void vl_CMTSharedLayout::GetHeaderText(int32_t axis, const qel_STableCell& header, qel_CString& text) const
{
    if (mAnalysis != nullptr)
        mAnalysis->GetHeaderText(axis, header, text);
}

// The kind changes last, so a listener told of 'ATsc' finds the flags off and the cases already
// cleared.
void vl_CMTSharedLayout::ClearSelection()
{
    ClearColumnFlags();
    ClearRowFlags();
    ClearCellSelection();
    SetSelectionKind(kSelectNothing);
}

bool vl_CMTSharedLayout::IsCellEditable(const qel_STableCell& cell) const
{
    return mAnalysis != nullptr && mAnalysis->IsCellEditable(cell);
}

bool vl_CMTSharedLayout::IsHeaderEditable(int32_t axis, const qel_STableCell& header) const
{
    return mAnalysis != nullptr && mAnalysis->IsEntryHeaderEditable(axis, header);
}

double vl_CMTSharedLayout::GetCellNumber(const qel_STableCell& cell) const
{
    return mAnalysis == nullptr ? 0 : mAnalysis->GetCellNumber(cell);
}

void vl_CMTSharedLayout::SetCellNumber(const qel_STableCell& cell, double number)
{
    if (mAnalysis != nullptr)
        mAnalysis->SetCellNumber(cell, number);
}

bool vl_CMTSharedLayout::IsCategoryNameTaken(int32_t axis, const qel_CString& name) const
{
    return mAnalysis != nullptr && mAnalysis->HasEntryCategoryName(axis, name);
}

void vl_CMTSharedLayout::RenameCategory(int32_t axis, int32_t index, const qel_CString& name)
{
    if (mAnalysis != nullptr)
        mAnalysis->SetEntryCategoryName(axis, index, name);
}

void vl_CMTSharedLayout::SelectColumnCases(int32_t column, bool extend)
{
    if (mAnalysis != nullptr)
        mAnalysis->SelectColumnCases(column, extend);
}

void vl_CMTSharedLayout::SelectRowCases(int32_t row, bool extend)
{
    if (mAnalysis != nullptr)
        mAnalysis->SelectRowCases(row, extend);
}

// CountFlags bounds the scan, so it stays within the flags even if the analysis's attribute count
// has changed since they were sized. With column flag 2 and row flag 0 both on, the answer is axis
// 0, position 2.
void vl_CMTSharedLayout::GetSelectedAttribute(int32_t& axis, int32_t& position) const
{
    for (const int32_t a : {0, 1}) {
        for (int32_t i = 0; i < CountFlags(a); ++i) {
            if (GetAttributeFlag(i, a)) {
                axis = a;
                position = i;
                return;
            }
        }
    }
    axis = -1;
    position = kNoPosition;
}

void vl_CMTSharedLayout::GetSelectedAttributeReference(vl_CAttributeReference& reference) const
{
    int32_t axis = -1;
    int32_t position = kNoPosition;
    GetSelectedAttribute(axis, position);
    // Flags can be on while no analysis is set, so both are tested; the axis test also keeps
    // kNoPosition away from the analysis.
    if (axis != -1 && mAnalysis != nullptr)
        mAnalysis->GetAttributeReference(axis, position, reference);
}

// Row 0 only fills the cell, as axis 0 looks at the column. Without an analysis the index is 0, so
// the answer is then whatever flag 0 holds.
bool vl_CMTSharedLayout::IsColumnAttributeSelected(int32_t column) const
{
    return GetAttributeFlag(GetWorldIndex(0, qel_STableCell(column, 0)), 0);
}

bool vl_CMTSharedLayout::IsRowAttributeSelected(int32_t row) const
{
    return GetAttributeFlag(GetWorldIndex(1, qel_STableCell(0, row)), 1);
}

bool vl_CMTSharedLayout::IsHeaderCellSelected(int32_t axis, const qel_STableCell& header) const
{
    return axis == 1 ? IsRowAttributeSelected(header.row) : IsColumnAttributeSelected(header.column);
}

qel_STableRange vl_CMTSharedLayout::GetAttributeSpan(int32_t axis, int32_t position) const
{
    const int32_t kind = GetAxisKind(axis);
    if (kind == 0)
        return axis == 0 ? qel_STableRange(position, 0, position, 0) : qel_STableRange(0, position, 0, position);
    if (kind == 1 && mAnalysis != nullptr) {
        // A categorical attribute starts after the categories of those before it, and range ends
        // are inclusive. With 3 before it and 2 of its own, a column attribute spans columns 3 to
        // 4 and header rows 0 to 1.
        const int32_t before = mAnalysis->GetCategoryCountBefore(axis, position);
        const int32_t count = GetAttributeCategoryCount(axis, position);
        return axis == 0 ? qel_STableRange(before, 0, before + count - 1, 1)
                         : qel_STableRange(0, before, 1, before + count - 1);
    }
    return qel_STableRange(0, 0, 0, 0);
}

// Both counts are 0 without an analysis, which leaves no flags at all.
void vl_CMTSharedLayout::ResetAttributeFlags()
{
    ResizeFlags(0, GetAttributeCount(0));
    ResizeFlags(1, GetAttributeCount(1));
}

int32_t vl_CMTSharedLayout::GetCaseCount() const { return mAnalysis == nullptr ? 0 : mAnalysis->GetCaseCount(); }

int32_t vl_CMTSharedLayout::GetSelectedCount() const
{
    return mAnalysis == nullptr ? 0 : mAnalysis->GetSelectedCount();
}

int32_t vl_CMTSharedLayout::GetCellCaseCount(const qel_STableCell& cell) const
{
    return mAnalysis == nullptr ? 0 : mAnalysis->GetCellCaseCount(cell);
}

int32_t vl_CMTSharedLayout::GetCellSelectedCount(const qel_STableCell& cell) const
{
    return mAnalysis == nullptr ? 0 : mAnalysis->GetCellSelectedCount(cell);
}

// The 0 for a missing analysis equals the selected count's 0, which is why the summary layouts
// also require a selected count above 0.
int32_t vl_CMTSharedLayout::GetColumnCaseCount(int32_t column) const
{
    return mAnalysis == nullptr ? 0 : mAnalysis->GetColumnCaseCount(column);
}

int32_t vl_CMTSharedLayout::GetColumnSelectedCount(int32_t column) const
{
    return mAnalysis == nullptr ? 0 : mAnalysis->GetColumnSelectedCount(column);
}

int32_t vl_CMTSharedLayout::GetRowCaseCount(int32_t row) const
{
    return mAnalysis == nullptr ? 0 : mAnalysis->GetRowCaseCount(row);
}

int32_t vl_CMTSharedLayout::GetRowSelectedCount(int32_t row) const
{
    return mAnalysis == nullptr ? 0 : mAnalysis->GetRowSelectedCount(row);
}

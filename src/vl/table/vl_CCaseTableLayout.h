// vl_CCaseTableLayout, vl_CCaseTableRowHeaderLayout and vl_CCaseTableCornerLayout: the
// layouts of a case table's body (the case values), row header (the case numbers) and corner
// (the labels of the header rows).
#pragma once

#include "qel_CEditLayoutHelper.h"

#include <string_view>

class qel_MCommandOwner;
class vl_CAttributeReference;
class vl_CCaseDataNode;
class vl_CCaseTableSharedLayout;

// The body: cell (column, row) shows the value of case row for the column's attribute. Cells
// of attributes without a formula can be typed into, and so can the new-case row unless a
// filter formula is in force; nothing on a locked collection. Missing values show light
// yellow, formula columns light grey. An accepted edit becomes a change-value command, or a
// new-input-case command on the new-case row. A click on a formula column selects the
// column; any other click clears the selection. Reads everything from the shared layout and
// its node on every call; the table and the shared layout are not owned. Main thread.
class vl_CCaseTableLayout : public qel_CEditLayoutHelper {
public:
    vl_CCaseTableLayout(qel_CTable* table, vl_CCaseTableSharedLayout& shared);

    // The node, the column's attribute (empty when there is none) and the case index (-1
    // on the new-case row and outside the body). True when the cell names a value.
    bool ResolveCell(const qel_STableCell& cell, vl_CAttributeReference& attribute, int32_t& caseIndex) const;
    // The value as the attribute's formats show it, then a blank and the unit; empty for a
    // cell without a value.
    qel_CString GetCellText(const qel_STableCell& cell) const override;
    // The whole text when the cell is too narrow to show it, and for an error value the
    // case that explains it (ExplainError); empty for a cell whose text shows whole.
    qel_CString GetCellTip(const qel_STableCell& cell) const override;
    // The status line for the mouse over the cell: "Case 3, height: 1.5 m", with the
    // explanation of an error value after it; empty for a cell without a value.
    qel_CString GetCellStatusText(const qel_STableCell& cell) const;
    // For a formula cell whose value is the incompatible-types error: the first value of
    // an attribute the formula names that is no number, looked for in the cell's own case,
    // then (for a formula over the whole column, as a mean) in the cases of an attribute
    // that holds numbers too: "height of case 4 holds "abc", which is not a number". False
    // when there is none. Reads the cases one by one.
    bool ExplainError(const qel_STableCell& cell, qel_CString& explanation) const;
    bool IsCellEditable(const qel_STableCell& cell) const;
    bool CanSelectCell(const qel_STableCell& cell) const override { return IsCellEditable(cell); }
    bool IsFormulaCell(const qel_STableCell& cell) const;
    bool IsCellValueMissing(const qel_STableCell& cell) const;
    bool GetCellColors(const qel_STableCell& cell, qel_CColor& background, qel_CColor& text) const override;
    // The value as every table draws case values (vl_UCaseValueCell): its text and unit, red
    // when a number is missing, marked when the attribute cannot hold it, on grey in a
    // formula column. Cells without a value, the new-case row and the new-attribute column
    // stay empty.
    void DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell) override;
    void ClickCell(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                   const qel_STableCell& cell) override;
    // The click rules without an event: extend is shift or command; clickCount 0 for a
    // selection without a click. A double click on a formula column that it selects posts
    // the Edit Formula command (7164), on a locked collection too; answers whether it did.
    bool CellClicked(const qel_STableCell& cell, bool extend, uint16_t clickCount);
    // Loads the cell's text and notes whether the edit is of the new-case row.
    void LoadEditor(const qel_STableCell& cell, qel_CEditView& editor) override;
    // The editor's text goes to CommitText with the view's command owner. Cases added or
    // removed while the cell was edited (the edit then ends) can move what its row means:
    // text typed into the new-case row still makes a new case, after the cases that came,
    // and text typed over a case that went (its row is now the new-case row) is dropped.
    void CommitEditor(const qel_STableCell& cell, qel_CEditView& editor) override;
    // The framework's keys, and Paste of copied cases or attributes: while the clipboard
    // holds collection data ('DCol') or copied attributes ('DCsa'), Paste in the editor ends
    // the edit (committing it) and is offered to the table view and along its chain (the
    // table's edit handlers), so that the cases or attributes go in whole rather than as
    // their text in one cell. A committed value that is refused stops the paste. When no
    // handler takes it, or the clipboard holds only text, the editor pastes the text.
    void InstallEditorKeys(qel_CTableView& view, qel_CEditView& editor) override;
    // Makes and runs the command for text typed into the cell, for target. Answers false,
    // making nothing, for a cell that names no value and is not the new-case row (its
    // attribute or case went meanwhile). The commands' refusals pass on.
    bool CommitText(qel_MCommandOwner* target, const qel_STableCell& cell, std::string_view text);

    static constexpr qel_CColor kMissingValueColor = qel_CColor::From8Bit(255, 255, 228);
    static constexpr qel_CColor kFormulaColumnColor = qel_CColor::From8Bit(229, 229, 229);

private:
    vl_CCaseTableSharedLayout& mShared;
    // Whether the edit in progress began on the new-case row.
    bool mEditingNewCase = false;
};

// The row header: case numbers from 1, nothing on the new-case row. Clicks select cases in
// the node (case mode): command toggles, shift extends from the first selected case, a plain
// click selects the case alone or keeps a selection it is part of.
class vl_CCaseTableRowHeaderLayout : public qel_CStdLayoutHelper {
public:
    vl_CCaseTableRowHeaderLayout(qel_CTable* table, vl_CCaseTableSharedLayout& shared);

    qel_CString GetCellText(const qel_STableCell& cell) const override;
    bool GetCellColors(const qel_STableCell& cell, qel_CColor& background, qel_CColor& text) const override;
    void ClickCell(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                   const qel_STableCell& cell) override;
    void ClickCase(const qel_STableCell& cell, bool command, bool shift);
    // The header shade under the case rows, the plain cell paint under the new-case row.
    void EraseRange(qel_CGraphicsContext& context, const qel_STableRange& range) override;
    // Case numbers are drawn in the standard text font made bold.
    qel_CTextStyle GetCellTextStyle(const qel_STableCell& cell) const override;
    // The new-case row: the plain cell paint and, while the table has attributes, a line one
    // pixel inside its right edge; case rows show their number.
    void DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell) override;

private:
    vl_CCaseTableSharedLayout& mShared;
};

// The corner: "" for the names row, "units" and "=" for the units and formula rows.
class vl_CCaseTableCornerLayout : public qel_CStdLayoutHelper {
public:
    vl_CCaseTableCornerLayout(qel_CTable* table, vl_CCaseTableSharedLayout& shared);

    qel_CString GetCellText(const qel_STableCell& cell) const override;
    // Nothing for a hidden (empty) row: its label would spill over the row beside it.
    void DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell) override;

private:
    vl_CCaseTableSharedLayout& mShared;
};

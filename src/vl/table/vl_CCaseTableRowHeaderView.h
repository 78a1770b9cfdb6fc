// vl_CCaseTableRowHeaderView and CCaseTableBodyTableView: the row header and the body of a
// case table as the user works them: case clicks and the row marquee, value editing and its
// keys.
#pragma once

#include "qel_CTableView.h"

class vl_CCaseTableModel;

// The view 'CTrh' over the model's row-header table and layout (neither owned). A click
// selects cases by the layout's rules (Command toggles, Shift extends); while the button is
// held, a row marquee selects the cases it covers (Command: toggles them). Its cells are
// never edited. Main thread only.
class vl_CCaseTableRowHeaderView : public qel_CTableView {
public:
    vl_CCaseTableRowHeaderView(qel_CSuperView* superView, const qel_CRect& frame, vl_CCaseTableModel& model);

    bool CanBeginEditing(const qel_STableCell&) const override { return false; }
    bool ClickCell(const qel_CMouseEvent& event, const qel_CPoint& point, const qel_STableCell& cell) override;

private:
    vl_CCaseTableModel& mModel;
};

// The view 'CTbd' over the model's body table and layout (neither owned). Starting an edit
// makes the cell the table's selection (cell mode); once an edit in a column whose
// attribute has a unit has closed, the units row shows unless the user chose otherwise.
// The cell under the mouse shows its whole value in a tool tip when the cell cuts it, and in
// the status line. Tab moves the edit sideways, Return, Enter and the arrows up and down
// vertically, and
// Return or Enter on the new-case row commits the new case and edits the new-case row that
// follows it in the same column (nothing typed: no case, and editing stops). Main thread
// only.
class CCaseTableBodyTableView : public qel_CTableView {
public:
    CCaseTableBodyTableView(qel_CSuperView* superView, const qel_CRect& frame, vl_CCaseTableModel& model);

    void InstallHandlers() override;
    void BeginEditing(const qel_STableCell& cell) override;
    bool EndEditing() override;
    // After the editor closed: the units row for a column with a unit.
    void AfterEditing(int32_t kind) override;
    bool IsEditingNewCaseRow() const;
    // Over a cell with a value: the status line names the case, the attribute and the whole
    // value (vl_CCaseTableLayout::GetCellStatusText) and the answer is true; elsewhere false,
    // so that the frame shows its counts.
    bool UpdateStatusText(const qel_CPoint& point) override;
    // Return in the new-case row: the typed value makes its case, and the next new-case
    // cell of the column is edited; when no case was made editing just ends.
    void FinishNewCase();

    // The cell of the last edit (none before one).
    const qel_STableCell& GetLastEditedCell() const { return mLastEdited; }

private:
    vl_CCaseTableModel& mModel;
    qel_STableCell mLastEdited;
};

// The body's keys, on the framework's table keys.
class CBodyKeyHandler : public qel_CTableKeyHandler {
public:
    explicit CBodyKeyHandler(CCaseTableBodyTableView* view);

    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override;

private:
    CCaseTableBodyTableView* mView;
};

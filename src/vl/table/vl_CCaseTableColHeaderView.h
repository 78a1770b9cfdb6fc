// vl_CCaseTableColHeaderView: the column header of a case table as the user works it:
// clicks that select, resize or start editing, edits that become commands, and the keys
// that move the edit along a header row. Also the seam through which the formula row gets
// its editor.
#pragma once

#include "qel_CString.h"
#include "qel_CTableView.h"

class qel_CEditView;
class vl_CAttributeReference;
class vl_CCaseTableModel;

// Where the formula row gets its editor; a service (qel_UServices.h). The formula editor
// installs one that edits the formula as laid-out math; without one, the formula's text
// form is typed into the plain cell editor. Main thread only.
class vl_MFormulaCellEditor {
public:
    virtual ~vl_MFormulaCellEditor() = default;
    // A hidden editor made as a subview of view, with the view id it is given, for the
    // formula of the attribute; null to use the plain cell editor.
    virtual qel_CEditView* MakeEditor(qel_CTableView& view, qel_FourCC viewId,
                                      const vl_CAttributeReference& attribute) = 0;
    // The formula's text form as the editor holds it.
    virtual qel_CString GetFormulaText(qel_CEditView& editor) = 0;

    // The installed service; without one, the plain editor and its text.
    static vl_MFormulaCellEditor& Get();
    // Installs the service (borrowed; null: none) and answers the one it replaces.
    static vl_MFormulaCellEditor* Install(vl_MFormulaCellEditor* service);
};

// The view 'CTch' over the model's column header table and layout (neither owned; the
// model outlives the view).
//
// Clicks: on the name row at a real attribute column's right edge the selection is cleared
// and a column-width tracker runs; a double click there that did not move fits the column
// to its contents (one undoable width change, none when the width already fits). At the
// formula row's bottom edge a row-height tracker runs. Elsewhere the layout's click rules
// select attributes, and the cell starts editing when ShouldEditOnClick says so.
//
// Edits: a name typed into the new-attribute column makes an attribute at the end (and,
// unless Tab ended the edit, typing goes on in its first value); a name typed over an
// attribute's renames it; a refused name keeps the edit on the same cell for the next key.
// A unit typed into the units row sets the attribute's unit; a formula typed into the
// formula row becomes an undoable formula change. Every change is a command of the view's
// command owner. Main thread only.
class vl_CCaseTableColHeaderView : public qel_CTableView {
public:
    vl_CCaseTableColHeaderView(qel_CSuperView* superView, const qel_CRect& frame, vl_CCaseTableModel& model);

    void InstallHandlers() override;

    // The cell can be edited (names and units as the layout says; formula cells of
    // attributes that may carry a formula while the formula row shows and the collection
    // is unlocked) and the click asks for it: a units or formula cell, the new-attribute
    // cell, or a double click.
    bool ShouldEditOnClick(const qel_STableCell& cell, uint16_t clickCount) const;
    bool CanBeginEditing(const qel_STableCell& cell) const override;
    bool CanSelectCell(const qel_STableCell& cell) const override;
    // Clears the table's selection first.
    void BeginEditing(const qel_STableCell& cell) override;
    bool EndEditing() override;
    // Remembers how the edit ended: 0 otherwise, 1 a sideways move (Tab), 2 a vertical one.
    void FinishEditing(int32_t kind) override;
    bool ClickCell(const qel_CMouseEvent& event, const qel_CPoint& point, const qel_STableCell& cell) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // Turns accepted text into its command, as described above. Answers whether one ran.
    bool CommitCellEdit(const qel_STableCell& cell, const qel_CString& text);

    bool DidNameEditFail() const { return mNameEditFailed; }
    void ClearNameEditFailed() { mNameEditFailed = false; }
    int32_t GetLastEditEnd() const { return mLastEditEnd; }
    vl_CCaseTableModel& GetModel() const { return mModel; }

private:
    bool IsFormulaCellEditable(const qel_STableCell& cell) const;

    vl_CCaseTableModel& mModel;
    bool mNameEditFailed = false;
    int32_t mLastEditEnd = 0;
    bool mFinishing = false;
};

// The column header's keys: Tab (Shift-Tab back) and the up and down arrows move the edit
// along the same header row; Return and Enter end it. After a refused name the edit stays
// on its cell.
class CColHeaderKeyHandler : public qel_CTableKeyHandler {
public:
    explicit CColHeaderKeyHandler(vl_CCaseTableColHeaderView* view);

    void BeforeMove() override;
    qel_STableRange GetNavigationRange(const qel_CVirtualKeyEvent& event, const qel_STableCell& cell) const override;

private:
    vl_CCaseTableColHeaderView* mView;
};

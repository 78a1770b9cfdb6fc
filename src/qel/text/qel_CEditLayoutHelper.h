// qel_CEditLayoutHelper: the standard layout made editable in place.
#pragma once

#include "qel_CTableLayoutHelper.h"

// Every cell can be selected for editing. The editor is one plain edit view, a subview of
// the table view with the id 'kELH', made hidden on first use, reused for every cell and
// deleted by EndEditing; Tab, Return, Enter, the arrows, Page Up and Down, Home and End
// typed in it reach the table view. Texts go to and from the table's storage when it has
// one; subclasses override GetCellText and SetCellText to use their own models.
class qel_CEditLayoutHelper : public qel_CStdLayoutHelper {
public:
    static constexpr qel_FourCC kEditorID = qel_FourChar("kELH");

    explicit qel_CEditLayoutHelper(qel_CTable* table) : qel_CStdLayoutHelper(table) {}

    qel_CString GetCellText(const qel_STableCell& cell) const override;
    void SetCellText(const qel_STableCell& cell, const qel_CString& text) override;
    bool CanSelectCell(const qel_STableCell&) const override { return true; }
    qel_CEditView* BeginEditing(qel_CTableView& view, const qel_STableCell& cell) override;
    // The cell inset by 3 (the left edge 1 further out); 2 pixels higher when it holds
    // more than one line, else one line centred. Answers whether it is multi-line.
    bool GetEditRect(const qel_STableCell& cell, qel_CRect& rect) const override;
    void EndEditing(qel_CTableView& view) override;
    void LoadEditor(const qel_STableCell& cell, qel_CEditView& editor) override;
    void CommitEditor(const qel_STableCell& cell, qel_CEditView& editor) override;

    virtual qel_FourCC GetEditorViewID(const qel_STableCell&) const { return kEditorID; }
    virtual qel_CEditView* CreateEditor(qel_CTableView& view, const qel_STableCell& cell);
    virtual void InstallEditorKeys(qel_CTableView& view, qel_CEditView& editor);
};

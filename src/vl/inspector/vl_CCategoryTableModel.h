// vl_CCategoryTableModel: the table of a collection's category sets in its inspector, with
// its layout, its table view and the Delete Set item.
#pragma once

#include "bdl_CComponent.h"
#include "vl_CInspectorTableLayout.h"
#include "vl_CInspectorTableModel.h"
#include "qel_CMenuHandler.h"

#include <memory>

class vl_CCollection;
class vl_CInspectorColumnLayout;

// One row per category set of the collection in list (id) order, its name in column 0
// ("Set") and its categories as one line in column 1 ("Categories"), then the row "<new>"
// in which a new set is named; the new row is left out while the collection's values are
// locked, and then no cell can be typed in. A typed text makes a command for the layout's
// command owner: on the new row a new set of that name, in a set's name cell a rename, in
// its categories cell the new categories. Names go through the category set name rules
// (their alerts say what was changed or refused); a name another set has is refused with
// "Category names must be unique.\nTry a different name.". The collection is not owned.
// Main thread only.
class vl_CCategoryTableLayout : public vl_CInspectorTableLayout {
public:
    static constexpr int16_t kContextMenuID = 4610;

    vl_CCategoryTableLayout(qel_CTable* table, vl_CCollection& collection);

    qel_CString GetCellText(const qel_STableCell& cell) const override;
    void SetCellText(const qel_STableCell& cell, const qel_CString& text) override;
    // Menu 4610, "Delete Set", after the click's row became the selection.
    std::unique_ptr<qel_CPopupMenu> MakeCellContextMenu(const qel_CMouseEvent& event,
                                                        const qel_STableCell& cell) override;
    bool CanEditCell(const qel_STableCell& cell) const override;

    int32_t GetRowCount() const override;
    int32_t GetNewRow() const override;
    int32_t GetColumnCount() const override { return 2; }
    int32_t GetLastRow() const override;
    int32_t GetMaxNameLength() const override;
    // The collection's values are locked (flag 2).
    bool IsReadOnly() const;
    // The set's name of the row; empty for the new row and rows past the sets.
    qel_CString GetSetNameAt(int32_t row) const;
    vl_CCollection& GetCollection() const { return mCollection; }

private:
    vl_CCollection& mCollection;
};

// Owns the two tables (the cell table with a range selection, the one-row header table
// titled "Set" and "Categories"), the header's layout and the cell layout, and keeps the
// cell table's column widths those of the header (95 and 60 at first). Listens to the
// collection: a change of its sets ('CStC', 'Csch') rebuilds the rows and is passed on as
// 'CStC', two categories that change places ('CtSw') as 'CtSw'. The collection must outlive
// the model. Streamed with the base's 'inTM' layer only. Main thread only.
class vl_CCategoryTableModel : public vl_CInspectorTableModel {
public:
    vl_CCategoryTableModel(vl_CCollection& collection, const bdl_CComponentReference& component);
    ~vl_CCategoryTableModel() override;

    qel_CTable* GetHeaderTable() const override;
    vl_CInspectorColumnLayout* GetHeaderLayout() const override;
    const bdl_CComponentReference& GetComponentReference() const override { return mComponent; }
    qel_CTable* GetTable() const override;
    bool IsAttributeTable() const override { return false; }
    vl_CInspectorTableLayout* GetLayout() const override;
    vl_CCategoryTableLayout* GetCategoryLayout() const;
    vl_CCollection& GetCollection() const { return mCollection; }

    // A new layout over the cell table in the table shades, then the table sizes.
    void ResetLayout();
    // Column counts 2, one header row, a cell row per layout row, the header's widths.
    void ResetSizes();
    // The set of the first selected row; empty when no set row is selected.
    qel_CString GetSelectedCategorizationName() const;

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    struct SImpl;
    void CopyHeaderWidths();

    vl_CCollection& mCollection;
    bdl_CComponentReference mComponent;
    std::unique_ptr<SImpl> mImpl;
};

// The table view of the category sets: an inspector table view whose clicks go to the
// layout.
class vl_CCategoryTableView : public vl_CInspectorTableView {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("tabl");
    vl_CCategoryTableView(qel_CSuperView* superView, const qel_CRect& frame);
};

// "Delete Set" (14057): enabled while a set is selected and the collection's values are not
// locked; deletes the selected set through an undoable command for the owner. The model and
// the owner are not owned.
class vl_CInspectCategoriesHdlr : public qel_CMenuItemHandler {
public:
    vl_CInspectCategoriesHdlr(qel_MCommandOwner& owner, vl_CCategoryTableModel& model);

    bool IsItemEnabled() override;
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    qel_MCommandOwner& mOwner;
    vl_CCategoryTableModel& mModel;
};

// vl_CInspectAttrHandler: the Edit menu of the inspector's attribute tables: cutting,
// copying and deleting the selected attributes of the cases table and the selected
// measures of the measures table.
#pragma once

#include "qel_CEditMenuHandler.h"

#include <vector>

class vl_CAttributeReference;
class vl_CInspectorPanelModel;
class vl_CInspectorTabView;
class vl_CInspectorTableModel;

// Acts on the table of the tab view's current panel (GetCurrentTableModel). Copy (cases
// table only) puts the selected attributes with every case's value and their columns as
// text on the clipboard, as the case table copies attributes. Clear and Cut delete: in the
// measures table the selected measures (vl_CDeleteMeasuresCommand), elsewhere the selected
// attributes (vl_CDeleteAttributesCommand), refused while a selected attribute is a built-in
// one (flag 0x01). Nothing is done while the panel is read-only (a locked collection). Paste
// and Select All stay disabled. Item texts name "Measure(s)" in the measures table and
// "Attribute(s)" elsewhere. The tab view and the command owner are not owned. Main thread.
class vl_CInspectAttrHandler : public qel_CEditMenuHandler {
public:
    vl_CInspectAttrHandler(qel_MCommandOwner* commandOwner, vl_CInspectorTabView* tabView);

    bool IsReadOnly() override;
    bool CanCut() override;
    bool CanCopy() override;
    bool CanClear() override;
    bool CanSelectAll() override { return false; }
    void GetItemName(int32_t command, qel_CString& name) override;
    void Copy() override;
    void Clear() override;
    std::unique_ptr<qel_CCommand> CreateRemoveCommand(qel_MCommandOwner* editTarget, int32_t command) override;

    // The tab view's current panel and its table; null without a tab view or when the
    // panel shows no inspector table.
    virtual vl_CInspectorPanelModel* GetCurrentPanelModel() const;
    virtual vl_CInspectorTableModel* GetCurrentTableModel() const;

    // The attributes of the selected rows of the table, in row order.
    static std::vector<vl_CAttributeReference> SelectedAttributes(const vl_CInspectorTableModel& model);

private:
    vl_CInspectorTabView* mTabView;
};

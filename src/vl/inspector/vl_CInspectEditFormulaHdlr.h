// vl_CInspectEditFormulaHdlr: Edit, Cut, Copy, Paste and Clear Formula of the selected row
// of the inspector's current attribute or property table.
#pragma once

#include "qel_STableCell.h"
#include "vl_CAttributeReference.h"
#include "vl_CEditFormulaHandler.h"

#include <memory>

class vl_CAbsAttributeTableModel;
class vl_CChangeFormulaCommand;
class vl_CInspectorTabView;
class vl_CInspectorTableLayout;

// The formula commands (base 0: 7164 to 7168) of the table of the tab view's current panel
// (the cases, measures and display tables and an object's property table). The target is
// the row of the table selection's first cell; none while nothing is selected or on the
// "<new>" row. A formula may be edited when the table's model allows formulas (a locked
// cases table does not), the inspected thing owns the row's attribute and the attribute may
// carry a formula (flag 0x10 clear or 0x20 set; for a property, the property's own answer).
// The editor is titled "Formula for <name>" and prompts "<name> ="; the measures table takes
// only formulas over aggregates (note 21506 otherwise). Changes are the layout's undoable
// formula commands (a collection attribute's, a measure's, the caption's, a property's),
// for the tab view's command owner. The tab view is not owned and outlives the handler.
// Main thread only.
class vl_CInspectEditFormulaHdlr : public vl_CEditFormulaHandler {
public:
    explicit vl_CInspectEditFormulaHdlr(vl_CInspectorTabView& tabView);
    ~vl_CInspectEditFormulaHdlr() override;

    bool ObeyCommand(const qel_CMenuEvent& event) override;
    bool CheckFormula(vl_CFormula& formula, qel_CString& message) override;
    void PrepareTarget() override;
    bool CanEditFormula() override;
    qel_CHostWindow* GetOwnerWindow() override;
    qel_MCommandOwner* GetCommandTarget() override;
    const vl_CFormula* GetFormula() override;
    void SetTargetFormula(const vl_CFormula& formula, bool final) override;
    std::unique_ptr<vl_CNamespace> GetNamespace() override;
    void GetEditorTitle(qel_CString& title) override;
    void GetEditorPrompt(qel_CString& prompt) override;
    std::unique_ptr<qel_CCommand> MakeChangeCommand(int32_t commandNumber, qel_MCommandOwner* target,
                                                    const vl_CFormula& oldFormula,
                                                    const vl_CFormula& newFormula) override;

    // What PrepareTarget found: the row (kTableNone without one) and its attribute.
    int32_t GetTargetRow() const { return mRow; }
    const vl_CAttributeReference& GetTargetAttribute() const { return mAttribute; }

private:
    std::unique_ptr<vl_CChangeFormulaCommand> MakeCommand(const vl_CFormula& oldFormula, const vl_CFormula& newFormula,
                                                          int32_t commandNumber);

    vl_CInspectorTabView& mTabView;
    vl_CAbsAttributeTableModel* mModel = nullptr;
    vl_CInspectorTableLayout* mLayout = nullptr;
    int32_t mRow = kTableNone;
    vl_CAttributeReference mAttribute;
    // Stands in for the formula of an attribute that has none.
    std::unique_ptr<vl_CFormula> mEmptyFormula;
};

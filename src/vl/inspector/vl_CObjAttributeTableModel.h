// vl_CObjAttributeTableModel: the model behind the property table of an inspected object
// (a graph, a slider, a meter, a test shown as an object); vl_COperandThingFormulaCmd: the
// undoable change of a property's formula.
#pragma once

#include "qel_CString.h"
#include "vl_CAttributeTableModel.h"
#include "vl_CChangeOperandFormulaCmd.h"

class vl_CObjInspectTableLayout;
class vl_COperandThing;

// The inspected case is the object's thing (the component's content's operand thing, not
// owned), the rows its properties (vl_CObjInspectTableLayout, whose commands go to the
// inspected component). The value column starts 165 wide. Formulas can always be edited;
// their names resolve in the thing's own namespace. It passes the thing's 'NVvc' (a value
// changed), 'NVnc' (a value was renamed) and 'OpFC' (a formula changed) on to its own
// receivers (the views) with the same code. Streamed as vl_CAbsAttributeTableModel.
// Main thread only.
class vl_CObjAttributeTableModel : public vl_CAbsAttributeTableModel {
public:
    static constexpr double kValueColumnWidth = 165;

    // firstHeaderItem: the item of list 1088 that titles the name column.
    vl_CObjAttributeTableModel(const bdl_CComponentReference& component, int32_t firstHeaderItem);

    double GetDefaultColumnWidth() const override { return kValueColumnWidth; }
    void ReceiveNotification(qel_CNotification& notification) override;
    bool CanEditFormulas() const override { return true; }
    std::unique_ptr<vl_CNamespace> MakeNamespace(const vl_CAttributeReference& attribute) const override;
    std::unique_ptr<vl_CInspectorTableLayout> MakeLayoutObject() override;
    // The layout's: 3 with a formula column, else 2.
    int32_t GetColumnCount() const override;
    // The base's, then the tables take the columns the properties now need (a property that
    // can have a formula may come or go with the object's parts).
    void Rebuild(bool full) override;
    void ListenToInspectedCase() override;

    vl_CObjInspectTableLayout* GetObjectLayout() const;
    // The thing of the component's content; null when the reference does not resolve or the
    // content has no operand thing.
    static vl_CThing* FindObjectThing(const bdl_CComponentReference& component);
};

// Gives a property (an operand of an operand thing, found by the property's name at each
// run) a formula and takes it back, with the undo texts of the formula menu's command.
// The thing is not owned and must outlive the command.
class vl_COperandThingFormulaCmd : public vl_CChangeOperandFormulaCmd {
public:
    vl_COperandThingFormulaCmd(qel_MCommandOwner* target, vl_COperandThing& thing,
                               const vl_CAttributeReference& property, const vl_CFormula& oldFormula,
                               const vl_CFormula& newFormula, int32_t commandNumber);

    vl_COperand* GetOperand() override;

private:
    vl_COperandThing& mThing;
    qel_CString mName;
};

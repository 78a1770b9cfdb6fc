/*
 * Shows an object's properties as table rows and edits their formulas. The model finds the
 * object's thing through the component, listens to it and passes its change codes on to the views,
 * while the layout decides how many columns there are. The command holds a property's name rather
 * than its operand and looks the operand up on each request.
 */
#include "vl_CObjAttributeTableModel.h"

#include "bdl_CComponent.h"
#include "qel_CTable.h"
#include "vl_CEngineContent.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CObjInspectTableLayout.h"
#include "vl_COperand.h"
#include "vl_COperandThing.h"

namespace {

constexpr qel_FourCC kNamedValueChanged = qel_FourChar("NVvc");
constexpr qel_FourCC kNamedValueRenamed = qel_FourChar("NVnc");
constexpr qel_FourCC kOperandFormulaChanged = qel_FourChar("OpFC");

} // namespace

vl_CObjAttributeTableModel::vl_CObjAttributeTableModel(const bdl_CComponentReference& component,
                                                       int32_t firstHeaderItem)
    : vl_CAbsAttributeTableModel(component, firstHeaderItem)
{
}

vl_CThing* vl_CObjAttributeTableModel::FindObjectThing(const bdl_CComponentReference& component)
{
    const bdl_CComponent* resolved = component.Resolve();
    const auto* content = resolved != nullptr ? dynamic_cast<const vl_CContent*>(resolved->GetContent()) : nullptr;
    // Each step may fail: an unresolved reference, content of another class, or content without an
    // operand thing all give null.
    return content != nullptr ? content->GetOperandThing() : nullptr;
}

vl_CObjInspectTableLayout* vl_CObjAttributeTableModel::GetObjectLayout() const
{
    return dynamic_cast<vl_CObjInspectTableLayout*>(GetLayout());
}

void vl_CObjAttributeTableModel::ReceiveNotification(qel_CNotification& notification)
{
    const qel_FourCC code = notification.GetCode();
    // The sender is checked too, so the same code from anyone else goes to the base class.
    const bool fromThing =
        GetInspectedCase() != nullptr && notification.GetSender() == static_cast<qel_MNotifier*>(GetInspectedCase());
    if (fromThing && (code == kNamedValueChanged || code == kNamedValueRenamed || code == kOperandFormulaChanged)) {
        // Only a changed value redraws here, and column 0, the names, is left out. Renames and
        // formula changes are just passed on.
        if (code == kNamedValueChanged)
            RedrawColumns(1, GetTable()->GetColumnCount() - 1);
        Notify(code);
        return;
    }
    vl_CAbsAttributeTableModel::ReceiveNotification(notification);
}

std::unique_ptr<vl_CNamespace> vl_CObjAttributeTableModel::MakeNamespace(const vl_CAttributeReference&) const
{
    // The attribute argument is not used: all properties share the thing's namespace. An inspected
    // case that is no operand thing, or none at all, gives null.
    const auto* thing = dynamic_cast<const vl_COperandThing*>(GetInspectedCase());
    return thing != nullptr ? thing->MakeNamespace() : nullptr;
}

std::unique_ptr<vl_CInspectorTableLayout> vl_CObjAttributeTableModel::MakeLayoutObject()
{
    return std::make_unique<vl_CObjInspectTableLayout>(GetTable(), GetComponentReference().GetOwnerID());
}

int32_t vl_CObjAttributeTableModel::GetColumnCount() const
{
    const vl_CInspectorTableLayout* layout = GetLayout();
    // 2 stands in until a layout exists.
    return layout != nullptr ? layout->GetColumnCount() : 2;
}

void vl_CObjAttributeTableModel::Rebuild(bool full)
{
    vl_CAbsAttributeTableModel::Rebuild(full);
    // Checked after the base's rebuild, since the properties may have changed. If the table has 2
    // columns and the layout now wants 3, the widths are set anew and the views told; with equal
    // counts the present widths stay.
    if (GetLayout() != nullptr && GetTable()->GetColumnCount() != GetColumnCount()) {
        SetDefaultColumnWidths();
        Notify(kNotifyTableChanged);
    }
}

void vl_CObjAttributeTableModel::ListenToInspectedCase()
{
    vl_CAbsAttributeTableModel::ListenToInspectedCase();
    if (vl_CThing* thing = GetInspectedCase())
        for (const qel_FourCC code : {kNamedValueChanged, kNamedValueRenamed, kOperandFormulaChanged})
            ListenTo(thing, code);
}

// ---- vl_COperandThingFormulaCmd

vl_COperandThingFormulaCmd::vl_COperandThingFormulaCmd(qel_MCommandOwner* target, vl_COperandThing& thing,
                                                       const vl_CAttributeReference& property,
                                                       const vl_CFormula& oldFormula, const vl_CFormula& newFormula,
                                                       int32_t commandNumber)
    : vl_CChangeOperandFormulaCmd(target, oldFormula, newFormula), mThing(thing), mName(property.GetName())
{
    // GetOperand reads mThing and mName, which are already initialised at this point. Cell A takes
    // the operand's value before the command first runs; if the property is not found, it is left
    // alone.
    if (vl_COperand* operand = GetOperand())
        SetCellA(operand->GetValue());
    SetTextsFor(commandNumber);
}

vl_COperand* vl_COperandThingFormulaCmd::GetOperand()
{
    vl_CAttributeReference property;
    // Null once no property has the name, so callers must check.
    return mThing.FindAttribute(mName, property, false) ? mThing.FindOperandOf(property) : nullptr;
}

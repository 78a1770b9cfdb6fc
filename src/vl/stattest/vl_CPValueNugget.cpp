/*
 * Turns a P-value into the text of a result nugget and makes the stat test nuggets known for
 * streaming. UpdateText asks ShowsBelowShown about the operand's value and either sets the shared
 * "< bound" text or leaves the work to the operand nugget. Both static helpers take their bound
 * from vl_UStatTestFunctions, so the test and the printed bound have one source.
 */
#include "vl_CPValueNugget.h"

#include "qel_CPropertyList.h"
#include "qel_UClassRegistry.h"
#include "qel_UFormatProperties.h"
#include "vl_CDataElement.h"
#include "vl_CListCellTextProperties.h"
#include "vl_CCategoryChoiceNugget.h"
#include "vl_CFormulaValueNugget.h"
#include "vl_COperand.h"
#include "vl_COperandChoiceNugget.h"
#include "vl_CTwoPropNugget.h"
#include "vl_UStatTestFunctions.h"

const qel_MStreamable::CClassNode& vl_CPValueNugget::ClassNode()
{
    return qel_LStreamableClass<vl_CPValueNugget, vl_COperandNugget>::Instance();
}

void vl_CPValueNugget::UpdateText()
{
    // The null test must stay first: the || then stops before GetValue is called on a missing
    // operand. With 0.00003 the text becomes "< 0.0001", while 0.03 goes through the base class.
    const vl_COperand* operand = GetOperand();
    // A missing P-value shows as the operand nugget shows it.
    if (operand == nullptr || !ShowsBelowShown(operand->GetValue())) {
        vl_COperandNugget::UpdateText();
        return;
    }
    SetText(GetBelowShownText());
}

bool vl_CPValueNugget::ShowsBelowShown(const vl_CDataElement& value)
{
    // IsNumeric guards GetReal, so a text or a missing value answers false before a number is read
    // from it.
    return value.IsNumeric() && vl_UStatTestFunctions::IsBelowShownPValue(value.GetReal());
}

qel_CString vl_CPValueNugget::GetBelowShownText()
{
    qel_CSimplePropertyList oneDigit;
    qel_UFormatProperties::SetFormatDigits(oneDigit, 1);
    vl_CDataElement bound;
    bound.SetReal(vl_UStatTestFunctions::kSmallestShownPValue);
    qel_CString text;
    bound.GetTextWithProperties(vl_CListCellTextProperties(oneDigit), text);
    return "< " + text;
}

namespace {

// The archiver's argument is ignored: the nugget starts out default-constructed, without an
// operand.
template <class T>
std::unique_ptr<qel_CTextNugget> Create(const void*)
{
    return std::make_unique<T>();
}

} // namespace

void vl_RegisterStatTestNuggets()
{
    qel_UClassRegistry::RegisterClassNode(vl_COperandNugget::ClassNode());
    qel_UClassRegistry::RegisterClassNode(vl_CPValueNugget::ClassNode());
    qel_UClassRegistry::RegisterClassNode(vl_CFormulaValueNugget::ClassNode());
    // This base gets a class node, which the resource choice nugget's node names as its parent,
    // but no archive creator below.
    qel_UClassRegistry::RegisterClassNode(vl_COperandChoiceNugget::ClassNode());
    qel_UClassRegistry::RegisterClassNode(vl_CResourceChoiceNugget::ClassNode());
    qel_UClassRegistry::RegisterClassNode(vl_CCategoryChoiceNugget::ClassNode());
    qel_UClassRegistry::RegisterClassNode(vl_CTwoPropNugget::ClassNode());
    qel_UClassRegistry::RegisterClassNode(vl_CGroupChoiceNugget::ClassNode());
    qel_UClassRegistry::RegisterClassNode(vl_CPopulationChoiceNugget::ClassNode());
    qel_CNuggetArchiver& archiver = qel_CNuggetArchiver::Instance();
    archiver.Register(vl_COperandNugget::kClassID, &Create<vl_COperandNugget>);
    archiver.Register(vl_CPValueNugget::kClassID, &Create<vl_CPValueNugget>);
    archiver.Register(vl_CFormulaValueNugget::kClassID, &Create<vl_CFormulaValueNugget>);
    archiver.Register(vl_CResourceChoiceNugget::kClassID, &Create<vl_CResourceChoiceNugget>);
    archiver.Register(vl_CCategoryChoiceNugget::kClassID, &Create<vl_CCategoryChoiceNugget>);
    archiver.Register(vl_CTwoPropNugget::kClassID, &Create<vl_CTwoPropNugget>);
    archiver.Register(vl_CGroupChoiceNugget::kClassID, &Create<vl_CGroupChoiceNugget>);
    archiver.Register(vl_CPopulationChoiceNugget::kClassID, &Create<vl_CPopulationChoiceNugget>);
}

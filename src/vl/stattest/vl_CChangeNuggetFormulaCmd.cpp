/*
 * Turns a nugget's place in a control text into the operand behind it, so that the inherited
 * formula change works on whichever operand stands there at the time. The constructor fixes the
 * place and saves the value, and GetOperand repeats the lookup.
 */
#include "vl_CChangeNuggetFormulaCmd.h"

#include "qel_CControlText.h"
#include "vl_COperand.h"
#include "vl_COperandNugget.h"

namespace {

vl_COperand* OperandAt(qel_CControlText* text, int32_t index)
{
    // A negative index, a null text and a nugget of another kind all end as a null operand.
    if (text == nullptr || index < 0)
        return nullptr;
    auto* nugget = dynamic_cast<vl_COperandNugget*>(text->GetNuggetAt(index));
    return nugget != nullptr ? nugget->GetOperand() : nullptr;
}

} // namespace

vl_CChangeNuggetFormulaCmd::vl_CChangeNuggetFormulaCmd(qel_MCommandOwner* owner, const vl_CFormula& formula,
                                                       const vl_CFormula& newFormula, int32_t commandNumber,
                                                       qel_CControlText& text)
    : vl_CChangeOperandFormulaCmd(owner, formula, newFormula), mNuggetIndex(text.GetNuggetIndex(text.GetCurrentNugget()))
{
    if (vl_COperand* operand = OperandAt(&text, mNuggetIndex))
        SetCellA(operand->GetValue());
    SetTextsFor(commandNumber);
}

vl_COperand* vl_CChangeNuggetFormulaCmd::GetOperand()
{
    // The text is asked of the target again; the one given to the constructor is not kept, as it
    // may have been replaced.
    auto* owner = dynamic_cast<qel_MControlTextOwner*>(GetTarget());
    return OperandAt(owner != nullptr ? owner->GetControlText() : nullptr, mNuggetIndex);
}

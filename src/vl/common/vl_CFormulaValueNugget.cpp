/*
 * Ties a text run to a value that a formula may define, on top of what the operand nugget does.
 * Typed text goes through the inherited ApplyText first, and only then is the formula cleared. The
 * undo state saves value and formula together and puts them back in that same order.
 */
#include "vl_CFormulaValueNugget.h"

#include "vl_CFormula.h"
#include "vl_CFormulaValue.h"

const qel_MStreamable::CClassNode& vl_CFormulaValueNugget::ClassNode()
{
    return qel_LStreamableClass<vl_CFormulaValueNugget, vl_COperandNugget>::Instance();
}

vl_CFormulaValueNugget::vl_CFormulaValueNugget(vl_CFormulaValue* value, bool editable)
    : vl_COperandNugget(value, editable)
{
    // The inherited ReceiveNotification treats this code like a value change, so it needs no
    // override here.
    if (value != nullptr)
        ListenTo(value, kNotifyOperandFormulaChanged);
}

vl_CFormulaValue* vl_CFormulaValueNugget::GetFormulaValue() const
{
    // The unchecked cast holds because the constructor takes no other type of operand.
    return static_cast<vl_CFormulaValue*>(GetOperand());
}

void vl_CFormulaValueNugget::ApplyText()
{
    vl_CFormulaValue* value = GetFormulaValue();
    if (value == nullptr)
        return;
    vl_COperandNugget::ApplyText();
    // Retyping the very number shown makes the base hand nothing over, yet the modified flag still
    // drops the formula.
    if (IsModified()) {
        value->SetFormula(nullptr);
        UpdateText();
        SetModified(false);
    }
}

std::unique_ptr<qel_CNuggetState> vl_CFormulaValueNugget::CreateState() const
{
    if (GetOperand() == nullptr)
        return nullptr;
    return std::make_unique<vl_CFormulaValueNuggetState>(this);
}

qel_CColor vl_CFormulaValueNugget::GetTextColor() const
{
    const vl_CFormulaValue* value = GetFormulaValue();
    if (value != nullptr && value->HasFormula() && !IsReadOnly())
        return kFormulaColor;
    return vl_COperandNugget::GetTextColor();
}

vl_CFormulaValueNuggetState::vl_CFormulaValueNuggetState(const vl_CFormulaValueNugget* nugget)
    : vl_COperandNuggetState(nugget), mNugget(const_cast<vl_CFormulaValueNugget*>(nugget))
{
    // mFormula stays null for a value without a formula, so Restore then clears a formula set in
    // the meantime.
    if (nugget->GetFormulaValue() != nullptr && nugget->GetFormulaValue()->GetFormula() != nullptr)
        mFormula = std::make_unique<vl_CFormula>(*nugget->GetFormulaValue()->GetFormula());
}

vl_CFormulaValueNuggetState::~vl_CFormulaValueNuggetState() = default;

void vl_CFormulaValueNuggetState::Restore()
{
    vl_COperandNuggetState::Restore();
    if (mNugget == nullptr || mNugget->GetFormulaValue() == nullptr)
        return;
    mNugget->GetFormulaValue()->SetFormula(mFormula.get());
    mNugget->UpdateText();
    mNugget->SetModified(false);
}

void vl_CFormulaValueNuggetState::SetNugget(qel_CTextNugget* nugget)
{
    vl_COperandNuggetState::SetNugget(nugget);
    mNugget = dynamic_cast<vl_CFormulaValueNugget*>(nugget);
}

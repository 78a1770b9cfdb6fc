// vl_CFormulaValue: evaluation, formula changes and the 'GlVl' layer.
#include "vl_CFormulaValue.h"

#include "qel_CFlagScope.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CNotifyingNamespace.h"

vl_CFormulaValue::vl_CFormulaValue(std::string_view internalName, std::string_view name, const vl_CFormula& formula,
                                   int32_t sortPriority)
    : vl_COperand(internalName, name, int32_t{0}, sortPriority, true), mFormula(std::make_unique<vl_CFormula>(formula))
{
    PrepareFormula();
    // With an empty formula this returns at once and the 0 given to the base stays.
    UpdateValue();
}

vl_CFormulaValue::~vl_CFormulaValue() = default;

void vl_CFormulaValue::PrepareFormula()
{
    vl_CNamespace& ns = mFormula->GetNamespace();
    ns.SetOwnerReference(this, mName);
    // Runs again on every SetFormula and ReadLayer, so the listen count keeps the value from
    // registering twice. A namespace that is no notifier is not listened to.
    if (auto* notifier = dynamic_cast<qel_MNotifier*>(&ns); notifier && GetListenCount(notifier) == 0)
        ListenTo(notifier, kNotifyNamespaceChanged);
    // While the flag is up, a namespace notification sent during compilation ends in UpdateValue's
    // early return instead of evaluating a formula that is only partly prepared.
    const qel_CFlagScope evaluating(mEvaluating);
    mFormula->PrepareForEvaluation();
}

void vl_CFormulaValue::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyNamespaceChanged)
        UpdateValue();
}

void vl_CFormulaValue::OwnerBindingsChanged()
{
    vl_COperand::OwnerBindingsChanged();
    UpdateValue();
}

bool vl_CFormulaValue::IsEditable() const { return !HasFormula() && mEditable; }

bool vl_CFormulaValue::HasFormula() const { return !mFormula->IsEmpty(); }

void vl_CFormulaValue::UpdateValue()
{
    if (!HasFormula() || mEvaluating)
        return;
    // Stays up through SetValue, so a change that leads back here returns at once rather than
    // recursing.
    const qel_CFlagScope evaluating(mEvaluating);
    mFormula->ClearCachedValues();
    vl_CDataElement result;
    mFormula->EvaluateTo(result, -1);
    SetValue(result);
}

void vl_CFormulaValue::SetFormula(const vl_CFormula* formula)
{
    if (formula != nullptr)
        mFormula->CopyExpression(*formula);
    else
        mFormula->MakeEmpty();
    PrepareFormula();
    // Sent before the evaluation, so receivers see the new formula but still the previous value.
    Notify(kNotifyOperandFormulaChanged);
    UpdateValue();
}

int32_t vl_CFormulaValue::GetLayerSize() const
{
    // The 1 is the number-required byte; the sum has to cover exactly what WriteLayer writes.
    return mName.GetStreamedSize() + mValue.GetStreamSize() + mFormula->GetStreamSize() + 1;
}

void vl_CFormulaValue::WriteLayer(qel_CWriteStream& stream) const
{
    stream << mName;
    mValue.Write(stream);
    stream.WriteBool(mNumberRequired);
    mFormula->WriteTo(stream);
}

void vl_CFormulaValue::ReadLayer(qel_CReadStream& stream)
{
    // The old flags and formula go first, so the stored name and value are not set under them; the
    // stored flag is applied only after the value.
    mName.clear();
    mNumberRequired = false;
    mBooleanRequired = false;
    mFormula->MakeEmpty();
    qel_CString name;
    stream >> name;
    SetName(name);
    vl_CDataElement value;
    value.Read(stream);
    SetValueAsRead(value);
    mNumberRequired = stream.ReadBool();
    mFormula->ReadFrom(stream);
    PrepareFormula();
    // Recalculates a value that has a formula; a typed value stays as read.
    UpdateValue();
}

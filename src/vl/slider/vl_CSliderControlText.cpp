#include "vl_CSliderControlText.h"

#include "qel_CPropertyList.h"
#include "qel_UStringLists.h"
#include "vl_CFormulaValue.h"
#include "vl_CFormulaValueNugget.h"
#include "vl_CGlobalValueScope.h"
#include "vl_CValueObjectModel.h"

#include <memory>

namespace {
constexpr qel_FourCC kFixedPoint = qel_FourChar("fFix");

// The value's name, given back on undo.
class CNameState : public qel_CNuggetState {
public:
    explicit CNameState(vl_CFormulaValue& value) : mValue(value), mName(value.GetName()) {}
    void Restore() override { mValue.SetName(mName); }

private:
    vl_CFormulaValue& mValue;
    qel_CString mName;
};

// The editable name of the value: a typed name takes effect only when no other global value
// of the document has it.
class CValueNameNugget : public qel_CTextNugget, public qel_MReceiver {
public:
    CValueNameNugget(vl_CValueObjectModel& model) : mModel(model)
    {
        SetEditState(kEditableValue);
        SetSuffix(qel_CString());
        UpdateText();
        ListenTo(&model.GetFormulaValue(), kNotifyNameChanged);
    }
    void UpdateText() override { SetText(mModel.GetFormulaValue().GetName()); }
    bool Validate(qel_CString& message) override
    {
        const qel_CString typed = GetText();
        if (typed.empty()) {
            UpdateText();
            return true;
        }
        const vl_CGlobalValueScope* scope = mModel.GetScope();
        if (scope != nullptr && !scope->IsNameFree(&mModel.GetFormulaValue(), typed)) {
            message = vl_CSliderControlText::GetNotUniqueText();
            UpdateText();
            return false;
        }
        return true;
    }
    void ApplyText() override
    {
        if (!GetText().empty())
            mModel.GetFormulaValue().SetName(GetText());
    }
    std::unique_ptr<qel_CNuggetState> CreateState() const override
    {
        return std::make_unique<CNameState>(mModel.GetFormulaValue());
    }
    void ReceiveNotification(qel_CNotification& /*notification*/) override
    {
        UpdateText();
        Notify(kNuggetValueChanged);
        Notify(kNuggetDisplayChanged);
    }

private:
    vl_CValueObjectModel& mModel;
};
}  // namespace

vl_CSliderControlText::vl_CSliderControlText(vl_CValueObjectModel& model, bool isSlider)
    : mModel(model), mIsSlider(isSlider)
{
    AppendNugget(std::make_unique<CValueNameNugget>(model));
    AppendStaticText(" = ");
    AppendNugget(MakeValueNugget());
    ListenTo(&model, kNotifyValueFormatChanged);
}

vl_CSliderControlText::~vl_CSliderControlText() = default;

std::unique_ptr<vl_CFormulaValueNugget> vl_CSliderControlText::MakeValueNugget()
{
    auto value = std::make_unique<vl_CFormulaValueNugget>(&mModel.GetFormulaValue(), mIsSlider);
    mValueNugget = value.get();
    mValueNugget->SetNumberFormat(kFixedPoint);
    mValueNugget->SetDigits(HasModelFormat() ? mModel.GetDigits() : mPixelDigits);
    return value;
}

bool vl_CSliderControlText::HasModelFormat() const { return mModel.GetFormat().GetCount() > 0; }

qel_CString vl_CSliderControlText::GetNotUniqueText()
{
    return qel_CStringListItem(kNameTexts, kNotUniqueItem).GetString();
}

void vl_CSliderControlText::SetDigitsNotifying(int32_t digits)
{
    mPixelDigits = digits;
    if (HasModelFormat() || digits == GetDigits())
        return;
    mValueNugget->SetDigits(digits);
    Notify(qel_FourChar("CTac"));
}

int32_t vl_CSliderControlText::GetDigits() const { return mValueNugget->GetDigits(); }

void vl_CSliderControlText::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyValueFormatChanged) {
        // A fresh value nugget: a format taken back (undo) leaves nothing of itself behind.
        qel_CTextNugget* old = mValueNugget;
        InsertNuggetBefore(old, MakeValueNugget());
        TakeNugget(old);
        Notify(qel_FourChar("CTac"));
        return;
    }
    qel_CTableControlText::ReceiveNotification(notification);
}

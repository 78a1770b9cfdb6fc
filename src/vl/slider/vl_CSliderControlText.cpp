/*
 * Builds the label from nuggets and keeps its value part in step with the model's format and the
 * axis. MakeValueNugget takes the digits from the model's format if there is one, else from the
 * last count the view asked for. It serves both the constructor and a change of format, which
 * replaces the nugget.
 */
#include "vl_CSliderControlText.h"

#include "bdl_CComponent.h"
#include "qel_CPropertyList.h"
#include "qel_UStringLists.h"
#include "vl_CFormulaValue.h"
#include "vl_CFormulaValueNugget.h"
#include "vl_CGlobalNameNugget.h"
#include "vl_CGlobalValueScope.h"
#include "vl_CValueObjectModel.h"

#include <memory>

namespace {
constexpr qel_FourCC kFixedPoint = qel_FourChar("fFix");
}  // namespace

vl_CSliderControlText::vl_CSliderControlText(vl_CValueObjectModel& model, bool isSlider)
    : mModel(model), mIsSlider(isSlider)
{
    bdl_MComponentOwner* owner = model.GetOwner();
    auto name = std::make_unique<vl_CGlobalNameNugget>(&model.GetFormulaValue(), owner != nullptr ? owner->GetOwnerID() : 0);
    name->SetSuffix(qel_CString());
    AppendNugget(std::move(name));
    AppendStaticText(" = ");
    AppendNugget(MakeValueNugget());
    ListenTo(&model, kNotifyValueFormatChanged);
}

vl_CSliderControlText::~vl_CSliderControlText() = default;

std::unique_ptr<vl_CFormulaValueNugget> vl_CSliderControlText::MakeValueNugget()
{
    auto value = std::make_unique<vl_CFormulaValueNugget>(&mModel.GetFormulaValue(), mIsSlider);
    // The text takes the nugget over; this plain pointer is for later access and must be renewed
    // whenever the nugget is replaced.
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
    // Kept even while the model's format rules: if 3 is asked for then, the label stays as it is,
    // and 3 appears once the format is undone.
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
        // MakeValueNugget overwrites mValueNugget, so the old pointer is saved first. The old
        // nugget marks the place in the label and is taken out only when the new one stands there.
        InsertNuggetBefore(old, MakeValueNugget());
        TakeNugget(old);
        Notify(qel_FourChar("CTac"));
        return;
    }
    qel_CTableControlText::ReceiveNotification(notification);
}

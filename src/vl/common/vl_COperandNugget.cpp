/*
 * Keeps a text run in step with an operand's value in both directions. GetValueText formats the
 * value with the nugget's own format list; UpdateText shows the result, and ApplyText compares the
 * typed text with it before parsing and handing over a new value. Notices from the operand lead
 * back to UpdateText and are passed on to the nugget's receivers. The state class saves a copy of
 * the value and returns it through the operand.
 */
#include "vl_COperandNugget.h"

#include "qel_CPropertyList.h"
#include "qel_CStdFonts.h"
#include "qel_UFormatProperties.h"
#include "qel_UStringLists.h"
#include "vl_CDataElement.h"
#include "vl_CListCellTextProperties.h"
#include "vl_COperand.h"
#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_UResourceIDs.h"

#include <bit>
#include <cmath>

namespace {

constexpr int16_t kCommonWordsList = vl_UResourceIDs::kCommonWordsList;
constexpr int32_t kDeletedItem = 8;

} // namespace

const qel_MStreamable::CClassNode& vl_COperandNugget::ClassNode()
{
    return qel_LStreamableClass<vl_COperandNugget, qel_CTextNugget>::Instance();
}

vl_COperandNugget::vl_COperandNugget() : mFormat(std::make_unique<qel_CSimplePropertyList>()) {}

vl_COperandNugget::vl_COperandNugget(vl_COperand* operand, bool editable)
    : mOperand(operand), mFormat(std::make_unique<qel_CSimplePropertyList>())
{
    // In a constructor a virtual call stops at this class, so an override of UpdateText in a
    // derived nugget would not run here. The format list must exist already, as formatting reads
    // it.
    UpdateText();
    if (editable)
        MakeEditable();
    else
        MakeReadOnly();
    if (mOperand != nullptr) {
        ListenTo(mOperand, kNotifyNotifierDying);
        ListenTo(mOperand, kNotifyValueChanged);
    }
}

// Defined here because the unique_ptr can delete the format list only where its type is complete.
vl_COperandNugget::~vl_COperandNugget() = default;

qel_CString vl_COperandNugget::GetValueText() const
{
    qel_CString text;
    const vl_CDataElement& value = mOperand->GetValue();
    // Bits are compared instead of numbers: a NaN is unequal even to itself, and a missing code
    // with other bits must keep its error text.
    if (mMissingAsBlank && value.IsNumeric() &&
        std::bit_cast<uint64_t>(value.GetReal()) == std::bit_cast<uint64_t>(kMissingReal))
        return text;
    mOperand->GetValue().GetTextWithProperties(vl_CListCellTextProperties(*mFormat), text);
    // A text value may hold LF line ends (a test's warning); a control text breaks lines
    // at CR only.
    for (char& c : text)
        if (c == '\n')
            c = '\r';
    return text;
}

void vl_COperandNugget::UpdateText()
{
    SetText(mOperand == nullptr ? qel_CString() : GetValueText());
}

// A value of 3.14159 shown as "3.14" equals its own formatted text, so it is left alone; parsing
// it would store 3.14. Both sides of the comparison have the same line ends and blanking, so those
// cannot pass for typing either.
void vl_COperandNugget::ApplyText()
{
    if (mOperand == nullptr)
        return;
    // A text that still shows the value as formatted was not typed: parsing it back would
    // round the value to the digits shown (a control text applies every nugget it adopts).
    if (GetText() == GetValueText())
        return;
    vl_CDataElement value;
    value.ParseText(GetText());
    mOperand->SetValue(value);
}

// With a known unit, "12.5 cm" is cut at position 4: run 0 is the prefix and "12.5", run 1 is "
// cm" and the suffix. A NaN is left whole, since a blank in its text would not separate a number
// from a unit.
bool vl_COperandNugget::GetRun(int32_t index, qel_STextRun& run) const
{
    if (!IsShown() || index > 1)
        return false;
    const qel_CString text = GetText();
    size_t blank = qel_CString::npos;
    if (mOperand != nullptr) {
        const vl_CDataElement& value = mOperand->GetValue();
        const uint16_t unit = value.GetUnit();
        if (value.IsNumeric() && unit != 0 && !std::isnan(value.GetReal()) &&
            vl_CUnitRegistry::Instance().IsValidUnitID(unit))
            blank = text.find(' ');
    }
    // Also taken when a value has a unit but its text holds no blank.
    if (blank == qel_CString::npos)
        return qel_CTextNugget::GetRun(index, run);
    run.style = GetDefaultTextFont();
    if (index == 0) {
        run.text = GetPrefix() + text.substr(0, blank);
        run.color = GetTextColor();
    } else {
        run.text = text.substr(blank) + GetSuffix();
        run.color = qel_CColor::From8Bit(0, 128, 0);
    }
    return true;
}

std::unique_ptr<qel_CNuggetState> vl_COperandNugget::CreateState() const
{
    if (mOperand == nullptr)
        return nullptr;
    return std::make_unique<vl_COperandNuggetState>(this);
}

void vl_COperandNugget::ShowMissingAsBlank()
{
    mMissingAsBlank = true;
    UpdateText();
}

qel_CColor vl_COperandNugget::GetTextColor() const
{
    return mUsesDefaultColor ? qel_CTextNugget::GetTextColor() : mCustomColor;
}

void vl_COperandNugget::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyNotifierDying) {
        // Cleared first, so that later edits and run requests no longer touch the dying operand.
        mOperand = nullptr;
        qel_CString deleted;
        qel_CStringListReader reader = OpenStringListReader(kCommonWordsList);
        TryReadStringListItem(reader, kDeletedItem, deleted);
        SetText(deleted);
        return;
    }
    // Any other code ends here, including one that a derived nugget listens for. The text is
    // rewritten before the notices, so receivers read the new one.
    UpdateText();
    Notify(kNuggetValueChanged);
    Notify(kNuggetDisplayChanged);
}

void vl_COperandNugget::SetTextColor(const qel_CColor& color)
{
    mCustomColor = color;
    mUsesDefaultColor = false;
}

void vl_COperandNugget::SetNumberFormat(qel_FourCC notation)
{
    qel_UFormatProperties::SetFormatBsFr(*mFormat, notation);
    UpdateText();
}

void vl_COperandNugget::SetDigits(int32_t n)
{
    // An n equal to GetDigits counts as already set only when the format holds the key; otherwise
    // it is stored, which makes the digits explicit.
    if (mDigitsLocked || (mFormat->HasProperty(qel_UFormatProperties::kDigitsKey) && n == GetDigits()))
        return;
    qel_UFormatProperties::SetFormatDigits(*mFormat, n);
    UpdateText();
    Notify(kNuggetValueChanged);
}

int32_t vl_COperandNugget::GetDigits() const
{
    return qel_UFormatProperties::GetFormatDigits(*mFormat);
}

void vl_COperandNugget::ApplyFormat(const qel_CPropertyList& properties)
{
    mFormat->CopyProperties(properties, true);
    UpdateText();
    // Assigned rather than only raised: applying an empty list unlocks the digits again. The lock
    // holds back SetDigits, not SetNumberFormat.
    mDigitsLocked = properties.GetCount() > 0;
    Notify(kNuggetValueChanged);
}

// Kept out of the header, which therefore needs no definition of the data element.
struct vl_COperandNuggetState::SImpl {
    vl_CDataElement value;
    const vl_COperandNugget* nugget = nullptr;
};

vl_COperandNuggetState::vl_COperandNuggetState(const vl_COperandNugget* nugget) : mImpl(std::make_unique<SImpl>())
{
    mImpl->nugget = nugget;
    // The value is copied, so later changes to the operand leave the saved one as it was.
    if (nugget != nullptr && nugget->GetOperand() != nullptr)
        mImpl->value = nugget->GetOperand()->GetValue();
}

vl_COperandNuggetState::~vl_COperandNuggetState() = default;

void vl_COperandNuggetState::Restore()
{
    // Does nothing once the operand has died, because the nugget then answers null.
    if (mImpl->nugget != nullptr && mImpl->nugget->GetOperand() != nullptr)
        mImpl->nugget->GetOperand()->SetValue(mImpl->value);
}

void vl_COperandNuggetState::SetNugget(qel_CTextNugget* nugget)
{
    // A nugget of another kind gives null here, which turns Restore into a no-op.
    mImpl->nugget = dynamic_cast<const vl_COperandNugget*>(nugget);
}

/*
 * Maps control type names to kinds, keeps a choice's value text and on flag in step, and tests
 * typed text against the limits held as attributes. Both setters return early when nothing differs
 * and call Notify last, so a listener finds the new state already in place. SetValueText stores
 * whatever it gets; a caller that wants the limits kept asks IsValidText first.
 */
#include "vl_CImportChoice.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace {

// The text as a decimal number (an optional sign, digits, a fraction and an exponent),
// read whole; nothing for any other text.
std::optional<double> ReadNumber(const std::string& text, bool wholeOnly)
{
    if (text.empty())
        return std::nullopt;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes a leading minus but no plus, so the plus is skipped: "+7" reads as 7, while
    // a lone "+" leaves an empty range, which is an error.
    if (*begin == '+')
        ++begin;
    if (wholeOnly) {
        long long whole = 0;
        const auto [last, error] = std::from_chars(begin, end, whole);
        // Trailing text is refused here: "2.5" stops at the point and "1e3" at the e. A value
        // beyond long long arrives as an error.
        if (error != std::errc() || last != end)
            return std::nullopt;
        return static_cast<double>(whole);
    }
    double number = 0;
    const auto [last, error] = std::from_chars(begin, end, number, std::chars_format::general);
    // The general format also reads "inf" and "nan", which isfinite turns away.
    if (error != std::errc() || last != end || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace

vl_CImportChoice::EKind vl_CImportChoice::KindOfControlType(const std::string& controlType)
{
    if (controlType == "check-box")
        return kCheckBox;
    if (controlType == "radio-button")
        return kRadioButton;
    if (controlType == "static-text")
        return kStaticText;
    if (controlType == "edit-text")
        return kEditText;
    return kOtherKind;
}

vl_CImportChoice::vl_CImportChoice(const qel_CString& controlType, const qel_CString& identifier,
                                   const qel_CString& title, const qel_CString& comment, const qel_CString& output,
                                   const qel_CString& destination)
    : mKind(KindOfControlType(controlType)), mControlType(controlType), mIdentifier(identifier), mTitle(title),
      mComment(comment), mOutput(output), mDestination(destination)
{
}

bool vl_CImportChoice::IsChosen() const
{
    return mKind == kCheckBox || mKind == kRadioButton ? mOn : true;
}

void vl_CImportChoice::SetValueText(const qel_CString& text)
{
    if (text == mValue)
        return;
    mValue = text;
    mOn = text == "1";
    Notify(kChoiceChanged);
}

void vl_CImportChoice::SetOn(bool on)
{
    if (on == mOn)
        return;
    mOn = on;
    if (mKind == kCheckBox || mKind == kRadioButton)
        mValue = qel_CString(on ? "1" : "0");
    Notify(kChoiceChanged);
}

qel_CString vl_CImportChoice::GetAttribute(const std::string& name) const
{
    const auto found = mAttributes.find(name);
    return found != mAttributes.end() ? found->second : qel_CString();
}

bool vl_CImportChoice::IsValidText(const std::string& text) const
{
    const std::string type = GetAttribute("value-type");
    if (text.empty() || type.empty() || type == "text")
        return true;
    const std::optional<double> number = ReadNumber(text, type == "integer");
    if (!number)
        return false;
    // Bounds are read as decimals even for an integer type. With "1" and "10" as bounds, "10"
    // passes and "12" fails the second test.
    if (const std::optional<double> low = ReadNumber(GetAttribute("minimum"), false); low && *number < *low)
        return false;
    if (const std::optional<double> high = ReadNumber(GetAttribute("maximum"), false); high && *number > *high)
        return false;
    return true;
}

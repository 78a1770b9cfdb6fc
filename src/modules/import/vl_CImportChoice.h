// vl_CImportChoice: one control of an import module's panel, with the value the user gave it.
#pragma once

#include "qel_CString.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <map>
#include <string>

// A choice of an import module: a check box, a radio button, a static text or an edit
// field, as the module description declares it, with what it contributes to a request
// (its output, sent to the part of the request its destination names) once chosen. The
// value text is "1" or "0" for check boxes and radio buttons, the typed text for edit
// fields; the on flag follows the value ("1" is on). Every change of the value or the on
// flag announces 'csch'. A description's texts are only held and shown, never run. Main
// thread.
class vl_CImportChoice : public qel_MNotifier {
public:
    static constexpr qel_FourCC kChoiceChanged = qel_FourChar("csch");

    enum EKind : int32_t {
        kOtherKind = -1, // a control type the panel does not know: shown as nothing
        kCheckBox = 0,
        kRadioButton = 1,
        kStaticText = 2,
        kEditText = 3,
    };
    // "check-box" 0, "radio-button" 1, "static-text" 2, "edit-text" 3, else -1.
    static EKind KindOfControlType(const std::string& controlType);

    vl_CImportChoice(const qel_CString& controlType, const qel_CString& identifier, const qel_CString& title,
                     const qel_CString& comment, const qel_CString& output, const qel_CString& destination);

    EKind GetKind() const { return mKind; }
    const qel_CString& GetControlType() const { return mControlType; }
    const qel_CString& GetIdentifier() const { return mIdentifier; }
    const qel_CString& GetTitle() const { return mTitle; }
    const qel_CString& GetComment() const { return mComment; }
    const qel_CString& GetOutput() const { return mOutput; }
    const qel_CString& GetDestination() const { return mDestination; }
    const qel_CString& GetValueText() const { return mValue; }
    const qel_CString& GetDefaultText() const { return mDefault; }
    bool IsOn() const { return mOn; }
    // The on flag for check boxes and radio buttons; true for every other kind.
    bool IsChosen() const;

    // When the text differs from the value: the value becomes the text, the on flag is set
    // for "1" and cleared otherwise, and 'csch' is announced.
    void SetValueText(const qel_CString& text);
    // When the flag differs: sets it (a check box's or radio button's value becomes "1" or
    // "0") and announces 'csch'.
    void SetOn(bool on);
    void SetDefaultText(const qel_CString& text) { mDefault = text; }

    // The model's "value-type", "minimum" and "maximum", when the description gave them.
    const std::map<std::string, qel_CString>& GetAttributes() const { return mAttributes; }
    void SetAttribute(const std::string& name, const qel_CString& value) { mAttributes[name] = value; }
    qel_CString GetAttribute(const std::string& name) const;

    // Whether a typed text fits the choice's value type and range: anything for "text" or
    // no type; for "integer" a whole decimal number, for any other type a decimal number,
    // each within "minimum" and "maximum" where given (a bound that is not a number is not
    // applied). The empty text always fits (nothing typed yet).
    bool IsValidText(const std::string& text) const;

private:
    EKind mKind;
    qel_CString mControlType;
    qel_CString mIdentifier;
    qel_CString mTitle;
    qel_CString mComment;
    qel_CString mOutput;
    qel_CString mDestination;
    qel_CString mValue;
    qel_CString mDefault;
    bool mOn = false;
    std::map<std::string, qel_CString> mAttributes;
};

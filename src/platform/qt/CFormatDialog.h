// CFormatDialog: the number format dialog ("Format Attribute"), and the program's number
// format dialog service over it.
#pragma once

#include "qel_FourCharCode.h"
#include "vl_MNumberFormatDialog.h"

#include <QDialog>

#include <cstdint>
#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class qel_CPropertyList;

// "Format Attribute": how numbers are shown. Four notations as radio buttons (Dynamic,
// Fixed Decimal Places, Scientific Notation, Engineering Notation), the digits (0 to 15;
// significant digits, or decimal places for the fixed notation, the label saying which),
// an example (12345.678901234567 formatted with the choices, blank while the digits are not
// usable) and, for values shown as dates, lists of the date style, the time style and the
// order of the two, each entry showing a sample moment (7 March 2006, 13:31:07) as the
// engine's date formatter writes it. The order list is enabled only while both a date and
// a time are chosen. The dialog reads and writes a number format property list and changes
// no model. OK refuses digits that are not a whole number from 0 to 15 with a note and
// keeps the dialog open, the digits field having the keyboard. Main thread only.
class CFormatDialog : public QDialog {
public:
    enum EKind { kDynamic = 0, kFixed = 1, kScientific = 2, kEngineering = 3 };
    static constexpr uint32_t kMaxDigits = 15;
    // The number the example shows.
    static constexpr double kExampleValue = 12345.678901234567;
    // The choices, in list order.
    static constexpr qel_FourCC kDateCodes[] = {qel_FourChar("NoDt"), qel_FourChar("LnDt"), qel_FourChar("AMDt"),
                                                qel_FourChar("ShDt"), qel_FourChar("DWaD")};
    static constexpr qel_FourCC kTimeCodes[] = {qel_FourChar("NoTm"), qel_FourChar("24Tm"), qel_FourChar("12Tm")};
    static constexpr qel_FourCC kOrderCodes[] = {qel_FourChar("TCmD"), qel_FourChar("DCmT"), qel_FourChar("TOnD")};

    explicit CFormatDialog(QWidget* parent);
    ~CFormatDialog() override;

    // Takes the choices of the list: 'BsFr' ('fFix', 'fSci', 'fEng', anything else dynamic),
    // '#dig', and the 'DtFr', 'TmFr' and 'CnFr' codes; an absent property reads as its
    // default, a code the lists do not offer selects the list's first entry. Before the
    // dialog runs.
    void SetFromFormat(const qel_CPropertyList& list);
    // Writes the five properties from the choices, adding each the list lacks. Digits that
    // are not a whole number are written as the last usable digits.
    void GetFormat(qel_CPropertyList& list) const;

    // The controls, for the tests that drive the dialog.
    EKind GetKind() const;
    QLineEdit& GetDigitsField() const;
    QLabel& GetDigitsLabel() const;
    QLabel& GetExample() const;
    QComboBox& GetDateList() const;
    QComboBox& GetTimeList() const;
    QComboBox& GetOrderList() const;
    QButtonGroup& GetKindButtons() const;

    // OK: accepts only usable digits (see above).
    void accept() override;

private:
    void UpdateDigitsLabel();
    void UpdateExample();
    void FillChoices();
    void RefillOrderChoices();
    // The digits as typed: true with a whole number, false for anything else.
    bool ReadDigits(uint32_t& digits) const;

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

// The program's number format dialog for the Format items: CFormatDialog modal over the
// owner's window (or the active window when the owner has none), titled with the item's
// name ("Format Attribute" when it gives none).
class vl_qt_CNumberFormatDialog : public vl_MNumberFormatDialog {
public:
    bool Run(qel_CHostWindow* owner, const qel_CString& title, const qel_CPropertyList& shown,
             qel_CPropertyList& chosen) override;
};

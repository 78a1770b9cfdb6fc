// A number format dialog for the tests of the Format items: it records the format it was
// shown and answers with the choices the test set (or Cancel).
#pragma once

#include "qel_CDateTimeFormat.h"
#include "qel_CPropertyList.h"
#include "qel_UFormatProperties.h"
#include "qel_UServices.h"
#include "vl_MNumberFormatDialog.h"

#include <cstdint>
#include <vector>

// Installed while it lives. ok false answers Cancel; otherwise the five choices are written
// into the chosen list as the real dialog writes them.
class vl_CFakeNumberFormatDialog : public vl_MNumberFormatDialog {
public:
    bool Run(qel_CHostWindow* /*owner*/, const qel_CString& title, const qel_CPropertyList& shown,
             qel_CPropertyList& chosen) override
    {
        titles.push_back(title);
        qel_CSimplePropertyList copy;
        copy.Assign(shown);
        this->shown.push_back(copy);
        if (!ok)
            return false;
        qel_UFormatProperties::SetFormatBsFr(chosen, notation);
        qel_UFormatProperties::SetFormatDigits(chosen, digits);
        SetDateFormatCode(chosen, date);
        SetTimeFormatCode(chosen, time);
        SetOrderFormatCode(chosen, order);
        return true;
    }

    // Answers OK with the notation and digits, the date codes at their defaults.
    void Choose(qel_FourCC chosenNotation, int32_t chosenDigits)
    {
        ok = true;
        notation = chosenNotation;
        digits = chosenDigits;
    }
    void Cancel() { ok = false; }

    bool ok = false;
    qel_FourCC notation = qel_UFormatProperties::kNotationDynamic;
    int32_t digits = qel_UFormatProperties::kDefaultDigits;
    qel_FourCC date = qel_FourChar("ShDt");
    qel_FourCC time = qel_FourChar("12Tm");
    qel_FourCC order = qel_FourChar("TOnD");
    // Each format the dialog was shown, in order.
    std::vector<qel_CSimplePropertyList> shown;
    // The title of each run, in order.
    std::vector<qel_CString> titles;

private:
    qel_StInstalled<vl_MNumberFormatDialog> mInstalled{this};
};

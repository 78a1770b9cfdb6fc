/*
 * Asks for a number of decimal places in a text prompt and changes the caller's variable only once
 * the answer has passed the checks.
 */
#include "vl_UDecimalPlaces.h"

#include "qel_CString.h"
#include "qel_UAlerts.h"
#include "qel_UNumberText.h"

#include <string>

namespace {

constexpr int16_t kDigitsTexts = 775;
constexpr int32_t kDigitsPromptItem = 1;
constexpr int32_t kBadDigitsItem = 2;
constexpr int32_t kMaxDigitsBytes = 16;

} // namespace

bool vl_UDecimalPlaces::Ask(qel_CHostWindow* window, int32_t current, int32_t& digits)
{
    qel_CString text = std::to_string(current);
    if (!qel_UAlerts::AskForTextFromList(window, kDigitsTexts, kDigitsPromptItem, text, kMaxDigitsBytes))
        return false;
    int32_t typed = 0;
    // The text must parse before its value is compared: "15" passes, while "16" and "-1" get the
    // note.
    if (!qel_UNumberText::StringToInteger(text, typed) || typed < 0 || typed > kMaxDigits) {
        qel_UAlerts::ShowNoteAlertFromList(kDigitsTexts, kBadDigitsItem);
        return false;
    }
    digits = typed;
    return true;
}

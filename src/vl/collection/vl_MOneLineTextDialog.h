// vl_MOneLineTextDialog: the modal dialog that asks the user for one line of text (a new
// name, a number of cases).
#pragma once

#include "qel_CString.h"

#include <cstdint>

class qel_CWindow;

// Asks for one line of text in a modal dialog over a window; a service (qel_UServices.h).
// The platform layer installs one; tests install a fake that answers as a user would.
// Main thread only.
class vl_MOneLineTextDialog {
public:
    virtual ~vl_MOneLineTextDialog() = default;
    // Shows the prompt with text as the initial entry, at most maxChars characters. True
    // when the user confirms, with text holding the entry; false when cancelled (text is
    // then left as it was). window may be null.
    virtual bool Ask(qel_CWindow* window, const qel_CString& prompt, qel_CString& text, int32_t maxChars) = 0;

    // The installed dialog; without one, the alert presenter's text entry
    // (qel_UAlerts::AskForText), its answer cut to maxChars characters; with no presenter
    // that can ask, always cancelled.
    static vl_MOneLineTextDialog& Get();
    // Installs the dialog (borrowed; null for none) and answers the one it replaces (null when none was).
    // The program installs none: its alert presenter asks for the text in a dialog of its own (the stand-in above).
    static vl_MOneLineTextDialog* Install(vl_MOneLineTextDialog* dialog);
};

// sy_MSurveyAccountPrompt: the dialog that asks for the account of the survey service.
#pragma once

#include "qel_CString.h"

class qel_CHostWindow;

// A service (qel_UServices.h): the platform layer installs its account dialog; without
// one, every request is cancelled. Main thread only.
class sy_MSurveyAccountPrompt {
public:
    virtual ~sy_MSurveyAccountPrompt() = default;
    // Shows the dialog over the window with the title, the message line and the known user
    // name (empty: the user-name field takes the keyboard, else the password field). True on
    // OK with the two fields as typed; false on Cancel, both left as they were.
    virtual bool Ask(qel_CHostWindow* window, const qel_CString& title, const qel_CString& message,
                     qel_CString& userName, qel_CString& password) = 0;

    // The installed dialog; without one, a dialog that answers Cancel.
    static sy_MSurveyAccountPrompt& Get();
    // Installs the dialog (borrowed; null: none) and answers the one it replaces.
    static sy_MSurveyAccountPrompt* Install(sy_MSurveyAccountPrompt* prompt);
};

// vl_qt_CSurveyServices: the survey module's account dialog and its transfers with a
// progress dialog.
#pragma once

#include "sy_MSurveyAccountPrompt.h"
#include "sy_USurveyTransfers.h"

// The account dialog (vl_qt_CUsernameDialog), modal over the window (the active window
// when it is none). The password it hands back is the only copy the dialog keeps: the
// dialog is destroyed, its fields cleared, before Ask returns. Main thread only.
class vl_qt_CSurveyAccountPrompt : public sy_MSurveyAccountPrompt {
public:
    // The object name of the dialog while it shows.
    static constexpr const char* kDialogName = "surveyAccount";

    bool Ask(qel_CHostWindow* window, const qel_CString& title, const qel_CString& message, qel_CString& userName,
             qel_CString& password) override;
};

// Each exchange runs under an application-modal progress dialog (shown once it takes half
// a second) whose Cancel stops it (vl_qt_CWebImports::Download). Main thread only.
class vl_qt_CSurveyTransfers : public sy_MSurveyTransfers {
public:
    bool Exchange(const qel_CHttpRequest& request, int64_t maxBytes, std::string& reply, int32_t& status) override;
};

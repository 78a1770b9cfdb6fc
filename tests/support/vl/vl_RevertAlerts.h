// The confirmation Revert Collection asks for, and an alert presenter that answers it, for
// the revert tests with and without the program.
#pragma once

#include "qel_UAlerts.h"

#include <string>
#include <vector>

inline const char* const kRevertConfirmText =
    "Reverting the collection will restore the selected\ncollection to its most recently saved "
    "state.\nThis action is not undoable.\nDo you want to revert the collection?";

// Answers the confirmation as the user would (agree: yes), and records every alert text.
// Not installed by itself.
class CRevertAlerts : public qel_MAlertPresenter {
public:
    void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& text) override { texts.push_back(text); }
    bool ShowStandardAlert(const qel_SAlertRequest& request) override
    {
        texts.push_back(request.text);
        return request.kind != qel_EAlertKind::kCaution || agree;
    }
    bool agree = true;
    std::vector<std::string> texts;
};

// qel_qt_CAlertPresenter: the framework's alerts as Qt message boxes.
#pragma once

#include "qel_UAlerts.h"
#include "qel_UServices.h"

#include <QMessageBox>

#include <memory>

// While it lives it is the installed alert presenter. Alerts are modal message boxes over
// the active window, always with plain text: alert texts can hold user data, which must
// never be read as markup. Main thread only.
class qel_qt_CAlertPresenter : public qel_MAlertPresenter {
public:
    qel_qt_CAlertPresenter();

    void ShowAlert(qel_EAlertKind kind, const qel_CString& text) override;
    // The box ShowAlert shows: a critical icon for stop alerts, information for notes, one
    // OK button.
    static std::unique_ptr<QMessageBox> MakeMessageBox(qel_EAlertKind kind, const qel_CString& text);

private:
    qel_StInstalled<qel_MAlertPresenter> mInstalled{this};
};

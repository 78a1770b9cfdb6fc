// qel_qt_CAlertPresenter: the framework's alerts as Qt message boxes.
#pragma once

#include "qel_UAlerts.h"
#include "qel_UServices.h"

#include <QInputDialog>
#include <QMessageBox>

#include <memory>

// While it lives it is the installed alert presenter. Alerts are modal message boxes over
// the active window, always with plain text: alert texts can hold user data, which must
// never be read as markup. Main thread only.
class qel_qt_CAlertPresenter : public qel_MAlertPresenter {
public:
    qel_qt_CAlertPresenter();

    void ShowAlert(qel_EAlertKind kind, const qel_CString& text) override;
    bool ShowStandardAlert(const qel_SAlertRequest& request) override;
    bool AskForText(const qel_CString& prompt, qel_CString& text, int32_t maxBytes) override;
    bool RunMessageDialog(const qel_CString& text) override;
    // The box ShowAlert shows: a critical icon for stop alerts, information for notes, a
    // warning for questions, one OK button.
    static std::unique_ptr<QMessageBox> MakeMessageBox(qel_EAlertKind kind, const qel_CString& text);
    // The box ShowStandardAlert shows: the message as its text and the explanation as its
    // informative text, both plain; OK (Yes with the yes-no flag) as the default button,
    // and for a question or a yes-no alert Cancel (No) as the escape button.
    static std::unique_ptr<QMessageBox> MakeStandardBox(const qel_SAlertRequest& request);
    // Whether the button clicked in a box of MakeStandardBox is its default one.
    // The dialog AskForText shows: titled with the prompt, its line (object name "text")
    // holding the text, all selected, taking at most maxBytes characters (the framework cuts
    // the answer to bytes).
    static std::unique_ptr<QInputDialog> MakeTextEntry(const qel_CString& prompt, const qel_CString& text,
                                                       int32_t maxBytes);
    // The box RunMessageDialog shows: the text, plain, with OK (default) and Cancel (escape).
    static std::unique_ptr<QMessageBox> MakeMessageDialog(const qel_CString& text);
    static bool IsDefaultButton(const QMessageBox& box, const QAbstractButton* clicked);

private:
    qel_StInstalled<qel_MAlertPresenter> mInstalled{this};
};

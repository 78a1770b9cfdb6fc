// qel_qt_CAlertPresenter: the framework's alerts as Qt message boxes.
#pragma once

#include "qel_UAlerts.h"
#include "qel_UServices.h"

#include <QInputDialog>
#include <QMessageBox>

#include <memory>

// While it lives it is the installed alert presenter. Alerts are message boxes, always
// with plain text: alert texts can hold user data, which must never be read as markup. An
// alert that belongs to a framework window is a child of that window's document frame
// (the sub-window of the document area it sits in, else its top-level window) and modal
// to it; one for no window in particular sits over the active window, or the main window
// when none is active, and is modal to the whole program. Main thread only.
class qel_qt_CAlertPresenter : public qel_MAlertPresenter {
public:
    qel_qt_CAlertPresenter();

    void ShowAlert(qel_EAlertKind kind, const qel_CString& text) override;
    bool ShowStandardAlert(const qel_SAlertRequest& request) override;
    bool AskForText(const qel_CString& prompt, qel_CString& text, int32_t maxBytes) override;
    bool RunMessageDialog(const qel_CString& text) override;
    bool AskForTextInWindow(qel_CHostWindow* parent, const qel_CString& prompt, qel_CString& text,
                            int32_t maxBytes) override;
    bool RunMessageDialogInWindow(qel_CHostWindow* parent, const qel_CString& text) override;

    // The widget an alert for the framework window is made a child of, as the class
    // comment says; null when there is no window to put it over.
    static QWidget* GetParentWidget(qel_CHostWindow* window);
    // The box ShowAlert shows: a critical icon for stop alerts, information for notes, a
    // warning for questions, one OK button; belonging to the window as the class says.
    static std::unique_ptr<QMessageBox> MakeMessageBox(qel_EAlertKind kind, const qel_CString& text,
                                                       qel_CHostWindow* parent = nullptr);
    // The box ShowStandardAlert shows: the message as its text and the explanation as its
    // informative text, both plain; OK (Yes with the yes-no flag) as the default button,
    // and for a question or a yes-no alert Cancel (No) as the escape button; belonging to
    // the request's parent.
    static std::unique_ptr<QMessageBox> MakeStandardBox(const qel_SAlertRequest& request);
    // Whether the button clicked in a box of MakeStandardBox is its default one.
    // The dialog AskForText shows: titled with the prompt, its line (object name "text")
    // holding the text, all selected, taking at most maxBytes characters (the framework cuts
    // the answer to bytes).
    static std::unique_ptr<QInputDialog> MakeTextEntry(const qel_CString& prompt, const qel_CString& text,
                                                       int32_t maxBytes, qel_CHostWindow* parent = nullptr);
    // The box RunMessageDialog shows: the text, plain, with OK (default) and Cancel (escape).
    static std::unique_ptr<QMessageBox> MakeMessageDialog(const qel_CString& text, qel_CHostWindow* parent = nullptr);
    static bool IsDefaultButton(const QMessageBox& box, const QAbstractButton* clicked);

private:
    qel_StInstalled<qel_MAlertPresenter> mInstalled{this};
};

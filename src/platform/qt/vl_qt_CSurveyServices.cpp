/*
 * Asks the user for the survey account in a modal dialog, and runs the survey's web exchanges
 * under a progress dialog. Both calls return only when the user or the transfer is done.
 */
#include "vl_qt_CSurveyServices.h"

#include "CHelpPages.h"
#include "qel_CHttpRequest.h"
#include "qel_qt_CWindow.h"
#include "vl_qt_CUsernameDialog.h"
#include "vl_qt_CWebImports.h"

#include <QApplication>
#include <QLineEdit>

// On Cancel, userName and password keep what the caller passed in.
bool vl_qt_CSurveyAccountPrompt::Ask(qel_CHostWindow* window, const qel_CString& title, const qel_CString& message,
                                     qel_CString& userName, qel_CString& password)
{
    QWidget* parent = dynamic_cast<qel_qt_CWindow*>(window);
    if (parent == nullptr)
        parent = QApplication::activeWindow();
    vl_qt_CUsernameDialog dialog(parent);
    dialog.setObjectName(QString::fromLatin1(kDialogName));
    CHelpPages::SetPage(dialog, CHelpPages::kSurveys);
    if (!title.empty())
        dialog.setWindowTitle(QString::fromStdString(title));
    dialog.SetMessage(message);
    dialog.SetUserName(userName);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    if (confirmed) {
        std::string name;
        std::string secret;
        dialog.GetCredentials(name, secret);
        userName = qel_CString(name);
        password = qel_CString(secret);
        // Wiped only after password has been built from it; the other way round the caller would
        // get null characters.
        std::fill(secret.begin(), secret.end(), '\0');
    }
    dialog.GetPasswordField().clear();
    return confirmed;
}

// False means that the user cancelled; a failed transfer throws instead. Either way reply and
// status stay untouched, since Download fills them only at its successful end. The false argument
// turns redirects off.
bool vl_qt_CSurveyTransfers::Exchange(const qel_CHttpRequest& request, int64_t maxBytes, std::string& reply,
                                      int32_t& status)
{
    const CHelpPages::StDialogPage help(CHelpPages::kSurveys);
    return vl_qt_CWebImports::Download(request, reply, QApplication::activeWindow(), maxBytes, false, &status);
}

// vl_qt_CUsernameDialog: the dialog that asks for the account of the survey service.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;

// "Quarlo Surveys Account Info": a message, "Username:" and "Password:" (hidden as typed),
// OK and Cancel. The program never fills in the password. Never narrower than its title
// needs, with the room a window manager's title bar takes for its buttons. Modal over its
// parent. Main thread only.
class vl_qt_CUsernameDialog : public QDialog {
public:
    // The width a title bar takes besides the title's text: its buttons and margins.
    static constexpr int kTitleBarRoom = 160;

    explicit vl_qt_CUsernameDialog(QWidget* parent);

    void SetMessage(const std::string& text);
    // An empty name gives the keyboard to the user-name field; a known one fills it (the
    // caret at its start) and gives the keyboard to the password field.
    void SetUserName(const std::string& name);
    void GetCredentials(std::string& userName, std::string& password) const;

    QLineEdit& GetUserNameField() const { return *mUserName; }
    QLineEdit& GetPasswordField() const { return *mPassword; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void FitTitle();

    QLabel* mMessage;
    QLineEdit* mUserName;
    QLineEdit* mPassword;
};

/*
 * Builds a small account form and keeps it at least as wide as its title needs. A new title or
 * font, set here or by a caller, comes back through changeEvent to FitTitle, which works out the
 * minimum width again. The name a caller passes in also decides which field gets the keyboard.
 */
#include "vl_qt_CUsernameDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

vl_qt_CUsernameDialog::vl_qt_CUsernameDialog(QWidget* parent)
    : QDialog(parent), mMessage(new QLabel(this)), mUserName(new QLineEdit(this)), mPassword(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Quarlo Surveys Account Info"));
    // The message comes from the survey's settings: shown as it stands, never as markup.
    mMessage->setTextFormat(Qt::PlainText);
    mMessage->setWordWrap(true);
    mPassword->setEchoMode(QLineEdit::Password);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mMessage);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Username:"), mUserName);
    form->addRow(QStringLiteral("Password:"), mPassword);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setModal(true);
    // With no name yet the keyboard starts in the user-name field; a caller's later SetUserName
    // with a name moves it to the password.
    SetUserName({});
    FitTitle();
}

void vl_qt_CUsernameDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::FontChange)
        FitTitle();
}

// The fields alone would make the dialog narrower than its title, which the title bar then
// cuts short.
void vl_qt_CUsernameDialog::FitTitle()
{
    // The constructor's setWindowTitle arrives here through changeEvent before the layout exists;
    // the constructor therefore calls FitTitle itself at its end.
    if (layout() == nullptr)
        return;
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    // The title is measured in two fonts and the wider result counts: 300 pixels in bold and 280
    // in the dialog's font ask for 300 + 160 = 460, unless the layout needs more.
    const int title = std::max(QFontMetrics(titleFont).horizontalAdvance(windowTitle()),
                               fontMetrics().horizontalAdvance(windowTitle()));
    setMinimumWidth(std::max(layout()->minimumSize().width(), title + kTitleBarRoom));
}

void vl_qt_CUsernameDialog::SetMessage(const std::string& text)
{
    mMessage->setText(QString::fromStdString(text));
}

void vl_qt_CUsernameDialog::SetUserName(const std::string& name)
{
    // An empty name moves only the keyboard; text already in the field stays.
    if (name.empty()) {
        mUserName->setFocus();
        return;
    }
    mUserName->setText(QString::fromStdString(name));
    mUserName->setCursorPosition(0);
    mPassword->setFocus();
}

void vl_qt_CUsernameDialog::GetCredentials(std::string& userName, std::string& password) const
{
    userName = mUserName->text().toStdString();
    password = mPassword->text().toStdString();
}

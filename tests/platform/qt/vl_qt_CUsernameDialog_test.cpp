/*
 * Checks that the dialog focuses the field still to be filled, first the user name and then, once
 * a name is set, the password, and that both come back as entered.
 */
#include "vl_qt_CUsernameDialog.h"

#include "qel_qt_DrawingTestSupport.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VlQtUsernameDialog, GivesTheKeyboardToTheFieldToFill)
{
    EnsureDrawingPlatform();
    vl_qt_CUsernameDialog fresh(nullptr);
    EXPECT_EQ(fresh.windowTitle().toStdString(), "Quarlo Surveys Account Info");
    EXPECT_EQ(fresh.focusWidget(), &fresh.GetUserNameField());
    vl_qt_CUsernameDialog known(nullptr);
    known.SetUserName("pat");
    EXPECT_EQ(known.focusWidget(), &known.GetPasswordField());
    // The cursor stands before the name, not at 3 after its last letter.
    EXPECT_EQ(known.GetUserNameField().cursorPosition(), 0);
    EXPECT_EQ(known.GetPasswordField().echoMode(), QLineEdit::Password);
    known.GetPasswordField().setText(QStringLiteral("secret"));
    std::string user;
    std::string password;
    known.GetCredentials(user, password);
    EXPECT_EQ(user, "pat");
    EXPECT_EQ(password, "secret");
}

} // namespace

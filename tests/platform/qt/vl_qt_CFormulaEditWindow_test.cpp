#include "vl_qt_CFormulaEditWindow.h"
#include <QGuiApplication>
#include <QMimeData>
#include <QClipboard>
#include "qel_UServices.h"
#include "qel_UMFSClipboard.h"
#include "vl_MEFormulaText.h"
#include "vl_MEExpression.h"
#include "vl_MEEntryPoints.h"
#include "vl_MEEditing.h"
#include "vl_MEClientCallbacks.h"

#include "CQuarloAppFixture.h"

#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

class VlQtFormulaEditWindowTest : public CQuarloAppFixture {
protected:
    void SetUp() override
    {
        CQuarloAppFixture::SetUp();
        vl_qt_CFormulaEditWindow::ResetRememberedRect();
        // Inside the screen (800 by 600 headless), so that the editor centred on it fits.
        mApp->GetMainFrame().setGeometry(50, 50, 700, 500);
    }
    void TearDown() override
    {
        vl_qt_CFormulaEditWindow::ResetRememberedRect();
        CQuarloAppFixture::TearDown();
    }
};

// The first editor opens centred on its owner; the next where the last one was left, at
// its size, but never below the default size.
TEST_F(VlQtFormulaEditWindowTest, OpensWhereTheLastEditorClosed)
{
    QWidget& owner = mApp->GetMainFrame();
    {
        vl_qt_CFormulaEditWindow editor(&owner, QStringLiteral("Formula"));
        EXPECT_EQ(editor.size(), QSize(vl_qt_CFormulaEditWindow::kDefaultWidth, vl_qt_CFormulaEditWindow::kDefaultHeight));
        // Centred to the pixel, the halves of an odd size rounded either way.
        const QPoint offset = editor.geometry().center() - owner.geometry().center();
        EXPECT_LE(std::abs(offset.x()), 1);
        EXPECT_LE(std::abs(offset.y()), 1);
        EXPECT_EQ(vl_qt_CFormulaEditWindow::CountOpenEditors(), 1);
        editor.setGeometry(QRect(150, 160, 500, 400));
    }
    EXPECT_EQ(vl_qt_CFormulaEditWindow::CountOpenEditors(), 0);
    EXPECT_EQ(vl_qt_CFormulaEditWindow::GetRememberedRect(), QRect(150, 160, 500, 400));
    vl_qt_CFormulaEditWindow next(&owner, QStringLiteral("Formula"));
    EXPECT_EQ(next.geometry(), QRect(150, 160, 500, 400));
    next.resize(50, 50);
    EXPECT_EQ(next.size(), QSize(vl_qt_CFormulaEditWindow::kDefaultWidth, vl_qt_CFormulaEditWindow::kDefaultHeight));
}

// An editor never opens partly outside the screen: not centred on an owner at the
// screen's edge (an inspector at the left), nor where a last editor was left partly off it.
TEST_F(VlQtFormulaEditWindowTest, OpensWholeOnTheScreen)
{
    QWidget& main = mApp->GetMainFrame();
    const QRect screen = main.screen()->availableGeometry();
    QWidget inspector(&main, Qt::Window);
    inspector.setGeometry(screen.left() + 17, screen.top() + 165, 275, 245);
    const auto expectOnScreen = [&](const vl_qt_CFormulaEditWindow& editor) {
        EXPECT_TRUE(screen.contains(editor.geometry())) << "at " << editor.x() << "," << editor.y();
    };
    {
        SCOPED_TRACE("centred on an owner at the screen's left");
        vl_qt_CFormulaEditWindow editor(&inspector, QStringLiteral("Formula"));
        expectOnScreen(editor);
        EXPECT_EQ(editor.x(), screen.left()) << "moved only as far as the screen needs";
        EXPECT_LE(std::abs(editor.geometry().center().y() - inspector.geometry().center().y()), 1)
            << "still centred up and down";
        editor.move(screen.right() - 100, screen.bottom() - 50);
    }
    {
        SCOPED_TRACE("where the last editor was left over the screen's bottom right");
        vl_qt_CFormulaEditWindow editor(&main, QStringLiteral("Formula"));
        expectOnScreen(editor);
        EXPECT_EQ(editor.size(), QSize(vl_qt_CFormulaEditWindow::kDefaultWidth, vl_qt_CFormulaEditWindow::kDefaultHeight));
    }
}

// While the editor runs it is the program's modal window, and its editing keys reach the
// content as commands though the window has no menu.
TEST_F(VlQtFormulaEditWindowTest, IsModalAndPassesItsEditingKeys)
{
    vl_qt_CFormulaEditWindow editor(&mApp->GetMainFrame(), QStringLiteral("Formula"));
    std::vector<int32_t> commands;
    editor.SetCommandHandler([&commands](int32_t command) {
        commands.push_back(command);
        return true;
    });
    bool modal = false;
    QTimer::singleShot(20, &editor, [&] {
        modal = QApplication::activeModalWidget() == &editor;
        editor.activateWindow();
        QApplication::setActiveWindow(&editor);
        for (const int key : {Qt::Key_Z, Qt::Key_R, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_Q}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
            QApplication::sendEvent(&editor, &press);
        }
        editor.accept();
    });
    EXPECT_EQ(editor.exec(), QDialog::Accepted);
    EXPECT_TRUE(modal);
    EXPECT_EQ(commands, (std::vector<int32_t>{11, 2536, 12, 13, 14}));
}

// Without a handler the editing keys copy and paste the current formula's selection
// through the clipboard as formula text; plain text on the clipboard is typed in.
TEST_F(VlQtFormulaEditWindowTest, CopiesAndPastesTheFormulaThroughTheClipboard)
{
    MEBasicClient client;
    qel_StInstalled<MEClientCallbacks> installed(&client);
    MEExpression* expr = MEOpenExpression(0, 0, 0, 0, 100, 400);
    METypeText("a+b");
    MEDispatchCommand(kMECmdMoveOut);  // b selected
    vl_qt_CFormulaEditWindow editor(&mApp->GetMainFrame(), QStringLiteral("Formula"));
    const QString formulaType = QString::fromStdString(qel_UMFSClipboard::GetFormulaClipboardMimeType());
    std::string copied;
    std::string afterPaste;
    std::string afterText;
    QTimer::singleShot(20, &editor, [&] {
        editor.activateWindow();
        QApplication::setActiveWindow(&editor);
        const auto press = [&](int key) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::ControlModifier);
            QApplication::sendEvent(&editor, &event);
        };
        press(Qt::Key_C);
        if (const QMimeData* data = QGuiApplication::clipboard()->mimeData(); data != nullptr)
            copied = data->data(formulaType).toStdString();
        auto* formula = new QMimeData;
        formula->setData(formulaType, QByteArray("string[\"z\"]"));
        QGuiApplication::clipboard()->setMimeData(formula);
        press(Qt::Key_V);
        afterPaste = WriteFormulaText(expr->root);
        QGuiApplication::clipboard()->setText(QStringLiteral("7"));
        press(Qt::Key_V);
        afterText = WriteFormulaText(expr->root);
        editor.accept();
    });
    EXPECT_EQ(editor.exec(), QDialog::Accepted);
    EXPECT_EQ(copied, "string[(**)\"b\"]");
    EXPECT_EQ(afterPaste, "plus[(**)string[(**)\"a\"],string[(**)\"z\"]]");
    EXPECT_NE(afterText.find("7"), std::string::npos) << afterText;
    MECloseExpression(expr);
    MEClearEngineBuffers();
}

} // namespace

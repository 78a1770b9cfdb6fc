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
        mApp->GetMainFrame().setGeometry(100, 100, 1000, 700);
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

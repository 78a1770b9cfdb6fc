// The formula editor window on a real document: a case table's Edit Formula opens it, and
// what is typed into it, its buttons and its keys decide what the column computes.
#include "vl_qt_CFormulaEditorService.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CQuarloAppFixture.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "DropTestSupport.h"
#include "ViewTestSupport.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_qt_DrawingTestSupport.h"
#include "vl_CCaseTableColHeaderLayout.h"
#include "vl_CCaseTableLayout.h"
#include "qel_CTableView.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCaseTableView.h"
#include "vl_CContainerContent.h"
#include "vl_CTableComponent.h"
#include "vl_CTableContent.h"
#include "vl_CTableFrame.h"
#include "vl_CToolbarWindow.h"
#include "vl_qt_CFormulaEditWindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// What a user does in one editor window, run by the window's own loop once it is up; it
// notes what the window showed.
struct SEditorVisit {
    explicit SEditorVisit(std::function<void(QDialog&)> action) : act(std::move(action)) {}
    std::function<void(QDialog&)> act;
    QString title;
    QString prompt;
    QString opened;
    bool promptShown = false;
};

// The program with a collection and a case table of x (1, 2, 3) and y (no values), y's
// column selected.
class VlQtFormulaEditor : public CQuarloAppFixture {
protected:
    void SetUp() override
    {
        CQuarloAppFixture::SetUp();
        vl_qt_CFormulaEditWindow::ResetRememberedRect();
        QWidget& page = Page();
        Place(page, qel_FourChar("tfcl"), QPointF(20, 20));
        Place(page, qel_FourChar("tftb"), QPointF(20, 120));
        frame = FindTable();
        ASSERT_NE(frame, nullptr);
        model = &frame->GetTableComponent()->GetTableContent().GetModel();
        const qel_CTableView& header = *frame->GetTableView()->GetColumnHeaderView();
        const qel_CTableView& body = *frame->GetTableView()->GetBodyView();
        Click(page, At(header, qel_STableCell(0, 0)));
        Type(page, QStringLiteral("x"));
        Key(page, Qt::Key_Tab, QStringLiteral("\t"));
        Type(page, QStringLiteral("y"));
        Key(page, Qt::Key_Tab, QStringLiteral("\t"));
        Key(page, Qt::Key_Escape, QStringLiteral("\x1b"));
        // Return on the new-case row makes the case and stops.
        for (int32_t row = 0; row < 3; ++row) {
            Click(page, At(body, qel_STableCell(0, row)));
            Type(page, QString::number(row + 1));
            Key(page, Qt::Key_Return, QStringLiteral("\r"));
        }
        Key(page, Qt::Key_Escape, QStringLiteral("\x1b"));
        QApplication::processEvents();
        ASSERT_EQ(Table(), "x=1,2,3 y=,,");
        Click(page, At(header, qel_STableCell(1, 0)));
        ASSERT_TRUE(model->GetSharedLayout().IsAttributeSelected(1));
    }
    void TearDown() override
    {
        vl_qt_CFormulaEditWindow::ResetRememberedRect();
        CQuarloAppFixture::TearDown();
    }

    // A key on the page as the keyboard sends it, with its text.
    static void Key(QWidget& widget, int key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(&widget, &release);
    }
    // Letters and digits typed on the page.
    static void Type(QWidget& widget, const QString& text)
    {
        for (const QChar c : text) {
            const int key = c.isDigit() ? Qt::Key_0 + (c.unicode() - '0') : Qt::Key_A + (c.toLower().unicode() - 'a');
            Key(widget, key, QString(c));
        }
    }
    void Place(QWidget& page, qel_FourCC tool, QPointF point)
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(tool)->trigger();
        Click(page, point);
        QApplication::processEvents();
    }
    vl_CTableFrame* FindTable() const
    {
        for (bdl_CComponentFrame* f = Content().GetPage().GetFirstFrame(); f != nullptr;
             f = Content().GetPage().GetFrameAfter(f))
            if (auto* table = dynamic_cast<vl_CTableFrame*>(f))
                return table;
        return nullptr;
    }
    static QPoint At(const qel_CTableView& view, const qel_STableCell& cell)
    {
        const qel_CRect rect = view.LocalToCanvas(view.GetCellRect(cell));
        return QPoint(static_cast<int>((rect.left + rect.right) / 2), static_cast<int>((rect.top + rect.bottom) / 2));
    }
    // The columns and values as the table shows them: "x=1,2,3 y=2,4,6".
    std::string Table() const
    {
        std::string shown;
        const vl_CCaseTableSharedLayout& shared = model->GetSharedLayout();
        for (int32_t column = 0; column < shared.GetVisibleCount(); ++column) {
            shown += (column == 0 ? "" : " ") +
                     std::string(model->GetColumnHeaderLayout().GetCellText(qel_STableCell(column, 0)).c_str()) + "=";
            for (int32_t row = 0; row < shared.GetCaseCount(); ++row)
                shown += (row == 0 ? "" : ",") +
                         std::string(model->GetBodyLayout().GetCellText(qel_STableCell(column, row)).c_str());
        }
        return shown;
    }
    // Chooses Edit Formula in the selected column's context menu; the visit runs in the
    // editor window once it is up (a watcher of the modal loop).
    void EditFormula(SEditorVisit& visit)
    {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, &visit] {
            auto* dialog = dynamic_cast<vl_qt_CFormulaEditWindow*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            timer->stop();
            timer->deleteLater();
            visit.title = dialog->windowTitle();
            auto* prompt = dialog->findChild<QLabel*>(QStringLiteral("prompt"));
            visit.prompt = prompt != nullptr ? prompt->text() : QString();
            visit.promptShown = prompt != nullptr && prompt->isVisible();
            visit.opened = Field(*dialog).text();
            visit.act(*dialog);
        });
        timer->start();
        const std::vector<std::string> offered =
            ChooseInContextMenu(At(*frame->GetTableView()->GetColumnHeaderView(), qel_STableCell(1, 0)),
                                QStringLiteral("Edit Formula"));
        QApplication::processEvents();
        EXPECT_NE(std::find(offered.begin(), offered.end(), "Edit Formula"), offered.end());
        EXPECT_EQ(vl_qt_CFormulaEditWindow::CountOpenEditors(), 0);
    }
    static QLineEdit& Field(QDialog& dialog) { return *dialog.findChild<QLineEdit*>(QStringLiteral("formula")); }
    static void Press(QDialog& dialog, const char* button)
    {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    void Undo()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
        QApplication::sendEvent(&Page(), &press);
    }

    vl_CTableFrame* frame = nullptr;
    vl_CCaseTableModel* model = nullptr;
};

// Escape leaves the column as it was; typing 2*x and Return gives y the formula's values,
// and one undo takes them away again.
TEST_F(VlQtFormulaEditor, TypedFormulaGivesTheColumnItsValues)
{
    SEditorVisit escape([](QDialog& dialog) {
        QTest::keyClicks(&Field(dialog), QStringLiteral("x*9"));
        QTest::keyClick(&Field(dialog), Qt::Key_Escape);
    });
    EditFormula(escape);
    EXPECT_EQ(escape.title, QStringLiteral("Formula for y"));
    EXPECT_EQ(escape.prompt, QStringLiteral("y ="));
    EXPECT_TRUE(escape.promptShown);
    EXPECT_EQ(escape.opened, QString());
    EXPECT_EQ(Table(), "x=1,2,3 y=,,");

    SEditorVisit ok([](QDialog& dialog) {
        QTest::keyClicks(&Field(dialog), QStringLiteral("2*x"));
        QTest::keyClick(&Field(dialog), Qt::Key_Return);
    });
    EditFormula(ok);
    EXPECT_EQ(Table(), "x=1,2,3 y=2,4,6");
    EXPECT_TRUE(mAlerts.texts.empty());

    Undo();
    QApplication::processEvents();
    EXPECT_EQ(Table(), "x=1,2,3 y=,,");
}

// Apply puts the formula on the column with the window still open; Cancel then keeps it,
// as one undoable change.
TEST_F(VlQtFormulaEditor, ApplyThenCancelKeepsTheAppliedFormula)
{
    std::string whileOpen;
    bool openAfterApply = false;
    SEditorVisit visit([&](QDialog& dialog) {
        QTest::keyClicks(&Field(dialog), QStringLiteral("x+1"));
        Press(dialog, "apply");
        whileOpen = Table();
        openAfterApply = dialog.isVisible();
        Field(dialog).selectAll();
        QTest::keyClicks(&Field(dialog), QStringLiteral("x+50"));
        Press(dialog, "cancel");
    });
    EditFormula(visit);
    EXPECT_TRUE(openAfterApply);
    EXPECT_EQ(whileOpen, "x=1,2,3 y=2,3,4");
    EXPECT_EQ(Table(), "x=1,2,3 y=2,3,4");

    Undo();
    QApplication::processEvents();
    EXPECT_EQ(Table(), "x=1,2,3 y=,,");
}

// A formula that does not read keeps the window open with a stop alert saying so; once it
// is put right, OK takes it. The next editor opens on the formula's text.
TEST_F(VlQtFormulaEditor, AFormulaThatDoesNotReadKeepsTheWindowOpen)
{
    bool openAfterRefusal = false;
    std::vector<std::string> alertsWhileOpen;
    SEditorVisit visit([&](QDialog& dialog) {
        QTest::keyClicks(&Field(dialog), QStringLiteral("x+}"));
        Press(dialog, "ok");
        openAfterRefusal = dialog.isVisible();
        alertsWhileOpen = mAlerts.texts;
        Field(dialog).selectAll();
        QTest::keyClicks(&Field(dialog), QStringLiteral("x*x"));
        Press(dialog, "ok");
    });
    EditFormula(visit);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(alertsWhileOpen,
              std::vector<std::string>{"This formula could not be read. Check what was typed for a missing operand or "
                                       "an unknown sign, then try again."});
    EXPECT_EQ(Table(), "x=1,2,3 y=1,4,9");

    SEditorVisit again([](QDialog& dialog) { Press(dialog, "cancel"); });
    EditFormula(again);
    EXPECT_FALSE(again.opened.isEmpty());
    EXPECT_EQ(Table(), "x=1,2,3 y=1,4,9");
}

// The close box closes as OK after the same check: a formula that does not read keeps the
// window; a good one is taken.
TEST_F(VlQtFormulaEditor, TheCloseBoxClosesAsOk)
{
    bool openAfterRefusal = false;
    SEditorVisit visit([&](QDialog& dialog) {
        QTest::keyClicks(&Field(dialog), QStringLiteral("x+}"));
        dialog.close();
        openAfterRefusal = dialog.isVisible();
        Field(dialog).selectAll();
        QTest::keyClicks(&Field(dialog), QStringLiteral("x+2"));
        dialog.close();
    });
    EditFormula(visit);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(mAlerts.texts.size(), 1u);
    EXPECT_EQ(Table(), "x=1,2,3 y=3,4,5");
}

} // namespace

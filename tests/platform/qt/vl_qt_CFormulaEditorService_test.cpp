// The formula editor window on a real document: a case table's Edit Formula opens it, and
// what is typed into it, its buttons and its keys decide what the column computes.
#include "vl_qt_CFormulaEditorService.h"

#include "CChildFrame.h"
#include "CHelpWindow.h"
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
#include "vl_CCaseDataNode.h"
#include "vl_CComplexThing.h"
#include "vl_CAttributeList.h"
#include "vl_CToolbarWindow.h"
#include "vl_CFormulaEditView.h"
#include "vl_qt_CFormulaEditViewWidget.h"
#include "vl_qt_CFormulaEditWindow.h"
#include "vl_qt_UFormulaEditMenus.h"
#include "vl_MEEntryPoints.h"
#include "vl_MEAlgebra.h"
#include "vl_MEEditing.h"
#include "vl_MEOperatorTable.h"
#include "vl_CAppPreferences.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QLabel>
#include <QMdiArea>
#include <QMimeData>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTextBrowser>
#include <QUrl>
#include <QtTest/QTest>

#include "vl_qt_UKeypadFaces.h"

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
            visit.opened = Field(*dialog).GetShownText();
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
    static vl_qt_CFormulaEditViewWidget& Field(QDialog& dialog)
    {
        return *dialog.findChild<vl_qt_CFormulaEditViewWidget*>(QStringLiteral("formula"));
    }
    static void Press(QDialog& dialog, const char* button)
    {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    // A second, empty document, opened beside the table's, whose window is then made active
    // again; null when it could not be made.
    CVelmoraDoc* OpenSecondDocument()
    {
        CVelmoraDoc* first = mApp->GetDocuments()[0];
        CVelmoraDoc* second = mApp->NewDocument();
        QApplication::processEvents();
        mApp->GetMainFrame().GetDocumentArea().setActiveSubWindow(first->GetFrame());
        QApplication::processEvents();
        return second;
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

    // With the keyboard in the names browser (clicked into), Escape still cancels the
    // window and what was typed is dropped.
    bool browserHadFocus = false;
    SEditorVisit fromBrowser([&](QDialog& dialog) {
        QTest::keyClicks(&Field(dialog), QStringLiteral("x*9"));
        auto& browser = *dialog.findChild<QTreeWidget*>(QStringLiteral("browser"));
        const QPoint at = browser.visualItemRect(browser.topLevelItem(0)).center();
        QTest::mouseClick(browser.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        browserHadFocus = dialog.focusWidget() == &browser;
        QTest::keyClick(&browser, Qt::Key_Escape);
    });
    EditFormula(fromBrowser);
    EXPECT_TRUE(browserHadFocus) << "the browser keeps the keyboard, so its entries stay reachable";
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
        Field(dialog).SelectAll();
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

// A formula with an operand missing keeps the window open with a stop alert saying so, the
// message under the formula, what was typed kept and the caret in the empty box; once it is
// filled, OK takes it. The next editor opens on the formula.
TEST_F(VlQtFormulaEditor, AFormulaThatDoesNotReadKeepsTheWindowOpen)
{
    bool openAfterRefusal = false;
    std::vector<std::string> alertsWhileOpen;
    QString shownError;
    QString kept;
    SEditorVisit visit([&](QDialog& dialog) {
        QTest::keyClicks(&Field(dialog), QStringLiteral("x*"));
        kept = Field(dialog).GetShownText();
        Press(dialog, "ok");
        openAfterRefusal = dialog.isVisible();
        alertsWhileOpen = mAlerts.texts;
        auto* error = dialog.findChild<QLabel*>(QStringLiteral("error"));
        shownError = error != nullptr && error->isVisible() ? error->text() : QString();
        EXPECT_EQ(Field(dialog).GetShownText(), kept);
        QTest::keyClicks(&Field(dialog), QStringLiteral("x"));
        Press(dialog, "ok");
    });
    EditFormula(visit);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_FALSE(kept.isEmpty());
    EXPECT_TRUE(shownError.startsWith(QStringLiteral("This formula could not be read."))) << shownError.toStdString();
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
        QTest::keyClicks(&Field(dialog), QStringLiteral("x+"));
        dialog.close();
        openAfterRefusal = dialog.isVisible();
        QTest::keyClicks(&Field(dialog), QStringLiteral("2"));
        dialog.close();
    });
    EditFormula(visit);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(mAlerts.texts.size(), 1u);
    EXPECT_EQ(Table(), "x=1,2,3 y=3,4,5");
}

} // namespace

namespace {

// The window's own parts, as a user reaches them.
struct SWindowParts {
    explicit SWindowParts(QDialog& dialog)
        : field(*dialog.findChild<vl_qt_CFormulaEditViewWidget*>(QStringLiteral("formula"))),
          browser(*dialog.findChild<QTreeWidget*>(QStringLiteral("browser"))),
          description(*dialog.findChild<QLabel*>(QStringLiteral("description"))),
          error(*dialog.findChild<QLabel*>(QStringLiteral("error")))
    {
    }
    QToolButton& KeyOf(int code) const
    {
        return *field.window()->findChild<QToolButton*>(QStringLiteral("key%1").arg(code));
    }
    // The first entry of that text under the Functions entry (or under the top-level
    // entry named under), made visible.
    QTreeWidgetItem* Entry(const QString& text, const QString& under = QStringLiteral("Functions")) const
    {
        for (QTreeWidgetItemIterator it(&browser); *it != nullptr; ++it) {
            QTreeWidgetItem* top = *it;
            while (top->parent() != nullptr)
                top = top->parent();
            if ((*it)->text(0) == text && top != *it && top->text(0) == under) {
                for (QTreeWidgetItem* up = (*it)->parent(); up != nullptr; up = up->parent())
                    up->setExpanded(true);
                browser.scrollToItem(*it);
                return *it;
            }
        }
        return nullptr;
    }
    void DoubleClick(QTreeWidgetItem* item) const
    {
        const QPoint at = browser.visualItemRect(item).center();
        QTest::mouseClick(browser.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(browser.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // The dark pixels the formula shows.
    int Ink() const
    {
        const QImage shown = field.grab().toImage();
        int dark = 0;
        for (int y = 2; y < shown.height() - 2; ++y)
            for (int x = 2; x < shown.width() - 2; ++x)
                dark += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    }
    vl_qt_CFormulaEditViewWidget& field;
    QTreeWidget& browser;
    QLabel& description;
    QLabel& error;
};

// Typing x^2 leaves the caret in the exponent, with the hint; Right leaves it, so +1 goes
// after the power. The formula is drawn as typed.
TEST_F(VlQtFormulaEditor, PowerTakesTheExponentUntilRight)
{
    int hintInExponent = -1, hintAfter = -1, inkBefore = -1, inkAfter = -1;
    SEditorVisit visit([&](QDialog& dialog) {
        SWindowParts parts(dialog);
        inkBefore = parts.Ink();
        QTest::keyClicks(&parts.field, QStringLiteral("x^2"));
        hintInExponent = parts.field.GetView().GetHint();
        QTest::keyClick(&parts.field, Qt::Key_Right);
        hintAfter = parts.field.GetView().GetHint();
        QTest::keyClicks(&parts.field, QStringLiteral("+1"));
        inkAfter = parts.Ink();
        QTest::keyClick(&parts.field, Qt::Key_Return);
    });
    EditFormula(visit);
    EXPECT_EQ(hintInExponent, 3);
    EXPECT_EQ(hintAfter, 0);
    EXPECT_GT(inkAfter, inkBefore + 20) << "x, the exponent, + and 1 are drawn";
    EXPECT_EQ(Table(), "x=1,2,3 y=2,5,10");
}

// Shift+Left selects what was typed and the keypad's root key wraps it; Backspace between
// operands and at a placeholder, and an Alt click on = for not equal.
TEST_F(VlQtFormulaEditor, KeypadWrapsTheSelectionAndShowsOptionFaces)
{
    SEditorVisit root([&](QDialog& dialog) {
        SWindowParts parts(dialog);
        QTest::keyClicks(&parts.field, QStringLiteral("x+7"));
        QTest::keyClick(&parts.field, Qt::Key_Backspace);
        QTest::keyClicks(&parts.field, QStringLiteral("3"));
        QTest::keyClick(&parts.field, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(&parts.field, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(&parts.field, Qt::Key_Left, Qt::ShiftModifier);
        QTest::mouseClick(&parts.KeyOf(285), Qt::LeftButton);
        EXPECT_EQ(dialog.focusWidget(), &parts.field) << "a key leaves the focus in the formula";
        EXPECT_NE(parts.field.GetView().GetFormulaText().find("sqrt"), std::string::npos);
        // The square root of x+3: 2, 2.236..., 2.449...
        QTest::keyClick(&parts.field, Qt::Key_Return);
    });
    EditFormula(root);
    EXPECT_EQ(Table().substr(0, 14), "x=1,2,3 y=2,2.") << Table();

    QString plainFace, optionFace, afterFace, optionName;
    SEditorVisit option([&](QDialog& dialog) {
        SWindowParts parts(dialog);
        parts.field.SelectAll();
        QTest::keyClicks(&parts.field, QStringLiteral("x"));
        plainFace = parts.KeyOf(292).text();
        QTest::keyPress(&parts.field, Qt::Key_Alt, Qt::AltModifier);
        optionFace = parts.KeyOf(292).text();
        optionName = parts.KeyOf(292).accessibleName();
        QTest::mouseClick(&parts.KeyOf(292), Qt::LeftButton, Qt::AltModifier);
        QTest::keyRelease(&parts.field, Qt::Key_Alt, Qt::NoModifier);
        afterFace = parts.KeyOf(292).text();
        QTest::keyClicks(&parts.field, QStringLiteral("2+"));
        // Backspace at the empty box takes it and the sign.
        QTest::keyClick(&parts.field, Qt::Key_Backspace);
        QTest::keyClick(&parts.field, Qt::Key_Return);
    });
    EditFormula(option);
    EXPECT_EQ(plainFace, QStringLiteral("="));
    EXPECT_EQ(optionFace, QString::fromUtf8("\u2260"));
    EXPECT_EQ(optionName, QStringLiteral("Not equal"));
    EXPECT_EQ(afterFace, QStringLiteral("="));
    EXPECT_EQ(Table(), "x=1,2,3 y=true,false,true");
}

// The keys show painted faces: a face for every key and no two alike, the pressed face
// (sunken, darker) while a key is held down, and while Alt is down the =, <, > and decimal
// point keys show their second faces, the others stay; Alt released, the first faces
// come back.
TEST_F(VlQtFormulaEditor, KeysShowTheirPaintedFaces)
{
    // Face numbers: the keys' codes, the second faces, and each 185 higher for pressed.
    for (int32_t n = 260; n < 500; ++n) {
        const bool face = (n >= 268 && n <= 298) || (n >= 370 && n <= 372);
        const bool pressed = (n >= 268 + 185 && n <= 298 + 185) || (n >= 370 + 185 && n <= 372 + 185);
        EXPECT_EQ(vl_qt_UKeypadFaces::HasFace(n), face || pressed) << n;
    }
    EXPECT_TRUE(vl_qt_UKeypadFaces::Paint(299, QSize(28, 24)).isNull());

    // The key's inside, clear of its rim and rounded corners.
    const auto inside = [](const QImage& image) { return image.copy(image.rect().adjusted(3, 3, -3, -3)); };
    const auto ink = [](const QImage& image) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
        return dark;
    };
    std::vector<std::pair<int, QImage>> plain;
    QImage optionEqual, optionPlus, releasedEqual, pressedEqual;
    QColor faceColour, pressedColour;
    SEditorVisit visit([&](QDialog& dialog) {
        SWindowParts parts(dialog);
        for (int code = 268; code <= 298; ++code)
            if (code != 295)
                plain.emplace_back(code, inside(parts.KeyOf(code).grab().toImage()));
        QTest::keyPress(&parts.field, Qt::Key_Alt, Qt::AltModifier);
        for (int code : {292, 293, 294, 286})
            plain.emplace_back(-code, inside(parts.KeyOf(code).grab().toImage()));
        optionEqual = inside(parts.KeyOf(292).grab().toImage());
        optionPlus = inside(parts.KeyOf(278).grab().toImage());
        QTest::keyRelease(&parts.field, Qt::Key_Alt, Qt::NoModifier);
        releasedEqual = inside(parts.KeyOf(292).grab().toImage());
        QToolButton& equal = parts.KeyOf(292);
        faceColour = equal.grab().toImage().pixelColor(4, equal.height() / 2);
        equal.setDown(true);
        const QImage down = equal.grab().toImage();
        pressedColour = down.pixelColor(4, equal.height() / 2);
        pressedEqual = inside(down);
        equal.setDown(false);
        dialog.reject();
    });
    EditFormula(visit);
    ASSERT_EQ(plain.size(), 34U);
    for (size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE(plain[i].first);
        EXPECT_GT(ink(plain[i].second), 3) << "the sign is drawn";
        for (size_t j = i + 1; j < plain.size(); ++j)
            EXPECT_NE(plain[i].second, plain[j].second) << "the same face as " << plain[j].first;
    }
    const auto find = [&](int code) {
        return std::find_if(plain.begin(), plain.end(), [code](const auto& entry) { return entry.first == code; })->second;
    };
    EXPECT_NE(optionEqual, find(292)) << "Alt shows the not-equal face";
    EXPECT_EQ(optionPlus, find(278)) << "a key without a second face keeps its face";
    EXPECT_EQ(releasedEqual, find(292));
    EXPECT_NE(pressedEqual, find(292));
    EXPECT_LT(pressedColour.lightness() + 30, faceColour.lightness()) << "a held key is sunken and darker";
}

// A double click on a function inserts it with a box for its argument and the caret in
// it; selecting an entry shows its description from the resources; Return in the browser
// inserts too, and the focus goes back to the formula.
TEST_F(VlQtFormulaEditor, BrowserInsertsFunctionsAndNamesWithDescriptions)
{
    QString functionsText, meanHelp, specialText;
    bool focusBack = false;
    bool hasAttributes = false;
    SEditorVisit visit([&](QDialog& dialog) {
        SWindowParts parts(dialog);
        parts.browser.setCurrentItem(parts.browser.topLevelItem(0));
        functionsText = parts.description.text();
        QTreeWidgetItem* mean = parts.Entry(QStringLiteral("mean"));
        ASSERT_NE(mean, nullptr);
        parts.DoubleClick(mean);
        meanHelp = parts.description.text();
        focusBack = dialog.focusWidget() == &parts.field;
        QTest::keyClicks(&parts.field, QStringLiteral("x"));
        QTest::keyClick(&parts.field, Qt::Key_Right);
        QTest::keyClicks(&parts.field, QStringLiteral("+"));
        QTreeWidgetItem* pi = parts.Entry(QStringLiteral("pi"), QStringLiteral("Special"));
        ASSERT_NE(pi, nullptr);
        parts.browser.setFocus();
        parts.browser.setCurrentItem(pi);
        specialText = parts.description.text();
        QTest::keyClick(&parts.browser, Qt::Key_Return);
        hasAttributes = parts.Entry(QStringLiteral("x"), QStringLiteral("Attributes")) != nullptr;
        QTest::keyClick(&parts.field, Qt::Key_Return);
    });
    EditFormula(visit);
    EXPECT_TRUE(functionsText.startsWith(QStringLiteral("Functions you can use in a formula"))) << functionsText.toStdString();
    EXPECT_FALSE(meanHelp.isEmpty());
    EXPECT_TRUE(focusBack);
    EXPECT_FALSE(specialText.isEmpty());
    EXPECT_TRUE(hasAttributes);
    EXPECT_EQ(Table().substr(0, 13), "x=1,2,3 y=5.1") << Table();
}

// Copy and paste inside the window, then Paste Formula on the table's column; text from
// outside that does not read is refused under the formula and changes nothing.
TEST_F(VlQtFormulaEditor, CopyAndPasteInsideTheWindowAndToTheTable)
{
    QString refusal;
    QString before, after;
    SEditorVisit visit([&](QDialog& dialog) {
        SWindowParts parts(dialog);
        QTest::keyClicks(&parts.field, QStringLiteral("x*3"));
        QTest::keyClick(&parts.field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&parts.field, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClicks(&parts.field, QStringLiteral("1"));
        QTest::keyClick(&parts.field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&parts.field, Qt::Key_V, Qt::ControlModifier);
        before = parts.field.GetShownText();
        QTest::keyClick(&parts.field, Qt::Key_Return);
    });
    EditFormula(visit);
    EXPECT_EQ(Table(), "x=1,2,3 y=3,6,9");
    Undo();
    QApplication::processEvents();
    ASSERT_EQ(Table(), "x=1,2,3 y=,,");
    ChooseInContextMenu(At(*frame->GetTableView()->GetColumnHeaderView(), qel_STableCell(1, 0)),
                        QStringLiteral("Paste Formula"));
    QApplication::processEvents();
    EXPECT_EQ(Table(), "x=1,2,3 y=3,6,9");

    SEditorVisit outside([&](QDialog& dialog) {
        SWindowParts parts(dialog);
        QApplication::clipboard()->setText(QStringLiteral("2+#"));
        before = parts.field.GetShownText();
        QTest::keyClick(&parts.field, Qt::Key_V, Qt::ControlModifier);
        after = parts.field.GetShownText();
        refusal = parts.error.isVisible() ? parts.error.text() : QString();
        Press(dialog, "cancel");
    });
    EditFormula(outside);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("This formula could not be read."))) << refusal.toStdString();
    EXPECT_EQ(Table(), "x=1,2,3 y=3,6,9");
}

// Every key and the browser are reachable from the keyboard and named for assistive
// technology; Ctrl+Tab leaves the formula, whose Tab is an editing key.
TEST_F(VlQtFormulaEditor, KeysAndBrowserAreReachableFromTheKeyboard)
{
    int keys = 0;
    std::vector<std::string> unnamed;
    bool leftByCtrlTab = false;
    bool tabStays = false;
    SEditorVisit visit([&](QDialog& dialog) {
        SWindowParts parts(dialog);
        for (QToolButton* key : dialog.findChildren<QToolButton*>()) {
            if (!key->objectName().startsWith(QStringLiteral("key")))
                continue;
            ++keys;
            if (key->accessibleName().isEmpty() || !(key->focusPolicy() & Qt::TabFocus))
                unnamed.push_back(key->objectName().toStdString());
        }
        EXPECT_TRUE(parts.browser.focusPolicy() & Qt::TabFocus);
        EXPECT_FALSE(parts.browser.accessibleName().isEmpty());
        EXPECT_FALSE(parts.field.accessibleName().isEmpty());
        parts.field.setFocus();
        QTest::keyClick(&parts.field, Qt::Key_Tab);
        tabStays = dialog.focusWidget() == &parts.field;
        QTest::keyClick(&parts.field, Qt::Key_Tab, Qt::ControlModifier);
        leftByCtrlTab = dialog.focusWidget() != &parts.field;
        Press(dialog, "cancel");
    });
    EditFormula(visit);
    EXPECT_EQ(keys, 30);
    EXPECT_TRUE(unnamed.empty()) << ::testing::PrintToString(unnamed);
    EXPECT_TRUE(tabStays);
    EXPECT_TRUE(leftByCtrlTab);
}


// With a second document open, Apply then OK is one step of the edited document's
// history: the other document has nothing to undo, and one undo gives back the column
// from before the edit, not the applied version.
TEST_F(VlQtFormulaEditor, OkIsOneUndoStepOfItsOwnDocument)
{
    CVelmoraDoc* second = OpenSecondDocument();
    ASSERT_NE(second, nullptr);
    const bool secondCouldUndo = second->GetDocument().GetUndoHistory().CanUndo();
    SEditorVisit visit([](QDialog& dialog) {
        SWindowParts parts(dialog);
        QTest::keyClicks(&parts.field, QStringLiteral("x+1"));
        Press(dialog, "apply");
        parts.field.SelectAll();
        QTest::keyClicks(&parts.field, QStringLiteral("2*x"));
        QTest::keyClick(&parts.field, Qt::Key_Return);
    });
    EditFormula(visit);
    EXPECT_EQ(Table(), "x=1,2,3 y=2,4,6");
    EXPECT_EQ(second->GetDocument().GetUndoHistory().CanUndo(), secondCouldUndo);
    EXPECT_FALSE(second->GetDocument().IsChanged());
    Undo();
    QApplication::processEvents();
    EXPECT_EQ(Table(), "x=1,2,3 y=,,");
}


// Opens the menu of the window's menu bar by a click on its title and clicks the item;
// answers whether the item was there and enabled when the menu showed.
bool ChooseInMenu(QDialog& dialog, const QString& menuName, const QString& itemName)
{
    auto* bar = dialog.findChild<QMenuBar*>(QStringLiteral("menuBar"));
    auto* menu = dialog.findChild<QMenu*>(menuName);
    if (bar == nullptr || menu == nullptr)
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
    QApplication::processEvents();
    QAction* item = nullptr;
    for (QAction* action : menu->actions())
        if (action->objectName() == itemName)
            item = action;
    if (!menu->isVisible() || item == nullptr || !item->isEnabled()) {
        menu->hide();
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    QApplication::processEvents();
    return !menu->isVisible();
}

// The algebra commands from the window's menus and keys, with a second document open: each
// rewrites the selection of the window's formula at once as one step that the Edit menu's
// Undo gives back, the command keys run only once switched on, and OK puts the result on
// the edited document's column alone.
TEST_F(VlQtFormulaEditor, AlgebraMenusAndKeysRewriteTheFormula)
{
    CVelmoraDoc* second = OpenSecondDocument();
    ASSERT_NE(second, nullptr);
    const bool secondCouldUndo = second->GetDocument().GetUndoHistory().CanUndo();
    struct SSeen {
        QString typed, simplified, undone, redone, keysOff, keysOn, moved, undoText, menuOnCaret;
        bool chosen = false, undoChosen = false, keysChecked = false;
        int inkTyped = 0, inkSimplified = 0;
    } seen;
    SEditorVisit visit([&](QDialog& dialog) {
        SWindowParts parts(dialog);
        QTest::keyClicks(&parts.field, QStringLiteral("x+x+x"));
        seen.typed = parts.field.GetShownText();
        // With only a caret the rewriting items are off.
        seen.menuOnCaret = ChooseInMenu(dialog, QStringLiteral("algebraSimplify"), QStringLiteral("algebra8193"))
                               ? QStringLiteral("ran")
                               : QStringLiteral("off");
        QTest::keyClick(&parts.field, Qt::Key_A, Qt::ControlModifier);
        seen.inkTyped = parts.Ink();
        seen.chosen = ChooseInMenu(dialog, QStringLiteral("algebraSimplify"), QStringLiteral("algebra8193"));
        seen.simplified = parts.field.GetShownText();
        seen.inkSimplified = parts.Ink();
        seen.undoChosen = ChooseInMenu(dialog, QStringLiteral("editMenu"), QStringLiteral("edit11"));
        seen.undone = parts.field.GetShownText();
        for (QAction* action : dialog.findChild<QMenu*>(QStringLiteral("editMenu"))->actions())
            if (action->objectName() == QStringLiteral("edit11"))
                seen.undoText = action->text();
        QTest::keyClick(&parts.field, Qt::Key_R, Qt::ControlModifier);
        seen.redone = parts.field.GetShownText();

        // Meta+W (Simplify Expanded) does nothing until Ctrl+Shift+Alt+M switches the keys on.
        QTest::keyClick(&parts.field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&parts.field, QStringLiteral("x*(x+1"));
        QTest::keyClick(&parts.field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&parts.field, Qt::Key_W, Qt::MetaModifier);
        seen.keysOff = parts.field.GetShownText();
        QTest::keyClick(&parts.field, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        seen.keysChecked = MEIsExpertKeys();
        QTest::keyClick(&parts.field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&parts.field, Qt::Key_W, Qt::MetaModifier);
        seen.keysOn = parts.field.GetShownText();
        QTest::keyClick(&parts.field, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);

        // Ctrl+Left moves the selected last term to the front, whatever the switch says.
        QTest::keyClick(&parts.field, Qt::Key_End);
        QTest::keyClick(&parts.field, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(&parts.field, Qt::Key_Left, Qt::ControlModifier);
        seen.moved = parts.field.GetShownText();
        QTest::keyClick(&parts.field, Qt::Key_Return);
    });
    EditFormula(visit);
    MESetExpertKeys(false);
    EXPECT_EQ(seen.typed, QStringLiteral("x+x+x"));
    EXPECT_EQ(seen.menuOnCaret, QStringLiteral("off"));
    EXPECT_TRUE(seen.chosen);
    EXPECT_EQ(seen.simplified, QStringLiteral("3x"));
    EXPECT_LT(seen.inkSimplified, seen.inkTyped) << "the shorter formula is drawn at once, still selected";
    EXPECT_TRUE(seen.undoChosen);
    EXPECT_EQ(seen.undone, seen.typed);
    EXPECT_EQ(seen.undoText, QStringLiteral("&Undo\tCtrl+Z"));
    EXPECT_EQ(seen.redone, seen.simplified);
    EXPECT_EQ(seen.keysOff, QStringLiteral("x*(x+1)"));
    EXPECT_TRUE(seen.keysChecked);
    EXPECT_EQ(seen.keysOn, QStringLiteral("x^2+x"));
    EXPECT_EQ(seen.moved, QStringLiteral("x+x^2"));
    EXPECT_FALSE(MEIsExpertKeys());
    EXPECT_EQ(Table(), "x=1,2,3 y=2,6,12");
    EXPECT_EQ(second->GetDocument().GetUndoHistory().CanUndo(), secondCouldUndo);
    EXPECT_FALSE(second->GetDocument().IsChanged());
    Undo();
    QApplication::processEvents();
    EXPECT_EQ(Table(), "x=1,2,3 y=,,");
}

// Remember Rule, from the Rules menu and by its command key, says under the formula that the rule
// was kept, leaving the formula as it was; the note goes with the next change.
TEST_F(VlQtFormulaEditor, RememberRuleSaysTheRuleWasKept)
{
    struct SSeen {
        bool chosen = false;
        bool noteAfterMenu = false, noteAfterTyping = true, noteAfterKey = false, noteAtFirst = true;
        QString note, formula;
    } seen;
    SEditorVisit visit([&](QDialog& dialog) {
        SWindowParts parts(dialog);
        auto* note = dialog.findChild<QLabel*>(QStringLiteral("note"));
        if (note == nullptr)
            return;
        QTest::keyClicks(&parts.field, QStringLiteral("x+x"));
        seen.noteAtFirst = note->isVisible();
        QTest::keyClick(&parts.field, Qt::Key_A, Qt::ControlModifier);
        seen.chosen = ChooseInMenu(dialog, QStringLiteral("algebraRules"), QStringLiteral("algebra8708"));
        seen.noteAfterMenu = note->isVisible();
        seen.note = note->text();
        seen.formula = parts.field.GetShownText();
        QTest::keyClick(&parts.field, Qt::Key_End);
        QTest::keyClicks(&parts.field, QStringLiteral("+1"));
        seen.noteAfterTyping = note->isVisible();
        // Meta+2 is one of the command keys that Ctrl+Shift+Alt+M switches on.
        QTest::keyClick(&parts.field, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        QTest::keyClick(&parts.field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&parts.field, Qt::Key_2, Qt::MetaModifier);
        seen.noteAfterKey = note->isVisible();
        QTest::keyClick(&parts.field, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        QTest::keyClick(&parts.field, Qt::Key_Escape);
        dialog.reject();
    });
    EditFormula(visit);
    MEClearAlgebraRules();
    MESetExpertKeys(false);
    EXPECT_FALSE(seen.noteAtFirst);
    EXPECT_TRUE(seen.chosen);
    EXPECT_TRUE(seen.noteAfterMenu);
    EXPECT_EQ(seen.note.toStdString(), vl_qt_CFormulaEditViewWidget::kRuleKeptText);
    EXPECT_EQ(seen.formula, QStringLiteral("x+x"));
    EXPECT_FALSE(seen.noteAfterTyping);
    EXPECT_TRUE(seen.noteAfterKey);
}

// Text dragged from outside onto the formula is framed while it hovers and is read in at the
// drop point; text that does not read is refused under the formula and changes nothing.
TEST_F(VlQtFormulaEditor, DroppedTextIsReadIntoTheFormula)
{
    QString dropped, refusedText, refusal;
    int framedInk = 0, plainInk = 0;
    SEditorVisit visit([&](QDialog& dialog) {
        SWindowParts parts(dialog);
        const auto drag = [&](const QString& text, bool drop) {
            QMimeData data;
            data.setText(text);
            const QPointF at(parts.field.width() / 2.0, parts.field.height() / 2.0);
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&parts.field, &enter);
            if (!drop)
                return enter.isAccepted();
            QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&parts.field, &event);
            return event.isAccepted();
        };
        plainInk = parts.Ink();
        EXPECT_TRUE(drag(QStringLiteral("x*10"), false));
        parts.field.repaint();
        framedInk = parts.Ink();
        QDragLeaveEvent leave;
        QApplication::sendEvent(&parts.field, &leave);
        EXPECT_TRUE(drag(QStringLiteral("x*10"), true));
        dropped = parts.field.GetShownText();
        EXPECT_TRUE(drag(QStringLiteral("2+#"), true));
        refusedText = parts.field.GetShownText();
        refusal = parts.error.isVisible() ? parts.error.text() : QString();
        QTest::keyClick(&parts.field, Qt::Key_Return);
    });
    EditFormula(visit);
    EXPECT_GT(framedInk, plainInk) << "the hovering drag frames the formula";
    EXPECT_EQ(dropped, QStringLiteral("x*10"));
    EXPECT_EQ(refusedText, dropped);
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("This formula could not be read."))) << refusal.toStdString();
    EXPECT_EQ(Table(), "x=1,2,3 y=10,20,30");
}

// The browser lists the collection's measures under Measures, apart from its attributes, and
// a double click inserts one.
TEST_F(VlQtFormulaEditor, BrowserListsTheCollectionsMeasures)
{
    vl_CCaseDataNode* node = model->GetCaseDataNode();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->GetThing(), nullptr);
    vl_CAttributeReference measure;
    node->GetThing()->AddAttribute(measure, qel_CString("spread"), 0);
    bool underAttributes = true;
    QStringList measures;
    QString inserted;
    SEditorVisit visit([&](QDialog& dialog) {
        SWindowParts parts(dialog);
        underAttributes = parts.Entry(QStringLiteral("spread"), QStringLiteral("Attributes")) != nullptr;
        QTreeWidgetItem* entry = parts.Entry(QStringLiteral("spread"), QStringLiteral("Measures"));
        ASSERT_NE(entry, nullptr);
        for (int i = 0; i < entry->parent()->childCount(); ++i)
            measures << entry->parent()->child(i)->text(0);
        parts.DoubleClick(entry);
        inserted = parts.field.GetShownText();
        Press(dialog, "cancel");
    });
    EditFormula(visit);
    EXPECT_FALSE(underAttributes);
    EXPECT_EQ(measures, QStringList{QStringLiteral("spread")});
    EXPECT_EQ(inserted, QStringLiteral("spread"));
}

// A selected term dragged sideways with the mouse moves across its neighbour, as one undo
// step; a press on it that does not move puts the caret there instead.
TEST_F(VlQtFormulaEditor, DraggingASelectedTermMovesIt)
{
    QString moved, undone, clicked;
    bool clickLeftHighlight = true;
    SEditorVisit visit([&](QDialog& dialog) {
        SWindowParts parts(dialog);
        QTest::keyClicks(&parts.field, QStringLiteral("x+7"));
        int width = 0, height = 0;
        parts.field.GetView().GetFormulaSize(width, height);
        // The 7 at the right end of the formula (drawn 4 pixels in from the view's edge).
        const QPoint seven(4 + width - 3, 4 + height / 2);
        QTest::mouseDClick(&parts.field, Qt::LeftButton, Qt::NoModifier, seven);
        QTest::mousePress(&parts.field, Qt::LeftButton, Qt::NoModifier, seven);
        // 24 pixels left: past the 12 beyond the term's edge once (a second move, out of the
        // sum, would need 12 more).
        for (int step = 1; step <= 6; ++step) {
            const QPointF at(seven - QPoint(step * 4, 0));
            QMouseEvent drag(QEvent::MouseMove, at, parts.field.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(&parts.field, &drag);
        }
        QTest::mouseRelease(&parts.field, Qt::LeftButton, Qt::NoModifier, seven - QPoint(24, 0));
        moved = parts.field.GetShownText();
        QTest::keyClick(&parts.field, Qt::Key_Z, Qt::ControlModifier);
        undone = parts.field.GetShownText();
        // A still press on the selected 7: the caret goes there.
        QTest::mouseDClick(&parts.field, Qt::LeftButton, Qt::NoModifier, seven);
        QTest::mousePress(&parts.field, Qt::LeftButton, Qt::NoModifier, seven);
        QTest::mouseRelease(&parts.field, Qt::LeftButton, Qt::NoModifier, seven);
        clicked = parts.field.GetShownText();
        clickLeftHighlight = !parts.field.GetView().CanCopy();
        QTest::keyClick(&parts.field, Qt::Key_Return);
    });
    EditFormula(visit);
    EXPECT_EQ(moved, QStringLiteral("7+x"));
    EXPECT_EQ(undone, QStringLiteral("x+7"));
    EXPECT_EQ(clicked, undone);
    EXPECT_TRUE(clickLeftHighlight) << "the still press leaves a caret, no selection";
    EXPECT_EQ(Table(), "x=1,2,3 y=8,9,10");
}

// Every item of the algebra menus shows the key its command has in the engine's table, and
// the items without one show none.
TEST(VlQtFormulaEditMenus, KeyTextsFollowTheCommandTable)
{
    struct SRow {
        int32_t modifiers;
        char32_t key;
        const char* text;
    };
    const SRow rows[] = {
        {kMEModControl | kMEModOption, U'y', "Meta+Alt+Y"},
        {kMEModControl, U'P', "Meta+Shift+P"},
        {kMEModCommand, U']', "Ctrl+]"},
        {kMEModCommand | kMEModShift | kMEModOption, kMEKeyLeft, "Ctrl+Alt+Shift+Left"},
        {kMEModControl, U'(', "Meta+("},
        {kMEModCommand, kMEKeyDown, "Ctrl+Down"},
        {0, 0, ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(vl_qt_UFormulaEditMenus::KeyText(row.modifiers, row.key).toStdString(), row.text);
    }
}

// The next editor of the run opens as large as the last one closed, with its dividers
// where the user left them.
TEST_F(VlQtFormulaEditor, TheNextEditorKeepsSizeAndDividers)
{
    QList<int> left;
    QSize size;
    SEditorVisit first([&](QDialog& dialog) {
        dialog.resize(dialog.width() + 60, dialog.height() + 90);
        QApplication::processEvents();
        auto* divider = dialog.findChild<QSplitter*>(QStringLiteral("divider"));
        QList<int> sizes = divider->sizes();
        sizes[0] += 40;
        sizes[1] -= 40;
        divider->setSizes(sizes);
        left = divider->sizes();
        size = dialog.size();
        Press(dialog, "cancel");
    });
    EditFormula(first);
    QList<int> reopened;
    QSize reopenedSize;
    SEditorVisit second([&](QDialog& dialog) {
        QApplication::processEvents();
        reopened = dialog.findChild<QSplitter*>(QStringLiteral("divider"))->sizes();
        reopenedSize = dialog.size();
        Press(dialog, "cancel");
    });
    EditFormula(second);
    EXPECT_EQ(reopenedSize, size);
    EXPECT_EQ(reopened, left);
}

// The columns of the image that hold ink, as (first, last); (-1, -1) for none.
std::pair<int, int> InkColumns(const QImage& image)
{
    int first = -1, last = -1;
    for (int x = 2; x < image.width() - 2; ++x)
        for (int y = 2; y < image.height() - 2; ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return {first, last};
}

// The size pop-up of the prompt strip opens on the stored size ("Medium" at first) and lays
// the formula out at the size chosen at once; the choice is kept for the next editor.
TEST_F(VlQtFormulaEditor, SizePopupSetsTheSizeTheFormulaIsLaidOutAt)
{
    struct SShown {
        QString item;
        QString help;
        int32_t textSize = 0;
        int32_t height = 0;
        int ink = 0;
    };
    const auto shown = [](QDialog& dialog) {
        SShown what;
        auto* sizes = dialog.findChild<QComboBox*>(QStringLiteral("fnts"));
        what.item = sizes->currentText();
        what.help = sizes->toolTip();
        int32_t width = 0;
        Field(dialog).GetView().GetFormulaSize(width, what.height);
        what.textSize = Field(dialog).GetView().GetTextSize();
        const auto columns = InkColumns(Field(dialog).grab().toImage());
        what.ink = columns.first < 0 ? 0 : columns.second - columns.first + 1;
        return what;
    };
    SShown medium, largest, reopened;
    QStringList items;
    SEditorVisit first([&](QDialog& dialog) {
        auto* sizes = dialog.findChild<QComboBox*>(QStringLiteral("fnts"));
        for (int i = 0; i < sizes->count(); ++i)
            items << sizes->itemText(i);
        QTest::keyClicks(&Field(dialog), QStringLiteral("x/3"));
        QTest::keyClick(&Field(dialog), Qt::Key_Right);
        QTest::keyClicks(&Field(dialog), QStringLiteral("+12345"));
        medium = shown(dialog);
        QTest::keyClick(sizes, Qt::Key_Down);
        QTest::keyClick(sizes, Qt::Key_Down);
        largest = shown(dialog);
        Press(dialog, "cancel");
    });
    EditFormula(first);
    EXPECT_EQ(items, QStringList({"Smallest", "Small", "Medium", "Large", "Largest"}));
    EXPECT_EQ(medium.item, QStringLiteral("Medium"));
    EXPECT_EQ(medium.help, QStringLiteral("Controls the font size used for editing formulas"));
    EXPECT_EQ(medium.textSize, 18);
    EXPECT_EQ(largest.item, QStringLiteral("Largest"));
    EXPECT_EQ(largest.textSize, 26);
    EXPECT_GT(largest.height, medium.height + 10) << "the fraction is laid out at the larger size";
    EXPECT_GT(largest.ink, medium.ink + 20) << "and drawn so";
    EXPECT_EQ(GetAppPreferences().GetFormulaTextSize(), 4);

    SEditorVisit second([&](QDialog& dialog) {
        QTest::keyClicks(&Field(dialog), QStringLiteral("x/3"));
        QTest::keyClick(&Field(dialog), Qt::Key_Right);
        QTest::keyClicks(&Field(dialog), QStringLiteral("+12345"));
        reopened = shown(dialog);
        // Back to the size the other tests expect.
        QTest::keyClick(dialog.findChild<QComboBox*>(QStringLiteral("fnts")), Qt::Key_Up);
        QTest::keyClick(dialog.findChild<QComboBox*>(QStringLiteral("fnts")), Qt::Key_Up);
        Press(dialog, "cancel");
    });
    EditFormula(second);
    EXPECT_EQ(reopened.item, QStringLiteral("Largest"));
    EXPECT_EQ(reopened.textSize, 26);
    EXPECT_EQ(reopened.height, largest.height);
    EXPECT_EQ(GetAppPreferences().GetFormulaTextSize(), 2);
    GetAppPreferences().SetFormulaTextSize(2);
}

// The Insert menu enters a derivative and a matrix, which the algebra menus then act on.
TEST_F(VlQtFormulaEditor, InsertMenuEntersDerivativesAndMatrices)
{
    QString derivative, differentiated, matrix;
    bool derivativeReady = false, matrixReady = false;
    SEditorVisit visit([&](QDialog& dialog) {
        SWindowParts parts(dialog);
        auto* insert = dialog.findChild<QMenu*>(QStringLiteral("insertMenu"));
        ASSERT_NE(insert, nullptr);
        const auto item = [&dialog](int32_t code) {
            return dialog.findChild<QAction*>(QStringLiteral("insert%1").arg(code));
        };
        ASSERT_NE(item(kMECmdTotalDerivative), nullptr);
        ASSERT_NE(item(kMEMatrix), nullptr);
        item(kMECmdTotalDerivative)->trigger();
        QTest::keyClicks(&parts.field, QStringLiteral("x"));
        QTest::keyClick(&parts.field, Qt::Key_Tab);
        QTest::keyClicks(&parts.field, QStringLiteral("x^3"));
        derivative = parts.field.GetShownText();
        parts.field.SelectAll();
        derivativeReady = parts.field.GetView().CanDoAlgebraCommand(kMEAlgDifferentiate);
        parts.field.RunAlgebraCommand(kMEAlgDifferentiate);
        differentiated = parts.field.GetShownText();

        parts.field.SelectAll();
        item(kMEMatrix)->trigger();
        QTest::keyClicks(&parts.field, QStringLiteral("1"));
        item(kMECmdAddColumn)->trigger();
        QTest::keyClicks(&parts.field, QStringLiteral("2"));
        matrix = parts.field.GetShownText();
        parts.field.SelectAll();
        matrixReady = parts.field.GetView().CanDoAlgebraCommand(kMEAlgTranspose);
        Press(dialog, "cancel");
    });
    EditFormula(visit);
    // d/dx of x^3, written in the formula text form (it has no typed form).
    EXPECT_TRUE(derivative.contains(QStringLiteral("optotal[string[(**)\"x\"]],power"))) << derivative.toStdString();
    EXPECT_TRUE(derivativeReady);
    EXPECT_EQ(differentiated, QStringLiteral("3*x^2"));
    EXPECT_TRUE(matrix.contains(QLatin1Char('1')) && matrix.contains(QLatin1Char('2'))) << matrix.toStdString();
    EXPECT_TRUE(matrixReady);
}

// A term dragged across the equals sign crosses it once with its sign changed, as Move
// Right takes it: 2x+3=7 becomes 2x=-3+7, however far the drag goes on.
TEST_F(VlQtFormulaEditor, DraggingATermAcrossTheEqualsSignChangesItsSign)
{
    QString typed, moved, byKey;
    SEditorVisit visit([&](QDialog& dialog) {
        SWindowParts parts(dialog);
        QTest::keyClicks(&parts.field, QStringLiteral("2x+3=7"));
        typed = parts.field.GetShownText();
        // The glyphs as runs of inked columns: 2, x, +, 3, =, 7 (and the caret after them);
        // the 3 is the fourth.
        const QImage shown = parts.field.grab().toImage();
        std::vector<std::pair<int, int>> glyphs;
        bool inGlyph = false;
        for (int x = 2; x < shown.width() - 2; ++x) {
            bool any = false;
            for (int y = 2; y < shown.height() - 2 && !any; ++y)
                any = qGray(shown.pixel(x, y)) < 128;
            if (any && !inGlyph)
                glyphs.emplace_back(x, x);
            if (any)
                glyphs.back().second = x;
            inGlyph = any;
        }
        ASSERT_GE(glyphs.size(), 6u);
        int32_t width = 0, height = 0;
        parts.field.GetView().GetFormulaSize(width, height);
        const QPoint at((glyphs[3].first + glyphs[3].second) / 2, 4 + height / 2);
        QTest::mouseDClick(&parts.field, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mousePress(&parts.field, Qt::LeftButton, Qt::NoModifier, at);
        for (int step = 1; step <= 20; ++step) {
            const QPointF to(at + QPoint(step * 4, 0));
            QMouseEvent drag(QEvent::MouseMove, to, parts.field.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(&parts.field, &drag);
        }
        QTest::mouseRelease(&parts.field, Qt::LeftButton, Qt::NoModifier, at + QPoint(80, 0));
        moved = parts.field.GetShownText();
        QTest::keyClick(&parts.field, Qt::Key_Z, Qt::ControlModifier);
        // The same by the menu command.
        QTest::mouseDClick(&parts.field, Qt::LeftButton, Qt::NoModifier, at);
        parts.field.RunAlgebraCommand(kMEAlgMoveRight);
        byKey = parts.field.GetShownText();
        Press(dialog, "cancel");
    });
    EditFormula(visit);
    EXPECT_EQ(typed, QStringLiteral("2x+3=7"));
    EXPECT_EQ(moved, byKey);
    EXPECT_EQ(moved, QStringLiteral("2x=-3+7"));
}

// F1 in the editor opens the editor's own help page beside it, which tells how to enter a
// derivative and a matrix; F1 on the page itself opens Quarlo Help.
TEST_F(VlQtFormulaEditor, F1OpensTheEditorsHelpPage)
{
    QString page, text;
    SEditorVisit visit([&](QDialog& dialog) {
        // As the window system delivers it: to the dialog's window, the formula having the
        // keyboard.
        Field(dialog).setFocus();
        QTest::keyClick(dialog.windowHandle(), Qt::Key_F1);
        if (CHelpWindow* help = CHelpWindow::Find(dialog)) {
            page = help->GetPage();
            text = help->GetBrowser().toPlainText();
        }
        Press(dialog, "cancel");
    });
    EditFormula(visit);
    EXPECT_TRUE(page.endsWith(QStringLiteral("HelpFiles/formula_editor.html"))) << page.toStdString();
    for (const char* part : {"keypad", "names browser", "Derivative", "Matrix", "algebra menus", "Ctrl+Z"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part;
    EXPECT_TRUE(mAlerts.texts.empty());

    QTest::keyClick(&Page(), Qt::Key_F1);
    CHelpWindow* main = CHelpWindow::Find(mApp->GetMainFrame());
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->GetPage().endsWith(QStringLiteral("QuarloHelp.html")));
    // What is not built yet no longer names the formula editor.
    EXPECT_TRUE(main->FollowLink(QUrl(QStringLiteral("HelpFiles/not_yet.html"))));
    EXPECT_FALSE(main->GetBrowser().toPlainText().contains(QStringLiteral("formula editor")));
}

} // namespace

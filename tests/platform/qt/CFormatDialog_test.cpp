// The number format dialog: what it shows for a format, what it writes back, the example
// and the date lists as the user changes them, OK refusing bad digits; and the Format items
// of a case table and a slider on a real document window, which open it, record the choice
// as one undoable step and show the numbers in the new format.
#include "CFormatDialog.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CQuarloAppFixture.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "FormatDialogTestSupport.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CDateTimeFormat.h"
#include "qel_CFormatRegistry.h"
#include "qel_CPropertyList.h"
#include "qel_CTableView.h"
#include "qel_CUndoHistory.h"
#include "qel_UFormatProperties.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableColHeaderLayout.h"
#include "vl_CCaseTableLayout.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCaseTableView.h"
#include "vl_CContainerContent.h"
#include "vl_CDocument.h"
#include "vl_CSliderComponent.h"
#include "vl_CSliderControlText.h"
#include "vl_CSliderFrame.h"
#include "vl_CSliderModel.h"
#include "vl_CTableComponent.h"
#include "vl_CTableContent.h"
#include "vl_CTableFrame.h"
#include "vl_CToolbarWindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fmt = qel_UFormatProperties;

namespace {

// The dialog alone, under the program's resources and formatters (the application object
// installs them).
class CFormatDialogTest : public CQuarloAppFixture {
protected:
    static std::string Text(const QLabel& label) { return label.text().toStdString(); }
    static std::vector<std::string> Entries(const QComboBox& list)
    {
        std::vector<std::string> entries;
        for (int i = 0; i < list.count(); ++i)
            entries.push_back(list.itemText(i).toStdString());
        return entries;
    }
    static void TypeDigits(CFormatDialog& dialog, const char* digits)
    {
        dialog.GetDigitsField().selectAll();
        QTest::keyClicks(&dialog.GetDigitsField(), QString::fromUtf8(digits));
    }
};

} // namespace

// A list without any of the five properties opens as the defaults: Dynamic, 6 digits, the
// short date, the 12-hour time and "time on date"; OK without changes writes all five.
TEST_F(CFormatDialogTest, OpensEmptyListAsTheDefaultsAndWritesThemBack)
{
    CFormatDialog dialog(nullptr);
    dialog.SetFromFormat(qel_CSimplePropertyList());
    EXPECT_EQ(dialog.GetKind(), CFormatDialog::kDynamic);
    EXPECT_EQ(dialog.GetDigitsField().text().toStdString(), "6");
    EXPECT_EQ(Text(dialog.GetDigitsLabel()), "Significant &Digits");
    EXPECT_EQ(dialog.GetDateList().currentIndex(), 3) << "'ShDt'";
    EXPECT_EQ(dialog.GetTimeList().currentIndex(), 2) << "'12Tm'";
    EXPECT_EQ(dialog.GetOrderList().currentIndex(), 2) << "'TOnD'";
    EXPECT_TRUE(dialog.GetOrderList().isEnabled());
    EXPECT_EQ(Text(dialog.GetExample()), "12345.7");

    qel_CSimplePropertyList written;
    dialog.GetFormat(written);
    EXPECT_EQ(written.GetCount(), 5);
    EXPECT_EQ(fmt::GetFormatBsFr(written), fmt::kNotationDynamic);
    EXPECT_TRUE(written.HasProperty(fmt::kNotationKey));
    EXPECT_EQ(fmt::GetFormatDigits(written), 6);
    EXPECT_EQ(GetDateFormatCode(written), qel_FourChar("ShDt"));
    EXPECT_EQ(GetTimeFormatCode(written), qel_FourChar("12Tm"));
    EXPECT_EQ(GetOrderFormatCode(written), qel_FourChar("TOnD"));
    EXPECT_TRUE(GetFormatRegistry().AllFormattersConsiderEqual(qel_CSimplePropertyList(), written));
}

// Each notation and the date codes read in and written back unchanged; a code the lists do
// not offer (the very short date) shows the first entry and is written as it.
TEST_F(CFormatDialogTest, ReadsAndWritesEveryChoice)
{
    const struct {
        const char* name;
        qel_FourCC notation;
        int32_t digits;
        CFormatDialog::EKind kind;
        qel_FourCC date, time, order;
        qel_FourCC dateWritten;
        const char* example;
    } rows[] = {
        {"fixed", fmt::kNotationFixed, 2, CFormatDialog::kFixed, qel_FourChar("LnDt"), qel_FourChar("24Tm"),
         qel_FourChar("DCmT"), qel_FourChar("LnDt"), "12345.68"},
        {"scientific", fmt::kNotationScientific, 3, CFormatDialog::kScientific, qel_FourChar("AMDt"),
         qel_FourChar("NoTm"), qel_FourChar("TCmD"), qel_FourChar("AMDt"), "1.23e+04"},
        {"engineering", fmt::kNotationEngineering, 4, CFormatDialog::kEngineering, qel_FourChar("DWaD"),
         qel_FourChar("12Tm"), qel_FourChar("TOnD"), qel_FourChar("DWaD"), "12.35e+03"},
        {"dynamic, unknown date", 0, 0, CFormatDialog::kDynamic, qel_FourChar("VSDt"), qel_FourChar("12Tm"),
         qel_FourChar("TOnD"), qel_FourChar("NoDt"), "1e+04"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CSimplePropertyList list;
        fmt::SetFormatBsFr(list, row.notation);
        fmt::SetFormatDigits(list, row.digits);
        SetDateFormatCode(list, row.date);
        SetTimeFormatCode(list, row.time);
        SetOrderFormatCode(list, row.order);
        CFormatDialog dialog(nullptr);
        dialog.SetFromFormat(list);
        EXPECT_EQ(dialog.GetKind(), row.kind);
        EXPECT_EQ(Text(dialog.GetDigitsLabel()),
                  row.kind == CFormatDialog::kFixed ? "&Decimal Places" : "Significant &Digits");
        EXPECT_EQ(Text(dialog.GetExample()), row.example);
        qel_CSimplePropertyList written;
        dialog.GetFormat(written);
        EXPECT_EQ(fmt::GetFormatBsFr(written), row.notation);
        EXPECT_EQ(fmt::GetFormatDigits(written), row.digits);
        EXPECT_EQ(GetDateFormatCode(written), row.dateWritten);
        EXPECT_EQ(GetTimeFormatCode(written), row.time);
        EXPECT_EQ(GetOrderFormatCode(written), row.order);
    }
}

// The label follows the notation; digits past 15 or none blank the example at once, and OK
// then refuses with a note, keeping the dialog open with the digits field's keyboard.
TEST_F(CFormatDialogTest, ExampleAndLabelFollowTheChoicesAndOkRefusesBadDigits)
{
    CFormatDialog dialog(nullptr);
    dialog.SetFromFormat(qel_CSimplePropertyList());
    dialog.show();
    QTest::mouseClick(dialog.GetKindButtons().button(CFormatDialog::kFixed), Qt::LeftButton);
    EXPECT_EQ(Text(dialog.GetDigitsLabel()), "&Decimal Places");
    TypeDigits(dialog, "3");
    EXPECT_EQ(Text(dialog.GetExample()), "12345.679");
    QTest::mouseClick(dialog.GetKindButtons().button(CFormatDialog::kScientific), Qt::LeftButton);
    EXPECT_EQ(Text(dialog.GetDigitsLabel()), "Significant &Digits");

    const struct {
        const char* typed;
        const char* note;
    } refused[] = {
        {"16", "Please enter an integer between 0 and 15."},
        {"", "Please enter a positive integer."},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.typed);
        TypeDigits(dialog, row.typed);
        if (*row.typed == '\0')
            dialog.GetDigitsField().clear();
        EXPECT_EQ(Text(dialog.GetExample()), "");
        mAlerts.texts.clear();
        QTest::mouseClick(FormatDialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        EXPECT_EQ(mAlerts.texts, std::vector<std::string>{row.note});
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // Letters never reach the field; 0 digits are accepted.
    TypeDigits(dialog, "x0");
    EXPECT_EQ(dialog.GetDigitsField().text().toStdString(), "0");
    mAlerts.texts.clear();
    QTest::mouseClick(FormatDialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(mAlerts.texts.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The lists show the sample moment, 7 March 2006 13:31:07, as the date formatter writes it;
// the order list shows it in the three orders with the chosen styles and is enabled only
// while both a date and a time are chosen.
TEST_F(CFormatDialogTest, DateListsShowTheSampleMoment)
{
    CFormatDialog dialog(nullptr);
    dialog.SetFromFormat(qel_CSimplePropertyList());
    EXPECT_EQ(Entries(dialog.GetDateList()),
              (std::vector<std::string>{"No date", "March 07, 2006", "Mar 07, 2006", "03/07/2006",
                                        "Tuesday, March 07, 2006"}));
    EXPECT_EQ(Entries(dialog.GetTimeList()), (std::vector<std::string>{"No time", "13:31", "01:31 PM"}));
    EXPECT_EQ(Entries(dialog.GetOrderList()),
              (std::vector<std::string>{"01:31 PM, 03/07/2006", "03/07/2006, 01:31 PM", "01:31 PM on 03/07/2006"}));

    dialog.GetTimeList().setCurrentIndex(1);
    EXPECT_EQ(Entries(dialog.GetOrderList()),
              (std::vector<std::string>{"13:31, 03/07/2006", "03/07/2006, 13:31", "13:31 on 03/07/2006"}));
    EXPECT_TRUE(dialog.GetOrderList().isEnabled());
    dialog.GetDateList().setCurrentIndex(0);
    EXPECT_FALSE(dialog.GetOrderList().isEnabled()) << "no date";
    dialog.GetDateList().setCurrentIndex(1);
    dialog.GetTimeList().setCurrentIndex(0);
    EXPECT_FALSE(dialog.GetOrderList().isEnabled()) << "no time";
    dialog.GetTimeList().setCurrentIndex(2);
    EXPECT_TRUE(dialog.GetOrderList().isEnabled());
    EXPECT_EQ(dialog.GetOrderList().currentIndex(), 2) << "the order chosen stays";
    EXPECT_EQ(Entries(dialog.GetOrderList()).back(), "01:31 PM on March 07, 2006");
}

namespace {

// A case table of Plant Heights and a slider on real document windows.
class CFormatItemsOnPage : public CFormatDialogTest {
protected:
    // Opens the sample copied into the test's folder (its table and collection as shipped).
    CVelmoraDoc& OpenSample(const char* name)
    {
        const std::filesystem::path source =
            std::filesystem::path(QUARLO_RESOURCE_DIR) / "Sample Documents" / name;
        const std::filesystem::path copy = mFolder / name;
        std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
        CVelmoraDoc* document = mApp->OpenDocument(QString::fromStdString(copy.string()));
        EXPECT_NE(document, nullptr);
        QApplication::processEvents();
        return *document;
    }
    static vl_CContainerContent& ContentOf(CVelmoraDoc& document)
    {
        return dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
    }
    template <class Frame>
    static Frame* FirstFrame(vl_CContainerContent& content)
    {
        for (bdl_CComponentFrame* f = content.GetPage().GetFirstFrame(); f != nullptr;
             f = content.GetPage().GetFrameAfter(f))
            if (auto* found = dynamic_cast<Frame*>(f))
                return found;
        return nullptr;
    }
    QWidget& ActivePage() const { return mApp->GetMainFrame().GetActiveChild()->GetView().GetPage(); }
    // The middle of a cell of a table view, in the page's coordinates.
    static QPointF At(const qel_CTableView& view, const qel_STableCell& cell)
    {
        const qel_CRect rect = view.LocalToCanvas(view.GetCellRect(cell));
        return QPointF((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    // The menu bar's item whose text begins with text in the menu of the title, after the
    // menu's update pass; null when there is none.
    QAction* MenuItem(const QString& title, const QString& text)
    {
        for (QAction* top : mApp->GetMainFrame().menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (menu == nullptr || !top->isVisible() || menu->title().remove('&') != title)
                continue;
            emit menu->aboutToShow();
            for (QAction* action : menu->actions())
                if (action->text().remove('&').startsWith(text))
                    return action;
        }
        return nullptr;
    }
    // Ctrl+Z and Ctrl+Shift+Z, each key let go again, so that no modifier stays down for
    // what follows.
    void Undo() { Shortcut(Qt::ControlModifier); }
    void Redo() { Shortcut(Qt::ControlModifier | Qt::ShiftModifier); }
    void Shortcut(Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, modifiers, QStringLiteral("\x1a"));
        QApplication::sendEvent(&ActivePage(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, modifiers, QStringLiteral("\x1a"));
        QApplication::sendEvent(&ActivePage(), &release);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        QApplication::sendEvent(&ActivePage(), &up);
    }
};

// The first three values of a column, as the table's body shows them.
std::string Column(const vl_CCaseTableModel& model, int32_t column)
{
    std::string shown;
    for (int32_t row = 0; row < 3 && row < model.GetSharedLayout().GetCaseCount(); ++row)
        shown += (row == 0 ? "" : " ") +
                 std::string(model.GetBodyLayout().GetCellText(qel_STableCell(column, row)).c_str());
    return shown;
}

} // namespace

// Table > Format Attribute... opens the dialog with the selected attribute's format; each
// notation chosen shows in the table's cells, each as one step of the Edit menu's history;
// Cancel changes nothing.
TEST_F(CFormatItemsOnPage, CaseTableShowsEachNotationChosenAndUndoes)
{
    CVelmoraDoc& document = OpenSample("Plant Heights.qro");
    auto* frame = FirstFrame<vl_CTableFrame>(ContentOf(document));
    ASSERT_NE(frame, nullptr);
    vl_CCaseTableModel& model = frame->GetTableComponent()->GetTableContent().GetModel();
    int32_t height = -1;
    for (int32_t column = 0; column < model.GetSharedLayout().GetVisibleCount(); ++column)
        if (std::string(model.GetColumnHeaderLayout().GetCellText(qel_STableCell(column, 0)).c_str()) == "height")
            height = column;
    ASSERT_GE(height, 0);
    const std::string before = Column(model, height);
    Click(ActivePage(), At(*frame->GetTableView()->GetColumnHeaderView(), qel_STableCell(height, 0)));
    ASSERT_TRUE(model.GetSharedLayout().IsAttributeSelected(height));
    qel_CUndoHistory& history = document.GetDocument().GetUndoHistory();

    const struct {
        const char* name;
        CFormatDialog::EKind kind;
        const char* digits;
    } rows[] = {
        {"fixed", CFormatDialog::kFixed, "3"},
        {"scientific", CFormatDialog::kScientific, "2"},
        {"engineering", CFormatDialog::kEngineering, "3"},
        {"dynamic", CFormatDialog::kDynamic, "2"},
    };
    std::vector<std::string> shown{before};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QAction* format = MenuItem(QStringLiteral("Table"), QStringLiteral("Format Attribute"));
        ASSERT_NE(format, nullptr);
        ASSERT_TRUE(format->isEnabled());
        WhenFormatDialogOpens([&row](CFormatDialog& dialog) { ChooseInFormatDialog(dialog, row.kind, row.digits); });
        format->trigger();
        QApplication::processEvents();
        const std::string now = Column(model, height);
        EXPECT_NE(now, shown.back()) << "the table shows the new format";
        shown.push_back(now);
        EXPECT_TRUE(history.CanUndo());
    }
    // The notations show as they should: fixed keeps three places, scientific an exponent.
    EXPECT_NE(shown[1].find('.'), std::string::npos);
    EXPECT_EQ(shown[1].substr(shown[1].find('.')).find(' '), 4u) << shown[1];
    EXPECT_NE(shown[2].find('e'), std::string::npos) << shown[2];

    // Cancel changes nothing and records nothing.
    const int32_t records = history.CountRecords();
    WhenFormatDialogOpens([](CFormatDialog& dialog) {
        dialog.GetKindButtons().button(CFormatDialog::kFixed)->click();
        QTest::mouseClick(FormatDialogButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    MenuItem(QStringLiteral("Table"), QStringLiteral("Format Attribute"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Column(model, height), shown.back());
    EXPECT_EQ(history.CountRecords(), records);

    // Each step undoes to the format before it, and redoes.
    for (size_t step = shown.size() - 1; step > 0; --step) {
        Undo();
        EXPECT_EQ(Column(model, height), shown[step - 1]) << "undo to step " << step - 1;
    }
    Redo();
    EXPECT_EQ(Column(model, height), shown[1]);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The slider's Format Value opens the dialog with the digits the value shows; the label
// shows the value in the chosen format, one undoable step.
TEST_F(CFormatItemsOnPage, SliderShowsItsValueInTheChosenFormat)
{
    mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfsl"))->trigger();
    Click(ActivePage(), QPointF(40, 40));
    QApplication::processEvents();
    auto* frame = FirstFrame<vl_CSliderFrame>(Content());
    ASSERT_NE(frame, nullptr);
    vl_CSliderControlText& label = frame->GetSliderContent()->GetControlText();
    ASSERT_NE(label.GetText().find("V1 = 5"), std::string::npos);
    const std::string before = label.GetText();

    QAction* format = MenuItem(QStringLiteral("Slider"), QStringLiteral("Format Value"));
    ASSERT_NE(format, nullptr);
    ASSERT_TRUE(format->isEnabled());
    WhenFormatDialogOpens([](CFormatDialog& dialog) { ChooseInFormatDialog(dialog, CFormatDialog::kFixed, "2"); });
    format->trigger();
    QApplication::processEvents();
    EXPECT_NE(label.GetText().find("V1 = 5.00"), std::string::npos) << label.GetText();
    Undo();
    EXPECT_EQ(label.GetText(), before);
    Redo();
    EXPECT_NE(label.GetText().find("V1 = 5.00"), std::string::npos) << label.GetText();
}

// Each Format item names the dialog it opens after itself: the case table's Format
// Attribute, the slider's Format Value and the summary table's Format Numbers.
TEST_F(CFormatItemsOnPage, EachFormatItemTitlesTheDialogWithItsName)
{
    const struct {
        const char* name;
        std::function<QAction*()> open;
        const char* title;
    } rows[] = {
        {"case table",
         [this] {
             CVelmoraDoc& document = OpenSample("Plant Heights.qro");
             auto* frame = FirstFrame<vl_CTableFrame>(ContentOf(document));
             Click(ActivePage(), At(*frame->GetTableView()->GetColumnHeaderView(), qel_STableCell(0, 0)));
             return MenuItem(QStringLiteral("Table"), QStringLiteral("Format Attribute"));
         },
         "Format Attribute"},
        {"slider",
         [this] {
             mApp->NewDocument();
             mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfsl"))->trigger();
             Click(ActivePage(), QPointF(40, 40));
             return MenuItem(QStringLiteral("Slider"), QStringLiteral("Format Value"));
         },
         "Format Value"},
        {"summary table",
         [this] {
             mApp->NewDocument();
             mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfmt"))->trigger();
             Click(ActivePage(), QPointF(40, 40));
             return MenuItem(QStringLiteral("Summary"), QStringLiteral("Format Numbers"));
         },
         "Format Numbers"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QAction* item = row.open();
        QApplication::processEvents();
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        QString title;
        WhenFormatDialogOpens([&title](CFormatDialog& dialog) {
            title = dialog.windowTitle();
            QTest::mouseClick(FormatDialogButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        item->trigger();
        QApplication::processEvents();
        EXPECT_EQ(title.toStdString(), row.title);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

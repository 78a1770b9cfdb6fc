// The view of a result text: the formula commands go on to the handlers after it, the
// colour preference off draws every run black, a bracketed word is selected with its
// brackets, it offers its text items to a context menu and follows the application's text
// style.
#include "vl_CControlTextView.h"

#include "ViewTestSupport.h"
#include "qel_BoxTextPort.h"
#include "qel_CControlText.h"
#include "qel_CFrameView.h"
#include "qel_CMenu.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CTableControlText.h"
#include "qel_CTextNugget.h"
#include "qel_PlainTextEngine.h"
#include "vl_CAppPreferences.h"
#include "vl_StringListsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class VlControlTextView : public ::testing::Test {
protected:
    VlControlTextView()
    {
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 200, 100)));
        view = new vl_CControlTextView(window.GetFrameView(), qel_CRect(5, 5, 195, 95), qel_FourChar("stvw"),
                                       GetStandardFonts().GetProportionalStyle());
    }
    // A free-text nugget holding the text, between two labels; attached to the view.
    qel_CTextNugget& Show(const char* typed)
    {
        text.AppendStaticText("Name: ");
        auto made = std::make_unique<qel_CEditableTextNugget>();
        made->SetText(typed);
        qel_CTextNugget& nugget = *made;
        text.AppendNugget(std::move(made));
        text.AppendStaticText(" end");
        view->AttachControlText(&text, true);
        return nugget;
    }

    vl_CStringListsScope strings{{136}};
    qel_CBoxTextPortFactory ports;
    qel_StInstalled<qel_MPortFactory> installedPorts{&ports};
    CPlainEngine engine;
    CTestWindow window{200, 100};
    qel_CTableControlText text;
    vl_CControlTextView* view = nullptr;
};

} // namespace

TEST_F(VlControlTextView, LeavesTheFormulaCommandsToTheHandlersAfterIt)
{
    Show("x");
    for (int32_t command = 7164; command <= 7168; ++command) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(view->ObeyCommand(qel_CMenuEvent(command, 0, 0, &window)));
    }
}

TEST_F(VlControlTextView, DrawsEveryRunBlackWithoutColour)
{
    qel_CTextNugget& nugget = Show("x");
    vl_CAppPreferences& preferences = GetAppPreferences();
    const bool before = preferences.UseColor();
    qel_STextRun run;
    preferences.SetUseColor(true);
    ASSERT_TRUE(view->GetNuggetRun(&nugget, 0, run));
    EXPECT_EQ(run.color, qel_CColor::From8Bit(0, 0, 255));
    preferences.SetUseColor(false);
    ASSERT_TRUE(view->GetNuggetRun(&nugget, 0, run));
    EXPECT_EQ(run.color, qel_CColor::From8Bit(0, 0, 0));
    EXPECT_FALSE(view->GetNuggetRun(&nugget, 1, run));
    preferences.SetUseColor(before);
}

// With colour on, the plain words take the colour scheme's text colour and the typed
// value keeps its own blue; a style change takes the scheme's colour again.
TEST_F(VlControlTextView, PlainRunsTakeTheSchemesTextColour)
{
    qel_CTextNugget& typed = Show("x");
    qel_CTextNugget& plain = *text.GetFirstNugget();
    vl_CAppPreferences& preferences = GetAppPreferences();
    const bool before = preferences.UseColor();
    preferences.SetUseColor(true);
    view->StyleChanged();
    const qel_CColor& scheme = GetSchemeColor3(GetColorScheme());
    EXPECT_EQ(view->GetPlainTextColor(), scheme);
    qel_STextRun run;
    ASSERT_TRUE(view->GetNuggetRun(&plain, 0, run));
    EXPECT_EQ(run.text, "Name: ");
    EXPECT_EQ(run.color, scheme);
    ASSERT_TRUE(view->GetNuggetRun(&typed, 0, run));
    EXPECT_EQ(run.color, qel_CColor::From8Bit(0, 0, 255));
    preferences.SetUseColor(before);
}

// Rows: the word between brackets in a six-character text, the same with the ">" last (no
// widening), and a selection that does not touch both brackets.
TEST_F(VlControlTextView, SelectsABracketedWordWithItsBrackets)
{
    struct SRow {
        const char* text;
        int32_t start, end;
        int32_t selectedStart, selectedEnd;
    };
    const SRow rows[] = {
        {"a<bc>d", 2, 4, 1, 5},
        {"ab<cd>", 3, 5, 3, 5},
        {"a<bc>d", 2, 3, 2, 3},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.text);
        text.RemoveAllNuggets();
        qel_CTextNugget& nugget = Show(row.text);
        const int32_t offset = text.GetNuggetOffset(&nugget);
        view->OnSelectionChanged(offset + row.start, offset + row.end);
        EXPECT_EQ(text.GetCurrentNugget(), &nugget);
        EXPECT_EQ(text.GetSelection().start, row.selectedStart);
        EXPECT_EQ(text.GetSelection().end, row.selectedEnd);
    }
}

// The text items follow whatever the menu already holds, in the order Cut, Copy, Paste,
// Delete (a menu keeps its texts without the "&" of the keyboard letter); the view makes
// no context menu of its own.
TEST_F(VlControlTextView, AddsItsTextItemsToAContextMenu)
{
    Show("x");
    qel_CPopupMenu menu(int16_t{3584}, qel_CString());
    menu.AppendItem(qel_CString("Verbose"), 10985);
    EXPECT_EQ(view->AddContextMenuItems(menu), 4);
    struct SRow {
        int32_t command;
        const char* text;
    };
    const SRow rows[] = {{10985, "Verbose"}, {12, "Cut Text"}, {13, "Copy Text"}, {14, "Paste Text"}, {15, "Delete Text"}};
    ASSERT_EQ(menu.CountItems(), static_cast<int32_t>(std::size(rows)));
    for (int32_t i = 0; i < menu.CountItems(); ++i) {
        SCOPED_TRACE(i);
        qel_CString text;
        menu.GetItemText(i, text);
        EXPECT_EQ(menu.GetItemCommand(i), rows[i].command);
        EXPECT_EQ(text, rows[i].text);
    }
    qel_SEventRecord record{};
    EXPECT_EQ(view->CreateContextMenu(qel_CMouseEvent(kEventMouseDown, record, &window, 1)), nullptr);
}

// After the standard sizes changed, a style change gives every nugget the new size, the
// table blocks included; before it the view keeps the size it was made with.
TEST_F(VlControlTextView, TakesTheApplicationTextStyleWhenTheStyleChanges)
{
    qel_CTextNugget& nugget = Show("x");
    qel_CStdFonts& fonts = GetStandardFonts();
    const double before = fonts.GetProportionalStyle().GetSize();
    const double sizes[] = {qel_CStdFonts::GetMediumSize(), qel_CStdFonts::GetLargeSize(), before};
    for (const double size : sizes) {
        SCOPED_TRACE(size);
        const double shown = view->GetNuggetStyle(&nugget).GetSize();
        fonts.SetSize(size);
        EXPECT_EQ(view->GetNuggetStyle(&nugget).GetSize(), shown) << "nothing changes until told";
        view->StyleChanged();
        EXPECT_EQ(view->GetNuggetStyle(&nugget).GetSize(), size);
        EXPECT_EQ(view->GetTableTextStyle().GetSize(), size);
        ASSERT_TRUE(view->GetFont().has_value());
        EXPECT_EQ(view->GetFont()->GetSize(), size);
        EXPECT_EQ(text.GetNuggetOffset(&nugget), 6) << "the text is laid out again whole";
    }
    fonts.SetSize(before);
}

/*
 * Drives the case table's menu commands through a table frame and checks what they leave behind:
 * cell texts, attribute names, column widths and undo steps. The fixture puts one menu in a bar,
 * reads item states after the frame's update pass, and delivers commands to that same frame, so
 * both follow the selection last set in the shared layout. Name questions and the number format
 * dialog are answered by test doubles, whose answer must be set before the command that asks.
 * Commands within a test share one document history, so their order matters.
 */
#include "vl_CTableMenuHandler.h"

#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CTableGeometry.h"
#include "qel_CUndoHistory.h"
#include "qel_UDeferredCalls.h"
#include "vl_CCaseTableLayout.h"
#include "vl_CaseTableViewTestSupport.h"
#include "vl_FakeNumberFormatDialog.h"
#include "vl_TestClipboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Answers every question for a text with answer (or Cancel, without one) and records alerts.
class CNamePresenter : public qel_MAlertPresenter {
public:
    void ShowAlert(qel_EAlertKind, const qel_CString& text) override { alerts.push_back(text.c_str()); }
    bool AskForText(const qel_CString&, qel_CString& text, int32_t) override
    {
        // The proposed text is recorded before the answer is looked at, so a cancelled question is
        // listed too.
        asked.push_back(text.c_str());
        if (answer.empty())
            return false;
        text = answer;
        return true;
    }
    // Stays in force for later questions until changed or cleared. Because empty means Cancel, a
    // test cannot use this class to confirm an empty name.
    std::string answer;
    std::vector<std::string> asked;
    std::vector<std::string> alerts;

private:
    // Declared after the strings and vectors, so they exist before the presenter is installed and
    // outlive the installation when the object is destroyed.
    qel_StInstalled<qel_MAlertPresenter> mInstalled{this};
};

constexpr int32_t kNew = 7244, kRename = 7245, kHide = 7250, kShowHidden = 7251, kAutoFit = 7252, kUnits = 7188,
                  kFormulas = 7189, kAscending = 7247, kDescending = 7248, kFormat = 7246;

class VlTableMenuHandler : public CTableViewFixture {
protected:
    void SetUp() override
    {
        CTableViewFixture::SetUp();
        auto menu = std::make_unique<qel_CMenu>(2816, qel_CString("Table"));
        // Every item starts with the same text, so "item" in an expectation means the update pass
        // enabled it without renaming it.
        for (const int32_t command :
             {kNew, kRename, kHide, kShowHidden, kAutoFit, kUnits, kFormulas, kAscending, kDescending, kFormat})
            menu->AppendItem("item", command);
        // The bar takes ownership on the next line; this pointer has to be fetched before the move
        // empties the unique_ptr.
        menus = menu.get();
        bar.AppendMenu(std::move(menu));
    }
    // The items after the frame's update pass: enabled ones as their text, others as "-".
    std::string Item(int32_t command)
    {
        // The pass runs again on every query, so the result follows the current selection and
        // hidden columns and not an earlier state.
        DeliverUpdateMenus(frame, &bar, true);
        int32_t index = -1;
        // "?" marks a command that is not in the menu, which keeps a wrong number from passing as
        // a disabled item.
        if (!menus->FindCommand(command, index))
            return "?";
        if (!menus->IsItemEnabled(index))
            return "-";
        qel_CString text;
        menus->GetItemText(index, text);
        return text.c_str();
    }
    // Returns whether the command was taken. That says nothing about a change: a cancelled or
    // refused command also returns true in the tests below.
    bool Choose(int32_t command) { return DeliverCommand(frame, qel_CMenuEvent(command, 2816, 0, window.get())); }
    // Replaces the selection instead of adding to it, so an empty list leaves nothing selected.
    void Select(std::initializer_list<int32_t> columns)
    {
        Shared().ClearSelection();
        for (const int32_t column : columns)
            Shared().SetAttributeSelected(column, true);
    }
    // Joins the texts the table body shows from row 0 down, so a changed sort order and a changed
    // number format both show up here. Three unsorted cases of column 1 give "20 21 22".
    std::string Values(int32_t column) const
    {
        std::string values;
        for (int32_t row = 0; row < Shared().GetCaseCount(); ++row)
            values += (row == 0 ? "" : " ") +
                      std::string(model->GetBodyLayout().GetCellText(qel_STableCell(column, row)).c_str());
        return values;
    }

    qel_CMenuBar bar;
    // The edit handlers in the table's menu handler ask the clipboard what Paste would take.
    CTestClipboard clipboard;
    qel_CMenu* menus = nullptr;
    CNamePresenter presenter;
};

} // namespace

// What each item offers for a selection: sorting wants exactly one attribute, hiding one or
// more, renaming exactly one; Show Hidden wants a hidden column. The texts count (items
// keep them without the access-letter marks).
TEST_F(VlTableMenuHandler, EnablesAndNamesItemsForTheSelection)
{
    struct SRow {
        const char* name;
        std::vector<int32_t> selected;
        // Hides column 2, which no row selects, so hiding it cannot disturb the expected selection
        // texts.
        bool hideOne;
        const char* sort;
        const char* hide;
        const char* rename;
        const char* showHidden;
    };
    const SRow rows[] = {
        {"nothing selected", {}, false, "-", "-", "-", "-"},
        {"one attribute", {0}, false, "item", "Hide Attribute", "item", "-"},
        {"two attributes", {0, 1}, false, "-", "Hide Attributes", "-", "-"},
        {"one hidden, one selected", {0}, true, "item", "Hide Attribute", "item", "Show Hidden Attribute"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh collection for each row keeps a hidden column from carrying over; Forget is
        // called at the end of the pass, while the collection still exists.
        vl_CCollection cases;
        Show(cases, {"a", "b", "c"}, 3);
        if (row.hideOne)
            model->HideAttribute(2);
        Shared().ClearSelection();
        for (const int32_t column : row.selected)
            Shared().SetAttributeSelected(column, true);
        EXPECT_EQ(Item(kAscending), row.sort);
        EXPECT_EQ(Item(kDescending), row.sort);
        EXPECT_EQ(Item(kHide), row.hide);
        EXPECT_EQ(Item(kRename), row.rename);
        EXPECT_EQ(Item(kShowHidden), row.showHidden);
        EXPECT_EQ(Item(kNew), "item");
        EXPECT_EQ(Item(kFormulas), "Show Formulas");
        EXPECT_EQ(Item(kUnits), "Show Units");
        Forget();
    }
}

// Sort, hide and show hidden, and the header rows, each one undoable step that redo repeats.
TEST_F(VlTableMenuHandler, SortsHidesAndShowsThroughUndoableCommands)
{
    Show({"a", "b"}, 3);
    qel_CUndoHistory& history = document.GetUndoHistory();

    Select({1});
    ASSERT_TRUE(Choose(kDescending));
    EXPECT_EQ(Values(1), "22 21 20");
    EXPECT_EQ(DocumentUndoText(), "&Undo Sort Descending");
    history.Undo();
    EXPECT_EQ(Values(1), "20 21 22");
    history.Redo();
    EXPECT_EQ(Values(1), "22 21 20");

    // Both columns get hidden, so the item that brings them back must use the plural.
    Select({0, 1});
    ASSERT_TRUE(Choose(kHide));
    EXPECT_EQ(Shared().GetVisibleCount(), 0);
    EXPECT_EQ(Item(kShowHidden), "Show Hidden Attributes");
    ASSERT_TRUE(Choose(kShowHidden));
    EXPECT_EQ(Names(), "a b");
    // The first undo takes back Show Hidden and hides both columns again; the second takes back
    // Hide. The two redos then replay them in the same order, ending with both columns visible.
    history.Undo();
    EXPECT_EQ(Shared().GetVisibleCount(), 0);
    history.Undo();
    EXPECT_EQ(Names(), "a b");
    history.Redo();
    EXPECT_EQ(Shared().GetVisibleCount(), 0);
    history.Redo();

    ASSERT_TRUE(Choose(kFormulas));
    EXPECT_TRUE(model->IsFormulaRowShown());
    EXPECT_EQ(Item(kFormulas), "Hide Formulas");
    ASSERT_TRUE(Choose(kUnits));
    EXPECT_TRUE(model->IsUnitsRowShown());
    // Two undos are needed because the units row and the formula row were shown by separate
    // commands; the units row goes first.
    history.Undo();
    history.Undo();
    EXPECT_FALSE(model->IsUnitsRowShown());
    EXPECT_FALSE(model->IsFormulaRowShown());

    Select({});
    EXPECT_FALSE(Choose(kAscending)) << "a disabled item leaves the command to others";
}

// New Attribute asks for a name and puts the attribute before the selected one, then goes
// on typing in its first value; a cancelled question makes nothing. Rename asks with the
// current name.
TEST_F(VlTableMenuHandler, AsksForNewAndChangedNames)
{
    Show({"a", "b", "c"}, 2);
    // Column 2 is c, so the new attribute takes index 2 and c moves to 3. The current cell is
    // expected at column 2 for the same reason.
    Select({2});
    presenter.answer = "mid";
    ASSERT_TRUE(Choose(kNew));
    EXPECT_EQ(Names(), "a b mid c");
    EXPECT_EQ(Shared().GetSelectionMode(), vl_CCaseTableSharedLayout::kSelectNone);
    EXPECT_EQ(Shared().GetCurrentCell().column, 2);
    EXPECT_EQ(DocumentUndoText(), "&Undo New Attribute");
    ASSERT_TRUE(frame->ObeyCommand(qel_CMenuEvent(7170, 0, 0, window.get())));
    // The text is column, then row: column 2 is the new attribute, row 0 the first case.
    EXPECT_EQ(Edited(Body()), "2,0") << "the new attribute's first value";
    Body().FinishEditing(0);
    RunDeferredCallbacks();

    // An empty answer makes the presenter cancel; the command still counts as taken, but the names
    // stay the same.
    presenter.answer.clear();
    ASSERT_TRUE(Choose(kNew));
    EXPECT_EQ(Names(), "a b mid c");

    Select({0});
    presenter.answer = "first";
    ASSERT_TRUE(Choose(kRename));
    EXPECT_EQ(presenter.asked.back(), "a");
    EXPECT_EQ(Names(), "first b mid c");
    Select({1});
    // Differs from the existing c only in case and is still refused, so the comparison of names
    // ignores case. The single alert counted below covers the whole test, so the earlier commands
    // raised none.
    presenter.answer = "C";
    ASSERT_TRUE(Choose(kRename));
    EXPECT_EQ(Names(), "first b mid c") << "another attribute's name";
    EXPECT_EQ(presenter.alerts.size(), 1u);
}

// AutoFit fits the selected columns (all with none selected) in one step, and its text
// counts them.
TEST_F(VlTableMenuHandler, AutoFitsColumns)
{
    Show({"a", "b"}, 2);
    // Both columns start far wider than their contents, so fitting has to shrink them, and a
    // column still at 200 was left alone.
    model->GetColumnHeaderGeometry().SetColumnWidth(0, 200);
    model->GetColumnHeaderGeometry().SetColumnWidth(1, 200);
    Select({1});
    EXPECT_EQ(Item(kAutoFit), "AutoFit Column Width");
    ASSERT_TRUE(Choose(kAutoFit));
    EXPECT_EQ(model->GetColumnHeaderGeometry().GetColumnWidth(0), 200);
    EXPECT_LT(model->GetColumnHeaderGeometry().GetColumnWidth(1), 200);
    Select({});
    EXPECT_EQ(Item(kAutoFit), "AutoFit Column Widths");
    ASSERT_TRUE(Choose(kAutoFit));
    EXPECT_LT(model->GetColumnHeaderGeometry().GetColumnWidth(0), 200);
    // Takes back only the second AutoFit, the one that changed column 0.
    document.GetUndoHistory().Undo();
    EXPECT_EQ(model->GetColumnHeaderGeometry().GetColumnWidth(0), 200);
}

// Format runs the number format dialog with the first selected attribute's format and gives
// every selected column the choice in one undoable step; the others keep theirs.
TEST_F(VlTableMenuHandler, FormatsTheSelectedAttributesInOneStep)
{
    Show({"a", "b", "c"}, 3);
    EXPECT_EQ(Item(kFormat), "-") << "nothing selected";
    Select({1});
    EXPECT_EQ(Item(kFormat), "Format Attribute...");
    Select({0, 2});
    EXPECT_EQ(Item(kFormat), "Format Attributes...");

    vl_CFakeNumberFormatDialog dialog;
    // The choice is set before the command, since the dialog answers while the command runs.
    dialog.Choose(qel_UFormatProperties::kNotationFixed, 2);
    ASSERT_TRUE(Choose(kFormat));
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(qel_UFormatProperties::GetFormatDigits(dialog.shown[0]), 6) << "the default digits";
    EXPECT_EQ(Values(0), "10.00 11.00 12.00");
    EXPECT_EQ(Values(1), "20 21 22");
    EXPECT_EQ(Values(2), "30.00 31.00 32.00");
    EXPECT_EQ(DocumentUndoText(), "&Undo Format Change");
    qel_CUndoHistory& history = document.GetUndoHistory();
    history.Undo();
    EXPECT_EQ(Values(0), "10 11 12");
    EXPECT_EQ(Values(2), "30 31 32");
    // A single undo restored columns 0 and 2 and emptied the history, so neither column has a step
    // of its own.
    EXPECT_FALSE(history.CanUndo()) << "one step for both columns";
    history.Redo();
    EXPECT_EQ(Values(0), "10.00 11.00 12.00");
    EXPECT_EQ(Values(2), "30.00 31.00 32.00");

    // Every notation shows in the table.
    const struct {
        const char* name;
        qel_FourCC notation;
        // The meaning depends on the notation: 2 gives "10.00" in fixed, counting decimals, but
        // "1.0e+01" in scientific, counting significant digits.
        int32_t digits;
        const char* values;
    } notations[] = {
        {"scientific", qel_UFormatProperties::kNotationScientific, 2, "1.0e+01 1.1e+01 1.2e+01"},
        {"dynamic", qel_UFormatProperties::kNotationDynamic, 6, "10 11 12"},
        {"fixed, none", qel_UFormatProperties::kNotationFixed, 0, "10 11 12"},
    };
    // Columns 0 and 2 are still selected, and each pass starts from the format the previous one
    // left.
    for (const auto& row : notations) {
        SCOPED_TRACE(row.name);
        dialog.Choose(row.notation, row.digits);
        ASSERT_TRUE(Choose(kFormat));
        EXPECT_EQ(Values(0), row.values);
    }
}

// Choices that change nothing record nothing: Cancel, and the format the attribute has.
TEST_F(VlTableMenuHandler, FormatRecordsNothingWithoutAChange)
{
    Show({"a"}, 2);
    Select({0});
    vl_CFakeNumberFormatDialog dialog;
    dialog.Choose(qel_UFormatProperties::kNotationFixed, 1);
    ASSERT_TRUE(Choose(kFormat));
    ASSERT_EQ(Values(0), "10.0 11.0");
    qel_CUndoHistory& history = document.GetUndoHistory();
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "unchanged");
        if (cancel)
            dialog.Cancel();
        else
            dialog.Choose(qel_UFormatProperties::kNotationFixed, 1);
        EXPECT_TRUE(Choose(kFormat));
        EXPECT_EQ(Values(0), "10.0 11.0");
        // Tells whether the choice was recorded: an extra step would be undone here instead,
        // leaving "10.0 11.0" in place of "10 11".
        history.Undo();
        EXPECT_EQ(Values(0), "10 11") << "the first format was still the last step";
        // Puts the one-decimal format back, so the second pass again chooses the format the
        // attribute already has.
        history.Redo();
    }
}

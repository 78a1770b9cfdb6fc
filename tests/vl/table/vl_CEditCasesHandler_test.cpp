// The Edit menu over the cases of a collection and of a case table: which items a
// selection and a lock allow and what they read, the clipboard forms a copy leaves, paste
// of copied cases into another collection, and cut, delete and select all with their undo.
#include "vl_CEditCasesHandler.h"

#include "qel_CIndexSet.h"
#include "qel_CPropertyList.h"
#include "qel_UFormatProperties.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCollectionCases.h"
#include "vl_CaseDataTestSupport.h"
#include "vl_CaseTableTestSupport.h"
#include "vl_TestClipboard.h"
#include "vl_UCaseClipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vl_UCaseClipboard::kAttributesFormat;
using vl_UCaseClipboard::kCasesFormat;
using vl_UCaseClipboard::kTextFormat;

class VlEditCasesHandler : public CCaseTableFixture {
protected:
    void SetUp() override
    {
        CCaseTableFixture::SetUp();
        lists.emplace(std::initializer_list<int16_t>{136, 512, 576, 581});
        Fill({"a", "b"}, 3);
    }
    void TearDown() override
    {
        lists.reset();
        CCaseTableFixture::TearDown();
    }
    void Select(std::initializer_list<int32_t> cases)
    {
        qel_CIndexSet set;
        for (int32_t i : cases)
            set.Add(i);
        collection.SetSelection(set);
    }
    static std::string Text(bool (qel_CEditMenuHandler::*get)(qel_CString&), qel_CEditMenuHandler& handler)
    {
        qel_CString text;
        (handler.*get)(text);
        return text;
    }

    std::optional<vl_CStringListsScope> lists;
    CTestClipboard clipboard;
};

// What the items allow: rows of a selection, a lock, and what the clipboard holds.
TEST_F(VlEditCasesHandler, EnablesItemsBySelectionLockAndClipboard)
{
    struct SRow {
        const char* name;
        std::vector<int32_t> selected;
        bool locked;
        bool casesOnClipboard;
        bool cut, copy, paste, clear, selectAll;
    };
    const SRow rows[] = {
        {"nothing selected", {}, false, false, false, false, false, false, true},
        {"one case", {1}, false, false, true, true, false, true, true},
        {"cases copied before", {0, 2}, false, true, true, true, true, true, true},
        {"locked: copy only", {0}, true, true, false, true, false, false, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CIndexSet set;
        for (int32_t i : row.selected)
            set.Add(i);
        collection.SetSelection(set);
        collection.SetLockFlags(row.locked ? vl_CCollection::kLockValuesFlag : 0);
        clipboard.formatsHeld.clear();
        if (row.casesOnClipboard)
            clipboard.formatsHeld[kCasesFormat] = "x";
        vl_CEditCasesHandler handler(&owner, &collection);
        EXPECT_EQ(handler.CanCut(), row.cut);
        EXPECT_EQ(handler.CanCopy(), row.copy);
        EXPECT_EQ(handler.CanPaste(), row.paste);
        EXPECT_EQ(handler.CanClear(), row.clear);
        EXPECT_EQ(handler.CanSelectAll(), row.selectAll);
    }
}

TEST_F(VlEditCasesHandler, NamesOneCaseOnlyWhereTheItemActsOnTheSelection)
{
    vl_CEditCasesHandler handler(&owner, &collection);
    Select({1});
    EXPECT_EQ(Text(&qel_CEditMenuHandler::GetCutText, handler), "Cu&t Case");
    EXPECT_EQ(Text(&qel_CEditMenuHandler::GetCopyText, handler), "&Copy Case");
    EXPECT_EQ(Text(&qel_CEditMenuHandler::GetClearText, handler), "D&elete Case");
    EXPECT_EQ(Text(&qel_CEditMenuHandler::GetPasteText, handler), "&Paste Cases");
    EXPECT_EQ(Text(&qel_CEditMenuHandler::GetSelectAllText, handler), "Select &All Cases");
    Select({0, 1});
    EXPECT_EQ(Text(&qel_CEditMenuHandler::GetCopyText, handler), "&Copy Cases");
}

TEST_F(VlEditCasesHandler, SelectAllIsOffForAnEmptyCollection)
{
    vl_CCollection empty;
    vl_CEditCasesHandler handler(&owner, &empty);
    EXPECT_FALSE(handler.CanSelectAll());
    vl_CEditCasesHandler full(&owner, &collection);
    full.SelectAll();
    EXPECT_EQ(collection.CountSelected(), 3);
}

// Copy leaves the cases and their text; the text holds the names, then the selected cases
// in case order, whatever order they were selected in.
TEST_F(VlEditCasesHandler, CopiesTheSelectedCasesAsCasesAndText)
{
    Select({2, 0});
    vl_CEditCasesHandler handler(&owner, &collection);
    handler.Copy();
    ASSERT_EQ(clipboard.formatsHeld.count(kCasesFormat), 1u);
    EXPECT_EQ(clipboard.formatsHeld.at(kTextFormat), "a\tb\r10\t20\r12\t22\r");
    EXPECT_EQ(vl_UCaseClipboard::ReadCasesData(clipboard.formatsHeld.at(kCasesFormat))->GetCaseCount(), 2);
}

// Cases copied from one collection paste into another with their values, units and
// formats; undo takes them out again.
TEST_F(VlEditCasesHandler, PastedCasesKeepValuesUnitsAndFormats)
{
    vl_SColumnUnits units;
    const vl_CAttributeReference a = Attribute("a");
    collection.SetUnit(a, units.m);
    qel_UFormatProperties::SetFormatBsFr(collection.GetAttributeProperties(a), qel_UFormatProperties::kNotationFixed);
    qel_UFormatProperties::SetFormatDigits(collection.GetAttributeProperties(a), 2);
    Select({1});
    vl_CEditCasesHandler(&owner, &collection).Copy();

    vl_CCollection target;
    vl_CEditCasesHandler paste(&owner, &target);
    ASSERT_TRUE(paste.CanPaste());
    paste.Paste();
    ASSERT_EQ(target.GetCaseCount(), 1);
    vl_CAttributeReference ta;
    ASSERT_TRUE(target.FindAttribute("a", ta, false));
    EXPECT_EQ(target.GetUnit(ta), units.m);
    EXPECT_EQ(qel_UFormatProperties::GetFormatDigits(target.GetAttributeProperties(ta)), 2);
    EXPECT_DOUBLE_EQ(target.GetNumber(0, ta), 11.0);
    EXPECT_EQ(UndoText(), "&Undo Paste Cases");
    owner.history.Undo();
    EXPECT_EQ(target.GetCaseCount(), 0);
}

// With both forms on the clipboard the cases go in as they are; the text is not parsed.
TEST_F(VlEditCasesHandler, PastesTheCasesRatherThanTheirText)
{
    Select({0});
    vl_CEditCasesHandler(&owner, &collection).Copy();
    clipboard.formatsHeld[kTextFormat] = "not\tthese\r1\t2\r";
    vl_CCollection target;
    vl_CEditCasesHandler(&owner, &target).Paste();
    ASSERT_EQ(target.GetCaseCount(), 1);
    vl_CAttributeReference ta;
    EXPECT_TRUE(target.FindAttribute("a", ta, false));
    EXPECT_FALSE(target.FindAttribute("not", ta, false));
}

// Text that no parser takes (none is registered for these tests) changes nothing and
// leaves no undo step.
TEST_F(VlEditCasesHandler, IgnoresTextThatParsesToNoCases)
{
    clipboard.formatsHeld[kTextFormat] = "1\t2\r";
    vl_CEditCasesHandler handler(&owner, &collection);
    ASSERT_TRUE(handler.CanPaste());
    handler.Paste();
    EXPECT_EQ(collection.GetCaseCount(), 3);
    EXPECT_FALSE(owner.history.CanUndo());
}

TEST_F(VlEditCasesHandler, CutAndDeleteRemoveTheSelectionUndoably)
{
    struct SRow {
        const char* name;
        int32_t command;
        std::vector<int32_t> selected;
        const char* undoText;
        bool copies;
    };
    const SRow rows[] = {
        {"cut", kCommandCut, {0, 2}, "&Undo Cut Cases", true},
        {"delete one", kCommandClear, {1}, "&Undo Delete Case", false},
        {"delete two", kCommandClear, {0, 1}, "&Undo Delete Cases", false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        clipboard.formatsHeld.clear();
        qel_CIndexSet set;
        for (int32_t i : row.selected)
            set.Add(i);
        collection.SetSelection(set);
        vl_CEditCasesHandler handler(&owner, &collection);
        if (row.command == kCommandCut)
            handler.Cut();
        else
            handler.Clear();
        EXPECT_EQ(collection.GetCaseCount(), 3 - static_cast<int32_t>(row.selected.size()));
        EXPECT_EQ(clipboard.formatsHeld.count(kCasesFormat), row.copies ? 1u : 0u);
        EXPECT_EQ(UndoText(), row.undoText);
        owner.history.Undo();
        EXPECT_EQ(collection.GetCaseCount(), 3);
        EXPECT_DOUBLE_EQ(collection.GetNumber(1, Attribute("a")), 11.0);
    }
}

// In a table, text pastes as cases only while no attribute column is selected and no
// copied attributes are on the clipboard; copied cases paste whatever the columns.
TEST_F(VlEditCasesHandler, TableTakesTextOnlyWithoutSelectedColumnsOrCopiedAttributes)
{
    vl_CCaseTableSharedLayout layout;
    layout.SetCaseDataNode(&collection);
    vl_CCTEditCasesHandler handler(&owner, layout);
    clipboard.formatsHeld[kTextFormat] = "1\t2\r";
    EXPECT_TRUE(handler.CanPaste());
    clipboard.formatsHeld[kAttributesFormat] = "x";
    EXPECT_FALSE(handler.CanPaste());
    clipboard.formatsHeld.erase(kAttributesFormat);
    layout.SetSelectionMode(vl_CCaseTableSharedLayout::kSelectAttributes);
    layout.SetAttributeSelected(0, true);
    EXPECT_FALSE(handler.CanPaste());
    clipboard.formatsHeld[kCasesFormat] = "x";
    EXPECT_TRUE(handler.CanPaste());
}

} // namespace

// The Edit menu over the selected columns of a case table: which items the selection
// allows and what they read, the clipboard forms of copied attributes, pasting them into
// another collection, and deleting attributes with their undo.
#include "vl_CEditAttributesHandler.h"

#include "vl_CAttribute.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCollectionCases.h"
#include "vl_CaseTableTestSupport.h"
#include "vl_TestClipboard.h"
#include "vl_UCaseClipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vl_UCaseClipboard::kAttributesFormat;
using vl_UCaseClipboard::kCasesFormat;
using vl_UCaseClipboard::kTextFormat;

// Each test starts with a collection of three attributes and three cases, shown by a layout that
// is set to select columns. Attribute k holds 10 * (k + 1) + i in case i, so "a" is 10, 11, 12,
// "b" ends in 22 and "c" is 30, 31, 32; the numbers expected below follow from that.
class VlEditAttributesHandler : public CCaseTableFixture {
protected:
    void SetUp() override
    {
        CCaseTableFixture::SetUp();
        // Held in an optional so that the string lists come in after the base fixture is set up
        // and go, in TearDown, before it is taken down.
        lists.emplace(std::initializer_list<int16_t>{136, 514, 644});
        Fill({"a", "b", "c"}, 3);
        layout.SetCaseDataNode(&collection);
        layout.SetSelectionMode(vl_CCaseTableSharedLayout::kSelectAttributes);
    }
    void TearDown() override
    {
        // The layout lets go of the collection first, before the base fixture is taken down.
        layout.SetCaseDataNode(nullptr);
        lists.reset();
        CCaseTableFixture::TearDown();
    }
    // Replaces the whole selection rather than adding to it, so an empty list leaves no column
    // selected. Columns count from 0: {1} is "b".
    void SelectColumns(std::initializer_list<int32_t> columns)
    {
        layout.ClearAttributeSelection();
        for (int32_t i : columns)
            layout.SetAttributeSelected(i, true);
    }
    // The attribute names in the node's own order, which is what lets the tests check where a
    // pasted or restored attribute lands. IsDone is asked before ref is used, so a node without
    // attributes gives an empty list.
    static std::vector<std::string> Names(const vl_CCaseDataNode& node)
    {
        std::vector<std::string> names;
        std::unique_ptr<vl_CAttributeIterator> it = node.NewAttributeIterator();
        vl_CAttributeReference ref;
        for (it->First(ref); !it->IsDone(); it->Next(ref)) {
            qel_CString name;
            node.GetAttributeName(ref, name);
            names.push_back(name);
        }
        return names;
    }
    // Takes the getter as a member pointer so that one helper serves every menu item. The getter's
    // bool result is dropped; only the text is compared.
    static std::string Text(bool (qel_CEditMenuHandler::*get)(qel_CString&), qel_CEditMenuHandler& handler)
    {
        qel_CString text;
        (handler.*get)(text);
        return text;
    }

    std::optional<vl_CStringListsScope> lists;
    CTestClipboard clipboard;
    vl_CCaseTableSharedLayout layout;
};

TEST_F(VlEditAttributesHandler, OffersTheItemsOfTheSelectedColumns)
{
    // One handler serves the whole test: its answers change with the selection, flags and lock set
    // after it was made.
    vl_CCTEditAttrsHandler handler(&owner, layout);
    EXPECT_FALSE(handler.CanCopy());
    EXPECT_FALSE(handler.CanClear());
    SelectColumns({1});
    EXPECT_TRUE(handler.CanCut());
    EXPECT_EQ(Text(&qel_CEditMenuHandler::GetCutText, handler), "Cu&t Attribute");
    EXPECT_EQ(Text(&qel_CEditMenuHandler::GetClearText, handler), "D&elete Attribute");
    // Paste reads in the plural even with one column selected, unlike Cut and Delete.
    EXPECT_EQ(Text(&qel_CEditMenuHandler::GetPasteText, handler), "&Paste Attributes");
    SelectColumns({0, 2});
    EXPECT_EQ(Text(&qel_CEditMenuHandler::GetCopyText, handler), "&Copy Attributes");

    // A built-in attribute can be copied, never deleted.
    Attribute("c").GetAttribute()->SetFlags(Attribute("c").GetAttribute()->GetFlags() | vl_CAttribute::kStandard);
    // Columns 0 and 2 are still selected, so a single built-in attribute ("c") is enough to refuse
    // deleting the pair.
    EXPECT_TRUE(handler.CanCopy());
    EXPECT_FALSE(handler.CanClear());
    EXPECT_FALSE(handler.CanCut());

    collection.SetLockFlags(vl_CCollection::kLockValuesFlag);
    // "a" carries no built-in flag, so here the refusal comes from the lock alone.
    SelectColumns({0});
    EXPECT_TRUE(handler.CanCopy());
    EXPECT_FALSE(handler.CanClear());
}

// Copied cases are not attributes; copied attributes always paste, text only while
// columns are selected, and never into a collection box.
TEST_F(VlEditAttributesHandler, PastesAttributesButNotCopiedCases)
{
    vl_CCTEditAttrsHandler handler(&owner, layout);
    // The text alone would be accepted, as the next step shows; the copied cases beside it are
    // what turn the paste down.
    clipboard.formatsHeld = {{kCasesFormat, "x"}, {kTextFormat, "a\r1\r"}};
    SelectColumns({0});
    EXPECT_FALSE(handler.CanPaste());
    clipboard.formatsHeld = {{kTextFormat, "a\r1\r"}};
    EXPECT_TRUE(handler.CanPaste());
    SelectColumns({});
    EXPECT_FALSE(handler.CanPaste());
    // Still no column is selected, so it is the attributes format that now allows the paste. Its
    // content is not real data: the presence of the format decides.
    clipboard.formatsHeld[kAttributesFormat] = "x";
    EXPECT_TRUE(handler.CanPaste());
}

TEST_F(VlEditAttributesHandler, CopiesTheColumnsAndPastesThemIntoAnotherCollection)
{
    // Selected as "c" then "a", yet both clipboard forms hold "a" first: a copy follows column
    // order, not the order of selection.
    SelectColumns({2, 0});
    vl_CCTEditAttrsHandler(&owner, layout).Copy();
    // The names make the first line; tabs separate the columns and a return ends every line, the
    // last included.
    EXPECT_EQ(clipboard.formatsHeld.at(kTextFormat), "a\tc\r10\t30\r11\t31\r12\t32\r");
    const std::unique_ptr<vl_CCollectionCases> copied =
        vl_UCaseClipboard::ReadCasesData(clipboard.formatsHeld.at(kAttributesFormat));
    EXPECT_EQ(Names(*copied), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(copied->GetCaseCount(), 3);

    // Into another table, before its selected column.
    vl_CCollection other;
    Fill(other, {"x", "y"}, 2);
    vl_CCaseTableSharedLayout otherLayout;
    otherLayout.SetCaseDataNode(&other);
    otherLayout.SetSelectionMode(vl_CCaseTableSharedLayout::kSelectAttributes);
    // Column 1 is "y", so the pasted attributes go between "x" and "y".
    otherLayout.SetAttributeSelected(1, true);
    vl_CCTEditAttrsHandler paste(&owner, otherLayout);
    ASSERT_TRUE(paste.CanPaste());
    paste.Paste();
    EXPECT_EQ(Names(other), (std::vector<std::string>{"x", "a", "c", "y"}));
    vl_CAttributeReference c;
    ASSERT_TRUE(other.FindAttribute("c", c, false));
    // The target was filled with two cases and three were copied, so index 2 exists only because
    // the paste added a case.
    EXPECT_DOUBLE_EQ(other.GetNumber(2, c), 32.0);
    owner.history.Undo();
    EXPECT_EQ(Names(other), (std::vector<std::string>{"x", "y"}));
    otherLayout.SetCaseDataNode(nullptr);
}

// Cut and Delete take the attributes out as one step; undo puts them back where they were,
// with their values, and redo takes them out again.
TEST_F(VlEditAttributesHandler, DeletesAttributesAndUndoesIt)
{
    struct SRow {
        const char* name;
        std::vector<int32_t> columns;
        bool cut;
        std::vector<std::string> left;
        const char* undoText;
    };
    const SRow rows[] = {
        {"cut one", {1}, true, {"a", "c"}, "&Undo Cut Attribute"},
        {"cut two", {0, 2}, true, {"b"}, "&Undo Cut Attributes"},
        {"delete one", {0}, false, {"b", "c"}, "&Undo Delete Attribute"},
        {"delete two", {1, 2}, false, {"a"}, "&Undo Delete Attributes"},
    };
    // The rows share one collection, layout and history, so each has to leave them as it found
    // them.
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        layout.SetSelectionMode(vl_CCaseTableSharedLayout::kSelectAttributes);
        layout.ClearAttributeSelection();
        for (int32_t i : row.columns)
            layout.SetAttributeSelected(i, true);
        // Emptied so that the count below shows what this row's command put there: Cut copies
        // first, Delete leaves the clipboard alone.
        clipboard.formatsHeld.clear();
        vl_CCTEditAttrsHandler handler(&owner, layout);
        if (row.cut)
            handler.Cut();
        else
            handler.Clear();
        EXPECT_EQ(Names(collection), row.left);
        EXPECT_EQ(clipboard.formatsHeld.count(kAttributesFormat), row.cut ? 1u : 0u);
        EXPECT_EQ(UndoText(), row.undoText);
        owner.history.Undo();
        EXPECT_EQ(Names(collection), (std::vector<std::string>{"a", "b", "c"}));
        // This tells most in the rows that take out column 1 ("cut one" and "delete two"), where
        // 22 has to come back with the attribute.
        EXPECT_DOUBLE_EQ(collection.GetNumber(2, Attribute("b")), 22.0);
        owner.history.Redo();
        EXPECT_EQ(Names(collection), row.left);
        // The redo took the attributes out again; without this undo the next row would start with
        // columns missing.
        owner.history.Undo();
        owner.history.Clear();
        layout.SetCaseDataNode(nullptr);
        layout.SetCaseDataNode(&collection);
    }
}

TEST_F(VlEditAttributesHandler, DeletingNothingLeavesNoUndoStep)
{
    auto remove = std::make_unique<vl_CDeleteAttributesCommand>(&owner, collection, kCommandClear);
    vl_CCollection other;
    Fill(other, {"z"}, 1);
    vl_CAttributeReference foreign;
    ASSERT_TRUE(other.FindAttribute("z", foreign, false));
    // The attribute belongs to another collection, so the command does not take it up and its
    // count stays 0.
    remove->AddAttribute(foreign);
    EXPECT_EQ(remove->GetCount(), 0);
    // The pointer is released before Do, so the test neither deletes the command nor touches it
    // afterwards.
    remove.release()->Do(true);
    EXPECT_FALSE(owner.history.CanUndo());
    EXPECT_EQ(Names(collection), (std::vector<std::string>{"a", "b", "c"}));
}

} // namespace

#include "vl_CLocalAttributesNode.h"

// A table over a graph's local attributes: a selection holding a local attribute (r) and
// a collection attribute (b) deletes both in one step; undo brings both back in their
// places with their values, redo deletes both again.
TEST_F(VlEditAttributesHandler, DeletesLocalAndCollectionAttributesInOneStep)
{
    vl_CLocalAttributesNode local;
    // The node lists the attributes of its upstream collection first and its own after them, hence
    // a, b, c, r, s below.
    local.SetUpstream(&collection);
    vl_CAttributeReference r, s;
    local.AddAttribute(r, "r", 0);
    local.AddAttribute(s, "s", 0);
    for (int32_t i = 0; i < local.GetCaseCount(); ++i) {
        local.SetNumber(i, r, 100 + i);
        local.SetNumber(i, s, 200 + i);
    }
    ASSERT_EQ(Names(local), (std::vector<std::string>{"a", "b", "c", "r", "s"}));
    vl_CAttributeReference b;
    // "b" is found through the local node although the collection owns it; the command gets both
    // kinds of reference the same way.
    ASSERT_TRUE(local.FindAttribute("b", b, false));

    auto* command = new vl_CDeleteAttributesCommand(&owner, local, kCommandClear);
    command->AddAttribute(b);
    command->AddAttribute(r);
    EXPECT_EQ(command->GetCount(), 2);
    command->Do(true);
    EXPECT_EQ(Names(local), (std::vector<std::string>{"a", "c", "s"}));
    // Checked on the collection too: "b" is really gone from its owner, not just missing from the
    // local node's list.
    EXPECT_EQ(Names(collection), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(UndoText(), "&Undo Delete Attributes");

    owner.history.Undo();
    ASSERT_EQ(Names(local), (std::vector<std::string>{"a", "b", "c", "r", "s"}));
    // "r" is looked up again by name instead of reusing the reference taken before the deletion.
    vl_CAttributeReference back;
    ASSERT_TRUE(local.FindAttribute("r", back, false));
    // It has to return as a local attribute, not as one of the collection's, with 100 + 2 in case
    // 2.
    EXPECT_TRUE(local.IsLocalAttribute(back));
    EXPECT_EQ(local.GetNumber(2, back), 102);
    owner.history.Redo();
    EXPECT_EQ(Names(local), (std::vector<std::string>{"a", "c", "s"}));
    owner.history.Undo();
    local.SetUpstream(nullptr);
}

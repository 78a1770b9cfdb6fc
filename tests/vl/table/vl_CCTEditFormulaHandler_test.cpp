// The case table's formula items: which attribute they work on, when they are offered, and
// an edit through the editor that gives a column its formula in one undoable step.
#include "vl_CCTEditFormulaHandler.h"

#include "../formulaeditor/views/vl_ScriptedFormulaEditor.h"

#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CUndoHistory.h"
#include "qel_UDeferredCalls.h"
#include "qel_UDeferredCommands.h"
#include "qel_UServices.h"
#include "vl_CAttribute.h"
#include "vl_CDataElement.h"
#include "vl_CaseTableViewTestSupport.h"
#include "vl_TestClipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Step = CScriptedFormulaEditor::Step;

// A table of a, b and c with 3 cases (a: 10, 11, 12; b: 20, 21, 22; c: 30, 31, 32) and a
// menu with the five formula items.
class VlCTEditFormulaHandler : public CTableViewFixture {
protected:
    void SetUp() override
    {
        CTableViewFixture::SetUp();
        // The fixture's texts and the formula items' own.
        texts.reset();
        texts.emplace(std::initializer_list<int16_t>{138, 515, 519, 577, 578, 1152, 1155, 1167, 1169, 1170, 1171, 640,
                                                     641, 643, 644, 775, 1344, 1408},
                      std::initializer_list<int32_t>{21504, 21505, 21506, 21508, 21509, 21525, 21536, 21537, 21580});
        Show({"a", "b", "c"}, 3);
        auto made = std::make_unique<qel_CMenu>(2818, qel_CString("Attributes"));
        for (const int32_t command : {7164, 7165, 7168, 7166, 7167})
            made->AppendItem("item", command);
        menu = made.get();
        bar.AppendMenu(std::move(made));
    }
    void Select(std::initializer_list<int32_t> columns, qel_STableCell current = qel_STableCell())
    {
        Shared().ClearSelection();
        for (const int32_t column : columns)
            Shared().SetAttributeSelected(column, true);
        Shared().SetCurrentCell(current);
    }
    bool Enabled(int32_t command)
    {
        bar.DisableAllItems();
        DeliverUpdateMenus(frame, &bar, true);
        int32_t index = -1;
        return menu->FindCommand(command, index) && menu->IsItemEnabled(index);
    }
    bool Choose(int32_t command) { return DeliverCommand(frame, qel_CMenuEvent(command, 2818, 0, window.get())); }
    std::vector<double> Values(const char* name)
    {
        std::vector<double> values;
        const vl_CAttributeReference ref = Attribute(name);
        for (int32_t i = 0; i < 3; ++i) {
            vl_CDataElement value;
            collection.GetValue(i, ref, value, 0);
            values.push_back(value.GetReal());
        }
        return values;
    }

    qel_CMenuBar bar;
    qel_CMenu* menu = nullptr;
    CTestClipboard clipboard;
    CScriptedFormulaEditor editor;
};

// The current attribute: with no current cell the first selected column's, else the current
// cell's column when it is selected, else none, which leaves the items disabled.
TEST_F(VlCTEditFormulaHandler, FindsTheCurrentAttribute)
{
    struct SRow {
        const char* name;
        std::initializer_list<int32_t> selected;
        qel_STableCell current;
        const char* attribute;  // empty: none
    };
    const SRow rows[] = {
        {"two selected, no current cell", {2, 1}, qel_STableCell(), "b"},
        {"current cell in a selected column", {0, 2}, qel_STableCell(2, 0), "c"},
        {"current formula cell", {1}, qel_STableCell(1, 2), "b"},
        {"current cell in another column", {0, 1}, qel_STableCell(2, 0), ""},
        {"nothing selected", {}, qel_STableCell(), ""},
    };
    vl_CCTEditFormulaHandler handler(*frame);
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Select(row.selected, row.current);
        handler.PrepareTarget();
        EXPECT_EQ(std::string(handler.GetCurrentAttribute().GetName()), row.attribute);
        const bool found = *row.attribute != '\0';
        EXPECT_EQ(handler.CanEditFormula(), found);
        EXPECT_EQ(Enabled(7164), found);
    }
}

// Offered only where a formula may go: not in a locked collection, not for an attribute
// whose values the program computes, unless it is marked as taking a formula.
TEST_F(VlCTEditFormulaHandler, OffersEditingWhereAFormulaMayGo)
{
    struct SRow {
        const char* name;
        uint32_t lock;
        uint32_t flags;
        bool enabled;
    };
    const SRow rows[] = {
        {"plain", 0, 0, true},
        {"locked values", vl_CCaseDataNode::kLockValues, 0, false},
        {"computed", 0, 0x10, false},
        {"computed, takes a formula", 0, 0x30, true},
        {"other flag", 0, 0x20, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        collection.SetLockFlags(row.lock);
        Attribute("a").GetAttribute()->SetFlags(row.flags);
        Select({0});
        EXPECT_EQ(Enabled(7164), row.enabled);
        // Copy needs a formula only, which a has not.
        EXPECT_FALSE(Enabled(7168));
    }
}

// Edit Formula on b: the editor is titled for b, its OK gives b the values of the typed
// formula, one undo gives back the typed values, redo the formula's again.
TEST_F(VlCTEditFormulaHandler, EditsTheColumnsFormulaUndoably)
{
    Select({1});
    editor.script = {Step::Type("a*2"), Step::OK()};
    ASSERT_TRUE(Choose(7164));
    ASSERT_EQ(editor.runs.size(), 1u);
    EXPECT_EQ(editor.runs[0].title, "Formula for b");
    EXPECT_EQ(editor.runs[0].prompt, "b =");
    EXPECT_EQ(editor.runs[0].openedText, "");
    EXPECT_EQ(Values("b"), (std::vector<double>{20, 22, 24}));
    EXPECT_TRUE(Attribute("b").GetAttribute()->HasFormula());
    EXPECT_EQ(DocumentUndoText(), "&Undo Formula Change");
    EXPECT_TRUE(Enabled(7168));
    EXPECT_TRUE(Enabled(7167));

    document.GetUndoHistory().Undo();
    EXPECT_EQ(Values("b"), (std::vector<double>{20, 21, 22}));
    EXPECT_FALSE(Attribute("b").GetAttribute()->HasFormula());
    document.GetUndoHistory().Redo();
    EXPECT_EQ(Values("b"), (std::vector<double>{20, 22, 24}));
}

// Apply then Cancel keeps the applied formula as one undoable change; a second edit opens
// on that formula, and Cancel without Apply leaves it.
TEST_F(VlCTEditFormulaHandler, ApplyThenCancelKeepsTheAppliedFormula)
{
    Select({2});
    editor.script = {Step::Type("a+b"), Step::Apply(), Step::Type("a"), Step::Cancel()};
    ASSERT_TRUE(Choose(7164));
    EXPECT_EQ(Values("c"), (std::vector<double>{30, 32, 34}));
    EXPECT_EQ(DocumentUndoText(), "&Undo Formula Change");
    const std::string applied = Attribute("c").GetAttribute()->GetFormulaConst()->GetText();

    editor.script = {Step::Type("1"), Step::Cancel()};
    ASSERT_TRUE(Choose(7164));
    EXPECT_EQ(editor.runs.at(1).openedText, applied);
    EXPECT_EQ(Values("c"), (std::vector<double>{30, 32, 34}));

    document.GetUndoHistory().Undo();
    EXPECT_EQ(Values("c"), (std::vector<double>{30, 31, 32}));
    EXPECT_FALSE(document.GetUndoHistory().CanUndo());
}

// Cut takes the formula to the clipboard and away from the column; Paste puts it on another
// column; each is its own undo step.
TEST_F(VlCTEditFormulaHandler, CutAndPasteMoveAFormulaBetweenColumns)
{
    Select({1});
    editor.script = {Step::Type("a+100"), Step::OK()};
    ASSERT_TRUE(Choose(7164));
    ASSERT_TRUE(Choose(7165));
    EXPECT_FALSE(Attribute("b").GetAttribute()->HasFormula());
    EXPECT_EQ(DocumentUndoText(), "&Undo Cut Formula");

    Select({2});
    ASSERT_TRUE(Enabled(7166));
    ASSERT_TRUE(Choose(7166));
    EXPECT_EQ(Values("c"), (std::vector<double>{110, 111, 112}));
    EXPECT_EQ(DocumentUndoText(), "&Undo Paste Formula");
    document.GetUndoHistory().Undo();
    EXPECT_EQ(Values("c"), (std::vector<double>{30, 31, 32}));
}

// Posted commands go along the table frame's chain, as the application's target chain
// takes them while the frame is the target.
class CToFrame : public qel_MPostedCommandTarget {
public:
    explicit CToFrame(vl_CTableFrame& frame, qel_CHostWindow* window) : mFrame(frame), mWindow(window) {}
    bool ObeyPostedCommand(int32_t command) override
    {
        return DeliverCommand(&mFrame, qel_CMenuEvent(command, 0, 0, mWindow));
    }

private:
    vl_CTableFrame& mFrame;
    qel_CHostWindow* mWindow;
    qel_StInstalled<qel_MPostedCommandTarget> mInstalled{this};
};

// A double click on b's formula, in the formula row or on one of its values, posts Edit
// Formula, which opens the editor on b's formula.
TEST_F(VlCTEditFormulaHandler, DoubleClickedFormulasOpenTheEditor)
{
    CToFrame posted(*frame, window.get());
    model->SetFormulaRowShown(true);
    Select({1});
    editor.script = {Step::Type("a*2"), Step::OK()};
    ASSERT_TRUE(Choose(7164));
    const std::string text = Attribute("b").GetAttribute()->GetFormulaConst()->GetText();
    struct SRow {
        const char* name;
        bool header;
        qel_STableCell cell;
        const char* typed;
        std::vector<double> values;
    };
    const SRow rows[] = {
        {"formula row", true, qel_STableCell(1, 2), "a*3", {30, 33, 36}},
        {"value of the formula column", false, qel_STableCell(1, 1), "a+1", {11, 12, 13}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t runs = editor.runs.size();
        Shared().ClearSelection();
        qel_CTableView& view = row.header ? Header() : Body();
        Click(view, Middle(view, row.cell));
        Click(view, Middle(view, row.cell), 2);
        editor.script = {Step::Type(row.typed), Step::OK()};
        RunDeferredCallbacks();
        ASSERT_EQ(editor.runs.size(), runs + 1);
        EXPECT_EQ(editor.runs.back().title, "Formula for b");
        EXPECT_EQ(Values("b"), row.values);
        document.GetUndoHistory().Undo();
        EXPECT_EQ(Attribute("b").GetAttribute()->GetFormulaConst()->GetText(), text);
    }
}

} // namespace

// Adding and removing a filter, changing its formula, and the toggle item: item texts,
// the kept formula, the frame expansion and the edit of a new filter, undo and redo.
#include "vl_CFilterCommands.h"

#include "qel_CSystemEvent.h"
#include "qel_HistoryOwner.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCollection.h"
#include "vl_CFilterFormula.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for the collection's frame and its formula bar: it counts the calls and logs each text
// shown, and does nothing else. BeginEditingFilter opens no editor and sets no formula, so a test
// that needs one must follow with its own change command.
class CFakeBar : public vl_MFilterBarHost {
public:
    void ExpandFrameIfCollapsed() override { ++expansions; }
    void ShowFormula(const vl_MFilterFormula* formula) override
    {
        // The cast gives null both for a null formula and for one of another class, so both log
        // "(none)"; an empty vl_CFilterFormula logs "" instead, and the tests can tell the two
        // apart.
        const auto* program = dynamic_cast<const vl_CFilterFormula*>(formula);
        shown.push_back(program != nullptr ? std::string(program->GetFormula().GetText().c_str()) : "(none)");
    }
    void BeginEditingFilter() override { ++edits; }

    int expansions = 0;
    int edits = 0;
    std::vector<std::string> shown;
};

vl_CFormula Typed(const char* text)
{
    vl_CFormula formula;
    // A text that does not parse is reported with the text itself, but the test goes on with
    // whatever the formula then holds.
    EXPECT_EQ(formula.TypeTextClassic(text), 0) << text;
    return formula;
}

// Six cases with x = 0 to 5 behind the filter. The expected counts follow from these values: x>3
// passes 4 and 5, x<2 passes 0 and 1, and an empty formula passes all six.
class VlFilterCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        collection.AddAttribute(x, "x", 0);
        collection.InsertCases(0, 6, 0);
        for (int32_t i = 0; i < 6; ++i)
            collection.SetNumber(i, x, i);
        filter.SetUpstream(&collection);
    }
    std::string FilterText() const
    {
        const auto* formula = dynamic_cast<const vl_CFilterFormula*>(filter.GetFormula());
        return formula != nullptr ? std::string(formula->GetFormula().GetText().c_str()) : "(none)";
    }
    std::string UndoText() const
    {
        qel_CString undo, redo;
        owner.history.GetUndoRedoTexts(undo, redo);
        return undo.c_str();
    }
    void Change(const vl_CFormula& from, const vl_CFormula& to)
    {
        // A failed ASSERT_TRUE returns from Change only; the calling test runs on. The from
        // formula is the one that undo puts back, so it must match what the filter holds at the
        // time.
        ASSERT_TRUE((new vl_CFilterChangeCommand(&owner, &bar, filter, from, to))->Do(true));
    }

    vl_CStringListsScope texts{{514, 581, 1408}};
    CHistoryOwner owner;
    CFakeBar bar;
    vl_CCollection collection;
    // Declared after the collection, so it is destroyed before the upstream it points to.
    vl_CCaseDataFilter filter;
    vl_CAttributeReference x;
};

TEST_F(VlFilterCommands, AddingAFilterWithoutFormulaStartsEditingOne)
{
    vl_CToggleFilterHandler handler(&owner, filter, &bar);
    EXPECT_TRUE(handler.IsItemEnabled());
    EXPECT_EQ(std::string(handler.GetOffText().c_str()), "Add &Filter");
    EXPECT_EQ(std::string(handler.GetOnText().c_str()), "Remove &Filter");
    ASSERT_TRUE(handler.ObeyCommand(qel_CMenuEvent(kCmdToggleFilter, 0, 0, nullptr)));
    EXPECT_TRUE(filter.IsFilterOn());
    EXPECT_TRUE(handler.GetState());
    EXPECT_EQ(bar.expansions, 1) << "a collapsed frame opens first";
    EXPECT_EQ(bar.edits, 1);
    EXPECT_EQ(UndoText(), "&Undo Add Filter");
    owner.history.Undo();
    EXPECT_FALSE(filter.IsFilterOn());
    // Undo opens a collapsed frame as well, which makes the second expansion.
    EXPECT_EQ(bar.expansions, 2);
}

TEST_F(VlFilterCommands, RemovingAndAddingAgainKeepsTheFormula)
{
    vl_CToggleFilterHandler handler(&owner, filter, &bar);
    handler.SetState(true);
    // The fake bar's edit left the filter without a formula, so the test supplies x>3 as an undo
    // step of its own.
    Change(vl_CFormula(), Typed("x>3"));
    EXPECT_EQ(filter.GetCaseCount(), 2);

    handler.SetState(false);
    EXPECT_EQ(UndoText(), "&Undo Remove Filter");
    EXPECT_EQ(filter.GetCaseCount(), 6);
    handler.SetState(true);
    EXPECT_EQ(filter.GetCaseCount(), 2) << "the kept formula is in force again";
    EXPECT_EQ(bar.edits, 1) << "a filter with a formula is not edited again";
    // The history holds add, change, remove, add. Two undos take back the last add and the remove,
    // which leaves the filter on with x>3.
    owner.history.Undo();
    owner.history.Undo();
    EXPECT_TRUE(filter.IsFilterOn());
    EXPECT_EQ(filter.GetCaseCount(), 2);
}

TEST_F(VlFilterCommands, TogglingToTheCurrentStateLeavesNoUndoStep)
{
    // The filter starts off, so asking for off changes nothing: Do returns false, no record is
    // kept and the owner stays unmarked.
    auto* command = new vl_CToggleFilterCommand(&owner, filter, &bar, false);
    EXPECT_FALSE(command->Do(true));
    EXPECT_FALSE(owner.history.CanUndo());
    EXPECT_FALSE(owner.IsChanged());
}

TEST_F(VlFilterCommands, ClearingTheFormulaIsUndoneInFilterAndBar)
{
    // Switched on directly, not by a command, so the history holds formula changes only.
    filter.SetFilterOn(true);
    const vl_CFormula old = Typed("x<2");
    Change(vl_CFormula(), old);
    ASSERT_EQ(filter.GetCaseCount(), 2);
    const std::string oldText = FilterText();

    Change(old, vl_CFormula());
    EXPECT_EQ(filter.GetCaseCount(), 6);
    EXPECT_EQ(UndoText(), "&Undo Filter Change");
    owner.history.Undo();
    EXPECT_EQ(FilterText(), oldText);
    EXPECT_EQ(filter.GetCaseCount(), 2);
    // Calling back() on an empty vector is undefined, so this check has to stop the test.
    ASSERT_FALSE(bar.shown.empty());
    EXPECT_EQ(bar.shown.back(), oldText) << "the bar shows the restored formula";
    owner.history.Redo();
    EXPECT_EQ(filter.GetCaseCount(), 6);
}

TEST_F(VlFilterCommands, ToggleNeedsACollectionUpstream)
{
    vl_CCaseDataFilter loose;
    vl_CToggleFilterHandler handler(&owner, loose, nullptr);
    EXPECT_FALSE(handler.IsItemEnabled());
    EXPECT_FALSE(handler.ObeyCommand(qel_CMenuEvent(kCmdToggleFilter, 0, 0, nullptr)));
}

// A host that names its bar by reference gives each command a copy of its own: undo and
// redo after the handler's host has gone reach the copies, never the host.
TEST_F(VlFilterCommands, CommandsKeepTheHostsLastingCopy)
{
    // Hands out plain CFakeBar copies and notes their addresses. The caller owns each copy, so a
    // noted pointer is good only while the command holding that copy lives.
    class CNamedBar : public CFakeBar {
    public:
        explicit CNamedBar(std::vector<CFakeBar*>& copies) : mCopies(copies) {}
        std::unique_ptr<vl_MFilterBarHost> MakeLastingCopy() const override
        {
            auto copy = std::make_unique<CFakeBar>();
            mCopies.push_back(copy.get());
            return copy;
        }

    private:
        std::vector<CFakeBar*>& mCopies;
    };
    std::vector<CFakeBar*> copies;
    {
        CNamedBar named(copies);
        vl_CToggleFilterHandler handler(&owner, filter, &named);
        handler.SetState(true);
        ASSERT_TRUE((new vl_CFilterChangeCommand(&owner, &named, filter, vl_CFormula(), Typed("x>3")))->Do(true));
        EXPECT_EQ(named.expansions, 0) << "the toggle command works through its copy";
        EXPECT_EQ(named.edits, 1) << "the handler starts the edit on its own host";
        EXPECT_TRUE(named.shown.empty());
    }
    // One copy for each command, in the order they were made: copies[0] belongs to the toggle,
    // copies[1] to the formula change.
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->expansions, 1);
    EXPECT_EQ(copies[1]->shown.size(), 1u);
    owner.history.Undo();
    EXPECT_EQ(copies[1]->shown.size(), 2u);
    EXPECT_EQ(copies[1]->shown.back(), "") << "the empty formula from before the change";
    owner.history.Undo();
    EXPECT_FALSE(filter.IsFilterOn());
    EXPECT_EQ(copies[0]->expansions, 2);
}

} // namespace

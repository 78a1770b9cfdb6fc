// A collection box's filter through its bar and its items, with a scripted formula
// editor: Add Filter and the edit it starts, editing, Apply and Cancel, the bar's Cut,
// Copy, Paste and Clear, undo and redo of each, unknown names, and the collapsed box.
#include "vl_CEditFilterHandler.h"

#include "../formulaeditor/views/vl_ScriptedFormulaEditor.h"
#include "ViewTestSupport.h"
#include "bdl_CContainerInterface.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_CEventDispatcher.h"
#include "qel_CMenuBar.h"
#include "qel_CPushButtonView.h"
#include "qel_CStatusBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_IconTestSupport.h"
#include "qel_CScrollerView.h"
#include "qel_UDeferredCalls.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CCorralView.h"
#include "vl_CFilterCommands.h"
#include "vl_CFilterFormula.h"
#include "vl_CFormula.h"
#include "vl_CFormulaBarView.h"
#include "vl_CIconRegistry.h"
#include "vl_MEEntryPoints.h"
#include "vl_CNewComponentCommand.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CNamespace.h"
#include "vl_StringListsTestSupport.h"
#include "vl_TestClipboard.h"
#include "vl_UAppClasses.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"

#include "../app/vl_MemoryPorts.h"
#include "../app/vl_PageTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Step = CScriptedFormulaEditor::Step;

std::string Text(const qel_CRect& r)
{
    const auto n = [](double v) { return std::to_string(static_cast<int>(v)); };
    return n(r.left) + "," + n(r.top) + "," + n(r.right) + "," + n(r.bottom);
}

// Keeps the last text shown.
class CStatusRecorder : public qel_CStatusBar {
public:
    CStatusRecorder() { mPrevious = Install(this); }
    ~CStatusRecorder() override { Install(mPrevious); }
    void SetText(qel_CHostWindow*, const char* text) override { shown = text; }
    std::string shown;

private:
    qel_CStatusBar* mPrevious = nullptr;
};

// Gives the page's menu commands to its target frame first, which passes them along its
// own target's chain, as the program's document window does.
class CRouteToTargetFrame : public qel_MEventHandler {
public:
    CRouteToTargetFrame(bdl_COverlapFrameContainer& page, qel_CHostWindow& window) : mPage(page), mWindow(window) {}
    bool ObeyCommand(const qel_CMenuEvent& event) override
    {
        bdl_CComponentFrame* target = mPage.GetTarget();
        return target != nullptr && target->GetEventDispatcher() != nullptr &&
               target->GetEventDispatcher()->RouteMenuCommand(kEventMenuCommand, event.GetRecord(), &mWindow, target);
    }

private:
    bdl_COverlapFrameContainer& mPage;
    qel_CHostWindow& mWindow;
};

// A collection of ten cases, x = 0 ... 9, in a 300 by 180 box on a page.
class VlEditFilterHandler : public vl_CPageTest {
protected:
    VlEditFilterHandler()
    {
        vl_RegisterEngineClasses();
        vl_RegisterCollectionLayer();
        icons.source.known[qel_CPushButtonView::kNormalFaceIcon] = 0xC0C0C0;
        icons.source.known[qel_CPushButtonView::kPressedFaceIcon] = 0x808080;
        icons.source.known[vl_CIconRegistry::kDefaultIconResource] = 0xFFD700;
        auto* command = new vl_CNewComponentCommand(&mDocument, &mDocument, &Page(), vl_CNewComponentCreator::kCollection,
                                                    "", qel_CRect(0, 0, 300, 180), 0);
        EXPECT_TRUE(command->Do(true));
        component = dynamic_cast<vl_CCollectionComponent*>(command->GetComponent());
        vl_CCollection& collection = component->GetCollectionContent()->GetCollection();
        vl_CAttributeReference x;
        collection.AddAttribute(x, "x", 0);
        collection.InsertCases(0, 10, 0);
        for (int32_t i = 0; i < 10; ++i)
            collection.SetNumber(i, x, i);
        frame = dynamic_cast<vl_CCollectionFrame*>(Page().FindFrameOfComponent(component));
        EXPECT_NE(frame, nullptr);
        frame->Expand(qel_CPoint(300, 180));
        // The box is the page's target, as after a click on it.
        Page().SetTarget(frame);
        mView->AdoptHandler(new CRouteToTargetFrame(Page(), mWindow));
        bar = frame != nullptr ? dynamic_cast<vl_CFormulaBarView*>(frame->GetFilterBar()) : nullptr;
        EXPECT_NE(bar, nullptr);
        mDocument.GetUndoHistory().Clear();
    }
    ~VlEditFilterHandler() override
    {
        RunDeferredCallbacks();
        // The engine's clipboard outlives the test otherwise; its trees live in pools
        // that go before the leak check at exit.
        MEClearEngineBuffers();
    }

    vl_CCaseDataFilter& Filter() const { return component->GetCollectionContent()->GetFilter(); }
    std::string FilterText() const
    {
        const auto* formula = dynamic_cast<const vl_CFilterFormula*>(Filter().GetFormula());
        return formula != nullptr ? std::string(formula->GetFormula().GetText()) : "(none)";
    }
    static std::string TextOf(const char* typed)
    {
        vl_CFormula formula;
        formula.TypeText(typed);
        return std::string(formula.GetText());
    }
    std::string UndoText()
    {
        qel_CString undo, redo;
        mDocument.GetUndoHistory().GetUndoRedoTexts(undo, redo);
        return std::string(undo);
    }
    bool Obey(qel_MEventHandler* handler, int32_t command)
    {
        return DeliverCommand(handler, qel_CMenuEvent(command, 0, 0, &mWindow));
    }
    // Adds the filter with the script's edit, as the Add Filter item and the edit it
    // starts do.
    void AddFilter(std::vector<Step> script)
    {
        editor.script.assign(script.begin(), script.end());
        ASSERT_TRUE(Obey(frame, kCmdToggleFilter));
        RunDeferredCallbacks();
    }

    vl_CMemoryPortFactory ports;
    CInstalledIconSource icons;
    CTestClipboard clipboard;
    CScriptedFormulaEditor editor;
    vl_CCollectionComponent* component = nullptr;
    vl_CCollectionFrame* frame = nullptr;
    vl_CFormulaBarView* bar = nullptr;
};

} // namespace

// Add Filter shows the bar along the bottom and opens "Edit Filter" on an empty formula
// once the item is done; OK filters the cases and the bar and the status line follow. The
// first Undo takes the formula back (all cases pass, the bar shows its placeholder), the
// second removes the filter; Redo brings both back.
TEST_F(VlEditFilterHandler, AddFilterEditsTheNewFilterAndUndoesInTwoSteps)
{
    CStatusRecorder status;
    ASSERT_TRUE(frame->UpdateStatusText(qel_CPoint(50, 50)));
    EXPECT_FALSE(bar->IsShown());
    AddFilter({Step::Type("x>2"), Step::OK()});

    ASSERT_EQ(editor.runs.size(), 1u);
    EXPECT_EQ(editor.runs[0].title, "Edit Filter");
    EXPECT_EQ(editor.runs[0].openedText, "");
    EXPECT_EQ(editor.runs[0].owner, &mWindow);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(Text(bar->GetFrameInSuper()), "0,160,300,180");
    EXPECT_EQ(Text(frame->GetScroller()->GetFrameInSuper()), "1,23,299,159");
    EXPECT_EQ(FilterText(), TextOf("x>2"));
    EXPECT_EQ(std::string(bar->GetFormula().GetText()), TextOf("x>2"));
    EXPECT_EQ(Filter().GetCaseCount(), 7);
    EXPECT_EQ(status.shown, "Cases: 10    Selected: 0    Filtered: 7    Attributes: 1");
    EXPECT_EQ(UndoText(), "&Undo Filter Change");

    mDocument.GetUndoHistory().Undo();
    EXPECT_TRUE(Filter().IsFilterOn());
    EXPECT_EQ(Filter().GetCaseCount(), 10);
    EXPECT_TRUE(bar->GetFormula().IsEmpty());
    EXPECT_EQ(status.shown, "Cases: 10    Selected: 0    Filtered: 10    Attributes: 1");
    EXPECT_EQ(UndoText(), "&Undo Add Filter");

    mDocument.GetUndoHistory().Undo();
    EXPECT_FALSE(Filter().IsFilterOn());
    EXPECT_FALSE(bar->IsShown());
    EXPECT_EQ(Text(frame->GetScroller()->GetFrameInSuper()), "1,23,299,179");

    mDocument.GetUndoHistory().Redo();
    mDocument.GetUndoHistory().Redo();
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(Filter().GetCaseCount(), 7);
    EXPECT_EQ(std::string(bar->GetFormula().GetText()), TextOf("x>2"));
}

// Cancelling the edit that Add Filter starts leaves the filter on with no formula, and a
// single undo step; Remove Filter and Add Filter again bring the kept formula back
// without an editor.
TEST_F(VlEditFilterHandler, CancellingANewFilterKeepsItOnWithoutAFormula)
{
    AddFilter({Step::Type("x>2"), Step::Cancel()});
    EXPECT_TRUE(Filter().IsFilterOn());
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(Filter().GetCaseCount(), 10);
    EXPECT_EQ(UndoText(), "&Undo Add Filter");

    editor.script = {Step::Type("x<4"), Step::OK()};
    ASSERT_TRUE(Obey(bar, 7171));
    ASSERT_EQ(Filter().GetCaseCount(), 4);
    ASSERT_TRUE(Obey(frame, kCmdToggleFilter));
    EXPECT_FALSE(bar->IsShown());
    EXPECT_EQ(UndoText(), "&Undo Remove Filter");
    AddFilter({});
    EXPECT_EQ(editor.runs.size(), 2u) << "a filter with a formula is not edited again";
    EXPECT_EQ(Filter().GetCaseCount(), 4);
    EXPECT_EQ(std::string(bar->GetFormula().GetText()), TextOf("x<4"));
}

// Editing the formula of a filter that holds x < 5 (five cases) from the bar's Edit
// Formula: each edit that applied a version is one "Filter Change", undone to x < 5 in
// the filter and the bar; an edit that applied nothing leaves no undo step.
TEST_F(VlEditFilterHandler, EditsTheFormulaInOneUndoableStep)
{
    struct SRow {
        const char* name;
        std::vector<Step> script;
        const char* result; // typed
        int32_t cases;
        bool changed;
    };
    const SRow rows[] = {
        {"typed, OK", {Step::Type("x>6"), Step::OK()}, "x>6", 3, true},
        {"applied, then cancelled", {Step::Type("x>7"), Step::Apply(), Step::Cancel()}, "x>7", 2, true},
        {"applied twice, then OK", {Step::Type("x>7"), Step::Apply(), Step::Type("x=1"), Step::OK()}, "x=1", 1, true},
        {"cancelled", {Step::Type("x>7"), Step::Cancel()}, "x<5", 5, false},
        {"cleared, OK", {Step::Type(""), Step::OK()}, "", 10, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        AddFilter({Step::Type("x<5"), Step::OK()});
        ASSERT_EQ(Filter().GetCaseCount(), 5);
        const int32_t steps = mDocument.GetUndoHistory().CountRecords();

        editor.script.assign(row.script.begin(), row.script.end());
        ASSERT_TRUE(Obey(bar, 7171));
        EXPECT_EQ(editor.runs.back().openedText, TextOf("x<5"));
        EXPECT_EQ(FilterText(), TextOf(row.result));
        EXPECT_EQ(std::string(bar->GetFormula().GetText()), TextOf(row.result));
        EXPECT_EQ(Filter().GetCaseCount(), row.cases);
        EXPECT_EQ(mDocument.GetUndoHistory().CountRecords(), steps + (row.changed ? 1 : 0));
        if (row.changed) {
            EXPECT_EQ(UndoText(), "&Undo Filter Change");
            mDocument.GetUndoHistory().Undo();
        }
        EXPECT_EQ(FilterText(), TextOf("x<5"));
        EXPECT_EQ(std::string(bar->GetFormula().GetText()), TextOf("x<5"));
        EXPECT_EQ(Filter().GetCaseCount(), 5);
        // Back to no filter for the next row.
        ASSERT_TRUE(Obey(frame, kCmdToggleFilter));
        mDocument.GetUndoHistory().Clear();
        Filter().SetFormula(std::make_unique<vl_CFilterFormula>());
    }
}

// The bar's own items: Clear and Cut empty the filter, Copy keeps it, Paste puts the
// copied formula back; each change is a "Filter Change" that undo takes back in the
// filter and the bar. Cut, Copy and Clear are off while the formula is empty.
TEST_F(VlEditFilterHandler, ClearsCutsCopiesAndPastesTheFilterFormula)
{
    AddFilter({Step::Type("x<3"), Step::OK()});
    const std::string typed = TextOf("x<3");

    ASSERT_TRUE(Obey(bar, 7174)); // Clear Formula
    EXPECT_EQ(Filter().GetCaseCount(), 10);
    EXPECT_TRUE(bar->GetFormula().IsEmpty());
    EXPECT_EQ(UndoText(), "&Undo Filter Change");
    mDocument.GetUndoHistory().Undo();
    EXPECT_EQ(FilterText(), typed);
    EXPECT_EQ(std::string(bar->GetFormula().GetText()), typed);

    ASSERT_TRUE(Obey(bar, 7175)); // Copy Formula
    EXPECT_EQ(Filter().GetCaseCount(), 3);
    ASSERT_TRUE(Obey(bar, 7172)); // Cut Formula
    EXPECT_EQ(Filter().GetCaseCount(), 10);
    EXPECT_FALSE(Obey(bar, 7174)) << "nothing to clear";
    EXPECT_FALSE(Obey(bar, 7175)) << "nothing to copy";
    ASSERT_TRUE(Obey(bar, 7173)); // Paste Formula
    EXPECT_EQ(Filter().GetCaseCount(), 3);
    EXPECT_FALSE(bar->GetFormula().IsEmpty());
    EXPECT_EQ(std::string(bar->GetFormula().GetText()), FilterText());
    EXPECT_EQ(UndoText(), "&Undo Filter Change");
    mDocument.GetUndoHistory().Undo();
    EXPECT_EQ(Filter().GetCaseCount(), 10);
    EXPECT_TRUE(bar->GetFormula().IsEmpty());

    EXPECT_FALSE(Obey(bar, 7164)) << "the attribute formula commands are not the filter's";
}

// The bar's copy of the formula resolves names as the filter does: an attribute of the
// collection is known, another name is not (the bar then warns).
TEST_F(VlEditFilterHandler, TheBarKnowsTheCollectionsAttributes)
{
    AddFilter({Step::Type("x>2"), Step::OK()});
    EXPECT_FALSE(bar->HasUnknownNames());
    editor.script = {Step::Type("qqq>2"), Step::OK()};
    ASSERT_TRUE(Obey(bar, 7171));
    EXPECT_TRUE(bar->HasUnknownNames());
    EXPECT_EQ(Filter().GetCaseCount(), 0) << "a formula whose names do not resolve lets no case pass";
}

// Adding or removing the filter of a collapsed box opens it to 300 by 250 first.
TEST_F(VlEditFilterHandler, TogglingACollapsedBoxOpensItFirst)
{
    frame->Collapse();
    ASSERT_TRUE(frame->IsCollapsed());
    AddFilter({Step::Type("x>2"), Step::OK()});
    EXPECT_FALSE(frame->IsCollapsed());
    EXPECT_EQ(frame->GetSize().x, 300);
    EXPECT_EQ(frame->GetSize().y, 250);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(Text(bar->GetFrameInSuper()), "0,230,300,250");
    EXPECT_EQ(Filter().GetCaseCount(), 7);
}

// A double click on the bar of a box whose corral was the target edits the filter.
TEST_F(VlEditFilterHandler, ADoubleClickOnTheBarEditsTheFilter)
{
    AddFilter({Step::Type("x>2"), Step::OK()});
    frame->GetCorralView()->BecomeTarget(true);
    ASSERT_FALSE(bar->IsTarget());
    editor.script = {Step::Type("x<2"), Step::OK()};
    const qel_CPoint at = bar->GetFrameInWindow().GetCenter();
    const qel_CMouseEvent click(kEventMouseDown, MouseRecord(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y)),
                                &mWindow, 2);
    EXPECT_TRUE(bar->HandleMouseDown(click));
    RunDeferredCallbacks();
    ASSERT_EQ(editor.runs.size(), 2u);
    EXPECT_EQ(editor.runs[1].openedText, TextOf("x>2"));
    EXPECT_EQ(Filter().GetCaseCount(), 2);
}

// The formula bar in a window whose text draws as solid boxes (6 pixels a byte, 12 high):
// where the formula, the placeholder and the unknown-name warning land, how tall the bar
// makes itself, what each mode does with clicks, its context menus and the notifications
// it passes on.
#include "vl_CFormulaBarView.h"

#include "ViewTestSupport.h"
#include "qel_BoxTextPort.h"
#include "qel_CFrameView.h"
#include "qel_CMenu.h"
#include "qel_CSystemEvent.h"
#include "qel_MEventHandler.h"
#include "qel_UDeferredCalls.h"
#include "quarlo_Resources.h"
#include "vl_CFormula.h"
#include "vl_EngineTestSupport.h"
#include "vl_NotificationRecorder.h"
#include "vl_ScriptedFormulaEditor.h"
#include "vl_TestCells.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const qel_CColor kWhite = qel_CColor::From8Bit(255, 255, 255);
const qel_CColor kBlack = qel_CColor::From8Bit(0, 0, 0);
const qel_CColor kRed = qel_CColor::From8Bit(255, 0, 0);

// A framework window over a box-text surface, at the screen's origin.
class CBoxTextWindow : public qel_CHostWindow {
public:
    CBoxTextWindow(int32_t width, int32_t height) : mPort(width, height) {}
    ~CBoxTextWindow() override { DeleteFrameView(); }
    qel_CGraphicsPort& GetWindowPort() override { return mPort; }
    qel_CPoint GlobalToLocal(const qel_CPoint& global) const override { return global; }
    qel_CPoint LocalToGlobal(const qel_CPoint& local) const override { return local; }
    bool IsFront() const override { return true; }
    void Select() override {}
    qel_CColor Pixel(int x, int y) const { return mPort.GetPixel(x, y); }

protected:
    void ScheduleUpdate() override {}

private:
    qel_CBoxTextPort mPort;
};

// Takes the commands that reach the window's target.
class CCommandTarget : public CPaintView {
public:
    explicit CCommandTarget(qel_CSuperView* superView) : CPaintView(superView, qel_CRect(0, 0, 2, 2), 0, kWhite)
    {
        canBeTarget = true;
    }
    bool ObeyCommand(const qel_CMenuEvent& event) override
    {
        commands.push_back(event.GetCommand());
        return true;
    }
    std::vector<int32_t> commands;
};

// A rectangle of the window as "left,top,right,bottom", or "none".
std::string Text(const qel_CRect& rect)
{
    if (rect.IsEmpty())
        return "none";
    const auto n = [](double v) { return std::to_string(static_cast<int>(v)); };
    return n(rect.left) + "," + n(rect.top) + "," + n(rect.right) + "," + n(rect.bottom);
}

class VlFormulaBarView : public ::testing::Test {
protected:
    VlFormulaBarView()
    {
        quarlo_RegisterResources();
        RunDeferredCallbacks();
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 500, 40)));
        target = new CCommandTarget(window.GetFrameView());
        target->BecomeTarget(false);
        table->caseCount = 3;
        table->columns["x"] = {vl_TestSupport::Real(1), vl_TestSupport::Real(2), vl_TestSupport::Real(3)};
    }
    ~VlFormulaBarView() override { RunDeferredCallbacks(); }

    // A formula over a namespace that knows the name x.
    vl_CFormula Typed(const char* text)
    {
        vl_CFormula formula(std::make_unique<vl_EngineTest::CTestNamespace>(table));
        formula.TypeText(text);
        return formula;
    }
    // A 480 by 20 bar at (10, 10).
    vl_CFormulaBarView* MakeBar(const vl_CFormula& formula, int32_t command = vl_CFormulaBarView::kFilterCommand,
                                vl_CFormulaBarView::EMode mode = vl_CFormulaBarView::EMode::kInWindow)
    {
        return new vl_CFormulaBarView(window.GetFrameView(), qel_CRect(10, 10, 490, 30),
                                      vl_CFormulaBarView::kFilterBarID, formula, command, mode);
    }
    void Remove(vl_CFormulaBarView* bar)
    {
        window.GetFrameView()->RemoveSubview(bar);
        delete bar;
    }
    // The smallest rectangle of the window's pixels in the colour.
    qel_CRect Extent(const qel_CColor& colour)
    {
        window.GetFrameView()->Invalidate();
        window.UpdateNow();
        qel_CRect extent;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 500; ++x)
                if (window.Pixel(x, y) == colour)
                    extent.Union(qel_CRect(x, y, x + 1, y + 1));
        return extent;
    }
    qel_CMouseEvent Click(int32_t count, bool context = false)
    {
        return qel_CMouseEvent(kEventMouseDown, MouseRecord(50, 20, 0, context ? kControlKey : 0), &window, count);
    }

    qel_CBoxTextPortFactory ports;
    qel_StInstalled<qel_MPortFactory> installedPorts{&ports};
    std::shared_ptr<vl_EngineTest::CTestNamespace::STable> table =
        std::make_shared<vl_EngineTest::CTestNamespace::STable>();
    CBoxTextWindow window{500, 40};
    CCommandTarget* target = nullptr;
};

} // namespace

// The bar at (10, 10, 490, 30) shows the formula as it reads, 6 pixels a character. The
// text starts 3 pixels in; a 12-pixel line sits
// centred in the 18 pixels inside the bar's edge (top 14), a placeholder at the top (11).
// The warning for an unknown name ("#Name not recognized#", 126 pixels) ends 2 pixels
// before the bar's right edge, but never starts closer than 6 pixels after the formula's
// width, and is cut at the bar's edge; only a filter bar shows it, and only when a name
// does not resolve.
TEST_F(VlFormulaBarView, DrawsTheFormulaThePlaceholderAndTheWarning)
{
    struct SRow {
        const char* name;
        const char* typed;
        int32_t command;
        const char* placeholder;
        const char* black;
        const char* red;
    };
    const SRow rows[] = {
        {"empty, no placeholder", "", vl_CFormulaBarView::kFilterCommand, "", "none", "none"},
        {"empty with a placeholder", "", vl_CFormulaBarView::kFilterCommand, "<new filter>", "13,11,85,23", "none"},
        {"a known name", "x", vl_CFormulaBarView::kFilterCommand, "<new filter>", "13,14,19,26", "none"},
        {"an unknown name", "y", vl_CFormulaBarView::kFilterCommand, "", "13,14,19,26", "362,14,488,26"},
        {"an unknown name in a formula strip", "y", vl_CFormulaBarView::kFormulaCommand, "", "13,14,19,26",
         "none"},
        // 62 characters, 372 pixels: the warning starts 378 pixels in and is cut at the edge.
        {"a long formula with an unknown name",
         "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy>2", vl_CFormulaBarView::kFilterCommand, "",
         "13,14,385,26", "388,14,490,26"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CFormula formula = Typed(row.typed);
        vl_CFormulaBarView* bar = MakeBar(formula, row.command);
        bar->SetPlaceholder(row.placeholder);
        EXPECT_EQ(Text(Extent(kBlack)), row.black) << bar->GetFormula().GetText();
        EXPECT_EQ(Text(Extent(kRed)), row.red);
        // The strip is white to its edges.
        EXPECT_EQ(window.Pixel(10, 10), kWhite);
        EXPECT_EQ(window.Pixel(489, 29), kWhite);
        Remove(bar);
    }
}

// A new formula replaces the bar's copy and is drawn; the caller's formula is not the
// bar's.
TEST_F(VlFormulaBarView, ShowsTheFormulaItIsGiven)
{
    vl_CFormula first = Typed("x");
    vl_CFormulaBarView* bar = MakeBar(first);
    first.TypeText(">2");
    EXPECT_EQ(Text(Extent(kBlack)), "13,14,19,26") << "the bar keeps its own copy";

    // "x>2", 3 characters.
    bar->SetFormula(Typed("x>2"));
    EXPECT_EQ(bar->GetFormula().GetText(), Typed("x>2").GetText());
    EXPECT_EQ(Text(Extent(kBlack)), "13,14,31,26");
    EXPECT_EQ(bar->GetPreferredSize().x, 4 + 18);

    bar->SetFormula(vl_CFormula());
    EXPECT_EQ(Text(Extent(kBlack)), "none");
    EXPECT_EQ(Text(qel_CRect(0, 0, bar->GetPreferredSize().x, bar->GetPreferredSize().y)), "0,0,4,4");
}

// The preferred size is (4, 4) plus the text's; FitHeight keeps the bottom edge and makes
// the bar 20 high for a one-line formula, or the super view's height when that is less.
TEST_F(VlFormulaBarView, FitsItsHeightBetweenTheLimits)
{
    struct SRow {
        const char* name;
        double superHeight;
        double top; // of a bar whose bottom is at the super view's bottom
    };
    const SRow rows[] = {
        {"room for the bar", 40, 20},
        {"exactly the bar", 20, 0},
        {"a super view lower than the bar", 12, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* super = new CPaintView(window.GetFrameView(), qel_CRect(0, 0, 240, row.superHeight), 0, kWhite);
        vl_CFormula formula = Typed("x");
        auto* bar = new vl_CFormulaBarView(super, qel_CRect(0, row.superHeight - 5, 240, row.superHeight),
                                           vl_CFormulaBarView::kFilterBarID, formula,
                                           vl_CFormulaBarView::kFilterCommand, vl_CFormulaBarView::EMode::kInWindow);
        EXPECT_EQ(bar->GetPreferredSize().x, 4 + 6);
        EXPECT_EQ(bar->GetPreferredSize().y, 4 + 12);
        bar->FitHeight();
        EXPECT_EQ(Text(bar->GetFrameInSuper()), "0," + std::to_string(static_cast<int>(row.top)) + ",240," +
                                                    std::to_string(static_cast<int>(row.superHeight)));
        window.GetFrameView()->RemoveSubview(super);
        delete super;
    }
}

// What each mode does with a click and a double click: only a bar that edits in the
// window acts, on a double click: it becomes the target and sends its command once the
// click is over, so that the command reaches the handler its owner installed on it; a
// passive bar leaves clicks to the views behind it.
TEST_F(VlFormulaBarView, ActsOnClicksAsItsModeSays)
{
    // Stands in for the owner's edit-formula handler.
    class CRecordingHandler : public qel_MEventHandler {
    public:
        explicit CRecordingHandler(std::vector<int32_t>& commands) : mCommands(commands) {}
        bool ObeyCommand(const qel_CMenuEvent& event) override
        {
            mCommands.push_back(event.GetCommand());
            return true;
        }

    private:
        std::vector<int32_t>& mCommands;
    };
    using EMode = vl_CFormulaBarView::EMode;
    struct SRow {
        const char* name;
        EMode mode;
        int32_t command;
        int32_t clicks;
        bool handled;
        std::vector<int32_t> commands;
    };
    const SRow rows[] = {
        {"in window, a click", EMode::kInWindow, vl_CFormulaBarView::kFilterCommand, 1, true, {}},
        {"in window, a double click", EMode::kInWindow, vl_CFormulaBarView::kFilterCommand, 2, true, {7171}},
        {"in window, a formula strip", EMode::kInWindow, vl_CFormulaBarView::kFormulaCommand, 2, true, {7164}},
        {"in window, no command", EMode::kInWindow, 0, 2, true, {}},
        {"display only", EMode::kDisplay, vl_CFormulaBarView::kFilterCommand, 2, true, {}},
        {"passive", EMode::kPassive, vl_CFormulaBarView::kFilterCommand, 2, false, {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        target->BecomeTarget(false);
        target->commands.clear();
        std::vector<int32_t> obeyed;
        vl_CFormulaBarView* bar = MakeBar(Typed("x>2"), row.command, row.mode);
        bar->AdoptHandler(new CRecordingHandler(obeyed));
        EXPECT_EQ(bar->HandleMouseDown(Click(row.clicks)), row.handled);
        EXPECT_TRUE(obeyed.empty()) << "not inside the click";
        RunDeferredCallbacks();
        EXPECT_EQ(obeyed, row.commands);
        EXPECT_TRUE(target->commands.empty());
        EXPECT_EQ(bar->IsTarget(), !row.commands.empty());
        Remove(bar);
    }
}

// A filter bar offers menu 2306 and a formula strip menu 2304, each opening with Edit
// Formula, and becomes the target first so that their commands reach its handler; a bar
// without a command offers none.
TEST_F(VlFormulaBarView, OffersTheMenuOfItsCommand)
{
    struct SRow {
        const char* name;
        int32_t command;
        std::vector<int32_t> items; // 0: a separator
    };
    const SRow rows[] = {
        {"filter bar", vl_CFormulaBarView::kFilterCommand, {7171, 0, 7172, 7175, 7173, 7174}},
        {"formula strip", vl_CFormulaBarView::kFormulaCommand, {7164}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        target->BecomeTarget(false);
        vl_CFormulaBarView* bar = MakeBar(Typed("x>2"), row.command);
        const std::unique_ptr<qel_CPopupMenu> menu = bar->CreateContextMenu(Click(1, true));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(bar->IsTarget());
        ASSERT_GE(menu->CountItems(), static_cast<int32_t>(1));
        EXPECT_EQ(menu->GetItemCommand(0), row.items[0]);
        if (row.items.size() > 1) {
            std::vector<int32_t> items;
            for (int32_t i = 0; i < menu->CountItems(); ++i)
                items.push_back(menu->GetItemCommand(i));
            EXPECT_EQ(items, row.items);
        }
        Remove(bar);
    }
    vl_CFormulaBarView* bar = MakeBar(Typed("x>2"), 0);
    EXPECT_EQ(bar->CreateContextMenu(Click(1, true)), nullptr);
}

// What the editor window tells the bar goes on to the bar's receivers; other codes do not.
TEST_F(VlFormulaBarView, PassesOnTheEditorsNotifications)
{
    vl_CFormulaBarView* bar = MakeBar(Typed("x>2"));
    vl_CNotificationRecorder heard(bar, {"EDac", "EDch", "EDcn", "EDde", "Cfch"});
    for (const char* code : {"EDch", "EDcn", "Cfch", "EDde", "EDac"}) {
        qel_CNotification notification(vl_CNotificationRecorder::CodeOf(code));
        bar->ReceiveNotification(notification);
    }
    EXPECT_EQ(heard.log, (std::vector<std::string>{"EDch", "EDcn", "EDde", "EDac"}));
    EXPECT_EQ(heard.senders, (std::vector<qel_MNotifier*>(4, bar)));
}

// Editing in the window: the editor opens on the bar's formula with the title, no prompt
// and no validator, Apply closing it as OK. Accepted, the bar takes the edited formula and
// its receivers hear 'EDac' twice (passed on from the window, then the bar's own);
// cancelled, the bar keeps its formula and they hear 'EDcn'.
TEST_F(VlFormulaBarView, EditsItsFormulaInTheEditorWindow)
{
    using Step = CScriptedFormulaEditor::Step;
    struct SRow {
        const char* name;
        std::vector<Step> script;
        bool accepted;
        const char* formula; // typed, for the text form the bar ends with
        std::vector<std::string> heard;
    };
    const SRow rows[] = {
        {"typed, then OK", {Step::Type("x>2"), Step::OK()}, true, "x>2", {"EDac", "EDac"}},
        {"typed, then Apply", {Step::Type("x<5"), Step::Apply()}, true, "x<5", {"EDac", "EDac"}},
        {"typed, then Cancel", {Step::Type("x<5"), Step::Cancel()}, false, "x", {"EDcn"}},
        {"OK untouched", {Step::OK()}, true, "x", {"EDac", "EDac"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CScriptedFormulaEditor editor;
        editor.script.assign(row.script.begin(), row.script.end());
        vl_CFormulaBarView* bar = MakeBar(Typed("x"));
        vl_CNotificationRecorder heard(bar, {"EDac", "EDcn"});
        EXPECT_EQ(bar->EditInWindow("Edit Filter"), row.accepted);
        ASSERT_EQ(editor.runs.size(), 1u);
        EXPECT_EQ(editor.runs[0].title, "Edit Filter");
        EXPECT_EQ(editor.runs[0].prompt, "");
        EXPECT_EQ(editor.runs[0].openedText, std::string(Typed("x").GetText()));
        EXPECT_FALSE(editor.runs[0].hadValidator);
        EXPECT_TRUE(editor.runs[0].applyCloses);
        EXPECT_EQ(std::string(bar->GetFormula().GetText()), std::string(Typed(row.formula).GetText()));
        EXPECT_EQ(heard.log, row.heard);
        EXPECT_EQ(bar->GetPreferredSize().x, 4 + 6.0 * bar->GetFormula().GetShownText().size());
        Remove(bar);
    }
}

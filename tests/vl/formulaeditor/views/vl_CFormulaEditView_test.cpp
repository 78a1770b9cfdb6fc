// The formula edit view driven as the window drives it: keys, keypad commands, function
// insertion, clicks, undo, the clipboard and pasted text, over a measuring port whose
// characters are half the text size wide.
#include "vl_CFormulaEditView.h"

#include "qel_CTextResource.h"
#include "qel_UServices.h"
#include "vl_CFormula.h"
#include "vl_EngineTestSupport.h"
#include "vl_MEEditing.h"
#include "vl_MEEntryPoints.h"
#include "vl_MEMeasuringPort.h"
#include "vl_StringListsTestSupport.h"
#include "vl_TestClipboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class CPorts : public MEPortFactory {
public:
    std::unique_ptr<MEPlatform> MakePort(qel_CGraphicsPort*) override { return std::make_unique<MEMeasuringPort>(); }
};

using EKey = vl_CFormulaEditView::EKey;

// A step of a script: text typed character by character, or one key.
struct SStep {
    std::string typed;
    EKey key = EKey::kTab;
    int32_t modifiers = 0;
};
SStep Type(std::string text) { return SStep{std::move(text)}; }
SStep Key(EKey key, int32_t modifiers = 0) { return SStep{{}, key, modifiers}; }

class VlFormulaEditView : public ::testing::Test {
protected:
    VlFormulaEditView()
    {
        formula = std::make_unique<vl_CFormula>(std::make_unique<vl_EngineTest::CTestNamespace>(table, this));
        view = std::make_unique<vl_CFormulaEditView>(*formula);
        view->SetFrame(400, 60);
        view->SetActive(true);
    }
    // The engine's copy is process-wide; what a test left there goes with it.
    ~VlFormulaEditView() override
    {
        view.reset();
        MEClearEngineBuffers();
    }

    void Run(const std::vector<SStep>& steps)
    {
        for (const SStep& step : steps) {
            if (step.typed.empty())
                view->HandleKey(step.key, step.modifiers);
            else
                for (const char c : step.typed)
                    view->TypeCharacter(static_cast<char32_t>(c), 0);
        }
    }
    // The text form of what the view holds, once the pending input is committed.
    std::string Text()
    {
        view->CommitInput();
        return std::string(view->GetFormulaText());
    }
    // The formula as typed from scratch. Nodes that the view wraps around a typed name
    // take over its text font, which their text shows as an empty attribute block "(**)";
    // both sides are compared without these.
    static std::string Typed(std::string_view typed)
    {
        vl_CFormula f;
        f.TypeText(typed);
        return Bare(std::string(f.GetText()));
    }
    static std::string Bare(std::string text)
    {
        for (size_t at = text.find("(**)"); at != std::string::npos; at = text.find("(**)"))
            text.erase(at, 4);
        return text;
    }

    // The test functions install texts of their own once; the program's are installed after.
    const bool functionsReady = (vl_EngineTest::Functions(), true);
    CPorts ports;
    qel_StInstalled<MEPortFactory> installedPorts{&ports};
    vl_CStringListsScope texts{{1169, 1344}, {21580}};
    std::shared_ptr<vl_EngineTest::CTestNamespace::STable> table = vl_EngineTest::MakeTable({{"x", {4, 5}}});
    std::unique_ptr<vl_CFormula> formula;
    std::unique_ptr<vl_CFormulaEditView> view;
};

// Each script typed into an empty view gives the formula the same keys give from scratch,
// and keys that only move the caret decide where the next characters go.
TEST_F(VlFormulaEditView, KeysBuildTheStructure)
{
    struct SCase {
        std::vector<SStep> steps;
        std::string same;
    } cases[] = {
        // Right leaves the exponent: "+1" is added to the power, not to the 2.
        {{Type("x^2"), Key(EKey::kRight), Type("+1")}, "x^2\v+1"},
        // Without it the 1 would go into the exponent.
        {{Type("x^2+1")}, "x^2+1"},
        {{Type("1/x"), Key(EKey::kRight), Type("+3")}, "1/x\v+3"},
        // Home goes to the front: the 3 is typed before the name, as a factor.
        {{Type("x+1"), Key(EKey::kHome), Type("3")}, "3x+1"},
        // Shift+Left selects the operand before the caret; typing replaces it.
        {{Type("2+3"), Key(EKey::kLeft, vl_CFormulaEditView::kShift), Type("8")}, "2+8"},
        // Backspace between operands takes the operand before the caret; at a prompt it
        // takes the operator with it.
        {{Type("2+3"), Key(EKey::kBackspace), Type("4")}, "2+4"},
        {{Type("2+"), Key(EKey::kBackspace), Type("*5")}, "2*5"},
        // Inside a quoted string Backspace takes one character.
        {{Type("\"abc"), Key(EKey::kBackspace), Type("d\"")}, "\"abd\""},
    };
    for (const SCase& c : cases) {
        view->SetFormula(vl_CFormula());
        Run(c.steps);
        EXPECT_EQ(Bare(Text()), Typed(c.same)) << c.same;
    }
}

TEST_F(VlFormulaEditView, HintFollowsTheCaretIntoExponentsAndDenominators)
{
    Run({Type("x^2")});
    EXPECT_EQ(view->GetHint(), 3);
    view->HandleKey(EKey::kRight, 0);
    EXPECT_EQ(view->GetHint(), 0);
    Run({Type("+1/y")});
    EXPECT_EQ(view->GetHint(), 4);
    // A view too narrow for the formula plus 16 pixels shows none.
    int32_t width = 0;
    int32_t height = 0;
    view->GetFormulaSize(width, height);
    ASSERT_GT(width, 0);
    view->SetFrame(width + 16, 60);
    EXPECT_EQ(view->GetHint(), 0);
    view->SetFrame(width + 17, 60);
    EXPECT_EQ(view->GetHint(), 4);
}

// A function from the browser wraps the selection, or gives a prompt for each argument it
// needs; a name nothing knows changes nothing.
TEST_F(VlFormulaEditView, InsertFunctionWrapsTheSelectionOrPrompts)
{
    view->InsertFunction("mean");
    EXPECT_TRUE(view->SelectFirstPrompt());
    Run({Type("x")});
    EXPECT_EQ(Bare(Text()), Typed("mean(x)"));

    view->SetFormula(vl_CFormula());
    Run({Type("x+1"), Key(EKey::kLeft, vl_CFormulaEditView::kShift), Key(EKey::kLeft, vl_CFormulaEditView::kShift),
         Key(EKey::kLeft, vl_CFormulaEditView::kShift)});
    view->InsertFunction("sqrt");
    const std::string before = Text();
    view->InsertFunction("noSuchFunction");
    EXPECT_EQ(Text(), before);

    view->SetFormula(vl_CFormula());
    Run({Type("x")});
    view->InsertFunction("maxOf");
    EXPECT_EQ(Bare(Text()), Typed("maxOf(x)"));
}

TEST_F(VlFormulaEditView, ShiftArrowsExtendTheSelectionForCut)
{
    CTestClipboard clipboard;
    qel_StInstalled<qel_MClipboardService> installed(&clipboard);
    Run({Type("2+3")});
    EXPECT_FALSE(view->CanCopy());
    view->HandleKey(EKey::kLeft, vl_CFormulaEditView::kShift);
    EXPECT_TRUE(view->CanCopy());
    view->Cut();
    Run({Type("7")});
    EXPECT_EQ(Bare(Text()), Typed("2+7"));
    // The cut operand comes back where the caret is.
    view->HandleKey(EKey::kLeft, vl_CFormulaEditView::kShift);
    qel_CString message;
    EXPECT_TRUE(view->Paste(message));
    EXPECT_EQ(Bare(Text()), Typed("2+3"));
}

TEST_F(VlFormulaEditView, UndoTogglesOneLevel)
{
    Run({Type("2+3")});
    const std::string typed = Text();
    view->HandleKey(EKey::kBackspace, 0);
    const std::string deleted = Text();
    ASSERT_NE(deleted, typed);
    ASSERT_TRUE(view->CanUndo());
    view->Undo();
    EXPECT_EQ(std::string(view->GetFormulaText()), typed);
    EXPECT_FALSE(view->CanUndo());
    ASSERT_TRUE(view->CanRedo());
    view->Redo();
    EXPECT_EQ(Text(), deleted);
}

// Text from outside is only read: a formula pastes at the selection, what does not read
// (or is too long) is refused with the unreadable-formula message and changes nothing.
TEST_F(VlFormulaEditView, PastedTextIsReadNeverRun)
{
    const std::string unreadable = std::string(qel_CTextResource(21580).GetText());
    ASSERT_FALSE(unreadable.empty());
    qel_CString message;
    EXPECT_TRUE(view->PasteText("x^2 + 1", message));
    EXPECT_EQ(Bare(Text()), Typed("x^2\v+1"));
    const std::string kept = Text();
    for (const std::string& bad : {std::string("2+#"), std::string("1\x1b" "2"), std::string(20000, '1')}) {
        message = "";
        EXPECT_FALSE(view->PasteText(bad, message));
        EXPECT_EQ(std::string(message), unreadable);
        EXPECT_EQ(Text(), kept);
    }
}

// Return with changes pending hands them over once; losing the focus hands over what is
// still pending and then says so.
TEST_F(VlFormulaEditView, ReturnAndFocusLossAcceptPendingChanges)
{
    struct CListener : qel_MReceiver {
        void ReceiveNotification(qel_CNotification& n) override { codes.push_back(n.GetCode()); }
        std::vector<qel_FourCC> codes;
    } listener;
    listener.ListenTo(view.get(), vl_CFormulaEditView::kAcceptCode);
    listener.ListenTo(view.get(), vl_CFormulaEditView::kDeactivatedCode);
    view->HandleKey(EKey::kReturn, 0);
    EXPECT_TRUE(listener.codes.empty());
    Run({Type("5")});
    view->HandleKey(EKey::kReturn, 0);
    view->HandleKey(EKey::kReturn, 0);
    Run({Type("1")});
    view->SetActive(false);
    const std::vector<qel_FourCC> expected{vl_CFormulaEditView::kAcceptCode, vl_CFormulaEditView::kAcceptCode,
                                           vl_CFormulaEditView::kDeactivatedCode};
    EXPECT_EQ(listener.codes, expected);
    vl_CFormula taken;
    view->GetFormula(taken);
    EXPECT_EQ(std::string(taken.GetText()), Typed("51"));
}

} // namespace

#include "vl_CFormulaEditWindow.h"

#include "vl_CFormula.h"
#include "vl_EngineTestSupport.h"
#include "vl_StringListsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Refuses every formula whose text form is listed, with the message "no <text>".
class CListValidator : public vl_CFormulaEditWindow::CFormulaValidator {
public:
    bool Validate(vl_CFormula& formula, qel_CString& message) override
    {
        asked.push_back(formula.GetText());
        for (const std::string& text : refused)
            if (formula.GetText() == text) {
                message = "no " + text;
                return false;
            }
        return true;
    }
    std::vector<std::string> refused;
    std::vector<std::string> asked;
};

std::string Typed(std::string_view typed)
{
    vl_CFormula formula;
    formula.TypeText(typed);
    return formula.GetText();
}

// Counts the window's 'EDac' and 'EDcn' and the text form each 'EDac' carried.
class CWindowListener : public qel_MReceiver {
public:
    explicit CWindowListener(vl_CFormulaEditWindow& window)
    {
        ListenTo(&window, vl_CFormulaEditWindow::kAppliedCode);
        ListenTo(&window, vl_CFormulaEditWindow::kCancelledCode);
    }
    void ReceiveNotification(qel_CNotification& notification) override
    {
        auto& window = static_cast<vl_CFormulaEditWindow&>(*notification.GetSender());
        if (notification.GetCode() == vl_CFormulaEditWindow::kAppliedCode)
            applied.push_back(window.GetFormula().GetText());
        else
            ++cancelled;
    }
    std::vector<std::string> applied;
    int cancelled = 0;
};

class VlFormulaEditWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        original = std::make_unique<vl_CFormula>(std::make_unique<vl_EngineTest::CTestNamespace>(table, this));
        original->TypeText("x+1");
    }

    // The test functions install texts of their own once; the program's are installed after.
    const bool functionsReady = (vl_EngineTest::Functions(), true);
    std::shared_ptr<vl_EngineTest::CTestNamespace::STable> table = vl_EngineTest::MakeTable({{"x", {4, 5}}});
    vl_CStringListsScope texts{{1170, 1408}, {21580}};
    std::unique_ptr<vl_CFormula> original;
    CListValidator validator;
};

// Every way of writing a formula into the window: its text form, as typed, blank; and what
// cannot be read or leaves an operand empty, which leaves the version as it was with the
// message of text 21580.
TEST_F(VlFormulaEditWindow, ReadsTextFormAndTypedText)
{
    const std::string unreadable = "This formula could not be read. Check what was typed for a missing operand or an unknown sign, then "
                                   "try again.";
    struct SRow {
        const char* name;
        std::string text;
        bool read;
        std::string expected;  // the typed form afterwards
    };
    const SRow rows[] = {
        {"text form", Typed("x*x"), true, "x*x"},
        {"typed", "2*x", true, "2x"},
        {"typed with spaces", "mean( x )", true, "mean(x)"},
        {"empty", "", true, ""},
        {"blank", " \t ", true, ""},
        {"a sign no key types", "x+}", false, "x+1"},
        {"broken text form", "plus[num[1,\"1\"]", false, "x+1"},
        // Typing keeps what it can, but an operand left empty is no formula.
        {"an open sum", "x*(2+", false, "x+1"},
        {"a sum without its last term", "x+", false, "x+1"},
        {"empty parentheses", "x*()", false, "x+1"},
        {"a text form with an empty operand", "plus[string[\"x\"],prompt[]]", false, "x+1"},
        {"an aggregate of nothing", "mean()", true, "mean()"},
        {"an aggregate's empty argument", "mean(,x>1)", true, "mean(,x>1)"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CFormulaEditWindow window(*original, "Formula for y", "y =", nullptr, false);
        EXPECT_EQ(std::string(window.GetFormulaText()), "x+1");
        qel_CString message = "before";
        EXPECT_EQ(window.SetFormulaText(row.text, message), row.read);
        EXPECT_EQ(std::string(window.GetFormulaText()), row.expected);
        EXPECT_EQ(std::string(message), row.read ? "before" : unreadable);
        // The version keeps resolving names over the caller's namespace.
        if (row.read && !row.expected.empty()) {
            EXPECT_EQ(window.GetFormula().GetNamespaceOwner(), original->GetNamespaceOwner());
        }
    }
    EXPECT_EQ(original->GetText(), Typed("x+1"));
}

// The editor opens with the formula as it reads, and taking that text back leaves the
// formula exactly as it was; the same text changed and changed back reads into the same
// formula too, also where typing needs the caret moved out of an exponent, a denominator or
// a root, or a tab between the boxes of an if.
TEST_F(VlFormulaEditWindow, OpensWithTheShownTextThatReadsBackTheSameFormula)
{
    const char* const typed[] = {"x^2\x0b+1", "(x+1)/2\x0b*x", "\u221Ax\x0b-1", "if(x>2\t\"big\"\t\"small\")",
                                 "mean(x)-x", "-(x+1)^2", "x^-2\x0b+x", "2^3^2\x0b\x0b*x"};
    for (const char* text : typed) {
        SCOPED_TRACE(text);
        vl_CFormula formula(*original);
        ASSERT_EQ(formula.TypeText(text), 0);
        vl_CFormulaEditWindow window(formula, "t", "p", nullptr, false);
        const std::string shown(window.GetFormulaText());
        EXPECT_EQ(shown, std::string(formula.GetShownText()));
        qel_CString message;
        ASSERT_TRUE(window.SetFormulaText(shown, message));
        EXPECT_EQ(std::string(window.GetFormula().GetText()), std::string(formula.GetText()));
        // Edited: emptied, then the shown text typed again, as a user would.
        ASSERT_TRUE(window.SetFormulaText("", message));
        ASSERT_TRUE(window.SetFormulaText(shown, message)) << std::string(message);
        EXPECT_EQ(std::string(window.GetFormula().GetText()), std::string(formula.GetText()));
    }
}

// A formula written on one line takes the usual reading: an exponent, a denominator and a
// root hold the one operand after them; the arguments of an if are its boxes.
TEST_F(VlFormulaEditWindow, ReadsAFormulaWrittenOnOneLine)
{
    struct SRow {
        const char* written;
        const char* keys;  // the same formula as typed key by key
    };
    const SRow rows[] = {
        {"x^2+1", "x^2\x0b+1"},
        {"x^(x+1)*2", "x^(x+1)\x0b*2"},
        {"x/2+1", "x/2\x0b+1"},
        {"1/mean(x)-x", "1/mean(x)\x0b-x"},
        {"x^-2+x", "x^-2\x0b+x"},
        {"2^3^2*x", "2^3^2\x0b\x0b*x"},
        {"\u221A(x+1)*2", "\u221A(x+1)\x0b*2"},
        {"if(x>2, \"big\", \"small\")", "if(x>2\t\"big\"\t\"small\")"},
        {"if(x>2; 1; x^2+1)", "if(x>2\t1\tx^2\x0b+1)"},
        {"mean(x)^2/2", "mean(x)^2\x0b/2\x0b"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.written);
        EXPECT_EQ(vl_CFormulaEditWindow::KeystrokesOf(row.written), row.keys);
        vl_CFormula expected(*original);
        ASSERT_EQ(expected.TypeText(row.keys), 0);
        vl_CFormulaEditWindow window(*original, "t", "p", nullptr, false);
        qel_CString message;
        ASSERT_TRUE(window.SetFormulaText(row.written, message)) << std::string(message);
        EXPECT_EQ(std::string(window.GetFormula().GetText()), std::string(expected.GetText()));
    }
}

TEST_F(VlFormulaEditWindow, ApplyValidatesAndStaysOpen)
{
    vl_CFormulaEditWindow window(*original, "t", "p", &validator, false);
    CWindowListener listener(window);
    validator.refused = {Typed("x")};
    qel_CString message;
    ASSERT_TRUE(window.SetFormulaText("x", message));
    EXPECT_FALSE(window.DoApply(message));
    EXPECT_EQ(std::string(message), "no " + Typed("x"));
    EXPECT_FALSE(window.DoOK(message));
    EXPECT_EQ(window.GetOutcome(), vl_CFormulaEditWindow::EOutcome::kOpen);
    EXPECT_TRUE(listener.applied.empty());

    ASSERT_TRUE(window.SetFormulaText("x*2", message));
    EXPECT_TRUE(window.DoApply(message));
    EXPECT_TRUE(message.empty());
    EXPECT_EQ(window.GetOutcome(), vl_CFormulaEditWindow::EOutcome::kOpen);
    EXPECT_EQ(listener.applied, std::vector<std::string>{Typed("x*2")});
    EXPECT_EQ(validator.asked.size(), 3u);

    // Cancel ends it; nothing is copied back, later buttons do nothing.
    window.DoCancel();
    EXPECT_EQ(window.GetOutcome(), vl_CFormulaEditWindow::EOutcome::kCancelled);
    EXPECT_EQ(listener.cancelled, 1);
    EXPECT_TRUE(window.DoOK(message));
    window.DoCancel();
    EXPECT_EQ(listener.cancelled, 1);
    EXPECT_EQ(listener.applied.size(), 1u);
    vl_CFormula result;
    EXPECT_FALSE(window.Finish(result));
    EXPECT_TRUE(result.IsEmpty());
}

TEST_F(VlFormulaEditWindow, OkAppliesOnceAndHandsTheFormulaBack)
{
    for (const bool applyCloses : {false, true}) {
        SCOPED_TRACE(applyCloses ? "Apply closes" : "OK");
        vl_CFormulaEditWindow window(*original, "t", "p", &validator, applyCloses);
        CWindowListener listener(window);
        qel_CString message;
        ASSERT_TRUE(window.SetFormulaText("x/2", message));
        // With applyCloses, Apply is OK.
        EXPECT_TRUE(applyCloses ? window.DoApply(message) : window.DoOK(message));
        EXPECT_EQ(window.GetOutcome(), vl_CFormulaEditWindow::EOutcome::kAccepted);
        EXPECT_EQ(listener.applied, std::vector<std::string>{Typed("x/2")});
        EXPECT_TRUE(window.DoApply(message));
        EXPECT_EQ(listener.applied.size(), 1u);
        vl_CFormula result;
        ASSERT_TRUE(window.Finish(result));
        EXPECT_EQ(result.GetText(), Typed("x/2"));
        EXPECT_DOUBLE_EQ(result.EvaluateReal(1), 2.5);
    }
}

TEST_F(VlFormulaEditWindow, WithoutValidatorEveryVersionIsTaken)
{
    vl_CFormulaEditWindow window(*original, "t", "p", nullptr, false);
    CWindowListener listener(window);
    qel_CString message;
    ASSERT_TRUE(window.SetFormulaText("x", message));
    EXPECT_TRUE(window.DoApply(message));
    EXPECT_TRUE(window.DoOK(message));
    EXPECT_EQ(listener.applied, (std::vector<std::string>{Typed("x"), Typed("x")}));
}

} // namespace

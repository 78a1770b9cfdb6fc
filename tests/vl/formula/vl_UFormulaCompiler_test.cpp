// The compiler's code for small trees, and its two scans.
#include "vl_UFormulaCompiler.h"

#include "vl_CFormula.h"
#include "vl_EngineConstants.h"
#include "vl_EngineTestSupport.h"
#include "vl_FormulaTestSupport.h"

#include "vl_MEExpression.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

namespace {

using namespace vl_EngineTest;

// The program as text: opcodes by number, pushes as "#value" (error values as "#eN").
std::string Listing(const vl_SCompiledCode& program)
{
    // Only the instructions of this one program are listed; a sub-program needs a call of its own.
    // The "#" keeps pushes apart from opcodes: a pushed 6 reads "#6", opcode 6 reads "6".
    std::string text;
    for (const vl_SInstruction& instruction : program.instructions) {
        if (!text.empty())
            text += ' ';
        if (instruction.opcode == opPushNumber) {
            const double x = instruction.GetNumber();
            // NaN is the one value unequal to itself, so x != x picks out the error values. They
            // must be split off before the cast, since converting NaN to an integer is undefined.
            // The cast drops fractions: 2.5 would show as "#2".
            text += x != x ? "#e" + std::to_string(GetNaNCode(x)) : "#" + std::to_string(static_cast<int64_t>(x));
        } else {
            text += std::to_string(instruction.opcode);
        }
    }
    return text;
}

// The formula stays a member because the tests go on reading its tree and namespace after Compile
// returns. The next Compile replaces it, so a root taken earlier must not be used again.
class VlFormulaCompilerTest : public ::testing::Test {
protected:
    // Compiles the formula text against a fresh namespace of the formula.
    std::unique_ptr<vl_SCompiledCode> Compile(const std::string& text)
    {
        formula = MakeFormula(table);
        formula->SetText(text);
        // A fatal gtest assertion cannot stand in a function that returns a value, so unread text
        // is reported here and compiling goes on.
        EXPECT_FALSE(formula->HasUnreadText()) << text;
        formula->GetNamespace().ResetCompilation();
        return vl_UFormulaCompiler::Compile(MEGetRoot(), formula->GetNamespace());
    }
    const MENode* MEGetRoot() const { return formula->GetExpression()->root; }

    std::shared_ptr<CTestNamespace::STable> table = MakeTable({{"x", {1, 2}}});
    std::unique_ptr<vl_CFormula> formula;
    const SFunctions& f = Functions();
};

const std::string kX = "string[\"x\"]";
std::string Num(int n) { return "num[" + std::to_string(n) + ",\"" + std::to_string(n) + "\"]"; }
TEST_F(VlFormulaCompilerTest, EmitsCodeInPostOrder)
{
    const std::string mean = "customfxn\"mean\"[id[" + kX + "]]";
    const std::string fn = std::to_string(f.mean);
    struct Row {
        const char* name;
        std::string text;
        std::string expected;
    };
    // Operands stand before their operator, and 62 closes the program. The sum of three pushes 2,
    // 3 and 4, then adds twice: 3 + 4 = 7, 2 + 7 = 9. A plain call pushes its arguments, their
    // count and the function number before 55; an empty box still pushes its error value but
    // counts as 0 arguments. An aggregate call pushes sub-program index, count, cache slot and
    // function number before 56. The #4 of the switch counts value, condition, result and the
    // result for no match.
    const Row rows[] = {
        {"empty formula", "prompt[]", "#e3 62"},
        {"sum of three", "plus[" + Num(2) + "," + Num(3) + "," + Num(4) + "]", "#2 #3 #4 6 6 62"},
        {"scientific notation", "sn[" + Num(2) + "," + Num(3) + "]", "#2 #3 #10 3 10 8 62"},
        {"name", kX, "#0 61 62"},
        {"text literals get entries of their own", "plus[string[q\"a\"],string[q\"a\"]]", "#0 61 #1 61 6 62"},
        {"other symbols emit nothing", "plus[" + Num(2) + ",char[alpha]]", "#2 6 62"},
        {"equal of three", "equal[" + Num(1) + "," + Num(1) + "," + Num(1) + "]", "#1 #1 #1 #e3 62"},
        {"list in sin", "sin[id[comma[" + Num(1) + "," + Num(2) + "]]]", "#1 #2 #e5 22 62"},
        {"plain call with a list", "customfxn\"maxOf\"[id[comma[" + Num(1) + "," + Num(2) + "]]]",
         "#1 #2 #2 #" + std::to_string(f.maxOf) + " 55 62"},
        {"call with an empty box", "customfxn\"argCount\"[id[prompt[]]]",
         "#e3 #0 #" + std::to_string(f.argCount) + " 55 62"},
        {"unregistered function", "customfxn\"none\"[id[" + Num(1) + "]]", "#1 #e1 62"},
        {"aggregate call", mean, "#0 #1 #0 #" + fn + " 56 62"},
        {"if", "if[id[" + kX + "]," + Num(1) + "," + Num(2) + "]", "#0 61 #1 #2 57 62"},
        {"switch", "switch[id[" + kX + "],lessthan[prompt[]," + Num(3) + "]," + Num(1) + "," + Num(2) + "]",
         "#0 61 59 60 #3 47 #1 #2 #4 58 62"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto program = Compile(row.text);
        EXPECT_EQ(Listing(*program), row.expected);
    }
}

TEST_F(VlFormulaCompilerTest, AggregateArgumentsBecomeSubPrograms)
{
    const std::string inner = "customfxn\"mean\"[id[" + kX + "]]";
    const std::string filter = "greaterthan[" + kX + "," + Num(1) + "]";
    // Written out: the mean of x + (-mean(x)) with the filter x > 1. The name x occurs three
    // times, which gives the identifier count at the end its meaning.
    const auto program = Compile("customfxn\"mean\"[id[comma[plus[" + kX + ",minus[" + inner + "]]," + filter + "]]]");
    // Fatal, because the lines below index both sub-programs.
    ASSERT_EQ(program->subPrograms.size(), 2u);
    const vl_SCompiledCode& value = *program->subPrograms[0];
    // The inner call has its own sub-program and the first cache slot; the outer the second.
    ASSERT_EQ(value.subPrograms.size(), 1u);
    EXPECT_EQ(Listing(*value.subPrograms[0]), "#0 61 62");
    // Sub-program indices are local to the program holding them, so the #0 after 61 means the
    // inner program of value, not of the outer one. 14 negates the inner mean and 6 adds it to x.
    EXPECT_EQ(Listing(value), "#0 61 #0 #1 #0 #" + std::to_string(f.mean) + " 56 14 6 62");
    EXPECT_EQ(Listing(*program->subPrograms[1]), "#0 61 #1 48 62");
    // From the left: sub-programs 0 and 1, count 2, cache slot 1, function number. Unlike the
    // indices, slots are numbered across the nested programs.
    EXPECT_EQ(Listing(*program), "#0 #1 #2 #1 #" + std::to_string(f.mean) + " 56 62");
    EXPECT_EQ(formula->GetNamespace().GetAggregateSlotCount(), 2);
    EXPECT_EQ(formula->GetNamespace().GetIdentifierCount(), 1) << "x has one entry";
}

TEST_F(VlFormulaCompilerTest, ScansForCasesAndAggregates)
{
    const std::string running = "customfxn\"runningSum\"[id[" + kX + "]]";
    const std::string mean = "customfxn\"mean\"[id[" + kX + "]]";
    const std::string switchWithBox =
        "switch[id[" + Num(1) + "],greaterthan[prompt[]," + Num(3) + "]," + Num(1) + "," + Num(2) + "]";
    struct Row {
        const char* name;
        std::string text;
        bool caseFree;
        bool promptInSwitch;
        bool aggregates;
        bool perCase;
    };
    // The mean hides the attribute inside it, so mean(x) + 1 is case-free, while runningSum(x) is
    // not. The unregistered function is case-free although its argument names x. An empty box
    // alone is not case-free; inside a switch it is, and promptInSwitch reports it.
    const Row rows[] = {
        {"attribute", "plus[" + kX + "," + Num(1) + "]", false, false, false, false},
        {"mean of the attribute", "plus[" + mean + "," + Num(1) + "]", true, false, true, false},
        {"per-case aggregate", running, false, false, true, true},
        {"per-case after a per-collection one", "plus[" + mean + "," + running + "]", false, false, true, true},
        {"empty box", "plus[prompt[]," + Num(1) + "]", false, false, false, false},
        {"empty box inside a switch", switchWithBox, true, true, false, false},
        {"call without arguments", "customfxn\"argCount\"[id[prompt[]]]", true, false, false, false},
        {"unregistered function", "customfxn\"none\"[id[" + kX + "]]", true, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Compile(row.text);
        // Starts as the opposite of the expected answer, so a scan that leaves it unwritten fails
        // the row.
        bool promptInSwitch = !row.promptInSwitch;
        EXPECT_EQ(vl_UFormulaCompiler::CheckCaseFree(MEGetRoot(), formula->GetNamespace(), promptInSwitch),
                  row.caseFree);
        if (row.caseFree) {
            EXPECT_EQ(promptInSwitch, row.promptInSwitch);
        }
        bool perCase = false;
        // The scan has to look past the first aggregate: in mean(x) + runningSum(x), stopping at
        // the mean would leave perCase false.
        EXPECT_EQ(vl_UFormulaCompiler::ClassifyAggregates(MEGetRoot(), perCase), row.aggregates);
        EXPECT_EQ(perCase, row.perCase);
    }
}

} // namespace

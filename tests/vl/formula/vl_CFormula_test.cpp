// Formulas typed or read from text, compiled and evaluated over a test namespace of cases.
#include "vl_CFormula.h"

#include "vl_CNotifyingNamespace.h"
#include "vl_EngineConstants.h"
#include "vl_EngineTestSupport.h"
#include "vl_FormulaTestSupport.h"
#include "vl_UFormulaMachine.h"
#include "vl_UFunctionQueries.h"
#include "vl_CEvaluationStack.h"

#include "qel_CDequeSink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UDateTime.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

namespace {

using namespace vl_EngineTest;
using vl_FormulaTest::Real;
using vl_FormulaTest::Units;

// Gives the value as text, so one string comparison covers numbers with units, truth values,
// missing values (an empty string) and errors (a message between # signs).
std::string Evaluate(vl_CFormula& formula, int32_t caseIndex)
{
    vl_CDataElement value;
    formula.EvaluateTo(value, caseIndex);
    return Shown(value);
}

// Four cases: x = 1..4, y = squares of 2..5, z with a missing second value, two dates a
// month apart.
class VlFormulaTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so a test may change the table or add names without
    // affecting the next one.
    void SetUp() override
    {
        table = MakeTable({{"x", {1, 2, 3, 4}}, {"y", {4, 9, 16, 25}}, {"z", {10, kMissingReal, 30, 40}}});
        double jan = 0;
        double feb = 0;
        // A date that cannot be built ends the setup here, before the columns d and e are filled.
        ASSERT_TRUE(qel_UDateTime::MakeDateValue(2024, 1, 1, jan));
        ASSERT_TRUE(qel_UDateTime::MakeDateValue(2024, 2, 1, feb));
        // The same date goes into all four cases, so rows using d or e do not depend on the case
        // index. From 1 January to 1 February is the 31 days that "e-d" expects.
        table->columns["d"] = std::vector<vl_CDataElement>(4, Real(jan, Units().date));
        table->columns["e"] = std::vector<vl_CDataElement>(4, Real(feb, Units().date));
        table->globals["g"] = Real(10);
    }

    // Shared with the formulas made from it: a value changed here after a formula exists is seen
    // by that formula, once any cached aggregate has been cleared.
    std::shared_ptr<CTestNamespace::STable> table;
};

// Typed formulas (classic punctuation; tab moves to the next box) evaluated for a case;
// covers precedence, units, dates, errors, conditionals, calls and aggregates with filters.
TEST_F(VlFormulaTest, EvaluatesTypedFormulas)
{
    // The case index counts from 0, so index 2 is the third case, where x is 3 and "2*x+3" gives
    // 9.
    struct Row {
        const char* name;
        const char* typed;
        int32_t caseIndex;
        const char* expected;
    };
    // Aggregates run over all four cases whatever the index. "mean(z)" is (10+30+40)/3, without
    // the missing value. "mean(x,y>9)" keeps x = 3 and 4. "mean(x,z>0)" loses the second case,
    // whose condition is missing, and gives (1+3+4)/3. In "count(x>2)" the comparison is the first
    // argument and not a filter, so all 4 cases count. "d+12h-d" groups as d+(12h-d), and hours
    // minus a date do not fit.
    const Row rows[] = {
        {"product before sum", "2+3*4", 0, "14"},
        {"parentheses first", "(2+3)*4", 0, "20"},
        {"power before minus", "-2^2", 0, "-4"},
        {"differences left to right", "10-4-3", 0, "3"},
        {"scientific notation", "1.5E3", 0, "1500"},
        {"factorial", "3!", 0, "6"},
        {"case attribute", "2*x+3", 2, "9"},
        {"implicit product", "2x", 3, "8"},
        {"global value", "g*x", 1, "20"},
        {"missing value passes on", "z+1", 1, ""},
        {"sum keeps the left unit", "3m+50cm", 0, "3.5 m"},
        {"units convert", "1km+1m", 0, "1.001 km"},
        {"unit times number", "3m*2", 0, "6 m"},
        {"units that do not mix", "1m+1s", 0, "#Units incompatible#"},
        {"date minus date is days", "e-d", 0, "31 day"},
        {"date plus hours", "(d+12h)-d", 0, "0.5 day"},
        {"sum groups from the right", "d+12h-d", 0, "#Units incompatible#"},
        {"date times a number", "d*2", 0, "#Type(s) incompatible#"},
        {"unknown name", "zz+1", 0, "#Name not recognized#"},
        {"text plus number", "\"a\"+1", 0, "#Type(s) incompatible#"},
        {"domain", "ln(0-1)", 0, "#Domain error#"},
        {"list in a one-operand function", "sin(1,2)", 0, "#Argument count error#"},
        {"empty box", "2+", 0, "#Format error#"},
        {"too many arguments", "maxOf(1,2,3,4)", 0, "#Argument count error#"},
        {"plain call", "maxOf(x,2.5)", 3, "4"},
        {"empty argument box passes none", "argCount()", 0, "0"},
        {"function throws type clash", "failWith(4)", 0, "#Type(s) incompatible#"},
        {"function throws count", "failWith(5)", 0, "#Argument count error#"},
        {"function throws anything", "failWith(7)", 0, "#Evaluation error#"},
        {"comparison", "x=2", 1, "true"},
        {"logic", "x>1&x<4", 3, "false"},
        {"true word", "TRUE", 0, "true"},
        {"if then", "if(x>2\t\"big\"\t\"small\")", 2, "big"},
        {"if else", "if(x>2\t\"big\"\t\"small\")", 1, "small"},
        {"if on a number", "if(x\t1\t2)", 0, "#Type(s) incompatible#"},
        {"if on a missing value", "if(z\t1\t2)", 1, ""},
        {"if with a list", "if(x>2,1,2)", 0, "#Argument count error#"},
        {"mean", "mean(x)", 0, "2.5"},
        {"mean skips missing values", "mean(z)", 0, "26.6667"},
        {"value minus mean", "x-mean(x)", 0, "-1.5"},
        {"mean with a filter", "mean(x,y>9)", 0, "3.5"},
        {"filter drops missing conditions", "mean(x,z>0)", 0, "2.66667"},
        {"fewer arguments: no filter", "count(x>2)", 0, "4"},
        {"count of cases", "count()", 1, "4"},
        {"count with a filter", "count(x,x>1)", 0, "3"},
        {"per-case aggregate", "runningSum(x)", 2, "6"},
        {"per-case aggregate with a filter", "runningSum(x,x>1)", 3, "9"},
        {"nested aggregate", "mean(x-mean(x))", 0, "0"},
        {"aggregate in an expression", "mean(x)*count()", 0, "10"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto formula = MakeFormula(table, row.typed);
        // The stored text is added to a failure message because it shows how the typed characters
        // were grouped into a tree.
        EXPECT_EQ(Evaluate(*formula, row.caseIndex), row.expected) << formula->GetText();
    }
}

// Trees read from formula text, for what typing does not build directly.
TEST_F(VlFormulaTest, EvaluatesFormulaText)
{
    // In formula text a bare quoted string is a name to look up; with a q before the quote it is
    // literal text, as in the results of the switch below.
    const std::string x = "string[\"x\"]";
    // The switched value comes first, then pairs of condition and result, then the result for no
    // match. prompt[] inside a condition stands for the switched value. With x = 4 the test 4>3
    // gives "big"; with x = 2 the first test fails and the plain 2 matches by equality; x = 1
    // matches neither and gives "other".
    const std::string sw = "switch[id[" + x + "],greaterthan[prompt[],num[3,\"3\"]],string[q\"big\"],num[2,\"2\"],"
                           "string[q\"two\"],string[q\"other\"]]";
    struct Row {
        const char* name;
        std::string text;
        int32_t caseIndex;
        const char* expected;
    };
    // "equal" takes two operands, so a third is a format error at evaluation although the text
    // reads well. An unknown function is likewise found at evaluation, as a name error.
    const Row rows[] = {
        {"pi", "times[num[2,\"2\"],char[pi]]", 0, "6.28319"},
        {"other symbols push nothing", "plus[num[2,\"2\"],char[alpha]]", 0, ""},
        {"switch: condition on the value", sw, 3, "big"},
        {"switch: equal value", sw, 1, "two"},
        {"switch: no match", sw, 0, "other"},
        {"equal of three", "equal[num[1,\"1\"],num[1,\"1\"],num[1,\"1\"]]", 0, "#Format error#"},
        {"unregistered function", "customfxn\"nothing\"[id[num[1,\"1\"]]]", 0, "#Name not recognized#"},
        {"square root", "sqrt[" + x + "]", 3, "2"},
        {"sum of three groups from the right", "plus[num[0.1,\"0.1\"],num[0.2,\"0.2\"],num[0.3,\"0.3\"]]", 0, "0.6"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto formula = MakeFormula(table);
        formula->SetText(row.text);
        // Unreadable text also evaluates to "#Format error#", so without this check the row "equal
        // of three" could pass for the wrong reason.
        ASSERT_FALSE(formula->HasUnreadText());
        EXPECT_EQ(Evaluate(*formula, row.caseIndex), row.expected);
    }
}

// Works with differences of a running count of aggregate computations, and shows which values are
// cached and which are read afresh from the table.
TEST_F(VlFormulaTest, ComputesAnAggregateOncePerPass)
{
    auto formula = MakeFormula(table, "x-mean(x)");
    const int32_t before = AggregateComputations();
    for (int32_t c = 0; c < 4; ++c)
        Evaluate(*formula, c);
    // The mean is computed for the first case and reused for the other three.
    EXPECT_EQ(AggregateComputations() - before, 1);
    // x is 4 in the last case and the mean of 1, 2, 3 and 4 is 2.5.
    EXPECT_EQ(Evaluate(*formula, 3), "1.5");

    // A new pass after the data changed recomputes.
    table->columns["x"][3] = Real(8);
    // The attribute is read anew as 8 while the mean is still the old 2.5, hence 5.5.
    EXPECT_EQ(Evaluate(*formula, 3), "5.5") << "the mean is cached until the pass ends";
    formula->ClearCachedValues();
    // With the cache cleared the mean of 1, 2, 3 and 8 is 3.5, so the result is 8-3.5.
    EXPECT_EQ(Evaluate(*formula, 3), "4.5");
    EXPECT_EQ(AggregateComputations() - before, 2);

    // A per-case aggregate computes every case in one evaluation.
    auto running = MakeFormula(table, "runningSum(x)");
    // Counted again from here, so the two computations of the mean above do not enter the result.
    const int32_t start = AggregateComputations();
    // The table still holds the changed column: 1+2+3+8 is 14. Asking for the last case first
    // fills the results for the earlier ones, which the next line reads without a new computation.
    EXPECT_EQ(Evaluate(*running, 3), "14");
    EXPECT_EQ(Evaluate(*running, 0), "1");
    EXPECT_EQ(AggregateComputations() - start, 1);
}

// Covers a cycle through two formulas (a needs b, b needs a) and a formula that refers to itself.
TEST_F(VlFormulaTest, ReportsCircularReferences)
{
    vl_CFormula* a = nullptr;
    auto fa = MakeFormula(table);
    auto fb = MakeFormula(table);
    auto fc = MakeFormula(table);
    a = fa.get();
    // The table holds plain pointers to formulas owned by the unique_ptrs above, so those must
    // live as long as anything is evaluated over this table. The names are entered before any text
    // is typed, so a, b and c are known when the formulas mention them.
    table->formulaAttributes["a"] = a;
    table->formulaAttributes["b"] = fb.get();
    table->formulaAttributes["c"] = fc.get();
    fa->TypeTextClassic("b+1");
    fb->TypeTextClassic("a*2");
    fc->TypeTextClassic("c+1");
    // The error arises inside the inner reference and travels outwards: adding 1 or multiplying by
    // 2 passes it on unchanged.
    EXPECT_EQ(Evaluate(*fa, 0), "#Circular reference#");
    EXPECT_EQ(Evaluate(*fc, 2), "#Circular reference#");

    // Without the cycle the same formulas evaluate, and the stack is back where it was.
    const size_t depth = vl_UFormulaMachine::GetOperandStack().Size();
    // Breaks the cycle by editing b alone; a is not retyped and has to pick up the new b through
    // the table.
    fb->TypeTextClassic("x*2");
    // In the second case x is 2, so b is 4 and a is 5. A leftover mark from the failed evaluation
    // would show here as another circular reference.
    EXPECT_EQ(Evaluate(*fa, 1), "5");
    // An operand left behind would not change this result but would pile up on the shared stack
    // with each evaluation.
    EXPECT_EQ(vl_UFormulaMachine::GetOperandStack().Size(), depth);
}

TEST_F(VlFormulaTest, StopsRunawayAggregateNesting)
{
    // f0 = mean(f1), f1 = mean(f2), ... : each level is one more aggregate call in progress.
    auto one = MakeTable({{"x", {1}}});
    std::vector<std::unique_ptr<vl_CFormula>> chain;
    // Makes and registers all 102 formulas, f0 to f101, before any is typed, because each one
    // refers to the next.
    for (int32_t i = 0; i <= 101; ++i) {
        chain.push_back(MakeFormula(one));
        one->formulaAttributes["f" + std::to_string(i)] = chain.back().get();
    }
    // f0 to f100 are means and f101 is the constant 7, so evaluating f0 needs 101 aggregate calls
    // inside one another.
    for (int32_t i = 0; i <= 101; ++i)
        chain[static_cast<size_t>(i)]->TypeTextClassic(i < 101 ? "mean(f" + std::to_string(i + 1) + ")" : "7");
    // The 101st nested call is cut off with the circular-reference error; the means above
    // it skip that error and come out empty.
    EXPECT_EQ(Evaluate(*chain[0], 0), "");
    // The count of calls in progress must return to zero even after a cut-off; otherwise later
    // evaluations would reach the limit too early.
    EXPECT_EQ(vl_UFunctionQueries::GetAggregateNesting(), 0);
    // The first evaluation may have left cached results in any formula of the chain, and an empty
    // mean kept from it would spoil the next check.
    for (auto& formula : chain)
        formula->ClearCachedValues();
    // Starting at f2 leaves the means f2 to f100, which is 99 calls. The table has a single case,
    // so each mean passes the 7 on unchanged.
    EXPECT_EQ(Evaluate(*chain[2], 0), "7") << "99 levels are allowed";
}

} // namespace

namespace {

using namespace vl_EngineTest;

// Streams in file order (big-endian).
constexpr bool kSwap = std::endian::native == std::endian::little;

// Returns the exact bytes a formula saves. Swapping on little-endian machines makes them the same
// on every host, so tests can compare them with literal bytes.
std::vector<uint8_t> Written(const vl_CFormula& formula)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, kSwap);
    formula.WriteTo(stream);
    const auto bytes = sink.GetBytes();
    // Copied into a vector because the sink ends with this function.
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Loads a formula from bytes in file order. When left is given it receives the number of bytes not
// consumed, which shows whether the reader stopped exactly at the end of the formula.
void ReadInto(vl_CFormula& formula, const std::vector<uint8_t>& bytes, size_t* left = nullptr)
{
    qel_CDequeSink sink;
    sink.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Reading starts at the sink's position, so it goes back to the first byte after the write.
    sink.SetPosition(0);
    qel_CReadStream stream(sink, kSwap);
    formula.ReadFrom(stream);
    if (left)
        *left = bytes.size() - static_cast<size_t>(sink.GetPosition());
}

// The five bytes are a four-byte tag of 0 and a one-byte text length of 0.
TEST(VlFormulaStream, EmptyFormulaIsTagAndEmptyText)
{
    auto formula = MakeFormula(MakeTable({{"x", {1}}}));
    EXPECT_TRUE(formula->IsEmpty());
    // An empty formula used as a condition lets every case through, as a filter that is not there
    // would.
    EXPECT_TRUE(formula->EvaluateCondition(0));
    EXPECT_EQ(Written(*formula), (std::vector<uint8_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(formula->GetStreamSize(), 5);
    EXPECT_TRUE(formula->IsValid(true));
}

TEST(VlFormulaStream, TextRoundTripsAndSizesMatch)
{
    auto table = MakeTable({{"x", {1, 2}}});
    auto formula = MakeFormula(table, "2*x+mean(x)");
    const std::vector<uint8_t> bytes = Written(*formula);
    EXPECT_EQ(static_cast<int32_t>(bytes.size()), formula->GetStreamSize());
    auto copy = MakeFormula(table);
    ReadInto(*copy, bytes);
    EXPECT_EQ(copy->GetText(), formula->GetText());
    // In the second case 2*2 plus the mean of 1 and 2 gives 5.5, so the copy read from the stream
    // also evaluates and does not just hold the text.
    EXPECT_EQ(Shown([&] { vl_CDataElement v; copy->EvaluateTo(v, 1); return v; }()), "5.5");

    // A text of 200 characters takes the long string form: 4 + 5 + 200 bytes.
    auto longFormula = MakeFormula(table);
    longFormula->SetText("string[q\"" + std::string(185, 'a') + "\"]");
    // The text set above has 196 characters: 9 before the letters, 185 letters and 2 after. The
    // stored form adds the four characters (**) before the q, which makes 200.
    ASSERT_EQ(longFormula->GetText().size(), 200u);
    EXPECT_EQ(Written(*longFormula).size(), 209u);
    EXPECT_EQ(longFormula->GetStreamSize(), 209);
}

TEST(VlFormulaStream, OtherTagGivesEmptyFormulaAndConsumesTheText)
{
    auto formula = MakeFormula(MakeTable({{"x", {1}}}), "x+1");
    // Tag 1, then a text of length 3, then one byte that belongs to whatever follows in the
    // stream.
    const std::vector<uint8_t> bytes = {0, 0, 0, 1, 3, 'a', 'b', 'c', 0xEE};
    size_t left = 0;
    ReadInto(*formula, bytes, &left);
    EXPECT_TRUE(formula->IsEmpty());
    // The text is skipped although it is not used. Were it left unread, the next object in the
    // file would start in the middle of it.
    EXPECT_EQ(left, 1u);
}

// Text that does not parse is kept character for character, so opening and saving a document does
// not lose it. Meanwhile the formula counts as neither empty nor valid.
TEST(VlFormulaStream, UnreadableTextIsKeptForSaving)
{
    auto table = MakeTable({{"x", {1}}});
    auto formula = MakeFormula(table);
    const std::string broken = "plus[string[\"x\"],num[";
    formula->SetText(broken);
    EXPECT_TRUE(formula->HasUnreadText());
    EXPECT_FALSE(formula->IsEmpty());
    EXPECT_EQ(formula->GetText(), broken);
    vl_CDataElement value;
    formula->EvaluateTo(value, 0);
    EXPECT_EQ(Shown(value), "#Format error#");
    EXPECT_FALSE(formula->IsValid(false));

    // Saved and read back, the text is still there; a later edit replaces it.
    auto reread = MakeFormula(table);
    ReadInto(*reread, Written(*formula));
    EXPECT_EQ(reread->GetText(), broken);
    // The copy constructor has to carry the kept text as well, since there is no tree to copy it
    // from.
    vl_CFormula copy(*reread);
    EXPECT_EQ(copy.GetText(), broken);
    // Typing replaces the kept text and clears the unread state; with x = 1 the new formula gives
    // 2.
    reread->TypeTextClassic("x+1");
    EXPECT_FALSE(reread->HasUnreadText());
    reread->EvaluateTo(value, 0);
    EXPECT_EQ(Shown(value), "2");

    // Nested beyond the reader's limits: kept the same way.
    std::string deep;
    for (int i = 0; i < 1100; ++i)
        deep += "id[";
    formula->SetText(deep);
    EXPECT_EQ(formula->GetText(), deep);
}

// Formulas typed by the user: the typed form retypes into the same tree (the same formula
// text), and its reading form is what lists and tables show. Covers sums and differences,
// products (implicit after a number; after a name with "*", whose parentheses would read
// as a call), fractions, powers and roots, where the caret has to leave
// an exponent, denominator or root before more follows, unary minus and factorial,
// parentheses kept as typed, comparisons and logic, calls of functions with empty or
// several arguments, nested calls, if, text literals, numbers as typed, units and pi.
TEST_F(VlFormulaTest, TypedTextRebuildsTheFormula)
{
    struct Row {
        const char* typed;
        const char* keys;  // GetTypedText
        const char* shown; // GetShownText
    };
    // In typed text a tab moves to the next box of an if, and character 11 moves out of an
    // exponent, denominator, root or absolute value. The shown form drops character 11 and writes
    // a tab as a comma and a space. Where dropping it would mislead, the shown form adds
    // parentheses, as in "(x^2)!". A caret after a product raises the whole product, so "a*b^2" is
    // shown as "(a*b)^2".
    const Row rows[] = {
        // No function of these tests is named sqrt, and no attribute: the call of a function
        // of that name, which the formula reports as not recognized.
        {"2*x+sqrt(y)", "2x+sqrt(y)", "2x+sqrt(y)"},
        {"x-mean(x)", "x-mean(x)", "x-mean(x)"},
        {"-(a+b)^2", "-(a+b)^2", "-(a+b)^2"},
        {"if(x>2\t\"big\"\t\"small\")", "if(x>2\t\"big\"\t\"small\")", "if(x>2, \"big\", \"small\")"},
        {"count()", "count()", "count()"},
        {"mean(x)", "mean(x)", "mean(x)"},
        {"maxOf(x,2.5)", "maxOf(x,2.5)", "maxOf(x,2.5)"},
        {"maxOf(1,maxOf(2,3))", "maxOf(1,maxOf(2,3))", "maxOf(1,maxOf(2,3))"},
        {"mean(x,y>9)", "mean(x,y>9)", "mean(x,y>9)"},
        {"count(,x>1)", "count(,x>1)", "count(,x>1)"},
        {"a/b", "a/b", "a/b"},
        {"(a+b)/(c-d)", "(a+b)/(c-d)", "(a+b)/(c-d)"},
        {"a-b-c", "a-b-c", "a-b-c"},
        {"a-(b-c)", "a-(b-c)", "a-(b-c)"},
        {"a*(b+c)", "a*(b+c)", "a*(b+c)"},
        {"height*(2+3)", "height*(2+3)", "height*(2+3)"},
        {"2x", "2x", "2x"},
        {"x^2^3", "x^2^3", "x^2^3"},
        {"(x^2)^3", "(x^2)^3", "(x^2)^3"},
        {"3!", "3!", "3!"},
        {"x=2", "x=2", "x=2"},
        {"x>1&x<4", "x>1&x<4", "x>1&x<4"},
        {"x>2 or x<1", "x>2 or x<1", "x>2 or x<1"},
        {"~a", "~a", "~a"},
        {"~(a&b)", "~(a&b)", "~(a&b)"},
        {"x^(1/2)", "x^(1/2)", "x^(1/2)"},
        {"1.5E3", "1.5E3", "1.5E3"},
        {"1E-3", "1E-3", "1E-3"},
        {"3m+50cm", "3m+50cm", "3m+50cm"},
        {"x*1m", "x*1m", "x*1m"},
        {"sin(x)", "sin(x)", "sin(x)"},
        {"ln(x+1)", "ln(x+1)", "ln(x+1)"},
        {"exp(-x)", "exp(-x)", "exp(-x)"},
        {"\"t\"", "\"t\"", "\"t\""},
        {"\"\"", "\"\"", "\"\""},
        {"1+\"t\"", "1+\"t\"", "1+\"t\""},
        {"a-b+c", "a-b+c", "a-b+c"},
        {"-a", "-a", "-a"},
        {"--a", "--a", "--a"},
        {"a*-b", "a*-b", "a*-b"},
        {"a/b\x0b/c", "a/b\x0b/c", "a/b/c"},
        {"a/(b/c)", "a/(b/c)", "a/(b/c)"},
        {"(a)", "(a)", "(a)"},
        {"((a+b))", "((a+b))", "((a+b))"},
        {"x^-1\x0b+1", "x^-1\x0b+1", "x^-1+1"},
        {"x^2\x0b+1", "x^2\x0b+1", "x^2+1"},
        {"\u221Ax\x0b+1", "\u221Ax\x0b+1", "\u221Ax+1"},
        {"\u221A(x+1)", "\u221A(x+1)", "\u221A(x+1)"},
        {"5!\x0b+1", "5!+1", "5!+1"},
        {"x^2\x0b!", "x^2\x0b!", "(x^2)!"},
        {"-a!", "-a!", "-a!"},
        {"\u03C0*r^2", "\u03C0*r^2", "(\u03C0*r)^2"},
        {"2.50", "2.50", "2.50"},
        {".5", "0.5", "0.5"},
        {"x_1", "x_1", "x_1"},
        {"a/b\x0b*c", "a/b\x0b*c", "a/b*c"},
        {"a*b/c", "a*b/c", "a*b/c"},
        {"-a/b", "-a/b", "-a/b"},
        {"(-a)/b", "(-a)/b", "(-a)/b"},
        {"|x\x0b+1", "|x\x0b+1", "|x|+1"},
        {"a=b=c", "a=b=c", "a=b=c"},
        {"if(x\t\t)", "if(x\t\t)", "if(x, , )"},
        {"x-(-1)", "x-(-1)", "x-(-1)"},
        {"2(x+1)", "2(x+1)", "2(x+1)"},
        {"1.5E3\x0b+1", "1.5E3\x0b+1", "1.5E3+1"},
        {"(x+1)^2\x0b/4", "(x+1)^2\x0b/4", "(x+1)^2/4"},
        {"sin(x)^2", "sin(x)^2", "sin(x)^2"},
        {"x^y^z\x0b\x0b+1", "x^y^z\x0b\x0b+1", "x^y^z+1"},
        {"a+b^2", "a+b^2", "a+b^2"},
        {"a*b^2", "a*b^2", "(a*b)^2"},
        {"sin(x^2)", "sin(x^2)", "sin(x^2)"},
        {"f(x)", "f(x)", "f(x)"},
        {"x(y)", "x*(y)", "x*(y)"},  // an attribute before the parenthesis multiplies it
        {"(x^2\x0b+1)^3", "(x^2\x0b+1)^3", "(x^2+1)^3"},
        {"\"a\"\"b\"", "\"a\"*\"b\"", "\"a\"*\"b\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        auto formula = MakeFormula(table);
        // The return value counts rejected characters; with any rejected, the tree would not be
        // the one the row describes.
        ASSERT_EQ(formula->TypeText(row.typed), 0);
        EXPECT_EQ(std::string(formula->GetTypedText()), row.keys);
        EXPECT_EQ(std::string(formula->GetShownText()), row.shown);
        auto retyped = MakeFormula(table);
        EXPECT_EQ(retyped->TypeText(std::string(formula->GetTypedText())), 0);
        // The stored texts are compared because they spell out the tree. If the typed form of
        // "x^2\x0b+1" lost its character 11, the 1 would land in the exponent and the two texts
        // would differ.
        EXPECT_EQ(std::string(retyped->GetText()), std::string(formula->GetText()));
    }
}

// Trees read from formula text rather than typed: parentheses where the structure needs
// them though the tree has no fence, and the stored form for what no key types.
TEST_F(VlFormulaTest, TypedTextOfStoredTrees)
{
    const std::string a = "string[\"a\"]", b = "string[\"b\"]", c = "string[\"c\"]", two = "num[2,\"2\"]";
    struct Row {
        const char* name;
        std::string stored;
        std::string keys;
    };
    // None of the first six trees holds a parenthesis node, so the writer has to add the
    // parentheses from the structure. Where no keys can produce a part, its stored form stands in
    // for that part alone, as in "2+leq[...]". Names and texts come out there with the (**) mark
    // even though it was not in the text that was set.
    const Row rows[] = {
        {"sum in a product", "times[" + a + ",plus[" + b + "," + c + "]]", "a*(b+c)"},
        {"sum negated", "minus[plus[" + a + "," + b + "]]", "-(a+b)"},
        {"sum as base", "power[plus[" + a + "," + b + "]," + two + "]", "(a+b)^2"},
        {"product in a product", "times[" + a + ",times[" + b + "," + c + "]]", "a*(b*c)"},
        {"fraction after a factor", "times[" + a + ",over[" + b + "," + c + "]]", "a*(b/c)"},
        {"difference as a term", "plus[" + a + ",minus[plus[" + b + "," + c + "]]]", "a-(b+c)"},
        {"no key types less-or-equal", "plus[" + two + ",leq[" + a + "," + b + "]]",
            "2+leq[string[(**)\"a\"],string[(**)\"b\"]]"},
        {"no key types alpha", "times[" + two + ",char[alpha]]", "2*char[alpha]"},
        {"text with a quote", "string[q\"say \"\"hi\"\"\"]", "string[(**)q\"say \"\"hi\"\"\"]"},
        {"name with a space", "plus[string[\"my x\"]," + two + "]", "string[(**)\"my x\"]+2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto formula = MakeFormula(table);
        formula->SetText(row.stored);
        // Unread text would be returned as kept, and the row would then say nothing about writing
        // a tree.
        ASSERT_FALSE(formula->HasUnreadText());
        EXPECT_EQ(std::string(formula->GetTypedText()), row.keys);
    }

    auto empty = MakeFormula(table);
    EXPECT_EQ(std::string(empty->GetTypedText()), "");
    EXPECT_EQ(std::string(empty->GetShownText()), "");
    auto broken = MakeFormula(table);
    broken->SetText("plus[num[1");
    EXPECT_EQ(std::string(broken->GetShownText()), "plus[num[1") << "a text that does not read is shown as kept";

    // Deeper than the writer goes: the stored form of the whole tree.
    std::string deep = "num[1,\"1\"]";
    for (int i = 0; i < 450; ++i)
        deep = "id[" + deep + "]";
    auto nested = MakeFormula(table);
    nested->SetText(deep);
    // Compared with GetText and not with the string that was set, because the stored form may
    // differ from it, as the (**) mark in names does.
    EXPECT_EQ(std::string(nested->GetTypedText()), std::string(nested->GetText()));
    // Puts another operator on top, to check that the reading form also falls back for the whole
    // tree and not just for the deep part.
    deep = "minus[" + deep + "]";
    nested->SetText(deep);
    EXPECT_EQ(std::string(nested->GetShownText()), std::string(nested->GetText()));
}



// A copy has its own expression and its own namespace object, while both still read the same table
// of values.
TEST(VlFormulaContent, CopiesCompileSeparately)
{
    auto table = MakeTable({{"x", {1, 2}}, {"y", {5, 6}}});
    auto formula = MakeFormula(table, "x*10");
    vl_CFormula copy(*formula);
    EXPECT_EQ(copy.GetText(), formula->GetText());
    EXPECT_EQ(copy.EvaluateReal(1), 20);
    formula->TypeTextClassic("y");
    EXPECT_EQ(formula->EvaluateReal(1), 6);
    // Still x*10 with x = 2: editing the original must not reach the copy's expression.
    EXPECT_EQ(copy.EvaluateReal(1), 20);
    // Self-assignment has to leave the expression intact; an assignment that cleared the target
    // first would lose it.
    copy = copy;
    EXPECT_EQ(copy.EvaluateReal(0), 10);
    copy = *formula;
    // The copy now follows the original's new text, y, which is 5 in the first case.
    EXPECT_EQ(copy.EvaluateReal(0), 5);
    EXPECT_NE(&copy.GetNamespace(), &formula->GetNamespace());
}

TEST(VlFormulaContent, TypingCountsRejectedCharacters)
{
    auto formula = MakeFormula(MakeTable({{"x", {1, 2}}}));
    // The # is dropped and counted, and typing goes on after it, which leaves x+1.
    EXPECT_EQ(formula->TypeTextClassic("x#+1"), 1);
    EXPECT_EQ(formula->EvaluateReal(1), 3);
    // Character 11 moves out of the exponent.
    EXPECT_EQ(formula->TypeTextClassic("x^2\x0b+1"), 0);
    // 2^2+1 is 5. Had the caret stayed in the exponent, the result would be 2^(2+1), which is 8.
    EXPECT_EQ(formula->EvaluateReal(1), 5);
}

TEST(VlFormulaContent, UnboundNamesBindOnceDefined)
{
    auto table = MakeTable({{"x", {1, 2}}});
    auto formula = MakeFormula(table, "w+x");
    EXPECT_TRUE(formula->HasUnboundNames());
    vl_CDataElement value;
    formula->EvaluateTo(value, 0);
    EXPECT_EQ(Shown(value), "#Name not recognized#");
    // Adding the name to the table does not bind it by itself; the rebinding below does that.
    table->globals["w"] = vl_FormulaTest::Real(100);
    // Returns true when a name was newly bound. The second call finds nothing left to bind and
    // returns false.
    EXPECT_TRUE(formula->GetNamespace().RebindIdentifiers());
    EXPECT_FALSE(formula->GetNamespace().RebindIdentifiers());
    EXPECT_FALSE(formula->HasUnboundNames());
    // 100 plus 2 in the second case, so the name error from the earlier evaluation is not kept.
    EXPECT_EQ(formula->EvaluateReal(1), 102);
}

TEST(VlFormulaContent, ValidityAndAggregateFlags)
{
    auto table = MakeTable({{"x", {1, 2}}});
    struct Row {
        const char* name;
        const char* typed;
        bool caseFree;
        bool aggregates;
        bool perCase;
    };
    // A formula stands without a case when its value is the same for all of them. A mean turns the
    // attribute x into one value, while runningSum still gives one value per case. "1+" refers to
    // no case either, but its empty box makes it invalid.
    const Row rows[] = {
        {"attribute", "x+1", false, false, false},
        {"mean of an attribute", "mean(x)+1", true, true, false},
        {"per-case aggregate", "runningSum(x)", false, true, true},
        {"empty box", "1+", false, false, false},
        {"constants", "2*3", true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto formula = MakeFormula(table, row.typed);
        EXPECT_EQ(formula->IsValid(false), row.caseFree);
        EXPECT_EQ(formula->UsesAggregates(), row.aggregates);
        EXPECT_EQ(formula->UsesPerCaseAggregates(), row.perCase);
    }
}

TEST(VlFormulaContent, FillsAndExpandsPlaceholders)
{
    auto table = MakeTable({{"x", {1, 2}}, {"y", {3, 4}}});
    auto formula = MakeFormula(table);
    formula->SetText("customfxn\"maxOf\"[id[comma[prompt[],prompt[]]]]");
    // Index 1 picks the second of the two prompts, counting from 0, and the return value is the
    // number filled.
    EXPECT_EQ(formula->FillPlaceholders("y", 1), 1);
    // With -1 the prompt that is still open gets filled, here the first, so the text "t" ends up
    // before y in the check below.
    EXPECT_EQ(formula->FillPlaceholders("\"t\"", -1), 1);
    EXPECT_EQ(formula->GetText(), "customfxn\"maxOf\"[id[comma[string[(**)q\"t\"],string[(**)\"y\"]]]]");
    // No prompt is left, so nothing is filled and the arguments stay as they are.
    EXPECT_EQ(formula->FillPlaceholders("x", -1), 0);

    auto call = MakeFormula(table);
    call->SetText("customfxn\"mean\"[id[prompt[]]]");
    EXPECT_EQ(call->FillPlaceholders("x", 0), 1);
    // The filled call is evaluated without retyping: the mean of 1 and 2.
    EXPECT_EQ(call->EvaluateReal(0), 1.5);
    EXPECT_EQ(MakeFormula(table)->FillPlaceholders("x", -1), 0) << "an empty formula stays empty";
}

// A namespace that announces renames, as the document's namespaces do.
class CRenamingNamespace : public vl_CNotifyingNamespace {
public:
    // Copies the object as its own type through a base pointer; the caller owns the result.
    vl_CNamespace* Clone() const override { return new CRenamingNamespace(*this); }
};

TEST(VlFormulaContent, FollowsRenamesOfItsNamespace)
{
    vl_CFormula formula(std::make_unique<CRenamingNamespace>());
    formula.SetText("plus[string[\"old\"],num[1,\"1\"]]");
    vl_CNamespaceNotification rename("old", "new");
    // The cast is valid because the formula was built with this type of namespace and Clone keeps
    // the type.
    static_cast<CRenamingNamespace&>(formula.GetNamespace()).Broadcast(rename);
    // The rename changes the name inside the tree without the formula being typed again, and the
    // number beside it stays as it was.
    EXPECT_EQ(formula.GetText(), "plus[string[(**)\"new\"],num[1,\"1\"]]");
}

TEST(VlFormulaContent, RecordsDependenciesOfItsOwner)
{
    // Declared first and so destroyed last: the formulas below still find the graph when they are
    // destroyed.
    CRecordingGraph graph;
    auto table = MakeTable({{"x", {1, 2}}});
    table->globals["g"] = vl_FormulaTest::Real(3);
    auto formula = MakeFormula(table);
    int owner = 0;
    // The owner is set before the formula is typed and prepared, so the dependencies have someone
    // to be recorded for.
    formula->GetNamespace().SetOwnerReference(&owner, "Result");
    formula->TypeTextClassic("x+g+5m+\"t\"");
    formula->PrepareForEvaluation();
    EXPECT_EQ(graph.events, (std::vector<std::string>{"+x", "+g"})) << "constants and units record nothing";
    graph.events.clear();
    formula->SetChanged();
    formula->PrepareForEvaluation();
    // After a change the old dependencies are removed before the new ones are added, even when
    // both sets are the same. Adding first would let the removal delete the new records.
    EXPECT_EQ(graph.events, (std::vector<std::string>{"-x", "-g", "+x", "+g"}));

    graph.events.clear();
    formula->SetTrackDependencies(false);
    formula->SetChanged();
    formula->PrepareForEvaluation();
    // With tracking off, neither removals nor additions are recorded.
    EXPECT_TRUE(graph.events.empty());

    auto other = MakeFormula(table, "x");
    formula->CopyExpression(*other);
    // Copying an expression blocks recording and then lifts the block again; a block left in place
    // would silence the graph for later formulas.
    EXPECT_EQ(graph.blockHistory, (std::vector<bool>{true, false}));
}

} // namespace

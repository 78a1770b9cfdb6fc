// Attribute formulas of a collection computed in runs of consecutive cases: whatever the
// order in which values are read, each case has the value (or error value) that evaluating
// the formula for that case alone gives; a run that fails for one case is taken case by
// case; chains compute each case once; cycles stay circular; sorted cases are computed at
// their places.
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseIterator.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CCollectionOrder.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CFormulaFunction.h"
#include "vl_CFunctionRegistry.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_EngineTestSupport.h"
#include "vl_FormulaTestSupport.h"
#include "vl_UFormulaOperators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The longest run of cases a formula is computed in; the collection holds more than two.
constexpr int32_t kRun = vl_CFormula::kBlockCases;
constexpr int32_t kCases = 2 * kRun + 88;
// A case inside the second run, and one halfway through it.
constexpr int32_t kInSecondRun = kRun + 44;
constexpr int32_t kHalfwaySecondRun = kRun + kRun / 2;

int32_t gPlainCalls = 0;

// Answers its argument; throws for 7 (a failure of any kind) and 8 (mismatched types);
// computes from its argument alone, so runs of cases call it on their own.
class CPlainProbe : public vl_CFormulaFunction {
public:
    CPlainProbe() : vl_CFormulaFunction(false, false, 1, 1) {}
    bool NeedsCallContext() const override { return false; }
    vl_SStackElement EvaluateArgs(vl_SStackElement* arguments, int32_t) override
    {
        ++gPlainCalls;
        const double x = arguments[0].mValue.GetReal();
        if (x == 7)
            throw std::runtime_error("probe failure");
        if (x == 8)
            throw vl_CDataElement::XIncompatibleTypes();
        return arguments[0];
    }
};

class CProbeInfo : public vl_CFunctionRegistrationInfo {
public:
    void GetName(qel_CString& name) const override { name = "probe"; }
    void GetDisplayName(qel_CString& name) const override { name = "probe"; }
    void GetCategoryName(qel_CString& name) const override { name.clear(); }
    void GetGroupName(qel_CString& name) const override { name.clear(); }
    void GetHelpText(qel_CString& text) const override { text.clear(); }
};

void RegisterFunctions()
{
    static const bool registered = [] {
        vl_CollectionTest::RegisterFunctions();
        vl_CFunctionRegistry::Instance().Add(std::make_unique<CProbeInfo>(),
                                             std::make_unique<vl_CStdFunctionCreator<CPlainProbe>>());
        return true;
    }();
    static_cast<void>(registered);
}

// A value as a comparable text: its kind, how it shows and, for numbers, the exact bits.
std::string Describe(const vl_CDataElement& value)
{
    std::string text = std::to_string(value.GetTypeWord()) + ":" + vl_EngineTest::Shown(value);
    if (value.IsNumeric())
        text += ":" + std::to_string(std::bit_cast<uint64_t>(value.GetReal())) + ":" + std::to_string(value.GetUnit());
    return text;
}

class VlFormulaRuns : public ::testing::Test {
protected:
    // x: 0, 0.5, 1, ... with a missing value every 97 cases; y: 1 .. 13 over and over;
    // t: a text every 50 cases, else a number.
    void SetUp() override
    {
        RegisterFunctions();
        std::vector<vl_CAttributeReference> refs;
        auto array = vl_CollectionTest::MakeArray(
            {{"x"}, {"y"}, {"t", vl_CHomoCaseAttribute::EStorage::kGeneric}}, kCases, refs);
        vl_CDataElement value;
        for (int32_t i = 0; i < kCases; ++i) {
            if (i % 97 != 5)
                array->SetNumber(i, refs[0], 0.5 * i);
            array->SetNumber(i, refs[1], 1 + i % 13);
            if (i % 50 == 0)
                value.SetString("case " + std::to_string(i));
            else
                value.SetReal(i * 0.25);
            array->SetValue(i, refs[2], value);
        }
        std::unique_ptr<vl_CCaseDataNode> node = std::move(array);
        collection.AdoptCases(node, 0);
    }

    vl_CAttributeReference Ref(const std::string& name) const
    {
        return vl_CollectionTest::FindAttribute(collection, name);
    }
    vl_CAttributeReference SetFormula(const std::string& name, const std::string& typed)
    {
        return vl_CollectionTest::SetAttributeFormula(collection, name, typed);
    }
    // Every case's value read through the collection, in the order given.
    std::vector<std::string> Read(const vl_CAttributeReference& ref, const std::vector<int32_t>& order) const
    {
        std::vector<std::string> values(kCases);
        vl_CDataElement value;
        for (const int32_t i : order) {
            collection.GetValue(i, ref, value, kUnitModeAsStored);
            values[static_cast<size_t>(i)] = Describe(value);
        }
        return values;
    }
    // The formula evaluated for each case on its own, over the collection's names.
    std::vector<std::string> CaseByCase(const std::string& typed)
    {
        vl_CFormula formula(collection.MakeNamespace());
        EXPECT_EQ(formula.TypeTextClassic(typed), 0) << typed;
        std::vector<std::string> values;
        vl_CDataElement value;
        for (int32_t i = 0; i < kCases; ++i) {
            formula.EvaluateTo(value, i);
            values.push_back(Describe(value));
        }
        return values;
    }
    static std::vector<int32_t> Forward()
    {
        std::vector<int32_t> order;
        for (int32_t i = 0; i < kCases; ++i)
            order.push_back(i);
        return order;
    }
    static std::vector<int32_t> Backward()
    {
        std::vector<int32_t> order;
        for (int32_t i = kCases - 1; i >= 0; --i)
            order.push_back(i);
        return order;
    }
    // From the middle on, then the start: runs begin at a case inside another run.
    static std::vector<int32_t> FromTheMiddle()
    {
        std::vector<int32_t> order;
        for (int32_t i = kInSecondRun; i < kCases; ++i)
            order.push_back(i);
        for (int32_t i = 0; i < kInSecondRun; ++i)
            order.push_back(i);
        return order;
    }
    static void ExpectSame(const std::vector<std::string>& got, const std::vector<std::string>& expected)
    {
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], expected[i]) << "case " << i;
    }

    // Each formula computed in runs, read forward and from the middle, equals its evaluation
    // case by case; so do the blocks read as numbers.
    template <size_t N>
    void ExpectRunsEqualEachCaseAlone(const char* const (&rows)[N])
    {
        for (const char* typed : rows) {
            SCOPED_TRACE(typed);
            const vl_CAttributeReference g = SetFormula("g", typed);
            EXPECT_TRUE(g.GetAttribute()->GetFormula()->CanEvaluateBlocks());
            const std::vector<std::string> expected = CaseByCase(typed);
            ExpectSame(Read(g, Forward()), expected);
            collection.SetNumber(0, Ref("y"), 1);
            ExpectSame(Read(g, FromTheMiddle()), expected);
            ExpectPlainBlocks(g, expected);
        }
    }
    // Of the kinds 0 to 9, four make value another kind than a plain number: metres, an
    // error value, the empty value, a text.
    static void MixKinds(vl_CDataElement& value, int32_t kind, int32_t i)
    {
        switch (kind) {
        case 0: value.SetUnit(vl_FormulaTest::Units().m); break;
        case 1: value.SetReal(kNaN7); break;
        case 2: value.Clear(); break;
        case 3: value.SetString("case " + std::to_string(i)); break;
        default: break;
        }
    }
    // Every block of 64 cases read as numbers that the collection gives as plain numbers
    // holds no NaN (an error value made in a pass over doubles is no plain number), and each
    // its case's own value.
    void ExpectPlainBlocks(const vl_CAttributeReference& g, const std::vector<std::string>& expected)
    {
        collection.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, kCases);
        constexpr int32_t kBlock = 64;
        for (int32_t first = 0; first < kCases; first += kBlock) {
            const int32_t n = std::min(kBlock, kCases - first);
            double numbers[kBlock];
            if (!collection.ReadPlainNumbers(first, n, g, numbers))
                continue;
            for (int32_t k = 0; k < n; ++k) {
                ASSERT_FALSE(std::isnan(numbers[k])) << "case " << first + k;
                vl_CDataElement number;
                number.SetReal(numbers[k]);
                ASSERT_EQ(Describe(number), expected[static_cast<size_t>(first + k)]) << "case " << first + k;
            }
        }
    }

    vl_CCollection collection;
};

TEST_F(VlFormulaRuns, ValuesEqualThoseOfEachCaseAlone)
{
    const struct {
        const char* typed;
        bool runs; // whether the formula is computed in runs at all
    } rows[] = {
        {"2*x+sqrt(y)", true},           // operators and a library call
        {"x/(y-5)", true},               // division by zero for some cases
        {"x^2-y*3", true},               // powers, missing values passing on
        {"ln(x-10)", true},              // domain errors for some cases
        {"t+1", true},                   // texts clash with numbers
        {"if(y>6\t\"big\"\tt)", true},   // both branches, texts and numbers
        {"round(x,0)+atan2(y,x)", true}, // two-argument calls
        {"x=y|(x>3&y<5)", true},         // comparisons and logic
        {"-x+TRUE", true},               // negation, a constant of another kind
        {"caseIndex*2", true},           // the case's own number
        {"zz+1", true},                  // an unknown name
        {"x-mean(x)", true},             // an aggregate over the collection
        {"mean(x,y>9)/count()", true},   // an aggregate with a filter
        {"mean(t)+sum(x*y)", true},      // aggregate arguments with texts, an expression argument
        {"runningSum(x)", true},         // a per-case aggregate
        {"probe(y+100)+1", true},        // a context-free function of the test
        {"maxOf(x,2.5)", false},         // a function that needs its call context
    };
    for (const auto& row : rows) {
        const std::string typed = row.typed;
        SCOPED_TRACE(typed);
        const vl_CAttributeReference g = SetFormula("g", typed);
        EXPECT_EQ(g.GetAttribute()->GetFormula()->CanEvaluateBlocks(), row.runs);
        const std::vector<std::string> expected = CaseByCase(typed);
        ExpectSame(Read(g, Forward()), expected);
        // A changed value makes every value stale; the same values come in any order.
        collection.SetNumber(0, Ref("y"), 1);
        ExpectSame(Read(g, Backward()), expected);
        collection.SetNumber(0, Ref("y"), 1);
        ExpectSame(Read(g, FromTheMiddle()), expected);
        // A range read as one.
        collection.SetNumber(0, Ref("y"), 1);
        std::vector<vl_CDataElement> range(400);
        collection.ReadValues(100, 400, g, range.data(), kUnitModeAsStored);
        for (int32_t k = 0; k < 400; ++k)
            ASSERT_EQ(Describe(range[static_cast<size_t>(k)]), expected[static_cast<size_t>(100 + k)]) << k;
    }
}

// Values stored into a column of doubles after the runs read it: x, its missing values
// filled first, gets a missing value, then a number again, then a NaN; cases are removed
// and inserted. The runs read the doubles in place and remember where they found no
// missing value, so each edit must reach the next values, as case by case.
TEST_F(VlFormulaRuns, EditedNumbersReachTheRuns)
{
    const vl_CAttributeReference x = Ref("x");
    for (int32_t i = 5; i < kCases; i += 97)
        collection.SetNumber(i, x, 0.5 * i);
    const struct {
        const char* what;
        std::function<void()> edit;
    } edits[] = {
        {"a number made missing", [&] { collection.SetValue(kInSecondRun, x, vl_CDataElement()); }},
        {"the missing value filled", [&] { collection.SetNumber(kInSecondRun, x, 4); }},
        {"a NaN stored", [&] { collection.SetNumber(200, x, std::numeric_limits<double>::quiet_NaN()); }},
        {"the NaN replaced", [&] { collection.SetNumber(200, x, 2.5); }},
        {"cases removed and others inserted", [&] {
             collection.RemoveCases(10, 20);
             collection.InsertCases(400, 20, 0);
         }},
        {"a new case filled", [&] { collection.SetNumber(410, x, 2); }},
    };
    for (const char* typed : {"2*x+sqrt(y)", "x*3", "y-median(x)", "median(x)"}) {
        SCOPED_TRACE(typed);
        const vl_CAttributeReference g = SetFormula("g", typed);
        ExpectSame(Read(g, Forward()), CaseByCase(typed));
        for (const auto& edit : edits) {
            SCOPED_TRACE(edit.what);
            edit.edit();
            ExpectSame(Read(g, Forward()), CaseByCase(typed));
        }
    }
}

// The same over values with units and error values: t holds metres, kilometres and seconds,
// error values of two codes, empty values and plain numbers, in a pattern no run length
// divides; sums and aggregates over them convert, clash or pass the errors on.
TEST_F(VlFormulaRuns, ValuesWithUnitsAndErrorsEqualThoseOfEachCaseAlone)
{
    const vl_FormulaTest::SUnits& u = vl_FormulaTest::Units();
    const vl_CAttributeReference t = Ref("t");
    vl_CDataElement value;
    for (int32_t i = 0; i < kCases; ++i) {
        value.Clear();
        switch (i % 11) {
        case 0: value.SetReal(kNaN7); break;
        case 1: value.SetReal(0.1 * i); value.SetUnit(u.m); break;
        case 2: value.SetReal(0.25 * i); value.SetUnit(u.km); break;
        case 3: value.SetReal(kNaN10); break;
        case 4: break; // empty
        case 5: value.SetReal(3.5); value.SetUnit(u.s); break;
        default: value.SetReal(0.3 * i);
        }
        collection.SetValue(i, t, value);
    }
    const char* const rows[] = {
        "t+0.2",          // plain numbers decimal-exact, units clash
        "t*2+t",          // units kept and converted
        "t-mean(t)",      // an aggregate over mixed units
        "sqrt(t*t)+x",    // compound units, then a clash with x
        "if(t>1\tt\t-t)", // comparisons of numbers with units
    };
    ExpectRunsEqualEachCaseAlone(rows);
}

// Runs whose values are all plain numbers are computed over doubles; each case still has
// exactly the bits its own evaluation gives. t holds random numbers: in the first run only
// numbers not below 0 (decimal fractions, thirds, zeros, large and tiny values), in the
// second also negative ones and -0, in the last a mix with units, error values, empty
// values and texts, so that every step meets blocks it takes over doubles and blocks it
// hands to the cell kernels, and the same step in one formula both ways.
TEST_F(VlFormulaRuns, PlainRunsEqualThoseOfEachCaseAlone)
{
    const vl_CAttributeReference t = Ref("t");
    std::mt19937 generator(28);
    std::uniform_int_distribution<int32_t> pick(0, 9);
    std::uniform_real_distribution<double> spread(0, 1000);
    vl_CDataElement value;
    for (int32_t i = 0; i < kCases; ++i) {
        const double sign = i >= kRun && pick(generator) < 4 ? -1 : 1;
        const int32_t whole = static_cast<int32_t>(spread(generator));
        double x = 0;
        switch (pick(generator)) {
        case 0: x = whole / 10.0; break;
        case 1: x = whole / 3.0; break;
        case 2: x = 0; break;
        case 3: x = 1e300; break;
        case 4: x = 1e-300; break;
        case 5: x = whole; break;
        default: x = spread(generator);
        }
        value.Clear();
        value.SetReal(sign * x);
        if (i >= 2 * kRun)
            MixKinds(value, pick(generator), i);
        collection.SetValue(i, t, value);
    }
    const char* const rows[] = {
        "t+0.1",                       // decimal-exact sums
        "t+t/3-y",                     // thirds summed, differences
        "2*t+sqrt(y)",                 // products, a library square root
        "t/(y-7)",                     // division by zero: infinities, 0/0
        "t*t-t*t",                     // overflow, then infinity minus infinity
        "t*t*(y-y)/t",                 // infinity times zero, zero over zero
        "-t+abs(t)",                   // negation (-0), the absolute value
        "sqrt(t)+ln(t)",               // roots and logarithms of negatives and zeros
        "sqrt(abs(t))*ln(abs(t)+1)",   // the same inside their domains
        "exp(t/100)-exp(-t)",          // exponentials that overflow and underflow
        "normalCumulative(t/100)",     // a distribution of plain numbers
        "normalCumulative(t\t1\t2)", // its parameters
        "t-mean(t)+median(y)",         // aggregates over the collection
        "if(t>100\tt*2\t1/t)",       // both branches computed in full
        "0/0+t",                       // a constant error value
        "sqrt(t)",                     // the last step a root, refused where t < 0
        "ln(t)",                       // the last step a logarithm, refused where t <= 0
        "-(t*3)",                      // the last step a negation
        "abs(t-500)",                  // the last step an absolute value
    };
    ExpectRunsEqualEachCaseAlone(rows);
}

// A step of a column and a number that is the same for every case (a constant, an
// aggregate over the collection, or what steps make of those alone) is computed once for
// the number and in one pass over the column; each case still has exactly the bits its own
// evaluation gives. t holds, in the first run, measured values without small
// denominators, tenths and zeros of both signs (every block plain); in the second also
// halves, thirds, infinities of both signs and huge values; after that error values,
// metres, empty values and texts. The numbers of the rows are zero of either sign, plain
// numbers, decimal fractions, halves and infinities, on either side of each operator.
TEST_F(VlFormulaRuns, ColumnAndOneNumberEqualThoseOfEachCaseAlone)
{
    const vl_CAttributeReference t = Ref("t");
    std::mt19937 generator(53);
    std::uniform_int_distribution<int32_t> pick(0, 9);
    std::uniform_real_distribution<double> spread(-1000, 1000);
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    vl_CDataElement value;
    for (int32_t i = 0; i < kCases; ++i) {
        double number = spread(generator);
        const int32_t kind = pick(generator);
        if (kind == 0)
            number = std::round(number) / 10;
        else if (kind == 1)
            number = i % 2 == 0 ? 0.0 : -0.0;
        else if (i >= kRun && kind == 2)
            number = std::round(number) / 2;
        else if (i >= kRun && kind == 3)
            number = std::round(number) / 3;
        else if (i >= kRun && kind == 4)
            number = i % 3 == 0 ? kInfinity : (i % 3 == 1 ? -kInfinity : 1e300);
        value.Clear();
        value.SetReal(number);
        if (i >= 2 * kRun)
            MixKinds(value, pick(generator), i);
        collection.SetValue(i, t, value);
    }
    const char* const rows[] = {
        "t-mean(x)",             // a short binary fraction taken away
        "mean(x)-t",             // on the left, after a negation of the column
        "t-mean(x)/7.3",         // a number without a small denominator
        "mean(x)/7.3+t",         // the same on the left
        "t+0.1",                 // a decimal fraction: the exact sums decide per case
        "1/3+t",                 // a third on the left
        "t+0",                   // zero on the right: a zero of the column gives it
        "0+t",                   // zero on the left gives the column
        "t+(0-0)",               // negative zero on the right
        "(0-0)+t",               // and on the left
        "t+1/0",                 // an infinity: infinity minus infinity is an error
        "t*mean(x)",             // products
        "mean(x)*t",
        "t*0",                   // zero times infinity
        "(1/0)*t",               // infinity times zero
        "t/mean(x)",             // quotients
        "mean(x)/t",             // division by zero
        "t/0",
        "0/t",                   // zero over zero
        "-(0/t)",                // the error values of a pass over the column go on as
        "-(t*0)",                // error values (a negation of a NaN double would make
        "abs((1/0)/t)",          // another error value)
        "t-(mean(x)+2)*3",       // steps of numbers alone, then the column
        "-mean(y)+t",            // a negated aggregate
        "sqrt(mean(x))*t",       // a root of an aggregate
        "ln(0-mean(x))+t",       // a logarithm the plain step refuses
        "t-mean(t)",             // an aggregate over the column itself
        "t-mean(t)+mean(y)",     // two aggregates
        "x*2-mean(x)",           // a column with missing values
        "if(t>0\tmean(x)\tt)", // a number chosen for some cases
        "mean(x)",               // the number alone
        "5",                     // a constant alone
    };
    ExpectRunsEqualEachCaseAlone(rows);
}

// A formula that reads another formula attribute reads it as one range of values.
TEST_F(VlFormulaRuns, ChainsComputeEachCaseOnce)
{
    SetFormula("f", "probe(y+100)*x");
    SetFormula("g", "f+y");
    const vl_CAttributeReference h = SetFormula("h", "g*f");
    gPlainCalls = 0;
    const std::vector<std::string> values = Read(h, Forward());
    EXPECT_EQ(gPlainCalls, kCases);
    ExpectSame(values, CaseByCase("(probe(y+100)*x+y)*probe(y+100)*x"));
    gPlainCalls = 0;
    Read(h, Backward());
    EXPECT_EQ(gPlainCalls, 0) << "nothing is stale";
    collection.SetNumber(3, Ref("x"), 100);
    gPlainCalls = 0;
    const std::vector<std::string> changed = Read(h, FromTheMiddle());
    EXPECT_EQ(gPlainCalls, kCases);
    ExpectSame(changed, CaseByCase("(probe(y+100)*x+y)*probe(y+100)*x"));
}

// A run that throws for one case is taken case by case: that case gets the error value of
// its failure, every other case its value.
TEST_F(VlFormulaRuns, ARunThatFailsGoesCaseByCase)
{
    const vl_CAttributeReference g = SetFormula("g", "probe(x)*2");
    const std::vector<std::string> values = Read(g, Forward());
    for (int32_t i = 0; i < kCases; ++i) {
        SCOPED_TRACE(i);
        vl_CDataElement value;
        collection.GetValue(i, g, value, kUnitModeAsStored);
        if (i == 14) {
            EXPECT_EQ(vl_EngineTest::ErrorText(value), "#Evaluation error#");
        } else if (i == 16) {
            EXPECT_EQ(vl_EngineTest::ErrorText(value), "#Type(s) incompatible#");
        } else if (i % 97 != 5) {
            EXPECT_EQ(value.GetReal(), i * 1.0);
        }
    }
    ExpectSame(values, CaseByCase("probe(x)*2"));
}

// Formulas that reach themselves give the circular-reference value for every case, whichever
// case is read first, and recover when the cycle is broken.
TEST_F(VlFormulaRuns, CyclesStayCircular)
{
    const vl_CAttributeReference a = SetFormula("a", "b+1");
    SetFormula("b", "a*2");
    const vl_CAttributeReference self = SetFormula("self", "self+y");
    for (const vl_CAttributeReference& ref : {a, self}) {
        const std::vector<std::string> values = Read(ref, FromTheMiddle());
        for (size_t i = 0; i < values.size(); ++i)
            ASSERT_NE(values[i].find("#Circular reference#"), std::string::npos) << values[i] << " case " << i;
    }
    SetFormula("b", "x*2");
    ExpectSame(Read(a, FromTheMiddle()), CaseByCase("x*2+1"));
}

// After a sort the collection's cases lie in the holder in another order: each case is
// computed for its own number at its own place.
TEST_F(VlFormulaRuns, SortedCasesAreComputedAtTheirPlaces)
{
    const vl_CAttributeReference g = SetFormula("g", "x*10+caseIndex");
    collection.SortCases(Ref("y"), false);
    const std::vector<std::string> expected = CaseByCase("x*10+caseIndex");
    ExpectSame(Read(g, FromTheMiddle()), expected);
    collection.SetNumber(0, Ref("x"), 1);
    ExpectSame(Read(g, Forward()), CaseByCase("x*10+caseIndex"));
}

} // namespace

// An iterator over a formula attribute gives the values as they are now, also right after a
// change made them stale, in the holder's order and after a sort.
TEST_F(VlFormulaRuns, IteratorsReadCurrentValues)
{
    const vl_CAttributeReference g = SetFormula("g", "y*2+caseIndex");
    const auto iterated = [&] {
        std::vector<std::string> values;
        std::unique_ptr<vl_CCaseIterator> it = collection.NewCaseIterator(g);
        vl_CDataElement value;
        for (it->First(); !it->IsDone(); it->Next()) {
            it->GetValue(value);
            values.push_back(Describe(value));
        }
        return values;
    };
    ExpectSame(iterated(), CaseByCase("y*2+caseIndex"));
    collection.SetNumber(7, Ref("y"), 1000);
    ExpectSame(iterated(), CaseByCase("y*2+caseIndex"));
    collection.SortCases(Ref("x"), false);
    collection.SetNumber(7, Ref("y"), -1);
    ExpectSame(iterated(), CaseByCase("y*2+caseIndex"));
}

// Numeric columns reach the runs as doubles where a block of them holds plain numbers only,
// and as cells otherwise. The collection here mixes every reason to refuse the doubles with
// blocks that take them: two holders whose cases alternate in the order (every fifth case
// from the second), x with missing values in the first holder only, w in metres in the
// first holder and plain in the second, z stored only in the first holder (empty values in
// the second), and n, plain numbers with a categorization. Each formula's values must be
// those of its case-by-case evaluation, bit for bit and unit for unit.
TEST_F(VlFormulaRuns, NumericColumnsReadAsNumbersEqualThoseOfEachCaseAlone)
{
    const vl_FormulaTest::SUnits& u = vl_FormulaTest::Units();
    constexpr int32_t kFirst = 480;
    constexpr int32_t kSecond = 120;
    std::mt19937 generator(27);
    std::uniform_real_distribution<double> spread(-500, 500);
    const auto makeHolder = [&](int32_t count, bool first) {
        std::vector<vl_CollectionTest::SColumn> columns{{"x"}, {"y"}, {"w"}, {"n"}};
        if (first)
            columns.push_back({"z"});
        std::vector<vl_CAttributeReference> refs;
        auto array = vl_CollectionTest::MakeArray(columns, count, refs);
        vl_CDataElement metres;
        for (int32_t i = 0; i < count; ++i) {
            if (!first || i % 53 != 9)
                array->SetNumber(i, refs[0], spread(generator));
            array->SetNumber(i, refs[1], std::round(spread(generator)) / 10);
            metres.SetReal(spread(generator));
            metres.SetUnit(first ? u.m : 0);
            array->SetValue(i, refs[2], metres);
            array->SetNumber(i, refs[3], 1 + i % 3);
            if (first)
                array->SetNumber(i, refs[4], i * 0.25);
        }
        return array;
    };
    vl_CCollection mixed;
    std::unique_ptr<vl_CCaseDataNode> a = makeHolder(kFirst, true);
    std::unique_ptr<vl_CCaseDataNode> b = makeHolder(kSecond, false);
    vl_CCaseDataNode* first = a.get();
    vl_CCaseDataNode* second = b.get();
    mixed.AdoptCases(a, 0);
    mixed.AdoptCases(b, 0);
    vl_CCollectionOrder& order = mixed.GetOrder();
    for (int32_t i = 0, fromFirst = 0, fromSecond = 0; i < kFirst + kSecond; ++i) {
        if (i % 5 == 4)
            order.SetEntry(i, {second, fromSecond++});
        else
            order.SetEntry(i, {first, fromFirst++});
    }
    vl_CCategorization* levels = mixed.GetCategorizations().NewCategorization("Levels");
    levels->SetCategoriesFromText("3,1,2", ',');
    vl_CAttributeReference n;
    ASSERT_TRUE(mixed.FindAttribute("n", n, false));
    mixed.AssignCategorization(
        n, vl_CCategoryReference(&mixed.GetCategorizations(), mixed.GetCategorizations().FindIDByName("Levels")));

    const char* const rows[] = {
        "2*y+sqrt(abs(x))", // x missing in some blocks of the first holder
        "y*3-w",            // w in metres in the first holder, plain in the second
        "w/y+1",            // units divided, division by zero
        "z+y",              // empty values where the second holder stores no z
        "n<2",              // compared through the categorization
        "if(n=1\ty\tx)",  // a categorized condition choosing between plain columns
        "ln(y)+exp(y/100)", // domain errors
        "y-mean(y)+x",      // an aggregate of a plain column
    };
    const int32_t count = kFirst + kSecond;
    vl_CDataElement value;
    for (const char* typed : rows) {
        SCOPED_TRACE(typed);
        const vl_CAttributeReference g = vl_CollectionTest::SetAttributeFormula(mixed, "g", typed);
        EXPECT_TRUE(g.GetAttribute()->GetFormula()->CanEvaluateBlocks());
        vl_CFormula alone(mixed.MakeNamespace());
        ASSERT_EQ(alone.TypeTextClassic(typed), 0);
        std::vector<std::string> expected;
        for (int32_t i = 0; i < count; ++i) {
            alone.EvaluateTo(value, i);
            expected.push_back(Describe(value));
        }
        for (int32_t i = 0; i < count; ++i) {
            mixed.GetValue(i, g, value, kUnitModeAsStored);
            ASSERT_EQ(Describe(value), expected[static_cast<size_t>(i)]) << "case " << i;
        }
    }
}

// A formula attribute's results read as blocks of doubles: the collection's numbers-only
// read of a range answers true exactly when every value its cases have on their own is a
// real without unit that is not a NaN, and then with their bits; the iterator's block read
// of numbers gives the bits of reading each value's number in turn. t is plain in the
// first run (tenths, thirds, -0, huge values), has one error value in the
// next, metres every seventh case after that, then empty values, texts and NaN; each
// formula is read in ranges that start and end on both sides of those cases, in the
// holder's order and after a sort.
TEST_F(VlFormulaRuns, BlockReadsOfResultsEqualEachCaseAlone)
{
    const vl_FormulaTest::SUnits& u = vl_FormulaTest::Units();
    const vl_CAttributeReference t = Ref("t");
    std::mt19937 generator(29);
    std::uniform_real_distribution<double> spread(-1000, 1000);
    vl_CDataElement value;
    for (int32_t i = 0; i < kCases; ++i) {
        const double x = spread(generator);
        value.Clear();
        switch (i % 5) {
        case 0: value.SetReal(std::round(x) / 10); break;
        case 1: value.SetReal(std::round(x) / 3); break;
        case 2: value.SetReal(i % 2 == 0 ? -0.0 : 1e300); break;
        default: value.SetReal(x);
        }
        if (i == kInSecondRun)
            value.SetReal(kNaN7);
        if (i >= kHalfwaySecondRun && i < kHalfwaySecondRun + 66 && i % 7 == 0)
            value.SetUnit(u.m);
        if (i >= kHalfwaySecondRun + 66) {
            if (i % 13 == 0)
                value.Clear();
            else if (i % 31 == 0)
                value.SetString("case " + std::to_string(i));
            else if (i % 17 == 0)
                value.SetReal(std::numeric_limits<double>::quiet_NaN());
        }
        collection.SetValue(i, t, value);
    }
    const char* const rows[] = {
        "t",                       // the column's own values
        "t*2+sqrt(y)",             // plain arithmetic and a library call
        "t+0.1",                   // decimal-exact sums
        "sqrt(t)",                 // domain errors for the negative numbers
        "t-mean(t)",               // an aggregate over every kind of value
        "median(x)+t/y",           // an aggregate of another column
        "mean(x\ty>9)+t",          // an aggregate with a filter
        "if(y>6\tt\t\"big\")",     // texts for some cases
    };
    const struct {
        int32_t first;
        int32_t count;
    } ranges[] = {{0, kCases},
                  {0, kRun},
                  {0, kInSecondRun},
                  {kRun, kRun / 2},
                  {kInSecondRun - 1, 2},
                  {kInSecondRun + 1, kHalfwaySecondRun - kInSecondRun - 1},
                  {kHalfwaySecondRun, 66},
                  {kHalfwaySecondRun + 1, 6},
                  {kHalfwaySecondRun + 66, kCases - kHalfwaySecondRun - 66},
                  {0, 1},
                  {kCases - 1, 1}};
    for (const bool sorted : {false, true}) {
        if (sorted)
            collection.SortCases(Ref("y"), false);
        for (const char* typed : rows) {
            SCOPED_TRACE(std::string(typed) + (sorted ? ", sorted" : ""));
            const vl_CAttributeReference g = SetFormula("g", typed);
            vl_CFormula alone(collection.MakeNamespace());
            ASSERT_EQ(alone.TypeTextClassic(typed), 0);
            std::vector<vl_CDataElement> expected(kCases);
            for (int32_t i = 0; i < kCases; ++i)
                alone.EvaluateTo(expected[static_cast<size_t>(i)], i);
            for (const auto& range : ranges) {
                SCOPED_TRACE(std::to_string(range.first) + "+" + std::to_string(range.count));
                // Every value stale again: the read computes what it reads.
                collection.SetNumber(0, Ref("y"), 1);
                bool plain = true;
                for (int32_t k = 0; k < range.count; ++k) {
                    const vl_CDataElement& cell = expected[static_cast<size_t>(range.first + k)];
                    plain = plain && cell.GetTypeWord() == vl_CDataElement::kReal && cell.GetUnitField() == 0
                            && !std::isnan(cell.GetReal());
                }
                std::vector<double> numbers(static_cast<size_t>(range.count));
                ASSERT_EQ(collection.ReadPlainNumbers(range.first, range.count, g, numbers.data()), plain);
                for (int32_t k = 0; plain && k < range.count; ++k)
                    ASSERT_EQ(std::bit_cast<uint64_t>(numbers[static_cast<size_t>(k)]),
                              std::bit_cast<uint64_t>(expected[static_cast<size_t>(range.first + k)].GetReal()))
                        << "case " << range.first + k;
                for (int32_t k = 0; k < range.count; ++k) {
                    collection.GetValue(range.first + k, g, value, kUnitModeAsStored);
                    ASSERT_EQ(Describe(value), Describe(expected[static_cast<size_t>(range.first + k)]))
                        << "case " << range.first + k;
                }
            }
            // The iterator's blocks, of a length no run divides, against its reads one by one.
            collection.SetNumber(0, Ref("y"), 1);
            std::vector<double> blocks(kCases);
            {
                std::unique_ptr<vl_CCaseIterator> it = collection.NewCaseIterator(g);
                it->First();
                int32_t read = 0;
                while (read < kCases) {
                    const int32_t n = it->ReadReals(blocks.data() + read, std::min(77, kCases - read), 0);
                    ASSERT_GT(n, 0);
                    read += n;
                }
                EXPECT_TRUE(it->IsDone());
            }
            collection.SetNumber(0, Ref("y"), 1);
            std::unique_ptr<vl_CCaseIterator> it = collection.NewCaseIterator(g);
            int32_t i = 0;
            for (it->First(); !it->IsDone(); it->Next(), ++i)
                ASSERT_EQ(std::bit_cast<uint64_t>(blocks[static_cast<size_t>(i)]), std::bit_cast<uint64_t>(it->GetReal()))
                    << "case " << i;
            EXPECT_EQ(i, kCases);
        }
    }
}

// x - mean(x) over a column whose doubles the aggregates take whole, in place: sum(x) is
// the decimal-exact sum taken step by step, bit for bit, and each case's value is the
// rule's sum of the number and the negated mean. Read after the first computation, in blocks as the engines read after every
// value went stale, and after one value changed. Table: halves, decimals, thirds, random
// doubles, values a plain sum would lose (1e16, 1, -1e16), zeros of both signs, a missing
// value (the doubles are then read a block at a time), uniform random doubles with and
// without one; over 0, 1, 1023, 1024, 1025 and 2500 cases and each side of a run's length.
TEST(VlFormulaRunsOfAColumn, MinusMeanMatchesTheStepwiseRule)
{
    RegisterFunctions();
    namespace ops = vl_UFormulaOperators;
    constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
    std::mt19937_64 random(97);
    struct SRow {
        const char* name;
        std::function<double(int32_t)> value;
    };
    const SRow rows[] = {
        {"halves", [](int32_t i) { return 0.5 * (i % 1000); }},
        {"decimals", [&](int32_t) { return static_cast<double>(random() % 100000) / 100; }},
        {"thirds", [&](int32_t) { return static_cast<double>(random() % 3000) / 3; }},
        {"random doubles", [&](int32_t) { return static_cast<double>(random() >> 11) * 0x1p-43 - 512; }},
        {"values a plain sum loses", [](int32_t i) { return i % 3 == 0 ? 1e16 : (i % 3 == 1 ? 1.0 : -1e16); }},
        {"zeros of both signs", [](int32_t i) { return i % 2 == 0 ? -0.0 : 0.0; }},
        {"halves and a missing value", [](int32_t i) { return i == 700 ? kMissing : 0.5 * i; }},
        {"uniform random doubles", [&](int32_t) { return static_cast<double>(random() >> 11) * 0x1p-53 * 1000; }},
        {"uniform random doubles and a missing value", [&](int32_t i) {
             return i == kRun + 3 ? kMissing : static_cast<double>(random() >> 11) * 0x1p-53 * 1000;
         }},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (const int32_t cases : {0, 1, 1023, 1024, 1025, 2500, kRun - 1, kRun, kRun + 1, 2 * kRun + 500}) {
            SCOPED_TRACE(cases);
            std::vector<double> values;
            for (int32_t i = 0; i < cases; ++i)
                values.push_back(row.value(i));
            vl_CCollection collection;
            const vl_CAttributeReference x = vl_CollectionTest::AdoptNumbers(collection, "x", values);
            const vl_CAttributeReference f = vl_CollectionTest::SetAttributeFormula(collection, "f", "x-mean(x)");
            const vl_CAttributeReference m = vl_CollectionTest::SetAttributeFormula(collection, "m", "mean(x)");
            const vl_CAttributeReference total = vl_CollectionTest::SetAttributeFormula(collection, "s", "sum(x)");
            ASSERT_EQ(collection.GetCaseCount(), cases);
            // The model reads the numbers as the column keeps them (it keeps a zero unsigned).
            const auto keep = [&](int32_t i) {
                vl_CDataElement stored;
                collection.GetValue(i, x, stored, kUnitModeAsStored);
                values[static_cast<size_t>(i)] = stored.GetReal();
            };
            for (int32_t i = 0; i < cases; ++i)
                keep(i);
            const auto expectRule = [&](bool inBlocks) {
                double sum = 0;
                int32_t count = 0;
                for (const double v : values) {
                    if (v == v) {
                        sum = ops::AddPlainNumbers(sum, v);
                        ++count;
                    }
                }
                // The sum is the rule's, taken step by step; the mean is read as the
                // engine computes it, and each value must be the rule's from it.
                vl_CDataElement aggregate;
                if (cases > 0) {
                    collection.GetValue(0, total, aggregate, kUnitModeAsStored);
                    // (A missing value makes the sum missing.)
                    if (count == cases) {
                        EXPECT_EQ(std::bit_cast<uint64_t>(aggregate.GetReal()), std::bit_cast<uint64_t>(sum))
                            << std::hexfloat << aggregate.GetReal() << ", the rule gives " << sum;
                    }
                    collection.GetValue(0, m, aggregate, kUnitModeAsStored);
                }
                const double mean = aggregate.GetReal();
                std::vector<double> numbers(512);
                vl_CDataElement value;
                for (int32_t i = 0; i < cases; ++i) {
                    const double v = values[static_cast<size_t>(i)];
                    double got = 0;
                    if (inBlocks) {
                        // The block that holds case i, read as an engine reads it.
                        if (i % 512 == 0) {
                            const int32_t n = std::min(512, cases - i);
                            if (!collection.ReadPlainNumbers(i, n, f, numbers.data()))
                                std::fill_n(numbers.begin(), n, kMissing);
                        }
                        got = numbers[static_cast<size_t>(i % 512)];
                        if (v != v && got != got)
                            continue;
                        if (got != got) {
                            // A block with a missing value is read case by case.
                            collection.GetValue(i, f, value, kUnitModeAsStored);
                            got = value.GetReal();
                        }
                    } else {
                        collection.GetValue(i, f, value, kUnitModeAsStored);
                        if (v != v) {
                            ASSERT_TRUE(std::isnan(value.GetReal())) << "case " << i;
                            continue;
                        }
                        ASSERT_TRUE(value.IsNumeric()) << "case " << i;
                        got = value.GetReal();
                    }
                    const double expected = ops::AddPlainNumbers(v, -mean);
                    ASSERT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(expected))
                        << std::hexfloat << "case " << i << ": " << v << " less the mean " << mean;
                }
            };
            expectRule(false);
            collection.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, cases);
            expectRule(true);
            if (cases > 0) {
                values[static_cast<size_t>(cases / 2)] = 0.1;
                collection.SetNumber(cases / 2, x, 0.1);
                keep(cases / 2);
                expectRule(false);
            }
        }
    }
}

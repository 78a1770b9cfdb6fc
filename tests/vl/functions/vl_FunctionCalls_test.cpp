// Every family of the function library called from formulas: the call reaches the right
// kernel by name with its argument bounds, aggregates see the filter, units and dates pass
// through, errors come back as values. The kernels' own edge cases are their tests'.
#include "vl_CFunctionRegistry.h"
#include "vl_CRandomGenerator.h"
#include "vl_EngineConstants.h"
#include "vl_FunctionCallTestSupport.h"
#include "vl_MEExpression.h"
#include "vl_MENode.h"
#include "vl_MEOperatorTable.h"
#include "vl_NamedFunctionTestSupport.h"
#include "vl_UFunctionCatalogue.h"
#include "vl_UFunctionQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace vl_FunctionCallTest;
using vl_NamedFunctionTest::Real;
using vl_NamedFunctionTest::Text;
using vl_NamedFunctionTest::Units;

// One row of a call table. The case index counts from 0, and expected is the shown text, so a
// missing value is written as "" and an error as its message between # signs.
struct SCall {
    const char* typed;
    int32_t caseIndex;
    const char* expected;
};

class VlFunctionCallsTest : public CProgramResourcesTest {
protected:
    void SetUp() override
    {
        // The base class goes first, so that the resources and units are in place before the table
        // is filled with values in metres.
        CProgramResourcesTest::SetUp();
        const uint16_t m = Units().m;
        // The columns share four cases and differ in what they exercise: d carries a unit and a
        // negative value at case 2, t repeats "Iowa" at cases 1 and 3, and z is missing at case 1.
        // Expected values throughout the tests are worked out from these numbers, so a change here
        // reaches most tables.
        table = MakeTable({
            {"x", {Real(1), Real(2), Real(3), Real(4)}},
            {"y", {Real(2), Real(4), Real(6), Real(9)}},
            {"d", {Real(1.5, m), Real(2.5, m), Real(-1, m), Real(4, m)}},
            {"t", {Text("Ohio"), Text("Iowa"), Text("Utah"), Text("Iowa")}},
            {"z", {Real(1), Real(kMissingReal), Real(3), Real(4)}},
        });
    }

    // Each formula typed as the user types it (display names), evaluated at its case.
    void Run(const std::vector<SCall>& calls)
    {
        for (const SCall& call : calls) {
            SCOPED_TRACE(call.typed);
            // A fresh formula for each row keeps cached values of one row out of the next. On a
            // mismatch the stored text is printed, which shows how the typed call was parsed.
            auto formula = MakeFormula(table, call.typed);
            EXPECT_EQ(Evaluate(*formula, call.caseIndex), call.expected) << formula->GetText();
        }
    }

    std::shared_ptr<CTestNamespace::STable> table;
};

TEST_F(VlFunctionCallsTest, Arithmetic)
{
    // round(d) turns 1.5 m into 2 m and so keeps the unit, while sgn(d) drops it.
    // logRelativeError(100,99) is -log10(1/100) = 2. A missing argument gives an empty result, a
    // text argument a type error, and a wrong number of arguments an error of its own.
    Run({
        {"round(2.567,2)", 0, "2.57"},
        {"round(d)", 0, "2 m"},
        {"floor(d)", 2, "-1 m"},
        {"ceiling(2.1)", 0, "3"},
        {"trunc(-2.7)", 0, "-2"},
        {"abs(-3)", 0, "3"},
        {"sgn(-2.5)", 0, "-1"},
        {"sgn(d)", 2, "-1"},
        {"sgn(0)", 0, "0"},
        {"sqrt(-1)", 0, "#Domain error#"},
        {"modulo(7,3)", 0, "1"},
        {"gcd(12,18)", 0, "6"},
        {"combinations(5,2)", 0, "10"},
        {"logRelativeError(100,99)", 0, "2"},
        {"atan2(1,1)*4", 0, "3.14159"},
        {"round(z)", 1, ""},
        {"round(t)", 0, "#Type(s) incompatible#"},
        {"round(1,2,3)", 0, "#Argument count error#"},
        {"floor()", 0, "#Argument count error#"},
        {"scalar(d)", 1, "2.5"},
        {"unitOf(d)", 1, "1 m"},
        {"scalar(t)", 0, "#Type(s) incompatible#"},
    });
}

// Every entry of the catalogue typed as a user types a call: its display name, "(", an
// argument for each one it needs (at least one where it takes any), then ")". The name and its parentheses must
// become a call of that entry (an operator of the machine or a registered function), and
// the call must compile and evaluate to something else than the errors of an unknown name,
// of unread text or of a wrong argument count. The if and switch templates get x in the
// slots that follow their first one. "and" and "or" (wedge and vee) are typed between their
// operands.
TEST_F(VlFunctionCallsTest, EveryCatalogueFunctionIsTypedByItsDisplayName)
{
    vl_CFunctionRegistry& registry = vl_CFunctionRegistry::Instance();
    // Catalogue indexes are used below as registry indexes, so the registry must hold at least as
    // many entries; the fatal assertion stops the test before the loop otherwise.
    ASSERT_GE(registry.GetEntryCount(), vl_UFunctionCatalogue::kEntryCount);
    // Other errors are accepted, such as a domain or type error, because the number x is not a
    // fitting argument for every function.
    const std::set<std::string> refused = {"#Name not recognized#", "#Format error#", "#Argument count error#"};
    for (int32_t index = 0; index < vl_UFunctionCatalogue::kEntryCount; ++index) {
        qel_CString stored;
        qel_CString shown;
        registry.GetFunctionName(index, 0, stored);
        registry.GetFunctionName(index, 1, shown);
        SCOPED_TRACE(std::string(stored) + " shown as " + std::string(shown));
        // Case 0 has x = 1, which satisfies both comparisons, so "true" is right for either
        // operator; the kind of the root node is what tells them apart.
        if (stored == "wedge" || stored == "vee") {
            auto formula = MakeFormula(table, "x>0 " + shown + " x<2");
            EXPECT_EQ(formula->GetExpression()->root->kind, stored == "wedge" ? kMEWedge : kMEVee);
            EXPECT_EQ(Evaluate(*formula), "true");
            continue;
        }
        // An entry without a creator is an operator of the expression machine. It is typed with
        // one argument, since the argument bounds are asked for registered functions only.
        const bool isOperator = registry.GetCreator(index) == nullptr;
        int32_t count = 1;
        // At least one argument, but never more than the maximum: bounds of 2 and 4 give 2, 0 and
        // 3 give 1, and 0 and 0 give 0, which types an empty pair of parentheses.
        if (!isOperator)
            count = std::min(std::max(vl_UFunctionQueries::GetMinArgCount(index), 1),
                             vl_UFunctionQueries::GetMaxArgCount(index));
        std::string typed = shown + "(";
        for (int32_t k = 0; k < count; ++k)
            typed += k == 0 ? "x" : ",x";
        typed += ")";
        auto formula = MakeFormula(table, typed);
        if (stored == "if" || stored == "switch")
            formula->FillPlaceholders("x", -1);
        const MENode* root = formula->GetExpression()->root;
        if (isOperator) {
            EXPECT_EQ(root->kind, MEFindOperatorByName(stored)) << formula->GetText();
        } else {
            // A name listed twice ("includes", under Logical and Text) finds its first entry.
            ASSERT_EQ(root->kind, kMECustomfxn) << formula->GetText();
            // Names are compared rather than indexes, because a name listed twice leads to an
            // index other than the one of this round.
            qel_CString called;
            registry.GetFunctionName(root->functionIndex, 0, called);
            EXPECT_EQ(called, stored);
        }
        EXPECT_FALSE(formula->HasUnboundNames()) << formula->GetText();
        const std::string value = Evaluate(*formula);
        EXPECT_EQ(refused.count(value), 0u) << value;
    }
}

TEST_F(VlFunctionCallsTest, LogicAndText)
{
    // Several rows pin down conventions. inRange excludes its upper bound, as x is 3 at case 2.
    // Positions count from 1: midString takes "bcd" from position 2, and findString, starting at
    // 4, skips the "c" at 3 and answers 6. replaceString and matchCount ignore case, and itemCount
    // passes over the empty item in "a,,b". concat accepts no arguments at all, firstItem does
    // not.
    Run({
        {"exists(z)", 1, "false"},
        {"missing(z)", 1, "true"},
        {"isNumber(t)", 0, "false"},
        {"even(4)", 0, "true"},
        {"odd(x)", 0, "true"},
        {"inRange(x,1,3)", 2, "false"},
        {"isPrime(7)", 0, "true"},
        {"isPrime(1.5)", 0, "#Domain error#"},
        {"even(t)", 0, "#Type(s) incompatible#"},
        {"inRange(1,2)", 0, "#Argument count error#"},
        {"concat(t,1,true)", 0, "Ohio1true"},
        {"concat()", 0, ""},
        {"stringLength(t)", 0, "4"},
        {"includes(t,\"hi\")", 0, "true"},
        {"upperCase(t)", 1, "IOWA"},
        {"leftString(t,2)", 2, "Ut"},
        {"midString(\"abcdef\",2,3)", 0, "bcd"},
        {"replaceString(\"aXbX\",\"x\",\"-\")", 0, "a-b-"},
        {"numToChar(65)", 0, "A"},
        {"charToNum(\"A\")", 0, "65"},
        {"findString(\"abcabc\",\"c\",4)", 0, "6"},
        {"leftString(t,-1)", 0, "#Domain error#"},
        {"indexOfCategory(t)", 0, "#Type(s) incompatible#"},
        {"firstItem(\"a,b,c\")", 0, "a"},
        {"nthItem(\"a;b;c\",2,\";\")", 0, "b"},
        {"lastItem(\"a,b,c\")", 0, "c"},
        {"itemCount(\"a,,b\")", 0, "2"},
        {"itemSum(\"1,2,3\")", 0, "6"},
        {"matchCount(\"a,b,A\",\"a\")", 0, "2"},
        {"sortItems(\"c,a,b\")", 0, "a,b,c"},
        {"firstItem()", 0, "#Argument count error#"},
    });
}

TEST_F(VlFunctionCallsTest, SpecialAndDates)
{
    // Bins count from 1: 3.14 with width 2 from 0 lies in the second bin, hence "b2". With 120
    // bins the number is padded to three digits, so x = 4 gives "b005". February 30 is a domain
    // error and does not roll over into March. Functions that read the clock are tested by a
    // property of the result, since their values change from run to run.
    Run({
        {"bin(3.14,2,0,10)", 0, "b2"},
        {"bin(x,1,0,120)", 3, "b005"},
        {"bin(5,0)", 0, "#Domain error#"},
        {"cardIcon(53)", 0, "#Domain error#"},
        {"cardIcon(t)", 0, "#Type(s) incompatible#"},
        {"dayOfMonth(date(2020,2,29))", 0, "29"},
        {"monthName(date(2021,3,1))", 0, "Mar"},
        {"dayOfWeekName(date(2024,1,1))", 0, "Mon"},
        {"year(date(1999))", 0, "1999"},
        {"dayOfMonth(d)", 0, "#Units incompatible#"},
        {"date(2021,2,30)", 0, "#Domain error#"},
        {"isNumber(hour(now()))", 0, "true"},
        {"dayOfMonth(today())-dayOfMonth(now())", 0, "0"},
        {"isNumber(ticks())", 0, "true"},
        {"ticks(1)", 0, "#Argument count error#"},
        {"today(1)", 0, "#Argument count error#"},
    });
}

TEST_F(VlFunctionCallsTest, Distributions)
{
    // The values can be checked by hand: binomialProbability(2,4,0.5) is 6/16,
    // hyperGeomProbability(1,10,5,2) is 5·5/45, and 0.632121 is 1 - 1/e, which the exponential,
    // gamma and chi-square rows share. In normalCumulative(x,2,1) at case 1 the argument equals
    // the mean, which gives one half.
    Run({
        {"normalCumulative(0)", 0, "0.5"},
        {"normalCumulative(x,2,1)", 1, "0.5"},
        {"binomialProbability(2,4,0.5)", 0, "0.375"},
        {"tQuantile(0.975,10)", 0, "2.22814"},
        {"uniformDensity(0.5)", 0, "1"},
        {"poissonProbability(0,2)", 0, "0.135335"},
        {"exponentialCumulative(1)", 0, "0.632121"},
        {"betaDensity(0.5,2,2)", 0, "1.5"},
        {"fCumulative(1,1,1)", 0, "0.5"},
        {"gammaCumulative(1,1)", 0, "0.632121"},
        {"cauchyCumulative(0)", 0, "0.5"},
        {"chiSquareCumulative(2,2)", 0, "0.632121"},
        {"uniformLatticeProbability(3,1,6)", 0, "0.166667"},
        {"hyperGeomProbability(1,10,5,2)", 0, "0.555556"},
        {"hyperGeomCumulative(1,2,3)", 0, "#Argument count error#"},
        {"normalQuantile(t)", 0, "#Type(s) incompatible#"},
        {"normalCumulative(z)", 1, ""},
        {"binomialProbability(2,4,1.5)", 0, "#Domain error#"},
        {"isNumber(randomNormal())", 0, "true"},
        {"randomHyperGeom(10,5)", 0, "#Argument count error#"},
    });
}

TEST_F(VlFunctionCallsTest, StatisticsWithFilters)
{
    // The deviations of x and y from their means 2.5 and 5.25 have products summing to 11.5.
    // Covariance divides this by 3, popCovariance by 4, and the slope is 11.5/5 = 2.3. The line
    // then predicts 8.7 at case 3, where y is 9, so the residual is 0.3. Filters act before the
    // computation: prev(x,0,x>1) at case 2 finds the 2 of case 1, and rank(x,x>1) gives that 2 the
    // rank 1.
    Run({
        {"mean(x)", 0, "2.5"},
        {"mean(x,x>1)", 0, "3"},
        {"mean(d)", 2, "1.75 m"},
        {"max(d)", 0, "4 m"},
        {"median(y)", 0, "5"},
        {"count()", 0, "4"},
        {"count(x,x>2)", 0, "2"},
        {"count(z)", 0, "3"},
        {"proportion(x>2)", 0, "0.5"},
        {"sum(x)", 0, "10"},
        {"product(x,x>2)", 0, "12"},
        {"percentile(50,x)", 0, "2.5"},
        {"percentile(50,x,x>2)", 0, "3.5"},
        {"rank(x,x>1)", 1, "1"},
        {"stdDev(x)", 0, "1.29099"},
        {"popVariance(x)", 0, "1.25"},
        {"first(t)", 0, "Ohio"},
        {"last(x,x<4)", 0, "3"},
        {"uniqueValues(t)", 0, "3"},
        {"iqr(x)", 0, "2"},
        {"covariance(x,y)", 0, "3.83333"},
        {"popCovariance(x,y)", 0, "2.875"},
        {"correlation(x,y,x<4)", 0, "1"},
        {"linRegrSlope(x,y)", 0, "2.3"},
        {"linRegrResidual(x,y)", 3, "0.3"},
        {"rank(y)", 3, "4"},
        {"uniqueRank(t)", 1, ""},
        {"prev(x)", 1, "1"},
        {"prev(x,0,x>1)", 2, "2"},
        {"next(x)", 0, "2"},
        {"zScore(x)", 0, "-1.1619"},
        {"runLength(t)", 3, "1"},
        {"mean()", 0, "#Argument count error#"},
        {"mean(x,x>1,1)", 0, "#Argument count error#"},
        {"percentile(x)", 0, "#Argument count error#"},
    });
}

// Stored text names the function by its stored name, and reading it back finds the same
// entry; names that differ from their display names belong to the document format.
TEST_F(VlFunctionCallsTest, StoresStoredNamesAndReadsThemBack)
{
    struct SRow {
        const char* typed;
        const char* storedName;
        const char* expected;
    };
    // Two names cross over: what the user sees as covariance is stored as plainCovariance, and the
    // stored name covariance means popCovariance. Mixing them up would turn 3.83333 into 2.875.
    // The row in capitals shows that typed names are found whatever their case.
    const SRow rows[] = {
        {"covariance(x,y)", "plainCovariance", "3.83333"},
        {"popCovariance(x,y)", "covariance", "2.875"},
        {"DAYOFWEEKNAME(date(2024,1,2))", "DayOfWeekName__", "Tue"},
        {"firstItem(\"p,q\")", "firstItem__", "p"},
        {"includes(\"abc\",\"B\")", "includes", "true"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.typed);
        auto typed = MakeFormula(table, row.typed);
        const std::string text = typed->GetText();
        // The quotes on both sides pin down the whole name, so that "firstItem" could not pass for
        // "firstItem__".
        EXPECT_NE(text.find("customfxn\"" + std::string(row.storedName) + "\""), std::string::npos) << text;
        auto reread = MakeFormula(table, text, true);
        EXPECT_FALSE(reread->HasUnreadText());
        // The text is taken from the second formula as well, which proves that reading stored text
        // and writing it again keeps the stored name.
        EXPECT_NE(reread->GetText().find("customfxn\"" + std::string(row.storedName) + "\""), std::string::npos);
        EXPECT_EQ(Evaluate(*reread), row.expected);
    }
}

// The random functions draw from the shared generator: within their bounds, and the same
// values again after the same seed.
TEST_F(VlFunctionCallsTest, RandomFunctionsDrawFromTheSharedGenerator)
{
    // The low bound is inclusive. For rows marked whole the high bound is inclusive too, and the
    // draws must be integers. An empty set means that coverage of the range is not checked.
    struct SRow {
        const char* typed;
        double low;
        double high;
        bool whole;
        std::set<double> all; // for small ranges: every value must come up
    };
    const std::vector<SRow> rows = {
        {"random()", 0, 1, false, {}},
        {"random(100)", 0, 100, false, {}},
        {"random(10,5)", 5, 10, false, {}},
        {"randomInteger(1,6)", 1, 6, true, {1, 2, 3, 4, 5, 6}},
        {"randomInteger(6,1)", 1, 6, true, {1, 2, 3, 4, 5, 6}},
        {"randomInteger()", 0, 1, true, {0, 1}},
        {"randomInteger(-2)", -2, 0, true, {-2, -1, 0}},
        {"randomInteger(0.5,3.5)", 1, 3, true, {1, 2, 3}},
        {"randomPick(1,2,3)", 1, 3, true, {1, 2, 3}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.typed);
        auto formula = MakeFormula(table, row.typed);
        // Seeding comes right before the first draw, so that the replay below starts from the same
        // generator state.
        vl_CRandomGenerator::Get().Seed(17, 29);
        std::vector<double> draws;
        std::set<double> seen;
        // With 600 draws from at most six values, a missing one is all but impossible, and the
        // fixed seed gives the same outcome in each run.
        for (int32_t i = 0; i < 600; ++i) {
            // The case stays 0, yet each evaluation must draw anew: a cached result would leave a
            // single value in seen and fail the rows that list a set.
            const double v = formula->EvaluateReal(0);
            draws.push_back(v);
            seen.insert(v);
            ASSERT_GE(v, row.low);
            // random(10, 5) lies in (5, 10]: its bounds are not reordered.
            if (row.whole || row.low > 0) {
                ASSERT_LE(v, row.high);
            } else {
                ASSERT_LT(v, row.high);
            }
            if (row.whole) {
                ASSERT_EQ(v, std::floor(v));
            }
        }
        if (!row.all.empty()) {
            EXPECT_EQ(seen, row.all);
        }
        // The replay must match exactly, draw by draw, so a function that took a different number
        // of values from the generator the second time would fail.
        vl_CRandomGenerator::Get().Seed(17, 29);
        for (const double v : draws)
            ASSERT_EQ(formula->EvaluateReal(0), v);
    }
    Run({
        {"randomPick(t)", 2, "Utah"},
        {"randomPick()", 0, "#Argument count error#"},
        {"random(t)", 0, "#Type(s) incompatible#"},
        {"random(z)", 1, ""},
        {"random(1,2,3)", 0, "#Argument count error#"},
    });
}

// scramble permutes the column with the shared generator: the same seed, the same
// permutation; bootstrap draws from the column.
TEST_F(VlFunctionCallsTest, ScrambleUsesTheSharedGenerator)
{
    auto scramble = MakeFormula(table, "scramble(x)");
    // Returns the whole scrambled column for a seed. The cached values are cleared along with the
    // new seed, before the first case is read, so that the permutation is made again instead of
    // being kept from the previous call.
    const auto column = [&](uint32_t seed) {
        vl_CRandomGenerator::Get().Seed(seed, 5);
        scramble->ClearCachedValues();
        std::vector<double> values;
        for (int32_t c = 0; c < 4; ++c)
            values.push_back(scramble->EvaluateReal(c));
        return values;
    };
    const std::vector<double> first = column(11);
    // A multiset ignores order but counts repeats, so 4,2,1,3 passes while a draw with replacement
    // such as 1,1,3,4 fails.
    std::multiset<double> permuted(first.begin(), first.end());
    EXPECT_EQ(permuted, (std::multiset<double>{1, 2, 3, 4}));
    EXPECT_EQ(column(11), first);
    bool differs = false;
    // Two seeds can give the same order by chance, as four values have just 24 permutations. Up to
    // eight seeds are tried, and one that differs is enough.
    for (uint32_t seed = 12; seed < 20 && !differs; ++seed)
        differs = column(seed) != first;
    EXPECT_TRUE(differs) << "the permutation follows the seed";

    auto bootstrap = MakeFormula(table, "bootstrap(y,y>2)");
    // The filter leaves out case 0, where y is 2, so cases 1 to 3 may show 4, 6 or 9. Repeats are
    // allowed, hence a check of each value alone and not of the column as a permutation.
    for (int32_t c = 1; c < 4; ++c) {
        const double v = bootstrap->EvaluateReal(c);
        EXPECT_TRUE(v == 4 || v == 6 || v == 9) << v;
    }
    EXPECT_EQ(bootstrap->EvaluateReal(0), 2) << "an excluded case keeps its value";
}

} // namespace

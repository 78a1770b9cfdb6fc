/*
 * Checks the functions that give one result per case: ranks, z-scores, prev, next, runLength,
 * scramble and bootstrap. A test puts columns and perhaps a filter into a case table, runs a
 * kernel over it, and compares the cells and sometimes the counts of kernel runs, stored results
 * and random draws. Those counts matter because kernels may fill many cases in one run and leave
 * the rest to the table's cache. Random kernels receive a seeded generator by reference, so its
 * state and draw count carry on from one run to the next.
 */
#include "vl_UTransformStats.h"

#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"
#include "vl_StatisticsTestSupport.h"
#include "vl_UFormulaOperators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

using namespace vl_StatsTest;
namespace transform = vl_UTransformStats;

namespace {

// The value of a nonzero difference divided by a standard deviation of zero, expected in the
// popZScore rows.
constexpr double kInf = std::numeric_limits<double>::infinity();

using Cells = std::vector<vl_CDataElement>;

// A seeded stand-in for the program's generator: uniform in [0, n).
class CDraws {
public:
    explicit CDraws(uint32_t seed) : mEngine(seed) {}
    // n must be at least 1, since the distribution needs 0 <= n - 1. The sequence the distribution
    // makes of a seed may differ between standard libraries, so the tests check properties of the
    // results and not particular draws.
    int32_t operator()(int32_t n)
    {
        ++mCount;
        return std::uniform_int_distribution<int32_t>(0, n - 1)(mEngine);
    }
    // Kernels get the generator through std::ref. A copy would count its own draws and leave this
    // number, which the tests read, at 0.
    int32_t mCount = 0;

private:
    std::mt19937 mEngine;
};

void ExpectCells(const std::vector<vl_SStackElement>& actual, const Cells& expected)
{
    // A size mismatch ends this helper before the loop can index past the shorter list. The
    // assertion returns from here only, so the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        ExpectCell(actual[i].mValue, expected[i]);
    }
}

// Results become plain doubles so that a whole column can serve as a map key; it is meant for
// columns that are numeric throughout.
std::vector<double> Numbers(const std::vector<vl_SStackElement>& results)
{
    std::vector<double> numbers;
    for (const vl_SStackElement& result : results)
        numbers.push_back(result.mValue.GetReal());
    return numbers;
}

} // namespace

TEST(VlTransformStats, RanksAndZScoresMatchR)
{
    // Ranks with ties (average and first) and both z-scores of every data set.
    const std::map<std::string, vl_CCaseValueTable::FKernel> kernels = {
        {"rank", transform::GroupRank},
        {"uniqueRank", transform::UniqueRank},
        {"zScore", transform::SampleZScore},
        {"popZScore", transform::PopulationZScore},
    };
    for (const auto& [statistic, kernel] : kernels) {
        // All data sets are run first and the reference values looked up afterwards. Both lookups
        // use at(), so a reference to an unknown set or case throws instead of comparing with an
        // empty value.
        std::map<std::string, std::vector<vl_SStackElement>> results;
        for (const SDataSet& set : DataSets())
            results[set.name] = RunPerCase(kernel, {{Reals(set.x)}, {}});
        for (const SReference& reference : References(statistic))
            ExpectNear(results.at(reference.set).at(static_cast<size_t>(reference.caseIndex)).mValue.GetReal(),
                       reference);
    }
}

TEST(VlTransformStats, PerCaseEdgeCases)
{
    // Per function: ties, filters, missing, error and text values, a single included value,
    // runs and their restarts, and a collection without cases.
    const double nan = ZeroOverZero();
    // In the z-score rows, mean and deviation come from the included values only, but every case
    // is transformed: 1, 2, 3 have mean 2 and deviation 1, so the excluded 4 scores 2. With one
    // included value the sample deviation is 0/0 and all scores are NaN. The population deviation
    // is 0 instead, so with mean 4 the values 4, 6 and 2 give NaN, infinity and minus infinity.
    struct SRow {
        const char* name;
        vl_CCaseValueTable::FKernel kernel;
        // The columns come first, then the filter; an empty filter includes every case. For prev
        // and next the second column is the default.
        SCases cases;
        // One cell per case, excluded cases too, because a filter does not shorten the result.
        Cells expected;
    };
    // Sorted, 9, 7, 6, 7 is 6, 7, 7, 9: the sevens share places 2 and 3, so rank gives both 2.5
    // and uniqueRank gives 2 and 3 in case order. Prev reads its default at the first included
    // case and next at the last, or at the first case when none is included. In runLength an
    // excluded case is measured against the run but does not lengthen it, so 3, 3, 3, 3 without
    // the second gives 1, 2, 2, 3.
    const std::vector<SRow> rows = {
        {"rank of 9, 7, 6, 7", transform::GroupRank, {{Reals({9, 7, 6, 7})}, {}}, Reals({4, 2.5, 1, 2.5})},
        {"uniqueRank of 9, 7, 6, 7", transform::UniqueRank, {{Reals({9, 7, 6, 7})}, {}}, Reals({4, 2, 1, 3})},
        {"rank of three equal values", transform::GroupRank, {{Reals({5, 5, 5})}, {}}, Reals({2, 2, 2})},
        {"rank leaves out excluded, missing and text cases", transform::GroupRank,
         {{Cells{Real(30), Real(10), Empty(), Real(kNaN7), Text("a"), Real(20), Real(5)}},
          {{true, true, true, true, true, true, false}}},
         Cells{Real(3), Real(1), Empty(), Empty(), Empty(), Real(2), Empty()}},
        {"rank of integers and reals", transform::UniqueRank, {{Cells{Integer(3), Real(2.5), Integer(-1)}}, {}},
         Reals({3, 2, 1})},
        {"zScore of 1, 2, 3", transform::SampleZScore, {{Reals({1, 2, 3})}, {}}, Reals({-1, 0, 1})},
        {"popZScore of 1, 2, 3", transform::PopulationZScore, {{Reals({1, 2, 3})}, {}},
         Reals({-1 / (std::sqrt(2.0 / 3)), 0, 1 / std::sqrt(2.0 / 3)})},
        {"zScore of one included value", transform::SampleZScore, {{Reals({4, 6})}, {{true, false}}},
         Reals({nan, nan})},
        {"popZScore of one included value", transform::PopulationZScore, {{Reals({4, 6, 2})}, {{true, false, false}}},
         Reals({nan, kInf, -kInf})},
        {"zScore transforms excluded values too", transform::SampleZScore,
         {{Reals({1, 2, 3, 4})}, {{true, true, true, false}}}, Reals({-1, 0, 1, 2})},
        {"zScore of a text, a boolean, a missing value", transform::SampleZScore,
         {{Cells{Real(1), Text("a"), Real(2), Boolean(true), Empty(), Real(kNaN7), Real(3)}}, {}},
         Cells{Real(-1), Real(kNaN4), Real(0), Real(kNaN4), Empty(), Real(kNaN7), Real(1)}},
        {"prev(x)", transform::Prev, {{Reals({5, 6, 7})}, {}}, Reals({0, 5, 6})},
        {"prev(x, 100)", transform::Prev, {{Reals({5, 6, 7}), Reals({100, 200, 300})}, {}}, Reals({100, 5, 6})},
        {"prev(x, 0, f) skips excluded cases", transform::Prev,
         {{Reals({5, 6, 7, 8}), Reals({0, 0, 0, 0})}, {{true, false, true, true}}}, Reals({0, 5, 5, 7})},
        {"prev's default is read at the first included case", transform::Prev,
         {{Reals({5, 6, 7}), Reals({100, 200, 300})}, {{false, true, true}}}, Reals({200, 200, 6})},
        {"prev carries any value", transform::Prev, {{Cells{Text("a"), Real(kNaN7), Empty()}}, {}},
         Cells{Real(0), Text("a"), Real(kNaN7)}},
        {"next(x)", transform::Next, {{Reals({5, 6, 7})}, {}}, Reals({6, 7, 0})},
        {"next(x, -1)", transform::Next, {{Reals({5, 6, 7}), Reals({-1, -2, -3})}, {}}, Reals({6, 7, -3})},
        {"next(x, 0, f) skips excluded cases", transform::Next,
         {{Reals({5, 6, 7, 8}), Reals({0, 0, 0, 0})}, {{true, true, false, true}}}, Reals({6, 8, 8, 0})},
        {"next with a filter that includes nothing", transform::Next,
         {{Reals({5, 6}), Reals({9, 8})}, {{false, false}}}, Reals({9, 9})},
        {"runLength of 1, 0, 0, 1", transform::RunLength, {{Reals({1, 0, 0, 1})}, {}}, Reals({1, 1, 2, 1})},
        {"runLength of a, A, b", transform::RunLength, {{Cells{Text("a"), Text("A"), Text("b")}}, {}},
         Reals({1, 2, 1})},
        {"runLength restarts after an empty value", transform::RunLength,
         {{Cells{Real(2), Real(2), Empty(), Real(2), Real(2)}}, {}}, Cells{Real(1), Real(2), Empty(), Real(1), Real(2)}},
        {"runLength passes an error on", transform::RunLength, {{Cells{Real(1), Real(kNaN7), Real(1)}}, {}},
         Cells{Real(1), Real(kNaN7), Real(1)}},
        {"runLength through an excluded case", transform::RunLength,
         {{Reals({3, 3, 3, 3})}, {{true, false, true, true}}}, Reals({1, 2, 2, 3})},
        {"runLength compares units converted", transform::RunLength,
         {{Cells{Real(1, Units().m), Real(100, Units().cm)}}, {}}, Reals({1, 2})},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectCells(RunPerCase(row.kernel, row.cases), row.expected);
    }
}

TEST(VlTransformStats, NoCasesAndTooFewArguments)
{
    CDraws draws(1);
    // The two random kernels need a lambda to fit the one-argument kernel type. Prev is tested
    // apart below, because without cases it answers its default, 0, and not an empty value.
    const std::vector<vl_CCaseValueTable::FKernel> kernels = {
        transform::SampleZScore,
        transform::PopulationZScore,
        transform::GroupRank,
        transform::UniqueRank,
        transform::Next,
        transform::RunLength,
        [&](vl_MAggregateCases& cases) { return transform::Scramble(cases, std::ref(draws)); },
        [&](vl_MAggregateCases& cases) { return transform::Bootstrap(cases, std::ref(draws)); },
    };
    for (size_t k = 0; k < kernels.size(); ++k) {
        SCOPED_TRACE("kernel " + std::to_string(k));
        vl_CCaseValueTable empty(0);
        // A column without cells still counts as an argument. This separates the two outcomes: an
        // argument but no cases gives Empty(), cases but no argument gives kNaN5.
        empty.AddColumn(Cells{});
        ExpectCell(kernels[k](empty).mValue, Empty());
        EXPECT_EQ(empty.CachedResultCount(), 0);
        vl_CCaseValueTable noArgument(2);
        ExpectCell(kernels[k](noArgument).mValue, Real(kNaN5));
    }
    // prev of a collection without cases answers its default and stores nothing.
    vl_CCaseValueTable empty(0);
    empty.AddColumn(Cells{});
    ExpectCell(transform::Prev(empty).mValue, Real(0));
    EXPECT_EQ(empty.CachedResultCount(), 0);
    // Scramble and Bootstrap must return before drawing in both situations, as a draw from a range
    // of 0 would break the generator's precondition.
    EXPECT_EQ(draws.mCount, 0);
}

TEST(VlTransformStats, RanksSortOncePerPass)
{
    // One evaluation fills every case; the other cases are answered from the cache.
    vl_CCaseValueTable table(5);
    table.AddColumn(Reals({3, 1, 2, 1, 5}));
    ExpectCells(table.EvaluateAllCases(transform::GroupRank), Reals({4, 1.5, 3, 1.5, 5}));
    // One run for five cases shows that the sort is not repeated per case, and five argument
    // evaluations that each value is read once.
    EXPECT_EQ(table.GetKernelRunCount(), 1);
    EXPECT_EQ(table.GetArgumentEvaluationCount(), 5);
}

TEST(VlTransformStats, ScrambleIsOnePermutationPerPass)
{
    // Excluded cases keep their values; the included values (of any kind) are permuted
    // among the included cases; the next pass draws anew.
    CDraws draws(20240611);
    // Mixed kinds of value show that scramble moves whole cells rather than numbers. The 5 at
    // index 4 is the excluded one and has to stay there.
    const Cells values = {Real(1), Real(2), Text("three"), Real(4), Real(5), Real(6), Empty(), Real(8)};
    const std::vector<bool> included = {true, true, true, true, false, true, true, true};
    vl_CCaseValueTable table(static_cast<int32_t>(values.size()));
    table.AddColumn(values);
    table.SetFilter(included);
    const auto scramble = [&](vl_MAggregateCases& cases) { return transform::Scramble(cases, std::ref(draws)); };
    const std::vector<vl_SStackElement> first = table.EvaluateAllCases(scramble);
    EXPECT_EQ(table.GetKernelRunCount(), 1);
    EXPECT_EQ(draws.mCount, 6); // m - 1 draws for m = 7 included cases
    ExpectCell(first[4].mValue, Real(5));
    std::vector<std::string> before;
    std::vector<std::string> after;
    // Cells of different kinds have no common order, so their texts are sorted and compared. Equal
    // lists mean that no included value was lost, repeated or swapped for the excluded one.
    for (size_t i = 0; i < values.size(); ++i) {
        if (!included[i])
            continue;
        qel_CString text;
        values[i].GetText(text);
        before.push_back(text);
        first[i].mValue.GetText(text);
        after.push_back(text);
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);

    // Clearing the stored results is what starts a new pass; without it the same cells would be
    // answered again. The generator goes on from where it was, so the order changes, except for a
    // chance of 1 in 5040 that the fixed seed settles once for all runs.
    table.ClearCachedResults();
    const std::vector<vl_SStackElement> second = table.EvaluateAllCases(scramble);
    bool differs = false;
    for (size_t i = 0; i < values.size(); ++i)
        differs = differs || !second[i].mValue.IsEqual(first[i].mValue, false);
    EXPECT_TRUE(differs);

    // One included case keeps its value.
    vl_CCaseValueTable single(3);
    single.AddColumn(Reals({7, 8, 9}));
    single.SetFilter({false, true, false});
    ExpectCells(single.EvaluateAllCases(scramble), Reals({7, 8, 9}));
}

TEST(VlTransformStats, ScrambleDrawsEveryPermutationEvenly)
{
    // All 6 orders of 3 values, each about a sixth of 6000 passes.
    CDraws draws(7);
    std::map<std::vector<double>, int32_t> orders;
    for (int32_t pass = 0; pass < 6000; ++pass) {
        vl_CCaseValueTable table(3);
        table.AddColumn(Reals({1, 2, 3}));
        ++orders[Numbers(table.EvaluateAllCases(
            [&](vl_MAggregateCases& cases) { return transform::Scramble(cases, std::ref(draws)); }))];
    }
    ASSERT_EQ(orders.size(), 6u);
    // An even spread gives 1000 per order with a standard deviation of about 29, so 150 leaves
    // more than five deviations of room.
    for (const auto& [order, count] : orders)
        EXPECT_NEAR(count, 1000, 150);
}

TEST(VlTransformStats, BootstrapDrawsFromTheIncludedValues)
{
    CDraws draws(99);
    const auto bootstrap = [&](vl_MAggregateCases& cases) { return transform::Bootstrap(cases, std::ref(draws)); };
    vl_CCaseValueTable table(6);
    table.AddColumn(Reals({10, 20, 30, 40, 50, 60}));
    table.SetFilter({true, true, false, true, true, true});
    const std::vector<vl_SStackElement> results = table.EvaluateAllCases(bootstrap);
    // One draw for each of the five included cases. Drawing is with replacement, so values may
    // repeat and only membership is checked below; 30 belongs to the excluded case and must not
    // turn up elsewhere.
    EXPECT_EQ(draws.mCount, 5);
    ExpectCell(results[2].mValue, Real(30));
    for (const size_t i : {0u, 1u, 3u, 4u, 5u}) {
        const double x = results[i].mValue.GetReal();
        EXPECT_TRUE(x == 10 || x == 20 || x == 40 || x == 50 || x == 60) << x;
    }

    // With one included case the only possible draw is its own value, so the result is exact, and
    // a text shows that any kind of value is carried.
    vl_CCaseValueTable single(3);
    single.AddColumn(Cells{Text("only"), Real(2), Real(3)});
    single.SetFilter({true, false, false});
    ExpectCells(single.EvaluateAllCases(bootstrap), Cells{Text("only"), Real(2), Real(3)});
}

TEST(VlTransformStats, PrevOfItsOwnResults)
{
    // A = prev(A) + 1: the argument at case i - 1 is the formula's own value there, which
    // the evaluation of case i - 1 has already stored.
    vl_CCaseValueTable table(5);
    // Evaluating case i makes prev read the column at i - 1, which calls this formula again. That
    // inner call finds its prev result stored and goes no deeper. Case 0 takes the default 0, so
    // the column starts at 1.
    const auto formula = [&table](int32_t caseIndex) {
        vl_SStackElement value = table.EvaluateForCase(transform::Prev, caseIndex);
        vl_SStackElement one;
        InitResultNumber(one, 1);
        vl_UFormulaOperators::Add(one, value);
        return one;
    };
    table.AddEvaluator([&formula](int32_t caseIndex, vl_SStackElement& result) { result = formula(caseIndex); });
    std::vector<vl_SStackElement> column;
    // Cases must be asked for in ascending order, so that each one finds the result of the case
    // before it.
    for (int32_t i = 0; i < 5; ++i)
        column.push_back(formula(i));
    ExpectCells(column, Reals({1, 2, 3, 4, 5}));
    // The formula runs nine times, five from the loop and four from inside the column, but only
    // the five outer calls run the kernel; the others are served from the cache.
    EXPECT_EQ(table.GetKernelRunCount(), 5);

    // Asked for a case below the results it holds, prev reports a circular reference and
    // stores nothing.
    vl_CCaseValueTable plain(4);
    plain.AddColumn(Reals({1, 2, 3, 4}));
    // Starting at case 2 with nothing stored, one run fills cases 0 to 2, hence three results. The
    // kernel is called directly here, because going through the cache would answer case 1 without
    // reaching the check.
    plain.SetCurrentCase(2);
    ExpectCell(transform::Prev(plain).mValue, Real(2));
    EXPECT_EQ(plain.CachedResultCount(), 3);
    plain.SetCurrentCase(1);
    ExpectCell(transform::Prev(plain).mValue, Real(kNaN9));
    EXPECT_EQ(plain.CachedResultCount(), 3);
    // Case 3 lies just above the stored results, so prev carries on as usual; the error before it
    // has not spoiled what was stored.
    plain.SetCurrentCase(3);
    ExpectCell(transform::Prev(plain).mValue, Real(3));
}

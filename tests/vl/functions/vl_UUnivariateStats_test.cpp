#include "vl_UUnivariateStats.h"

#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_SUnivariateStats.h"
#include "vl_StatisticsTestSupport.h"
#include "vl_UFormulaOperators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace vl_StatsTest;
namespace stats = vl_UUnivariateStats;

namespace {

std::vector<vl_CDataElement> Constant(double x, size_t count)
{
    return std::vector<vl_CDataElement>(count, Real(x));
}

vl_SStackElement Percentile(double percent, const std::vector<double>& values)
{
    return RunStatistic(stats::Percentile, {{Constant(percent, values.size()), Reals(values)}, {}});
}

} // namespace

TEST(VlUnivariateStats, MatchesReferenceValuesFromR)
{
    // Every one-attribute statistic of every data set against R (quantiles of type 2).
    const std::map<std::string, vl_CCaseValueTable::FKernel> kernels = {
        {"mean", stats::Mean},
        {"median", stats::Median},
        {"Q1", stats::Q1},
        {"Q3", stats::Q3},
        {"iqr", stats::InterQuartileRange},
        {"variance", stats::SampleVariance},
        {"popVariance", stats::PopulationVariance},
        {"stdDev", stats::SampleStdDev},
        {"popStdDev", stats::PopulationStdDev},
        {"stdError", stats::StdError},
        {"min", stats::Min},
        {"max", stats::Max},
        {"sum", stats::Sum},
        {"product", stats::Product},
    };
    int32_t checked = 0;
    for (const auto& [statistic, kernel] : kernels) {
        for (const SReference& reference : References(statistic)) {
            const vl_SStackElement result = RunStatistic(kernel, {{Reals(DataSet(reference.set).x)}, {}});
            ASSERT_TRUE(result.mValue.IsNumeric()) << reference.set << " " << statistic;
            ExpectNear(result.mValue.GetReal(), reference);
            ++checked;
        }
    }
    for (const auto& [statistic, percent] : {std::pair{"percentile10", 10.0}, std::pair{"percentile90", 90.0}}) {
        for (const SReference& reference : References(statistic)) {
            ExpectNear(Percentile(percent, DataSet(reference.set).x).mValue.GetReal(), reference);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 16 * static_cast<int32_t>(DataSets().size()));
}

TEST(VlUnivariateStats, EdgeCases)
{
    // Per function: no cases, one value, empty, missing and error values, texts, filters,
    // the quartile positions of 4 and 5 values, and the percent's domain.
    const SUnits& u = Units();
    const double nan = ZeroOverZero();
    struct SRow {
        const char* name;
        vl_CCaseValueTable::FKernel kernel;
        SCases cases;
        vl_CDataElement expected;
        int32_t caseCount = 0;
    };
    const std::vector<SRow> rows = {
        {"mean of no cases is missing", stats::Mean, {{Column({})}, {}}, Real(kMissingReal)},
        {"mean skips empty values", stats::Mean, {{Column({Real(1), Empty(), Real(4)})}, {}}, Real(2.5)},
        {"mean with a filter", stats::Mean, {{Reals({1, 2, 3, 10})}, {{true, false, true, false}}}, Real(2)},
        {"mean converts into the first unit", stats::Mean, {{Column({Real(1, u.m), Real(100, u.cm)})}, {}},
         Real(1, u.m)},
        {"mean of a text among numbers", stats::Mean, {{Column({Real(1), Text("a")})}, {}}, Real(kNaN4)},
        {"mean of three dates is a date", stats::Mean,
         {{Column({Real(2450000, u.date), Real(2450001, u.date), Real(2450005, u.date)})}, {}},
         Real(2450002, u.date)},
        {"mean of a date and a number", stats::Mean, {{Column({Real(2450000, u.date), Real(3)})}, {}}, Real(kNaN4)},
        {"mean of a number and a date", stats::Mean, {{Column({Real(3), Real(2450000, u.date)})}, {}}, Real(kNaN4)},
        {"mean of numbers, then a date", stats::Mean,
         {{Column({Real(3), Real(4), Real(2450000, u.date), Real(5)})}, {}}, Real(kNaN4)},
        {"mean of decimals sums them decimal-exactly", stats::Mean, {{Reals({0.1, 0.2, 0.3})}, {}}, Real(0.6 / 3)},
        {"mean passes an error among numbers on", stats::Mean, {{Column({Real(1), Real(kNaN7), Real(2)})}, {}},
         Real(kNaN7)},
        {"sum of no cases is 0", stats::Sum, {{Column({})}, {}}, Real(0)},
        {"sum of one text is that text", stats::Sum, {{Column({Text("abc")})}, {}}, Text("abc")},
        {"sum with a text among two values", stats::Sum, {{Column({Real(1), Text("a")})}, {}}, Real(kNaN4)},
        {"sum passes an error on", stats::Sum, {{Column({Real(1), Real(kNaN7), Real(2)})}, {}}, Real(kNaN7)},
        {"product of no cases is 1", stats::Product, {{Column({})}, {}}, Real(1)},
        {"product of 2, empty, 3", stats::Product, {{Column({Real(2), Empty(), Real(3)})}, {}}, Real(6)},
        {"count() of an empty collection", stats::Count, {{}, {}}, Real(0), 0},
        {"count() counts the cases", stats::Count, {{}, {}}, Real(7), 7},
        {"count(x) skips empty and NaN, counts texts", stats::Count,
         {{Column({Real(1), Empty(), Real(kMissingReal), Text("a"), Real(kNaN4), Integer(2)})}, {}}, Real(3)},
        {"count(x > 3) counts true conditions", stats::Count,
         {{Column({Boolean(true), Boolean(false), Boolean(true), Empty()})}, {}}, Real(2)},
        {"count(x, x > 3) counts x where the filter holds", stats::Count,
         {{Reals({1, 5, 7, 2})}, {{false, true, true, false}}}, Real(2)},
        {"proportion of true conditions", stats::Proportion,
         {{Column({Boolean(true), Boolean(false), Boolean(true), Boolean(true)})}, {}}, Real(0.75)},
        {"proportion() is 1", stats::Proportion, {{}, {}}, Real(1), 4},
        {"proportion with no included case", stats::Proportion, {{Reals({1, 2})}, {{false, false}}},
         Real(ZeroOverZero())},
        {"uniqueValues of no cases", stats::UniqueValues, {{Column({})}, {}}, Real(0)},
        {"uniqueValues of a, A, a", stats::UniqueValues, {{Column({Text("a"), Text("A"), Text("a")})}, {}}, Real(2)},
        {"uniqueValues of 2, 2.0, \"2\", true", stats::UniqueValues,
         {{Column({Integer(2), Real(2.0), Text("2"), Boolean(true), Empty(), Real(kNaN4)})}, {}}, Real(3)},
        {"max ignores a text", stats::Max, {{Column({Real(3), Text("zz"), Real(8), Real(5)})}, {}}, Real(8)},
        {"max ignores errors", stats::Max, {{Column({Real(3), Real(kNaN7), Real(1)})}, {}}, Real(3)},
        {"max of no numbers is missing", stats::Max, {{Column({Text("a"), Empty()})}, {}}, Real(kMissingReal)},
        {"max compares in the kept unit", stats::Max, {{Column({Real(1, u.m), Real(50, u.cm), Real(120, u.cm)})}, {}},
         Real(120, u.cm)},
        {"min keeps the earlier of incomparable units", stats::Min, {{Column({Real(5, u.m), Real(1, u.s)})}, {}},
         Real(5, u.m)},
        {"first with no case satisfying the filter", stats::First, {{Reals({1, 2})}, {{false, false}}},
         Real(kMissingReal)},
        {"first with a filter", stats::First, {{Reals({1, 2, 3})}, {{false, true, true}}}, Real(2)},
        {"last of a text", stats::Last, {{Column({Real(1), Text("end")})}, {}}, Text("end")},
        {"last returns an empty value", stats::Last, {{Column({Real(1), Real(2), Empty()})}, {}}, Empty()},
        {"median of 4, 1, 3, 2", stats::Median, {{Reals({4, 1, 3, 2})}, {}}, Real(2.5)},
        {"median of one value", stats::Median, {{Reals({7.25})}, {}}, Real(7.25)},
        {"median of no values", stats::Median, {{Column({Empty()})}, {}}, Real(kMissingReal)},
        {"median ignores empty cases", stats::Median, {{Column({Real(9), Empty(), Real(1), Empty(), Real(5)})}, {}},
         Real(5)},
        {"median with a text", stats::Median, {{Column({Real(1), Text("a"), Real(2)})}, {}}, Real(kNaN4)},
        {"median with a boolean", stats::Median, {{Column({Real(1), Boolean(true)})}, {}}, Real(kNaN4)},
        {"median with an error value", stats::Median, {{Column({Real(1), Real(kNaN7), Text("a")})}, {}}, Real(kNaN7)},
        {"median of metres and centimetres", stats::Median,
         {{Column({Real(1, u.m), Real(300, u.cm), Real(2, u.m)})}, {}}, Real(2, u.m)},
        {"median of metres and seconds", stats::Median, {{Column({Real(1, u.m), Real(3, u.s)})}, {}}, Real(kNaN10)},
        {"Q1 of 1, 2, 3, 4", stats::Q1, {{Reals({1, 2, 3, 4})}, {}}, Real(1.5)},
        {"Q3 of 1, 2, 3, 4", stats::Q3, {{Reals({1, 2, 3, 4})}, {}}, Real(3.5)},
        {"Q1 of 1, 2, 3, 4, 5", stats::Q1, {{Reals({5, 4, 3, 2, 1})}, {}}, Real(2)},
        {"Q3 of 1, 2, 3, 4, 5", stats::Q3, {{Reals({1, 2, 3, 4, 5})}, {}}, Real(4)},
        {"Q1 of ten values is the 3rd", stats::Q1, {{Reals({10, 9, 8, 7, 6, 5, 4, 3, 2, 1})}, {}}, Real(3)},
        {"iqr of 1, 2, 3, 4", stats::InterQuartileRange, {{Reals({4, 3, 2, 1})}, {}}, Real(2)},
        {"iqr of one value", stats::InterQuartileRange, {{Reals({6})}, {}}, Real(0)},
        {"iqr keeps the unit", stats::InterQuartileRange, {{Reals({1, 2, 3, 4, 5}, u.s)}, {}}, Real(2, u.s)},
        {"stdDev of one value", stats::SampleStdDev, {{Reals({3})}, {}}, Real(nan)},
        {"variance of one value", stats::SampleVariance, {{Reals({3})}, {}}, Real(nan)},
        {"stdError of one value", stats::StdError, {{Reals({3})}, {}}, Real(nan)},
        {"popStdDev of one value", stats::PopulationStdDev, {{Reals({3})}, {}}, Real(0)},
        {"popVariance of one value", stats::PopulationVariance, {{Reals({3})}, {}}, Real(0)},
        {"stdDev keeps the unit", stats::SampleStdDev, {{Reals({1, 3}, u.m)}, {}}, Real(std::sqrt(2.0), u.m)},
        {"stdDev of no values", stats::SampleStdDev, {{Column({})}, {}}, Real(kMissingReal)},
        {"variance with a missing value", stats::SampleVariance, {{Column({Real(1), Real(kMissingReal)})}, {}},
         Real(kMissingReal)},
        {"percentile needs its values", stats::Percentile, {{Reals({50})}, {}}, Real(kNaN5)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectCell(RunStatistic(row.kernel, row.cases, row.caseCount).mValue, row.expected);
    }
}

TEST(VlUnivariateStats, VarianceCarriesTheSquaredUnit)
{
    const SUnits& u = Units();
    double factor = 0;
    const uint16_t squareMetre = vl_CUnitRegistry::Instance().FindCompoundUnit(1, 1, u.m, u.m, factor);
    ASSERT_NE(squareMetre, 0);
    // 100 cm converts into the first value's metres: the values are 1, 2 and 3 m.
    const vl_SStackElement result =
        RunStatistic(stats::SampleVariance, {{Column({Real(1, u.m), Real(200, u.cm), Real(3, u.m)})}, {}});
    EXPECT_EQ(result.mValue.GetUnit(), squareMetre);
    EXPECT_DOUBLE_EQ(result.mValue.GetReal(), 1.0 * factor);
    ExpectCell(RunStatistic(stats::PopulationVariance, {{Reals({1, 3}, u.m)}, {}}).mValue, Real(factor, squareMetre));
}

TEST(VlUnivariateStats, PercentileFollowsTheQuantileRule)
{
    const std::vector<double> values = DataSet("ten").x;
    const vl_SStackElement median = RunStatistic(stats::Median, {{Reals(values)}, {}});
    ExpectCell(Percentile(50, values).mValue, median.mValue);
    ExpectCell(Percentile(0, values).mValue, RunStatistic(stats::Min, {{Reals(values)}, {}}).mValue);
    ExpectCell(Percentile(100, values).mValue, RunStatistic(stats::Max, {{Reals(values)}, {}}).mValue);
    ExpectCell(Percentile(-1, values).mValue, Real(kNaN7));
    ExpectCell(Percentile(101, values).mValue, Real(kNaN7));
    ExpectCell(Percentile(1e-300, values).mValue, Real(1)); // the position stays at the first value

    // The percent is read at the first included case only; a missing or non-numeric
    // percent gives the missing number.
    const SCases filtered{{Reals({200, 30, -5}), Reals({1, 2, 3})}, {{false, true, true}}};
    ExpectCell(RunStatistic(stats::Percentile, filtered).mValue, Real(2));
    for (const vl_CDataElement& percent : {Empty(), Text("50"), Real(kNaN4), Boolean(true)}) {
        SCOPED_TRACE(static_cast<int>(percent.GetTypeCode()));
        ExpectCell(RunStatistic(stats::Percentile, {{Column({percent, Real(1)}), Reals({1, 2})}, {}}).mValue,
                   Real(kMissingReal));
    }
    ExpectCell(RunStatistic(stats::Percentile, {{Reals({50, 50}), Reals({1, 2})}, {{false, false}}}).mValue,
               Real(kMissingReal));
}

// Order statistics of many values (the median, quartiles and percentiles of a large
// column) against a full sort, bit for bit. Table: the kinds of data the selection tells
// apart: spread values, many ties (1000 values a thousand times each), one value almost
// everywhere, values whose top bits are shared by few (the k-th smallest the largest of its
// group, or alone in it), negative and positive values, infinities, zeros of both signs at
// and around the middle, values in an order that misleads a sample taken at a stride; each
// at odd and even counts and for several fractions.
TEST(VlUnivariateStats, OrderStatisticsOfManyValuesMatchASort)
{
    std::mt19937_64 random(17);
    const auto uniform = [&] { return static_cast<double>(random() >> 11) * 0x1p-53; };
    struct SRow {
        const char* name;
        std::function<double(size_t, size_t)> value; // of the index and the count
        bool inPlace = false;                        // not shuffled
    };
    const SRow rows[] = {
        {"spread", [&](size_t, size_t) { return uniform() * 1000; }},
        {"many ties", [&](size_t i, size_t) { return 0.5 * static_cast<double>(i % 1000); }},
        {"one value almost everywhere", [&](size_t i, size_t) { return i % 100 == 0 ? uniform() : 7.25; }},
        {"the middle alone at its top bits",
         [&](size_t i, size_t n) { return i < n / 2 ? uniform() : (i == n / 2 ? 1000.0 : 4000 + uniform()); }},
        {"the middle two in far groups",
         [&](size_t i, size_t n) { return i <= (n - 1) / 2 ? 1 + uniform() : 1e6 + uniform(); }},
        {"signed", [&](size_t, size_t) { return (uniform() - 0.5) * 1e-3; }},
        {"infinities", [&](size_t i, size_t) { return i % 3 == 0 ? -std::numeric_limits<double>::infinity() : uniform(); }},
        {"zeros of both signs in the middle",
         [&](size_t i, size_t) { return i % 3 == 0 ? 0.0 : (i % 3 == 1 ? -0.0 : (i % 2 == 0 ? 1.0 : -1.0) * uniform()); }},
        {"zeros next to the middle",
         [&](size_t i, size_t n) { return i == 0 ? -0.0 : (i < n / 2 ? -uniform() : (i == n / 2 ? 0.0 : uniform())); }},
        // In place, every sixteenth value far below the rest: what a sample at an even
        // stride would take for the whole.
        {"an order that misleads a sample",
         [&](size_t i, size_t) { return i % 16 == 8 ? -1.0 - static_cast<double>(i) : static_cast<double>(i % 977) + 0.25; },
         true},
    };
    for (const SRow& row : rows) {
        for (const size_t count : {size_t{1} << 17, (size_t{1} << 17) + 1}) {
            SCOPED_TRACE(std::string(row.name) + ", " + std::to_string(count) + " values");
            std::vector<double> values;
            for (size_t i = 0; i < count; ++i)
                values.push_back(row.value(i, count));
            if (!row.inPlace)
                std::shuffle(values.begin(), values.end(), random);
            std::vector<double> sorted = values;
            std::sort(sorted.begin(), sorted.end());
            for (const double fraction : {0.5, 0.25, 0.999999}) {
                SCOPED_TRACE(fraction);
                const double position = vl_SPercentilePosition(static_cast<int32_t>(count)).GetPosition(fraction);
                const auto k = static_cast<size_t>(std::floor(position)) - 1;
                const double expected =
                    position - std::floor(position) < 0.5 ? sorted[k] : (sorted[k] + sorted[k + 1]) * 0.5;
                std::vector<double> work = values;
                const double got = stats::OrderStatistic(work, fraction);
                if (expected == 0) {
                    // The comparison holds -0 and 0 equal: the zero is the one a selection
                    // over all the values puts at the place, as it always was.
                    std::vector<double> selected = values;
                    const auto at = selected.begin() + static_cast<std::ptrdiff_t>(k);
                    std::nth_element(selected.begin(), at, selected.end());
                    const double zero =
                        position - std::floor(position) < 0.5 ? *at : (*at + *std::min_element(at + 1, selected.end())) * 0.5;
                    EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(zero));
                } else {
                    EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(expected))
                        << std::hexfloat << got << " against " << expected;
                }
            }
        }
    }
}

// Runs of plain numbers handed over as doubles give every statistic exactly what the case
// by case reading gives. The columns (random, seeded) are: plain numbers only (decimal
// fractions, thirds, whole and large numbers, -0), tenths only, plain numbers with metres from a point on
// (a unit after plain runs), with centimetres first, with error values, empty values and
// texts scattered in, with one NaN in the last run, and zeros only, mostly -0 in the first
// half and +0 in the second (max and min keep the first zero); each with and without a
// filter.
// Run lengths 1, 7 and 256 put run edges everywhere, and a run never crosses a cell that
// is not a plain number.
TEST(VlUnivariateStats, PlainRunsGiveTheCaseByCaseResults)
{
    const SUnits& u = Units();
    const std::vector<std::pair<const char*, vl_CCaseValueTable::FKernel>> kernels = {
        {"mean", stats::Mean},
        {"median", stats::Median},
        {"Q1", stats::Q1},
        {"Q3", stats::Q3},
        {"iqr", stats::InterQuartileRange},
        {"variance", stats::SampleVariance},
        {"popStdDev", stats::PopulationStdDev},
        {"stdError", stats::StdError},
        {"sum", stats::Sum},
        {"max", stats::Max},
        {"min", stats::Min},
        {"stdDev", stats::SampleStdDev},
    };
    constexpr int32_t kCases = 700;
    std::mt19937 generator(30);
    std::uniform_int_distribution<int32_t> pick(0, 19);
    std::uniform_real_distribution<double> spread(-1000, 1000);
    const auto number = [&] {
        const double whole = std::round(spread(generator));
        switch (pick(generator) % 6) {
        case 0: return whole / 10;
        case 1: return whole / 3;
        case 2: return whole;
        case 3: return whole * 1e12;
        case 4: return -0.0;
        default: return spread(generator);
        }
    };
    enum EMix { kPlain, kTenths, kMetresLater, kCentimetresFirst, kScattered, kNaNAtTheEnd, kSignedZeros };
    for (const EMix mix :
         {kPlain, kTenths, kMetresLater, kCentimetresFirst, kScattered, kNaNAtTheEnd, kSignedZeros}) {
        std::vector<vl_CDataElement> column;
        for (int32_t i = 0; i < kCases; ++i) {
            vl_CDataElement cell = Real(number());
            if (mix == kTenths)
                cell = Real(std::round(spread(generator)) / 10); // sums the decimal-exact rule keeps exact
            else if (mix == kMetresLater && i >= 300)
                cell = Real(number(), u.m);
            else if (mix == kCentimetresFirst && i == 0)
                cell = Real(250, u.cm);
            else if (mix == kScattered && pick(generator) == 0)
                cell = pick(generator) < 10 ? Empty() : Text("case " + std::to_string(i));
            else if (mix == kScattered && pick(generator) == 1)
                cell = Real(kNaN7);
            else if (mix == kNaNAtTheEnd && i == kCases - 3)
                cell = Real(ZeroOverZero());
            else if (mix == kSignedZeros)
                cell = Real((i < kCases / 2) != (pick(generator) == 0) ? -0.0 : 0.0);
            column.push_back(cell);
        }
        std::vector<bool> filter(kCases);
        for (int32_t i = 0; i < kCases; ++i)
            filter[static_cast<size_t>(i)] = pick(generator) < 15;
        for (const bool filtered : {false, true}) {
            for (const auto& [name, kernel] : kernels) {
                SCOPED_TRACE(std::string(name) + " mix " + std::to_string(mix) + (filtered ? " filtered" : ""));
                SCases cases{{column}, {}};
                if (filtered)
                    cases.filter = filter;
                vl_CCaseValueTable reference(kCases);
                FillTable(reference, cases);
                const vl_SStackElement expected = reference.EvaluateForCase(kernel, 0, true);
                for (const int32_t length : {1, 7, 256}) {
                    SCOPED_TRACE("runs of " + std::to_string(length));
                    vl_CCaseValueTable table(kCases);
                    FillTable(table, cases);
                    table.SetPlainRunLength(length);
                    const vl_SStackElement got = table.EvaluateForCase(kernel, 0, true);
                    EXPECT_EQ(got.mValue.GetTypeWord(), expected.mValue.GetTypeWord());
                    EXPECT_EQ(got.mValue.GetUnit(), expected.mValue.GetUnit());
                    if (expected.mValue.IsNumeric()) {
                        EXPECT_EQ(Bits(got.mValue.GetReal()), Bits(expected.mValue.GetReal()));
                    }
                    // Every case was read, one way or the other.
                    EXPECT_EQ(table.GetArgumentEvaluationCount(), reference.GetArgumentEvaluationCount());
                }
            }
        }
    }
}

// Runs of numbers the rule adds plainly, of magnitudes far apart (so that a sum in another
// order shows), laid out one after another at a stride: each mean is the bits and the type
// Mean gives over a column holding the run, for single runs, a run alone past groups of
// sixteen, whole groups, and runs of one number.
TEST(VlUnivariateStats, MeansOfInterleavedRunsAreTheMeansOfEachRun)
{
    struct SRow {
        int32_t length;
        int32_t runs;
        int32_t stride;
    };
    const SRow rows[] = {
        {1, 1, 1}, {1, 20, 3}, {2, 16, 2}, {100, 16, 100}, {37, 33, 40}, {256, 15, 256}, {5, 17, 9},
    };
    std::mt19937 generator(41);
    std::uniform_real_distribution<double> spread(-1000, 1000);
    std::uniform_int_distribution<int32_t> pick(0, 2);
    const auto number = [&] {
        for (;;) {
            const double scales[] = {1.0, 1e9, 1e-7};
            const double x = spread(generator) * scales[pick(generator)];
            if (vl_UFormulaOperators::AddsPlainlyToAny(x))
                return x;
        }
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.runs) + " runs of " + std::to_string(row.length));
        std::vector<double> numbers(static_cast<size_t>(row.runs) * static_cast<size_t>(row.stride));
        for (double& x : numbers)
            x = number();
        std::vector<vl_SStackElement> means(static_cast<size_t>(row.runs));
        stats::MeansOfInterleavedRuns(numbers.data(), row.length, row.runs, row.stride, means.data());
        for (int32_t j = 0; j < row.runs; ++j) {
            const auto first = numbers.begin() + static_cast<ptrdiff_t>(j) * row.stride;
            const vl_SStackElement expected =
                RunStatistic(stats::Mean, {{Reals(std::vector<double>(first, first + row.length))}, {}});
            const vl_CDataElement& got = means[static_cast<size_t>(j)].mValue;
            EXPECT_EQ(got.GetTypeWord(), expected.mValue.GetTypeWord());
            EXPECT_EQ(got.GetUnit(), expected.mValue.GetUnit());
            EXPECT_EQ(Bits(got.GetReal()), Bits(expected.mValue.GetReal())) << "run " << j;
        }
    }
}

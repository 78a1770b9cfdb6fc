#include "vl_UBivariateStats.h"

#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_StatisticsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace vl_StatsTest;
namespace stats = vl_UBivariateStats;

namespace {

SCases Pairs(const std::vector<double>& x, const std::vector<double>& y)
{
    return {{Reals(x), Reals(y)}, {}};
}

} // namespace

TEST(VlBivariateStats, MatchesReferenceValuesFromR)
{
    // The data sets with y, the large-mean line among them, against R's centred fit.
    const std::map<std::string, vl_CCaseValueTable::FKernel> kernels = {
        {"correlation", stats::Correlation},       {"rSquared", stats::RSquared},
        {"covariance", stats::SampleCovariance},   {"popCovariance", stats::PopCovariance},
        {"linRegrSlope", stats::LinRegrSlope},     {"linRegrIntercept", stats::LinRegrIntercept},
        {"linRegrSESlope", stats::LinRegrSESlope},
    };
    for (const auto& [statistic, kernel] : kernels) {
        const std::vector<SReference> references = References(statistic);
        ASSERT_EQ(references.size(), 3u) << statistic;
        for (const SReference& reference : references) {
            const SDataSet& set = DataSet(reference.set);
            ExpectNear(RunStatistic(kernel, Pairs(set.x, set.y)).mValue.GetReal(), reference);
        }
    }
    // Fitted values and residuals, case by case. The y values of the large-mean line are
    // near 3e8, where a double holds about 6e-8, so they are taken to 1e-6.
    for (const auto& [statistic, kernel] : std::map<std::string, vl_CCaseValueTable::FKernel>{
             {"linRegrPredicted", stats::LinRegrPredicted}, {"linRegrResidual", stats::LinRegrResidual}}) {
        for (const SReference& reference : References(statistic)) {
            const SDataSet& set = DataSet(reference.set);
            const std::vector<vl_SStackElement> results = RunPerCase(kernel, Pairs(set.x, set.y));
            const double absolute = reference.set == "largeMeanLine" && statistic == "linRegrResidual" ? 1e-6 : 0;
            ExpectNear(results.at(static_cast<size_t>(reference.caseIndex)).mValue.GetReal(), reference, absolute);
        }
    }
}

TEST(VlBivariateStats, SlopeErrorOfLargeMeans)
{
    // Means of 1e8 and 3e8 with a spread of a few units: the residual sum of squares
    // expanded over raw sums and means, (sum y - b sum x) mean y + Syy - a sum y - Sxy b,
    // comes out near -7 here instead of 0.43, and so the error as 0.
    const SDataSet& set = DataSet("largeMeanLine");
    const SReference reference = Reference("largeMeanLine", "linRegrSESlope");
    const double se = RunStatistic(stats::LinRegrSESlope, Pairs(set.x, set.y)).mValue.GetReal();
    EXPECT_NEAR(se, reference.value, 1e-9 * reference.value) << reference.expression;
}

TEST(VlBivariateStats, EdgeCases)
{
    // Exact lines, degenerate data (one pair, two pairs, equal x), missing, error and text
    // values in either argument, a filter, and the case that decides among several faults.
    const double nan = ZeroOverZero();
    struct SRow {
        const char* name;
        vl_CCaseValueTable::FKernel kernel;
        SCases cases;
        vl_CDataElement expected;
    };
    const SCases rising = Pairs({1, 2, 3}, {2, 4, 6});
    const SCases falling = Pairs({1, 2, 3}, {6, 4, 2});
    const SCases line = Pairs({0, 1, 2}, {1, 3, 5});
    const SCases one = Pairs({2}, {5});
    const SCases flat = Pairs({4, 4, 4}, {1, 2, 3});
    const std::vector<SRow> rows = {
        {"correlation of a rising line", stats::Correlation, rising, Real(1)},
        {"correlation of a falling line", stats::Correlation, falling, Real(-1)},
        {"rSquared of a rising line", stats::RSquared, rising, Real(1)},
        {"rSquared of a falling line", stats::RSquared, falling, Real(1)},
        {"slope of (0,1), (1,3), (2,5)", stats::LinRegrSlope, line, Real(2)},
        {"intercept of (0,1), (1,3), (2,5)", stats::LinRegrIntercept, line, Real(1)},
        {"slope error of an exact line", stats::LinRegrSESlope, line, Real(0)},
        {"covariance", stats::SampleCovariance, line, Real(2)},
        {"popCovariance is (n - 1) / n of it", stats::PopCovariance, line, Real(4.0 / 3)},
        {"no pair", stats::Correlation, {{Column({Empty()}), Column({Real(1)})}, {}}, Real(kMissingReal)},
        {"no case", stats::LinRegrSlope, Pairs({}, {}), Real(kMissingReal)},
        {"correlation of one pair", stats::Correlation, one, Real(nan)},
        {"sample covariance of one pair", stats::SampleCovariance, one, Real(nan)},
        {"popCovariance of one pair", stats::PopCovariance, one, Real(0)},
        {"slope error of two pairs", stats::LinRegrSESlope, Pairs({1, 2}, {3, 5}), Real(nan)},
        {"slope of equal x", stats::LinRegrSlope, flat, Real(nan)},
        {"an empty x leaves the case out", stats::LinRegrSlope,
         {{Column({Real(0), Empty(), Real(1), Real(2)}), Column({Real(1), Real(100), Real(3), Real(5)})}, {}},
         Real(2)},
        {"the filter leaves cases out", stats::LinRegrSlope,
         {{Reals({-1, 0, 1, 2}), Reals({50, 1, 3, 5})}, {{false, true, true, true}}}, Real(2)},
        {"a text in y where x is a number", stats::Correlation,
         {{Reals({1, 2, 3}), Column({Real(1), Text("a"), Real(2)})}, {}}, Real(kNaN4)},
        {"a text in x with an empty y skips the case", stats::LinRegrSlope,
         {{Column({Real(0), Text("a"), Real(1), Real(2)}), Column({Real(1), Empty(), Real(3), Real(5)})}, {}},
         Real(2)},
        {"a boolean in x", stats::LinRegrSlope, {{Column({Boolean(true), Real(1)}), Reals({1, 2})}, {}},
         Real(kNaN4)},
        {"an error value in x", stats::Correlation, {{Column({Real(1), Real(kNaN7)}), Reals({1, 2})}, {}},
         Real(kNaN7)},
        {"a missing y", stats::Correlation, {{Reals({1, 2}), Column({Real(1), Real(kMissingReal)})}, {}},
         Real(kMissingReal)},
        {"the lowest case decides", stats::Correlation,
         {{Column({Real(1), Text("a"), Real(kNaN7)}), Column({Real(1), Real(2), Real(kNaN9)})}, {}}, Real(kNaN4)},
        {"x error before a y error", stats::Correlation,
         {{Column({Real(1), Real(kNaN7)}), Column({Real(1), Real(kNaN9)})}, {}}, Real(kNaN7)},
        {"argument count", stats::Correlation, {{Reals({1, 2})}, {}}, Real(kNaN5)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectCell(RunStatistic(row.kernel, row.cases).mValue, row.expected);
    }
}

TEST(VlBivariateStats, ResultsCarryUnits)
{
    const SUnits& u = Units();
    vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    double perFactor = 0;
    const uint16_t secondsPerCm = registry.FindCompoundUnit(-1, 1, u.cm, u.s, perFactor);
    double productFactor = 0;
    const uint16_t cmSeconds = registry.FindCompoundUnit(1, 1, u.cm, u.s, productFactor);
    ASSERT_NE(secondsPerCm, 0);
    ASSERT_NE(cmSeconds, 0);
    // x in cm (one value in m, converted), y in s.
    const SCases cases{{Column({Real(0, u.cm), Real(0.01, u.m), Real(2, u.cm)}), Reals({1, 3, 5}, u.s)}, {}};
    ExpectCell(RunStatistic(stats::LinRegrSlope, cases).mValue, Real(2 * perFactor, secondsPerCm));
    ExpectCell(RunStatistic(stats::SampleCovariance, cases).mValue, Real(2 * productFactor, cmSeconds));
    ExpectCell(RunStatistic(stats::LinRegrIntercept, cases).mValue, Real(1, u.s));
    ExpectCell(RunStatistic(stats::Correlation, cases).mValue, Real(1));
    ExpectCell(RunPerCase(stats::LinRegrPredicted, cases).at(2).mValue, Real(5, u.s));
    // A y in metres after seconds does not convert.
    const SCases mixed{{Reals({1, 2}), Column({Real(1, u.s), Real(2, u.m)})}, {}};
    ExpectCell(RunStatistic(stats::LinRegrSlope, mixed).mValue, Real(kNaN4));
}

TEST(VlBivariateStats, PerCaseValuesComeFromOneFit)
{
    // Residuals with a filter: a pair gets its residual, a case with an empty x the empty
    // value, an excluded case the missing number; all from one run of the fit, however
    // many cases the filter excludes.
    vl_CCaseValueTable table(6);
    table.AddColumn(std::vector<vl_CDataElement>{Real(0), Real(1), Empty(), Real(2), Real(3), Real(9)});
    table.AddColumn(Reals({1, 3.5, 7, 5, 7, 100}));
    table.SetFilter({true, true, true, false, true, false});
    const std::vector<vl_SStackElement> residuals = table.EvaluateAllCases(stats::LinRegrResidual);
    EXPECT_EQ(table.GetKernelRunCount(), 1);
    // Residuals of a least-squares fit with an intercept sum to 0.
    double sum = 0;
    for (const size_t i : {0u, 1u, 4u}) {
        ASSERT_TRUE(residuals[i].mValue.IsReal());
        sum += residuals[i].mValue.GetReal();
    }
    EXPECT_NEAR(sum, 0, 1e-12);
    ExpectCell(residuals[2].mValue, Empty());
    ExpectCell(residuals[3].mValue, Real(kMissingReal));
    ExpectCell(residuals[5].mValue, Real(kMissingReal));

    // linRegrPredicted is empty where x is empty and missing where the filter excludes.
    table.ClearCachedResults();
    const std::vector<vl_SStackElement> predicted = table.EvaluateAllCases(stats::LinRegrPredicted);
    EXPECT_EQ(table.GetKernelRunCount(), 2);
    ExpectCell(predicted[2].mValue, Empty());
    ExpectCell(predicted[5].mValue, Real(kMissingReal));

    // An error value stops the pass and is every case's answer, still from one run.
    vl_CCaseValueTable failing(4);
    failing.AddColumn(std::vector<vl_CDataElement>{Real(1), Real(2), Real(kNaN7), Real(4)});
    failing.AddColumn(Reals({1, 2, 3, 4}));
    for (const vl_SStackElement& result : failing.EvaluateAllCases(stats::LinRegrResidual))
        ExpectCell(result.mValue, Real(kNaN7));
    EXPECT_EQ(failing.GetKernelRunCount(), 1);
}

#include "vl_SUnivariateStats.h"

#include "vl_StatisticsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vl_StatsTest;

TEST(VlUnivariateSums, CorrectedTwoPassKeepsDigitsOfLargeMeans)
{
    // The textbook one-pass form (sum of squares minus n mean^2) leaves nothing of a
    // variance of 0.08 around 1e9; the corrected two-pass form matches R.
    const SDataSet& set = DataSet("largeMean");
    vl_SUnivariateStats stats;
    ComputeStatsOfValues(set.x, stats);
    EXPECT_EQ(stats.mCount, 7);
    ExpectNear(stats.GetSampleVariance(), Reference("largeMean", "variance"));
    ExpectNear(stats.GetStandardError(), Reference("largeMean", "stdError"));
}

TEST(VlUnivariateSums, EmptyAndSingleValues)
{
    vl_SUnivariateStats none;
    ComputeStatsOfValues({}, none);
    EXPECT_EQ(none.mCount, 0);
    EXPECT_EQ(none.mSum, 0.0);
    EXPECT_TRUE(std::isnan(none.mSumSquaredDeviations));
    EXPECT_TRUE(std::isnan(none.GetPopulationVariance()));

    vl_SUnivariateStats one;
    const double value = 4.5;
    ComputeStatsOfValues({&value, 1}, one);
    EXPECT_EQ(one.mSumSquaredDeviations, 0.0);
    EXPECT_EQ(one.GetPopulationStdDev(), 0.0);
    EXPECT_TRUE(std::isnan(one.GetSampleStdDev()));

    // SS is set only for a positive count.
    vl_SUnivariateStats stats;
    stats.InitCountSum(0, 0);
    stats.SetSumSquaredDeviations(3);
    EXPECT_TRUE(std::isnan(stats.mSumSquaredDeviations));
}

TEST(VlBivariateSums, LineThroughExactPoints)
{
    const std::vector<double> x = {0, 1, 2};
    const std::vector<double> y = {1, 3, 5};
    vl_SBivariateStats stats;
    ComputeBivariateStats(x, y, stats);
    EXPECT_EQ(stats.mSumCrossProducts, 4.0);
    EXPECT_EQ(stats.GetSlope(), 2.0);
    EXPECT_EQ(stats.GetIntercept(), 1.0);
    EXPECT_EQ(stats.GetCorrelation(), 1.0);
    EXPECT_EQ(stats.GetResidualSumSquares(), 0.0);
    EXPECT_EQ(stats.GetSampleCovariance(), 2.0);

    const std::vector<double> falling = {6, 4, 2};
    ComputeBivariateStats(std::vector<double>{1, 2, 3}, falling, stats);
    EXPECT_EQ(stats.GetCorrelation(), -1.0);

    // The residual sum of squares of a line with large means, from the centred sums:
    // the expansion over raw sums gives a number of the order of 10 here.
    const SDataSet& set = DataSet("largeMeanLine");
    ComputeBivariateStats(set.x, set.y, stats);
    const double se = std::sqrt(stats.GetResidualSumSquares() / 6) / std::sqrt(stats.mX.mSumSquaredDeviations);
    EXPECT_NEAR(se, Reference("largeMeanLine", "linRegrSESlope").value, 1e-7);

    vl_SBivariateStats none;
    ComputeBivariateStats({}, {}, none);
    EXPECT_TRUE(std::isnan(none.mSumCrossProducts));
    EXPECT_TRUE(std::isnan(none.GetIntercept()));
}

// The pairs' statistics are those of each column on its own, to the bit, whatever the
// order of magnitude of the values.
TEST(VlBivariateSums, AgreeWithTheStatisticsOfEachColumn)
{
    for (const char* name : {"largeMean", "largeMeanLine"}) {
        SCOPED_TRACE(name);
        const SDataSet& set = DataSet(name);
        std::vector<double> y;
        for (size_t k = 0; k < set.x.size(); ++k)
            y.push_back(k < set.y.size() ? set.y[k] : -3.25 * set.x[k] + 1e-3 * static_cast<double>(k * k));
        vl_SBivariateStats pair;
        ComputeBivariateStats(set.x, y, pair);
        vl_SUnivariateStats x1;
        vl_SUnivariateStats y1;
        ComputeStatsOfValues(set.x, x1);
        ComputeStatsOfValues(y, y1);
        EXPECT_EQ(pair.mX.mCount, x1.mCount);
        EXPECT_EQ(pair.mX.mSum, x1.mSum);
        EXPECT_EQ(pair.mX.mSumSquaredDeviations, x1.mSumSquaredDeviations);
        EXPECT_EQ(pair.mY.mSum, y1.mSum);
        EXPECT_EQ(pair.mY.mSumSquaredDeviations, y1.mSumSquaredDeviations);
        double sxy = 0.0;
        for (size_t k = 0; k < y.size(); ++k)
            sxy += (set.x[k] - x1.GetMean()) * (y[k] - y1.GetMean());
        EXPECT_EQ(pair.mSumCrossProducts, sxy);
    }
}

TEST(VlPercentilePosition, RuleAtEveryBoundary)
{
    // p at and beyond 0 and 1, exact halves, rounding either way, and a p so small that
    // p n + 0.5 is exactly 0.5 in doubles.
    struct SRow {
        const char* name;
        int32_t count;
        double fraction;
        double position;
    };
    const SRow rows[] = {
        {"p below 0", 5, -0.5, 1},
        {"p of 0", 5, 0, 1},
        {"p of 1", 5, 1, 5},
        {"p above 1", 5, 2, 5},
        {"median of 4: between 2 and 3", 4, 0.5, 2.5},
        {"median of 5: the 3rd", 5, 0.5, 3},
        {"Q1 of 5: 1.75 rounds to 2", 5, 0.25, 2},
        {"Q1 of 10: exactly 3", 10, 0.25, 3},
        {"Q1 of 4: between 1 and 2", 4, 0.25, 1.5},
        {"p of 0.3 of 2: 1.1 rounds to 1", 2, 0.3, 1},
        {"tiny p stays at 1", 1, 1e-300, 1},
        {"largest p below 1", 3, 0.9999999999999999, 3},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(vl_SPercentilePosition(row.count).GetPosition(row.fraction), row.position);
    }
}

#include "vl_UAnalysis.h"

#include "qel_CIndexSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(VlUAnalysis, SumSquaredDeviationsUsesTheCorrectedTwoPassForm)
{
    const std::vector<double> values{1, 2, 3, 4};
    EXPECT_EQ(vl_UAnalysis::SumSquaredDeviations(values, 2.5), 5.0);
    EXPECT_EQ(vl_UAnalysis::SumSquaredDeviations({}, 0.0), 0.0);
    // With a mean that is off, the correction term takes the error out: 6 - 2^2 / 4.
    EXPECT_EQ(vl_UAnalysis::SumSquaredDeviations(values, 2.0), 5.0);
}

TEST(VlUAnalysis, UnivariateRecordRules)
{
    vl_SUnivariateStats stats;
    EXPECT_EQ(stats.mCount, 0);
    EXPECT_EQ(stats.mSum, 0.0);
    EXPECT_TRUE(std::isnan(stats.mSumSquaredDeviations));
    EXPECT_FALSE(stats.HasRange());

    stats.InitCountSum(0, 0.0);
    stats.SetSumSquaredDeviations(4.0);
    EXPECT_TRUE(std::isnan(stats.mSumSquaredDeviations));
    EXPECT_FALSE(stats.HasRange());
    stats.SetRange(1.0, kNaN);
    EXPECT_FALSE(stats.HasRange());
    stats.SetRange(1.0, 3.0);
    EXPECT_TRUE(stats.HasRange());

    // One value: the population figures are 0, the sample figures 0/0.
    stats.InitCountSum(1, 5.0);
    stats.SetSumSquaredDeviations(0.0);
    EXPECT_EQ(stats.GetPopulationVariance(), 0.0);
    EXPECT_TRUE(std::isnan(stats.GetSampleVariance()));
    EXPECT_TRUE(std::isnan(stats.GetSampleStdDev()));
    EXPECT_TRUE(std::isnan(stats.GetStandardError()));

    // From running sums: 1, 2, 3 have sum 6 and sum of squares 14, so SS 2.
    stats.InitFromSums(3, 6.0, 14.0);
    EXPECT_EQ(stats.mSumSquaredDeviations, 2.0);
    EXPECT_EQ(stats.GetSampleVariance(), 1.0);
    stats.InitFromSums(0, 0.0, 0.0);
    EXPECT_TRUE(std::isnan(stats.mSumSquaredDeviations));

    stats.InitCountSum(2, 3.0);
    stats.SetSumSquaredDeviations(0.5);
    stats.AddCountSum(3, 12.0);
    EXPECT_EQ(stats.mCount, 5);
    EXPECT_EQ(stats.mSum, 15.0);
    EXPECT_EQ(stats.mSumSquaredDeviations, 0.5);
}

TEST(VlUAnalysis, BivariateRecordRules)
{
    // x 1, 2, 3; y 6, 4, 2: Sxx 2, Syy 8, Sxy -4.
    const std::vector<double> x{1, 2, 3};
    const std::vector<double> y{6, 4, 2};
    vl_SBivariateStats stats;
    ComputeBivariateStats(x, y, stats);
    EXPECT_EQ(stats.mSumCrossProducts, -4.0);
    EXPECT_EQ(stats.GetCorrelation(), -1.0);
    EXPECT_EQ(stats.GetRSquared(), 1.0);
    double slope, intercept;
    stats.GetLeastSquaresLine(slope, intercept);
    EXPECT_EQ(slope, -2.0);
    EXPECT_EQ(intercept, 8.0);
    // Through the origin: sum xy / sum x^2 = 20 / 14.
    EXPECT_DOUBLE_EQ(stats.GetSlopeThroughOrigin(), 20.0 / 14.0);
    EXPECT_EQ(stats.GetResidualSumSquares(), 0.0);
    EXPECT_EQ(stats.GetSampleCovariance(), -2.0);

    // Constant x: the divisions give what they give, and the residual sum stays NaN.
    vl_SBivariateStats flat;
    ComputeBivariateStats(std::vector<double>{2, 2, 2}, y, flat);
    EXPECT_TRUE(std::isnan(flat.GetCorrelation()));
    EXPECT_TRUE(std::isnan(flat.GetResidualSumSquares()));

    vl_SBivariateStats none;
    none.SetSumCrossProducts(3.0);
    EXPECT_TRUE(std::isnan(none.mSumCrossProducts));
    EXPECT_TRUE(std::isnan(none.GetSlopeThroughOrigin()));
}

// The percentile position rule, R's quantile type 2: quantile(1:n, p, type = 2) equals the
// position for the values 1 ... n.
TEST(VlUAnalysis, PercentilePositions)
{
    struct SRow {
        int32_t n;
        double p;
        double position;
    };
    const SRow rows[] = {
        {4, 0.5, 2.5},  {5, 0.5, 3.0},  {5, 0.25, 2.0}, {8, 0.25, 2.5}, {10, 0.25, 3.0},
        {10, 0.05, 1.0}, {4, 0.0, 1.0}, {4, -3.0, 1.0}, {4, 1.0, 4.0},  {4, 7.0, 4.0},
        // p n too small to move the position off 0.5: still the first value.
        {4, 1e-300, 1.0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(::testing::Message() << "n " << row.n << " p " << row.p);
        EXPECT_EQ(vl_SPercentilePosition(row.n).GetPosition(row.p), row.position);
    }
    EXPECT_DOUBLE_EQ(vl_SPercentilePosition(3).GetProportion(1), 1.0 / 6.0);
}

TEST(VlUAnalysis, ClampPositionNeverConvertsOutOfRange)
{
    EXPECT_EQ(vl_UAnalysis::ClampPosition(2.5, 4), 2);
    EXPECT_EQ(vl_UAnalysis::ClampPosition(0.5, 4), 1);
    EXPECT_EQ(vl_UAnalysis::ClampPosition(1e300, 4), 4);
    EXPECT_EQ(vl_UAnalysis::ClampPosition(-1e300, 4), 1);
    EXPECT_EQ(vl_UAnalysis::ClampPosition(kNaN, 4), 0);
}

TEST(VlUAnalysis, SelectionWalkAnswersAsTheSetDoes)
{
    // Sets: none, empty, one index, runs with gaps of one and more, a run at the largest
    // index; each asked in increasing order with repeats, then backwards (a restart).
    const auto set = [](std::vector<std::pair<int32_t, int32_t>> ranges) {
        qel_CIndexSet s;
        for (const auto& [first, last] : ranges)
            s.AddRange(first, last);
        return s;
    };
    struct Row {
        const char* name;
        qel_CIndexSet set;
    } rows[] = {
        {"empty", set({})},
        {"one index", set({{3, 3}})},
        {"runs", set({{0, 1}, {3, 5}, {7, 7}, {20, 30}})},
        {"largest index", set({{2, 2}, {qel_CIndexSet::kLargestIndex - 1, qel_CIndexSet::kLargestIndex}})},
    };
    std::vector<int32_t> asked = {-1, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 19, 20, 25, 30, 31, qel_CIndexSet::kLargestIndex - 2,
                                  qel_CIndexSet::kLargestIndex - 1, qel_CIndexSet::kLargestIndex, INT32_MAX};
    const std::vector<int32_t> forward = asked;
    asked.insert(asked.end(), forward.rbegin(), forward.rend());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vl_UAnalysis::CSelectionWalk walk(&row.set);
        for (const int32_t i : asked) {
            SCOPED_TRACE(i);
            EXPECT_EQ(walk.Contains(i), row.set.Contains(i));
        }
    }
    vl_UAnalysis::CSelectionWalk none(nullptr);
    EXPECT_FALSE(none.Contains(0));
    // The runs are taken when the walk is made: a later change of the set is not seen.
    qel_CIndexSet changing = set({{5, 5}});
    vl_UAnalysis::CSelectionWalk taken(&changing);
    changing.Add(4);
    EXPECT_FALSE(taken.Contains(4));
    EXPECT_TRUE(taken.Contains(5));
}

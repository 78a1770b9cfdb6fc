#include "vl_CComputeGroupStatsFunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Visits (value, group) pairs with a visitor, as an engine does.
template <class Func>
void Visit(Func& func, const std::vector<std::pair<double, int32_t>>& values)
{
    for (const auto& [x, group] : values)
        func(x, group, 0, 0, false);
}

TEST(VlComputeGroupStats, FindsTheTwoSmallestGroupsAndTheirSums)
{
    // Rows: the values with their groups; the first and second group; counts, sums and SS.
    // SS from R: sum((x - mean(x))^2), e.g. x <- c(1, 2, 4) gives 4.666667.
    struct Row {
        const char* name;
        std::vector<std::pair<double, int32_t>> values;
        int32_t first, second;
        int32_t count1, count2;
        double sum1, sum2, ss1, ss2;
    };
    const double nan = NAN;
    const std::vector<Row> rows = {
        {"no values", {}, -1, -1, 0, 0, 0, 0, nan, nan},
        {"one group", {{3, 2}, {5, 2}}, 2, -1, 2, 0, 8, 0, 2, nan},
        {"three groups", {{1, 7}, {10, 3}, {2, 7}, {20, 3}, {4, 7}, {99, 9}}, 3, 7, 2, 3, 30, 7, 50, 4.666666666666667},
        {"negative group numbers first", {{1, 0}, {2, -1}, {3, -1}}, -1, 0, 2, 1, 5, 1, 0.5, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CComputeGroupCountFunc counter;
        Visit(counter, row.values);
        EXPECT_EQ(counter.GetFirstGroup(), row.first);
        EXPECT_EQ(counter.GetSecondGroup(), row.second);
        vl_CComputeGroupStatsFunc stats(counter.GetFirstGroup(), counter.GetSecondGroup());
        Visit(stats, row.values);
        vl_SUnivariateStats first, second;
        stats.ComputeGroupStats(first, second);
        EXPECT_EQ(first.mCount, row.count1);
        EXPECT_EQ(second.mCount, row.count2);
        EXPECT_DOUBLE_EQ(first.mSum, row.sum1);
        EXPECT_DOUBLE_EQ(second.mSum, row.sum2);
        if (std::isnan(row.ss1))
            EXPECT_TRUE(std::isnan(first.mSumSquaredDeviations));
        else
            EXPECT_NEAR(first.mSumSquaredDeviations, row.ss1, 1e-12);
        if (std::isnan(row.ss2))
            EXPECT_TRUE(std::isnan(second.mSumSquaredDeviations));
        else
            EXPECT_NEAR(second.mSumSquaredDeviations, row.ss2, 1e-12);
    }
}

TEST(VlComputeGroupStats, KeepsValuesInVisitingOrder)
{
    vl_CComputeGroupStatsFunc stats(1, 2);
    Visit(stats, {{5, 2}, {4, 1}, {3, 2}, {9, 3}});
    EXPECT_EQ(stats.GetFirstValues(), (std::vector<double>{4}));
    EXPECT_EQ(stats.GetSecondValues(), (std::vector<double>{5, 3}));
}

} // namespace

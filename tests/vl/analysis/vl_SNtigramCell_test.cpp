// One n-tigram cell: quantile boundaries, cases dealt out N/k to a group with straddling
// fractions, selected weights and heights.

#include "vl_SNtigramCell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A cell holding the values in the given order, case i for value i; the listed cases are
// selected.
vl_SNtigramCell MakeCell(const std::vector<double>& values, int32_t k, const std::vector<int32_t>& selected = {})
{
    vl_SNtigramCell cell(k);
    for (size_t i = 0; i < values.size(); ++i) {
        vl_SNtigramCell::SEntry entry;
        entry.mCaseIndex = static_cast<int32_t>(i);
        entry.mValue = values[i];
        for (const int32_t s : selected)
            entry.mSelected = entry.mSelected || s == entry.mCaseIndex;
        cell.mValues.push_back(entry);
    }
    cell.Compute();
    return cell;
}

std::vector<double> OneToTenShuffled()
{
    return {7, 3, 10, 1, 9, 5, 2, 8, 6, 4};
}

TEST(VlSNtigramCell, QuintilesOfOneToTen)
{
    const vl_SNtigramCell cell = MakeCell(OneToTenShuffled(), 5);
    ASSERT_EQ(cell.GetRecordGroupCount(), 5);
    const double boundaries[] = {1, 2.5, 4.5, 6.5, 8.5, 10};
    const double heights[] = {2 / 1.5, 1, 1, 1, 2 / 1.5};
    for (int32_t j = 0; j <= 5; ++j)
        EXPECT_DOUBLE_EQ(cell.mGroups[static_cast<size_t>(j)].mBoundary, boundaries[j]) << j;
    for (int32_t j = 0; j < 5; ++j)
        EXPECT_DOUBLE_EQ(cell.GetHeight(j), heights[j]) << j;
    // Two whole cases per group; the values are sorted.
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(cell.mValues[i].mValue, static_cast<double>(i + 1));
        EXPECT_EQ(cell.mValues[i].mGroup, static_cast<int32_t>(i / 2));
    }
}

TEST(VlSNtigramCell, StraddlingCasesSplitBetweenGroups)
{
    // k = 3, N/k = 10/3: the 4th case keeps 1/3 in group 0 and 2/3 in group 1, the 7th
    // keeps 2/3 in group 1 and 1/3 in group 2. Every case selected: each group's weight is
    // exactly its share N/k.
    const vl_SNtigramCell cell = MakeCell(OneToTenShuffled(), 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const struct {
        double value;
        int32_t group;
        double fraction;
    } rows[] = {{3, 0, 1}, {4, 0, 1.0 / 3.0}, {5, 1, 1}, {7, 1, 2.0 / 3.0}, {8, 2, 1}, {10, 2, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        const auto& entry = cell.mValues[static_cast<size_t>(row.value) - 1];
        EXPECT_EQ(entry.mGroup, row.group);
        EXPECT_NEAR(entry.mFraction, row.fraction, 1e-15);
    }
    for (size_t j = 0; j < 3; ++j)
        EXPECT_NEAR(cell.mGroups[j].mWeight, 10.0 / 3.0, 1e-14) << j;
}

TEST(VlSNtigramCell, SelectedWeightCountsOnlySelectedParts)
{
    // Selected: the values 4 (case 9) and 5 (case 5). Value 4 straddles: 1/3 in group 0,
    // 2/3 in group 1; value 5 lies wholly in group 1.
    const vl_SNtigramCell cell = MakeCell(OneToTenShuffled(), 3, {9, 5});
    EXPECT_NEAR(cell.mGroups[0].mWeight, 1.0 / 3.0, 1e-15);
    EXPECT_NEAR(cell.mGroups[1].mWeight, 5.0 / 3.0, 1e-15);
    EXPECT_EQ(cell.mGroups[2].mWeight, 0);
    EXPECT_NEAR(cell.GetSelectedHeight(1),
                (5.0 / 3.0) / (cell.mGroups[2].mBoundary - cell.mGroups[1].mBoundary), 1e-15);
}

TEST(VlSNtigramCell, FewValuesLowerTheGroupCount)
{
    const vl_SNtigramCell three = MakeCell({2, 9, 4}, 5);
    EXPECT_EQ(three.mGroupCount, 3);
    EXPECT_EQ(three.GetRecordGroupCount(), 3);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(three.mValues[i].mGroup, static_cast<int32_t>(i));

    const vl_SNtigramCell one = MakeCell({4}, 5, {0});
    EXPECT_EQ(one.GetRecordGroupCount(), 1);
    EXPECT_EQ(one.mGroups[0].mBoundary, 3.5);
    EXPECT_EQ(one.mGroups[1].mBoundary, 4.5);
    EXPECT_EQ(one.GetHeight(0), 1);
    EXPECT_EQ(one.GetSelectedHeight(0), 1);

    const vl_SNtigramCell none = MakeCell({}, 4);
    EXPECT_EQ(none.mGroupCount, 4);
    ASSERT_EQ(none.mGroups.size(), 5u);
    EXPECT_TRUE(std::isnan(none.mGroups[0].mBoundary));
}

TEST(VlSNtigramCell, EqualValuesMakeGroupsWithoutWidth)
{
    const vl_SNtigramCell cell = MakeCell({3, 3, 3, 3}, 2);
    EXPECT_EQ(cell.mGroups[0].mBoundary, 3);
    EXPECT_EQ(cell.mGroups[2].mBoundary, 3);
    EXPECT_TRUE(std::isinf(cell.GetHeight(0)));
}

TEST(VlSNtigramCell, GroupCountBelowOneCountsAsOne)
{
    const vl_SNtigramCell cell(0);
    EXPECT_EQ(cell.mGroupCount, 1);
    EXPECT_EQ(cell.mGroups.size(), 2u);
}

} // namespace

#include "qel_SMFSStyle.h"

#include <gtest/gtest.h>

namespace {

SMFSStyle Fields(std::initializer_list<std::pair<int, int16_t>> values)
{
    SMFSStyle style;
    for (auto [field, value] : values)
        style[field] = value;
    return style;
}

TEST(QelMFSStyle, EffectiveSizeShrinksPerScriptLevel)
{
    // Sizes at and around the 17-point step, levels 0 to 2, and a size that rounds to 0.
    struct Row {
        int32_t size, level;
        int16_t expected;
    } rows[] = {
        {12, 0, 12}, {12, 1, 10}, {24, 1, 15}, {12, 2, 8}, {18, 1, 12}, {17, 1, 14}, {1, 3, 1}, {0, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.size << " at level " << row.level);
        EXPECT_EQ(EffectiveMFSSize(row.size, row.level), row.expected);
    }
}

TEST(QelMFSStyle, MergeTakesOwnFieldsAndAddsLevels)
{
    const SMFSStyle own = Fields({{SMFSStyle::kBold, 2}, {SMFSStyle::kLevel, 1}});
    const SMFSStyle context = Fields({{SMFSStyle::kFont, 4}, {SMFSStyle::kSize, 12}, {SMFSStyle::kBold, 1}, {SMFSStyle::kLevel, 1}});
    const SMFSStyle merged = MergeMFSStyle(own, context);
    EXPECT_EQ(merged[SMFSStyle::kFont], 4);
    EXPECT_EQ(merged[SMFSStyle::kSize], 12);
    EXPECT_EQ(merged[SMFSStyle::kBold], 2);
    EXPECT_EQ(merged[SMFSStyle::kLevel], 2);

    SMFSStyle target = context;
    OverlayMFSStyle(target, own);
    EXPECT_EQ(target[SMFSStyle::kBold], 2);
    EXPECT_EQ(target[SMFSStyle::kLevel], 1); // overlay leaves the level alone
}

TEST(QelMFSStyle, CommonKeepsColourOnlyWhenAllThreeAgree)
{
    const SMFSStyle a = Fields({{SMFSStyle::kSize, 12}, {SMFSStyle::kBold, 2}, {SMFSStyle::kRed, 5}, {SMFSStyle::kGreen, 1}, {SMFSStyle::kBlue, 1}});
    SMFSStyle b = a;
    b[SMFSStyle::kBold] = 1;
    SMFSStyle common = CommonMFSStyle(a, b);
    EXPECT_EQ(common[SMFSStyle::kSize], 12);
    EXPECT_EQ(common[SMFSStyle::kBold], 0);
    EXPECT_EQ(common[SMFSStyle::kRed], 5);
    b[SMFSStyle::kGreen] = 7;
    common = CommonMFSStyle(a, b);
    EXPECT_EQ(common[SMFSStyle::kRed], 0);
    EXPECT_EQ(common[SMFSStyle::kGreen], 0);
    EXPECT_EQ(common[SMFSStyle::kBlue], 0);
}

TEST(QelMFSStyle, DifferenceTellsWhetherAStyleChangesItsContext)
{
    const SMFSStyle context = Fields({{SMFSStyle::kSize, 12}, {SMFSStyle::kBold, 2}, {SMFSStyle::kRed, 1}, {SMFSStyle::kGreen, 1}, {SMFSStyle::kBlue, 1}});
    SMFSStyle same = Fields({{SMFSStyle::kBold, 2}, {SMFSStyle::kRed, 1}, {SMFSStyle::kGreen, 1}, {SMFSStyle::kBlue, 1}});
    EXPECT_FALSE(DifferenceMFSStyle(same, context));
    EXPECT_TRUE(IsMFSStyleEmpty(same));

    SMFSStyle bigger = Fields({{SMFSStyle::kSize, 14}, {SMFSStyle::kBold, 2}});
    EXPECT_TRUE(DifferenceMFSStyle(bigger, context));
    EXPECT_EQ(bigger[SMFSStyle::kBold], 0);
    EXPECT_EQ(bigger[SMFSStyle::kSize], 14);

    SMFSStyle script = Fields({{SMFSStyle::kLevel, 1}});
    EXPECT_TRUE(DifferenceMFSStyle(script, context));
}

TEST(QelMFSStyle, ColourStoresComponentOver256PlusOne)
{
    const SMFSStyle red = MakeMFSColorStyle(65535, 0, 256);
    EXPECT_EQ(red[SMFSStyle::kRed], 256);
    EXPECT_EQ(red[SMFSStyle::kGreen], 1);
    EXPECT_EQ(red[SMFSStyle::kBlue], 2);
    EXPECT_EQ(red[SMFSStyle::kSize], 0);
}

} // namespace

/*
 * Checks styles stored as numbered 16-bit fields in which 0 means that a field is not set. They
 * are combined with a context, reduced to what two styles share, or stripped of what the context
 * already says. Script levels and colours follow rules of their own, tested separately.
 */
#include "qel_SMFSStyle.h"

#include <gtest/gtest.h>

namespace {

qel_SMFSStyle Fields(std::initializer_list<std::pair<int, int16_t>> values)
{
    // Fields that the caller does not list keep their default value.
    qel_SMFSStyle style;
    for (auto [field, value] : values)
        style[field] = value;
    return style;
}

TEST(QelMFSStyle, EffectiveSizeShrinksPerScriptLevel)
{
    // Sizes at and around the 17-point step, levels 0 to 2, and a size that rounds to 0.
    struct Row {
        int32_t size, level;
        // The step lies between 17 and 18: at level 1, size 17 gives 14 but 18 gives only 12, so a
        // larger size can come out smaller. Level 0 changes nothing, and even size 0 yields 1 at
        // level 1.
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
    const qel_SMFSStyle own = Fields({{qel_SMFSStyle::kBold, 2}, {qel_SMFSStyle::kLevel, 1}});
    const qel_SMFSStyle context = Fields({{qel_SMFSStyle::kFont, 4}, {qel_SMFSStyle::kSize, 12}, {qel_SMFSStyle::kBold, 1}, {qel_SMFSStyle::kLevel, 1}});
    // Bold is set in both, so the style's own 2 wins over 1. Font and size are unset and come from
    // the context, while the levels add up to 1 + 1 = 2.
    const qel_SMFSStyle merged = MergeMFSStyle(own, context);
    EXPECT_EQ(merged[qel_SMFSStyle::kFont], 4);
    EXPECT_EQ(merged[qel_SMFSStyle::kSize], 12);
    EXPECT_EQ(merged[qel_SMFSStyle::kBold], 2);
    EXPECT_EQ(merged[qel_SMFSStyle::kLevel], 2);

    qel_SMFSStyle target = context;
    OverlayMFSStyle(target, own);
    EXPECT_EQ(target[qel_SMFSStyle::kBold], 2);
    EXPECT_EQ(target[qel_SMFSStyle::kLevel], 1); // overlay leaves the level alone
}

TEST(QelMFSStyle, CommonKeepsColourOnlyWhenAllThreeAgree)
{
    const qel_SMFSStyle a = Fields({{qel_SMFSStyle::kSize, 12}, {qel_SMFSStyle::kBold, 2}, {qel_SMFSStyle::kRed, 5}, {qel_SMFSStyle::kGreen, 1}, {qel_SMFSStyle::kBlue, 1}});
    qel_SMFSStyle b = a;
    b[qel_SMFSStyle::kBold] = 1;
    qel_SMFSStyle common = CommonMFSStyle(a, b);
    EXPECT_EQ(common[qel_SMFSStyle::kSize], 12);
    EXPECT_EQ(common[qel_SMFSStyle::kBold], 0);
    EXPECT_EQ(common[qel_SMFSStyle::kRed], 5);
    // Only green differs now, yet all three components are cleared, because red and blue alone
    // would not describe a shared colour.
    b[qel_SMFSStyle::kGreen] = 7;
    common = CommonMFSStyle(a, b);
    EXPECT_EQ(common[qel_SMFSStyle::kRed], 0);
    EXPECT_EQ(common[qel_SMFSStyle::kGreen], 0);
    EXPECT_EQ(common[qel_SMFSStyle::kBlue], 0);
}

TEST(QelMFSStyle, DifferenceTellsWhetherAStyleChangesItsContext)
{
    const qel_SMFSStyle context = Fields({{qel_SMFSStyle::kSize, 12}, {qel_SMFSStyle::kBold, 2}, {qel_SMFSStyle::kRed, 1}, {qel_SMFSStyle::kGreen, 1}, {qel_SMFSStyle::kBlue, 1}});
    qel_SMFSStyle same = Fields({{qel_SMFSStyle::kBold, 2}, {qel_SMFSStyle::kRed, 1}, {qel_SMFSStyle::kGreen, 1}, {qel_SMFSStyle::kBlue, 1}});
    // The call clears, in its first argument, the fields that equal the context, and returns
    // whether something is left. The unset size does not count as a difference from 12.
    EXPECT_FALSE(DifferenceMFSStyle(same, context));
    EXPECT_TRUE(IsMFSStyleEmpty(same));

    qel_SMFSStyle bigger = Fields({{qel_SMFSStyle::kSize, 14}, {qel_SMFSStyle::kBold, 2}});
    EXPECT_TRUE(DifferenceMFSStyle(bigger, context));
    EXPECT_EQ(bigger[qel_SMFSStyle::kBold], 0);
    EXPECT_EQ(bigger[qel_SMFSStyle::kSize], 14);

    // A level counts as a change by itself, since merging adds it to the level of the context.
    qel_SMFSStyle script = Fields({{qel_SMFSStyle::kLevel, 1}});
    EXPECT_TRUE(DifferenceMFSStyle(script, context));
}

TEST(QelMFSStyle, ColourStoresComponentOver256PlusOne)
{
    // 65535 / 256 is 255, stored as 256; 0 is stored as 1 and 256 as 2. Adding one keeps a
    // component of zero apart from a field that is not set.
    const qel_SMFSStyle red = MakeMFSColorStyle(65535, 0, 256);
    EXPECT_EQ(red[qel_SMFSStyle::kRed], 256);
    EXPECT_EQ(red[qel_SMFSStyle::kGreen], 1);
    EXPECT_EQ(red[qel_SMFSStyle::kBlue], 2);
    EXPECT_EQ(red[qel_SMFSStyle::kSize], 0);
}

} // namespace

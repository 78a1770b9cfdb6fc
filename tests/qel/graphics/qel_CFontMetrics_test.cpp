/*
 * Checks that font metrics kept as 16.16 fixed-point numbers read back as doubles, and that a
 * string's width is estimated as its character count times the width of 'x' in a shared width
 * table.
 */
#include "qel_CFontMetrics.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

constexpr qel_Fixed Fixed(double v)
{
    // Scales to 16.16, so 9.5 becomes 622592. The cast truncates, hence test values that are exact
    // in binary.
    return static_cast<qel_Fixed>(v * 65536.0);
}

} // namespace

TEST(QelFontMetrics, HeightsAndValidity)
{
    qel_CFontMetrics metrics;
    EXPECT_FALSE(metrics.IsValid());
    metrics.ascent = Fixed(9.5);
    metrics.descent = Fixed(2.25);
    metrics.leading = Fixed(1);
    EXPECT_TRUE(metrics.IsValid());
    EXPECT_EQ(metrics.GetAscent(), 9.5);
    EXPECT_EQ(metrics.GetDescent(), 2.25);
    EXPECT_EQ(metrics.GetHeight(), 11.75);
    EXPECT_EQ(metrics.GetLineHeight(), 12.75);

    metrics.descent = -metrics.ascent;
    EXPECT_FALSE(metrics.IsValid());

    // Values from a damaged record must not overflow the sum.
    metrics.ascent = std::numeric_limits<qel_Fixed>::max();
    metrics.descent = std::numeric_limits<qel_Fixed>::max();
    EXPECT_TRUE(metrics.IsValid());
    EXPECT_GT(metrics.GetHeight(), 65535.0);
}

TEST(QelFontMetrics, EstimateWidthCountsCharacters)
{
    qel_CFontMetrics metrics;
    EXPECT_EQ(metrics.EstimateWidth("abc"), 0.0);
    auto widths = std::make_shared<qel_FontWidthTable>();
    widths->fill(Fixed(1));
    (*widths)['x'] = Fixed(6.5);
    metrics.widths = widths;
    EXPECT_EQ(metrics.EstimateWidth(""), 0.0);
    // Three characters at the 6.5 of 'x' give 19.5; the entries of 1 for a, b and c play no part.
    EXPECT_EQ(metrics.EstimateWidth("abc"), 19.5);
    // Two characters in three bytes: the width follows characters.
    EXPECT_EQ(metrics.EstimateWidth("\xC3\xA9t"), 13.0);
    const qel_CFontMetrics copy = metrics;
    EXPECT_EQ(copy.EstimateWidth("x"), 6.5);
}

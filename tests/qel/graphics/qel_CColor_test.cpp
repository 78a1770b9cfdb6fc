/*
 * Checks the colour and pen value types: how 8-bit values widen to 16-bit components, what
 * equality ignores, and how lightness, lightening, darkening and pen measures round. Most cases
 * are table rows run under SCOPED_TRACE, so a failure names its row. Colour equality compares high
 * bytes, which is why low bytes are checked through the raw components.
 */
#include "qel_CColor.h"
#include "qel_CPen.h"

#include <gtest/gtest.h>

#include <limits>

// Every 8-bit value goes into both bytes of a component and comes back as the high byte,
// through each setter.
TEST(QelColor, EightBitValuesFillBothBytes)
{
    for (int v = 0; v <= 255; ++v) {
        SCOPED_TRACE(v);
        const auto byte = static_cast<uint8_t>(v);
        qel_CColor colour;
        SetColor8Bit(colour, byte, static_cast<uint8_t>(255 - v), byte);
        // Multiplying by 257 repeats the byte: 0x12 becomes 0x1212, the same value as v | v << 8
        // below.
        EXPECT_EQ(colour.red, v * 257);
        EXPECT_EQ(colour.green, (255 - v) * 257);
        EXPECT_EQ(colour.GetRed8(), v);
        EXPECT_EQ(colour.GetGreen8(), 255 - v);
        qel_CColor single;
        single.SetRed8(byte);
        single.SetGreen8(byte);
        single.SetBlue8(byte);
        EXPECT_EQ(single.red, v | v << 8);
        EXPECT_EQ(single.blue, v | v << 8);
        EXPECT_EQ(single.GetBlue8(), v);
    }
}

TEST(QelColor, EqualityLooksAtTheHighBytesOnly)
{
    EXPECT_EQ(qel_CColor(0x1200, 0x3400, 0x5600), qel_CColor(0x12FF, 0x3401, 0x5680));
    EXPECT_NE(qel_CColor(0x1200, 0x3400, 0x5600), qel_CColor(0x1300, 0x3400, 0x5600));
    // Differs in blue alone, by one step of the high byte.
    EXPECT_NE(qel_CColor(0x1200, 0x3400, 0x5600), qel_CColor(0x1200, 0x3400, 0x5500));
}

// Lightness, lighten and darken at both ends, at mid-grey and on an odd component.
TEST(QelColor, LightnessLightenAndDarken)
{
    struct SRow {
        const char* name;
        qel_CColor colour;
        double lightness;
        qel_CColor lighter;
        qel_CColor darker;
    };
    // Lightness weighs red, green and blue by 0.24, 0.65 and 0.11. Lightening goes halfway to 255
    // with halves rounded up, so 100 gives 177.5 and then 178. Darkening halves and drops the
    // fraction, so 51 gives 25 and 255 gives 127.
    const SRow rows[] = {
        {"black", qel_CColor::From8Bit(0, 0, 0), 0.0, qel_CColor::From8Bit(128, 128, 128),
         qel_CColor::From8Bit(0, 0, 0)},
        {"white", qel_CColor::From8Bit(255, 255, 255), 1.0, qel_CColor::From8Bit(255, 255, 255),
         qel_CColor::From8Bit(127, 127, 127)},
        {"pure red", qel_CColor::From8Bit(255, 0, 0), 0.24, qel_CColor::From8Bit(255, 128, 128),
         qel_CColor::From8Bit(127, 0, 0)},
        {"pure green", qel_CColor::From8Bit(0, 255, 0), 0.65, qel_CColor::From8Bit(128, 255, 128),
         qel_CColor::From8Bit(0, 127, 0)},
        {"pure blue", qel_CColor::From8Bit(0, 0, 255), 0.11, qel_CColor::From8Bit(128, 128, 255),
         qel_CColor::From8Bit(0, 0, 127)},
        {"odd components", qel_CColor::From8Bit(51, 100, 201), (0.24 * 51 + 0.65 * 100 + 0.11 * 201) / 255,
         qel_CColor::From8Bit(153, 178, 228), qel_CColor::From8Bit(25, 50, 100)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A tolerance is needed because the weighted sum is computed in floating point.
        EXPECT_NEAR(row.colour.GetLightness(), row.lightness, 1e-12);
        EXPECT_EQ(row.colour.Lighten(), row.lighter);
        EXPECT_EQ(row.colour.Darken(), row.darker);
        // The results are true 8-bit colours: both bytes equal.
        EXPECT_EQ(row.colour.Lighten().red & 0xFF, row.colour.Lighten().red >> 8);
    }
}

TEST(QelPenColors, InitAndCopy)
{
    qel_CPenColors pen;
    InitPenColors(pen, qel_CColor::From8Bit(1, 2, 3), WhiteColor, kTransferXor);
    EXPECT_EQ(pen.foreground, qel_CColor::From8Bit(1, 2, 3));
    EXPECT_EQ(pen.background, WhiteColor);
    // Pins the number behind kTransferXor, not just the name.
    EXPECT_EQ(pen.mode, 2);
    qel_CPenColors copy;
    CopyPenColors(copy, pen);
    EXPECT_EQ(copy, pen);
}

// The square side rounds halves away from zero; the pattern entry is always 1 to 8.
TEST(QelPen, SideAndPatternEntry)
{
    struct SRow {
        double width;
        int32_t side;
    };
    // The last two rows are the edges: a NaN width gives 0 rather than an undefined conversion,
    // and a huge width is held at 32767.
    const SRow widths[] = {{0.0, 0}, {0.49, 0}, {0.5, 1}, {1.0, 1}, {2.5, 3}, {-0.5, -1},
                           {std::numeric_limits<double>::quiet_NaN(), 0}, {1e9, 32767}};
    for (const SRow& row : widths) {
        SCOPED_TRACE(row.width);
        qel_CPen pen;
        pen.width = row.width;
        EXPECT_EQ(pen.GetPenSide(), row.side);
    }
    struct SEntry {
        int32_t index;
        int32_t entry;
    };
    // The entry is the index modulo 8, plus 1, with the remainder taken as non-negative: 13 leaves
    // 5 and gives 6, while -9 leaves 7 and gives 8. The plain % operator would leave -1 for -9.
    const SEntry entries[] = {{0, 1}, {7, 8}, {8, 1}, {13, 6}, {-1, 8}, {-8, 1}, {-9, 8}};
    for (const SEntry& row : entries) {
        SCOPED_TRACE(row.index);
        qel_CPen pen;
        pen.patternIndex = row.index;
        EXPECT_EQ(pen.GetSystemPatternEntry(), row.entry);
    }
    // A new pen is not in outline style; style 2 is.
    qel_CPen outline;
    EXPECT_FALSE(outline.IsOutlineStyle());
    outline.style = 2;
    EXPECT_TRUE(outline.IsOutlineStyle());
}

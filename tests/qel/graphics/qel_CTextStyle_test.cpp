#include "qel_CTextStyle.h"

#include <gtest/gtest.h>

#include <limits>

TEST(QelTextStyle, DefaultIsEmpty)
{
    const qel_CTextStyle style;
    EXPECT_TRUE(style.GetFontName().empty());
    EXPECT_EQ(style.GetFace(), 0);
    EXPECT_EQ(style.GetSize(), 0.0);
    EXPECT_EQ(style.GetSecondValue(), 0.0);
}

// Init, copy and destroy keep styles independent: a copy's name is its own, destroying
// releases only the name, and assigning a style to itself changes nothing.
TEST(QelTextStyle, FontSpecLifecycle)
{
    qel_CTextStyle style;
    style.SetSecondValue(2.5);
    InitFontSpec(style, "Liberation Sans", kFaceBold, 12.0);
    EXPECT_EQ(style, qel_CTextStyle("Liberation Sans", kFaceBold, 12.0, 2.5));

    qel_CTextStyle copy;
    CopyFontSpec(copy, style);
    EXPECT_EQ(copy, style);
    copy.SetFontName("DejaVu Sans");
    qel_CString name;
    style.GetFontName(name);
    EXPECT_EQ(name, "Liberation Sans");

    qel_CTextStyle& alias = style;
    style = alias;
    EXPECT_EQ(style.GetFontName(), "Liberation Sans");

    DestroyFontSpec(style);
    EXPECT_TRUE(style.GetFontName().empty());
    EXPECT_EQ(style.GetFace(), kFaceBold);
    EXPECT_EQ(style.GetSize(), 12.0);
    EXPECT_EQ(style.GetSecondValue(), 2.5);
    EXPECT_NE(style, copy);
}

// Bits 0, 1 and 3 draw; bit 2 and higher bits are kept but do not draw.
TEST(QelTextStyle, FaceFlags)
{
    struct SRow {
        int32_t face;
        bool bold, italic, underline;
    };
    const SRow rows[] = {
        {0, false, false, false},  {0b1011, true, true, true}, {0b0001, true, false, false},
        {0b0010, false, true, false}, {0b0100, false, false, false}, {0b1000, false, false, true},
        {0x70, false, false, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.face);
        const qel_CTextStyle style("Geneva", row.face, 10);
        EXPECT_EQ(style.IsBold(), row.bold);
        EXPECT_EQ(style.IsItalic(), row.italic);
        EXPECT_EQ(style.IsUnderline(), row.underline);
        EXPECT_EQ(style.GetFace(), row.face);
    }
}

TEST(QelTextStyle, PixelSizeTruncatesIntoSixteenBits)
{
    struct SRow {
        double size;
        int16_t pixels;
    };
    const SRow rows[] = {{11.0, 11}, {11.9, 11}, {0.5, 0}, {-3.5, -3}, {1e6, 32767},
                         {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.size);
        EXPECT_EQ(qel_CTextStyle("Arial", 0, row.size).GetPixelSize(), row.pixels);
    }
}

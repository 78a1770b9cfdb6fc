/*
 * Pins the standard colours, the standard pen colours and the standard pen to exact values. The
 * two tables are walked by index beside a list of named constants, so both the order and the
 * identity of each entry are checked, then its contents. The pen colours are also tied to the
 * colour scheme, which has to agree with the highlight pen on black and white.
 */
#include "qel_StandardColors.h"

#include "qel_CStdColors.h"

#include <gtest/gtest.h>

#include <cmath>

// The standard colours in their order, as 8-bit triples.
TEST(QelStandardColors, TableInOrder)
{
    struct SRow {
        const char* name;
        // A reference, not a copy: the order check compares addresses, and a copied colour would
        // never match the table's element.
        const qel_CColor& colour;
        int r, g, b;
    };
    const SRow rows[] = {
        {"black", BlackColor, 0, 0, 0},
        {"dark red", DarkRedColor, 128, 0, 0},
        {"dark green", DarkGreenColor, 0, 128, 0},
        {"dark olive green", DarkOliveGreenColor, 85, 107, 47},
        {"olive", OliveColor, 128, 128, 0},
        {"navy", NavyColor, 0, 0, 128},
        {"purple", PurpleColor, 128, 0, 128},
        {"teal", TealColor, 0, 128, 128},
        {"silver", SilverColor, 192, 192, 192},
        {"pale green", PaleGreenColor, 192, 220, 192},
        {"sky blue", SkyBlueColor, 166, 202, 240},
        {"steel blue", SteelBlueColor, 51, 102, 153},
        {"cream", CreamColor, 255, 251, 240},
        {"medium grey", MediumGreyColor, 160, 160, 164},
        {"grey", GreyColor, 128, 128, 128},
        {"red", RedColor, 255, 0, 0},
        {"green", GreenColor, 0, 255, 0},
        {"yellow", YellowColor, 255, 255, 0},
        {"blue", BlueColor, 0, 0, 255},
        {"magenta", MagentaColor, 255, 0, 255},
        {"cyan", CyanColor, 0, 255, 255},
        {"white", StdWhiteColor, 255, 255, 255},
    };
    // Must be an assertion that stops the test, since the loop indexes StandardColors by the
    // length of this list and could run past a shorter table.
    ASSERT_EQ(std::size(rows), StandardColors.size());
    for (size_t i = 0; i < std::size(rows); ++i) {
        const SRow& row = rows[i];
        SCOPED_TRACE(row.name);
        // Equal values would not do: the named constant has to be the table element itself.
        EXPECT_EQ(&row.colour, &StandardColors[i]) << "out of order";
        // Each 16-bit component is the 8-bit value times 257, so equality of the 8-bit
        // views is not enough here.
        EXPECT_EQ(row.colour.red, row.r * 257);
        EXPECT_EQ(row.colour.green, row.g * 257);
        EXPECT_EQ(row.colour.blue, row.b * 257);
    }
    // The top of the range: 255 * 257 = 65535, the largest 16-bit value, while 128 gives 32896.
    EXPECT_EQ(StdWhiteColor.red, 65535);
    EXPECT_EQ(WhiteColor.blue, 65535);
    EXPECT_EQ(LightGreyColor.green, 229 * 257);
}

TEST(QelStandardColors, PenColorsInOrder)
{
    struct SRow {
        const char* name;
        const qel_CPenColors& pen;
        qel_CColor foreground;
        qel_CColor background;
        int32_t mode;
    };
    // Plain, highlight and mode-2 black share the same two colours and differ in mode alone, so
    // without the mode check they could be swapped in value unnoticed.
    const SRow rows[] = {
        {"plain", PlainPenColors, BlackColor, WhiteColor, 0},
        {"highlight", HighlightPenColors, BlackColor, WhiteColor, 1},
        {"erase", ErasePenColors, WhiteColor, WhiteColor, 3},
        {"mode-2 black", XorPenColors, BlackColor, WhiteColor, 2},
        {"blue", BluePenColors, BlueColor, WhiteColor, 0},
        {"red", RedPenColors, RedColor, WhiteColor, 0},
        {"yellow", YellowPenColors, YellowColor, WhiteColor, 0},
        {"grey 146", Grey146PenColors, qel_CColor::From8Bit(146, 146, 146), WhiteColor, 0},
        {"grey 153", Grey153PenColors, qel_CColor::From8Bit(153, 153, 153), WhiteColor, 0},
        {"grey 126", Grey126PenColors, qel_CColor::From8Bit(126, 126, 126), WhiteColor, 0},
    };
    // Stops here on a mismatch for the same reason as in the colour table: the index below is
    // bounded by this list.
    ASSERT_EQ(std::size(rows), StandardPenColors.size());
    for (size_t i = 0; i < std::size(rows); ++i) {
        const SRow& row = rows[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(&row.pen, &StandardPenColors[i]) << "out of order";
        EXPECT_EQ(row.pen.foreground, row.foreground);
        EXPECT_EQ(row.pen.background, row.background);
        EXPECT_EQ(row.pen.mode, row.mode);
    }
    // The highlight pen is the colour scheme's black on its white.
    qel_CStdColors scheme(DefaultHiliteColor);
    // If the pen table or the scheme changed its black or white alone, these two checks would
    // fail.
    EXPECT_EQ(HighlightPenColors.foreground, GetSchemeColor3(scheme));
    EXPECT_EQ(HighlightPenColors.background, GetSchemeColor2(scheme));
}

TEST(QelStandardColors, StandardPen)
{
    EXPECT_EQ(StandardPen.width, 1.0);
    EXPECT_EQ(StandardPen.style, 0);
    EXPECT_EQ(StandardPen.patternIndex, 0);
    EXPECT_EQ(StandardPen.pixelPattern, nullptr);
    EXPECT_EQ(StandardPen.patternOrigin.x, 0.0);
    EXPECT_EQ(StandardPen.patternOrigin.y, 0.0);
    EXPECT_EQ(StandardPen.colour, BlackColor);
    // Checked as a number too, because comparing with BlackColor would still pass if both were
    // wrong in the same way.
    EXPECT_EQ(StandardPen.colour.red, 0);
}

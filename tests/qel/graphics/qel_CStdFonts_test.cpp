#include "qel_CStdFonts.h"

#include "TestHilite.h"
#include "qel_CFontFamilyRegistry.h"
#include "qel_CStdColors.h"
#include "qel_StandardColors.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct SStyleRow {
    const char* name;
    double size;
};

void ExpectStyles(const qel_CStdFonts& fonts, const SStyleRow (&rows)[qel_CStdFonts::kStyleCount])
{
    for (size_t i = 0; i < qel_CStdFonts::kStyleCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fonts.GetStyle(i), qel_CTextStyle(rows[i].name, 0, rows[i].size));
    }
}

} // namespace

// Entries 0, 1 and 3 take the installed family found for their name; the others keep
// the name as written. Built against the bundled families, a system with the original
// families, and one with no families at all.
TEST(QelStdFonts, TableAgainstInstalledFamilies)
{
    ExpectStyles(qel_CStdFonts(qel_CFontFamilyRegistry(GetBundledFontFamilies())),
                 {{"DejaVu Sans", 9}, {"Liberation Sans", 11}, {"Arial", 14}, {"Liberation Mono", 11},
                  {"Courier New", 14}, {"Geneva", 10}, {"Arial", 11}});
    ExpectStyles(qel_CStdFonts(qel_CFontFamilyRegistry({"Courier New", "Arial", "Geneva"})),
                 {{"Geneva", 9}, {"Arial", 11}, {"Arial", 14}, {"Courier New", 11}, {"Courier New", 14},
                  {"Geneva", 10}, {"Arial", 11}});
    ExpectStyles(qel_CStdFonts(qel_CFontFamilyRegistry({})),
                 {{"", 9}, {"", 11}, {"Arial", 14}, {"", 11}, {"Courier New", 14}, {"Geneva", 10}, {"Arial", 11}});
}

TEST(QelStdFonts, SizesAndScaleFactor)
{
    EXPECT_EQ(qel_CStdFonts::GetSmallSize(), 11.0);
    EXPECT_EQ(qel_CStdFonts::GetMediumSize(), 14.0);
    EXPECT_EQ(qel_CStdFonts::GetLargeSize(), 18.0);
    qel_CStdFonts fonts{qel_CFontFamilyRegistry(GetBundledFontFamilies())};
    EXPECT_EQ(fonts.GetScaleFactor(), 1.0);
    fonts.SetSize(14.0);
    EXPECT_EQ(fonts.GetProportionalStyle().GetSize(), 14.0);
    EXPECT_EQ(fonts.GetFixedWidthStyle().GetSize(), 14.0);
    EXPECT_EQ(&fonts.GetProportionalStyle(), &fonts.GetStyle(1));
    EXPECT_EQ(&fonts.GetFixedWidthStyle(), &fonts.GetStyle(3));
    EXPECT_DOUBLE_EQ(fonts.GetScaleFactor(), 14.0 / 11.0);
    // The other five keep their sizes.
    const double others[] = {9, 0, 14, 0, 14, 10, 11};
    for (size_t i : {0u, 2u, 4u, 5u, 6u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fonts.GetStyle(i).GetSize(), others[i]);
    }
    QEL_EXPECT_THROW_MSG(fonts.GetStyle(7), std::out_of_range, "array::at: __n (which is 7) >= _Nm (which is 7)");
}

TEST(QelStdFonts, ProcessTableAndDefaultFont)
{
    EXPECT_EQ(&GetDefaultTextFont(), &GetStandardFonts().GetStyle(1));
    EXPECT_EQ(GetDefaultTextFont(), qel_CTextStyle("Liberation Sans", 0, 11));
}

// The default drawing style: the proportional style, plain like the standard style, and four variants of
// the highlight pen. On a dark highlight the second pen's text turns white, on a light
// one it stays black.
TEST(QelStdFonts, DefaultTextStyle)
{
    const qel_CStdFonts fonts{qel_CFontFamilyRegistry(GetBundledFontFamilies())};
    struct SRow {
        const char* name;
        qel_CColor hilite;
        qel_CColor hiliteText;
    };
    const SRow rows[] = {{"dark highlight", NavyColor, WhiteColor}, {"light highlight", SkyBlueColor, BlackColor}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CStdColors scheme(row.hilite);
        const qel_STextDrawingStyle style = MakeDefaultTextStyle(fonts, scheme);
        EXPECT_EQ(style.textStyle, qel_CTextStyle("Liberation Sans", 0, 11));
        EXPECT_EQ(style.textStyle, fonts.GetProportionalStyle());
        EXPECT_FALSE(style.metrics.IsValid());
        EXPECT_EQ(style.pens[0], HighlightPenColors);
        EXPECT_EQ(style.pens[1], (qel_CPenColors{row.hiliteText, WhiteColor, kTransferOr}));
        EXPECT_EQ(style.pens[2], (qel_CPenColors{BlackColor, LightGreyColor, kTransferOr}));
        EXPECT_EQ(style.pens[3], (qel_CPenColors{MagentaColor, WhiteColor, kTransferOr}));
        EXPECT_EQ(scheme.GetEntry(4), row.hiliteText);
    }
    // The process-wide style is built from the process scheme, whose highlight is dark.
    EXPECT_EQ(GetDefaultTextStyle().pens[1].foreground, WhiteColor);
    EXPECT_EQ(&GetDefaultTextStyle(), &GetDefaultTextStyle());
}

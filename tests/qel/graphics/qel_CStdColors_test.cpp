#include "qel_CStdColors.h"

#include "qel_ExpectThrow.h"
#include "qel_StandardColors.h"
#include "TestHilite.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

qel_CColor Rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return qel_CColor::From8Bit(r, g, b);
}

} // namespace

TEST(QelStdColors, SchemeEntriesAsBuilt)
{
    const qel_CColor hilite = Rgb(10, 20, 30);
    qel_CStdColors scheme(hilite);
    const qel_CColor expected[qel_CStdColors::kEntryCount] = {
        Rgb(160, 160, 164), Rgb(255, 255, 255), Rgb(0, 0, 0),       hilite,           Rgb(0, 0, 0),
        Rgb(160, 160, 164), Rgb(128, 128, 128), Rgb(192, 192, 192), Rgb(192, 192, 192), Rgb(160, 160, 164),
        Rgb(152, 170, 205), Rgb(128, 128, 128), Rgb(192, 192, 192), Rgb(160, 160, 164), Rgb(0, 0, 0),
        Rgb(255, 255, 156), Rgb(0, 0, 0),       Rgb(0, 0, 255),
    };
    for (size_t i = 0; i < qel_CStdColors::kEntryCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scheme.GetEntry(i), expected[i]);
    }
    EXPECT_EQ(&GetSchemeColor2(scheme), &scheme.GetEntry(1));
    EXPECT_EQ(&GetSchemeColor3(scheme), &scheme.GetEntry(2));
    EXPECT_EQ(&scheme.GetHiliteColor(), &scheme.GetEntry(3));
    EXPECT_EQ(&scheme.GetFaceColor(), &scheme.GetEntry(9));
    EXPECT_EQ(&GetSchemeColor11(scheme), &scheme.GetEntry(10));
    EXPECT_EQ(&GetSchemeColor12(scheme), &scheme.GetEntry(11));
    EXPECT_EQ(&GetSchemeColor13(scheme), &scheme.GetEntry(12));
    EXPECT_EQ(&GetSchemeColor16(scheme), &scheme.GetEntry(15));
    EXPECT_EQ(&GetSchemeColor17(scheme), &scheme.GetEntry(16));
    EXPECT_EQ(&GetSchemeColor18(scheme), &scheme.GetEntry(17));
    QEL_EXPECT_THROW_MSG(scheme.GetEntry(18), std::out_of_range, "array::at: __n (which is 18) >= _Nm (which is 18)");
}

// The process-wide scheme of this test program: every process installs a dark highlight
// source before any test runs (see TestHilite.h), so the scheme built on first use is
// the same whichever test comes first.
TEST(QelStdColors, ProcessSchemeTakesTheInstalledHiliteOnce)
{
    qel_CStdColors& scheme = GetColorScheme();
    EXPECT_EQ(scheme.GetHiliteColor(), kTestHiliteColor);
    static const qel_CColor other = Rgb(200, 200, 200);
    class OtherHilite : public qel_MHiliteColorSource {
    public:
        qel_CColor GetSystemHiliteColor() const override { return other; }
    };
    static const OtherHilite source;
    qel_MHiliteColorSource::Install(&source);
    EXPECT_EQ(&GetColorScheme(), &scheme);
    EXPECT_EQ(GetColorScheme().GetHiliteColor(), kTestHiliteColor);
    InstallTestHiliteSource();
}

// The contrast rule: the colour itself when it differs from the highlight in lightness at
// least as much as white does, else white. Rows cover a light and a dark highlight, the
// greys either side of mid-lightness (127 and 128), a colour that loses against a light
// highlight, and white (always itself).
TEST(QelStdColors, PickContrastColor)
{
    struct SRow {
        const char* name;
        qel_CColor hilite;
        qel_CColor colour;
        qel_CColor expected;
    };
    const SRow rows[] = {
        {"black on sky blue", SkyBlueColor, BlackColor, BlackColor},
        {"black on navy", NavyColor, BlackColor, WhiteColor},
        {"black on grey 127", Rgb(127, 127, 127), BlackColor, WhiteColor},
        {"black on grey 128", Rgb(128, 128, 128), BlackColor, BlackColor},
        {"yellow on sky blue", SkyBlueColor, YellowColor, WhiteColor},
        {"red on sky blue", SkyBlueColor, RedColor, RedColor},
        {"red on navy", NavyColor, RedColor, WhiteColor},
        {"white on navy", NavyColor, WhiteColor, WhiteColor},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CStdColors scheme(row.hilite);
        EXPECT_EQ(PickContrastColor(scheme, row.colour), row.expected);
    }
}

TEST(QelStdColors, HiliteTextColorReplacesEntryFour)
{
    qel_CStdColors dark(NavyColor);
    const qel_CColor& text = GetHiliteTextColor(dark);
    EXPECT_EQ(&text, &dark.GetEntry(4));
    EXPECT_EQ(text, WhiteColor);
    qel_CStdColors light(SkyBlueColor);
    EXPECT_EQ(GetHiliteTextColor(light), BlackColor);
    EXPECT_EQ(DefaultHiliteColor, SkyBlueColor);
}

TEST(QelStdColors, LinkColors)
{
    const qel_CStdColors scheme(DefaultHiliteColor);
    EXPECT_EQ(GetLinkColor(scheme, true, true), Rgb(255, 0, 0));
    EXPECT_EQ(GetLinkColor(scheme, true, false), Rgb(255, 0, 0));
    EXPECT_EQ(GetLinkColor(scheme, false, true), Rgb(85, 26, 139));
    EXPECT_EQ(GetLinkColor(scheme, false, false), Rgb(0, 0, 204));
}

// The ramp at its ends, its quarters and its middle, then past each end (dimming, and
// black where the wavelength formulas would leave 0..255), brightness clamped and NaN.
TEST(QelStdColors, SpectrumColor)
{
    struct SRow {
        const char* name;
        double t;
        double brightness;
        qel_CColor expected;
    };
    const SRow rows[] = {
        {"violet end", 0.0, 1.0, Rgb(110, 0, 165)},
        {"quarter", 0.25, 1.0, Rgb(0, 161, 215)},
        {"middle", 0.5, 1.0, Rgb(85, 246, 0)},
        {"three quarters", 0.75, 1.0, Rgb(229, 135, 0)},
        {"red end", 1.0, 1.0, Rgb(255, 0, 0)},
        {"just below the range", -0.1, 1.0, Rgb(0, 0, 3)},
        {"far below", -0.5, 1.0, Rgb(0, 0, 0)},
        {"past red, dimming", 1.3, 1.0, Rgb(141, 0, 0)},
        {"past the red limit", 1.5, 1.0, Rgb(20, 20, 20)},
        {"far above", 2.0, 1.0, Rgb(0, 0, 0)},
        {"NaN position", kNaN, 1.0, Rgb(255, 255, 255)},
        {"half brightness", 1.0, 0.5, Rgb(127, 0, 0)},
        {"brightness above 1", 0.5, 7.0, Rgb(85, 246, 0)},
        {"brightness 0", 0.5, 0.0, Rgb(0, 0, 0)},
        {"negative brightness", 0.5, -1.0, Rgb(0, 0, 0)},
        {"NaN brightness", 0.5, kNaN, Rgb(0, 0, 0)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CColor colour(1, 1, 1);
        SpectrumColor(row.t, row.brightness, colour);
        EXPECT_EQ(colour, row.expected);
        EXPECT_EQ(colour.red & 0xFF, colour.red >> 8) << "not set as an 8-bit colour";
    }
}

// Values through the ramp: the ends and middle of a range, a reversed range, infinite
// and NaN values, and a zero-width range (the middle for every value).
TEST(QelStdColors, ColorForValue)
{
    struct SRow {
        const char* name;
        double value, min, max;
        qel_CColor expected;
    };
    const qel_CColor violet = Rgb(110, 0, 165);
    const qel_CColor middle = Rgb(85, 246, 0);
    const qel_CColor red = Rgb(255, 0, 0);
    const SRow rows[] = {
        {"minimum", 10, 10, 20, violet},
        {"maximum", 20, 10, 20, red},
        {"middle", 15, 10, 20, middle},
        {"reversed range", 20, 20, 10, violet},
        {"below the range", 9, 10, 20, Rgb(0, 0, 3)},
        {"plus infinity", kInf, 10, 20, red},
        {"minus infinity", -kInf, 10, 20, violet},
        {"NaN", kNaN, 10, 20, middle},
        {"zero width at the value", 5, 5, 5, middle},
        {"zero width above", 6, 5, 5, middle},
        {"zero width below", -100, 5, 5, middle},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CColor colour;
        ColorForValue(row.value, row.min, row.max, colour, 1.0);
        EXPECT_EQ(colour, row.expected);
    }
}

/*
 * Checks the numbering of font and size menus, the lookup from a command back to a font or size,
 * and the caching of text metrics when the default size changes. The metrics tests install a port
 * factory for their duration, so that fonts are measured on in-memory surfaces; one of these
 * counts the measurements. The standard fonts are shared state, so each test that resizes them
 * saves the old size first and sets it back at its end.
 */
#include "qel_UFontMenus.h"

#include "qel_CFontFamilyRegistry.h"
#include "qel_CMenu.h"
#include "qel_CStdFonts.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace qel_UFontMenus;

// Replaces the installed port factory for as long as the object lives. Install hands back the
// factory it displaces, which the destructor reinstates, so nested factories must be destroyed in
// reverse order of construction.
class CMemoryPortFactory : public qel_MPortFactory {
public:
    CMemoryPortFactory() : mPrevious(qel_MPortFactory::Install(this)) {}
    ~CMemoryPortFactory() override { qel_MPortFactory::Install(mPrevious); }
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }

private:
    qel_MPortFactory* mPrevious;
};

TEST(QelFontMenus, NumbersTheSizesOfASizeMenu)
{
    qel_CMenu menu(47, "Size");
    menu.AppendItem("Size", 0); // a title item
    for (const char* size : {"8", "9", "10", "11", "12", "14", "18", "24", "36", "48", "64", "72"})
        menu.AppendItem(size, 0);
    menu.AppendItem("0 pt", 0);
    menu.AppendItem("Other…", 0);
    NumberSizeMenu(menu);
    // The title and "0 pt" keep command 0, as they name no usable size. The twelve sizes take
    // consecutive commands, 2792 to 2803, so 2797 belongs to the sixth of them, "14".
    EXPECT_EQ(menu.GetItemCommand(0), 0);
    EXPECT_EQ(menu.GetItemCommand(1), 2792);
    EXPECT_EQ(menu.GetItemCommand(12), 2803);
    EXPECT_EQ(menu.GetItemCommand(13), 0);
    int32_t kind = -1, number = -1;
    ASSERT_TRUE(LookupFontMenuCommand(2797, kind, number));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(number, 14);
    // A command no menu set leaves both as they were.
    kind = number = -7;
    EXPECT_FALSE(LookupFontMenuCommand(4000, kind, number));
    EXPECT_EQ(kind, -7);
    EXPECT_EQ(number, -7);
}

TEST(QelFontMenus, NumbersFontsByTheirPositionAndMapsAtMost1024)
{
    qel_CMenu menu(46, "Font");
    BuildFontMenu(menu);
    ASSERT_EQ(menu.CountItems(), static_cast<int32_t>(GetFontFamilyRegistry().GetInstalledFamilies().size()));
    qel_CString first;
    menu.GetItemText(0, first);
    EXPECT_EQ(first, "DejaVu Sans"); // alphabetical
    int32_t kind = -1, number = -1;
    // The lookup answers through two values: kind 0 with a font number here, kind 1 with a point
    // size in the size menu.
    ASSERT_TRUE(LookupFontMenuCommand(kFirstFontCommand, kind, number));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(number, GetFontFamilyRegistry().FindFontByName("DejaVu Sans"));

    qel_CMenu many(46, "Font");
    // Even items name an installed family and odd ones do not. Item 1022 therefore gets a command,
    // item 1023 fails for its name alone, and item 1024 has a good name but lies beyond the range.
    for (int i = 0; i < 1100; ++i)
        many.AppendItem(i % 2 == 0 ? "Liberation Mono" : "No Such Font", 0);
    NumberFontMenu(many);
    EXPECT_EQ(many.GetItemCommand(1022), kLastFontCommand - 1);
    EXPECT_EQ(many.GetItemCommand(1023), 0); // names no installed family
    EXPECT_EQ(many.GetItemCommand(1024), 0); // past the last command
}

TEST(QelFontMenus, ChangingTheDefaultSizeForgetsCachedMetrics)
{
    CMemoryPortFactory factory;
    EXPECT_EQ(GetDefaultTextSize(), 11);
    EXPECT_EQ(GetLargeTextSize(), 14);
    EXPECT_EQ(GetLargestTextSize(), 18);
    qel_STextDrawingStyle style;
    style.textStyle = GetStandardFonts().GetProportionalStyle();
    EXPECT_EQ(GetCachedTextMetrics(style).GetHeight(), 12);
    const double before = GetStandardFonts().GetProportionalStyle().GetSize();
    SetDefaultTextSize(style, 14);
    EXPECT_EQ(GetStandardFonts().GetProportionalStyle().GetSize(), 14);
    EXPECT_EQ(GetStandardFonts().GetFixedWidthStyle().GetSize(), 14);
    EXPECT_EQ(style.textStyle.GetSize(), 14);
    // A height of zero or less marks the style's metrics as not measured, so the 12 read earlier
    // cannot outlive the size change.
    EXPECT_LE(style.metrics.GetHeight(), 0);
    GetStandardFonts().SetSize(before);
}

// A surface whose font is as tall as the text size asks (ascent the size, descent a
// quarter of it), counting how often fonts are measured.
class CSizedPort : public CMemoryPort {
public:
    // The counter belongs to the factory and is held by reference, so the factory has to outlive
    // its ports.
    CSizedPort(int32_t width, int32_t height, int& measured) : CMemoryPort(width, height), mMeasured(measured) {}
    qel_CFontMetrics MeasureFont(const qel_STextState& state) override
    {
        ++mMeasured;
        qel_CFontMetrics metrics;
        // Metrics are 16.16 fixed point, which keeps the quarter exact: size 14 gives an ascent of
        // 14 and a descent of 3.5.
        metrics.ascent = state.size << 16;
        metrics.descent = (state.size << 16) / 4;
        return metrics;
    }

private:
    int& mMeasured;
};

class CSizedPortFactory : public qel_MPortFactory {
public:
    CSizedPortFactory() : mPrevious(qel_MPortFactory::Install(this)) {}
    ~CSizedPortFactory() override { qel_MPortFactory::Install(mPrevious); }
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<CSizedPort>(width, height, measured);
    }

    int measured = 0;

private:
    qel_MPortFactory* mPrevious;
};

// The default text style's metrics are measured once and kept; a new default size, or the
// standard sizes changed any other way, has them measured again at the new size.
TEST(QelFontMenus, DefaultFontMetricsFollowTheDefaultSize)
{
    CSizedPortFactory factory;
    const double before = GetStandardFonts().GetProportionalStyle().GetSize();
    qel_STextDrawingStyle style;
    style.textStyle = GetStandardFonts().GetProportionalStyle();
    // The addresses are compared to show that the style's own font is returned, not a copy.
    EXPECT_EQ(&GetTextFont(style), &style.textStyle);
    struct SRow {
        const char* name;
        double size;
        bool throughDefaultSize;
        double ascent;
    };
    // Each row's size differs from the one before it, so metrics kept from the previous row would
    // give the wrong ascent.
    const SRow rows[] = {
        {"the default size", 11, true, 11},
        {"a larger default size", 14, true, 14},
        {"the standard sizes set directly", 18, false, 18},
        {"back to the default size", 11, true, 11},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.throughDefaultSize)
            SetDefaultTextSize(style, row.size);
        else
            GetStandardFonts().SetSize(row.size);
        // Only the difference counts, because the counter runs on through all rows. The three
        // reads below must together cost one measurement.
        const int measuredBefore = factory.measured;
        EXPECT_EQ(GetDefaultFontMetrics().GetAscent(), row.ascent);
        EXPECT_EQ(GetDefaultFontMetrics().GetDescent(), row.ascent / 4);
        EXPECT_EQ(GetDefaultFontMetrics().GetAscent(), row.ascent);
        EXPECT_EQ(factory.measured - measuredBefore, 1) << "measured once, then kept";
    }
    GetStandardFonts().SetSize(before);
}

} // namespace

/*
 * Pins down how a plot style chooses colours, bar patterns, line widths, text style and point
 * symbols, and which modifier keys extend a selection. Indices past the end of a table start over,
 * so several tests run known indices against a table, with negative ones beside them. The colour
 * preference and the standard fonts outlive a test, so a test that changes one puts it back.
 */
#include "vl_CPlotSpec.h"

#include "qel_CBoundedShape.h"
#include "qel_CPolygonShape.h"
#include "qel_CStdFonts.h"
#include "vl_CAppPreferences.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

const qel_CColor kWhite = qel_CColor::From8Bit(255, 255, 255);
const qel_CColor kBlack = qel_CColor::From8Bit(0, 0, 0);
const qel_CColor kRed = qel_CColor::From8Bit(255, 0, 0);

// Turns the colour preference on or off for one test and back afterwards.
class CColourPreference {
public:
    // The old value is read in the initialiser, before the body overwrites it; otherwise the
    // destructor would put back the new value.
    explicit CColourPreference(bool on) : mWas(GetAppPreferences().UseColor()) { GetAppPreferences().SetUseColor(on); }
    ~CColourPreference() { GetAppPreferences().SetUseColor(mWas); }
    CColourPreference(const CColourPreference&) = delete;
    CColourPreference& operator=(const CColourPreference&) = delete;

private:
    bool mWas;
};

TEST(VlPlotSpec, CategoryColoursCycleAndFollowThePreference)
{
    vl_CPlotSpec plotStyle;
    {
        CColourPreference colour(true);
        const qel_CColor palette[] = {qel_CColor::From8Bit(0, 0, 255),  qel_CColor::From8Bit(128, 128, 0),
                                      qel_CColor::From8Bit(51, 102, 153), qel_CColor::From8Bit(128, 0, 0),
                                      qel_CColor::From8Bit(85, 107, 47), qel_CColor::From8Bit(0, 128, 128),
                                      qel_CColor::From8Bit(0, 128, 0)};
        // Fifteen indices go round the seven colours twice and start a third time: 7 and 14 both
        // give palette[0]. Going down, -1 wraps to the last colour.
        for (int32_t i = 0; i < 15; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(plotStyle.GetCategoryColour(i), palette[i % 7]);
        }
        EXPECT_EQ(plotStyle.GetCategoryColour(-1), palette[6]) << "a negative index stays in the palette";
    }
    CColourPreference mono(false);
    for (int32_t i : {0, 3, 7, -2})
        EXPECT_EQ(plotStyle.GetCategoryColour(i), kBlack);
}

TEST(VlPlotSpec, PatternsAndBarPaints)
{
    // Every index 0 ... 17 against the table, and negative indices.
    const int32_t table[] = {0, 7, 1, 6, 3, 2, 4, 5};
    for (int32_t i = 0; i < 18; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vl_CPlotSpec::GetPatternNumber(i), table[i % 8]);
        const qel_CPen pen = vl_CPlotSpec::GetFillPattern(i);
        EXPECT_EQ(pen.patternIndex, table[i % 8]);
        EXPECT_DOUBLE_EQ(pen.width, 1.0);
        EXPECT_EQ(pen.colour, kBlack);
    }
    // Negative indices do not wrap here, unlike the colours: wrapping -3 would give table[5],
    // which is 2, but the pattern is 0.
    EXPECT_EQ(vl_CPlotSpec::GetPatternNumber(-3), 0);

    CColourPreference mono(false);
    const vl_CPlotSpec::CBarRowFormatter rows;
    const vl_CPlotSpec::CBarCellFormatter cells;
    // The row formatter goes by its second argument and the cell formatter by its first, so bar 0
    // is asked for as (5, 0) from one and (0, 5) from the other.
    EXPECT_EQ(rows.GetBarPaint(5, 0), (vl_SPaint{qel_CColor::From8Bit(160, 160, 164), kWhite, 0}))
        << "bar 0 is grey whatever the preference";
    EXPECT_EQ(cells.GetBarPaint(0, 5), (vl_SPaint{qel_CColor::From8Bit(160, 160, 164), kWhite, 0}));
    EXPECT_EQ(rows.GetBarPaint(0, 2), (vl_SPaint{kBlack, kWhite, 0}));
    // The row pen takes 9, which leads to table[1], 7; the cell pen takes 8, which leads to
    // table[0], 0.
    EXPECT_EQ(rows.GetBarPen(0, 9).patternIndex, 7);
    EXPECT_EQ(cells.GetBarPen(8, 9).patternIndex, 0);
}

TEST(VlPlotSpec, ThickLinesAreThreeWide)
{
    vl_CPlotSpec plotStyle;
    EXPECT_DOUBLE_EQ(plotStyle.GetLineWidth(), 1.0);
    EXPECT_DOUBLE_EQ(plotStyle.GetDefaultPointSize(), 5.0);
    plotStyle.SetThickLines(true);
    // Switching on twice tells setting from scaling: a width multiplied by 3 at each call would
    // reach 9.
    plotStyle.SetThickLines(true);
    EXPECT_DOUBLE_EQ(plotStyle.GetLineWidth(), 3.0);
    plotStyle.SetThickLines(false);
    EXPECT_DOUBLE_EQ(plotStyle.GetLineWidth(), 1.0);
}

// Legends write in the standard proportional style, and follow it when the user's text
// size changes.
TEST(VlPlotSpec, TextStyleIsTheStandardStyleAtItsCurrentSize)
{
    vl_CPlotSpec plotStyle;
    qel_CStdFonts& fonts = GetStandardFonts();
    const double size = fonts.GetProportionalStyle().GetSize();
    // Addresses are compared, so the style must hand out the shared object itself; a copy would
    // keep the old size after SetSize.
    EXPECT_EQ(&plotStyle.GetTextStyle(), &fonts.GetProportionalStyle());
    EXPECT_EQ(plotStyle.GetTextStyle().GetSize(), qel_CStdFonts::GetSmallSize());
    fonts.SetSize(qel_CStdFonts::GetMediumSize());
    EXPECT_EQ(plotStyle.GetTextStyle().GetSize(), qel_CStdFonts::GetMediumSize());
    // The size read at the start is put back for later tests. The checks above are EXPECT ones,
    // which carry on after a failure, so this line is still reached.
    fonts.SetSize(size);
}

TEST(VlPlotSpec, CircleAndSquareSymbols)
{
    vl_CPlotSpec plotStyle;
    struct SRow {
        const char* name;
        int32_t index;
        bool selected;
        bool oval;
        qel_CColor fill;
        qel_CColor frame;
    };
    // The symbols repeat every 21, downwards too: 21 - 21 = 0 is the circle, 22 - 21 = 1 and -20 +
    // 21 = 1 are the square. Selection turns fill and frame red and keeps the shape.
    const SRow rows[] = {
        {"circle", 0, false, true, qel_CColor::From8Bit(160, 160, 164), kBlack},
        {"index 21 is the circle", 21, false, true, qel_CColor::From8Bit(160, 160, 164), kBlack},
        {"selected circle", 0, true, true, kRed, kRed},
        {"square", 1, false, false, qel_CColor::From8Bit(0, 0, 255), kBlack},
        {"index 22 selected is a red square", 22, true, false, kRed, kRed},
        {"index -20 is the square", -20, false, false, qel_CColor::From8Bit(0, 0, 255), kBlack},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<qel_CShape> shape = plotStyle.MakePointSymbol(row.index, 8, row.selected);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(dynamic_cast<qel_COvalShape*>(shape.get()) != nullptr, row.oval);
        EXPECT_EQ(dynamic_cast<qel_CRectangleShape*>(shape.get()) != nullptr, !row.oval);
        EXPECT_EQ(shape->GetFlags(), 3) << "filled and framed";
        EXPECT_EQ(shape->GetPenColors().foreground, row.fill);
        EXPECT_EQ(shape->GetPenColors().background, kWhite);
        EXPECT_EQ(shape->GetPen().colour, row.frame);
        const qel_CRect bounds = shape->GetBounds();
        EXPECT_DOUBLE_EQ(bounds.right - bounds.left, 8);
        EXPECT_DOUBLE_EQ(bounds.bottom - bounds.top, 8);
    }
}

TEST(VlPlotSpec, PolygonSymbolsSitOnTheFiveByFiveGrid)
{
    // A few symbols with their grid vertices and colours; the shape is centred, so the
    // points are compared relative to the grid's origin (the bounds' top left when the
    // polygon spans the whole grid).
    struct SRow {
        int32_t index;
        // Points are compared in this order, which is part of the symbol: index 5 crosses from (4,
        // 0) to (0, 4) and makes two triangles, not a square. A new row needs a corner in column 0
        // and one in row 0, or the offsets from the bounds shift.
        std::vector<std::pair<int, int>> vertices;
        qel_CColor colour;
    };
    const SRow rows[] = {
        {2, {{2, 0}, {4, 4}, {0, 4}}, qel_CColor::From8Bit(0, 255, 0)},
        {5, {{0, 0}, {4, 0}, {0, 4}, {4, 4}}, qel_CColor::From8Bit(128, 0, 0)},
        {16, {{0, 0}, {4, 4}, {4, 0}}, qel_CColor::From8Bit(0, 0, 0)},
        {17, {{0, 2}, {4, 2}, {2, 0}, {1, 1}, {4, 4}, {0, 4}, {3, 1}}, qel_CColor::From8Bit(0, 0, 255)},
        {20, {{0, 0}, {4, 0}, {4, 2}, {2, 4}, {0, 2}}, qel_CColor::From8Bit(128, 0, 128)},
        {41, {{0, 0}, {4, 0}, {4, 2}, {2, 4}, {0, 2}}, qel_CColor::From8Bit(128, 0, 128)},
    };
    vl_CPlotSpec plotStyle;
    const double size = 10;
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.index);
        const std::unique_ptr<qel_CShape> shape = plotStyle.MakePointSymbol(row.index, size, false);
        const auto* polygon = dynamic_cast<const qel_CPolygonShape*>(shape.get());
        ASSERT_NE(polygon, nullptr);
        EXPECT_EQ(shape->GetPenColors().foreground, row.colour);
        EXPECT_DOUBLE_EQ(polygon->GetDiameter(), 0.8 * size) << "the grid spans 0.8 of the size";
        const std::span<const qel_CPoint> points = polygon->GetPolygon().GetPoints();
        // The counts must match before the loop, which indexes both lists by k.
        ASSERT_EQ(points.size(), row.vertices.size());
        const qel_CRect bounds = polygon->GetBounds();
        for (size_t k = 0; k < points.size(); ++k) {
            // One grid step is a fifth of the size, 2 here, so column 4 lies at 8, which is the
            // 0.8 * 10 of the diameter.
            EXPECT_DOUBLE_EQ(points[k].x - bounds.left, row.vertices[k].first * size / 5);
            EXPECT_DOUBLE_EQ(points[k].y - bounds.top, row.vertices[k].second * size / 5);
        }
    }
    const std::unique_ptr<qel_CShape> selected = plotStyle.MakePointSymbol(9, size, true);
    EXPECT_EQ(selected->GetPenColors().foreground, kRed);
    EXPECT_EQ(selected->GetPen().colour, kRed);
}

TEST(VlPlotSpec, ShiftOrCommandExtendsASelection)
{
    struct SRow {
        uint16_t modifiers;
        bool extends;
    };
    // Single bits decide, not the whole value: 0x0A00 holds 0x0200 and 0x0800 and extends because
    // of the first, while 0x0800 alone does not.
    const SRow rows[] = {{0, false}, {0x0200, true}, {0x0100, true}, {0x0800, false}, {0x1000, false}, {0x0A00, true}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.modifiers);
        EXPECT_EQ(vl_CPlotSpec::IsExtendingSelection(row.modifiers), row.extends);
    }
}

} // namespace

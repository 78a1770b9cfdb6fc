/*
 * Supplies the colours, pens, fill patterns and point symbols that plots draw with. Colour and
 * symbol indices of any size or sign wrap around their tables, while a negative pattern index
 * gives pattern 0. The two bar formatters share the same paint and pen lookups and differ only in
 * whether the cell or the row index drives them.
 */
#include "vl_CPlotSpec.h"

#include "qel_CBoundedShape.h"
#include "qel_CPolygonShape.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_UEventServices.h"
#include "vl_CAppPreferences.h"

#include <array>
#include <span>

namespace {

const qel_CColor kWhite = qel_CColor::From8Bit(255, 255, 255);
const qel_CColor kBlack = qel_CColor::From8Bit(0, 0, 0);
const qel_CColor kSelected = qel_CColor::From8Bit(255, 0, 0);
const qel_CColor kUnselectedGrey = qel_CColor::From8Bit(160, 160, 164);

// Symbols are centred on their anchor, as plot views place them on the values.
constexpr int32_t kCentred = 0x44;
constexpr int32_t kFillAndFrame = 3;

// The C++ remainder takes the sign of the dividend, so a negative one is moved up by n: -1 with n
// = 7 gives 6. The divisor must be positive.
int32_t Modulo(int32_t index, int32_t n)
{
    const int32_t r = index % n;
    return r < 0 ? r + n : r;
}

qel_CPen MakePen(const qel_CColor& colour)
{
    qel_CPen pen;
    pen.width = 1.0;
    pen.colour = colour;
    return pen;
}

// Grid coordinates run from 0 to 4, x first. The order of the vertices is part of the shape, since
// some outlines cross themselves.
struct SSymbol {
    std::vector<std::array<int, 2>> vertices;
    qel_CColor colour;
};

// The polygon symbols 2 to 20 on the 5 x 5 grid, in drawing order.
const std::vector<SSymbol>& Polygons()
{
    // Built once, on the first call. Entry 0 is symbol 2, so the table must keep kSymbolCount - 2
    // = 19 entries; with fewer, MakePointSymbol would index past its end for the highest symbols.
    static const std::vector<SSymbol> symbols = {
        {{{2, 0}, {4, 4}, {0, 4}}, qel_CColor::From8Bit(0, 255, 0)},
        {{{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 0}, {4, 1}, {3, 2}, {4, 3}, {4, 4}, {3, 4}, {2, 3}, {1, 4}, {0, 4},
          {0, 3}, {1, 2}, {0, 1}},
         qel_CColor::From8Bit(255, 255, 0)},
        {{{0, 0}, {4, 0}, {2, 4}}, qel_CColor::From8Bit(166, 202, 240)},
        {{{0, 0}, {4, 0}, {0, 4}, {4, 4}}, qel_CColor::From8Bit(128, 0, 0)},
        {{{4, 0}, {0, 2}, {4, 4}}, qel_CColor::From8Bit(192, 220, 192)},
        {{{0, 0}, {4, 4}, {4, 0}, {0, 4}}, qel_CColor::From8Bit(255, 255, 255)},
        {{{0, 0}, {4, 2}, {0, 4}}, qel_CColor::From8Bit(128, 128, 128)},
        {{{0, 0}, {2, 0}, {2, 4}, {4, 4}, {4, 2}, {0, 2}}, qel_CColor::From8Bit(255, 0, 255)},
        {{{1, 0}, {3, 0}, {3, 4}, {1, 4}}, qel_CColor::From8Bit(0, 255, 0)},
        {{{4, 0}, {2, 0}, {2, 4}, {0, 4}, {0, 2}, {4, 2}}, qel_CColor::From8Bit(128, 128, 0)},
        {{{0, 1}, {4, 1}, {4, 3}, {0, 3}}, qel_CColor::From8Bit(128, 0, 128)},
        {{{4, 0}, {4, 2}, {2, 4}, {0, 4}, {0, 2}, {2, 0}}, qel_CColor::From8Bit(0, 0, 128)},
        {{{0, 0}, {0, 4}, {4, 4}}, qel_CColor::From8Bit(0, 128, 128)},
        {{{0, 0}, {2, 0}, {4, 2}, {4, 4}, {2, 4}, {0, 2}}, qel_CColor::From8Bit(0, 255, 255)},
        {{{0, 0}, {4, 4}, {4, 0}}, qel_CColor::From8Bit(0, 0, 0)},
        {{{0, 2}, {4, 2}, {2, 0}, {1, 1}, {4, 4}, {0, 4}, {3, 1}}, qel_CColor::From8Bit(0, 0, 255)},
        {{{2, 0}, {4, 2}, {4, 4}, {0, 4}, {0, 2}}, qel_CColor::From8Bit(0, 255, 0)},
        {{{0, 0}, {4, 0}, {1, 3}, {2, 4}, {4, 2}, {0, 2}, {1, 1}}, qel_CColor::From8Bit(128, 128, 0)},
        {{{0, 0}, {4, 0}, {4, 2}, {2, 4}, {0, 2}}, qel_CColor::From8Bit(128, 0, 128)},
    };
    return symbols;
}

} // namespace

vl_CPlotSpec& vl_CPlotSpec::GetShared()
{
    static vl_CPlotSpec shared;
    return shared;
}

const qel_CTextStyle& vl_CPlotSpec::GetTextStyle() const
{
    return GetDefaultTextFont();
}

void vl_CPlotSpec::SetThickLines(bool thick)
{
    // The flag and the width change together below, so an unchanged flag means the width is
    // already right.
    if (thick == mThickLines)
        return;
    mThickLines = thick;
    mLineWidth = thick ? 3.0 : 1.0;
}

qel_CColor vl_CPlotSpec::GetCategoryColour(int32_t index)
{
    // The palette is filled on the first request and never emptied here, which also keeps the
    // divisor passed to Modulo above zero.
    if (mPalette.empty()) {
        mPalette = {qel_CColor::From8Bit(0, 0, 255),    qel_CColor::From8Bit(128, 128, 0), qel_CColor::From8Bit(51, 102, 153),
                    qel_CColor::From8Bit(128, 0, 0),    qel_CColor::From8Bit(85, 107, 47), qel_CColor::From8Bit(0, 128, 128),
                    qel_CColor::From8Bit(0, 128, 0)};
    }
    // The preference is asked on each call, so a change shows at the next request without
    // resetting anything.
    if (!GetAppPreferences().UseColor())
        return kBlack;
    // With seven entries, index 9 gives entry 2 and index -1 gives entry 6.
    return mPalette[static_cast<size_t>(Modulo(index, static_cast<int32_t>(mPalette.size())))];
}

int32_t vl_CPlotSpec::GetPatternNumber(int32_t index)
{
    // Index 9 has remainder 1 and gives pattern 7. A negative index gives 0 in each case: -3
    // through the sign test, -8 because its remainder is 0 and the table starts with 0.
    static constexpr int32_t kPatterns[8] = {0, 7, 1, 6, 3, 2, 4, 5};
    const int32_t r = index % 8;
    return r < 0 ? 0 : kPatterns[r];
}

qel_CPen vl_CPlotSpec::GetFillPattern(int32_t index)
{
    qel_CPen pen = MakePen(kBlack);
    pen.patternIndex = GetPatternNumber(index);
    return pen;
}

vl_SPaint vl_CPlotSpec::GetBarPaint(int32_t index)
{
    // Index 0 is grey even while the colour preference is off, since only GetCategoryColour asks
    // it. Index 7 is not 0, so it wraps to the palette's first colour.
    return {index == 0 ? kUnselectedGrey : GetCategoryColour(index), kWhite, 0};
}

std::unique_ptr<qel_CShape> vl_CPlotSpec::MakePointSymbol(int32_t index, double size, bool selected)
{
    // Index 23 becomes symbol 2, the first polygon.
    const int32_t symbol = Modulo(index, kSymbolCount);
    const qel_CPen pen = MakePen(selected ? kSelected : kBlack);
    qel_CPenColors colours;
    colours.background = kWhite;
    // The square starts at the origin; the centred alignment passed to the shape places it around
    // the anchor.
    const qel_CRect square(0, 0, size, size);
    if (symbol == 0) {
        // Selection replaces the fill as well as the frame colour, so a selected symbol differs
        // from the others only in shape.
        colours.foreground = selected ? kSelected : kUnselectedGrey;
        return std::make_unique<qel_COvalShape>(square, kFillAndFrame, colours, pen, kCentred);
    }
    if (symbol == 1) {
        colours.foreground = selected ? kSelected : qel_CColor::From8Bit(0, 0, 255);
        return std::make_unique<qel_CRectangleShape>(square, kFillAndFrame, colours, pen, kCentred);
    }
    // Symbols 0 and 1 have returned by now, so the table index is between 0 and 18.
    const SSymbol& polygon = Polygons()[static_cast<size_t>(symbol - 2)];
    colours.foreground = selected ? kSelected : polygon.colour;
    std::vector<qel_CPoint> points;
    // The size is a double, so the division by 5 keeps fractions. At size 10 the vertex (4, 2)
    // becomes (8, 4).
    for (const auto& vertex : polygon.vertices)
        points.emplace_back(vertex[0] * size / 5, vertex[1] * size / 5);
    return std::make_unique<qel_CPolygonShape>(std::span<const qel_CPoint>(points), kFillAndFrame, colours, pen,
                                               kCentred);
}

bool vl_CPlotSpec::IsExtendingSelection(uint16_t modifiers)
{
    // Either key is enough, and holding both means the same.
    return (modifiers & (kShiftKey | kCommandKey)) != 0;
}

bool vl_CPlotSpec::IsExtendingSelection(const qel_CSystemEvent& event)
{
    return IsExtendingSelection(event.GetModifiers());
}

vl_SPaint vl_CPlotSpec::CBarCellFormatter::GetBarPaint(int32_t cellIndex, int32_t /*rowIndex*/) const
{
    // The paint needs the shared object because the palette is kept there; the pen's pattern comes
    // from a static function.
    return GetShared().GetBarPaint(cellIndex);
}

qel_CPen vl_CPlotSpec::CBarCellFormatter::GetBarPen(int32_t cellIndex, int32_t /*rowIndex*/) const
{
    return GetFillPattern(cellIndex);
}

vl_SPaint vl_CPlotSpec::CBarRowFormatter::GetBarPaint(int32_t /*cellIndex*/, int32_t rowIndex) const
{
    return GetShared().GetBarPaint(rowIndex);
}

qel_CPen vl_CPlotSpec::CBarRowFormatter::GetBarPen(int32_t /*cellIndex*/, int32_t rowIndex) const
{
    return GetFillPattern(rowIndex);
}

// vl_MEPrimitives: the engine's primitives over the installed platform port.
#include "vl_MEPrimitives.h"

#include "qel_UUtf8.h"

#include <cmath>

namespace {

// Null until MESetPlatform is called. Sizes, font and pen position are still tracked without it,
// while drawing does nothing and font measurements fall back to fixed values.
MEPlatform* gPlatform = nullptr;
int32_t gOriginH = 4, gOriginV = 4;
// The pen in layout coordinates with 16 fraction bits; the drawing origin is added only when a
// position is handed to the platform.
MEFixed gPenX = 0, gPenY = 0;
int16_t gFont = kMETextFont;
int32_t gHorizontal = 100, gVertical = 100;

// Everything here follows from size and the two scale percentages; SetFontSize recomputes it as a
// whole.
struct SizeState {
    MEFixed size = 0, atomAscent = 0, atomDescent = 0, lineWidth = kMEFixedOne, unit = 0, hu = 0, vu = 0;
} gSize;

// Indexed by level; the first two and the last two entries are equal, the same shape SetSizeLevels
// writes.
MEFixed gLevels[6] = {24 * kMEFixedOne, 24 * kMEFixedOne, 18 * kMEFixedOne, 12 * kMEFixedOne, 9 * kMEFixedOne,
    9 * kMEFixedOne};
MEFixed gBase = 18 * kMEFixedOne;

constexpr char32_t kCentredDot = 0xE1;

// The shift rounds down, not towards zero: 1.5 gives 1 and -0.5 gives -1.
int32_t Pixels(MEFixed v) { return v >> 16; }

MEFixed Scale(double factor) { return static_cast<MEFixed>(gSize.size * factor); }

bool IsOneOf(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

} // namespace

MEPlatform* MESetPlatform(MEPlatform* platform)
{
    MEPlatform* previous = gPlatform;
    gPlatform = platform;
    return previous;
}

void MESetDrawingOrigin(int32_t h, int32_t v)
{
    gOriginH = h;
    gOriginV = v;
}

void PenMoveTo(MEFixed x, MEFixed y)
{
    gPenX = x;
    gPenY = y;
    if (gPlatform)
        gPlatform->MoveTo(Pixels(x) + gOriginH, Pixels(y) + gOriginV);
}

void PenMove(MEFixed dx, MEFixed dy)
{
    // The platform moves by the whole pixels of this one step while gPenX keeps the fraction: two
    // steps of half a pixel advance gPenX by one pixel and the platform by none. PenMoveTo lines
    // them up again.
    if (gPlatform)
        gPlatform->Move(Pixels(dx), Pixels(dy));
    gPenX += dx;
    gPenY += dy;
}

void PenLine(MEFixed dx, MEFixed dy)
{
    if (gPlatform) {
        // The width is set before each line because it depends on the current font size, which may
        // have changed since the last one.
        gPlatform->PenSize(Pixels(gSize.lineWidth), Pixels(gSize.lineWidth));
        gPlatform->Line(Pixels(dx), Pixels(dy));
    }
    gPenX += dx;
    gPenY += dy;
}

void PenLineTo(MEFixed x, MEFixed y)
{
    if (gPlatform) {
        gPlatform->PenSize(Pixels(gSize.lineWidth), Pixels(gSize.lineWidth));
        gPlatform->LineTo(Pixels(x) + gOriginH, Pixels(y) + gOriginV);
    }
    gPenX = x;
    gPenY = y;
}

MEFixed MEPenX() { return gPenX; }
MEFixed MEPenY() { return gPenY; }

bool SetDrawingPen(bool erase)
{
    if (!gPlatform)
        return false;
    // Only the earlier pen mode is answered: true when it was the erasing one, so a caller can
    // pass the answer back to restore it. The text mode follows the same flag.
    const int32_t previous = gPlatform->SetPenMode(erase ? 8 : 9);
    gPlatform->SetTextMode(erase ? 0 : 1);
    return previous == 8;
}

void PaintSelection(MEFixed top, MEFixed left, MEFixed bottom, MEFixed right)
{
    if (!gPlatform)
        return;
    // Pen mode and colour are both put back below, so painting a selection does not change how
    // later lines and glyphs are drawn.
    const int32_t previous = gPlatform->SetPenMode(50);
    const MERGB oldColour = gPlatform->SetForeColor(MERGB{});
    gPlatform->PaintRoundRect(Pixels(top) + gOriginV, Pixels(left) + gOriginH, Pixels(bottom) + gOriginV,
        Pixels(right) + gOriginH, 10);
    gPlatform->SetForeColor(oldColour);
    gPlatform->SetPenMode(previous);
}

void SetFontSize(MEFixed size)
{
    gSize.size = size;
    gSize.atomAscent = size;
    gSize.atomDescent = size / 4;
    // One pixel for sizes below 20 pixels, then a twentieth of the size: 40 pixels gives lines of
    // 2 pixels.
    gSize.lineWidth = size <= 0x13FFFF ? kMEFixedOne : size / 20;
    gSize.unit = size / 1000;
    // Multiplying before dividing keeps the percentage in whole-number arithmetic: a unit of 1179
    // at 50 percent gives 589, whereas 50 / 100 taken first would give 0.
    gSize.hu = gSize.unit * gHorizontal / 100;
    gSize.vu = gSize.unit * gVertical / 100;
    if (gPlatform)
        gPlatform->SetTextSize(Pixels(size));
}

MEFixed CurrentSize() { return gSize.size; }
MEFixed MELineWidth() { return gSize.lineWidth; }
MEFixed MEAtomAscent() { return gSize.atomAscent; }
MEFixed MEAtomDescent() { return gSize.atomDescent; }
MEFixed MEUnit() { return gSize.unit; }
MEFixed MEHorizontalUnit() { return gSize.hu; }
MEFixed MEVerticalUnit() { return gSize.vu; }

void MESetLayoutScales(int32_t horizontalPercent, int32_t verticalPercent)
{
    gHorizontal = horizontalPercent;
    gVertical = verticalPercent;
    // The scaled units are computed only in SetFontSize, so the current size is set again to bring
    // them up to date.
    SetFontSize(gSize.size);
}

// Levels outside the table take its nearest end: -1 reads entry 0 and 9 reads entry 5.
MEFixed MESizeOfLevel(int32_t level) { return gLevels[level < 0 ? 0 : level > 5 ? 5 : level]; }

void SetSizeLevels(int32_t a, int32_t b, int32_t c, int32_t d)
{
    // Changes the table only; the current size stays until SetFontSize is called. Defaults 11, 9,
    // 7, 5 give the levels 11, 11, 9, 7, 5, 5 and the base size 9.
    gLevels[0] = gLevels[1] = a * kMEFixedOne;
    gLevels[2] = gBase = b * kMEFixedOne;
    gLevels[3] = c * kMEFixedOne;
    gLevels[4] = gLevels[5] = d * kMEFixedOne;
}

void SetDefaultSizeLevels()
{
    SetSizeLevels(11, 9, 7, 5);
}

MEFixed MEBaseSize() { return gBase; }

void SetFont(int16_t font)
{
    gFont = font == 0 ? kMETextFont : font;
    if (gPlatform)
        gPlatform->SetFont(gFont);
}

int16_t MECurrentFont() { return gFont; }

void DrawGlyph(char32_t c)
{
    if (!gPlatform)
        return;
    gPlatform->SetTextMode(1);
    // Outside the symbol font the dot is drawn as a period raised by a third of the ascent, 4
    // pixels for an ascent of 12. The second move undoes the first, so what follows stays on the
    // baseline.
    if (c == kCentredDot && gFont != kMESymbolFont) {
        const int32_t raise = Pixels(gPlatform->FontAscent()) / 3;
        gPlatform->Move(0, -raise);
        gPlatform->DrawChar(U'.');
        gPlatform->Move(0, raise);
        return;
    }
    gPlatform->DrawChar(c);
}

MEFixed GlyphWidth(char32_t c)
{
    if (!gPlatform)
        return 0;
    // Measures the same substitute character that DrawGlyph draws; the two conditions must stay
    // alike or the spacing would not fit the glyph.
    return gPlatform->CharWidth(c == kCentredDot && gFont != kMESymbolFont ? U'.' : c);
}

MEFixed GlyphHeight(char32_t c)
{
    // These symbol codes have heights proportional to the size, paired with the depths in
    // GlyphDepth: at 20 pixels code 232 is 20 high. Other glyphs use the font's full ascent plus
    // descent.
    if (gFont == kMESymbolFont) {
        switch (c) {
        case 230: return Scale(0.999);
        case 231: return Scale(0.85);
        case 232: return Scale(1.0);
        case 236: return Scale(1.001);
        case 237: return Scale(1.02);
        case 238: return Scale(0.996);
        case 239: return Scale(1.015);
        default: break;
        }
    }
    return gPlatform ? gPlatform->FontAscent() + gPlatform->FontDescent() : 0;
}

MEFixed GlyphDepth(char32_t c)
{
    if (gFont == kMESymbolFont) {
        switch (c) {
        case 230: return Scale(0.111);
        case 231: return Scale(0.085);
        case 232: return Scale(0.293);
        case 236: return Scale(0.075);
        case 237: return Scale(0.085);
        case 238: return Scale(0.07);
        case 239: return Scale(0.08);
        default: break;
        }
        // Glyphs reaching below the baseline get a quarter of the size, the rest one pixel. The
        // symbol font needs its own set because the same codes show other shapes there.
        return IsOneOf(c, U"bcfghjmrVxz") ? gSize.size / 4 : kMEFixedOne;
    }
    return IsOneOf(c, U"gjpqyQ") ? gSize.size / 4 : kMEFixedOne;
}

MEFixed GlyphTop(char32_t c)
{
    // Low glyphs end at half the ascent plus 3 pixels, so 9 for an ascent of 12. Without a
    // platform there is no ascent, and they get the full size like the tall ones.
    const bool low = gFont == kMESymbolFont ? IsOneOf(c, U"acreghijkmnPrsVtuvw")
                                            : (c >= U'a' && c <= U'z' && !IsOneOf(c, U"bdfhijklt"));
    if (low && gPlatform)
        return gPlatform->FontAscent() / 2 + 3 * kMEFixedOne;
    return gSize.size;
}

MEFixed HalfAscentPlusOne() { return (gPlatform ? gPlatform->FontAscent() / 2 : 0) + kMEFixedOne; }
MEFixed BracketHeight() { return Scale(1.219); }

void DrawCString(std::string_view text)
{
    // A text of 256 or more characters is left out entirely, not shortened, though CStringWidth
    // still measures it.
    if (gPlatform && qel_UUtf8::CountChars(text) < 256)
        gPlatform->DrawString(text);
}

MEFixed CStringWidth(std::string_view text) { return gPlatform ? gPlatform->StringWidth(text) : 0; }

int32_t CharOffsetAtPixel(std::string_view text, MEFixed x) { return gPlatform ? gPlatform->OffsetAtPixel(text, x) : 0; }

int16_t FontNumberForName(std::string_view) { return kMETextFont; }

double Factorial(double x)
{
    if (x == 0)
        return 1;
    // Whole numbers from 1 to 29 are multiplied out, 5 giving 120. The rest go through the gamma
    // function: 0.5 gives about 0.886, and results too large for a double become infinite.
    if (x > 0 && x < 30 && x == std::floor(x)) {
        double product = 1;
        for (int32_t i = 2; i <= static_cast<int32_t>(x); ++i)
            product *= i;
        return product;
    }
    return std::tgamma(x + 1);
}

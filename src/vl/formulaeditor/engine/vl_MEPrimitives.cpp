// vl_MEPrimitives: the engine's primitives over the installed platform port.
#include "vl_MEPrimitives.h"

#include "qel_UMFSSymbols.h"
#include "qel_UUtf8.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

// Stands in while no port is installed: draws nothing and measures 0.
class CNoPort : public MEPlatform {
public:
    void MoveTo(int32_t, int32_t) override {}
    void Move(int32_t, int32_t) override {}
    void Line(int32_t, int32_t) override {}
    void LineTo(int32_t, int32_t) override {}
    void PenSize(int32_t, int32_t) override {}
    // 0 is not the erase mode 8, so SetDrawingPen reports false when no port is installed.
    int32_t SetPenMode(int32_t) override { return 0; }
    void SetTextMode(int32_t) override {}
    void DrawChar(char32_t) override {}
    MEFixed CharWidth(char32_t) override { return 0; }
    void DrawString(std::string_view) override {}
    MEFixed StringWidth(std::string_view) override { return 0; }
    int32_t OffsetAtPixel(std::string_view, MEFixed) override { return 0; }
    MEFixed FontAscent() override { return 0; }
    MEFixed FontDescent() override { return 0; }
    void SetFont(int16_t) override {}
    void SetTextSize(int32_t) override {}
    void SetFace(bool, bool) override {}
    MERGB SetForeColor(MERGB) override { return MERGB{}; }
    void PaintRoundRect(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void PushClip(int32_t, int32_t, int32_t, int32_t) override {}
    void PopClip() override {}
    void EraseRect(int32_t, int32_t, int32_t, int32_t) override {}
};

// Without a platform factory there is no port to draw formulas on.
class CNoPortFactory : public MEPortFactory {
public:
    // Callers of MakePort have to be ready for a null port.
    std::unique_ptr<MEPlatform> MakePort(qel_CGraphicsPort*) override { return nullptr; }
};

CNoPort gNoPort;
// Not owned: nothing here deletes it, so an installed port must live until another one, or null,
// is installed.
MEPlatform* gPlatform = nullptr;
CNoPortFactory gNoPortFactory;
MEPortFactory* gPortFactory = nullptr;
bool gItalicFDescends = false;
// Whole pixels, added only when a position is absolute; relative moves and lines do not need them.
int32_t gOriginH = 4, gOriginV = 4;
// The pen in 16.16 fixed point, without the origin, so MEPenX and MEPenY can be handed straight
// back to PenMoveTo.
MEFixed gPenX = 0, gPenY = 0;
int16_t gFont = kMETextFont;
int32_t gHorizontal = 100, gVertical = 100;

// Everything in here is derived from size by SetFontSize; until its first call the measures are 0,
// except the line width.
struct SizeState {
    MEFixed size = 0, atomAscent = 0, atomDescent = 0, lineWidth = kMEFixedOne, unit = 0, hu = 0, vu = 0;
} gSize;

// In force until SetSizeLevels runs. SetDefaultSizeLevels sets other sizes than these.
MEFixed gLevels[6] = {24 * kMEFixedOne, 24 * kMEFixedOne, 18 * kMEFixedOne, 12 * kMEFixedOne, 9 * kMEFixedOne,
    9 * kMEFixedOne};
MEFixed gBase = 18 * kMEFixedOne;

// In the symbol font the same code is the left angle bracket, so tests for the dot also look at
// the current font.
constexpr char32_t kCentredDot = 0xE1;

// The shift rounds down, not towards zero: 1.5 gives 1 and -0.5 gives -1.
int32_t Pixels(MEFixed v) { return v >> 16; }

MEFixed Scale(double factor) { return static_cast<MEFixed>(gSize.size * factor); }

bool IsOneOf(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

// A text of the current font as the port takes it: symbol-font texts character by character
// through the symbol set.
std::string PortText(std::string_view text)
{
    std::string mapped;
    // DecodeNext moves pos forward, which is why the loop header has no step.
    for (size_t pos = 0; pos < text.size();)
        qel_UUtf8::Append(mapped, MEGlyphToUnicode(kMESymbolFont, qel_UUtf8::DecodeNext(text, pos)));
    return mapped;
}

} // namespace

// Callers never need a null test, as the empty port answers when none is installed.
MEPlatform& MEPlatform::Get() { return gPlatform ? *gPlatform : gNoPort; }

// Returns the port that was installed before, so a caller can put it back. The current font and
// size are not sent to the new port; SetFont and SetFontSize do that.
MEPlatform* MEPlatform::Install(MEPlatform* platform) { return std::exchange(gPlatform, platform); }

MEPortFactory& MEPortFactory::Get() { return gPortFactory ? *gPortFactory : gNoPortFactory; }

MEPortFactory* MEPortFactory::Install(MEPortFactory* factory) { return std::exchange(gPortFactory, factory); }

char32_t MEGlyphToUnicode(int16_t font, char32_t c)
{
    if (font != kMESymbolFont || c < 0x20 || c > 0xFF)
        return c;
    // The angle brackets as the mathematical ones, which the bundled fonts carry.
    if (c == 0xE1)
        return U'\u27E8';
    if (c == 0xF1)
        return U'\u27E9';
    const char32_t u = MFSSymbolToUnicode(static_cast<int32_t>(c));
    // A question mark from the table is taken as "no entry" and the code is kept, unless the code
    // was the question mark itself.
    return u == U'?' && c != U'?' ? c : u;
}

void MESetDrawingOrigin(int32_t h, int32_t v)
{
    // Nothing is sent to the port, so the new origin takes effect with the next absolute move or
    // line.
    gOriginH = h;
    gOriginV = v;
}

void PenMoveTo(MEFixed x, MEFixed y)
{
    gPenX = x;
    gPenY = y;
    MEPlatform::Get().MoveTo(Pixels(x) + gOriginH, Pixels(y) + gOriginV);
}

void PenMove(MEFixed dx, MEFixed dy)
{
    // The port receives whole pixels while the tracked pen keeps the fractions: two moves by 0.5
    // leave the port where it was but advance gPenX by 1. PenMoveTo brings the two together again.
    MEPlatform::Get().Move(Pixels(dx), Pixels(dy));
    gPenX += dx;
    gPenY += dy;
}

void PenLine(MEFixed dx, MEFixed dy)
{
    MEPlatform& port = MEPlatform::Get();
    // Set before each line because the width follows the font size: at size 40 it is 2 pixels, at
    // 24 it is 1.2 and is drawn as 1.
    port.PenSize(Pixels(gSize.lineWidth), Pixels(gSize.lineWidth));
    port.Line(Pixels(dx), Pixels(dy));
    gPenX += dx;
    gPenY += dy;
}

void PenLineTo(MEFixed x, MEFixed y)
{
    MEPlatform& port = MEPlatform::Get();
    port.PenSize(Pixels(gSize.lineWidth), Pixels(gSize.lineWidth));
    port.LineTo(Pixels(x) + gOriginH, Pixels(y) + gOriginV);
    gPenX = x;
    gPenY = y;
}

void PenPolyLine(int32_t n, const MEPolyStep* steps)
{
    MEPlatform& port = MEPlatform::Get();
    port.PenSize(Pixels(gSize.lineWidth), Pixels(gSize.lineWidth));
    // Each step starts where the last one ended, and the tracked pen finishes at the end of the
    // path.
    for (int32_t i = 0; i < n; ++i) {
        port.Line(Pixels(steps[i].h), Pixels(steps[i].v));
        gPenX += steps[i].h;
        gPenY += steps[i].v;
    }
}

int32_t MEDrawingOriginH() { return gOriginH; }
int32_t MEDrawingOriginV() { return gOriginV; }

MEFixed MEPenX() { return gPenX; }
MEFixed MEPenY() { return gPenY; }

bool SetDrawingPen(bool erase)
{
    MEPlatform& port = MEPlatform::Get();
    const int32_t previous = port.SetPenMode(erase ? 8 : 9);
    port.SetTextMode(erase ? 0 : 1);
    // Tells whether the pen was erasing before, so passing the result to a later call restores
    // that state.
    return previous == 8;
}

void PaintSelection(MEFixed top, MEFixed left, MEFixed bottom, MEFixed right)
{
    MEPlatform& port = MEPlatform::Get();
    // The mode and colour found here are put back at the end, so painting a selection does not
    // disturb the drawing around it.
    const int32_t previous = port.SetPenMode(50);
    const MERGB oldColour = port.SetForeColor(MERGB{});
    port.PaintRoundRect(Pixels(top) + gOriginV, Pixels(left) + gOriginH, Pixels(bottom) + gOriginV,
        Pixels(right) + gOriginH, 10);
    port.SetForeColor(oldColour);
    port.SetPenMode(previous);
}

void SetFontSize(MEFixed size)
{
    gSize.size = size;
    gSize.atomAscent = size;
    gSize.atomDescent = size / 4;
    // 0x13FFFF is the last value below 20.0, and 20 / 20 is 1, so the width grows without a jump
    // and never falls under one pixel.
    gSize.lineWidth = size <= 0x13FFFF ? kMEFixedOne : size / 20;
    gSize.unit = size / 1000;
    // Multiplied before dividing, to keep the precision of whole numbers: size 12 has the unit
    // 786, and 50 percent of it is 393.
    gSize.hu = gSize.unit * gHorizontal / 100;
    gSize.vu = gSize.unit * gVertical / 100;
    MEPlatform::Get().SetTextSize(Pixels(size));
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
    // The units depend on the scales, so the current size is applied again to work them out.
    SetFontSize(gSize.size);
}

// Levels outside 0 to 5 take the nearest end.
MEFixed MESizeOfLevel(int32_t level) { return gLevels[level < 0 ? 0 : level > 5 ? 5 : level]; }

void SetSizeLevels(int32_t a, int32_t b, int32_t c, int32_t d)
{
    // Four sizes fill six levels, the first and last counting twice, and the second is also the
    // base size. The size in use does not change until SetFontSize is called.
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
    MEPlatform::Get().SetFont(gFont);
}

int16_t MECurrentFont() { return gFont; }

// SetFace sets both properties at once, so bold switches italic off and SetItalic switches bold
// off.
void SetBold() { MEPlatform::Get().SetFace(true, false); }
void SetItalic() { MEPlatform::Get().SetFace(false, true); }

void ResetStyle()
{
    MEPlatform& port = MEPlatform::Get();
    port.SetFace(false, false);
    port.SetForeColor(MERGB{});
}

MERGB SetColor(MERGB colour) { return MEPlatform::Get().SetForeColor(colour); }

// Read by GlyphDepth, which then gives "f" the depth of a descending letter outside the symbol
// font.
void MESetItalicFDescends(bool descends) { gItalicFDescends = descends; }

void DrawGlyph(char32_t c)
{
    MEPlatform& port = MEPlatform::Get();
    port.SetTextMode(1);
    if (c == kCentredDot && gFont != kMESymbolFont) {
        // The dot is a full stop raised by a third of the ascent, 6 pixels for an ascent of 18.
        // The second move returns to the baseline. The tracked pen does not advance for a glyph,
        // so callers add GlyphWidth themselves.
        const int32_t raise = Pixels(port.FontAscent()) / 3;
        port.Move(0, -raise);
        port.DrawChar(U'.');
        port.Move(0, raise);
        return;
    }
    port.DrawChar(MEGlyphToUnicode(gFont, c));
}

MEFixed GlyphWidth(char32_t c)
{
    // Has to treat the dot as DrawGlyph does, or the measured width would belong to another
    // character.
    if (c == kCentredDot && gFont != kMESymbolFont)
        return MEPlatform::Get().CharWidth(U'.');
    return MEPlatform::Get().CharWidth(MEGlyphToUnicode(gFont, c));
}

void DrawRotatedGlyph(char32_t) {}

MEFixed GlyphHeight(char32_t c)
{
    if (gFont == kMESymbolFont) {
        // These codes have heights as fixed fractions of the font size, with matching depths in
        // GlyphDepth; other characters get the height of the whole font.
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
    MEPlatform& port = MEPlatform::Get();
    return port.FontAscent() + port.FontDescent();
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
        // The letters are codes of the symbol font here. Those listed reach a quarter of the size
        // below the baseline, 6 at size 24; the rest get one pixel.
        return IsOneOf(c, U"bcfghjmrVxz") ? gSize.size / 4 : kMEFixedOne;
    }
    return IsOneOf(c, U"gjpqyQ") || (c == U'f' && gItalicFDescends) ? gSize.size / 4 : kMEFixedOne;
}

MEFixed GlyphTop(char32_t c)
{
    const bool low = gFont == kMESymbolFont ? IsOneOf(c, U"acreghijkmnPrsVtuvw")
                                            : (c >= U'a' && c <= U'z' && !IsOneOf(c, U"bdfhijklt"));
    // Without a port nothing measures the font, and low letters stand as tall as the rest.
    if (low && gPlatform)
        return gPlatform->FontAscent() / 2 + 3 * kMEFixedOne;
    return gSize.size;
}

MEFixed HalfAscentPlusOne() { return MEPlatform::Get().FontAscent() / 2 + kMEFixedOne; }
MEFixed BracketHeight() { return Scale(1.219); }

void DrawCString(std::string_view text)
{
    // Texts of 256 characters or more are not drawn at all rather than cut, though CStringWidth
    // still measures them.
    if (qel_UUtf8::CountChars(text) >= 256)
        return;
    if (gFont == kMESymbolFont)
        MEPlatform::Get().DrawString(PortText(text));
    else
        MEPlatform::Get().DrawString(text);
}

MEFixed CStringWidth(std::string_view text)
{
    return gFont == kMESymbolFont ? MEPlatform::Get().StringWidth(PortText(text)) : MEPlatform::Get().StringWidth(text);
}

int32_t CharOffsetAtPixel(std::string_view text, MEFixed x)
{
    // Symbol texts are mapped first, so that the pixel is looked up over the same characters that
    // DrawCString draws.
    return gFont == kMESymbolFont ? MEPlatform::Get().OffsetAtPixel(PortText(text), x)
                                  : MEPlatform::Get().OffsetAtPixel(text, x);
}

int16_t FontNumberForName(std::string_view) { return kMETextFont; }

double Factorial(double x)
{
    if (x == 0)
        return 1;
    // Whole numbers from 1 to 29 are multiplied out, so 4 gives 2 * 3 * 4 = 24. Other values use
    // the gamma function: 2.5 gives gamma(3.5), about 3.323, and from 171 on the result overflows
    // to infinity.
    if (x > 0 && x < 30 && x == std::floor(x)) {
        double product = 1;
        for (int32_t i = 2; i <= static_cast<int32_t>(x); ++i)
            product *= i;
        return product;
    }
    return std::tgamma(x + 1);
}

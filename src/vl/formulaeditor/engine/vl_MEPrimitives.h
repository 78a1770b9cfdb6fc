// vl_MEPrimitives: the drawing, text and number primitives under the formula engine's
// layout and drawing, and the platform interface they run on.
#pragma once

#include "vl_MENode.h"

#include <cstdint>
#include <memory>
#include <string_view>

class qel_CGraphicsPort;

// What the engine needs of a drawing port; a service (qel_UServices.h): the port the
// primitives draw on. Positions are whole pixels in the port's coordinates; widths and font
// metrics are Fixed. Characters and texts reach the port as Unicode (texts as UTF-8): the
// primitives map the symbol font's characters first. The platform layer implements it over
// the framework's graphics ports (tests with a measuring port); the engine borrows it.
// Main thread.
class MEPlatform {
public:
    virtual ~MEPlatform() = default;

    virtual void MoveTo(int32_t h, int32_t v) = 0;
    virtual void Move(int32_t dh, int32_t dv) = 0;
    virtual void Line(int32_t dh, int32_t dv) = 0;
    virtual void LineTo(int32_t h, int32_t v) = 0;
    virtual void PenSize(int32_t width, int32_t height) = 0;
    // 8 pattern copy, 9 pattern or, 10 xor, 50 highlight; answers the previous mode.
    virtual int32_t SetPenMode(int32_t mode) = 0;
    // 0 source copy, 1 source or.
    virtual void SetTextMode(int32_t mode) = 0;

    // One character at the pen, which moves on by its width.
    virtual void DrawChar(char32_t c) = 0;
    virtual MEFixed CharWidth(char32_t c) = 0;
    // A UTF-8 text at the pen, which moves on by its width.
    virtual void DrawString(std::string_view text) = 0;
    virtual MEFixed StringWidth(std::string_view text) = 0;
    // The character offset in text nearest to the horizontal distance x.
    virtual int32_t OffsetAtPixel(std::string_view text, MEFixed x) = 0;
    // Ascent and descent of the current font at the current size.
    virtual MEFixed FontAscent() = 0;
    virtual MEFixed FontDescent() = 0;

    // kMETextFont or kMESymbolFont.
    virtual void SetFont(int16_t font) = 0;
    virtual void SetTextSize(int32_t points) = 0;
    virtual void SetFace(bool bold, bool italic) = 0;
    // Sets the foreground colour and answers the previous one.
    virtual MERGB SetForeColor(MERGB colour) = 0;
    // A rounded rectangle with corner radii (radius, radius), filled in the current mode.
    virtual void PaintRoundRect(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t radius) = 0;
    // Narrows the clip to the rectangle (never widens it) until the matching PopClip.
    virtual void PushClip(int32_t top, int32_t left, int32_t bottom, int32_t right) = 0;
    virtual void PopClip() = 0;
    // Fills the rectangle with the background (white), inside the clip.
    virtual void EraseRect(int32_t top, int32_t left, int32_t bottom, int32_t right) = 0;

    // The installed port; without one, a port that draws nothing and measures 0.
    static MEPlatform& Get();
    // Installs the port the primitives draw on (borrowed; null for none) and answers the one it replaces (null when
    // none was). The program installs none: each drawing or edit of a formula installs its canvas's port for its time.
    static MEPlatform* Install(MEPlatform* platform);
};

// Makes the engine's ports over the framework's graphics ports; a service (qel_UServices.h),
// which the platform layer installs. Without one, MakePort answers null: the program has no
// way to draw a laid-out formula, and displays show the formula's text instead.
class MEPortFactory {
public:
    virtual ~MEPortFactory() = default;
    // A port drawing on target (borrowed; it must outlive the port), or, for a null target,
    // one that only measures. The port's pixel (h, v) is the target's local point (h, v).
    virtual std::unique_ptr<MEPlatform> MakePort(qel_CGraphicsPort* target) = 0;

    static MEPortFactory& Get();
    static MEPortFactory* Install(MEPortFactory* factory);
};

// The Unicode character a glyph code stands for in an engine font: in the symbol font the
// classic symbol set (Greek letters, operators, arrows, relations, bracket pieces); in the
// text and accent fonts the code itself.
char32_t MEGlyphToUnicode(int16_t font, char32_t c);

// --- Pen, in Fixed; the platform receives whole pixels plus the drawing origin (4, 4 by
// default). Relative moves accumulate their fractions in the engine's own pen.
void MESetDrawingOrigin(int32_t h, int32_t v);
int32_t MEDrawingOriginH();
int32_t MEDrawingOriginV();
void PenMoveTo(MEFixed x, MEFixed y);
void PenMove(MEFixed dx, MEFixed dy);
void PenLine(MEFixed dx, MEFixed dy);
void PenLineTo(MEFixed x, MEFixed y);
// n relative segments; each point is a (vertical, horizontal) Fixed pair.
struct MEPolyStep {
    MEFixed v = 0, h = 0;
};
void PenPolyLine(int32_t n, const MEPolyStep* steps);
MEFixed MEPenX();
MEFixed MEPenY();
// false: pattern-or pen and source-or text; true: copy modes. Answers whether the previous
// pen mode was copy.
bool SetDrawingPen(bool erase);
// A Fixed rectangle (each edge >> 16 plus the origin) painted as a highlight.
void PaintSelection(MEFixed top, MEFixed left, MEFixed bottom, MEFixed right);

// --- Size state, set together by SetFontSize. S is the size; the line width is 1 point below
// 20 points and S/20 from there; U = S/1000; HU and VU scale U by the layout's horizontal and
// vertical parameters (percent, 100 each by default). Divisions truncate.
void SetFontSize(MEFixed size);
MEFixed CurrentSize();
MEFixed MELineWidth();
MEFixed MEAtomAscent();
MEFixed MEAtomDescent();
MEFixed MEUnit();
MEFixed MEHorizontalUnit();
MEFixed MEVerticalUnit();
void MESetLayoutScales(int32_t horizontalPercent, int32_t verticalPercent);

// The six text sizes by level (24, 24, 18, 12, 9, 9 points at first): the sizes new
// expressions start with.
MEFixed MESizeOfLevel(int32_t level);
void SetSizeLevels(int32_t a, int32_t b, int32_t c, int32_t d);
void SetDefaultSizeLevels();
MEFixed MEBaseSize();

// --- Fonts, faces, colour and glyphs.
// Font n, or the text font for 0.
void SetFont(int16_t font);
int16_t MECurrentFont();
// Each face call replaces the previous face: so italic set after bold wins.
void SetBold();
void SetItalic();
// The plain face and black ink.
void ResetStyle();
// Sets the foreground colour and answers the previous one.
MERGB SetColor(MERGB colour);
// Whether the letter f reaches below the baseline (off by default; a layout flag).
void MESetItalicFDescends(bool descends);
// In every font but the symbol font, 0xE1 (the centred dot of times and cdot) is drawn as
// "." raised by a third of the font's ascent; in the symbol font it is the left angle
// bracket.
void DrawGlyph(char32_t c);
MEFixed GlyphWidth(char32_t c);
MEFixed GlyphHeight(char32_t c);
MEFixed GlyphDepth(char32_t c);
MEFixed GlyphTop(char32_t c);
// The pieces of horizontal braces go through here; it draws nothing, so such braces take
// their space but show none.
void DrawRotatedGlyph(char32_t c);
MEFixed HalfAscentPlusOne();
MEFixed BracketHeight();
// Draws a text of fewer than 256 characters (a longer one is not drawn). In the symbol font
// each character is a symbol code.
void DrawCString(std::string_view text);
MEFixed CStringWidth(std::string_view text);
int32_t CharOffsetAtPixel(std::string_view text, MEFixed x);
// The answer for every font name: the text font.
int16_t FontNumberForName(std::string_view name);

// 1 for 0; the product 1 x 2 x ... x x for whole 0 < x < 30; otherwise Gamma(x + 1).
double Factorial(double x);

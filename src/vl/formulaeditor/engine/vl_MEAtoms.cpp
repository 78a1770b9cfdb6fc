// vl_MEAtoms: the handlers of the leaves: numbers, placeholders, characters and strings.
#include "vl_MEClientCallbacks.h"
#include "vl_MEExpression.h"
#include "vl_MEHandlers.h"
#include "vl_MENumberText.h"

#include "qel_UUtf8.h"

namespace {

// The accent glyphs of the text font.
constexpr char32_t kPrime = U'\u2032';
constexpr char32_t kHat = U'\u02C6';
constexpr char32_t kTilde = U'\u02DC';
constexpr char32_t kDot = U'\u02D9';
constexpr char32_t kEllipsis = 0xBC; // of the symbol font

// Gives a leaf the standard box, S() above the baseline and a quarter of it below, whatever its
// glyphs look like: an S() of 1200 gives ascent 1200 and descent 300.
void SetAtomBox(MENode* node, MEFixed width)
{
    node->width = width;
    node->ascent = S();
    node->descent = S() / 4;
    node->onBaseline = 1;
}

// Prompts inside the parentheses of a function call are not drawn.
bool IsInvisiblePrompt(const MENode* node)
{
    const MENode* parent = node->parent;
    if (!MEIsKindOf(parent, kMEId) || !parent->parent)
        return false;
    // The first test is a range over the kind values, so a kind placed between kMESin and kMESqrt
    // counts as a function here too.
    const int32_t k = parent->parent->kind;
    return (k >= kMESin && k <= kMESqrt) || k == kMELn || k == kMEExp || k == kMECustomfxn || k == kMEAggfxn
        || k == kMEIf || k == kMESwitch;
}

bool IsSelectedWithCaret(const MENode* node)
{
    const MEExpression* e = MEGetCurrentExpression();
    return e && e->current == node && e->kind == kSelNode && e->caretVisible;
}

// The glyph of a character node, with its font and face selected.
char32_t SelectCharacterGlyph(const MENode* node)
{
    // Leaves the chosen font and face current, which the caller's GlyphWidth and DrawGlyphAt
    // depend on. A symbol code is replaced by its character in the symbol font; another code is
    // its own glyph.
    const MELayoutParameters& params = MEGetLayoutParameters();
    if (MEIsSymbolCode(node->code)) {
        SetFont(kMESymbolFont);
        if (node->fontSize != 0)
            SetFontSize(node->fontSize);
        if (params.symbolsMayBeBold && node->weight)
            SetBold();
        if (params.symbolsMayBeItalic && node->slant == 2)
            SetItalic();
        return MESymbolOf(node->code).symbolChar;
    }
    MESetLeafTextStyle(node);
    if (node->kind == kMEDummy)
        SetBold();
    // Only slant 0 follows the layout's lettersItalic parameter.
    if (node->slant == 0 && params.lettersItalic)
        SetItalic();
    return node->code;
}

// Unpacks the accent bits: 0-1 over, 2-3 dots, 4-5 primes, 6 bar, 7-8 under. For example 0x59
// gives over 1, dots 2, primes 1, the bar and no under accent.
struct SAccents {
    int32_t over = 0, dots = 0, primes = 0, under = 0;
    bool bar = false;
    explicit SAccents(uint16_t bits)
        : over(bits & 3), dots((bits >> 2) & 3), primes((bits >> 4) & 3), under((bits >> 7) & 3), bar((bits >> 6) & 1)
    {
    }
};

} // namespace

void HandlePrompt(MENode* node, int32_t action)
{
    SetFont(kMETextFont);
    SetBold();
    if (action == kMEMeasure) {
        // Measuring ignores visibility, so a hidden prompt keeps its width and the layout does not
        // shift when the question mark comes or goes.
        SetAtomBox(node, GlyphWidth(U'?'));
        return;
    }
    // The pen is placed before the early return, so a prompt that is not drawn still leaves it at
    // the prompt's position.
    MEMoveTo(node->left, Baseline(node));
    if (MEIsPrinting() || IsSelectedWithCaret(node) || IsInvisiblePrompt(node))
        return;
    const MERGB previous = SetColor(MEClientCallbacks::Get().GetPromptColor());
    DrawGlyph(U'?');
    SetColor(previous);
}

void HandleNumber(MENode* node, int32_t action)
{
    MESetLeafTextStyle(node);
    const std::string_view digits = node->number ? MEDigits(*node->number) : std::string_view();
    const bool ellipsis = node->number && node->number->ellipsis;
    if (action == kMEMeasure) {
        MEFixed width = CStringWidth(digits);
        // The ellipsis comes from another font, so the digits must be measured before the switch.
        if (ellipsis) {
            SetFont(kMESymbolFont);
            width += GlyphWidth(kEllipsis);
        }
        SetAtomBox(node, width);
        return;
    }
    DrawWordAt(digits, node->left, Baseline(node));
    if (ellipsis) {
        SetFont(kMESymbolFont);
        // The ellipsis is set against the right edge: with digits 3000 wide and an ellipsis of
        // 1000 the box is 4000 and the ellipsis starts at left + 3000.
        DrawGlyphAt(kEllipsis, node->left + node->width - GlyphWidth(kEllipsis), Baseline(node));
    }
}

void HandleCharacter(MENode* node, int32_t action)
{
    const char32_t glyph = SelectCharacterGlyph(node);
    const MEFixed w = GlyphWidth(glyph);
    const SAccents a(node->accents);
    // Kept so that the glyph can be drawn in its own font after the dots have been measured in the
    // text font.
    const int16_t glyphFont = MECurrentFont();
    if (action == kMEMeasure) {
        node->width = w;
        node->ascent = S();
        node->descent = S() / 4;
        node->onBaseline = 1;
        if (node->accents == 0)
            return;
        // Rise and depth are read while the glyph's font is current. Each accent then adds its
        // share, and the maxima at the end let them enlarge the standard box but not shrink it.
        MEFixed rise = GlyphTop(glyph);
        MEFixed depth = GlyphDepth(glyph);
        SetFont(kMETextFont);
        if (a.primes > 0) {
            node->width += a.primes * GlyphWidth(kPrime);
            // Primes reach the full ascent, so the glyph's own top no longer counts.
            rise = S();
        }
        if (a.over != 0)
            rise += VU() * 100 / 2 + U() * 200 + LW();
        if (a.dots != 0)
            rise += U() * 300 + (a.over != 0 ? VU() * 100 : 0);
        if (a.bar)
            rise += LW() + VU() * 200;
        if (a.under != 0)
            depth += U() * 300;
        if (a.over == 3 || a.under == 1)
            node->width = std::max(node->width, GlyphWidth(kTilde));
        if (a.dots == 3)
            node->width = std::max(node->width, 3 * GlyphWidth(kDot) - U() * 400);
        node->ascent = std::max(node->ascent, rise);
        node->descent = std::max(node->descent, depth);
        return;
    }
    const MEFixed baseline = Baseline(node);
    const MEFixed left = node->left;
    // When three dots are wider than the glyph, e shifts the glyph right to centre it below them.
    // With U() = 1, a dot of 1000 and a glyph of 2000, dotsWidth is 2600 and e is 300.
    MEFixed e = 0;
    if (a.dots == 3) {
        SetFont(kMETextFont);
        const MEFixed dotsWidth = 3 * GlyphWidth(kDot) - U() * 400;
        SetFont(glyphFont);
        if (w < dotsWidth)
            e = (dotsWidth - w) / 2;
    }
    DrawGlyphAt(glyph, left + e, baseline);
    if (node->accents == 0)
        return;
    // Must be read before the switch to the text font, which would give the depth of a different
    // glyph.
    const MEFixed d = GlyphDepth(glyph);
    SetFont(kMETextFont);
    ResetStyle();
    const MEFixed prime = GlyphWidth(kPrime);
    const MEFixed top = node->bottom - node->ascent - node->descent;
    const int32_t n = a.primes, m = a.dots;
    // What is left of the box after the primes, an inset on both sides and the shift e on both
    // sides.
    const MEFixed barLength = node->width - n * prime - 2 * P(3) * HU() - 2 * e;
    const auto bar = [](MEFixed x, MEFixed y, MEFixed length) {
        MEMoveTo(x, y);
        PenLine(length, 0);
    };
    if (n > 0)
        for (int32_t i = 0; i < n; ++i)
            DrawGlyphAt(kPrime, left + node->width - (n - i) * prime, baseline);
    // The drop from the top of the box to the over accent; with dots present it grows to leave
    // them room above.
    const MEFixed overDrop = m == 0 ? VU() * 100 / 2 + U() * 200 : U() * 500;
    if (a.over == 1) {
        const MEFixed length = barLength - (n > 0 && m > 0 ? P(3) * HU() : 0);
        bar(left + P(3) * HU() + e, top + overDrop, length);
        // Continues from the right end of the bar, back and upwards, which makes half an
        // arrowhead.
        PenLine(-U() * 200, -U() * 200);
    } else if (a.over == 2) {
        DrawGlyphAt(kHat, left + (w - GlyphWidth(kHat)) / 2, top + HalfAscentPlusOne() + LW() + overDrop);
    } else if (a.over == 3) {
        DrawGlyphAt(kTilde, left + (w - GlyphWidth(kTilde)) / 2, top + GlyphTop(kTilde) + (m == 0 ? 0 : U() * 300));
    }
    // Bottom less descent is the baseline, so the under accents hang below the glyph's own depth
    // d.
    if (a.under == 2)
        bar(left + P(3) * HU() + e, node->bottom + d + VU() * 100 - node->descent, barLength);
    else if (a.under == 1)
        DrawGlyphAt(kTilde, left, node->bottom + d + VU() * 100 + GlyphTop(kTilde) - node->descent);
    if (a.bar) {
        // The bar lies below the dots and the over accent when they are present, so each of them
        // pushes it further down.
        const MEFixed y = top + (m == 0 ? 0 : U() * 300) + VU() * 200 + (a.over != 0 ? VU() * 100 / 2 + U() * 200 : 0)
            + (m > 0 && a.over != 0 ? VU() * 100 : 0);
        bar(left + P(3) * HU() + e, y, barLength);
    }
    if (m > 0) {
        const MEFixed dot = GlyphWidth(kDot);
        // Centres the row of dots, each overlapping the one before by U() * 100. In the example
        // above the start is 100 + (2000 + 200 - 3000) / 2 + 300 = 0, so the first dot begins at
        // left.
        MEMoveTo(left + U() * 100 + (w + (m - 1) * U() * 100 - m * dot) / 2 + e, top + S());
        for (int32_t i = 0; i < m; ++i) {
            DrawGlyph(kDot);
            if (i + 1 < m)
                PenMove(-U() * 100, 0);
        }
    }
}

void HandleString(MENode* node, int32_t action)
{
    MESetLeafTextStyle(node);
    // A name shows in the form the user reads (the client's display form of it).
    const std::string text = node->quoted || node->text.empty() ? node->text
                                                                : MEClientCallbacks::Get().GetStoredName(node->text, 1);
    if (action == kMEMeasure) {
        MEFixed width = CStringWidth(text);
        // Must be the same condition as in the drawing part below, or the quotes would not fit the
        // box.
        if (text.empty() || node->quoted)
            width += 2 * GlyphWidth(U'"');
        // A text of one ASCII letter, quoted or not, gets the width of a prime as extra room;
        // drawing puts nothing there.
        if (text.size() == 1 && ((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z')))
            width += GlyphWidth(kPrime);
        SetAtomBox(node, width);
        return;
    }
    MEMoveTo(node->left, Baseline(node));
    if (text.empty() || node->quoted) {
        DrawGlyph(U'"');
        DrawCString(text);
        DrawGlyph(U'"');
        return;
    }
    const MERGB previous = SetColor(MEClientCallbacks::Get().GetNameColor(text));
    DrawCString(text);
    SetColor(previous);
}

// vl_MEInfix: the handlers of rows of operands between operator glyphs, and of operands
// with a glyph in front or behind.
#include "vl_MEClientCallbacks.h"
#include "vl_MEHandlers.h"

namespace {

// Measures and draws rows of operands with glyphs or words between them, and single operands with
// a sign, glyph or raised mark. The handlers run in two passes: kMEMeasure sets sizes and child
// offsets, and the other pass draws from those stored values, so measuring has to come first. Both
// passes choose the font and ask the same helpers about gaps and dots, which keeps the glyphs
// inside the space reserved for them. A signed term in a sum draws its own sign, so the row leaves
// out its plus there and gives back the room.
bool IsSignKind(int32_t kind) { return kind == kMEMinus || kind == kMEPm || kind == kMEMp; }

// Whether the factors a and b of a product are shown with a centred dot between them.
// Beyond the usual rule, a name followed by parentheses gets the dot: juxtaposed they would
// read as a function call.
bool ShowsDot(const MENode* a, const MENode* b)
{
    if (MEClass(a) == kMEClassPrefix)
        return true;
    const bool aNumber = a->kind == kMENum, bNumber = b->kind == kMENum;
    if (a->kind == kMEPrompt || b->kind == kMEPrompt)
        return true;
    if (a->kind == kMEString && (bNumber || b->kind == kMEString))
        return true;
    if (aNumber && bNumber)
        return true;
    // Looks through a power to its base: 2 times 3 squared without a dot would read as 23 squared.
    if (aNumber && b->kind == kMEPower && b->childCount > 0 && b->children[0]->kind == kMENum)
        return true;
    if (aNumber && b->kind == kMEMinus)
        return true;
    return a->kind == kMEString && !a->quoted && b->kind == kMEId;
}

// The gaps of a row, in the row's glyph font (selected by the caller).
struct SRowGaps {
    MEFixed separator = 0; // from one operand's end to the next one's start
    MEFixed leading = 0;   // from an operand's end to its glyph
};

// The separator already includes the leading part, so layout adds only the separator and drawing
// adds only the leading. Widths are measured in whatever font is selected, so MESelectRowGlyph
// must run first.
SRowGaps RowGaps(const MENode* node, int32_t glyphKind, char32_t glyph)
{
    const int32_t k = glyphKind;
    const MEFixed gap = P(6) * HU();
    SRowGaps g;
    switch (k) {
    case kMEList:
        g.separator = (P(2) + 2 * P(6)) * HU();
        g.leading = gap;
        return g;
    case kMEWedge:
    case kMEVee:
        g.separator = WordWidth(MEClientCallbacks::Get().GetDisplayName(MEOperatorOf(k).name)) + 2 * gap;
        g.leading = gap;
        return g;
    case kMETimes:
        // The dot's width isn't included, because it depends on the pair of factors; MELayoutInfix
        // adds it where ShowsDot says so.
        g.separator = MEJuxtapositionGap();
        return g;
    default:
        break;
    }
    const MEFixed w = GlyphWidth(glyph);
    if (k == kMEParallel) {
        // The leading part stays 0 here, and the drawing code adds the first gap itself.
        g.separator = 2 * w + 2 * gap;
    } else if (k == kMEEqual) {
        const bool wide = !node->parent || node->parent->kind == kMEList || node->parent->kind == kMEAtop;
        g.leading = (wide ? P(7) : P(8)) * HU();
        // The same space stands on both sides of the glyph: a leading of 5 and a glyph 8 wide give
        // a separator of 18.
        g.separator = w + 2 * g.leading;
    } else if (k == kMEComma) {
        g.separator = w + gap;
    } else {
        g.leading = gap;
        g.separator = w + 2 * gap;
    }
    return g;
}

} // namespace

void MELayoutInfix(MENode* node, int32_t action, int32_t glyphKind)
{
    const char32_t glyph = MESelectRowGlyph(glyphKind);
    const SRowGaps gaps = RowGaps(node, glyphKind, glyph);
    const bool plus = node->kind == kMEPlus, times = node->kind == kMETimes;
    // What a signed term gives back: the plus and one gap. With a plus 10 wide and gaps of 4 the
    // separator is 18, and taking back 14 leaves a gap of 4 before the term's own sign.
    const MEFixed plusTakeBack = plus ? GlyphWidth(U'+') + P(6) * HU() : 0;
    const MEFixed dotWidth = times ? GlyphWidth(glyph) : 0;
    const int32_t n = node->childCount;
    if (action == kMEMeasure) {
        MERunningMax maxima{0, S()};
        MEFixed tallest = 0;
        // Kept in 64 bits and clamped only when stored, so a very long row doesn't overflow while
        // it is summed.
        int64_t sum = 0;
        for (int32_t i = 0; i < n; ++i) {
            MENode* c = node->children[i];
            if (plus && i > 0 && IsSignKind(c->kind))
                sum -= plusTakeBack;
            const MEExtent e = maxima.Add(c);
            tallest = std::max(tallest, e.Total());
            c->dx = MEClampFixed(sum);
            sum += c->width;
            if (i + 1 < n) {
                sum += gaps.separator;
                if (times && ShowsDot(c, node->children[i + 1]))
                    sum += dotWidth;
            }
        }
        const bool aligned = node->kind == kMEList && node->rowAlign != 0;
        for (int32_t i = 0; i < n; ++i) {
            MENode* c = node->children[i];
            const MEExtent e = ChildExtent(c);
            if (aligned && node->rowAlign == 2)
                c->dy = 0;
            else if (aligned && node->rowAlign == 1)
                c->dy = e.Total() - tallest;
            else
                c->dy = e.below - maxima.below;
        }
        if (aligned) {
            node->onBaseline = 0;
            // A row aligned by its edges has no common baseline, so its height is split evenly
            // above and below.
            node->ascent = node->descent = tallest / 2;
        } else {
            node->onBaseline = 1;
            // The minimum of S() gives even an empty row a usable height.
            node->ascent = std::max(maxima.above, S());
            node->descent = std::max<MEFixed>(maxima.below, 0);
        }
        node->width = MEClampFixed(sum);
        return;
    }
    const MEFixed baseline = Baseline(node);
    for (int32_t i = 0; i + 1 < n; ++i) {
        const MENode* c = node->children[i];
        // dx and width come from the measuring pass. The loop stops before the last operand, which
        // has no glyph after it.
        const MEFixed x = node->left + c->dx + c->width + gaps.leading;
        switch (glyphKind) {
        case kMEParallel:
            MEMoveTo(x + P(6) * HU(), baseline - VU() * 100);
            DrawGlyph(glyph);
            DrawGlyph(glyph);
            break;
        case kMETimes:
            if (ShowsDot(c, node->children[i + 1]))
                DrawGlyphAt(glyph, x, baseline);
            break;
        case kMEWedge:
        case kMEVee:
            DrawWordAt(MEClientCallbacks::Get().GetDisplayName(MEOperatorOf(glyphKind).name), x, baseline);
            break;
        default:
            // Matches the room taken back while measuring; a plus drawn here would run into the
            // term's own sign.
            if (plus && IsSignKind(node->children[i + 1]->kind))
                break;
            if (glyph != 0)
                DrawGlyphAt(glyph, x, baseline);
            break;
        }
    }
}

void HandleInfix(MENode* node, int32_t action) { MELayoutInfix(node, action, node->kind); }

void HandlePrefixGlyph(MENode* node, int32_t action)
{
    const char32_t glyph = MESelectRowGlyph(node->kind);
    // Set before the passes part, so that the width is measured in the same style as the glyph is
    // drawn.
    if (node->kind == kMEDiff && MEGetLayoutParameters().lettersItalic)
        SetItalic();
    const bool nabla = node->kind == kMEDiver || node->kind == kMECurl;
    if (action == kMEMeasure) {
        MEFixed w = GlyphWidth(glyph);
        if (nabla)
            w += GlyphWidth(209);
        if (node->kind == kMEUequal)
            w += P(7) * HU();
        PlaceAfterPrefixAtom(node, w);
        return;
    }
    MEMoveTo(node->left, Baseline(node));
    if (nabla)
        DrawGlyph(209);
    DrawGlyph(glyph);
}

void HandleSign(MENode* node, int32_t action)
{
    SetFont(kMESymbolFont);
    if (action == kMEMeasure) {
        const bool inSum = MEIsKindOf(node->parent, kMEPlus);
        // The same glyph is measured for all three signs, so they take equal room. The space after
        // the sign depends on whether the term stands in a sum.
        PlaceAfterPrefix(node, GlyphWidth(177) + HU() * (inSum ? P(6) : P(9)));
        return;
    }
    const MEFixed baseline = Baseline(node);
    if (node->kind == kMEMp) {
        // Both glyphs share one x. As y grows downwards, the plus is moved below the baseline and
        // the minus above it.
        DrawGlyphAt(U'+', node->left, baseline + VU() * 100);
        DrawGlyphAt(U'-', node->left, baseline - AxisHeight());
        return;
    }
    DrawGlyphAt(MEMapGlyph(MEOperatorOf(node->kind).glyphChar), node->left, baseline);
}

void HandlePostfixGlyph(MENode* node, int32_t action)
{
    const char32_t glyph = MESelectRowGlyph(node->kind);
    if (action == kMEMeasure) {
        PlaceSingleChild(node, 0, 0, GlyphWidth(glyph), 0);
        return;
    }
    const MEFixed operand = node->childCount > 0 ? node->children[0]->width : 0;
    DrawGlyphAt(glyph, node->left + operand, Baseline(node));
}

namespace {
// A raised star or dagger after the operand, at size s.
void RaisedMark(MENode* node, int32_t action, char32_t mark, MEFixed s)
{
    SetFont(kMETextFont);
    SetFontSize(s);
    if (action == kMEMeasure) {
        PlaceSingleChild(node, 0, 3 * s / 16, GlyphWidth(mark), 0);
        return;
    }
    const MENode* c = node->childCount > 0 ? node->children[0] : nullptr;
    const MEFixed width = c ? c->width : 0;
    const MEFixed extent = c ? c->descent + c->ascent : 0;
    // Puts the mark 3/16 of s higher than a line of size s starting at the operand's top, matching
    // the rise given when measuring. With bottom 100, extent 40 and s 16 the mark is drawn at 73.
    DrawGlyphAt(mark, node->left + width, node->bottom + s - extent - 3 * s / 16);
}
} // namespace

void HandleAsterisk(MENode* node, int32_t action) { RaisedMark(node, action, U'*', S()); }

void HandleDagger(MENode* node, int32_t action) { RaisedMark(node, action, U'\u2020', MELevelSize(node->level + 1)); }

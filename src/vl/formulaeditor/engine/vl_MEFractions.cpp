// vl_MEFractions: the handlers of the two-operand forms: fractions, stacks of rows, powers,
// scientific notation, applications and bracket pairs.
#include "vl_MEClientCallbacks.h"
#include "vl_MEHandlers.h"

namespace {

// An exponent is the operand at index 1 of a power; the base at index 0 does not count. n itself
// is read untested, so it must be a node.
bool IsExponent(const MENode* n) { return MEIsKindOf(n->parent, kMEPower) && n->indexInParent == 1; }

// Picks the one-line a/b form over the stacked one. Both operands must be leaves: 1/2 qualifies in
// x^(1/2) and in x^(-1/2), while (a+b)/2 as an exponent stays stacked. HandleFraction asks again
// when drawing, so the answer must rest on the tree alone and not on measured sizes.
bool IsSlashed(const MENode* node)
{
    if (node->variant != 0 || node->childCount != 2 || node->children[0]->childCount != 0
        || node->children[1]->childCount != 0)
        return false;
    // The minus test has to come first: IsExponent reads through its argument, and here that
    // argument is the parent.
    return IsExponent(node) || (MEIsKindOf(node->parent, kMEMinus) && IsExponent(node->parent));
}

// A row's alignment point in an "atop": a node with an alignment mark decides, else the
// node's column alignment.
MEFixed RowAlignX(const MENode* atop, const MENode* row)
{
    // The walk is in preorder, so with several marked nodes in a row the first one met decides.
    for (const MENode* n = row; n; n = MEPreorderNextWithin(n, row)) {
        if (n->alignMark == 0)
            continue;
        // Offsets are relative to the parent, so they are summed up to but not including the row.
        // A marked node at dx 12 inside a child at dx 30, without nudge or space, gives 42; with
        // mark 1 and width 8 it gives 50. A mark on the row itself gives 0 or the row's full
        // width.
        int64_t x = 0;
        for (const MENode* a = n; a != row; a = a->parent)
            x += int64_t{a->dx} + a->nudgeX + a->spaceLeft;
        if (n->alignMark == 1)
            x += n->width;
        return MEClampFixed(x);
    }
    // Any value other than 1 to 4 centres the row.
    switch (atop->columnAlign) {
    case 1: return 0;
    case 2: return row->width;
    case 3: return RightSideLeft(row);
    case 4: return EqualsSignRight(row);
    default: return row->width / 2;
    }
}

bool IsDerivative(const MENode* n) { return n->kind == kMEOptotal || n->kind == kMEOppartial; }

} // namespace

void HandleFraction(MENode* node, int32_t action)
{
    // A fraction marked too wide, or one without exactly two operands, is set as an infix row.
    // Measuring and drawing both branch here, so tooWide must not change between them.
    if (node->tooWide || node->childCount != 2) {
        MELayoutInfix(node, action, kMEOver);
        return;
    }
    MENode* n = node->children[0];
    MENode* d = node->children[1];
    if (IsSlashed(node)) {
        SetFont(kMETextFont);
        if (action == kMEMeasure) {
            // The deeper operand sits on the node's bottom and the other is raised by the
            // difference in descent, which brings both to one baseline.
            const MEFixed e = std::max(n->descent, d->descent);
            n->dx = 0;
            n->dy = n->descent - e;
            // The 222 units are two gaps of 111, one on either side of the slash; the drawing
            // branch starts the slash after the first of them.
            d->dx = MEClampFixed(int64_t{n->width} + GlyphWidth(U'/') + HU() * 222);
            d->dy = d->descent - e;
            node->width = MEClampFixed(int64_t{d->dx} + d->width);
            node->ascent = std::max(n->ascent, d->ascent);
            node->descent = e;
            node->onBaseline = 1;
            return;
        }
        DrawGlyphAt(U'/', node->left + n->width + HU() * 111, Baseline(node));
        return;
    }
    if (action == kMEMeasure) {
        const MEFixed gap = P(0) * VU();
        // The narrower operand is centred over the wider. With widths 40 and 100 the numerator
        // gets 30 extra and the denominator 0, because the negative difference is cut off at 0.
        n->dx = HU() * 83 + std::max<MEFixed>(0, d->width - n->width) / 2;
        // The denominator rests on the node's bottom, so the numerator is lifted by the
        // denominator's full height, a gap on both sides of the bar, and LW().
        n->dy = MEClampFixed(-2 * int64_t{gap} - d->descent - d->ascent - LW());
        d->dx = HU() * 83 + std::max<MEFixed>(0, n->width - d->width) / 2;
        d->dy = 0;
        node->width = MEClampFixed(int64_t{std::max(n->width, d->width)} + HU() * 166);
        node->ascent = MEClampFixed(int64_t{n->descent} + n->ascent + gap + LW() / 2);
        node->descent = MEClampFixed(int64_t{d->descent} + d->ascent + gap + LW() / 2);
        // Ascent and descent meet at the bar here and not at a text baseline, which is what 0
        // tells the parent's layout. The drawing branch finds the bar again at bottom minus
        // descent.
        node->onBaseline = 0;
        return;
    }
    MEMoveTo(node->left + HU() * 83, node->bottom - node->descent);
    PenLine(node->width - HU() * 166 - HU() * 100, 0);
}

void HandleAtop(MENode* node, int32_t action)
{
    if (action != kMEMeasure)
        return;
    const int32_t n = node->childCount;
    const MEFixed gap = P(1) * VU();
    int64_t height = 0;
    // b is the widest part left of an alignment point and a the widest part right of one. Centred
    // rows of widths 40 and 100 have points 20 and 50, so a and b are both 50, the rows get dx 30
    // and 0, and the width is 100.
    MEFixed a = 0, b = 0;
    for (int32_t k = 0; k < n; ++k) {
        const MENode* row = node->children[k];
        height += int64_t{row->ascent} + row->descent + (k > 0 ? gap : 0);
        const MEFixed x = RowAlignX(node, row);
        a = std::max(a, row->width - x);
        b = std::max(b, x);
    }
    int64_t below = 0;
    // Rows are placed from the last one up because dy counts from the node's bottom and upwards is
    // negative.
    for (int32_t k = n - 1; k >= 0; --k) {
        MENode* row = node->children[k];
        row->dx = b - RowAlignX(node, row);
        row->dy = MEClampFixed(-below);
        below += int64_t{row->ascent} + row->descent + gap;
    }
    node->width = MEClampFixed(int64_t{a} + b);
    // The stack is split evenly around its middle, whatever the heights of the single rows.
    node->ascent = node->descent = MEClampFixed(height / 2);
    node->onBaseline = 0;
}

void HandlePower(MENode* node, int32_t action)
{
    if (node->tooWide || node->childCount != 2) {
        MELayoutInfix(node, action, kMEPower);
        return;
    }
    if (action != kMEMeasure)
        return;
    MENode* base = node->children[0];
    MENode* exponent = node->children[1];
    const MEFixed exponentExtent = MEClampFixed(int64_t{exponent->descent} + exponent->ascent);
    // For a one-operand function the exponent goes between the word and the argument, as in sin²x.
    // A log that has a base as well takes the general path below.
    if ((MEHasNamedFunctionHandler(base->kind) || base->kind == kMELog) && base->childCount == 1) {
        MENode* argument = base->children[0];
        const MEFixed oldWidth = base->width;
        base->dx = base->dy = 0;
        // The 100 units taken off are the space the function's handler left after its word, so the
        // exponent starts right at the word's end.
        exponent->dx = MEClampFixed(int64_t{base->width} - argument->width - HU() * 100);
        exponent->dy = -S() / 4 - base->descent;
        // This adds to values that the base's own handler has set, so the base must be measured
        // anew before every measure of the power; otherwise the exponent's width is added twice.
        argument->dx = MEClampFixed(int64_t{argument->dx} + exponent->width);
        base->width = MEClampFixed(int64_t{base->width} + exponent->width);
        node->width = MEClampFixed(int64_t{oldWidth} + exponent->width);
        node->ascent = std::max(base->ascent, MEClampFixed(int64_t{S() / 4} + exponentExtent));
        node->descent = base->descent;
        node->onBaseline = 1;
        return;
    }
    const MEFixed r = ExponentRise(base->ascent, exponentExtent);
    MEFixed s = 0;
    // With this kind of base the exponent is moved left by the second child's width. For a base of
    // 50, a second child of 12 and an exponent of 20, dx is 38 and the width 58; an exponent of 8
    // leaves the width at 50.
    if (base->kind == kMEIndexes && base->code == 0 && base->columns == 1 && base->childCount == 2)
        s = base->children[1]->width;
    base->dx = base->dy = 0;
    exponent->dx = base->width - s;
    // r is how far the exponent's bottom lies below the base's top, so the same r is taken off the
    // combined ascent.
    exponent->dy = MEClampFixed(int64_t{r} - base->descent - base->ascent);
    node->width = MEClampFixed(int64_t{base->width} - s + std::max(s, exponent->width));
    node->descent = base->descent;
    node->ascent = MEClampFixed(int64_t{base->ascent} + exponentExtent - r);
    node->onBaseline = base->onBaseline;
}

void HandleScientific(MENode* node, int32_t action)
{
    if (node->childCount != 2)
        return MELayoutInfix(node, action, kMETimes);
    MENode* m = node->children[0];
    MENode* e = node->children[1];
    const MEFixed j = MEJuxtapositionGap();
    SetFont(kMETextFont);
    // The E form serves both as a chosen variant and as the fallback when the node is too wide.
    if (node->variant != 0 || node->tooWide) {
        if (action == kMEMeasure) {
            m->dx = m->dy = 0;
            e->dx = MEClampFixed(int64_t{m->width} + GlyphWidth(U'E') + 2 * HU() * 100);
            e->dy = 0;
            node->width = MEClampFixed(int64_t{e->dx} + e->width);
            node->ascent = std::max(m->ascent, e->ascent);
            node->descent = std::max(m->descent, e->descent);
            node->onBaseline = m->onBaseline;
            return;
        }
        DrawGlyphAt(U'E', node->left + m->width + j, Baseline(node));
        return;
    }
    if (action == kMEMeasure) {
        // Glyph 180 is measured in the symbol font and the digits in the text font. The drawing
        // branch switches in the same order, or the digits would miss the space reserved for them.
        SetFont(kMESymbolFont);
        const MEFixed cross = GlyphWidth(180);
        SetFont(kMETextFont);
        const MEFixed p = MEClampFixed(int64_t{cross} + GlyphWidth(U'1') + GlyphWidth(U'0') + j + m->width);
        m->dx = m->dy = 0;
        e->dx = p;
        // The exponent's bottom ends up S() / 2 above the mantissa's baseline.
        e->dy = -S() / 2 - m->descent;
        node->width = MEClampFixed(int64_t{p} + e->width);
        node->descent = m->descent;
        node->ascent = MEClampFixed(int64_t{m->ascent} + e->descent + e->ascent - S() / 2);
        node->onBaseline = m->onBaseline;
        return;
    }
    SetFont(kMESymbolFont);
    DrawGlyphAt(180, node->left + m->width + j, Baseline(node));
    SetFont(kMETextFont);
    // The digits are drawn without a position and continue from where the pen stands after glyph
    // 180.
    DrawGlyph(U'1');
    DrawGlyph(U'0');
}

void HandleApply(MENode* node, int32_t action)
{
    if (node->childCount != 2)
        return MELayoutInfix(node, action, kMETimes);
    MENode* f = node->children[0];
    MENode* arg = node->children[1];
    SetFont(kMETextFont);
    const bool derivative = IsDerivative(f);
    // Only these argument kinds move up beside the derivative's numerator; any other argument
    // follows the derivative without parentheses.
    const bool joinsNumerator = derivative
        && (arg->kind == kMEChar || arg->kind == kMETensor || arg->kind == kMEIndexes);
    if (!joinsNumerator) {
        const MEFixed open = derivative ? 0 : GlyphWidth(U'(');
        const MEFixed close = derivative ? 0 : GlyphWidth(U')');
        if (action == kMEMeasure) {
            // The seeds S() / 4 and S() are the least depth and height, so a pair of small
            // operands still gets a full row.
            MERunningMax maxima{S() / 4, S()};
            const MEExtent ef = maxima.Add(f);
            const MEExtent ea = maxima.Add(arg);
            f->dx = 0;
            arg->dx = MEClampFixed(int64_t{f->width} + open);
            f->dy = ef.below - maxima.below;
            arg->dy = ea.below - maxima.below;
            node->width = MEClampFixed(int64_t{arg->dx} + arg->width + close);
            node->ascent = maxima.above;
            node->descent = maxima.below;
            node->onBaseline = 1;
            return;
        }
        if (derivative)
            return;
        DrawGlyphAt(U'(', node->left + f->width, Baseline(node));
        DrawGlyphAt(U')', node->left + f->width + open + arg->width, Baseline(node));
        return;
    }
    if (action != kMEMeasure)
        return;
    // Font and slant must be those HandleDerivative uses, since c has to equal the width of the
    // glyph it draws.
    MESelectRowGlyph(f->kind);
    if (f->kind == kMEOptotal && MEGetLayoutParameters().lettersItalic)
        SetItalic();
    MEFixed c = GlyphWidth(MEMapGlyph(MEOperatorOf(f->kind).glyphChar));
    const MEFixed t = arg->descent;
    if (f->childCount >= 2) {
        MENode* numerator = f->children[1];
        // From here on the finished layout of f is altered in place, so f must have been measured
        // afresh before this runs.
        numerator->dy -= t;
        c = MEClampFixed(int64_t{c} + numerator->width);
        if (f->childCount == 2) {
            // With a single variable the glyph moves to the left edge, and the numerator moves
            // with it. The offset is read before it is cleared.
            numerator->dx -= f->glyphOffset;
            f->glyphOffset = 0;
        }
    } else if (f->childCount == 1) {
        f->glyphOffset = 0;
    }
    f->dx = f->dy = 0;
    f->ascent = MEClampFixed(int64_t{f->ascent} + t);
    // The glyph's y offset rides in the derivative's payload word.
    const MEFixed glyphY = static_cast<MEFixed>(MEPayloadWord(f));
    arg->dx = MEClampFixed(int64_t{f->glyphOffset} + c);
    // The argument's bottom takes the glyph's old offset and the glyph rises by the argument's
    // descent. At offset -40 and descent 4 the argument's baseline and the glyph both land at -44.
    arg->dy = glyphY;
    MESetPayloadWord(f, static_cast<uint32_t>(glyphY - t));
    node->width = std::max(f->width, MEClampFixed(int64_t{arg->dx} + arg->width));
    node->ascent = std::max(f->ascent, MEClampFixed(int64_t{t} + arg->ascent + VU() * 100));
    node->descent = f->descent;
    node->onBaseline = 0;
}

namespace {
// The caller selects the font first, since the glyph widths here come from the current one. A node
// without exactly two operands becomes a comma row.
void LayoutBracketPair(MENode* node, int32_t action, char32_t open, char32_t separator, char32_t close,
    MEFixed separatorOffsetWidth)
{
    if (node->childCount != 2)
        return MELayoutInfix(node, action, kMEComma);
    MENode* a = node->children[0];
    MENode* b = node->children[1];
    if (action == kMEMeasure) {
        MERunningMax maxima{S() / 4, S()};
        const MEExtent ea = maxima.Add(a);
        const MEExtent eb = maxima.Add(b);
        a->dx = GlyphWidth(open);
        b->dx = MEClampFixed(int64_t{a->dx} + a->width + GlyphWidth(separator));
        a->dy = ea.below - maxima.below;
        b->dy = eb.below - maxima.below;
        node->width = MEClampFixed(int64_t{b->dx} + b->width + GlyphWidth(close));
        node->ascent = maxima.above;
        node->descent = maxima.below;
        node->onBaseline = 1;
        return;
    }
    const MEFixed y = Baseline(node) - VU() * 100;
    DrawGlyphAt(open, node->left, y);
    const MEFixed x = node->left + separatorOffsetWidth + a->width;
    DrawGlyphAt(separator, x, y);
    DrawGlyphAt(close, x + GlyphWidth(separator) + b->width, y);
}
} // namespace

void HandleBracketPair(MENode* node, int32_t action)
{
    SetFont(kMETextFont);
    const char32_t open = node->kind == kMECmut ? U'[' : node->kind == kMEAcmut ? U'{' : U'(';
    const char32_t close = node->kind == kMECmut ? U']' : node->kind == kMEAcmut ? U'}' : U')';
    LayoutBracketPair(node, action, open, MEMapGlyph(U','), close, GlyphWidth(U'('));
}

void HandleBraket(MENode* node, int32_t action)
{
    SetFont(kMESymbolFont);
    // The separating bar comes from the symbol font too, as no other font is selected in between.
    LayoutBracketPair(node, action, 225, U'|', 241, GlyphWidth(225));
}

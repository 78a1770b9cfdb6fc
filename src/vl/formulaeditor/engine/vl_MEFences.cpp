// vl_MEFences: the handlers of parentheses, brackets, braces, bars, angle brackets, the
// overline and the horizontal braces.
#include "vl_MEHandlers.h"

#include <cmath>

namespace {

// The bracket pieces of the symbol font.
constexpr char32_t kParenTop = 230, kParenExtension = 231, kParenBottom = 232;
constexpr char32_t kRightParenTop = 246, kRightParenExtension = 247, kRightParenBottom = 248;
constexpr char32_t kBraceTop = 236, kBraceMiddle = 237, kBraceBottom = 238, kBraceExtension = 239;
constexpr char32_t kRightBraceTop = 252, kRightBraceMiddle = 253, kRightBraceBottom = 254;
constexpr char32_t kLeftAngle = 225, kRightAngle = 241;

MEFixed H(char32_t c) { return GlyphHeight(c); }
MEFixed D(char32_t c) { return GlyphDepth(c); }

// Least height of a brace built from pieces. MeasureFence compares a fence with it and
// HandleParenthesis chooses between one glyph and the stack by it, so both must keep using the
// same sum.
MEFixed ThreeBracePieces() { return H(kBraceBottom) + H(kBraceMiddle) + H(kBraceTop); }

const MENode* Operand(const MENode* node) { return node->childCount > 0 ? node->children[0] : nullptr; }
MEFixed OperandWidth(const MENode* node) { return node->childCount > 0 ? node->children[0]->width : 0; }
// Full height of the operand, added in 64 bits and clamped so that two large extents cannot wrap;
// 0 when there is no operand.
MEFixed OperandExtent(const MENode* node)
{
    const MENode* c = Operand(node);
    return c ? MEClampFixed(int64_t{c->descent} + c->ascent) : 0;
}

void DrawPiece(char32_t c, MEFixed x, MEFixed y) { DrawGlyphAt(c, x, y); }

// Two vertical lines (abs, norm, floor, ceiling) of the operand's height at each x.
void VerticalLine(const MENode* node, MEFixed x)
{
    // The pen starts 100 vertical units above the node's bottom and the length is shortened by the
    // same 100, so the upper end lands exactly at bottom minus the operand's extent.
    // LayoutFloorOrCeiling computes that same end for its feet, so the two must change together.
    MEMoveTo(x, node->bottom - VU() * 100);
    PenLine(0, -(OperandExtent(node) - VU() * 100));
}

// A binomial's two operands stacked between round parentheses.
void MeasureChoice(MENode* node, MEFixed paren)
{
    MENode* top = node->children[0];
    MENode* bottom = node->children[1];
    // Room on each side of the operands for one parenthesis and its gap. The wider operand starts
    // at r and the narrower one is centred on it: with widths 10 and 6 the second is shifted by a
    // further 2.
    const MEFixed r = HU() * 238 + paren;
    const MEFixed o = std::max(top->width, bottom->width);
    top->dx = r + (o - top->width) / 2;
    // Offsets count from the node's bottom and negative is up, so the top operand is lifted by the
    // whole height of the lower one plus a gap of 100 units.
    top->dy = MEClampFixed(-int64_t{bottom->descent} - bottom->ascent - VU() * 100);
    bottom->dx = r + (o - bottom->width) / 2;
    bottom->dy = 0;
    node->width = MEClampFixed(int64_t{o} + 2 * int64_t{r});
    // The total height is split evenly and the node is marked as not sitting on the baseline.
    // Operands 8 and 10 high with a gap of 1 give 19, that is 9.5 above and 9.5 below.
    node->ascent = node->descent = MEClampFixed(
        (int64_t{top->descent} + top->ascent + bottom->descent + bottom->ascent + VU() * 100) / 2);
    node->onBaseline = 0;
}

// A fence grows to cover its operand, centred on the axis; a brace that would be drawn
// from pieces is made tall enough for all three of them.
void MeasureFence(MENode* node, MEFixed paren)
{
    const int32_t k = node->kind;
    const int32_t variant = node->variant;
    MENode* c = node->childCount > 0 ? node->children[0] : nullptr;
    // A fence directly inside a two-sided fence of the same variant is not grown again: the outer
    // one takes over the inner ascent and descent, so nested pairs come out equally tall instead
    // of swelling with each level.
    if (k == kMEId && c && c->kind == kMEId && c->variant == variant) {
        c->dx = paren + HU() * 238;
        c->dy = 0;
        node->width = MEClampFixed(int64_t{c->width} + 2 * int64_t{paren} + HU() * 476);
        node->ascent = c->ascent;
        node->descent = c->descent;
        node->onBaseline = 1;
        return;
    }
    const MEFixed m = variant == 2 ? GlyphWidth(U'{') : paren;
    // With no operand these starting extents are the fence's whole size, so an empty fence still
    // has a visible height.
    MERunningMax maxima{S() / 4, S()};
    MEExtent e;
    if (c)
        e = maxima.Add(c);
    const MEFixed a = maxima.above, b = maxima.below;
    const MEFixed axis = AxisHeight();
    // g is the reach below the axis and v the reach above it. A difference of up to u is accepted;
    // beyond that the shorter side grows until the difference is exactly u. With a = 20, b = 4,
    // axis 3 and u = 2, g is 7 and v is 17, so extraDepth becomes 8 and the reaches become 15 and
    // 17.
    const MEFixed g = b + axis, v = a - axis, u = U() * 500;
    MEFixed extraDepth = 0, extraHeight = 0;
    if (g + u < v)
        extraDepth = v - g - u;
    else if (v + u < g)
        extraHeight = g - v - u;
    // The shortfall is added on both sides, which keeps the balance found above and more than
    // covers the gap: a total of 10 against 12 for the three pieces gains 2 below and 2 above and
    // ends at 14. Smaller totals, up to one and a half extension heights, are left alone.
    if (variant == 2) {
        const MEFixed total = MEClampFixed(int64_t{a} + b + extraDepth + extraHeight);
        const MEFixed three = ThreeBracePieces();
        if (total < three && total > H(kParenExtension) * 3 / 2) {
            extraDepth += three - total;
            extraHeight += three - total;
        }
    }
    if (c) {
        // The operand is lifted by the depth added for balance and by whatever the minimum depth
        // exceeds its own, so its baseline stays on that of the fence.
        c->dy = MEClampFixed(int64_t{e.below} - extraDepth - b);
        // A fence with just a right sign has nothing before its operand, which therefore starts at
        // 0.
        c->dx = k == kMERparen ? 0 : MEClampFixed(int64_t{HU()} * 238 + U() * 25 + m);
    }
    // One sign and its gaps are counted for every kind; the two-sided kind adds the second sign
    // below.
    int64_t width = int64_t{c ? c->width : 0} + m + HU() * 476;
    if (k == kMEId)
        width += m;
    node->width = MEClampFixed(width);
    node->descent = MEClampFixed(int64_t{extraDepth} + b);
    node->ascent = MEClampFixed(int64_t{extraHeight} + a);
    node->onBaseline = 1;
}

// The sides of a fence being drawn: which of them, and the x of each.
struct FenceSides {
    // xl is set once by HandleParenthesis, but xr depends on how the sign is drawn, so each
    // drawing path that calls Draw must set it first.
    bool left = true, right = true;
    MEFixed xl = 0, xr = 0;

    void Draw(char32_t l, char32_t r, int64_t y) const
    {
        if (left)
            DrawPiece(l, xl, MEClampFixed(y));
        if (right)
            DrawPiece(r, xr, MEClampFixed(y));
    }
};

// Square brackets too tall for the glyph are drawn as lines.
void DrawSquareBrackets(const MENode* node, const FenceSides& sides)
{
    // Each bracket is one connected stroke: from the free end of the lower arm to the corner, up
    // the stem, then along the upper arm. The right one runs the same path mirrored, so a change
    // to the arm or the height must be made in both.
    const MEFixed arm = P(10) * U();
    const MEFixed up = MEClampFixed(int64_t{node->descent} + node->ascent - VU() * 200 - P(4) * VU());
    const MEFixed y = node->bottom - P(4) * VU();
    if (sides.left) {
        MEMoveTo(node->left + arm + HU() * 200, y);
        PenLine(-arm, 0);
        PenLine(0, -up);
        PenLine(arm, 0);
    }
    if (sides.right) {
        MEMoveTo(node->left + node->width - HU() * 200 - arm, y);
        PenLine(arm, 0);
        PenLine(0, -up);
        PenLine(-arm, 0);
    }
}

// Braces stacked from their pieces: bottom, extensions with the middle piece half-way up,
// and the top, the whole centred in the height h.
void DrawStackedBraces(const MENode* node, FenceSides sides, MEFixed ow, MEFixed h)
{
    // Heights below are counted upwards from y0. The sides arrive by value, so replacing xr here
    // does not reach the caller; a brace with no left sign leaves that glyph's width out.
    const MEFixed y0 = node->bottom - VU() * 100;
    sides.xr = node->kind == kMERparen ? sides.xl + HU() * 142 + ow
                                       : sides.xl + ow + GlyphWidth(kBraceBottom) + HU() * 142;
    // Extensions are used in pairs, one below and one above the middle piece, to keep it centred.
    // What no further pair can fill is halved into the margin u at both ends. With h = 100, pieces
    // of 20 each and extensions of 8, rest is 40, two pairs of 16 leave 8, and u is 4.
    int64_t rest = int64_t{h} - ThreeBracePieces();
    const MEFixed pair = 2 * H(kBraceExtension);
    while (pair > 0 && rest >= pair)
        rest -= pair;
    const MEFixed u = MEClampFixed(std::max<int64_t>(0, rest) / 2);
    // Subtracting the glyph's depth puts the lower edge of the piece, not its baseline, at the
    // wanted height.
    sides.Draw(kBraceBottom, kRightBraceBottom, y0 - u - D(kBraceBottom));
    int64_t c = int64_t{u} + H(kBraceBottom);
    const int64_t a = int64_t{h} - 2 * int64_t{u};
    bool middleDrawn = false;
    // c is the height reached so far. In the example above it goes 24, 32, 40 (middle piece), 60,
    // 68, 76, where the top piece ends the loop at 96, leaving the margin of 4. The guard bounds
    // the number of pieces drawn.
    for (int32_t guard = 0; guard < 10000; ++guard) {
        if (c >= a - H(kBraceTop)) {
            sides.Draw(kBraceTop, kRightBraceTop, MEClampFixed(y0 - c - D(kBraceTop)));
            break;
        }
        if (!middleDrawn
            && c + H(kBraceMiddle) / 2 - u >= H(kBraceBottom) + (a - H(kBraceBottom) - H(kBraceTop)) / 2) {
            sides.Draw(kBraceMiddle, kRightBraceMiddle, MEClampFixed(y0 - c - D(kBraceMiddle)));
            middleDrawn = true;
            c += H(kBraceMiddle);
        } else {
            sides.Draw(kBraceExtension, kBraceExtension, MEClampFixed(y0 - c - D(kBraceExtension)));
            // A step of at least one unit keeps the loop advancing even if the font reports no
            // height for the extension.
            c += std::max<MEFixed>(H(kBraceExtension), kMEFixedOne);
        }
    }
}

// Round parentheses stacked from their pieces (and every binomial).
void DrawStackedParentheses(const MENode* node, FenceSides sides, MEFixed ow, MEFixed h, MEFixed paren)
{
    const int32_t k = node->kind;
    const MEFixed y0 = node->bottom - VU() * 100;
    // Here single extensions are enough because there is no middle piece. The remainder is halved
    // into the margin u: with h = 50, ends of 10 and extensions of 8, rest falls from 30 to 6 and
    // u is 3.
    int64_t rest = int64_t{h} - H(kParenBottom) - H(kParenTop);
    const MEFixed extension = H(kParenExtension);
    while (extension > 0 && extension < rest)
        rest -= extension;
    const MEFixed u = MEClampFixed(std::max<int64_t>(0, rest) / 2);
    // The right sign stands after the operand, and the left sign's width is counted where there is
    // one. The gap differs by kind: 309 units for a binomial or a lone right sign, 109 for the
    // others.
    if (k == kMEChoice)
        sides.xr = sides.xl + ow + paren + HU() * 309;
    else if (k == kMERparen)
        sides.xr = sides.xl + HU() * 309 + ow;
    else
        sides.xr = sides.xl + ow + paren + HU() * 309 - HU() * 200;
    sides.Draw(kParenBottom, kRightParenBottom, int64_t{y0} - u - D(kParenBottom));
    int64_t a = int64_t{u} + H(kParenBottom);
    // Stopping 100 units early means that a small rounding shortfall in a does not draw one
    // extension too many. In the example above a runs 13, 21, 29, 37, and the top piece then ends
    // 3 below h.
    const int64_t stop = int64_t{h} - H(kParenTop) - u - VU() * 100;
    for (int32_t guard = 0; a < stop && guard < 10000; ++guard) {
        sides.Draw(kParenExtension, kRightParenExtension, int64_t{y0} - a - D(kParenExtension));
        a += std::max<MEFixed>(extension, kMEFixedOne);
    }
    sides.Draw(kParenTop, kRightParenTop, int64_t{y0} - a - D(kParenTop));
}

} // namespace

// Measures or draws by action. The symbol font is set before any glyph is measured, because
// GlyphWidth and the piece heights are not told which font to use.
void HandleParenthesis(MENode* node, int32_t action)
{
    SetFont(kMESymbolFont);
    const int32_t k = node->kind;
    const int32_t variant = node->variant;
    const MEFixed paren = GlyphWidth(U'(');
    // A binomial without exactly two operands is laid out as a comma row, for measuring and
    // drawing alike. The test must stay ahead of the code below, which indexes both children.
    if (k == kMEChoice && node->childCount != 2)
        return MELayoutInfix(node, action, kMEComma);
    if (action == kMEMeasure)
        return k == kMEChoice ? MeasureChoice(node, paren) : MeasureFence(node, paren);
    // The pen state is changed for drawing alone and put back at the end, so no path between here
    // and the restoring call may return early.
    const bool previousCopy = SetDrawingPen(false);
    FenceSides sides;
    sides.left = k != kMERparen;
    sides.right = k != kMELparen;
    sides.xl = node->left + HU() * 167;
    const MEFixed ow = k == kMEChoice ? std::max(node->children[0]->width, node->children[1]->width) : OperandWidth(node);
    const MEFixed h = MEClampFixed(int64_t{node->descent} + node->ascent - U() * 200);
    // A brace stays a single glyph while it is lower than its three pieces, the other fences up to
    // twice the bracket height. A binomial takes neither shortcut and ends in the stacked
    // parentheses whatever its variant.
    const bool single = k != kMEChoice
        && (variant == 2 ? h < ThreeBracePieces() : int64_t{h} <= 2 * int64_t{BracketHeight()});
    if (single) {
        // One glyph each side.
        sides.xr = k == kMERparen ? sides.xl + HU() * 309 + ow : sides.xl + paren + ow + HU() * 142;
        const MEFixed baseline = Baseline(node);
        sides.Draw(variant == 1 ? U'[' : variant == 2 ? U'{' : U'(', variant == 1 ? U']' : variant == 2 ? U'}' : U')',
            baseline);
    } else if (variant == 1 && k != kMEChoice) {
        DrawSquareBrackets(node, sides);
    } else if (variant == 2 && k != kMEChoice) {
        DrawStackedBraces(node, sides, ow, h);
    } else {
        DrawStackedParentheses(node, sides, ow, h, paren);
    }
    SetDrawingPen(previousCopy);
}

void HandleAbs(MENode* node, int32_t action)
{
    const MEFixed side = LW() + 2 * HU() * 100;
    if (action == kMEMeasure)
        return PlaceSingleChild(node, side, 0, side, 0);
    VerticalLine(node, node->left + HU() * 100);
    // This offset is the measured side plus the operand's width plus 100 units, so the right line
    // keeps the same gap from the operand as side reserves; changing side means changing this sum.
    VerticalLine(node, node->left + OperandWidth(node) + LW() + 3 * HU() * 100);
}

void HandleNorm(MENode* node, int32_t action)
{
    const MEFixed side = 2 * LW() + 4 * HU() * 100;
    if (action == kMEMeasure)
        return PlaceSingleChild(node, side, 0, side, 0);
    const MEFixed w = OperandWidth(node);
    VerticalLine(node, node->left + HU() * 100);
    VerticalLine(node, node->left + LW() + 2 * HU() * 100);
    // The first right-hand line stands at side plus the operand's width plus 100 units; the next
    // follows after one line width and 200 units.
    VerticalLine(node, node->left + w + 2 * LW() + 5 * HU() * 100);
    VerticalLine(node, node->left + w + 3 * LW() + 7 * HU() * 100);
}

namespace {
void LayoutFloorOrCeiling(MENode* node, int32_t action, bool atTop)
{
    const MEFixed side = LW() + U() * 300 + 2 * HU() * 100;
    if (action == kMEMeasure)
        return PlaceSingleChild(node, side, 0, side, 0);
    const MEFixed x1 = node->left + HU() * 100;
    const MEFixed x2 = node->left + OperandWidth(node) + 4 * HU() * 100 + U() * 600;
    const MEFixed bottom = node->bottom - VU() * 100;
    // Same upper end as VerticalLine reaches, so that the feet of a ceiling meet the tops of its
    // stems. The feet point inwards: right from x1, left from x2.
    const MEFixed top = bottom - (OperandExtent(node) - VU() * 100);
    VerticalLine(node, x1);
    VerticalLine(node, x2);
    const MEFixed y = atTop ? top : bottom;
    MEMoveTo(x1, y);
    PenLine(U() * 300, 0);
    MEMoveTo(x2, y);
    PenLine(-U() * 300, 0);
}
} // namespace

void HandleFloor(MENode* node, int32_t action) { LayoutFloorOrCeiling(node, action, false); }
void HandleCeiling(MENode* node, int32_t action) { LayoutFloorOrCeiling(node, action, true); }

void HandleAngleBrackets(MENode* node, int32_t action)
{
    SetFont(kMESymbolFont);
    const MEFixed open = GlyphWidth(kLeftAngle), close = GlyphWidth(kRightAngle);
    const MEFixed j = MEJuxtapositionGap();
    const MEFixed inset = S() < 9 * kMEFixedOne ? HU() * 154 : HU() * 118;
    const MENode* c = Operand(node);
    if (action == kMEMeasure) {
        node->onBaseline = 1;
        if (!c) {
            node->width = open + close + 3 * j;
            node->ascent = S();
            node->descent = 0;
            return;
        }
        MENode* operand = node->children[0];
        // An operand centred on the axis has its extents turned into baseline ones, since this
        // node reports itself as on the baseline. With 6 above, 6 below and an axis of 2 the
        // result is 8 above and 4 below.
        const MEFixed shift = operand->onBaseline ? 0 : AxisHeight();
        operand->dx = inset + open;
        operand->dy = 0;
        node->width = MEClampFixed(int64_t{open} + operand->width + 3 * int64_t{j} + close);
        node->descent = operand->descent - shift;
        node->ascent = std::max(S(), MEClampFixed(int64_t{operand->ascent} + shift));
        return;
    }
    const MEFixed w = OperandWidth(node);
    if (node->variant == 0) {
        DrawGlyphAt(kLeftAngle, node->left + HU() * 100, Baseline(node));
        DrawGlyphAt(kRightAngle, node->left + HU() * 100 + open + 2 * j + w, Baseline(node));
        return;
    }
    // Other variants are drawn as two strokes meeting half-way up, so they stretch with the node,
    // where variant 0 uses glyphs of fixed size.
    const MEFixed half = Extent(node) / 2;
    MEMoveTo(node->left + open, node->bottom);
    PenLine(-open, -half);
    PenLine(open, -half);
    // The gaps 231 and 177 are one and a half times the insets 154 and 118 and switch at the same
    // text size, so the two choices belong together.
    MEMoveTo(node->left + open + (S() < 9 * kMEFixedOne ? HU() * 231 : HU() * 177) + w, node->bottom);
    PenLine(close, -half);
    PenLine(-close, -half);
}

void HandleBra(MENode* node, int32_t action)
{
    SetFont(kMESymbolFont);
    if (action == kMEMeasure)
        return PlaceSingleChild(node, GlyphWidth(kLeftAngle), 0, GlyphWidth(U'|'), 0);
    // The measured margins are exactly the glyph widths, so the operand fills the space between
    // the two signs without a gap.
    DrawGlyphAt(kLeftAngle, node->left, Baseline(node));
    DrawGlyphAt(U'|', node->left + GlyphWidth(kLeftAngle) + OperandWidth(node), Baseline(node));
}

void HandleKet(MENode* node, int32_t action)
{
    SetFont(kMESymbolFont);
    if (action == kMEMeasure)
        return PlaceSingleChild(node, GlyphWidth(U'|'), 0, GlyphWidth(kRightAngle), 0);
    DrawGlyphAt(U'|', node->left, Baseline(node));
    DrawGlyphAt(kRightAngle, node->left + GlyphWidth(U'|') + OperandWidth(node), Baseline(node));
}

void HandleOverline(MENode* node, int32_t action)
{
    if (action == kMEMeasure) {
        if (node->childCount == 0) {
            node->width = 0;
            node->ascent = LW() + 2 * VU() * 100;
            node->descent = 0;
            node->onBaseline = 1;
            return;
        }
        MENode* c = node->children[0];
        c->dx = c->dy = 0;
        node->width = c->width;
        node->descent = c->descent;
        node->ascent = MEClampFixed(int64_t{c->ascent} + LW() + 2 * VU() * 100);
        node->onBaseline = c->onBaseline;
        return;
    }
    // Node top plus 100 units, which is inside the strip of one line width and 200 units that
    // measuring added above the operand. The line is inset equally at both ends.
    MEMoveTo(node->left + P(3) * HU(), MEClampFixed(int64_t{node->bottom} + VU() * 100 - node->descent - node->ascent));
    PenLine(node->width - 2 * P(3) * HU(), 0);
}

namespace {
void LayoutHorizontalBrace(MENode* node, int32_t action, bool under)
{
    SetFont(kMESymbolFont);
    const MEFixed t = GlyphWidth(U'}');
    MENode* c = node->childCount > 0 ? node->children[0] : nullptr;
    const MEFixed ow = c ? c->width : 0;
    if (action == kMEMeasure) {
        MEFixed extra = 0;
        // From one and a half top pieces upwards, the width is rounded up to a whole number of
        // extension pairs. An operand of 50 with pieces totalling 30 and a pair of 8 has 20 left,
        // 4 over a multiple, so 4 more are added and the operand moves right by 2. Narrower
        // operands are widened to the height of the plain brace glyph.
        if (int64_t{ow} * 2 >= int64_t{H(kBraceTop)} * 3) {
            const int64_t rest = int64_t{ow} - H(kBraceBottom) - H(kBraceMiddle) - H(kBraceTop);
            const int64_t pair = 2 * int64_t{H(kBraceExtension)};
            if (pair > 0 && rest > 0 && rest % pair != 0)
                extra = MEClampFixed(pair - rest % pair);
        } else if (GlyphHeight(U'{') > ow) {
            extra = GlyphHeight(U'{') - ow;
        }
        node->width = MEClampFixed(int64_t{ow} + extra);
        node->onBaseline = c ? c->onBaseline : 1;
        if (!c) {
            node->ascent = under ? 0 : t;
            node->descent = under ? t : 0;
            return;
        }
        c->dx = extra / 2;
        // A brace below takes t units at the node's bottom, so the operand is lifted by that much;
        // one above leaves the operand on the bottom.
        c->dy = under ? -t : 0;
        node->descent = under ? MEClampFixed(int64_t{t} + c->descent) : c->descent;
        node->ascent = under ? c->ascent : MEClampFixed(int64_t{t} + c->ascent);
        return;
    }
    // The pieces go through the turned-glyph primitive, which shows nothing here.
    const MEFixed y = under ? node->bottom - VU() * 100 / 2
                            : MEClampFixed(int64_t{node->bottom} - (c ? int64_t{c->ascent} + c->descent : 0) - VU() * 100);
    MEMoveTo(node->left + H(kBraceTop) / 2 + HU() * 100, y);
    DrawRotatedGlyph(under ? kBraceBottom : kBraceTop);
}
} // namespace

void HandleUpBrace(MENode* node, int32_t action) { LayoutHorizontalBrace(node, action, true); }
void HandleDownBrace(MENode* node, int32_t action) { LayoutHorizontalBrace(node, action, false); }

// vl_MEFunctions: the handlers of named and registered functions, log, lim, roots, the
// vector operators, derivatives, big operators, substitutions and the conditionals.
#include "vl_MEClientCallbacks.h"
#include "vl_MEHandlers.h"

#include <cmath>
#include <string>

namespace {

// The function-word gap K: HU x 118 from 9 points up, HU x 154 below.
MEFixed K() { return S() < 9 * kMEFixedOne ? HU() * 154 : HU() * 118; }

// Measuring and drawing both have to go through this, or the word drawn would not have the width
// that was reserved.
void SelectFunctionFont()
{
    SetFont(kMETextFont);
    if (MEGetLayoutParameters().functionNamesItalic)
        SetItalic();
}

// The client is asked on every call, in measure and in draw alike, so its answer must stay the
// same between the two for the layout to hold.
std::string DisplayWord(int32_t kind) { return MEClientCallbacks::Get().GetDisplayName(MEOperatorOf(kind).name); }

void DrawColouredWord(std::string_view word, MEFixed x, MEFixed y, MERGB colour)
{
    // The former colour is put back so that whatever is drawn next does not inherit the word's
    // colour.
    const MERGB previous = SetColor(colour);
    DrawWordAt(word, x, y);
    SetColor(previous);
}

// Operands 0..n-1 of node at their dx on a common baseline with the running maxima.
void CommonBaseline(MENode* node, MERunningMax& maxima, std::initializer_list<MENode*> children)
{
    // Two passes are needed: no dy can be set until the greatest depth is known. Null operands are
    // skipped, and with none left the node takes the caller's seed values. dx is left to the
    // caller.
    for (MENode* c : children)
        if (c)
            maxima.Add(c);
    for (MENode* c : children)
        if (c)
            c->dy = ChildExtent(c).below - maxima.below;
    node->ascent = maxima.above;
    node->descent = maxima.below;
    node->onBaseline = 1;
}

// Answers null for an operand the node lacks, which lets the handlers lay out incomplete
// functions.
MENode* Child(MENode* node, int32_t i) { return i < node->childCount ? node->children[i] : nullptr; }

// The sum is taken in 64 bits and clamped, so two large values cannot wrap.
MEFixed ExtentOf(const MENode* n) { return MEClampFixed(int64_t{n->descent} + n->ascent); }

// The y offset of a handler's glyph or word from the node's bottom, in the payload word.
MEFixed GlyphY(const MENode* node) { return static_cast<MEFixed>(MEPayloadWord(node)); }
// Offsets upwards are negative and pass through the unsigned word and back. For a derivative,
// HandleApply reads this word after the measure and lowers it further, so drawing must use the
// stored value and not work it out again.
void SetGlyphY(MENode* node, MEFixed y) { MESetPayloadWord(node, static_cast<uint32_t>(y)); }

// The word stands k in from the left with 100 units after it. With k 12, a word of 40 and 3 for
// the 100 units, the operand starts at 55. Only the first operand is placed. The caller selects
// the font beforehand.
void LayoutFunctionWord(MENode* node, int32_t action, const std::string& word, MEFixed minBelow, MERGB colour)
{
    const MEFixed k = K();
    if (action == kMEMeasure) {
        const MEFixed p = MEClampFixed(int64_t{WordWidth(word)} + HU() * 100 + k);
        MENode* operand = Child(node, 0);
        MERunningMax maxima{minBelow, S()};
        if (operand)
            operand->dx = p;
        CommonBaseline(node, maxima, {operand});
        node->width = MEClampFixed(int64_t{p} + (operand ? operand->width : 0));
        return;
    }
    DrawColouredWord(word, node->left + k, Baseline(node), colour);
}

// After a prefix (the word of "log", the nabla of "grad") a script lowered by the script
// shift, then the operand on the common baseline.
void PlaceLoweredScript(MENode* node, MEFixed prefix, MENode* operand, MENode* script)
{
    MERunningMax maxima{S() / 4, S()};
    const MEExtent eo = maxima.Add(operand);
    const MEFixed scriptExtent = ExtentOf(script);
    // shift is the part of the script that rises above the baseline. With extent 20 and shift 6
    // the script reaches 14 below it; if the other depths are at most 5, the depth becomes 14, the
    // script's dy is 0 and an operand of depth 5 gets -9.
    const MEFixed shift = ScriptShift(S(), scriptExtent);
    // The depth has to be final before either dy is taken, as both are measured from the node's
    // bottom.
    maxima.below = std::max(maxima.below, scriptExtent - shift);
    script->dx = prefix;
    script->dy = MEClampFixed(int64_t{scriptExtent} - maxima.below - shift);
    operand->dx = MEClampFixed(int64_t{prefix} + script->width);
    operand->dy = eo.below - maxima.below;
    // Neither pointer is tested, so both must be present. HandleLog and HandleGradient come here
    // only when the second child exists, which implies the first.
    node->width = MEClampFixed(int64_t{prefix} + script->width + operand->width);
    node->ascent = maxima.above;
    node->descent = maxima.below;
    node->onBaseline = 1;
}

} // namespace

// HandlePower asks this to decide whether an exponent goes between a function's word and its
// argument.
bool MEHasNamedFunctionHandler(int32_t kind) { return MEIsNamedFunctionKind(kind); }
bool MEHasCustomFunctionHandler(int32_t kind) { return kind == kMECustomfxn || kind == kMEAggfxn; }

void HandleNamedFunction(MENode* node, int32_t action)
{
    SelectFunctionFont();
    // sgn is given a least depth of S() / 4, while the other named functions are as deep as their
    // operand.
    LayoutFunctionWord(node, action, DisplayWord(node->kind), node->kind == kMESgn ? S() / 4 : 0,
        MEFunctionNameColour());
}

void HandleCustomFunction(MENode* node, int32_t action)
{
    SelectFunctionFont();
    MEClientCallbacks& client = MEClientCallbacks::Get();
    // Index -1 marks a function that carries its name in the node. Any other index is looked up
    // with the client, first in form 1 and, when that is empty, in form 0.
    const bool named = node->functionIndex == -1;
    std::string word = named ? node->functionName : client.GetFunctionName(node->functionIndex, 1);
    if (!named && word.empty())
        word = client.GetFunctionName(node->functionIndex, 0);
    LayoutFunctionWord(node, action, word, 0, client.GetFunctionColor(named ? -1 : node->functionIndex));
}

void HandleLog(MENode* node, int32_t action)
{
    SelectFunctionFont();
    const std::string word = DisplayWord(kMELog);
    // Drawing needs nothing but the word at the left edge, without the gap K() that other function
    // words have in front.
    if (action != kMEMeasure) {
        DrawColouredWord(word, node->left, Baseline(node), MEFunctionNameColour());
        return;
    }
    const MEFixed b = MEClampFixed(int64_t{WordWidth(word)} + HU() * 100);
    MENode* argument = Child(node, 0);
    MENode* base = Child(node, 1);
    MERunningMax maxima{S() / 4, S()};
    // Without an argument the node is just the word and its space, at the seeded depth and height.
    if (!argument) {
        node->width = b;
        CommonBaseline(node, maxima, {});
        return;
    }
    // With the argument alone, its dx is the word's width plus 100 units, the layout HandlePower
    // relies on when it slips an exponent in after "log".
    if (!base) {
        argument->dx = b;
        CommonBaseline(node, maxima, {argument});
        node->width = MEClampFixed(int64_t{b} + argument->width);
        return;
    }
    PlaceLoweredScript(node, b, argument, base);
}

void HandleLimit(MENode* node, int32_t action)
{
    SelectFunctionFont();
    const std::string word = DisplayWord(kMELim);
    if (action != kMEMeasure) {
        DrawColouredWord(word, node->left + node->glyphOffset, node->bottom + GlyphY(node), MEFunctionNameColour());
        return;
    }
    MENode* body = Child(node, 0);
    MENode* limit = Child(node, 1);
    MEFixed b = MEClampFixed(int64_t{WordWidth(word)} + HU() * 100);
    // The offset is cleared first because the node may still hold one from an earlier measure with
    // a wider limit.
    node->glyphOffset = 0;
    // Word and limit share a column as wide as the wider of them. A word of 30 over a limit of 50
    // gives offset 10 and a column of 50, where the body starts; a narrower limit is centred under
    // the word instead.
    if (limit && limit->width > b) {
        node->glyphOffset = (limit->width - b) / 2;
        b = limit->width;
    }
    MERunningMax maxima{0, S()};
    MEExtent eb;
    if (body)
        eb = maxima.Add(body);
    // The limit hangs from the baseline, its top touching it, so its whole extent counts as depth.
    if (limit)
        maxima.below = std::max(maxima.below, ExtentOf(limit));
    if (body) {
        body->dx = b;
        body->dy = eb.below - maxima.below;
    }
    if (limit) {
        limit->dx = (b - limit->width) / 2;
        limit->dy = ExtentOf(limit) - maxima.below;
    }
    node->width = MEClampFixed(int64_t{b} + (body ? body->width : 0));
    // The word goes on the node's baseline, which lies maxima.below above the bottom.
    SetGlyphY(node, -maxima.below);
    node->ascent = maxima.above;
    node->descent = maxima.below;
    node->onBaseline = 1;
}

void HandleRoot(MENode* node, int32_t action)
{
    SetFont(kMETextFont);
    MENode* radicand = Child(node, 0);
    MENode* index = Child(node, 1);
    if (action == kMEMeasure) {
        MERunningMax maxima{S() / 4, S()};
        MEExtent er;
        if (radicand)
            er = maxima.Add(radicand);
        // c is the height above the baseline that the root sign takes, without regard to the
        // index.
        const int64_t c = int64_t{maxima.above} + LW() + 2 * VU() * 100;
        MEFixed x0 = 0, extra = 0;
        if (index) {
            // The index overlaps the sign's hook by 300 units, so x0 is negative for an index
            // narrower than that.
            x0 = index->width - U() * 300;
            index->dx = 0;
            index->dy = MEClampFixed(-(c + maxima.below) / 4 - VU() * 100);
            // The index stands a quarter of the sign's height above the bottom, plus 100 units,
            // and only what sticks out at the top adds to the ascent. With c 60, depth 20, 2 for
            // the 100 units and an index extent of 70, top is 92 and extra 12; an extent of 30
            // gives 52 and no extra.
            const int64_t top = int64_t{VU()} * 100 + ExtentOf(index) + (c + maxima.below) / 4;
            extra = MEClampFixed(std::max<int64_t>(0, top - maxima.below - c));
        }
        const MEFixed dx = MEClampFixed(int64_t{U()} * 600 + HU() * 100 + x0);
        if (radicand) {
            radicand->dx = dx;
            radicand->dy = er.below - maxima.below;
        }
        node->width = MEClampFixed(int64_t{dx} + (radicand ? radicand->width : 0));
        node->ascent = MEClampFixed(c + extra);
        node->descent = maxima.below;
        node->onBaseline = 1;
        return;
    }
    MEFixed h, t, x0;
    // Without an index the sign fills the node's height. With one, the height comes from the
    // radicand instead, since a tall index may have raised the node's ascent.
    if (!index) {
        h = MEClampFixed(int64_t{node->descent} + node->ascent - VU() * 100);
        t = node->width - U() * 600 - 2 * HU() * 100;
        x0 = node->left;
    } else {
        h = MEClampFixed(int64_t{radicand ? ExtentOf(radicand) : 0} + VU() * 100 + LW());
        t = (radicand ? radicand->width : 0) - HU() * 100;
        x0 = node->left + index->width - U() * 300;
    }
    MEMoveTo(MEClampFixed(int64_t{x0} + t + U() * 600 + HU() * 100), node->bottom - h);
    // Steps are vertical first, then horizontal, and run from the bar's right end to the left:
    // along the bar, down the long stroke, up a quarter of h, and back down an eighth. The 300,
    // 200 and 100 units add up to the 600 that the measure reserved for the hook.
    const MEPolyStep steps[] = {
        {0, -t},
        {h - VU() * 100 - LW(), -U() * 300},
        {-h / 4, -U() * 200},
        {h / 8, -U() * 100},
    };
    PenPolyLine(4, steps);
}

void HandleGradient(MENode* node, int32_t action)
{
    SetFont(kMESymbolFont);
    const MEFixed g = GlyphWidth(209);
    if (action != kMEMeasure) {
        DrawGlyphAt(209, node->left, Baseline(node));
        return;
    }
    MENode* operand = Child(node, 0);
    MENode* subscript = Child(node, 1);
    // Without a subscript the glyph is an ordinary prefix. With one, child 1 exists and therefore
    // the operand does too, as PlaceLoweredScript needs.
    if (!subscript)
        return PlaceAfterPrefixAtom(node, g);
    PlaceLoweredScript(node, g, operand, subscript);
}

void HandleLaplacian(MENode* node, int32_t action)
{
    SetFont(kMESymbolFont);
    const MEFixed b = GlyphWidth(209);
    // S() is kept here because the size is lowered just below for the "2" and is needed again for
    // the glyph.
    const MEFixed s = S();
    const MEFixed smaller = MELevelSize(node->level + 1);
    SetFont(kMETextFont);
    SetFontSize(smaller);
    const MEFixed d = GlyphWidth(U'2');
    MENode* operand = Child(node, 0);
    if (action == kMEMeasure) {
        node->width = MEClampFixed(int64_t{b} + d + (operand ? operand->width : 0));
        // This covers the top of the raised "2". With s 16 and smaller 8 the ascent is at least
        // 17, and the drawing branch moves the pen up by 9, so a digit 8 high ends exactly there.
        node->ascent = std::max(operand ? operand->ascent : 0, s + 3 * smaller / 16);
        node->descent = operand ? operand->descent : 0;
        node->onBaseline = 1;
        if (operand) {
            operand->dx = b + d;
            operand->dy = 0;
        }
        return;
    }
    // Font and size are set back first, as measuring the "2" above left the small text font
    // selected.
    SetFont(kMESymbolFont);
    SetFontSize(s);
    DrawGlyphAt(209, node->left, Baseline(node));
    SetFont(kMETextFont);
    SetFontSize(smaller);
    PenMove(0, smaller - s - 3 * smaller / 16);
    DrawGlyph(U'2');
}

void HandleBox(MENode* node, int32_t action)
{
    SetFont(kMETextFont);
    const MEFixed s = S();
    // The square's side is 100 units less than the s reserved for it, which leaves space before
    // whatever follows.
    const MEFixed c = s - HU() * 100;
    MENode* operand = Child(node, 0);
    if (action == kMEMeasure) {
        if (node->kind == kMEBox)
            return PlaceAfterPrefixAtom(node, s + 2 * HU() * 100);
        if (node->kind == kMEBoxdot) {
            SetFont(kMESymbolFont);
            const MEFixed bullet = GlyphWidth(183);
            return PlaceAfterPrefixAtom(node, bullet + s + HU() * 100);
        }
        // Any kind other than the two handled above is measured with a small "2" behind the
        // square. The size is changed before the width of the digit is read.
        const MEFixed smaller = MELevelSize(node->level + 1);
        SetFontSize(smaller);
        const MEFixed dx = s + GlyphWidth(U'2') + 2 * HU() * 100;
        node->width = MEClampFixed(int64_t{dx} + (operand ? operand->width : 0));
        node->ascent = std::max(operand ? operand->ascent : 0, smaller + s - VU() * 100 - s / 4);
        node->descent = operand ? operand->descent : 0;
        node->onBaseline = 1;
        if (operand) {
            operand->dx = dx;
            operand->dy = 0;
        }
        return;
    }
    const MEFixed x = node->left, y = Baseline(node);
    // The square stands on the baseline and is closed by returning to its first corner.
    MEMoveTo(x, y);
    MELineTo(x + c, y);
    MELineTo(x + c, y - c);
    MELineTo(x, y - c);
    MELineTo(x, y);
    if (node->kind == kMEBoxdot) {
        SetFont(kMESymbolFont);
        // x + c + 100 units is x + s, the place the measure kept for the bullet after the square.
        DrawGlyphAt(183, x + c + HU() * 100, y - VU() * 100 / 2);
    } else if (node->kind == kMEBox2) {
        SetFontSize(MELevelSize(node->level + 1));
        // The digit's baseline lies s / 4 below the square's top edge, so the digit reaches above
        // the square, which the measured ascent allows for.
        DrawGlyphAt(U'2', x + c + 2 * HU() * 100, y - c + s / 4);
    }
}

void HandleDerivative(MENode* node, int32_t action)
{
    const char32_t glyph = MESelectRowGlyph(node->kind);
    if (node->kind == kMEOptotal && MEGetLayoutParameters().lettersItalic)
        SetItalic();
    const MEFixed gw = GlyphWidth(glyph);
    // g is the step from a glyph's left edge to its variable. The drawing loop spells out the same
    // sum and has to be kept in step with it.
    const MEFixed g = gw + HU() * 62;
    if (action == kMEMeasure) {
        MERunningMax maxima{0, S()};
        int64_t sum = 0;
        bool first = true;
        // Child 1 belongs to the numerator; children 0, 2, 3 and so on are the variables of the
        // denominator, each with a glyph in front.
        for (int32_t i = 0; i < node->childCount; ++i) {
            if (i == 1)
                continue;
            MENode* v = node->children[i];
            if (!first)
                sum += HU() * 100;
            first = false;
            // With g 10, 2 for the 100 units and variables of widths 8 and 6, the first lands at
            // 10 and the second at 30, and the total is 36, which puts the upper glyph at 13.
            v->dx = MEClampFixed(g + sum);
            const MEExtent e = maxima.Add(v);
            // Only the variable's own depth is stored at this point; the next loop takes off the
            // greatest depth once it is known.
            v->dy = e.below;
            sum += g + v->width;
        }
        for (int32_t i = 0; i < node->childCount; ++i)
            if (i != 1)
                node->children[i]->dy -= maxima.below;
        const MEFixed total = MEClampFixed(sum);
        node->glyphOffset = total / 2 - g / 2;
        SetGlyphY(node, MEClampFixed(-2 * int64_t{P(0)} * VU() - maxima.above - maxima.below - LW()));
        node->width = total;
        node->ascent = S() + VU() * 100;
        node->descent = MEClampFixed(int64_t{maxima.below} + maxima.above + 2 * VU() * 100);
        // Ascent and descent meet at the fraction bar, drawn at bottom minus descent, and not at a
        // text baseline.
        node->onBaseline = 0;
        if (MENode* numerator = Child(node, 1)) {
            numerator->dx = MEClampFixed(int64_t{total} / 2 + g / 2 + HU() * 62);
            const MEFixed extent = ExtentOf(numerator);
            // The numerator's bottom lies w below the top that the glyph alone would give, so only
            // the rest adds to the ascent. With S() 20, an extent of 12 gives w 6 and adds 6,
            // while an extent of 60 gives w 10 and adds 50.
            const MEFixed w = std::min(S(), extent) / 2;
            numerator->dy = MEClampFixed(int64_t{w} - node->descent - S() - VU() * 100);
            node->width = std::max(node->width, MEClampFixed(int64_t{numerator->dx} + numerator->width));
            node->ascent = MEClampFixed(int64_t{node->ascent} + extent - w);
        }
        return;
    }
    const MENode* firstVariable = Child(node, 0);
    // The variables share one baseline, so the first one's serves for every glyph of the
    // denominator. Without children the loop draws nothing and the value is unused.
    const MEFixed variablesBaseline = firstVariable ? Baseline(firstVariable) : node->bottom;
    MEFixed x = node->left;
    for (int32_t i = 0; i < node->childCount; ++i) {
        if (i == 1)
            continue;
        DrawGlyphAt(glyph, x, variablesBaseline);
        x += node->children[i]->width + HU() * 100 + HU() * 62 + gw;
    }
    // Offset and height come from the node because HandleApply may have changed both after the
    // measure to fit its argument in.
    DrawGlyphAt(glyph, node->left + node->glyphOffset, node->bottom + GlyphY(node));
    MEMoveTo(node->left, node->bottom - node->descent);
    PenLine(node->width - HU() * 100, 0);
}

void HandleBigOperator(MENode* node, int32_t action)
{
    const MEFixed size = S();
    const char32_t glyph = MESelectRowGlyph(node->kind);
    const bool integral = glyph == 242;
    // The symbol's size depends on its glyph and not on the node's level: level 1 for integrals,
    // level 0 for the other operators.
    const MEFixed bigSize = MELevelSize(integral ? 1 : 0);
    SetFontSize(bigSize);
    const MEFixed dg = GlyphDepth(glyph), tg = GlyphTop(glyph), wg = GlyphWidth(glyph);
    if (action != kMEMeasure) {
        const MEFixed x = node->left + node->glyphOffset;
        const MEFixed y = node->bottom + GlyphY(node);
        DrawGlyphAt(glyph, x, y);
        if (node->kind == kMEOint) {
            // The height is read while the large symbol font is still selected; after the switch
            // it would be that of a text glyph.
            const MEFixed glyphHeight = GlyphHeight(glyph);
            SetFont(kMETextFont);
            SetFontSize(MELevelSize(0) * 2 / 3);
            // The pen goes to the centre of the sign's box, then back by half the "o" and down to
            // its baseline, which centres the ring on the sign.
            MEMoveTo(x + wg / 2, y + dg - glyphHeight / 2);
            PenMove(-GlyphWidth(U'o') / 2, GlyphHeight(U'o') / 2 - GlyphDepth(U'o'));
            DrawGlyph(U'o');
        }
        return;
    }
    // The glyph's sizes above needed the large size, while axis height and spacing belong to the
    // node's own.
    SetFontSize(size);
    const MEFixed l = (dg + tg) / 2, h = AxisHeight();
    // m and d are the parts of the glyph above and below the baseline once it is centred on the
    // axis. For a glyph 26 high and an axis at 5, m is 18 and d is 8.
    const MEFixed m = l + h, d = dg + tg - l - h;
    MENode* body = Child(node, 0);
    MENode* lower = Child(node, 1);
    MENode* upper = Child(node, 2);
    const MEExtent eb = body ? ChildExtent(body) : MEExtent{};
    int64_t above = 0, below = 0;
    MEFixed bodyDx = 0;
    // Variant 0 stacks the limits over and under the sign; any other variant sets them to its
    // right.
    if (node->variant == 0) {
        const MEFixed t = lower ? U() * 200 : 0, u = upper ? U() * 200 : 0;
        above = std::max<int64_t>(int64_t{m} + t, eb.above);
        below = std::max<int64_t>(int64_t{d} + u, eb.below);
        MEFixed column = wg;
        if (lower) {
            // The lower limit is handled first because upper->dy counts from the node's bottom and
            // needs the final depth.
            below = std::max<int64_t>(int64_t{d} + u + ExtentOf(lower), eb.below);
            column = std::max(lower->width, column);
        }
        if (upper) {
            above = std::max<int64_t>(int64_t{ExtentOf(upper)} + m + t, eb.above);
            column = std::max(upper->width, column);
            upper->dx = (column - upper->width) / 2;
            upper->dy = MEClampFixed(-below - m - t - VU() * 100 / 2);
        }
        // This waits until the upper limit has had its chance to widen the column. With a sign of
        // 20 and limits of 30 and 50 the column is 50, the lower limit gets dx 10 and the sign 15.
        if (lower) {
            lower->dx = (column - lower->width) / 2;
            lower->dy = MEClampFixed(int64_t{ExtentOf(lower)} + d + u + VU() * 100 - below);
        }
        node->glyphOffset = (column - wg) / 2;
        bodyDx = MEClampFixed(int64_t{column} + HU() * 100);
    } else {
        above = std::max(eb.above, m);
        below = std::max(eb.below, d);
        const MEFixed column = wg + HU() * 100;
        MEFixed v = 0;
        if (lower) {
            const MEFixed le = ExtentOf(lower);
            lower->dx = column;
            lower->dy = MEClampFixed(-std::min<int64_t>(below + h - le - VU() * 100, below - d));
            below = std::max<int64_t>(below, int64_t{le} + VU() * 100 - h);
            v = lower->width;
        }
        if (upper) {
            const MEFixed te = ExtentOf(upper);
            upper->dx = column;
            upper->dy = MEClampFixed(-std::max<int64_t>(int64_t{m} + below - te, below + h + VU() * 100));
            above = std::max<int64_t>(above, int64_t{te} + VU() * 100 + h);
            v = std::max(v, upper->width);
        }
        node->glyphOffset = 0;
        // The body starts after the wider of the two limits, or right after the sign's column when
        // there are none.
        bodyDx = MEClampFixed(int64_t{column} + v + U() * 150);
    }
    // Children past the third take no part in the sizes and are given zero offsets.
    for (int32_t i = 3; i < node->childCount; ++i)
        node->children[i]->dx = node->children[i]->dy = 0;
    // The glyph's bottom lies d below the baseline, and its own baseline dg above that.
    SetGlyphY(node, MEClampFixed(int64_t{d} - below - dg));
    if (body) {
        body->dx = bodyDx;
        body->dy = MEClampFixed(eb.below - below);
    }
    node->width = MEClampFixed(int64_t{bodyDx} + (body ? body->width : 0));
    node->descent = MEClampFixed(below);
    node->ascent = MEClampFixed(above);
    node->onBaseline = 1;
}

void HandleSubstitution(MENode* node, int32_t action)
{
    SetFont(kMETextFont);
    const MEFixed s = S() / 2;
    MENode* e = Child(node, 0);
    MENode* lower = Child(node, 1);
    MENode* upper = Child(node, 2);
    const MEFixed bar = LW() + 3 * HU() * 100;
    if (action == kMEMeasure) {
        // Without a lower part only the expression and the bar are laid out, and the expression
        // decides the kind of baseline.
        if (!e || !lower) {
            PlaceSingleChild(node, 0, 0, bar, VU() * 100);
            if (e)
                node->onBaseline = e->onBaseline;
            return;
        }
        const MEFixed le = ExtentOf(lower);
        e->dx = 0;
        // The lower part rests on the bottom and overlaps the expression by s. With S() 20, a
        // lower extent of 16 and an expression 15 above and 5 below its baseline, the expression
        // is raised by 6, the descent is 11 and the ascent 15.
        e->dy = s - le;
        lower->dx = MEClampFixed(int64_t{e->width} + bar);
        lower->dy = 0;
        node->descent = MEClampFixed(int64_t{le} + e->descent - s);
        if (!upper) {
            node->width = MEClampFixed(int64_t{e->width} + lower->width + bar);
            node->ascent = e->ascent;
        } else {
            upper->dx = lower->dx;
            // The upper part overlaps the expression's top by the same s. In the example above its
            // dy is 20 - 16 - 20 = -16.
            upper->dy = MEClampFixed(2 * int64_t{s} - le - e->descent - e->ascent);
            node->width = MEClampFixed(int64_t{e->width} + std::max(lower->width, upper->width) + bar);
            node->ascent = MEClampFixed(int64_t{ExtentOf(upper)} + e->ascent - s);
        }
        for (int32_t i = 3; i < node->childCount; ++i)
            node->children[i]->dx = node->children[i]->dy = 0;
        node->onBaseline = e->onBaseline;
        return;
    }
    if (!e)
        return;
    const MEFixed x = node->left + e->width + 2 * HU() * 100;
    MEMoveTo(x, node->bottom - VU() * 100 - (lower ? lower->descent : 0));
    int64_t up = int64_t{e->ascent} + e->descent - VU() * 100;
    // With a lower part the stroke starts above that part's descent and ends 100 units below the
    // expression's top. An upper part does not lengthen it.
    if (lower)
        up += int64_t{lower->ascent} - s - VU() * 100;
    PenLine(0, -MEClampFixed(up));
}

// --- Conditionals.

void MEDrawLeftBrace(MEFixed x, MEFixed y, MEFixed above, MEFixed below)
{
    // y is a baseline, and both ends are moved up by S() / 2, so equal values of above and below
    // centre the brace S() / 2 over it. The font is left on the symbol font for the caller.
    SetFont(kMESymbolFont);
    constexpr char32_t top = 236, middle = 237, bottom = 238, extension = 239;
    const int64_t spanTop = int64_t{y} - above - S() / 2;
    const int64_t spanBottom = int64_t{y} + below - S() / 2;
    const int64_t span = spanBottom - spanTop;
    // The former state is restored at the end, so no early return may be added in between.
    const bool previousCopy = SetDrawingPen(false);
    // A piece drawn with its box's bottom at yb: its baseline is its depth above that.
    const auto piece = [x](char32_t c, int64_t boxBottom) { DrawGlyphAt(c, x, MEClampFixed(boxBottom - GlyphDepth(c))); };
    const int64_t mid = (spanTop + spanBottom) / 2;
    // When the span is shorter than the middle piece, that piece alone is drawn, centred on the
    // span.
    if (span < GlyphHeight(middle)) {
        piece(middle, mid + GlyphHeight(middle) / 2);
    } else {
        piece(bottom, spanBottom);
        piece(top, spanTop + GlyphHeight(top));
        piece(middle, mid + GlyphHeight(middle) / 2);
        // The lower bound keeps both loops advancing even if the font reports no height for the
        // extension glyph.
        const MEFixed step = std::max<MEFixed>(GlyphHeight(extension), kMEFixedOne);
        // Extensions fill the gaps below and above the middle piece.
        const int64_t middleTop = mid - GlyphHeight(middle) / 2, middleBottom = mid + GlyphHeight(middle) / 2;
        // The last piece is pulled back to end at the middle piece and overlaps its neighbour
        // instead. From 100 down to 70 in steps of 12 the pieces have their bottoms at 100, 88 and
        // 82. The upper loop mirrors this.
        for (int64_t b = spanBottom - GlyphHeight(bottom); b > middleBottom; b -= step)
            piece(extension, std::max(b, middleBottom + step));
        for (int64_t t = spanTop + GlyphHeight(top); t < middleTop; t += step)
            piece(extension, std::min(t + step, middleTop));
    }
    SetDrawingPen(previousCopy);
}

void HandleIf(MENode* node, int32_t action)
{
    SetFont(kMETextFont);
    const std::string word = DisplayWord(kMEIf);
    const MEFixed g = 2 * HU() * 100;
    // j is the room kept between the condition and the branches, where the brace is drawn.
    const MEFixed j = GlyphWidth(U'{') + HU() * 309 - 2 * HU() * 100;
    MENode* head = Child(node, 0);
    MENode* a = Child(node, 1);
    MENode* b = Child(node, 2);
    // With any of the three operands missing the node is set like a plain function, and only its
    // first operand is placed.
    if (!head || !a || !b) {
        SelectFunctionFont();
        return LayoutFunctionWord(node, action, word, 0, MEFunctionNameColour());
    }
    if (action == kMEMeasure) {
        const MEFixed w = WordWidth(word);
        const int64_t e = int64_t{ExtentOf(a)} + ExtentOf(b);
        const MEFixed axis = AxisHeight();
        // The two branches are stacked around the axis, half their height on either side, unless
        // the condition reaches further up or down.
        node->ascent = MEClampFixed(std::max<int64_t>(e / 2 + axis, head->ascent));
        node->descent = MEClampFixed(std::max<int64_t>(e / 2 - axis, head->descent));
        // The word itself is drawn at the left edge, so g becomes the space between it and the
        // condition.
        head->dx = g + w;
        head->dy = head->descent - node->descent;
        const MEFixed x1 = MEClampFixed(int64_t{g} + w + g + head->width + j);
        a->dx = b->dx = x1;
        const MEFixed k = MEClampFixed(std::max<int64_t>(0, head->descent - e / 2));
        b->dy = -k;
        a->dy = MEClampFixed(-int64_t{k} - b->descent - b->ascent);
        node->width = MEClampFixed(int64_t{x1} + std::max(a->width, b->width));
        node->onBaseline = 1;
        return;
    }
    DrawColouredWord(word, node->left, Baseline(head), MEFunctionNameColour());
    // The S() / 2 taken from one value and added to the other cancels the shift in
    // MEDrawLeftBrace. With S() 20, ascent 30 and descent 12 it passes 20 and 22, and the brace
    // runs from 30 above the baseline to 12 below, the node's full height.
    MEDrawLeftBrace(a->left - 5 * HU() * 100, Baseline(head), node->ascent - S() / 2, S() / 2 + node->descent);
}

void HandleSwitch(MENode* node, int32_t action)
{
    SetFont(kMETextFont);
    const std::string word = DisplayWord(kMESwitch);
    const std::string elseWord = MEClientCallbacks::Get().GetKeywordText("switch", "else");
    const std::string colon = " : ";
    const MEFixed g = 2 * HU() * 100;
    const MEFixed j = GlyphWidth(U'{') + HU() * 309 - 2 * HU() * 100;
    // The children are the head, then condition and value by turns, then the fallback. Six
    // children make two pairs at 1, 2 and 3, 4 with the fallback at 5; two children make none.
    const int32_t pairs = (node->childCount - 2) / 2;
    MENode* head = Child(node, 0);
    // An odd count leaves a condition without a value, so no fallback is recognised and the node
    // falls back to the plain function form.
    MENode* fallback = node->childCount >= 2 && node->childCount % 2 == 0 ? node->children[node->childCount - 1] : nullptr;
    if (!head || !fallback) {
        SelectFunctionFont();
        return LayoutFunctionWord(node, action, word, 0, MEFunctionNameColour());
    }
    const MEFixed s = WordWidth(colon);
    if (action == kMEMeasure) {
        const MEFixed w = WordWidth(word);
        // The "else" word takes part in the width of the left column although it is no node, so
        // that its colon lines up with the others.
        MEFixed l = WordWidth(elseWord), r = fallback->width;
        int64_t total = ExtentOf(fallback);
        for (int32_t i = 0; i < pairs; ++i) {
            const MENode* c = node->children[1 + 2 * i];
            const MENode* v = node->children[2 + 2 * i];
            l = std::max(l, c->width);
            r = std::max(r, v->width);
            total += int64_t{std::max(c->descent, v->descent)} + std::max(c->ascent, v->ascent);
        }
        const MEFixed t = MEClampFixed(total);
        // The rows are centred S() / 2 above the baseline, the same centre that MEDrawLeftBrace
        // uses.
        node->ascent = MEClampFixed(std::max<int64_t>((int64_t{t} + S()) / 2, head->ascent));
        node->descent = MEClampFixed(std::max<int64_t>((int64_t{t} - S()) / 2, head->descent));
        head->dx = g + w;
        head->dy = head->descent - node->descent;
        const MEFixed x1 = MEClampFixed(int64_t{g} + w + g + head->width + j);
        const MEFixed x2 = MEClampFixed(int64_t{x1} + l + s);
        const MEFixed k = MEClampFixed(std::max<int64_t>(0, head->descent - t / 2));
        fallback->dx = x2;
        fallback->dy = -k;
        int64_t stacked = int64_t{k} + ExtentOf(fallback);
        // The fallback is the bottom row, and the pairs are stacked on it from the last to the
        // first.
        for (int32_t i = pairs - 1; i >= 0; --i) {
            MENode* c = node->children[1 + 2 * i];
            MENode* v = node->children[2 + 2 * i];
            // rowBottom is the height of the row's baseline above the node's bottom. With 20
            // already stacked and descents of 3 and 5 it is 25, so the offsets are -22 and -20 and
            // both cells stand on one baseline.
            const int64_t rowBottom = int64_t{std::max(c->descent, v->descent)} + stacked;
            c->dx = x1;
            v->dx = x2;
            c->dy = MEClampFixed(int64_t{c->descent} - rowBottom);
            v->dy = MEClampFixed(int64_t{v->descent} - rowBottom);
            stacked += int64_t{std::max(c->descent, v->descent)} + std::max(c->ascent, v->ascent);
        }
        node->width = MEClampFixed(int64_t{x1} + l + s + r);
        node->onBaseline = 1;
        return;
    }
    DrawColouredWord(word, node->left, Baseline(head), MEFunctionNameColour());
    // The "else" word has no stored position, so this repeats the sum for x1 in the measure; a
    // change to either must be made in both.
    const MEFixed leftColumn = MEClampFixed(int64_t{node->left} + g + WordWidth(word) + g + head->width + j);
    int64_t rows = ExtentOf(fallback);
    for (int32_t i = 0; i < pairs; ++i) {
        const MENode* c = node->children[1 + 2 * i];
        const MENode* v = node->children[2 + 2 * i];
        // The measure left exactly s in front of the value column, which makes the colons stand in
        // one column.
        DrawWordAt(colon, v->left - s, Baseline(v));
        rows += int64_t{std::max(c->descent, v->descent)} + std::max(c->ascent, v->ascent);
    }
    DrawColouredWord(elseWord, leftColumn, Baseline(fallback), MEFunctionNameColour());
    DrawWordAt(colon, fallback->left - s, Baseline(fallback));
    // Half the rows' height goes to each side, so the brace spans the rows alone even when the
    // head is taller.
    MEDrawLeftBrace(leftColumn - 4 * HU() * 100, Baseline(head), MEClampFixed(rows / 2), MEClampFixed(rows / 2));
}

/*
 * Measures, wraps, draws and highlights trees of styled math text. Layout runs from the children
 * upward: LayoutNode visits dirty nodes, and Arrange turns the children's boxes into the parent's
 * box and stores each child's h and v. Wrapping happens inside that pass and may replace lines, so
 * pointers to them do not outlast a layout. DrawTree and HighlightRange bring the layout up to
 * date, then walk down adding up the stored offsets. A walk carries the port and the inherited
 * style, which has to be put back after a child that changed it. Position counts made in layout
 * and the child offsets in Hilite must agree.
 */
#include "qel_UMFSLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// One flag for all trees. It is read when a lines node is arranged, so a change shows up at the
// next layout of that node.
bool gWrapping = true;

// The measurements a parent depends on. Arrange compares them before and after, so a field added
// to the node that affects its parent's layout belongs here too.
struct SBox {
    int32_t width, overhang, ascent, descent, positions;
    bool operator==(const SBox&) const = default;
};

SBox BoxOf(const qel_SMFSNode* node)
{
    return SBox{node->width, node->overhang, node->ascent, node->descent, node->positions};
}

// These kinds give a child a style of its own, so LayoutNode merges ChildStyle into the walk
// before descending.
bool HasChildStyle(const qel_SMFSNode* node) { return node->kind == kMFSStyled || IsMFSScript(node->kind); }

// Saturates instead of wrapping round: an offset of 40000 becomes 32767, which keeps a very long
// row to the right rather than throwing it to a negative place.
int16_t Clamp16(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)); }

// The size after the script level is taken into account; the port style, the bar thickness and the
// decorations all start from it.
int32_t EffectiveSize(const qel_SMFSStyle& style)
{
    return EffectiveMFSSize(style[qel_SMFSStyle::kSize], style[qel_SMFSStyle::kLevel]);
}

// Leading or trailing edge: 1 text, 0 structure, with the caret ascent there.
int EdgeInfo(const qel_SMFSNode* node, bool leading, int32_t& offset, int32_t& caretAscent)
{
    // Leaves answer for themselves, while lines and fractions count as structure. Other kinds pass
    // the question down to a child, and a container without one counts as text with its own caret
    // ascent.
    switch (node->kind) {
    case kMFSText:
    case kMFSSymbol:
    case kMFSSlot:
    case kMFSForeign:
    case kMFSExternal:
        caretAscent = node->caretAscent;
        return 1;
    case kMFSLines:
    case kMFSFraction:
        caretAscent = node->caretAscent;
        return 0;
    case kMFSSuper:
    case kMFSSub:
        if (node->firstChild == nullptr)
            break;
        // A script's trailing edge is that of its base, not of the raised or lowered part, so what
        // follows lines up with the base.
        if (!leading)
            offset += node->firstChild->v;
        return EdgeInfo(node->firstChild, leading, offset, caretAscent);
    case kMFSChoice:
        // selected counts from 1, and 0 or a number past altCount means there is no alternative to
        // ask.
        if (node->selected >= 1 && node->selected <= node->altCount && node->alts[node->selected - 1].tree)
            return EdgeInfo(node->alts[node->selected - 1].tree, leading, offset, caretAscent);
        break;
    default: {
        const qel_SMFSNode* child = leading ? node->firstChild : LastChild(node);
        if (child == nullptr)
            break;
        if (!leading)
            offset += child->v;
        return EdgeInfo(child, leading, offset, caretAscent);
    }
    }
    caretAscent = node->caretAscent;
    return 1;
}

// Sets the items side by side and picks a height for each. s is the raise of the current item
// above the row's baseline; since v grows downward, it is stored as -s. A structure after text is
// lifted by half the text's caret ascent, so that its middle meets the middle of the text. With
// text of caret ascent 12, a fraction, and the same text again, the v values are 0, -6 and 0.
void ArrangeRow(qel_SMFSNode* row)
{
    int32_t x = 0;
    int32_t s = 0;
    int32_t p = 0;
    // The row starts as if text of no height came before it, so a leading structure stays at 0.
    // Text after it then drops by half its own ascent: a fraction followed by text of ascent 12
    // gives v values of 0 and 6.
    int k = 1;
    // Starting from the smallest value rather than 0 lets a row of items with negative extents
    // keep them; a row without items falls back to 0 below.
    int32_t ascent = INT32_MIN;
    int32_t descent = INT32_MIN;
    int32_t positions = 0;
    const qel_SMFSNode* last = nullptr;
    for (qel_SMFSNode* item = row->firstChild; item; item = item->next) {
        int32_t offset = 0;
        int32_t a = 0;
        const int e = EdgeInfo(item, true, offset, a);
        if (e == 0 && k == 1)
            s += p;
        if (e == 1 && k == 0)
            s -= a / 2;
        k = e;
        if (k == 1)
            p = a / 2;
        item->h = Clamp16(x);
        item->v = Clamp16(-s);
        x += item->width;
        // Extents are measured from the row's baseline, so a raise adds to an item's ascent and
        // takes the same amount from its descent.
        ascent = std::max(ascent, s + item->ascent);
        descent = std::max(descent, item->descent - s);
        positions += item->positions;
        s -= offset;
        last = item;
    }
    row->width = x;
    row->ascent = ascent == INT32_MIN ? 0 : ascent;
    row->descent = descent == INT32_MIN ? 0 : descent;
    row->caretAscent = row->ascent;
    row->overhang = last ? last->overhang : 0;
    row->positions = positions;
}

// Stacks the lines, wrapping them first when a positive wrap width is set. The node's baseline is
// that of its first line. Two lines with ascent and descent 10, 3 and 12, 4 put the second
// baseline at 3 + 12 = 15 and give the node ascent 10 and descent 19.
void ArrangeLines(qel_SMFSNode* lines, qel_SMFSWalk& walk)
{
    int32_t w = lines->wrapWidth;
    bool wrapped = false;
    if (w > 0 && gWrapping) {
        Rewrap(lines, walk);
        // Rewrap may have widened the wrap for a line that could not be split, so the width is
        // read again before it is used for the box and the alignment.
        w = lines->wrapWidth;
        wrapped = true;
    }
    if (!wrapped)
        for (qel_SMFSNode* line = lines->firstChild; line; line = line->next)
            if (line->dirty != 0)
                LayoutNode(line, walk);
    const qel_SMFSNode* first = lines->firstChild;
    int32_t width = w > 0 ? w : 0;
    int32_t widest = 0;
    int32_t widestOverhang = 0;
    int32_t total = 0;
    int32_t positions = 0;
    int32_t count = 0;
    for (const qel_SMFSNode* line = first; line; line = line->next) {
        total += line->ascent + line->descent;
        positions += line->positions;
        if (line->width > widest) {
            widest = line->width;
            widestOverhang = line->overhang;
        }
        ++count;
    }
    lines->ascent = lines->caretAscent = first ? first->ascent : 0;
    lines->descent = total - lines->ascent;
    // The widest line's overhang sticks out of the box only when that line fills it; in a wider
    // box it falls into the free space.
    lines->overhang = widest >= width ? widestOverhang : 0;
    width = std::max(width, widest);
    lines->width = width;
    // A line break takes one position, just as the character it stands for does. "ab cd" has 5
    // positions in one line and 2 + 1 + 2 when broken at the space, so wrapping there leaves later
    // positions where they were.
    lines->positions = positions + (count > 0 ? count - 1 : 0);
    lines->childCount = count;
    // A wrap width of -1 is settled by the first layout with wrapping on. The extra 1 is needed
    // because a line must be narrower than the wrap width; with the bare width, the widest line
    // would count as too long the next time.
    if (lines->wrapWidth == -1 && gWrapping)
        lines->wrapWidth = width + 1;
    int32_t baseline = 0;
    const qel_SMFSNode* previous = nullptr;
    for (qel_SMFSNode* line = lines->firstChild; line; line = line->next) {
        if (previous != nullptr)
            baseline += previous->descent + line->ascent;
        line->v = Clamp16(baseline);
        // Alignment shifts lines within the box width, which is the wrap width or the widest line,
        // whichever is larger.
        switch (lines->alignment) {
        case kMFSAlignCenter: line->h = Clamp16((width - line->width) / 2); break;
        case kMFSAlignRight: line->h = Clamp16(width - line->width); break;
        default: line->h = 0; break;
        }
        previous = line;
    }
}

char OpeningOf(int32_t kind) { return kind == kMFSBrackets ? '[' : kind == kMFSBraces ? '{' : '('; }
char ClosingOf(int32_t kind) { return kind == kMFSBrackets ? ']' : kind == kMFSBraces ? '}' : ')'; }

// Sizes the signs around the content and then places the content after the left one. Bars and
// radicals are computed from the content's height alone, while brackets are measured through the
// port.
void ArrangeEnclosure(qel_SMFSNode* node, qel_SMFSWalk& walk)
{
    qel_SMFSNode* content = node->firstChild;
    const int32_t ca = content ? content->ascent : 0;
    const int32_t cd = content ? content->descent : 0;
    // The overhang is counted in, so that slanted content does not run into the closing sign.
    const int32_t cw = content ? content->width + content->overhang : 0;
    int32_t openWidth = 0;
    int32_t closeWidth = 0;
    if (node->kind == kMFSBars || node->kind == kMFSRadical) {
        const int32_t H = ca + cd;
        // t is the content height over 80, rounded, and at least 1; it serves as the spacing unit.
        // A height of 200 gives t = 3, i = 206, a bar width of 5 and a serif of 3.
        const int32_t t = H + 40 >= 80 ? (H + 40) / 80 : 1;
        const int32_t i = H + 2 * t;
        node->unit = t;
        node->drawMode = 0;
        node->barWidth = i + 20 >= 40 ? (i + 20) / 40 : 1;
        node->serif = i + 25 >= 70 ? (i + 25) / 70 : 1;
        node->glyphAscent = ca;
        node->glyphDescent = cd;
        if (node->kind == kMFSBars) {
            // With t = 3 and a bar width of 5 a side takes 17. DrawEnclosure insets the bar by 2 *
            // t, which leaves the same gap between bar and content. The box gains 2 * t above and
            // below, of which the bar fills half.
            openWidth = closeWidth = node->barWidth + 4 * t;
            node->ascent = node->caretAscent = ca + 2 * t;
            node->descent = cd + 2 * t;
            node->signHeight = i;
        } else {
            openWidth = 2 * t + i / 2;
            closeWidth = 2 * t;
            node->ascent = node->caretAscent = ca + 2 * t + node->serif;
            node->descent = cd;
            node->signHeight = node->serif / 2 + i;
        }
    } else {
        // The font's height is asked of the port, which answers for the style it was last given,
        // so the node's own style has to be in place first.
        ApplyMFSStyle(walk);
        int32_t fa = 0;
        int32_t fd = 0;
        walk.port->GetFontInfo(fa, fd);
        const char open = OpeningOf(node->kind);
        const char close = ClosingOf(node->kind);
        // Content exactly as tall as the font gets ordinary bracket characters; any other height
        // gets a pair scaled to it. The choice is kept in drawMode for DrawEnclosure.
        if (ca == fa && cd == fd) {
            node->drawMode = 1;
            openWidth = walk.port->SymbolWidth(static_cast<unsigned char>(open), fa);
            closeWidth = walk.port->SymbolWidth(static_cast<unsigned char>(close), fa);
            node->ascent = node->caretAscent = fa;
            node->descent = fd;
            node->glyphAscent = fa;
            node->glyphDescent = fd;
        } else {
            node->drawMode = 2;
            const qel_SMFSBracketMetrics m = walk.port->MeasureScaledBracketPair(open, close, ca + cd);
            openWidth = m.openWidth;
            closeWidth = m.closeWidth;
            node->glyphAscent = m.ascent;
            node->glyphDescent = m.descent;
            node->ascent = node->caretAscent = ca;
            node->descent = cd;
            // Where the scaled glyphs are taller than the content, the box grows to hold them, and
            // the odd unit goes below: an excess of 5 adds 2 to the ascent and 3 to the descent.
            const int32_t f = m.ascent + m.descent - (ca + cd);
            if (f > 0) {
                node->ascent += f / 2;
                node->caretAscent += f / 2;
                node->descent += f - f / 2;
            }
        }
        // Both sides take the wider width, which keeps the content centred between the brackets.
        const int32_t wider = std::max(openWidth, closeWidth);
        openWidth = closeWidth = wider;
    }
    node->leftWidth = openWidth;
    node->rightWidth = closeWidth;
    node->width = cw + openWidth + closeWidth;
    node->overhang = 0;
    if (content != nullptr) {
        content->v = 0;
        content->h = Clamp16(openWidth);
    }
    // One position for the opening sign and one for the closing sign, so the content starts at
    // offset 1, as Hilite assumes. An empty enclosure still has 2.
    node->positions = (content ? content->positions : 0) + 2;
}

// Stacks numerator and denominator about a bar that lies on the baseline. A missing part counts as
// an empty box, so the node still gets a size.
void ArrangeFraction(qel_SMFSNode* node, const qel_SMFSWalk& walk)
{
    const qel_SMFSLayoutConstants& k = GetMFSLayoutConstants();
    qel_SMFSNode* n = node->firstChild;
    qel_SMFSNode* d = n ? n->next : nullptr;
    const int32_t size = EffectiveSize(walk.style);
    // Small sizes take the fixed thin bar. From 25 up the bar is a twelfth of the size, so 36
    // gives 3.
    const int32_t thickness = size < 25 ? k.thinBar : size / 12;
    node->thickness = thickness;
    const int32_t na = n ? n->ascent : 0, nd = n ? n->descent : 0;
    const int32_t da = d ? d->ascent : 0, dd = d ? d->descent : 0;
    // The bar's thickness is split around the baseline with the odd unit below: 3 becomes 1 above
    // and 2 below. The children's v values and the bar drawn by DrawNode use the same split, so
    // all three have to change together.
    node->ascent = node->caretAscent = na + nd + k.gap + thickness / 2;
    node->descent = k.gap + da + dd + (thickness + 1) / 2;
    const int32_t g = std::max(n ? n->width + n->overhang : 0, d ? d->width + d->overhang : 0);
    // Extra length of the bar on either side: a thirty-second of the wider part from 64 up, else
    // 2. A part 160 wide gives 5.
    const int32_t e = g >= 64 ? (g >> 5) : 2;
    node->extraSide = e;
    node->width = g + 2 * k.sideMargin + 2 * e;
    node->overhang = 0;
    if (n != nullptr) {
        n->v = Clamp16(-(k.gap + thickness / 2 + nd));
        n->h = Clamp16((node->width - n->width) / 2);
    }
    if (d != nullptr) {
        d->v = Clamp16((thickness + 1) / 2 + k.gap + da);
        d->h = Clamp16((node->width - d->width) / 2);
    }
    // Three positions besides the contents: before the numerator, between the parts and after the
    // denominator. With 2 and 1 positions inside, the total is 6 and the denominator starts at
    // offset 4.
    node->positions = (n ? n->positions : 0) + (d ? d->positions : 0) + 3;
}

// Places a raised or lowered part to the right of its base. r is the height of the script's
// baseline above that of the base, negative for a subscript, and is stored as v = -r.
void ArrangeScript(qel_SMFSNode* node)
{
    qel_SMFSNode* b = node->firstChild;
    qel_SMFSNode* s = b ? b->next : nullptr;
    // An incomplete script takes the box of whatever base it has, and keeps the two positions of a
    // complete one.
    if (b == nullptr || s == nullptr) {
        node->width = b ? b->width : 0;
        node->ascent = node->caretAscent = b ? b->ascent : 0;
        node->descent = b ? b->descent : 0;
        node->positions = (b ? b->positions : 0) + 2;
        return;
    }
    int32_t r;
    if (node->kind == kMFSSuper) {
        // The raise starts at 3/7 of the base's ascent, grows until the script's top reaches the
        // base's top, and is at least the script's descent so that its bottom stays off the
        // baseline. A base ascent of 14 gives 6; a script ascent of 7 would then end at 13, so r
        // becomes 7.
        r = (3 * b->ascent) / 7;
        if (s->ascent + r < b->ascent)
            r = b->ascent - s->ascent;
        if (r < s->descent)
            r = s->descent;
    } else {
        // The script's top starts at half the base's ascent, and the script is lowered further if
        // its bottom would end above the base's. With base 14 and 4 and script 8 and 2, r starts
        // at -1, which puts the bottom at 3 below the baseline; it becomes -2 to reach 4.
        r = b->ascent / 2 - s->ascent;
        if (r - s->descent > -b->descent)
            r = s->descent - b->descent;
    }
    node->ascent = node->caretAscent = std::max(s->ascent + r, b->ascent);
    node->descent = std::max(b->descent, s->descent - r);
    node->width = b->width + s->width;
    node->overhang = s->overhang;
    b->v = 0;
    b->h = 0;
    s->v = Clamp16(-r);
    s->h = Clamp16(b->width);
    node->positions = b->positions + s->positions + 2;
}

// Measures a node without children in the walk's style. Kinds other than text and symbols get the
// font's height but no width and no positions.
void ArrangeLeaf(qel_SMFSNode* node, qel_SMFSWalk& walk)
{
    ApplyMFSStyle(walk);
    int32_t a = 0;
    int32_t d = 0;
    walk.port->GetFontInfo(a, d);
    node->ascent = node->caretAscent = a;
    node->descent = d;
    const bool italic = walk.style[qel_SMFSStyle::kItalic] >= 2;
    if (node->kind == kMFSSymbol) {
        node->width = walk.port->SymbolWidth(node->code, a);
        node->overhang = italic ? a / 8 + 1 : 0;
        node->positions = 1;
    } else {
        const bool hasText = node->kind == kMFSText && node->length > 0;
        node->width = hasText ? walk.port->TextWidth(node->Text()) : 0;
        node->overhang = italic && hasText ? a / 8 + 1 : 0;
        // Positions count characters, not bytes, so they differ from length where a character
        // takes several bytes.
        node->positions = node->kind == kMFSText ? MFSCharCount(node->Text()) : 0;
    }
    const int32_t decoration = walk.style[qel_SMFSStyle::kOver];
    // The room for a decoration is added after caretAscent was set, so the box grows while the
    // caret and the row alignment stay those of the bare text.
    if ((node->kind == kMFSText || node->kind == kMFSSymbol) && decoration >= 2 && decoration <= 6)
        node->ascent += MFSDecorationRoom(decoration, EffectiveSize(walk.style), node->width);
}

// Takes on the box of the selected alternative, or a box of zeros when there is none. Whatever the
// alternative holds, the node is a single position to the outside.
void ArrangeChoice(qel_SMFSNode* node, qel_SMFSWalk& walk)
{
    qel_SMFSNode* alt = nullptr;
    if (node->selected >= 1 && node->selected <= node->altCount)
        alt = node->alts[node->selected - 1].tree;
    if (alt == nullptr) {
        node->width = node->overhang = node->ascent = node->descent = node->caretAscent = 0;
    } else {
        // The alternative is measured afresh here because it inherits the style of the walk, which
        // may have changed since it was last laid out. Clearing needsLayout keeps DrawNode from
        // doing the work again.
        MarkSubtreeDirty(alt);
        LayoutNode(alt, walk);
        node->alts[node->selected - 1].needsLayout = false;
        node->width = alt->width;
        node->overhang = alt->overhang;
        node->ascent = alt->ascent;
        node->caretAscent = alt->caretAscent;
        node->descent = alt->descent;
        alt->v = alt->h = 0;
    }
    node->positions = 1;
}

// Recomputes one node from children that are already laid out (lines and choices lay out their
// own), and answers whether its box changed, which tells the parent whether it has to be arranged
// again.
bool Arrange(qel_SMFSNode* node, qel_SMFSWalk& walk)
{
    const SBox before = BoxOf(node);
    switch (node->kind) {
    case kMFSRow: ArrangeRow(node); break;
    case kMFSLines: ArrangeLines(node, walk); break;
    case kMFSParens:
    case kMFSBrackets:
    case kMFSBraces:
    case kMFSBars:
    case kMFSRadical: ArrangeEnclosure(node, walk); break;
    case kMFSFraction: ArrangeFraction(node, walk); break;
    case kMFSSuper:
    case kMFSSub: ArrangeScript(node); break;
    case kMFSStyled: {
        qel_SMFSNode* child = node->firstChild;
        node->width = child ? child->width : 0;
        node->overhang = child ? child->overhang : 0;
        node->ascent = child ? child->ascent : 0;
        node->caretAscent = child ? child->caretAscent : 0;
        node->descent = child ? child->descent : 0;
        node->positions = child ? child->positions : 0;
        if (child != nullptr)
            child->v = child->h = 0;
        break;
    }
    case kMFSChoice: ArrangeChoice(node, walk); break;
    default: ArrangeLeaf(node, walk); break;
    }
    return !(before == BoxOf(node));
}

// ---- wrapping ----

bool IsBreakChar(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Stands for the empty side of a split, so that a line made from nothing still has a node to
// measure and to put the caret in.
qel_SMFSNode* WrapSlot()
{
    return CreateNode(kMFSSlot, nullptr, kMFSWrapSlotTag);
}

qel_SMFSNode* TextPiece(std::string_view bytes)
{
    return bytes.empty() ? WrapSlot() : CreateTextNode(bytes, nullptr);
}

// Splits copies of the content at a break character and leaves node as it was. With preferLast it
// takes the last break that starts before width, otherwise the first one at or past it. The break
// character goes into breakChar and is in neither half. On success the caller owns first and
// second; on failure neither holds anything to free. Declared here because rows and groups split
// their children through it.
bool SplitNode(const qel_SMFSNode* node, int32_t width, bool preferLast, qel_SMFSWalk& walk, qel_SMFSNode*& first,
               qel_SMFSNode*& second, uint8_t& breakChar);

// With characters 10 wide, "ab cd ef" has breaks at 20 and 50. A width of 55 with preferLast gives
// "ab cd" and "ef"; a width of 50 gives "ab" and "cd ef", since the limit itself does not fit.
// Without preferLast, 50 picks the break at 50.
bool SplitText(const qel_SMFSNode* node, int32_t width, bool preferLast, qel_SMFSWalk& walk, qel_SMFSNode*& first,
               qel_SMFSNode*& second, uint8_t& breakChar)
{
    const std::string_view text = node->Text();
    ApplyMFSStyle(walk);
    size_t chosen = std::string_view::npos;
    // The width before each candidate grows by the piece since the previous one, so a
    // long run is measured once rather than once per candidate.
    int32_t before = 0;
    size_t measured = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsBreakChar(text[i]))
            continue;
        before += walk.port->TextWidth(text.substr(measured, i - measured));
        measured = i;
        if (preferLast) {
            if (before < width)
                chosen = i;
            else
                break;
        } else if (before >= width) {
            chosen = i;
            break;
        }
    }
    if (chosen == std::string_view::npos)
        return false;
    first = TextPiece(text.substr(0, chosen));
    // One break character is dropped; further spaces next to it stay in the text of the halves.
    second = TextPiece(text.substr(chosen + 1));
    if (first == nullptr || second == nullptr) {
        FreeTree(first);
        FreeTree(second);
        first = second = nullptr;
        return false;
    }
    breakChar = static_cast<uint8_t>(text[chosen]);
    return true;
}

// Finds the item in which the width runs out, splits that one, and shares copies of the others
// between two new rows. An empty row cannot be split.
bool SplitRow(const qel_SMFSNode* row, int32_t width, bool preferLast, qel_SMFSWalk& walk, qel_SMFSNode*& first,
              qel_SMFSNode*& second, uint8_t& breakChar)
{
    const int32_t count = CountChildren(row);
    int32_t reached = count - 1;
    int32_t remaining = width;
    for (int32_t i = 0; i < count; ++i) {
        const qel_SMFSNode* item = ChildAt(row, i);
        // remaining is the width left inside the item. For items of 30, 40 and 50 and a width of
        // 80, the third is reached with 10 remaining.
        if (remaining <= item->width) {
            reached = i;
            break;
        }
        remaining -= item->width;
    }
    qel_SMFSNode* a = nullptr;
    qel_SMFSNode* b = nullptr;
    int32_t at = -1;
    if (reached >= 0 && SplitNode(ChildAt(row, reached), remaining, preferLast, walk, a, b, breakChar)) {
        at = reached;
    } else if (preferLast) {
        for (int32_t i = reached - 1; i >= 0 && at < 0; --i) {
            const qel_SMFSNode* item = ChildAt(row, i);
            // Items further left fit entirely, so one more than the item's width admits its last
            // break, even one at its very end.
            if (SplitNode(item, item->width + 1, true, walk, a, b, breakChar))
                at = i;
        }
    } else {
        for (int32_t i = reached + 1; i < count && at < 0; ++i)
            if (SplitNode(ChildAt(row, i), 0, false, walk, a, b, breakChar))
                at = i;
    }
    if (at < 0)
        return false;
    qel_SMFSNode* left = CreateNode(kMFSRow, nullptr, 0);
    qel_SMFSNode* right = CreateNode(kMFSRow, nullptr, 0);
    bool ok = left != nullptr && right != nullptr;
    for (int32_t i = 0; ok && i < count; ++i) {
        if (i == at) {
            AppendChild(left, a);
            AppendChild(right, b);
            // The halves belong to the new rows from here on; clearing the pointers keeps the
            // failure path from freeing them twice.
            a = b = nullptr;
            continue;
        }
        qel_SMFSNode* copy = CopyTree(ChildAt(row, i));
        ok = copy != nullptr;
        if (ok)
            AppendChild(i < at ? left : right, copy);
    }
    if (!ok) {
        FreeTree(a);
        FreeTree(b);
        FreeTree(left);
        FreeTree(right);
        return false;
    }
    first = left;
    second = right;
    return true;
}

bool SplitGroup(const qel_SMFSNode* group, int32_t width, bool preferLast, qel_SMFSWalk& walk, qel_SMFSNode*& first,
                qel_SMFSNode*& second, uint8_t& breakChar)
{
    if (group->firstChild == nullptr)
        return false;
    // The group's text has to be measured in the group's style. The caller's style is put back
    // before the result is looked at, so a failed split does not leave it changed.
    const qel_SMFSStyle saved = walk.style;
    walk.style = MergeMFSStyle(group->style, walk.style);
    qel_SMFSNode* a = nullptr;
    qel_SMFSNode* b = nullptr;
    const bool split = SplitNode(group->firstChild, width, preferLast, walk, a, b, breakChar);
    walk.style = saved;
    if (!split)
        return false;
    // Either half gets its own copy of the group node, so the style holds on both sides of the
    // break.
    qel_SMFSNode* ga = CopyNode(group);
    qel_SMFSNode* gb = CopyNode(group);
    if (ga == nullptr || gb == nullptr) {
        FreeTree(a);
        FreeTree(b);
        FreeTree(ga);
        FreeTree(gb);
        return false;
    }
    AppendChild(ga, a);
    AppendChild(gb, b);
    first = ga;
    second = gb;
    return true;
}

// Symbols, fractions, enclosures, scripts and choices have no break inside and move to another
// line whole.
bool SplitNode(const qel_SMFSNode* node, int32_t width, bool preferLast, qel_SMFSWalk& walk, qel_SMFSNode*& first,
               qel_SMFSNode*& second, uint8_t& breakChar)
{
    switch (node->kind) {
    case kMFSText: return SplitText(node, width, preferLast, walk, first, second, breakChar);
    case kMFSRow: return SplitRow(node, width, preferLast, walk, first, second, breakChar);
    case kMFSStyled: return SplitGroup(node, width, preferLast, walk, first, second, breakChar);
    default: return false;
    }
}

int32_t BreakCharWidth(uint8_t c, qel_SMFSWalk& walk)
{
    // Break code 0 is a fixed line end and 1 a soft break without a character, so neither takes up
    // room when lines are joined.
    if (c <= 1)
        return 0;
    ApplyMFSStyle(walk);
    const char text = static_cast<char>(c);
    return walk.port->TextWidth(std::string_view(&text, 1));
}

// Appends a line break's character (codes 0 and 1 have none) to row as text; false when
// the text cannot be made.
bool AppendBreakChar(qel_SMFSNode* row, uint8_t c)
{
    if (c <= 1)
        return true;
    const char text = static_cast<char>(c);
    return CreateTextNode(std::string_view(&text, 1), row) != nullptr;
}

// Puts the content of previous->next at the end of previous, with the break character
// between them; answers the node that stands where previous stood (null on failure).
qel_SMFSNode* JoinWithPrevious(qel_SMFSNode* lines, qel_SMFSNode* previous, int32_t i, qel_SMFSWalk& walk)
{
    qel_SMFSNode* line = previous->next;
    const uint8_t c = GetLineBreak(lines, i - 1);
    qel_SMFSNode* row = previous;
    // A previous line that is not a row is first put inside a new one, which takes its place among
    // the lines.
    if (row->kind != kMFSRow) {
        row = CreateNode(kMFSRow, nullptr, 0);
        if (row == nullptr)
            return nullptr;
        Wrap(previous, row);
    }
    if (!AppendBreakChar(row, c))
        return nullptr;
    Unlink(lines, line, nullptr);
    AppendChild(row, line);
    // The joined line's own following break moves up one entry, since the break before it has
    // become text. With lines A, B and C, joining B to A drops the break between them and leaves
    // B's break between A and C.
    const uint8_t entry = GetLineBreak(lines, i);
    RemoveLineBreak(lines, i);
    SetLineBreak(lines, i - 1, entry);
    // Tidying may answer another node than the row, so the caller must go on with the returned
    // one.
    qel_SMFSNode* joined = TidyTree(row, walk.style);
    LayoutNode(joined, walk);
    return joined;
}

// Puts piece in the line's place and frees the old line, so pointers to the old line are dead
// afterwards.
void ReplaceLine(qel_SMFSNode* lines, qel_SMFSNode* line, qel_SMFSNode* piece)
{
    Unlink(lines, line, piece);
    FreeTree(line);
}

// Puts piece at the front of line (wrapping it in a row) with c before its old content.
bool PrependToLine(qel_SMFSNode* lines, qel_SMFSNode* line, qel_SMFSNode* piece, uint8_t c, qel_SMFSWalk& walk)
{
    qel_SMFSNode* row = CreateNode(kMFSRow, nullptr, 0);
    if (row == nullptr)
        return false;
    // The row takes the line's place before the line is moved under it; appending first would
    // leave the list without a slot to put the row in.
    Unlink(lines, line, row);
    AppendChild(row, piece);
    AppendBreakChar(row, c);
    AppendChild(row, line);
    LayoutNode(TidyTree(row, walk.style), walk);
    return true;
}

} // namespace

// One shared, changeable set. Drawing and highlighting read it as well as layout, so after a
// change fractions already laid out need a new layout before their bar fits their parts again.
qel_SMFSLayoutConstants& GetMFSLayoutConstants()
{
    static qel_SMFSLayoutConstants constants;
    return constants;
}

// Translates style fields into what the port understands. For bold, italic and underline the value
// 2 means on; the width field uses 2 for condensed and 3 for extended.
qel_SMFSPortStyle MakeMFSPortStyle(const qel_SMFSStyle& style)
{
    qel_SMFSPortStyle port;
    port.font = style[qel_SMFSStyle::kFont];
    port.size = EffectiveSize(style);
    if (style[qel_SMFSStyle::kBold] == 2)
        port.face |= kMFSFaceBold;
    if (style[qel_SMFSStyle::kItalic] == 2)
        port.face |= kMFSFaceItalic;
    if (style[qel_SMFSStyle::kUnderline] == 2)
        port.face |= kMFSFaceUnderline;
    if (style[qel_SMFSStyle::kWidth] == 2)
        port.face |= kMFSFaceCondensed;
    else if (style[qel_SMFSStyle::kWidth] == 3)
        port.face |= kMFSFaceExtended;
    // The red field decides for all three channels whether a colour is set at all. Channels are
    // stored one higher than their value, so 1 is black and 256 is full: 256 becomes 255 * 256 =
    // 65280.
    if (style[qel_SMFSStyle::kRed] != 0) {
        port.hasColor = true;
        auto channel = [](int16_t v) { return static_cast<uint16_t>(std::clamp(v - 1, 0, 255) * 256); };
        port.red = channel(style[qel_SMFSStyle::kRed]);
        port.green = channel(style[qel_SMFSStyle::kGreen]);
        port.blue = channel(style[qel_SMFSStyle::kBlue]);
    }
    return port;
}

// The style is copied, so merging styles during a walk leaves the environment untouched.
qel_SMFSWalk MakeMFSWalk(const qel_SMFSEnvironment& environment)
{
    qel_SMFSWalk walk;
    walk.port = environment.port;
    walk.style = environment.style;
    walk.originV = environment.originV;
    walk.originH = environment.originH;
    return walk;
}

void ApplyMFSStyle(const qel_SMFSWalk& walk)
{
    if (walk.port != nullptr)
        walk.port->SetStyle(MakeMFSPortStyle(walk.style));
}

// Height to add above text for a decoration. At size 26 and width 40, c is 2: a bar needs 4, an
// arrow 17, an arc 2 + 8 + 1 = 11, and a hat 13, where half the size caps it.
int32_t MFSDecorationRoom(int32_t decoration, int32_t size, int32_t width)
{
    const int32_t c = size / 13;
    switch (decoration) {
    case kMFSOverBar: return c + 2;
    case kMFSOverArrow:
    case kMFSOverDoubleArrow: return 5 * c + 7;
    // The factor is (sqrt(2) - 1) / 2, the height of a quarter circle arc over a chord of length
    // 1.
    case kMFSOverArc: return c + static_cast<int32_t>(std::lround(width * 0.20710678118655)) + 1;
    case kMFSOverHat: return std::min(c + width / 4 + 1, static_cast<int32_t>(size * 0.5));
    default: return 0;
    }
}

// Answers the former setting so that a caller can put it back. It marks nothing dirty, so lines
// already laid out keep their breaks until they are laid out for another reason.
bool SetWrappingEnabled(bool on)
{
    const bool previous = gWrapping;
    gWrapping = on;
    return previous;
}

bool IsWrappingEnabled() { return gWrapping; }

// Brings a dirty subtree up to date and answers whether the parent has to be arranged again. A
// dirty value of 1 forces the node itself to be arranged; another nonzero value sends the walk
// into its children, and the node follows if one of their boxes changed. The walk needs a port.
bool LayoutNode(qel_SMFSNode* node, qel_SMFSWalk& walk)
{
    bool changed = node->dirty == 1;
    // Kinds with kMFSArrangesChildren skip this loop and are arranged whenever they are dirty.
    if (!MFSKindHas(node->kind, kMFSArrangesChildren)) {
        int32_t count = 0;
        for (qel_SMFSNode* c = node->firstChild; c; c = c->next) {
            ++count;
            if (c->dirty == 0)
                continue;
            if (HasChildStyle(node)) {
                const qel_SMFSStyle saved = walk.style;
                walk.style = MergeMFSStyle(ChildStyle(node, c), walk.style);
                ApplyMFSStyle(walk);
                changed |= LayoutNode(c, walk);
                // Siblings must start from the parent's style, not from what was merged for this
                // child.
                walk.style = saved;
            } else {
                changed |= LayoutNode(c, walk);
            }
        }
        // The children may have left their own style in the port, and arranging measures with it.
        ApplyMFSStyle(walk);
        // A different number of children means one was added or removed, which changes the box
        // even if the remaining children report nothing.
        if (count != node->childCount) {
            node->childCount = count;
        } else if (!changed && node->kind != kMFSChoice) {
            node->dirty = 0;
            return false;
        }
    } else if (node->dirty == 0) {
        return false;
    }
    const bool boxChanged = Arrange(node, walk);
    node->dirty = 0;
    return boxChanged || changed;
}

// Does nothing without a root or a port, or when the root is not dirty, so calling it before each
// use of the layout costs little.
void UpdateLayout(qel_SMFSNode* root, const qel_SMFSEnvironment& environment)
{
    if (root == nullptr || environment.port == nullptr)
        return;
    qel_SMFSWalk walk = MakeMFSWalk(environment);
    ApplyMFSStyle(walk);
    if (root->dirty != 0)
        LayoutNode(root, walk);
}

// SplitNode for a whole line, with both halves tidied. The outputs are cleared first, so they are
// null and 0 after a failure. The given line stays intact, and the caller puts the halves in its
// place.
bool SplitLine(const qel_SMFSNode* line, int32_t width, bool preferLast, qel_SMFSWalk& walk, qel_SMFSNode*& first,
               qel_SMFSNode*& second, uint8_t& breakChar)
{
    first = second = nullptr;
    breakChar = 0;
    if (!SplitNode(line, width, preferLast, walk, first, second, breakChar))
        return false;
    first = TidyTree(first, walk.style);
    second = TidyTree(second, walk.style);
    return true;
}

namespace {

// Pulls up whole lines while they fit after the previous one (line i - 1) in the width W;
// answers the line they were joined into.
qel_SMFSNode* PullUpWholeLines(qel_SMFSNode* lines, qel_SMFSNode* previous, int32_t i, int32_t W, qel_SMFSWalk& walk)
{
    // Break entry i - 1 lies between previous and the line after it, and 0 there forbids joining.
    // i does not move in the loop, because after a join the next line has taken over index i.
    while (previous != nullptr && GetLineBreak(lines, i - 1) != 0 && previous->next != nullptr) {
        qel_SMFSNode* line = previous->next;
        if (line->dirty != 0)
            LayoutNode(line, walk);
        const int32_t room = previous->width + BreakCharWidth(GetLineBreak(lines, i - 1), walk) + line->width;
        // A line must stay narrower than W. With W = 100, a previous line of 60 and a space of 5,
        // a line of 34 is pulled up and one of 35 is not.
        if (room >= W)
            break;
        qel_SMFSNode* joined = JoinWithPrevious(lines, previous, i, walk);
        if (joined == nullptr)
            break;
        previous = joined;
    }
    return previous;
}

// Pulls up the part of line i that fits after the previous one, joined by the break's
// character; previous becomes the joined line. Answers line i as it is then.
qel_SMFSNode* PullUpPart(qel_SMFSNode* lines, qel_SMFSNode*& previous, qel_SMFSNode* line, int32_t i, int32_t W,
                         qel_SMFSWalk& walk)
{
    const uint8_t c = GetLineBreak(lines, i - 1);
    // What is left after the previous line and the break character, which becomes visible text
    // again when the lines are joined.
    const int32_t room = W - previous->width - BreakCharWidth(c, walk);
    qel_SMFSNode* a = nullptr;
    qel_SMFSNode* b = nullptr;
    uint8_t split = 0;
    if (room <= 0 || !SplitLine(line, room, true, walk, a, b, split))
        return line;
    ReplaceLine(lines, line, b);
    qel_SMFSNode* row = CreateNode(kMFSRow, nullptr, 0);
    if (row != nullptr) {
        Unlink(lines, previous, row);
        AppendChild(row, previous);
        AppendBreakChar(row, c);
        AppendChild(row, a);
        // The old break character is back in the text, so the entry now records the character at
        // which the line was split.
        SetLineBreak(lines, i - 1, split);
        previous = TidyTree(row, walk.style);
        LayoutNode(previous, walk);
    } else {
        FreeTree(a);
    }
    // The old line was freed when b replaced it, so line i has to be read again from the list.
    line = previous->next;
    LayoutNode(line, walk);
    return line;
}

// Pushes down what does not fit of line i in the width W: onto the start of the next line
// when the break after it is soft, else into a new line of its own. Answers line i as it is
// then.
qel_SMFSNode* PushDownOverflow(qel_SMFSNode* lines, qel_SMFSNode* line, int32_t i, int32_t W, qel_SMFSWalk& walk)
{
    qel_SMFSNode* a = nullptr;
    qel_SMFSNode* b = nullptr;
    uint8_t split = 0;
    // Tries the last break that fits, then the first one beyond the width, which leaves the
    // smallest possible excess when nothing fits.
    if (!SplitLine(line, W, true, walk, a, b, split) && !SplitLine(line, W, false, walk, a, b, split))
        return line;
    // The break after the line has to be read before entry i is overwritten with the new split,
    // since it decides where the remainder goes.
    const uint8_t entry = GetLineBreak(lines, i);
    qel_SMFSNode* following = line->next;
    ReplaceLine(lines, line, a);
    if (entry != 0 && following != nullptr) {
        PrependToLine(lines, following, b, entry, walk);
    } else {
        // b becomes the line after a.
        b->parent = lines;
        b->next = a->next;
        // b is linked in by hand, so its next pointer must be set before a's is replaced, or the
        // lines after it would be lost.
        a->next = b;
        MarkDirty(b);
        // The remainder inherits the fixed line end. "aa bb" before a fixed break and "cc" becomes
        // "aa", a soft space, "bb", a fixed break, "cc".
        InsertLineBreak(lines, i + 1, 0);
    }
    SetLineBreak(lines, i, split);
    line = TidyTree(a, walk.style);
    LayoutNode(line, walk);
    MarkForTidy(lines);
    return line;
}

} // namespace

// Breaks the lines anew for the wrap width. Going down the list, it fills the previous line from
// the current one, first with whole lines and then with a part, and pushes down what is too long.
// Fixed breaks (entry 0) are kept as line ends.
void Rewrap(qel_SMFSNode* lines, qel_SMFSWalk& walk)
{
    if (lines->breaks == nullptr && !AllocLineBreaks(lines))
        return;
    // Each pass either joins, splits or moves on; the guard bounds pathological inputs.
    // Lines are followed by pointer (previous and the one after it), never by index.
    for (int restart = 0; restart < 8; ++restart) {
        // Read again for each pass, since the pass before may have widened it.
        const int32_t W = lines->wrapWidth;
        bool again = false;
        qel_SMFSNode* previous = nullptr;
        // i is the index of the line after previous and has to keep step with it, because the
        // break entries are looked up by index.
        for (int32_t i = 0, steps = 0; steps < 100000; ++i, ++steps) {
            qel_SMFSNode* line = previous ? previous->next : lines->firstChild;
            if (line == nullptr)
                break;
            if (line->dirty != 0)
                LayoutNode(line, walk);
            // The lines before this one are settled, so text can move up into the last of them
            // without reopening earlier breaks.
            previous = PullUpWholeLines(lines, previous, i, W, walk);
            line = previous ? previous->next : lines->firstChild;
            if (line == nullptr)
                break;
            if (previous != nullptr && GetLineBreak(lines, i - 1) != 0)
                line = PullUpPart(lines, previous, line, i, W, walk);
            if (line->width >= W)
                line = PushDownOverflow(lines, line, i, W, walk);
            if (line->dirty != 0)
                LayoutNode(line, walk);
            // A line that cannot be split to fit widens the wrap for every line, and the
            // pass starts again.
            if (line->width >= W && lines->mode != 0) {
                // A line of 130 that cannot be split under a width of 100 sets the width to 131.
                // The others are marked dirty and wrapped again, since text broken at 100 may now
                // fit on one line. With mode 0 the line just sticks out.
                lines->wrapWidth = line->width + 1;
                for (qel_SMFSNode* l = lines->firstChild; l; l = l->next)
                    MarkSubtreeDirty(l);
                again = true;
                break;
            }
            previous = line;
        }
        if (!again)
            break;
    }
    // Lines touched late in a pass, or left over when the guard ends the loop, are measured here,
    // because ArrangeLines stacks them without checking.
    for (qel_SMFSNode* l = lines->firstChild; l; l = l->next)
        if (l->dirty != 0)
            LayoutNode(l, walk);
    lines->needsTidy = 0;
}

// ---- drawing ----

namespace {

// h and v are the left edge and the baseline of the node in port coordinates; a child's place is
// found by adding its own h and v. The tree must be laid out already.
void DrawNode(const qel_SMFSNode* node, int32_t h, int32_t v, qel_SMFSWalk& walk);

// Draws into the room that ArrangeLeaf added above the text, so the measures follow from the box's
// top at v - A.
void DrawDecoration(const qel_SMFSNode* node, int32_t h, int32_t v, const qel_SMFSWalk& walk)
{
    const int32_t decoration = walk.style[qel_SMFSStyle::kOver];
    if (decoration < 2 || decoration > 6)
        return;
    qel_MMFSPort& port = *walk.port;
    const int32_t w = node->width;
    const int32_t A = node->ascent;
    const int32_t z = EffectiveSize(walk.style);
    // Slanted text leans to the right at the top, so the mark moves along by a ninth of the
    // height.
    int32_t x0 = h;
    if (walk.style[qel_SMFSStyle::kItalic] == 2)
        x0 += A / 9;
    const int32_t penHeight = z / 13 + 1;
    port.SetPenSize(1, penHeight);
    switch (decoration) {
    case kMFSOverHat: {
        const qel_SMFSPoint apex{x0 + w / 2, v - A};
        int32_t drop = w < A ? A / 3 : w / 4;
        // The same cap of half the size as in MFSDecorationRoom; a deeper hat would run into the
        // text.
        drop = std::min(drop, static_cast<int32_t>(z * 0.5));
        const qel_SMFSPoint left{x0, apex.v + drop};
        const qel_SMFSPoint right{x0 + w, apex.v + drop};
        port.DrawLine(left, apex);
        port.DrawLine(apex, right);
        // A hat of some depth is thickened in the middle: the polygon adds a second lower edge, a
        // quarter of the drop below the apex.
        if (drop >= 4) {
            const qel_SMFSPoint chevron[] = {left, apex, right, qel_SMFSPoint{apex.h, apex.v + drop / 4}, left};
            port.FramePolygon(chevron);
            port.PaintPolygon(chevron);
        }
        break;
    }
    case kMFSOverArc: {
        // A quarter of a circle with diameter w * sqrt(2) has a chord of w, so the arc spans the
        // text exactly. For w = 100 the square is 141 wide and starts 20 left of x0.
        const int32_t side = static_cast<int32_t>(w * 1.414213562731);
        const int32_t left = x0 + w / 2 - side / 2;
        port.FrameArc(qel_SMFSRect{left, v - A, left + side, v - A + side}, 45, -90);
        break;
    }
    default: {
        int32_t y = v - A + 1;
        if (decoration != kMFSOverBar)
            y += 3 * penHeight - penHeight / 2;
        const int32_t right = x0 + w - 1;
        port.DrawLine(qel_SMFSPoint{x0, y}, qel_SMFSPoint{right, y});
        if (decoration != kMFSOverBar) {
            port.DrawLine(qel_SMFSPoint{right - 2 * penHeight, y - 2 * penHeight}, qel_SMFSPoint{right, y});
            port.DrawLine(qel_SMFSPoint{right - 2 * penHeight, y + 2 * penHeight}, qel_SMFSPoint{right, y});
        }
        if (decoration == kMFSOverDoubleArrow) {
            port.DrawLine(qel_SMFSPoint{x0 + 2 * penHeight, y - 2 * penHeight}, qel_SMFSPoint{x0, y});
            port.DrawLine(qel_SMFSPoint{x0 + 2 * penHeight, y + 2 * penHeight}, qel_SMFSPoint{x0, y});
        }
        break;
    }
    }
    // The pen is state of the port, so it goes back to 1 by 1 for whatever is drawn next.
    port.SetPenSize(1, 1);
}

void DrawChildren(const qel_SMFSNode* node, int32_t h, int32_t v, qel_SMFSWalk& walk)
{
    for (const qel_SMFSNode* c = node->firstChild; c; c = c->next)
        DrawNode(c, h + c->h, v + c->v, walk);
}

// Draws the content and then the signs, from the measures ArrangeEnclosure stored in the node.
void DrawEnclosure(const qel_SMFSNode* node, int32_t h, int32_t v, qel_SMFSWalk& walk)
{
    const qel_SMFSNode* content = node->firstChild;
    DrawChildren(node, h, v, walk);
    // Drawing the content may have changed the port's style, and the brackets belong to the
    // enclosure's own.
    ApplyMFSStyle(walk);
    qel_MMFSPort& port = *walk.port;
    const int32_t cw = content ? content->width + content->overhang : 0;
    const int32_t t = node->unit;
    if (node->kind == kMFSBars) {
        // The ascent holds 2 * t above the content; starting t below the top leaves a margin of t
        // above the bar and, with its height of content plus 2 * t, the same below.
        const int32_t top = v - node->ascent + t;
        const int32_t inner = node->signHeight;
        port.FillRect(qel_SMFSRect{h + 2 * t, top, h + 2 * t + node->barWidth, top + inner});
        const int32_t right = h + node->width - 2 * t;
        port.FillRect(qel_SMFSRect{right - node->barWidth, top, right, top + inner});
        return;
    }
    if (node->kind == kMFSRadical) {
        const int32_t top = v - node->ascent + t;
        const int32_t left = h + t;
        const int32_t f = node->signHeight;
        // The width of the sign itself without the margin on either side. The strokes run level
        // for a quarter of it, down to the foot at half, and up to the top at its right end, where
        // the line over the content starts.
        const int32_t g = node->leftWidth - 2 * t;
        port.SetPenSize(1, (node->ascent + node->descent) / 50 + 1);
        port.DrawLine(qel_SMFSPoint{left, top + f - f / 3}, qel_SMFSPoint{left + g / 4, top + f - f / 3});
        port.DrawLine(qel_SMFSPoint{left + g / 4, top + f - f / 3}, qel_SMFSPoint{left + g / 2, top + f});
        port.DrawLine(qel_SMFSPoint{left + g / 2, top + f}, qel_SMFSPoint{left + g, top});
        port.DrawLine(qel_SMFSPoint{left + g, top}, qel_SMFSPoint{h + node->width - t, top});
        port.SetPenSize(1, 1);
        return;
    }
    const char open = node->kind == kMFSBrackets ? '[' : node->kind == kMFSBraces ? '{' : '(';
    const char close = node->kind == kMFSBrackets ? ']' : node->kind == kMFSBraces ? '}' : ')';
    const int32_t closeAt = h + node->leftWidth + cw;
    if (node->drawMode == 1) {
        port.DrawSymbol(qel_SMFSPoint{h, v}, static_cast<unsigned char>(open), node->caretAscent);
        port.DrawSymbol(qel_SMFSPoint{closeAt, v}, static_cast<unsigned char>(close), node->caretAscent);
    } else {
        const int32_t boxTop = v - node->ascent;
        const int32_t boxHeight = node->ascent + node->descent;
        // Centres the glyph pair in the box, whose height may exceed that of the glyphs.
        const int32_t baseline = boxTop + (boxHeight - node->glyphAscent - node->glyphDescent) / 2 + node->glyphAscent;
        // For content this is the same height that was measured in layout, so the drawn pair has
        // the widths that were reserved.
        const int32_t height = content ? content->ascent + content->descent : boxHeight;
        port.DrawScaledBracketPair(qel_SMFSPoint{h, baseline}, open, close, height, closeAt - h);
    }
}

void DrawNode(const qel_SMFSNode* node, int32_t h, int32_t v, qel_SMFSWalk& walk)
{
    qel_MMFSPort& port = *walk.port;
    switch (node->kind) {
    case kMFSRow: DrawChildren(node, h, v, walk); break;
    case kMFSLines: {
        // Lines outside what the port can show are not drawn: long texts draw only their
        // visible part.
        qel_SMFSRect bounds;
        // Without bounds from the port nothing is skipped. Lines that merely touch an edge of the
        // bounds have no visible part and are left out.
        const bool cull = port.GetDrawBounds(bounds);
        for (const qel_SMFSNode* c = node->firstChild; c; c = c->next) {
            const int32_t baseline = v + c->v;
            if (cull && (baseline + c->descent <= bounds.top || baseline - c->ascent >= bounds.bottom))
                continue;
            DrawNode(c, h + c->h, baseline, walk);
        }
        break;
    }
    case kMFSStyled:
    case kMFSSuper:
    case kMFSSub:
        for (const qel_SMFSNode* c = node->firstChild; c; c = c->next) {
            // Style and port are put back after each child, so the base's style does not leak into
            // the script or into what follows.
            const qel_SMFSStyle saved = walk.style;
            walk.style = MergeMFSStyle(ChildStyle(node, c), walk.style);
            ApplyMFSStyle(walk);
            DrawNode(c, h + c->h, v + c->v, walk);
            walk.style = saved;
            ApplyMFSStyle(walk);
        }
        break;
    case kMFSText:
        if (node->length > 0) {
            ApplyMFSStyle(walk);
            port.DrawText(qel_SMFSPoint{h, v}, node->Text());
            DrawDecoration(node, h, v, walk);
        }
        break;
    case kMFSSymbol:
        ApplyMFSStyle(walk);
        port.DrawSymbol(qel_SMFSPoint{h, v}, node->code, node->caretAscent);
        DrawDecoration(node, h, v, walk);
        break;
    case kMFSChoice:
        if (node->selected >= 1 && node->selected <= node->altCount && node->alts[node->selected - 1].tree) {
            qel_SMFSNode* alt = node->alts[node->selected - 1].tree;
            // An alternative marked as needing layout is measured on the spot; drawing it with old
            // boxes would misplace its parts.
            if (node->alts[node->selected - 1].needsLayout) {
                MarkSubtreeDirty(alt);
                LayoutNode(alt, walk);
                node->alts[node->selected - 1].needsLayout = false;
            }
            DrawNode(alt, h, v, walk);
        }
        break;
    case kMFSFraction: {
        DrawChildren(node, h, v, walk);
        ApplyMFSStyle(walk);
        const qel_SMFSLayoutConstants& k = GetMFSLayoutConstants();
        // Uses the split of the thickness from ArrangeFraction, so the gaps to numerator and
        // denominator come out equal.
        const int32_t top = v - node->thickness / 2;
        port.FillRect(qel_SMFSRect{h + k.sideMargin, top, h + node->width - k.sideMargin, top + node->thickness});
        break;
    }
    default:
        if (IsMFSEnclosure(node->kind))
            DrawEnclosure(node, h, v, walk);
        break;
    }
}

// Highlight: whole boxes for nodes inside the range, parts for nodes it crosses.
void HiliteBox(const qel_SMFSNode* node, int32_t left, int32_t v, int32_t width, qel_SMFSWalk& walk)
{
    // Parts of no width are skipped, such as a text range whose two ends fall on the same place.
    if (width > 0)
        walk.port->HiliteRect(qel_SMFSRect{left, v - node->ascent, left + width, v + node->descent});
}

// Highlights the node as one box when the range covers it; otherwise it marks the node's own signs
// and hands the range, shifted, to the children it meets. In a row of "abc" and "def", the range 2
// to 5 reaches the second text as -1 to 2 and marks "c" and "de".
void Hilite(const qel_SMFSNode* node, int32_t h, int32_t v, int32_t start, int32_t end, qel_SMFSWalk& walk)
{
    // start and end are relative to the node's start.
    if (start <= 0 && end >= node->positions && node->positions > 0) {
        HiliteBox(node, h, v, node->width + node->overhang, walk);
        return;
    }
    const qel_SMFSNode* first = node->firstChild;
    switch (node->kind) {
    case kMFSText: {
        ApplyMFSStyle(walk);
        const std::string_view text = node->Text();
        // The range may start before this node, which gives a negative start; it is raised to 0
        // before it is turned into a byte offset.
        const size_t a = MFSByteOffset(text, std::max(0, start));
        const size_t b = MFSByteOffset(text, std::max(0, end));
        const int32_t x0 = walk.port->TextWidth(text.substr(0, a));
        const int32_t x1 = walk.port->TextWidth(text.substr(0, b));
        HiliteBox(node, h + x0, v, x1 - x0, walk);
        return;
    }
    case kMFSFraction: {
        const qel_SMFSNode* d = first ? first->next : nullptr;
        if (d == nullptr)
            return;
        // The position between numerator and denominator. When the range reaches it, the strip
        // with the bar and both gaps is marked, so the highlight has no hole between the parts.
        const int32_t middle = first->positions + 1;
        const qel_SMFSLayoutConstants& k = GetMFSLayoutConstants();
        if (start < middle + 1 && middle <= end) {
            const int32_t top = v - k.gap - node->thickness / 2;
            walk.port->HiliteRect(qel_SMFSRect{h, top, h + node->width, top + 2 * k.gap + node->thickness});
        }
        break;
    }
    default:
        if (IsMFSEnclosure(node->kind) && first != nullptr) {
            // The opening sign holds position 0 and the closing sign the one after the content. A
            // range over both covers the node and has returned above, so at most one is true here,
            // and marking both signs then shows the pair as belonging together.
            const bool firstIn = start <= 0 && 0 < end;
            const bool lastIn = start <= first->positions + 1 && first->positions + 1 < end;
            if (node->kind == kMFSRadical) {
                // A radical has no closing sign, so its sign and the line above the content are
                // marked together with the opening position.
                if (firstIn) {
                    walk.port->HiliteRect(qel_SMFSRect{h, v - node->ascent, h + node->leftWidth, v + node->descent});
                    walk.port->HiliteRect(qel_SMFSRect{h + node->leftWidth, v - node->ascent, h + node->width,
                                                    v - node->ascent + node->barWidth + 2});
                }
            } else if (firstIn != lastIn) {
                walk.port->HiliteRect(qel_SMFSRect{h, v - node->ascent, h + node->leftWidth, v + node->descent});
                walk.port->HiliteRect(qel_SMFSRect{h + node->width - node->rightWidth, v - node->ascent, h + node->width,
                                                v + node->descent});
            }
        }
        break;
    }
    for (const qel_SMFSNode* c = node->firstChild; c; c = c->next) {
        int32_t offset = 0;
        {
            // The child's start relative to this node, as numbered for carets.
            switch (node->kind) {
            // These offsets mirror the extra positions counted by the Arrange functions; a change
            // to one side without the other shifts the highlight.
            case kMFSParens: case kMFSBrackets: case kMFSBraces: case kMFSBars: case kMFSRadical: offset = 1; break;
            case kMFSFraction: offset = c == first ? 1 : first->positions + 2; break;
            case kMFSSuper: case kMFSSub: offset = c == first ? 0 : first->positions + 1; break;
            default: {
                // Lines have one position for the break between them: with three lines of 4, the
                // third starts at 10. Rows and styled groups have no gap.
                const int32_t gap = node->kind == kMFSLines ? 1 : 0;
                for (const qel_SMFSNode* x = first; x != c; x = x->next)
                    offset += x->positions + gap;
                break;
            }
            }
        }
        if (start < offset + c->positions && offset < end) {
            // Text parts are measured while highlighting, so the child's style must be merged in
            // just as in layout, or the edges would miss the characters.
            const qel_SMFSStyle saved = walk.style;
            if (node->kind == kMFSStyled || IsMFSScript(node->kind))
                walk.style = MergeMFSStyle(ChildStyle(node, c), walk.style);
            Hilite(c, h + c->h, v + c->v, start - offset, end - offset, walk);
            walk.style = saved;
        }
    }
}

} // namespace

// Updates the layout first, so it can be called right after an edit; the tree may therefore change
// while it is drawn. The port is left in the environment's style.
void DrawTree(qel_SMFSNode* root, const qel_SMFSEnvironment& environment)
{
    if (root == nullptr || environment.port == nullptr)
        return;
    UpdateLayout(root, environment);
    qel_SMFSWalk walk = MakeMFSWalk(environment);
    ApplyMFSStyle(walk);
    DrawNode(root, walk.originH, walk.originV, walk);
    ApplyMFSStyle(MakeMFSWalk(environment));
}

// Marks the range from start up to but not including end, in positions of the whole tree. A caret
// or a reversed range marks nothing.
void HighlightRange(qel_SMFSNode* root, const qel_SMFSEnvironment& environment, int32_t start, int32_t end)
{
    if (root == nullptr || environment.port == nullptr || start >= end)
        return;
    UpdateLayout(root, environment);
    qel_SMFSWalk walk = MakeMFSWalk(environment);
    Hilite(root, walk.originH, walk.originV, start, end, walk);
    ApplyMFSStyle(MakeMFSWalk(environment));
}

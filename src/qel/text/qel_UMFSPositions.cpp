/*
 * Translates between positions in a styled math-text tree and points on the page, and finds the
 * word around a position. CaretPoints and PixelToPosition bring the layout up to date, then
 * recurse from the root, turning coordinates and positions into each child's own terms. A shared
 * walk carries the style on the way down, and each step into a child restores it, because text
 * runs are measured in the style in force. MFSChildOffset holds the numbering by kind that hit
 * testing and word search rely on; the caret code spells out the same numbering itself, so the two
 * must change together.
 */
#include "qel_UMFSPositions.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool HasChildStyle(const qel_SMFSNode* node) { return node->kind == kMFSStyled || IsMFSScript(node->kind); }

// v is the baseline; up and down are distances away from it, with larger v lower on the page.
qel_SMFSCaret EdgeCaret(int32_t h, int32_t v, int32_t up, int32_t down)
{
    return qel_SMFSCaret{qel_SMFSPoint{h, v - up}, qel_SMFSPoint{h, v + down}};
}

// The caret at the end of node: down the last children of end-to-last kinds, at the right
// edge of the node reached.
qel_SMFSCaret EndCaret(const qel_SMFSNode* node, int32_t h, int32_t v)
{
    // No style is merged on this path, since the finished box sizes are enough and no text is
    // measured.
    while (MFSKindHas(node->kind, kMFSEndToLast) && node->firstChild != nullptr) {
        const qel_SMFSNode* last = LastChild(node);
        h += last->h;
        v += last->v;
        node = last;
    }
    return EdgeCaret(h + node->width, v, node->caretAscent, node->descent);
}

qel_SMFSCaret Caret(const qel_SMFSNode* node, int32_t p, int32_t h, int32_t v, qel_SMFSWalk& walk);

// Here p is already relative to the child, while h and v are still the parent's origin. The style
// is put back afterwards so that a sibling or the parent does not inherit this child's style.
qel_SMFSCaret CaretInChild(const qel_SMFSNode* node, const qel_SMFSNode* child, int32_t p, int32_t h, int32_t v, qel_SMFSWalk& walk)
{
    const qel_SMFSStyle saved = walk.style;
    if (HasChildStyle(node))
        walk.style = MergeMFSStyle(ChildStyle(node, child), walk.style);
    const qel_SMFSCaret caret = Caret(child, p, h + child->h, v + child->v, walk);
    walk.style = saved;
    return caret;
}

// Unlike EndCaret, this stops at the child's own box and does not go down into its last child.
qel_SMFSCaret ChildEnd(const qel_SMFSNode* child, int32_t h, int32_t v)
{
    return EdgeCaret(h + child->h + child->width, v + child->v, child->caretAscent, child->descent);
}

qel_SMFSCaret Caret(const qel_SMFSNode* node, int32_t p, int32_t h, int32_t v, qel_SMFSWalk& walk)
{
    switch (node->kind) {
    case kMFSText: {
        ApplyMFSStyle(walk);
        const std::string_view text = node->Text();
        const int32_t x = h + walk.port->TextWidth(text.substr(0, MFSByteOffset(text, std::max(0, p))));
        int32_t top = v - node->caretAscent;
        int32_t bottom = v + node->descent;
        // The caret is shortened by an eighth of the height at the top and a quarter at the
        // bottom. With ascent 12, descent 4 and baseline 0, it starts as -12 to 4; a is 2, so it
        // becomes -10 to 0. For an italic run the top then leans 4 to the right.
        const int32_t a = (bottom - top) / 8;
        top += a;
        bottom -= 2 * a;
        const int32_t lean = walk.style[qel_SMFSStyle::kItalic] >= 2 ? 2 * a : 0;
        return qel_SMFSCaret{qel_SMFSPoint{x + lean, top}, qel_SMFSPoint{x, bottom}};
    }
    case kMFSSymbol:
    case kMFSChoice:
    case kMFSSlot:
    case kMFSForeign:
    case kMFSExternal:
        // A leaf with no positions has just one caret place, its left edge, whatever p is.
        if (p >= node->positions && node->positions > 0)
            return EdgeCaret(h + node->width, v, node->caretAscent, node->descent);
        return EdgeCaret(h, v, node->caretAscent, node->descent);
    default: break;
    }
    // Past this test p lies strictly before the node's end, so the branches below need not handle
    // the position after the whole structure.
    if (p >= node->positions)
        return EndCaret(node, h, v);
    const qel_SMFSNode* first = node->firstChild;
    if (IsMFSEnclosure(node->kind)) {
        const int32_t up = first ? first->ascent : node->ascent;
        const int32_t down = first ? first->descent : node->descent;
        if (p == 0 || first == nullptr)
            return EdgeCaret(h, v, up, down);
        if (p - 1 < first->positions)
            return CaretInChild(node, first, p - 1, h, v, walk);
        // Only the end of the contents is left here, p being first->positions + 1. The caret
        // stands just inside the closing delimiter, past the contents' overhang; for a radical it
        // stands at the node's right edge.
        const int32_t x = node->kind == kMFSRadical ? h + node->width : h + node->leftWidth + first->width + first->overhang;
        return EdgeCaret(x, v, up, down);
    }
    if (node->kind == kMFSFraction) {
        const qel_SMFSNode* d = first ? first->next : nullptr;
        if (p == 0 || d == nullptr)
            return EdgeCaret(h, v, node->ascent, node->descent);
        if (p - 1 < first->positions)
            return CaretInChild(node, first, p - 1, h, v, walk);
        if (p - 1 == first->positions)
            return ChildEnd(first, h, v);
        // Takes off the place before the fraction and the numerator's places, which number one
        // more than its positions. With a numerator of 3 and a denominator of 2, positions 1 to 4
        // are the numerator and 5 to 7 the denominator, so p = 6 gives q = 1 and p = 7 gives q =
        // 2, the denominator's end.
        const int32_t q = p - first->positions - 2;
        if (q < d->positions)
            return CaretInChild(node, d, q, h, v, walk);
        return ChildEnd(d, h, v);
    }
    if (IsMFSScript(node->kind)) {
        const qel_SMFSNode* s = first ? first->next : nullptr;
        if (first == nullptr)
            return EdgeCaret(h, v, node->caretAscent, node->descent);
        if (p < first->positions)
            return CaretInChild(node, first, p, h, v, walk);
        if (p == first->positions || s == nullptr)
            return ChildEnd(first, h, v);
        // The end of the base and the start of the script are separate positions. With a base of
        // 2, p = 2 is the base's end and p = 3 gives q = 0, the script's start.
        const int32_t q = p - first->positions - 1;
        if (q < s->positions)
            return CaretInChild(node, s, q, h, v, walk);
        return ChildEnd(s, h, v);
    }
    // Rows, styled groups and lines pass the position to the child that holds it.
    const int32_t gap = node->kind == kMFSLines ? 1 : 0;
    int32_t c = 0;
    const qel_SMFSNode* zeroWidth = nullptr;
    for (const qel_SMFSNode* child = first; child; child = child->next) {
        // A line owns its end position, because the gap keeps it apart from the next line's start:
        // lines of 3 and 2 cover 0 to 3 and 4 to 6. In rows and styled groups the two coincide, so
        // the strict test gives a shared boundary to the following child.
        if (node->kind == kMFSLines ? (p <= c + child->positions) : (p < c + child->positions && c <= p))
            return CaretInChild(node, child, p - c, h, v, walk);
        // Such a child is only remembered, as a later child that really contains p takes
        // precedence.
        if (zeroWidth == nullptr && child->positions == 0 && c == p)
            zeroWidth = child;
        c += child->positions + gap;
    }
    if (zeroWidth != nullptr)
        return CaretInChild(node, zeroWidth, 0, h, v, walk);
    return EndCaret(node, h, v);
}

// ---- hit testing ----

struct SHitState {
    qel_SMFSWalk* walk;
    const qel_SMFSNode* leaf = nullptr;
    bool atEnd = false;
};

int32_t Hit(const qel_SMFSNode* node, int32_t x, int32_t y, SHitState& state);

int32_t HitChild(const qel_SMFSNode* node, const qel_SMFSNode* child, int32_t x, int32_t y, SHitState& state)
{
    // The point is pulled into the child's box, so a child chosen as merely the nearest still gets
    // usable coordinates. The inner max keeps the upper bound from falling below the lower one,
    // which std::clamp does not allow.
    const int32_t cx = std::clamp(x - child->h, 0, std::max(0, child->width));
    const int32_t cy = std::clamp(y - child->v, -child->caretAscent, std::max(-child->caretAscent, child->descent));
    const qel_SMFSStyle saved = state.walk->style;
    if (HasChildStyle(node))
        state.walk->style = MergeMFSStyle(ChildStyle(node, child), state.walk->style);
    const int32_t answer = MFSChildOffset(node, child) + Hit(child, cx, cy, state);
    state.walk->style = saved;
    return answer;
}

bool Contains(const qel_SMFSNode* child, int32_t x, int32_t y)
{
    // The right and bottom edges are excluded, so two boxes that only touch never both claim a
    // point.
    return child->h <= x && x < child->h + child->width && child->v - child->ascent <= y && y < child->v + child->descent;
}

int32_t Hit(const qel_SMFSNode* node, int32_t x, int32_t y, SHitState& state)
{
    // Overwritten at every level, so the deepest node reached is the one reported.
    state.leaf = node;
    // A child directly under the point wins over the rules by kind below, which therefore settle
    // only the space around the children. Lines are left out because they are chosen by height
    // alone.
    if (node->kind != kMFSLines)
        for (const qel_SMFSNode* child = node->firstChild; child; child = child->next)
            if (Contains(child, x, y))
                return HitChild(node, child, x, y, state);
    const qel_SMFSNode* first = node->firstChild;
    switch (node->kind) {
    case kMFSText: {
        ApplyMFSStyle(*state.walk);
        bool trailing = false;
        const size_t index = state.walk->port->PixelToChar(node->Text(), x, trailing);
        state.atEnd = trailing;
        return MFSCharIndex(node->Text(), index);
    }
    case kMFSSymbol: return x > node->width / 2 ? 1 : 0;
    case kMFSChoice: return x > node->width / 2 ? 1 : 0;
    case kMFSRow:
    case kMFSStyled: {
        // Takes the first item whose right edge reaches x, so a point above or below a low item
        // still lands in it.
        for (const qel_SMFSNode* item = first; item; item = item->next)
            if (item->h + item->width >= x)
                return HitChild(node, item, x, y, state);
        return node->positions;
    }
    case kMFSLines: {
        for (const qel_SMFSNode* line = first; line; line = line->next) {
            // The first line whose bottom reaches y is taken, and the last line catches whatever
            // lies below.
            if (line->v + line->descent >= y || line->next == nullptr) {
                const int32_t answer = HitChild(node, line, x, y, state);
                // Set after the descent on purpose: the text run saw a clamped x, so only here is
                // it known that the point lay beside the line. Inside the line the run's own
                // answer stands.
                if (x >= line->h + line->width)
                    state.atEnd = true;
                else if (x < line->h)
                    state.atEnd = false;
                return answer;
            }
        }
        return 0;
    }
    case kMFSFraction: {
        const qel_SMFSNode* d = first ? first->next : nullptr;
        if (d == nullptr)
            return 0;
        // Near the bar the point goes to the edge of the closer part. With thickness 1 the band
        // runs from -3 to 3: up to 0 it gives the end of the numerator, below that the start of
        // the denominator.
        const int32_t band = node->thickness / 2 + 3;
        if (y >= -band && y <= band)
            return y <= 0 ? first->positions + 1 : first->positions + 2;
        return HitChild(node, y < 0 ? first : d, x, y, state);
    }
    case kMFSSuper:
    case kMFSSub: {
        const qel_SMFSNode* s = first ? first->next : nullptr;
        if (s == nullptr)
            return 0;
        if (x < s->h) {
            // Above the base but left of the script, the left half means the place before the base
            // and the right half the start of the script.
            if (y < first->v - first->ascent)
                return x < first->width / 2 ? 0 : first->positions + 1;
            return HitChild(node, first, x, y, state);
        }
        if (x >= node->width)
            return node->positions;
        if (y >= s->v - s->ascent && y < s->v + s->descent)
            return HitChild(node, s, x, y, state);
        // Level with the script's column but above or below it, the nearer side decides: the end
        // of the base or the place after the whole node.
        return x < s->h + s->width / 2 ? first->positions : node->positions;
    }
    default:
        if (IsMFSEnclosure(node->kind)) {
            // With width 40, both delimiters 6 wide and contents of 3 positions, x up to 3 gives 0
            // (before), 4 to 19 gives 1 (start of contents), 20 to 36 gives 4 (end of contents)
            // and 37 onwards gives 5 (after).
            const int32_t c = first ? first->positions : 0;
            if (x < node->width / 2)
                return x > node->leftWidth / 2 ? 1 : 0;
            return x >= node->width - node->rightWidth / 2 ? c + 2 : c + 1;
        }
        return 0;
    }
}

// ---- words ----

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

struct SFlowLeaf {
    const qel_SMFSNode* node;
    int32_t start;
};

// The flow leaves under node (through rows and styled groups only), in order; a structure
// between them ends a segment (marked by a null node).
void CollectFlow(const qel_SMFSNode* node, int32_t start, std::vector<SFlowLeaf>& out)
{
    if (node->kind == kMFSText || node->kind == kMFSSymbol || node->kind == kMFSSlot) {
        out.push_back(SFlowLeaf{node, start});
        return;
    }
    if (node->kind == kMFSRow || node->kind == kMFSStyled) {
        for (const qel_SMFSNode* c = node->firstChild; c; c = c->next)
            CollectFlow(c, start + MFSChildOffset(node, c), out);
        return;
    }
    out.push_back(SFlowLeaf{nullptr, start});
}

} // namespace

// The child must belong to node. For fractions and scripts, whatever is not the first child gets
// the second part's offset; a numerator of 3 positions puts the denominator at 5.
int32_t MFSChildOffset(const qel_SMFSNode* node, const qel_SMFSNode* child)
{
    switch (node->kind) {
    case kMFSParens:
    case kMFSBrackets:
    case kMFSBraces:
    case kMFSBars:
    case kMFSRadical: return 1;
    case kMFSFraction: return node->firstChild == child ? 1 : node->firstChild->positions + 2;
    case kMFSSuper:
    case kMFSSub: return node->firstChild == child ? 0 : node->firstChild->positions + 1;
    default: break;
    }
    const int32_t gap = node->kind == kMFSLines ? 1 : 0;
    int32_t offset = 0;
    for (const qel_SMFSNode* c = node->firstChild; c && c != child; c = c->next)
        offset += c->positions + gap;
    return offset;
}

// Sums offsets up the parent links, so these must be intact up to the root, whose parent is null.
int32_t MFSNodeStart(const qel_SMFSNode* node)
{
    int32_t start = 0;
    for (; node->parent != nullptr; node = node->parent)
        start += MFSChildOffset(node->parent, node);
    return start;
}

qel_SMFSCaret CaretPoints(qel_SMFSNode* root, const qel_SMFSEnvironment& environment, int32_t position)
{
    UpdateLayout(root, environment);
    qel_SMFSWalk walk = MakeMFSWalk(environment);
    const int32_t p = std::clamp(position, 0, root->positions);
    if (p == root->positions)
        return EndCaret(root, walk.originH, walk.originV);
    const qel_SMFSCaret caret = Caret(root, p, walk.originH, walk.originV, walk);
    // The descent may have left a text run's style applied, so the environment's starting style is
    // applied again.
    ApplyMFSStyle(MakeMFSWalk(environment));
    return caret;
}

qel_SMFSHit PixelToPosition(qel_SMFSNode* root, const qel_SMFSEnvironment& environment, qel_SMFSPoint point)
{
    UpdateLayout(root, environment);
    qel_SMFSWalk walk = MakeMFSWalk(environment);
    // The last pixel inside the box is the limit: with origin 10 and width 200, a point at 500
    // becomes 199. An empty box gives 0.
    const int32_t x = std::clamp(point.h - walk.originH, 0, std::max(0, root->width - 1));
    const int32_t y = std::clamp(point.v - walk.originV, -root->ascent, std::max(-root->ascent, root->descent - 1));
    SHitState state{&walk};
    qel_SMFSHit hit;
    hit.position = std::clamp(Hit(root, x, y, state), 0, root->positions);
    // Borrowed from the tree, so it is good only while that node exists.
    hit.leaf = state.leaf;
    hit.atEnd = state.atEnd;
    ApplyMFSStyle(MakeMFSWalk(environment));
    return hit;
}

void WordRange(qel_SMFSNode* root, const qel_SMFSEnvironment& environment, int32_t position, bool fromLeft, int32_t& start,
               int32_t& end)
{
    UpdateLayout(root, environment);
    int32_t p = std::clamp(position, 0, root->positions);
    if (fromLeft && p > 0)
        --p;
    // The empty range at p is the answer for every early return that sets nothing else, such as
    // the end of a line or a slot.
    start = end = p;
    // Go down to the node that owns the position.
    const qel_SMFSNode* node = root;
    int32_t nodeStart = 0;
    for (;;) {
        const qel_SMFSNode* inside = nullptr;
        const bool sequential = node->kind == kMFSRow || node->kind == kMFSLines || node->kind == kMFSStyled;
        int32_t running = 0;
        // The running sum spares a fresh MFSChildOffset scan for each child. It must be raised
        // before c moves on, as it uses the positions of the child just passed.
        for (const qel_SMFSNode* c = node->firstChild; c; running += c->positions + (node->kind == kMFSLines ? 1 : 0), c = c->next) {
            const int32_t cs = nodeStart + (sequential ? running : MFSChildOffset(node, c));
            // The child's end is excluded, so the end of an enclosure's contents belongs to the
            // enclosure. With parentheses at 5 around 3 positions, p = 5 or 9 selects 5 to 10,
            // while 6 to 8 go down into the contents.
            if (cs <= p && p < cs + c->positions) {
                inside = c;
                nodeStart = cs;
                break;
            }
        }
        if (inside == nullptr)
            break;
        node = inside;
    }
    const bool structure = IsMFSEnclosure(node->kind) || node->kind == kMFSFraction || IsMFSScript(node->kind) ||
                           node->kind == kMFSChoice;
    if (structure || (node->kind != kMFSText && node->kind != kMFSSymbol)) {
        if (structure) {
            start = nodeStart;
            end = nodeStart + node->positions;
        }
        return;
    }
    // The flow around the leaf: climb through rows and styled groups.
    const qel_SMFSNode* flowRoot = node;
    // Climbing lets a word run on across neighbouring runs of different styles; it stops below
    // lines and structures, so a word never leaves its line or its part of a fraction.
    while (flowRoot->parent != nullptr && (flowRoot->parent->kind == kMFSRow || flowRoot->parent->kind == kMFSStyled))
        flowRoot = flowRoot->parent;
    std::vector<SFlowLeaf> leaves;
    CollectFlow(flowRoot, MFSNodeStart(flowRoot), leaves);
    // Characters of the flow with their positions; a structure breaks the flow.
    std::string chars;
    std::vector<int32_t> at;
    for (const SFlowLeaf& leaf : leaves) {
        if (leaf.node == nullptr) {
            // Both the blank and the -1 end a word here, and -1 can never match p in the search
            // below.
            chars.push_back(' ');
            at.push_back(-1);
        } else if (leaf.node->kind == kMFSText) {
            // One entry per character: its first byte stands for it.
            const std::string_view text = leaf.node->Text();
            for (int32_t i = 0, n = leaf.node->positions; i < n; ++i) {
                chars.push_back(text[MFSByteOffset(text, i)]);
                at.push_back(leaf.start + i);
            }
        } else if (leaf.node->kind == kMFSSymbol) {
            // Any character that is not white space would serve; it makes the symbol part of the
            // word. A slot adds no entry at all, so it does not end a word.
            chars.push_back('s');
            at.push_back(leaf.start);
        }
    }
    const auto found = std::find(at.begin(), at.end(), p);
    if (found == at.end())
        return;
    const size_t index = static_cast<size_t>(found - at.begin());
    if (IsWhite(chars[index])) {
        start = p;
        end = p + 1;
        return;
    }
    size_t a = index;
    while (a > 0 && !IsWhite(chars[a - 1]) && at[a - 1] >= 0)
        --a;
    size_t b = index;
    while (b + 1 < chars.size() && !IsWhite(chars[b + 1]) && at[b + 1] >= 0)
        ++b;
    // Run "ab c" at 0 followed by a symbol at 4 gives the characters "ab cs" at 0 to 4. From p = 3
    // the scan stops at the blank on the left and takes in the symbol on the right, giving 3 to 5.
    start = at[a];
    end = at[b] + 1;
}

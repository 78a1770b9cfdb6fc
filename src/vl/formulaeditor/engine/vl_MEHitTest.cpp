// vl_MEHitTest: selection boxes, the highlight and pointer hit testing.
#include "vl_MEHitTest.h"

#include "vl_MEEditSupport.h"
#include "vl_MEEditing.h"
#include "vl_MEEntryPoints.h"
#include "vl_MEExpression.h"
#include "vl_MEHandlers.h"

#include <cstring>

namespace {

// Turns the current selection (node, kind, start and end in MEE()) into boxes, a caret line and
// highlight bands, and turns pointer positions back into a selection. Node boxes are in layout
// coordinates: clicks and drags first map a display point through MEMapPointFromLine, and
// MEHiliteBox goes the other way through the line table. A click stores its point as the anchor,
// and a drag selects the smallest structure that holds both the anchor and the pointer.
// Shift-arrows and double clicks are built on that same drag, so MEDragTo holds the rules for what
// two points select.
bool gPromptsShowCaret = true;
// Layout coordinates of the last click. MEDragTo reads it when called with fromAnchor, so a click
// has to come before such a drag.
MEPoint gAnchor;
// Layout point from which MEDragMoveOperand measures its next step; it moves along with each
// operand move.
MEPoint gMovePoint;

MEBox Union(MEBox a, const MEBox& b)
{
    a.top = std::min(a.top, b.top);
    a.left = std::min(a.left, b.left);
    a.bottom = std::max(a.bottom, b.bottom);
    a.right = std::max(a.right, b.right);
    return a;
}

// The width of the first n characters of a leaf's text, in its own text style.
MEFixed LeafTextWidth(const MENode* node, std::string_view text, int32_t n)
{
    // The leaf's style is set after ResetStyle, which would otherwise wipe it. QuoteWidth and
    // MECharOffsetAt make the same calls in the same order, so that widths added here and offsets
    // found there agree.
    SetFont(kMESymbolFont);
    SetFontSize(MELevelSize(node->level));
    ResetStyle();
    MESetLeafTextStyle(node);
    // n counts characters while substr needs bytes, hence the conversion. A negative n gives width
    // 0, and an n past the end gives the width of the whole text.
    const size_t bytes = MEByteOffset(std::string(text), std::max(0, n));
    return CStringWidth(text.substr(0, std::min(bytes, text.size())));
}

MEFixed QuoteWidth(const MENode* node)
{
    SetFont(kMESymbolFont);
    SetFontSize(MELevelSize(node->level));
    ResetStyle();
    MESetLeafTextStyle(node);
    return GlyphWidth(U'"');
}

std::string_view LeafText(const MENode* node)
{
    // A number node without number data reads as empty text. The view borrows the node's own
    // storage, so it must not outlive a change to that node.
    if (node->kind == kMENum)
        return node->number ? std::string_view(node->number->digits) : std::string_view();
    return node->text;
}

int32_t LeafLength(const MENode* node) { return MECharCount(std::string(LeafText(node))); }

// A one-operand named function that is the base of a power: its exponent stands between
// its name and its argument.
bool IsPoweredFunction(const MENode* n)
{
    return MEHasNamedFunctionHandler(n->kind) && n->childCount == 1 && MEIsKindOf(n->parent, kMEPower)
        && n->indexInParent == 0 && n->parent->childCount == 2;
}

bool IsPlainNumberOrString(const MENode* n) { return MEIsPlainNumber(n) || MEIsString(n); }

// The child of ancestor that holds node (node itself when it is a child of ancestor).
const MENode* ChildHolding(const MENode* ancestor, const MENode* node)
{
    // Gives null when node is ancestor itself or lies outside it, because the climb then passes
    // the root. MEDragTo therefore checks that neither end is the common node before it uses the
    // result.
    while (node && node->parent != ancestor)
        node = node->parent;
    return node;
}

bool IsAncestorOrSelf(const MENode* a, const MENode* n)
{
    for (; n; n = n->parent)
        if (n == a)
            return true;
    return false;
}

MENode* CommonNode(MENode* a, MENode* b)
{
    // Climbs from a, so the first node that also holds b is the deepest common one. When one node
    // holds the other, the answer is the outer node.
    for (MENode* n = a; n; n = n->parent)
        if (IsAncestorOrSelf(n, b))
            return n;
    return nullptr;
}

MENode* NodeUnder(MEPoint layoutPoint)
{
    MENode* root = MEE().root;
    // MENodeAtPoint doesn't test the box of the node it starts from. Without this check a point
    // outside the formula could be given to an operand of a root row.
    return MEGetNodeBox(root).Holds(layoutPoint) ? MENodeAtPoint(root, layoutPoint) : root;
}

bool IsRowLikeForOperator(const MENode* n)
{
    // Accepts null, since MEDragTo passes the parent of a node that may be the root.
    return n && (MEClass(n) == kMEClassRow || n->kind == kMEBullet || n->kind == kMECross || n->kind == kMEDiv
                    || n->kind == kMEFract);
}

bool IsSignedTermOfPlus(const MENode* row, const MENode* operand)
{
    // Such a term brings its own sign, and the row draws no plus in front of it, so there is no
    // operator between the two terms to select.
    return row->kind == kMEPlus && (operand->kind == kMEMinus || operand->kind == kMEPm || operand->kind == kMEMp);
}

// Whether both x lie in the gap between operands k and k+1 of row.
bool InGap(const MENode* row, int32_t k, MEFixed x1, MEFixed x2)
{
    // Needs k + 1 to be a valid child. Both edges count as inside: with operands ending at 40 and
    // starting at 52, the points 40 and 52 are in the gap and 53 is not.
    const MEBox a = MEGetNodeBox(row->children[k]);
    const MEBox b = MEGetNodeBox(row->children[k + 1]);
    const auto in = [&](MEFixed x) { return x >= a.right && x <= b.left; };
    return in(x1) && in(x2);
}

} // namespace

bool MEPromptsShowCaret() { return gPromptsShowCaret; }
void MESetPromptsShowCaret(bool shows) { gPromptsShowCaret = shows; }

MEBox MEGetNodeBox(const MENode* n)
{
    MEBox box;
    box.left = n->left - n->spaceLeft;
    box.right = MEClampFixed(int64_t{n->left} + n->width - n->spaceLeft);
    // y grows downwards, so the top is found by going up from the bottom. With bottom 200,
    // spaceBelow 4, ascent 30 and descent 10 the box runs from 164 to 204. The sums are made in 64
    // bits and clamped, so huge nodes don't wrap round.
    box.bottom = MEClampFixed(int64_t{n->bottom} + n->spaceBelow);
    box.top = MEClampFixed(int64_t{box.bottom} - n->ascent - n->descent);
    return box;
}

void MEGetSelectionBox(MEBox& box1, MEBox& box2)
{
    const MEExpression& e = MEE();
    const MENode* n = e.current;
    box1 = MEGetNodeBox(n);
    box2 = MEBox{};
    // Clamping keeps an index beyond the last child from reading outside the array. It needs at
    // least one child, which the cases below check before they call it.
    const auto child = [n](int32_t i) { return n->children[std::clamp<int32_t>(i, 0, n->childCount - 1)]; };
    switch (e.kind) {
    case kSelRange:
        if (n->childCount == 0)
            break;
        // An atop node limits the selection from the top of the first operand to the bottom of the
        // last and keeps its full width. Other rows limit left and right and keep their full
        // height.
        if (n->kind == kMEAtop) {
            box1.top = MEGetNodeBox(child(e.start)).top;
            box1.bottom = MEGetNodeBox(child(e.end)).bottom;
        } else {
            box1.left = MEGetNodeBox(child(e.start)).left;
            box1.right = MEGetNodeBox(child(e.end)).right;
        }
        break;
    case kSelCells: {
        const int32_t columns = std::max<int32_t>(1, n->columns);
        if (n->childCount == 0)
            break;
        // start and end are opposite corners in any order. With 3 columns, start 5 and end 1 give
        // rows 0 to 1 and columns 1 to 2, which are cells 1, 2, 4 and 5.
        const int32_t r0 = std::min(e.start, e.end) / columns, r1 = std::max(e.start, e.end) / columns;
        const int32_t c0 = std::min(e.start % columns, e.end % columns), c1 = std::max(e.start % columns, e.end % columns);
        bool first = true;
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c) {
                const int32_t i = r * columns + c;
                if (i >= n->childCount)
                    continue;
                const MEBox cell = MEGetNodeBox(n->children[i]);
                // The first cell replaces the whole matrix's box that box1 began with; a union
                // with that box would always give the whole matrix.
                box1 = first ? cell : Union(box1, cell);
                first = false;
            }
        break;
    }
    case kSelText:
    case kSelDigits: {
        const std::string_view text = LeafText(n);
        // Offset 0 lies after the opening quote, so the quote's width is added to both edges.
        // MECharOffsetAt subtracts the same width when it goes from a position to an offset.
        const MEFixed quote = n->kind == kMEString && n->quoted ? QuoteWidth(n) : 0;
        const int32_t lo = std::min(e.start, e.end), hi = std::max(e.start, e.end);
        box1.left = n->left + quote + LeafTextWidth(n, text, lo);
        box1.right = n->left + quote + LeafTextWidth(n, text, hi);
        break;
    }
    case kSelOperator:
        if (MEClass(n) == kMEClassPrefix && n->childCount > 0) {
            box1.right = MEGetNodeBox(n->children[0]).left;
            // The exponent stands between the name and the argument, so its width is taken off the
            // name's box. With the argument at 60 and an exponent 12 wide, the name's highlight
            // ends at 48.
            if (IsPoweredFunction(n))
                box1.right -= n->parent->children[1]->width;
        } else if (IsRowLikeForOperator(n) && n->childCount > 1) {
            box1.left = MEGetNodeBox(child(e.start)).right;
            box1.right = MEGetNodeBox(child(e.start + 1)).left;
        }
        break;
    case kSelNode:
        // The exponent belongs to the parent power, not to n, so it needs the second box. Its top
        // is held at or below the top of the first box.
        if (IsPoweredFunction(n)) {
            box2 = MEGetNodeBox(n->parent->children[1]);
            box2.top = std::max(box2.top, box1.top);
        } else if ((n->kind == kMEOptotal || n->kind == kMEOppartial) && MEIsKindOf(n->parent, kMEFunction)
                   && n->parent->childCount == 2) {
            const MENode* arg = n->parent->children[1];
            if (arg->kind == kMEChar || arg->kind == kMETensor || arg->kind == kMEIndexes) {
                box2 = MEGetNodeBox(arg);
                box2.right = std::min(box2.right, box1.right);
            }
        }
        break;
    default:
        break;
    }
}

bool MEGetCaretPosition(MEFixed& x, MEFixed& bottom, MEFixed& top)
{
    const MEExpression& e = MEE();
    MEBox box, other;
    MEGetSelectionBox(box, other);
    switch (e.kind) {
    case kSelAfter:
    case kSelAfterFactor:
        // Boxes don't include their right edge, so the caret is put one unit inside. Extend
        // hit-tests this position, and at the edge itself the point would no longer be in the
        // node.
        x = box.right - kMEFixedOne;
        break;
    case kSelBefore:
        x = box.left;
        break;
    case kSelText:
    case kSelDigits:
        // A text selection is a caret only when it is empty. The outputs are written after the
        // last possible failure in each case, so the caller's values survive a false answer.
        if (e.start != e.end)
            return false;
        x = box.left;
        break;
    case kSelNode:
        if (!MEIsPrompt(e.current))
            return false;
        x = box.left + (box.right - box.left) / 2;
        break;
    default:
        return false;
    }
    top = box.top;
    bottom = e.kind == kSelAfter ? box.bottom - kMEFixedOne : box.bottom;
    return true;
}

bool MEHasHighlight()
{
    const MEExpression& e = MEE();
    switch (e.kind) {
    case kSelNode:
        // MEGetCaretPosition offers a caret for a prompt whatever the flag says; here the flag
        // decides whether the prompt is highlighted.
        return !(MEIsPrompt(e.current) && gPromptsShowCaret);
    case kSelRange:
    case kSelOperator:
    case kSelCells:
        return true;
    case kSelText:
    case kSelDigits:
        return e.start != e.end;
    default:
        return false;
    }
}

void MEHiliteBox(const MEBox& box)
{
    const MEExpression& e = MEE();
    if (e.lines.size() <= 1) {
        PaintSelection(box.top, box.left, box.bottom, box.right);
        return;
    }
    const int32_t first = MELineOfX(box.left);
    // The right edge is exclusive, so a box that ends exactly where a line breaks stays on the
    // earlier line. The max keeps an empty box from ending on a line before its start.
    const int32_t last = MELineOfX(std::max(box.left, box.right - 1));
    const auto line = [&e](int32_t i) { return e.lines[static_cast<size_t>(i)]; };
    if (first == last) {
        const MELine& l = line(first);
        // Each line is drawn from x 0, shifted down by its offset. For a line with startX 500 and
        // offset 80, a box from left 520 is painted from 20, and its top and bottom move down by
        // 80.
        PaintSelection(box.top + l.verticalOffset, box.left - l.startX, box.bottom + l.verticalOffset,
            box.right - l.startX);
        return;
    }
    const MEFixed height = MEClampFixed(int64_t{e.root->descent} + e.root->ascent);
    PaintSelection(box.top + line(first).verticalOffset, box.left - line(first).startX,
        box.bottom + line(first).verticalOffset, e.widestLine);
    for (int32_t i = first + 1; i < last; ++i)
        PaintSelection(line(i).verticalOffset, 0, line(i).verticalOffset + height, e.widestLine);
    PaintSelection(box.top + line(last).verticalOffset, 0, box.bottom + line(last).verticalOffset,
        box.right - line(last).startX);
}

void MEDrawSelection()
{
    const MEExpression& e = MEE();
    // Node boxes have a meaning only after layout, so nothing is painted before it.
    if (!e.laidOut || !MEHasHighlight())
        return;
    MEBox box1, box2;
    MEGetSelectionBox(box1, box2);
    MEHiliteBox(box1);
    if (!box2.IsEmpty())
        MEHiliteBox(box2);
}

void FormulaRect(int32_t& top, int32_t& left, int32_t& bottom, int32_t& right)
{
    const MEExpression* e = MEGetCurrentExpression();
    top = MEDrawingOriginV();
    left = MEDrawingOriginH();
    // Sizes are 16.16 Fixed; the shift drops the fraction, so a height of 100.75 counts as 100
    // pixels.
    bottom = (MEExpressionHeight(e) >> 16) + top;
    right = (MEExpressionWidth(e) >> 16) + left;
}

void MEClampPointToView(int32_t& h, int32_t& v)
{
    int32_t top, left, bottom, right;
    FormulaRect(top, left, bottom, right);
    // The far edge is outside the rectangle. With edges 10 and 110, 5 becomes 10, 110 becomes 109
    // and 60 stays.
    const auto clamp = [](int32_t& c, int32_t first, int32_t far) {
        if (c <= first)
            c = first;
        else if (c >= far)
            c = far - 1;
    };
    clamp(h, left, right);
    clamp(v, top, bottom);
}

// --- Hit testing.

void MESetClickAnchor(MEPoint layoutPoint) { gAnchor = layoutPoint; }
void MESetMovePoint(MEPoint layoutPoint) { gMovePoint = layoutPoint; }

MENode* MENodeAtPoint(MENode* node, MEPoint p)
{
    for (;;) {
        MENode* inside = nullptr;
        // Goes from the last child to the first, so where boxes overlap the later child gets the
        // point.
        for (int32_t i = node->childCount - 1; i >= 0; --i)
            if (MEGetNodeBox(node->children[i]).Holds(p)) {
                inside = node->children[i];
                break;
            }
        if (!inside)
            break;
        node = inside;
    }
    // Reached when no child holds the point. Only a row with at least two operands has a gap to
    // divide; other nodes answer themselves.
    if (MEClass(node) != kMEClassRow || node->childCount < 2)
        return node;
    for (int32_t i = 0; i + 1 < node->childCount; ++i) {
        const MEBox a = MEGetNodeBox(node->children[i]);
        const MEBox b = MEGetNodeBox(node->children[i + 1]);
        if (p.x > b.right)
            continue;
        if (p.x < a.left)
            return node->children[i];
        // Only x is compared here. With operands ending at 40 and starting at 52 the middle is 46,
        // so 45 goes to the left operand and 46 to the right one.
        const MEFixed middle = a.right + (b.left - a.right) / 2;
        return p.x >= middle ? node->children[i + 1] : node->children[i];
    }
    return node;
}

int32_t MECharOffsetAt(MEFixed x, const MENode* node)
{
    const std::string text(LeafText(node));
    MEFixed dx = x - node->left;
    SetFont(kMESymbolFont);
    SetFontSize(MELevelSize(node->level));
    ResetStyle();
    MESetLeafTextStyle(node);
    const int32_t length = MECharCount(text);
    if (node->kind == kMEString && node->quoted) {
        const MEFixed quote = GlyphWidth(U'"');
        dx -= quote;
        // Half of the quote's width decides between inside and outside. With a quote 8 wide, a
        // point 3 past the node's left gives dx -5 and the answer -1, while a point 5 past it
        // gives -3 and is clamped to 0. Text without quotes is clamped to 0 through length and
        // never gives these outside values.
        if (dx < -quote / 2)
            return -1;
        if (dx > CStringWidth(text) + quote / 2)
            return length + 1;
    }
    return std::clamp(CharOffsetAtPixel(text, dx), 0, length);
}

void MEClickAt(MEPoint point)
{
    const MEPoint p = MEMapPointFromLine(point);
    MERequestSnapshot();
    // The mapped point is stored, because MEDragTo compares the anchor with points it has mapped
    // in the same way.
    MESetClickAnchor(p);
    MENode* node = NodeUnder(p);
    if (MEIsPrompt(node)) {
        MESetCaret(node, kSelNode);
        return;
    }
    const MEBox box = MEGetNodeBox(node);
    // The exact middle counts as left: in a box from 0 to 20, x 10 puts the caret before the node
    // and 11 after it.
    const bool right = p.x > box.left + (box.right - box.left) / 2;
    if (node->kind == kMECustomfxn) {
        if (p.x > box.left + 3 * kMEFixedOne)
            MESetSelection(node, kSelOperator, 0, 0);
        else
            MESetCaret(node, kSelBefore);
        return;
    }
    // A click on the right part of the name is nearer to the argument than to the start, so the
    // caret goes in front of the argument. Without this case it would land after the whole
    // function.
    if (MEHasNamedFunctionHandler(node->kind) && node->childCount == 1 && right
        && p.x < MEGetNodeBox(node->children[0]).left) {
        MESetCaret(node->children[0], kSelBefore);
        return;
    }
    if (!IsPlainNumberOrString(node)) {
        MESetCaret(node, right ? kSelAfter : kSelBefore);
        return;
    }
    const int32_t kind = node->kind == kMENum ? kSelDigits : kSelText;
    const int32_t length = LeafLength(node);
    const int32_t offset = MECharOffsetAt(p.x, node);
    const bool quoted = MEIsString(node) && node->quoted;
    // At the ends of plain text the caret goes beside the node, but a quoted string has positions
    // on both sides of each quote. For length 3, offset 3 means after the node when unquoted and
    // inside the closing quote when quoted; a quoted 4 means after the node and a quoted -1 before
    // it.
    if (offset > 0 && offset < length)
        MESetSelection(node, kind, offset, offset);
    else if (offset >= length && quoted && offset == length)
        MESetSelection(node, kSelText, length, length);
    else if (offset >= length)
        MESetCaret(node, kSelAfter);
    else if (quoted && offset == 0)
        MESetSelection(node, kSelText, 0, 0);
    else
        MESetCaret(node, kSelBefore);
}

int32_t MEDragTo(MEPoint point, bool fromAnchor)
{
    MEExpression& e = MEE();
    const MEPoint p = MEMapPointFromLine(point);
    MERequestSnapshot();
    MEBox before, beforeOther;
    MEGetSelectionBox(before, beforeOther);
    const int32_t beforeKind = e.kind;

    MENode* anchor = nullptr;
    if (fromAnchor) {
        anchor = NodeUnder(gAnchor);
    } else if (e.kind == kSelRange && e.current->childCount > 0) {
        // The end away from the pointer stays fixed. For operands 1 to 3, a pointer right of the
        // range's left edge keeps operand 1, and one at or left of that edge keeps operand 3.
        const int32_t i = p.x > before.left ? e.start : e.end;
        anchor = e.current->children[std::clamp<int32_t>(i, 0, e.current->childCount - 1)];
    } else {
        anchor = e.current;
    }
    MENode* pointer = NodeUnder(p);
    MENode* c = CommonNode(anchor, pointer);
    const MEFixed anchorX = fromAnchor ? gAnchor.x : (before.left + before.right) / 2;

    const auto finish = [&]() {
        MEBox after, afterOther;
        MEGetSelectionBox(after, afterOther);
        // before was taken ahead of all changes, so a drag that ends on the same box and kind
        // causes no redraw.
        if (!(after == before) || e.kind != beforeKind)
            MERedrawExpression();
        return static_cast<int32_t>(e.kind);
    };

    if (anchor == pointer && IsPlainNumberOrString(anchor)) {
        const int32_t kind = anchor->kind == kMENum ? kSelDigits : kSelText;
        const int32_t length = LeafLength(anchor);
        int32_t start;
        if (e.current == anchor && e.kind == kind)
            start = e.start;
        else if (e.current == anchor && MECaretAfter(e.kind))
            start = length;
        else
            start = std::clamp(MECharOffsetAt(fromAnchor ? gAnchor.x : anchorX, anchor), 0, length);
        const int32_t end = std::clamp(MECharOffsetAt(p.x, anchor), 0, length);
        const int32_t lo = std::min(start, end), hi = std::max(start, end);
        // A fully covered number or plain string becomes a node selection. A quoted string stays a
        // text selection, since its quotes are not part of the covered characters.
        if (kind == kSelText && !anchor->quoted && lo == 0 && hi == length)
            MESetCaret(anchor, kSelNode);
        else if (kind == kSelDigits && lo == 0 && hi == length)
            MESetCaret(anchor, kSelNode);
        else
            MESetSelection(anchor, kind, lo, hi);
        return finish();
    }
    if (c->kind == kMEMatrix && anchor != c && pointer != c && c->columns > 0) {
        const int32_t columns = c->columns;
        const int32_t a = ChildHolding(c, anchor)->indexInParent, b = ChildHolding(c, pointer)->indexInParent;
        // Any two cells are turned into the top-left and bottom-right corners. With 3 columns,
        // cells 2 and 4 are stored as 1 and 5.
        const int32_t r0 = std::min(a / columns, b / columns), r1 = std::max(a / columns, b / columns);
        const int32_t c0 = std::min(a % columns, b % columns), c1 = std::max(a % columns, b % columns);
        MESetSelection(c, kSelCells, r0 * columns + c0, r1 * columns + c1);
        return finish();
    }
    if (MEClass(c) == kMEClassRow && anchor != c && pointer != c) {
        int32_t i = ChildHolding(c, anchor)->indexInParent, j = ChildHolding(c, pointer)->indexInParent;
        if (i > j)
            std::swap(i, j);
        const MENode* rightOperand = c->children[j];
        const bool signed_ = IsSignedTermOfPlus(c, rightOperand) || rightOperand->kind == kMEPm
            || rightOperand->kind == kMEMp;
        // Tested before the whole-row case: in a row of two operands a drag inside the gap also
        // spans both of them, and it must select the operator rather than the row.
        if (j == i + 1 && c->kind != kMEAtop && c->kind != kMETimes && !signed_ && InGap(c, i, anchorX, p.x))
            MESetSelection(c, kSelOperator, i, i);
        else if (i == 0 && j == c->childCount - 1)
            MESetCaret(c, kSelNode);
        else if (i == j)
            MESetCaret(c->children[i], kSelNode);
        else
            MESetSelection(c, kSelRange, i, j);
        return finish();
    }
    const MENode* parent = c->parent;
    // Hit testing gives a gap to the nearer operand, so a drag that stays in one half of a gap
    // ends with c as that operand. The parent's gaps are searched to select the operator after
    // all.
    if (IsRowLikeForOperator(parent) && parent->kind != kMEAtop && parent->kind != kMETimes && c->kind != kMEMinus) {
        for (int32_t k = 0; k + 1 < parent->childCount; ++k) {
            if (IsSignedTermOfPlus(parent, parent->children[k + 1]) || !InGap(parent, k, anchorX, p.x))
                continue;
            MESetSelection(const_cast<MENode*>(parent), kSelOperator, k, k);
            return finish();
        }
    }
    if (anchor == pointer && MEClass(c) == kMEClassPrefix && c->childCount == 1 && c->kind != kMEOptotal
        && c->kind != kMEOppartial) {
        const MEFixed operandLeft = MEGetNodeBox(c->children[0]).left;
        // Both ends lie left of the operand, so only the name or sign in front was dragged over.
        if (operandLeft > anchorX && operandLeft > p.x) {
            MESetSelection(c, kSelOperator, 0, 0);
            return finish();
        }
    }
    MESetCaret(c, kSelNode);
    return finish();
}

bool MEDragMoveOperand(MEPoint point)
{
    const MEPoint p = MEMapPointFromLine(point);
    MEBox box, other;
    MEGetSelectionBox(box, other);
    const MEFixed step = 12 * kMEFixedOne;
    int32_t command = 0;
    // The pointer has to leave the selection's box and also pass the step. With a box from 90 to
    // 110 and the move point at 100, x 111 does nothing and 113 moves the operand right.
    if (p.x < box.left && p.x < gMovePoint.x - step)
        command = 8452;
    else if (p.x > box.right && p.x > gMovePoint.x + step)
        command = 8449;
    if (command == 0)
        return false;
    MEDispatchCommand(command);
    // Restarts the count from here, so the next place needs another 12 units of travel.
    MESetMovePoint(p);
    return true;
}

namespace {
void Extend(bool left)
{
    MEExpression& e = MEE();
    // The caret position and the drag below both read node boxes, which need a finished layout.
    if (!e.laidOut)
        MELayoutExpression();
    MENode* const savedNode = e.current;
    const int16_t savedKind = e.kind, savedStart = e.start, savedEnd = e.end;
    const bool twice = e.kind == kSelNode || e.kind == kSelRange || e.kind == kSelOperator;
    for (int32_t i = 0; i < (twice ? 2 : 1); ++i)
        left ? MEMoveLeft() : MEMoveRight();
    MEFixed x = 0, bottom = 0, top = 0;
    // The move serves only to find where the caret would land. Its position must be read before
    // the old selection is put back, because MEGetCaretPosition works on the current one.
    const bool caret = MEGetCaretPosition(x, bottom, top);
    e.current = savedNode;
    e.kind = savedKind;
    e.start = savedStart;
    e.end = savedEnd;
    if (!caret)
        return;
    // Uses the caret's middle height, so top 20 and bottom 60 aim at 40. The point is mapped to
    // display coordinates because MEDragTo maps it back, and false makes the restored selection
    // the fixed end.
    MEDragTo(MEMapPointToLine(MEPoint{x, top + (bottom - top) / 2}), false);
    if (left && e.kind == kSelNode && MEIsFunctionArgument(e.current))
        MEMoveOut();
}
} // namespace

void MEExtendLeft() { Extend(true); }
void MEExtendRight() { Extend(false); }

void MESelectWordAt(MEPoint point)
{
    MEClickAt(point);
    // The click has set both the current node, which decides the case below, and the anchor, from
    // which the last case drags.
    MEExpression* e = MEGetCurrentExpression();
    if (!e || !e->current)
        return;
    MENode* cur = e->current;
    if (cur->kind == kMENum || MEIsUnquotedString(cur)) {
        MESetCaret(cur, kSelNode);
    } else if (MEIsString(cur) && cur->quoted) {
        // The end is counted in characters, not bytes, and the quotes stay outside the selection.
        MESetSelection(cur, kSelText, 0, static_cast<int32_t>(MECharCount(cur->text)));
    } else {
        // A point one to the right selects what lies under the pointer.
        MEDragTo(MEPoint{point.x + kMEFixedOne, point.y}, true);
    }
}

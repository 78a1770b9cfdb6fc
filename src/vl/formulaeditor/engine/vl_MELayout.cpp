// vl_MELayout: the layout driver, the placement helpers of the handlers and the line table.
#include "vl_MELayout.h"

#include "vl_MEClientCallbacks.h"
#include "vl_MEExpression.h"
#include "vl_MEHandlers.h"
#include "vl_MENumberText.h"

#include <algorithm>

namespace {

// Shared by the whole engine. Entries 15 and 16 and italicFDescends also have copies outside this
// record, which are refreshed by MEResetLayoutParameters and at the start of MELayoutExpression,
// so a change made through MEGetLayoutParameters to one of these reaches the handlers at the next
// layout.
MELayoutParameters gParameters;
bool gParensMoveCurrent = false;
bool gPrinting = false;

// Precondition: a current expression is set. The pointer is dereferenced without a test, and
// nearly all of the driver and line code goes through here.
MEExpression& E() { return *MEGetCurrentExpression(); }

// Postorder: the first leaf of the next sibling, else the parent.
MENode* PostorderNext(const MENode* n)
{
    const MENode* parent = n->parent;
    if (!parent)
        return nullptr;
    if (n->indexInParent + 1 < parent->childCount)
        return MEFirstLeaf(parent->children[n->indexInParent + 1]);
    return const_cast<MENode*>(parent);
}

// Calls visit for every node of root's subtree in postorder.
template <class Visit>
void ForEachPostorder(MENode* root, Visit visit)
{
    // The successor is read before visit runs, because visit may rewrite the links below n. At
    // root the successor is null, so the walk ends there even when root has siblings or a parent
    // of its own.
    for (MENode* n = MEFirstLeaf(root);;) {
        MENode* next = n == root ? nullptr : PostorderNext(n);
        visit(n);
        if (!next)
            return;
        n = next;
    }
}

bool IsOneOfKinds(int32_t kind, std::initializer_list<int32_t> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Whether the node or a node of its subtree is drawn as a named function.
bool ContainsNamedFunction(const MENode* node)
{
    for (const MENode* n = node; n; n = MEPreorderNextWithin(n, node))
        if (MEHasNamedFunctionHandler(n->kind))
            return true;
    return false;
}

// Whether child c of p gets automatic parentheses; the rules in order, first match wins.
bool NeedsParens(const MENode* p, const MENode* c)
{
    // The order of the tests carries meaning: the branch for a product parent answers before the
    // general row rule, and the leaf and "id" exits come before everything. Moving a rule changes
    // the result for kinds that match several.
    const int32_t pk = p->kind, ck = c->kind;
    const MEOpClass pc = MEClassOf(pk), cc = MEClassOf(ck);
    // The operand of an "id" is already parenthesised, so laying the same tree out again does not
    // wrap that operand a second time. The limits and operands of the big operators listed here
    // stay bare as well.
    if (ck == kMEString || ck == kMEChar || ck == kMEDummy || pk == kMEId
        || IsOneOfKinds(pk, {kMESum, kMEProd, kMEBigcup, kMEBigcap, kMESubstitution}))
        return false;
    // A relation is wrapped wherever it is an operand, but not in containers that show their items
    // side by side or stacked, such as a list or "atop".
    if (IsOneOfKinds(ck, {kMEEqual, kMELessthan, kMEGreaterthan}))
        return !IsOneOfKinds(pk, {kMEComma, kMEList, kMELparen, kMERparen, kMEIndexes, kMEAtop});
    if (ck == kMEWedge || ck == kMEVee)
        return true;
    if (pk == kMETimes) {
        if (ck == kMEPower || MEHasNamedFunctionHandler(ck) || MEHasCustomFunctionHandler(ck))
            return false;
        // A prefix operator in the middle of a product would seem to take the following factors
        // into its operand. As last factor nothing follows it, so it can stay bare unless the next
        // test asks for parentheses.
        if (cc == kMEClassPrefix && ck != kMESqrt && ck != kMEOptotal && ck != kMEOppartial && !MEIsLastChild(c))
            return true;
        return cc == kMEClassRow || ck == kMEMinus || ck == kMEFract || ck == kMEDiv;
    }
    // Parentheses concern the base alone, child 0; the exponent's raised position already groups
    // it. A power as base is wrapped, as in (x^2)^3, while x^(2^3) stays bare.
    if (pk == kMEPower)
        return c->indexInParent == 0 && (cc == kMEClassRow || ck == kMEPower || ck == kMEOver || ck == kMEMinus);
    // A row directly inside a row of its own kind is wrapped so that the grouping of the tree
    // stays visible; rows of differing kinds are left bare here.
    if (pc == kMEClassRow)
        return ck == pk;
    // A product as a function's argument stays bare while it is simple. With f and g named
    // functions, f of 2*x gets no parentheses, but f of x*g(y) does, because it would be unclear
    // where f's argument ends. A fraction among the factors has the same effect.
    if (ck == kMETimes && MEHasNamedFunctionHandler(pk)) {
        for (int32_t i = 0; i < c->childCount; ++i)
            if (c->children[i]->kind == kMEOver || ContainsNamedFunction(c->children[i]))
                return true;
        return false;
    }
    if (pc == kMEClassPrefix && pk != kMELparen && pk != kMESqrt)
        return cc == kMEClassRow && ck != kMETimes;
    if ((pc == kMEClassPostfix && pk != kMERparen && pk != kMESubstitution) || pk == kMEDiv || pk == kMEFract)
        return cc == kMEClassRow || cc == kMEClassPrefix;
    return false;
}

// Whether child c of p is a level smaller than p.
bool IsSmallerLevel(const MENode* p, const MENode* c)
{
    const int32_t pk = p->kind, i = c->indexInParent;
    // An exponent shrinks unless its power has been marked too wide. That mark can appear during
    // measuring, which is why MELayoutExpression assigns levels a second time.
    if ((pk == kMEPower || (pk == kMESn && p->variant == 0)) && i == 1 && !p->tooWide)
        return true;
    // In these kinds child 0 is the body and keeps the parent's level; the children after it are
    // limits, indexes or similar small parts.
    if (i > 0
        && IsOneOfKinds(pk, {kMESum, kMEProd, kMEInt, kMEOint, kMEBigcup, kMEBigcap, kMESubstitution, kMEIndexes,
                                kMETensor, kMEChem, kMELog, kMEGrad, kMESqrt, kMELim}))
        return true;
    return (pk == kMEOptotal || pk == kMEOppartial) && i == 1;
}

// Keeps what a stored formula says of sizes and spaces within the layout's bounds.
void BoundInputs(MENode* root)
{
    const auto bound = [](MEFixed& v) { v = std::clamp(v, -kMEMaxUserSpace, kMEMaxUserSpace); };
    for (MENode* n = root; n; n = MEPreorderNextWithin(n, root)) {
        bound(n->nudgeX);
        bound(n->nudgeY);
        bound(n->spaceAbove);
        bound(n->spaceBelow);
        bound(n->spaceLeft);
        bound(n->spaceRight);
        // Zero means that no explicit size is set and must stay zero, since MESetLeafTextStyle
        // then keeps the size of the level. Other values are pulled into range: half a point
        // becomes 1, 300 points become 200.
        if (n->fontSize != 0)
            n->fontSize = std::clamp(n->fontSize, kMEFixedOne, kMEMaxTextSize * kMEFixedOne);
    }
}

// The range is symmetric because offsets may be negative: a child raised above its parent's bottom
// edge has a negative dy.
MEFixed ClampExtent(MEFixed v) { return std::clamp(v, -kMEMaxExtent, kMEMaxExtent); }

// Font, size and style belong to the drawing state, not to the node. Setting them before each
// handler call gives measuring and drawing the same starting point, whatever the previous handler
// left behind.
void SelectNodeStyle(const MENode* n)
{
    SetFont(kMESymbolFont);
    SetFontSize(MELevelSize(n->level));
    ResetStyle();
}

// Children must have been measured first, since handlers build a node's extents from those of its
// children. Measuring a node also sets the dx and dy of its children, so their offsets are clamped
// here and not in their own turn.
void MeasureNode(MENode* n)
{
    SelectNodeStyle(n);
    MEHandlerOf(n->kind)(n, kMEMeasure);
    // The space below is added to the ascent too, so the descent keeps describing the content.
    // PlaceNodes lifts the bottom edge by the same amount to make up for it. With ascent 10,
    // descent 3, 2 above and 4 below, the ascent becomes 16; a root's bottom is then 19 - 4 = 15,
    // leaving 2 above and 4 below the 13 of content.
    n->ascent = ClampExtent(MEClampFixed(int64_t{n->ascent} + n->spaceAbove + n->spaceBelow));
    n->width = ClampExtent(MEClampFixed(int64_t{n->width} + n->spaceLeft + n->spaceRight));
    n->descent = ClampExtent(n->descent);
    for (int32_t i = 0; i < n->childCount; ++i) {
        MENode* c = n->children[i];
        c->dx = ClampExtent(c->dx);
        c->dy = ClampExtent(c->dy);
    }
    // The mark climbs to the root, so testing the root's flag is enough to learn that something
    // exceeded the wrap width. Measuring sets the flag but does not clear it; MEMarkForcedBreaks
    // does that at the start of a layout.
    if (!n->tooWide && n->width > E().wrapWidth)
        for (MENode* a = n; a; a = a->parent)
            a->tooWide = 1;
}

// Turns the offsets relative to the parent into absolute positions. Preorder guarantees that the
// parent's left and bottom are final before a child adds to them. y grows downwards with 0 at the
// top of the formula, so the root's bottom edge lies at its full height.
void PlaceNodes(MENode* root)
{
    root->dy = MEClampFixed(int64_t{root->descent} + root->ascent);
    root->dx = 0;
    root->left = MEClampFixed(int64_t{root->spaceLeft} + root->nudgeX);
    root->bottom = MEClampFixed(int64_t{root->descent} + root->ascent + root->nudgeY - root->spaceBelow);
    for (MENode* n = MEPreorderNextWithin(root, root); n; n = MEPreorderNextWithin(n, root)) {
        const MENode* p = n->parent;
        // The width already includes the left space, and left is where the content begins after
        // it. Nudges enter here and not in the extents, so they move a node with its subtree
        // without making room for it.
        n->left = MEClampFixed(int64_t{p->left} + n->dx + n->nudgeX + n->spaceLeft);
        n->bottom = MEClampFixed(int64_t{p->bottom} + n->dy + n->nudgeY - n->spaceBelow);
    }
}

// Inside these no line break may fall.
bool IsUnbreakable(const MENode* n)
{
    const int32_t k = n->kind;
    // A leaf counts as unbreakable, which ends the descent in MEBreakLines. A log or grad
    // qualifies once it has more than one child, a big operator in any case.
    return n->childCount == 0
        || IsOneOfKinds(k, {kMEIndexes, kMEChem, kMETensor, kMEMatrix, kMEAtop, kMESubstitution, kMELim, kMESqrt,
                              kMEUpbrace, kMEDownbrace, kMEOverline, kMEChoice})
        || MEIsBigOperatorKind(k) || ((k == kMELog || k == kMEGrad) && n->childCount > 1);
}

// The height of one display line: each line is given the full height of the root, however little
// of the formula it holds.
MEFixed RootHeight() { return MEClampFixed(int64_t{E().root->descent} + E().root->ascent); }

const MELine& LineAt(int32_t index) { return E().lines[static_cast<size_t>(index)]; }

} // namespace

MELayoutParameters& MEGetLayoutParameters() { return gParameters; }

void MEResetLayoutParameters()
{
    gParameters = MELayoutParameters();
    // Resetting the record alone would leave the previous scales and the italic f setting in
    // force, because both are held outside it.
    MESetLayoutScales(gParameters.p[15], gParameters.p[16]);
    MESetItalicFDescends(false);
}

void MESetParensMoveCurrent(bool moves) { gParensMoveCurrent = moves; }
bool MEIsPrinting() { return gPrinting; }
void MESetPrinting(bool printing) { gPrinting = printing; }

// --- Placement helpers.

MEFixed AxisHeight() { return (S() * 268) >> 10; }

// Restates a child's extents as measured from the baseline. A child not on the baseline is centred
// on the axis, so its extents move up by the axis height: with ascent 10, descent 10 and an axis
// height of 3 it reaches 13 above and 7 below. The shift uses the size current at the call,
// normally the parent's.
MEExtent ChildExtent(const MENode* child)
{
    const MEFixed shift = child->onBaseline ? 0 : AxisHeight();
    return MEExtent{MEClampFixed(int64_t{shift} + child->ascent), MEClampFixed(int64_t{child->descent} - shift)};
}

MEFixed ScriptShift(MEFixed baseHeight, MEFixed scriptExtent)
{
    // Two bounds, and the smaller wins. With the default parameters, size 12, base height 20 and
    // script extent 8, the first is 10 - 0.6 = 9.4 and the second 6, so the shift is 6. A tall
    // script is thus held back by the height of its base.
    const int64_t a = int64_t{baseHeight} * P(13) / 100 - int64_t{VU()} * 100 / 2;
    const int64_t b = int64_t{scriptExtent} * P(14) / 100;
    return MEClampFixed(std::min(a, b));
}

MEFixed ExponentRise(MEFixed baseAscent, MEFixed exponentExtent)
{
    // Same scheme as ScriptShift with its own percentages. By default, at size 12 with a base
    // ascent of 12, an exponent of extent 8 rises min(8.4, 6.8) = 6.8, and one of extent 20 stops
    // at 8.4 instead of 17.
    const int64_t a = int64_t{baseAscent} * P(11) / 100 - int64_t{VU()} * 100 / 2;
    const int64_t b = int64_t{exponentExtent} * P(12) / 100;
    return MEClampFixed(std::min(a, b));
}

namespace {
// Lays out an optional child to the right of a prefix that the handler draws itself. The minimum
// extents apply with or without a child, so the prefix keeps its room when the child is small or
// absent.
void PlaceAfter(MENode* node, MEFixed prefixWidth, MEFixed minBelow, MEFixed minAbove)
{
    node->onBaseline = 1;
    if (node->childCount == 0) {
        node->descent = minBelow;
        node->ascent = minAbove;
        node->width = prefixWidth;
        return;
    }
    MENode* c = node->children[0];
    const MEExtent e = ChildExtent(c);
    node->descent = std::max(minBelow, e.below);
    node->ascent = std::max(minAbove, e.above);
    node->width = MEClampFixed(int64_t{prefixWidth} + c->width);
    c->dx = prefixWidth;
    // Zero or negative: the child is raised when the node reaches deeper than it does, which keeps
    // both baselines together. With minBelow 3 and a child reaching 1 below, the descent is 3 and
    // dy is -2.
    c->dy = e.below - node->descent;
}
} // namespace

void PlaceAfterPrefix(MENode* node, MEFixed prefixWidth) { PlaceAfter(node, prefixWidth, 0, 0); }

// The same placement, but the node takes at least a quarter of the size below the baseline and the
// full size above it.
void PlaceAfterPrefixAtom(MENode* node, MEFixed prefixWidth) { PlaceAfter(node, prefixWidth, S() / 4, S()); }

void PlaceSingleChild(MENode* node, MEFixed dxChild, MEFixed extraAbove, MEFixed extraRight, MEFixed drop)
{
    node->onBaseline = 1;
    if (node->childCount == 0) {
        node->descent = drop;
        node->width = dxChild + extraRight;
        node->ascent = std::max(extraAbove, S());
        return;
    }
    MENode* c = node->children[0];
    c->dx = dxChild;
    // Raising the child by drop while adding drop to the descent keeps the child's reference line
    // on the node's baseline. With drop 2 and a child descent of 3, the node's descent is 5 and
    // the child's bottom edge sits 2 above the node's.
    c->dy = -drop;
    node->descent = MEClampFixed(int64_t{drop} + c->descent);
    node->width = MEClampFixed(int64_t{dxChild} + c->width + extraRight);
    node->ascent = std::max(MEClampFixed(int64_t{extraAbove} + c->ascent), S());
}

// Answers an x relative to the node's left edge, for lining up equations in stacked rows. It reads
// the first child's dx, so the node must have been measured; 0 stands for a node that is no
// two-sided equation.
MEFixed EqualsSignRight(const MENode* node)
{
    if (node->kind != kMEEqual || node->childCount < 2)
        return 0;
    const MENode* first = node->children[0];
    return MEClampFixed(int64_t{first->dx} + first->width + int64_t{P(7)} * HU());
}

MEFixed RightSideLeft(const MENode* node)
{
    if (node->kind == kMEEqual && node->childCount >= 2)
        return node->children[1]->dx;
    // This kind has no left side, so its right side is child 0 and not child 1.
    if (node->kind == kMEUequal && node->childCount >= 1)
        return node->children[0]->dx;
    return 0;
}

char32_t MEMapGlyph(char32_t c) { return MEClientCallbacks::Get().GetSeparatorChar(c); }

// Leaves the glyph's font selected as a side effect. The caller must measure or draw the returned
// glyph before choosing another font.
char32_t MESelectRowGlyph(int32_t kind)
{
    const MEOperator& row = MEOperatorOf(kind);
    SetFont(row.glyphFont == 1 ? kMETextFont : kMESymbolFont);
    return MEMapGlyph(row.glyphChar);
}

MEFixed WordWidth(std::string_view word) { return CStringWidth(word); }

void DrawWordAt(std::string_view word, MEFixed x, MEFixed y)
{
    MEMoveTo(x, y);
    DrawCString(word);
}

void DrawGlyphAt(char32_t c, MEFixed x, MEFixed y)
{
    MEMoveTo(x, y);
    DrawGlyph(c);
}

MEFixed MELevelSize(int32_t level)
{
    const MEExpression* e = MEGetCurrentExpression();
    // The size table has six entries, so the level is clamped to 0 .. 5 before indexing. The
    // current expression's own sizes take precedence; the engine's sizes serve when there is no
    // current expression.
    const size_t i = static_cast<size_t>(std::clamp(level, 0, 5));
    return e ? e->sizes[i] : MESizeOfLevel(static_cast<int32_t>(i));
}

MERGB MEFunctionNameColour() { return MEClientCallbacks::Get().GetKeywordColor(); }

// Bold and italic are switched on here but not off. The function relies on SelectNodeStyle having
// reset the style and set the level's size before the handler runs.
void MESetLeafTextStyle(const MENode* node)
{
    SetFont(node->font);
    if (node->fontSize != 0)
        SetFontSize(node->fontSize);
    if (node->weight)
        SetBold();
    if (node->slant == 2)
        SetItalic();
}

// --- The driver.

void MEBeginLayoutAtCurrent() { MEBeginLayout(E().current); }
void MEBeginLayoutAtRoot() { MEBeginLayout(E().root); }

void MEBeginLayoutAtGrandparent()
{
    MENode* n = E().current;
    if (n && n->parent)
        n = n->parent->parent ? n->parent->parent : n->parent;
    MEBeginLayout(n);
}

// Starts a layout with clean flags, then marks the ancestors of each forced break as too wide. The
// marks have two effects: MEBreakLines accepts breaks between the children of marked nodes, and
// exponents of marked powers are not reduced.
void MEMarkForcedBreaks()
{
    MENode* root = E().root;
    for (MENode* n = root; n; n = MEPreorderNextWithin(n, root))
        n->tooWide = 0;
    // The climb can stop at the first marked ancestor because everything above it was marked by an
    // earlier climb. This holds only because all flags were cleared beforehand. The node itself is
    // not marked, since the break falls beside it, within its parent.
    for (MENode* n = root; n; n = MEPreorderNextWithin(n, root))
        if (n->forcedBreak)
            for (MENode* a = n->parent; a && !a->tooWide; a = a->parent)
                a->tooWide = 1;
}

void MEClearForcedBreaks(MENode* node)
{
    const MEExpression* e = MEGetCurrentExpression();
    const auto clear = [](MENode* top) {
        for (MENode* n = top; n; n = MEPreorderNextWithin(n, top))
            n->forcedBreak = 0;
    };
    if (e && e->kind == kSelRange && node == e->current) {
        // The range is inclusive and is cut to the children that exist. The forced break of the
        // node itself stays untouched in this case.
        for (int32_t i = std::max<int32_t>(0, e->start); i <= e->end && i < node->childCount; ++i)
            clear(node->children[i]);
        return;
    }
    clear(node);
}

void MEInsertAutoParens(MENode* root)
{
    MEExpression* e = MEGetCurrentExpression();
    ForEachPostorder(root, [e](MENode* p) {
        for (int32_t i = 0; i < p->childCount; ++i) {
            MENode* c = p->children[i];
            if (!NeedsParens(p, c))
                continue;
            // The record c becomes the "id" and its former content moves to a new node below it.
            // Therefore p's child slot stays valid, while other pointers to c now mean the
            // parentheses instead of the operand.
            MEWrapUnary(c, kMEId);
            if (gParensMoveCurrent && e && e->current == c)
                e->current = c->children[0];
        }
    });
}

void MEAssignLevels(MENode* root)
{
    // Level 2 is the normal text size. With nested exponents x^(y^z), x gets level 2, y 3 and z 4;
    // anything deeper stays at 4. Preorder is needed because each level derives from the parent's.
    root->level = 2;
    for (MENode* n = MEPreorderNextWithin(root, root); n; n = MEPreorderNextWithin(n, root)) {
        const uint8_t parentLevel = n->parent->level;
        n->level = IsSmallerLevel(n->parent, n) ? static_cast<uint8_t>(std::min(4, parentLevel + 1)) : parentLevel;
    }
}

void MEMeasureTree(MENode* node)
{
    ForEachPostorder(node, MeasureNode);
    // Ancestors contain the re-measured subtree, so their extents are stale until they are
    // measured again, from the inside out. Siblings on the way keep their earlier measurements.
    for (MENode* a = node->parent; a; a = a->parent)
        MeasureNode(a);
    MEExpression& e = E();
    MENode* root = e.root;
    // The distance from the formula's bottom edge to its baseline. A root centred on the axis has
    // its descent measured from there, hence the subtraction. The root is the last node measured,
    // so the current size is the one its measurement left.
    e.baselineOffset = root->descent - (root->onBaseline ? 0 : (CurrentSize() * 268) >> 10);
}

void MEDrawTree(MENode* node)
{
    for (MENode* n = MEFirstLeaf(node); n; n = PostorderNext(n)) {
        SelectNodeStyle(n);
        MEHandlerOf(n->kind)(n, kMEDraw);
        const bool mark = n->alignMark != 0;
        const bool forced = n->forcedBreak != 0;
        if (!mark && !forced)
            continue;
        const MEFixed top = MEClampFixed(int64_t{n->bottom} - n->descent - n->ascent);
        // Draws a vertical stroke of the node's full height at its left or right edge, showing an
        // alignment mark or forced break. Both marks use value 1 for the right edge.
        const auto bar = [n, top](bool right) {
            const MEFixed x = right ? MEClampFixed(int64_t{n->left} + n->width) : n->left;
            MEMoveTo(x, n->bottom);
            MELineTo(x, top);
        };
        if (mark)
            bar(n->alignMark == 1);
        if (forced)
            bar(n->forcedBreak == 1);
    }
}

void MELayoutExpression()
{
    MEExpression& e = E();
    // Must come first: it clears the too-wide flags of the previous layout, which would otherwise
    // keep exponents at full size and offer needless break positions.
    MEMarkForcedBreaks();
    MENormalizeNumbers(e.root);
    MENode* root = e.root;
    BoundInputs(root);
    MESetLayoutScales(gParameters.p[15], gParameters.p[16]);
    MESetItalicFDescends(gParameters.italicFDescends != 0);
    // Goes before the level pass because it adds nodes to the tree, and these need a level and a
    // measurement like the others.
    MEInsertAutoParens(root);
    MEAssignLevels(root);
    MEMeasureTree(root);
    // A too-wide root means that some nodes no longer reduce their exponents, so the first
    // measurement may be out of date. The flags are kept for the second round, and there is just
    // one: the larger exponents do not trigger a third.
    if (root->tooWide) {
        MEAssignLevels(root);
        MEMeasureTree(root);
    }
    // Positions depend on the final extents, and line breaking in turn reads the absolute left
    // edges, so these two steps close the layout in this order.
    PlaceNodes(root);
    MEBreakLines();
    e.laidOut = 1;
}

// --- Lines.

void MEBreakLines()
{
    MEExpression& e = E();
    // The table always holds at least one line starting at 0. LineAt, the point mapping and the
    // insertion of breaks rely on that.
    e.lines.assign(1, MELine{});
    e.lineCount = 1;
    e.widestLine = e.root->width;
    MENode* root = e.root;
    for (MENode* n = root; n;) {
        if (!IsUnbreakable(n)) {
            n = MEPreorderNextWithin(n, root);
            continue;
        }
        // Clearing the flags of the whole subtree keeps its inner nodes from offering break
        // positions, since a candidate needs a marked parent. Forced breaks inside such a subtree
        // are skipped by the same test.
        for (MENode* d = n; d; d = MEPreorderNextWithin(d, n))
            d->tooWide = 0;
        n = n == root ? nullptr : MENextAfterSubtree(n);
    }
    std::vector<MEFixed> candidates;
    ForEachPostorder(root, [&candidates](MENode* n) {
        // Breaks fall at the edges of children whose parent is marked; a node that fits on the
        // line is kept whole. Forced breaks enter the table at once, while the right edge of each
        // child is merely collected for the width check below.
        if (!n->parent || !n->parent->tooWide)
            return;
        const MEFixed right = MEClampFixed(int64_t{n->left} + n->width);
        if (n->forcedBreak == 2 || n->forcedBreak == 3)
            MEInsertLineBreak(n->left);
        if (n->forcedBreak == 1 || n->forcedBreak == 3)
            MEInsertLineBreak(right);
        candidates.push_back(right);
    });
    if (candidates.empty())
        return;
    // Greedy filling from left to right. With width 250, wrap width 100 and candidates 60, 90, 180
    // and 250, the first line breaks at 90, the rest from 90 to 250 is still too long and breaks
    // at 180, giving starts 0, 90 and 180. Each round inserts a new start or advances i, so the
    // loop ends.
    for (int32_t i = 0; i < e.lineCount;) {
        const MEFixed start = LineAt(i).startX;
        const MEFixed end = i + 1 < e.lineCount ? LineAt(i + 1).startX : root->width;
        if (int64_t{end} - start <= e.wrapWidth) {
            ++i;
            continue;
        }
        const int64_t limit = int64_t{start} + e.wrapWidth;
        // The first candidate of the line at or beyond the limit, and the one before it.
        size_t k = 0;
        while (k < candidates.size() && (candidates[k] <= start || candidates[k] < limit))
            ++k;
        const MEFixed* before = nullptr;
        for (size_t j = 0; j < k; ++j)
            if (candidates[j] > start && candidates[j] < end)
                before = &candidates[j];
        if (before && MEInsertLineBreak(*before) >= 0)
            continue; // the same line again, now shorter
        // Nothing breaks early enough, so the line runs past the wrap width up to the next
        // candidate. With wrap width 100 and a first candidate at 130, the line stays 130 wide; i
        // then advances, because splitting it further is not possible.
        if (k < candidates.size() && candidates[k] < end)
            MEInsertLineBreak(candidates[k]);
        ++i;
    }
}

int32_t MEInsertLineBreak(MEFixed x)
{
    MEExpression& e = E();
    // Position 0 belongs to the first line already, so it is refused like negative values.
    if (x <= 0 || static_cast<int32_t>(e.lines.size()) >= kMEMaxLines)
        return -1;
    // The starts stay sorted and distinct, which MELineOfX and the width computation below depend
    // on. A forced break and a width break at the same x therefore give one line.
    auto at = std::lower_bound(e.lines.begin(), e.lines.end(), x,
        [](const MELine& line, MEFixed value) { return line.startX < value; });
    if (at != e.lines.end() && at->startX == x)
        return -1;
    const int32_t index = static_cast<int32_t>(at - e.lines.begin());
    e.lines.insert(at, MELine{x, 0});
    e.lineCount = static_cast<int16_t>(std::min<size_t>(e.lines.size(), INT16_MAX));
    const MEFixed height = RootHeight();
    MEFixed widest = 0;
    // An insertion pushes all later lines down by one, so offsets and the widest line are computed
    // afresh for the whole table. With a root height of 20 the third line has offset 40; the last
    // line's width runs to the root's right edge.
    for (size_t i = 0; i < e.lines.size(); ++i) {
        e.lines[i].verticalOffset = MEClampFixed(int64_t{height} * static_cast<int64_t>(i));
        const MEFixed next = i + 1 < e.lines.size() ? e.lines[i + 1].startX : e.root->width;
        widest = std::max(widest, next - e.lines[i].startX);
    }
    e.widestLine = widest;
    return index;
}

int32_t MELineOfX(MEFixed x)
{
    const MEExpression& e = E();
    int32_t line = 0;
    for (size_t i = 1; i < e.lines.size(); ++i) {
        if (e.lines[i].startX > x)
            break;
        line = static_cast<int32_t>(i);
    }
    return line;
}

MEPoint MEMapPointToLine(MEPoint point)
{
    const MEExpression& e = E();
    if (e.lines.size() <= 1)
        return point;
    const MELine& line = LineAt(MELineOfX(point.x));
    return MEPoint{point.x - line.startX, MEClampFixed(int64_t{point.y} + line.verticalOffset)};
}

MEPoint MEMapPointFromLine(MEPoint point)
{
    const MEExpression& e = E();
    if (e.lines.size() <= 1)
        return point;
    size_t index = 0;
    for (size_t i = 1; i < e.lines.size(); ++i)
        if (point.y >= e.lines[i].verticalOffset)
            index = i;
    const MELine& line = e.lines[index];
    return MEPoint{MEClampFixed(int64_t{point.x} + line.startX), point.y - line.verticalOffset};
}

void MEMoveTo(MEFixed x, MEFixed y)
{
    const MEPoint p = MEMapPointToLine(MEPoint{x, y});
    PenMoveTo(p.x, p.y);
}

void MELineTo(MEFixed x, MEFixed y)
{
    const MEPoint p = MEMapPointToLine(MEPoint{x, y});
    PenLineTo(p.x, p.y);
}

MEFixed MEExpressionHeight(const MEExpression* expr)
{
    // Multiplied in 64 bits and clamped afterwards, as up to a thousand lines of a tall formula
    // can exceed the fixed-point range. A line count of zero is treated as one line.
    const int64_t height = (int64_t{expr->root->descent} + expr->root->ascent) * std::max<int64_t>(1, expr->lineCount);
    return MEClampFixed(height);
}

MEFixed MEExpressionWidth(const MEExpression* expr)
{
    if (expr->lineCount <= 0)
        return expr->wrapWidth;
    return expr->lineCount > 1 ? expr->widestLine : expr->root->width;
}

void MESetExpressionSizes(MEExpression* expr, int32_t a, int32_t b, int32_t c, int32_t d)
{
    // Values outside the range are corrected, not refused: 0 becomes 1 point and 500 becomes 200.
    // MEAssignLevels starts at level 2, so b is the size of the main text.
    const auto fixed = [](int32_t points) { return std::clamp(points, 1, kMEMaxTextSize) * kMEFixedOne; };
    expr->sizes = {fixed(a), fixed(a), fixed(b), fixed(c), fixed(d), fixed(d)};
}

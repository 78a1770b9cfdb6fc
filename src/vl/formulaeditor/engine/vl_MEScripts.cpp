// vl_MEScripts: the handlers of scripts (indices, chemical scripts, tensors) and of the
// matrix grid.
#include "vl_MEHandlers.h"

#include <vector>

namespace {

// Gathers one script row: the largest parts below and above the baseline, found separately, and
// the summed width. The width is 64-bit so that a long row is clamped once, when it is stored, and
// does not overflow while adding.
struct SMaxima {
    MEFixed below = 0, above = 0;
    int64_t width = 0;
    void Add(const MEExtent& e, MEFixed w)
    {
        below = std::max(below, e.below);
        above = std::max(above, e.above);
        width += w;
    }
    // Can exceed the height of every single script: parts (below 5, above 6) and (below 2, above
    // 9) give 5 + 9 = 14, although both scripts are 11 high.
    MEFixed Extent() const { return below + above; }
};

MEFixed BaseHeight(const MENode* base) { return MEClampFixed(int64_t{base->descent} + base->ascent); }

} // namespace

// Lays out a base with a lower and an upper row of indices, both starting at the same x. Children
// run base, lower row, upper row; columns and code hold the row counts. A child's dy places its
// bottom edge relative to the node's bottom, negative being up.
void HandleIndexes(MENode* node, int32_t action)
{
    if (action != kMEMeasure || node->childCount == 0)
        return;
    MENode* base = node->children[0];
    // Both counts are cut to the children that exist, lower row first, so the loops below stay
    // inside the child array.
    const int32_t lower = std::min<int32_t>(node->columns, node->childCount - 1);
    const int32_t upper = std::min<int32_t>(node->code, node->childCount - 1 - lower);
    // Taken before SetFontSize, because HU() follows the current size: the gap belongs to the size
    // on entry, not to the scripts' size.
    const MEFixed x0 = MEClampFixed(int64_t{base->width} + HU() * 38);
    if (node->childCount > 1)
        SetFontSize(MELevelSize(node->children[1]->level));
    SMaxima lo, up;
    for (int32_t i = 1; i <= lower; ++i) {
        MENode* c = node->children[i];
        c->dx = MEClampFixed(x0 + lo.width);
        lo.Add(ChildExtent(c), c->width);
    }
    for (int32_t i = lower + 1; i <= lower + upper; ++i) {
        MENode* c = node->children[i];
        c->dx = MEClampFixed(x0 + up.width);
        up.Add(ChildExtent(c), c->width);
    }
    const MEFixed lowerExtent = lo.Extent();
    const MEFixed upperExtent = upper > 0 ? up.Extent() : 0;
    const MEFixed m = ScriptShift(BaseHeight(base), lowerExtent);
    const MEFixed o = ScriptShift(base->ascent, upperExtent);
    // m is how far the lower row overlaps the base; what is left sticks out underneath, and the
    // base is lifted by that much.
    const MEFixed drop = std::max<MEFixed>(0, lowerExtent - m);
    base->dx = 0;
    base->dy = -drop;
    for (int32_t i = 1; i <= lower; ++i)
        node->children[i]->dy = ChildExtent(node->children[i]).below - lo.below;
    // Height of the upper row's baseline above the node's bottom. Base ascent 10 and descent 2,
    // drop 3, up.below 2 and o 4 give 13: the row's bottom is then at 11, 4 under the base's top
    // at 15.
    const int64_t upperBottom = int64_t{base->ascent} + base->descent + drop + up.below - o;
    for (int32_t i = lower + 1; i <= lower + upper; ++i)
        node->children[i]->dy = MEClampFixed(ChildExtent(node->children[i]).below - upperBottom);
    node->width = MEClampFixed(x0 + std::max(up.width, lo.width));
    node->descent = MEClampFixed(int64_t{drop} + base->descent);
    node->ascent = up.width != 0 ? MEClampFixed(int64_t{base->ascent} + up.above + up.below - o) : base->ascent;
    node->onBaseline = base->onBaseline;
}

// Lays out a base with up to four corner scripts. The left pair is set flush against the base and
// the right pair starts at its right edge, so the wider left script decides where the base stands.
void HandleChem(MENode* node, int32_t action)
{
    if (action != kMEMeasure || node->childCount == 0)
        return;
    MENode* base = node->children[0];
    const uint32_t mask = MEPayloadWord(node);
    // The scripts present, in bit order: upper left, upper right, lower left, lower right.
    MENode* script[4] = {};
    int32_t next = 1;
    // Children are handed out in bit order, not by fixed index: mask 9 (bits 0 and 3) makes child
    // 1 the upper left script and child 2 the lower right. A set bit with no child left stays
    // empty.
    for (int32_t bit = 0; bit < 4; ++bit)
        if ((mask >> bit) & 1u && next < node->childCount)
            script[bit] = node->children[next++];
    const auto width = [&](int32_t bit) { return script[bit] ? script[bit]->width : 0; };
    const auto extent = [&](int32_t bit) { return script[bit] ? BaseHeight(script[bit]) : 0; };
    const MEFixed g = std::max(width(0), width(2));
    const MEFixed h = std::max(width(1), width(3));
    const MEFixed lu = std::max(extent(0), extent(1));
    const MEFixed ll = std::max(extent(2), extent(3));
    const MEFixed o = ScriptShift(BaseHeight(base), ll);
    const MEFixed t = ScriptShift(base->ascent, lu);
    const MEFixed k = ll - o;
    base->dx = g;
    base->dy = -k;
    // Both upper scripts share a bottom edge that lies t under the base's top.
    const MEFixed upperDy = MEClampFixed(int64_t{t} - k - base->ascent - base->descent);
    for (int32_t bit = 0; bit < 4; ++bit) {
        MENode* c = script[bit];
        if (!c)
            continue;
        c->dx = (bit % 2 == 0) ? g - c->width : MEClampFixed(int64_t{g} + base->width);
        // Lower scripts share their top edge, ll above the node's bottom: with ll 12, a script 9
        // high gets dy -3.
        c->dy = bit < 2 ? upperDy : MEClampFixed(int64_t{c->descent} + c->ascent - ll);
    }
    // Children the mask does not account for still get a defined position.
    for (int32_t i = next; i < node->childCount; ++i)
        node->children[i]->dx = node->children[i]->dy = 0;
    node->width = MEClampFixed(int64_t{g} + base->width + h);
    node->descent = MEClampFixed(int64_t{k} + base->descent);
    node->ascent = MEClampFixed(int64_t{lu} + base->ascent - t);
    node->onBaseline = base->onBaseline;
}

// Lays out a base with staggered indices: each index, upper or lower, takes its own column, so x
// moves on by every child's width whichever row it is in.
void HandleTensor(MENode* node, int32_t action)
{
    if (action != kMEMeasure || node->childCount == 0)
        return;
    MENode* base = node->children[0];
    if (node->childCount > 1)
        SetFontSize(MELevelSize(node->children[1]->level));
    const uint32_t mask = MEPayloadWord(node);
    // Bit k - 1 belongs to child k. The bound keeps the shift below 32, and indices past the mask
    // count as lower.
    const auto isUpper = [mask](int32_t k) { return k - 1 < 32 && ((mask >> (k - 1)) & 1u) != 0; };
    SMaxima lo, up;
    bool positiveUpper = false;
    int64_t x = base->width;
    for (int32_t k = 1; k < node->childCount; ++k) {
        MENode* c = node->children[k];
        c->dx = MEClampFixed(x);
        const MEExtent e = ChildExtent(c);
        if (isUpper(k)) {
            // Width 0 is passed because x already tracks the widths; the upper row is therefore
            // detected through positiveUpper and not through up.width, as HandleIndexes does.
            up.Add(e, 0);
            positiveUpper = positiveUpper || e.above > 0;
        } else {
            lo.Add(e, 0);
        }
        x += c->width;
    }
    const MEFixed f = ScriptShift(BaseHeight(base), lo.Extent());
    const MEFixed g = ScriptShift(base->ascent, up.Extent());
    const MEFixed drop = std::max<MEFixed>(0, lo.Extent() - f);
    base->dx = 0;
    base->dy = -drop;
    const int64_t upperBottom = int64_t{drop} + base->ascent + base->descent + up.below - g;
    for (int32_t k = 1; k < node->childCount; ++k) {
        MENode* c = node->children[k];
        const MEFixed below = ChildExtent(c).below;
        c->dy = isUpper(k) ? MEClampFixed(below - upperBottom) : below - lo.below;
    }
    node->width = MEClampFixed(x);
    node->descent = MEClampFixed(int64_t{drop} + base->descent);
    node->ascent = positiveUpper ? MEClampFixed(int64_t{up.above} + base->ascent + up.below - g) : base->ascent;
    node->onBaseline = base->onBaseline;
}

void HandleMatrix(MENode* node, int32_t action)
{
    const int32_t rows = node->code, columns = node->columns;
    // The 64-bit product cannot overflow, and the match with childCount guarantees that i /
    // columns and i % columns stay inside the vectors below.
    const bool grid = rows > 0 && columns > 0 && int64_t{rows} * columns == node->childCount;
    if (action == kMEMeasure) {
        const MEFixed rowGap = 2 * P(4) * VU(), columnGap = 2 * P(5) * HU();
        if (!grid) {
            // A grid whose counts do not match its cells is laid out as one row.
            MELayoutInfix(node, action, kMEList);
            node->onBaseline = 0;
            return;
        }
        std::vector<MEFixed> below(static_cast<size_t>(rows)), above(static_cast<size_t>(rows)),
            height(static_cast<size_t>(rows)), width(static_cast<size_t>(columns));
        const bool aligned = node->rowAlign != 0;
        for (int32_t i = 0; i < node->childCount; ++i) {
            const MENode* c = node->children[i];
            // With equal heights or widths all cells gather in slot 0, which is copied to the
            // other rows or columns after the loop.
            const size_t r = node->equalHeights ? 0 : static_cast<size_t>(i / columns);
            const size_t col = node->equalWidths ? 0 : static_cast<size_t>(i % columns);
            const MEExtent e = ChildExtent(c);
            below[r] = std::max(below[r], e.below);
            above[r] = std::max(above[r], e.above);
            // Top or bottom aligned rows need just the tallest cell; baseline rows need the
            // deepest and highest parts together. Cells (below 5, above 10) and (below 2, above
            // 14) give 16 or 19.
            height[r] = aligned ? std::max(height[r], e.Total()) : MEClampFixed(int64_t{below[r]} + above[r]);
            width[col] = std::max(width[col], c->width);
        }
        if (node->equalHeights)
            for (int32_t r = 1; r < rows; ++r)
                below[r] = below[0], above[r] = above[0], height[r] = height[0];
        if (node->equalWidths)
            for (int32_t c = 1; c < columns; ++c)
                width[c] = width[0];
        int64_t total = int64_t{VU()} * 400, totalWidth = int64_t{HU()} * 400;
        for (int32_t r = 0; r < rows; ++r)
            total += int64_t{height[r]} + rowGap;
        for (int32_t c = 0; c < columns; ++c)
            totalWidth += int64_t{width[c]} + columnGap;
        const MEFixed t = MEClampFixed(total);
        node->onBaseline = 0;
        node->ascent = t / 2;
        // Subtracting instead of halving twice keeps ascent + descent equal to t when t is odd.
        node->descent = t - t / 2;
        node->width = MEClampFixed(totalWidth);
        std::vector<int64_t> columnLeft(static_cast<size_t>(columns)), rowsBelow(static_cast<size_t>(rows));
        int64_t x = int64_t{P(5) + 200} * HU() + LW();
        for (int32_t c = 0; c < columns; ++c) {
            columnLeft[c] = x;
            x += int64_t{width[c]} + columnGap;
        }
        int64_t y = 0;
        // Runs from the last row up, since dy counts from the bottom: heights 10 and 20 with a gap
        // of 4 give 24 for the first row and 0 for the second.
        for (int32_t r = rows - 1; r >= 0; --r) {
            rowsBelow[r] = y;
            y += int64_t{height[r]} + rowGap;
        }
        for (int32_t i = 0; i < node->childCount; ++i) {
            MENode* cell = node->children[i];
            const size_t r = static_cast<size_t>(i / columns), c = static_cast<size_t>(i % columns);
            int64_t offset = 0;
            // 2 is right, 1 is left, and other values centre the cell.
            if (node->columnAlign == 2)
                offset = width[c] - cell->width;
            else if (node->columnAlign != 1)
                offset = (int64_t{width[c]} - cell->width) / 2;
            cell->dx = MEClampFixed(columnLeft[c] + offset);
            int64_t rowOffset = 0;
            // 1 aligns tops, 0 aligns baselines, and other values leave the cell on the row's
            // bottom. In the baseline case a cell with onBaseline 0 is raised by the axis height.
            if (node->rowAlign == 1)
                rowOffset = int64_t{height[r]} - cell->ascent - cell->descent;
            else if (node->rowAlign == 0)
                rowOffset = int64_t{below[r]} - cell->descent + (cell->onBaseline ? 0 : AxisHeight());
            cell->dy = MEClampFixed(-int64_t{VU()} * 200 - rowsBelow[r] - rowOffset);
        }
        return;
    }
    if (!grid) {
        MELayoutInfix(node, action, kMEList);
        return;
    }
    if (node->variant != 0)
        return;
    const MEFixed arm = P(10) * U();
    // Chosen so that the bracket's upper end, y - h, lies 200 vertical units under the node's top.
    const MEFixed h = MEClampFixed(int64_t{node->descent} + node->ascent - VU() * 200 - P(4) * VU());
    const MEFixed y = node->bottom - P(4) * VU();
    // Each bracket is one pen path of relative lines, so their order matters: from the lower arm's
    // inner end outwards, up the side, and back in.
    MEMoveTo(node->left + arm + HU() * 200, y);
    PenLine(-arm, 0);
    PenLine(0, -h);
    PenLine(arm, 0);
    MEMoveTo(node->left + node->width - HU() * 200 - arm, y);
    PenLine(arm, 0);
    PenLine(0, -h);
    PenLine(-arm, 0);
}

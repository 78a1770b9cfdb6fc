// The presentation commands: accents and faces of leaves, nudges and extra space around a
// node, alignment of stacked rows and matrices, alignment marks, forced breaks, the two
// exponent parameters and each kind's display variant.
#include "vl_MEEditSupport.h"
#include "vl_MEEditing.h"
#include "vl_MEExpression.h"
#include "vl_MELayout.h"
#include "vl_MENode.h"
#include "vl_MEOperatorTable.h"

#include <algorithm>

namespace {

// Dereferences without a test, so the commands here need a current expression to be set.
MEExpression& E() { return *MEGetCurrentExpression(); }

// One point, the step of a nudge and of a space.
constexpr MEFixed kStep = kMEFixedOne;

// Dummies count as characters here: the accents of single leaves apply to both kinds.
bool IsCharLeaf(const MENode* n) { return n->kind == kMEChar || n->kind == kMEDummy; }

// Sets a two-bit (or one-bit) accent group to value, or clears it when it already holds it.
void ToggleGroup(MENode* n, int32_t shift, uint16_t mask, uint16_t value)
{
    // The values of one group exclude each other: with value 1, a group holding 2 becomes 1, and a
    // group holding 1 becomes 0. Bits outside the group are kept.
    const uint16_t current = static_cast<uint16_t>((n->accents >> shift) & mask);
    const uint16_t next = current == value ? 0 : value;
    n->accents = static_cast<uint16_t>((n->accents & ~(mask << shift)) | (next << shift));
}

void StepGroup(MENode* n, int32_t shift)
{
    // Cycles 0, 1, 2, 3 and back to 0; the mask keeps the carry out of the neighbouring group.
    const uint16_t current = static_cast<uint16_t>((n->accents >> shift) & 3);
    const uint16_t next = static_cast<uint16_t>((current + 1) & 3);
    n->accents = static_cast<uint16_t>((n->accents & ~(3 << shift)) | (next << shift));
}

// Visits top itself when it is a leaf. The walk steps on from n after f has run, so f may change a
// leaf's fields or kind but must not unlink or delete it.
template <class F> void ForEachLeaf(MENode* top, F f)
{
    for (MENode* n = top; n != nullptr; n = MEPreorderNextWithin(n, top))
        if (n->childCount == 0)
            f(n);
}

// The current subtree's leaves, or those of each selected cell of a cell block.
template <class F> void ForEachSelectedLeaf(F f)
{
    MEExpression& e = E();
    if (e.kind != kSelCells) {
        ForEachLeaf(e.current, f);
        return;
    }
    MENode* m = e.current;
    // At least 1, because it divides and takes remainders below.
    const int32_t columns = std::max<int32_t>(1, m->columns);
    // start and end are opposite corners in either order. With 4 columns, start 6 and end 1 span
    // rows 0 to 1 and columns 1 to 2: cells 1, 2, 5 and 6.
    const int32_t r0 = std::min(e.start, e.end) / columns, r1 = std::max(e.start, e.end) / columns;
    const int32_t c0 = std::min(e.start % columns, e.end % columns), c1 = std::max(e.start % columns, e.end % columns);
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c)
            if (r * columns + c < m->childCount)
                ForEachLeaf(m->children[r * columns + c], f);
}

void ApplyFace(MENode* top, int32_t code)
{
    ForEachLeaf(top, [code](MENode* n) {
        if (n->kind != kMEChar && n->kind != kMENum && n->kind != kMEString)
            return;
        // 6016 clears both faces, while 6017 and 6018 each set one field and leave the other, so
        // bold and italic can be combined on a leaf.
        if (code == 6016) {
            n->slant = 0;
            n->weight = 0;
        } else if (code == 6017) {
            n->weight = 1;
        } else {
            n->slant = 2;
        }
    });
}

// The row an alignment mark belongs to: the ancestor just below the nearest "atop", or the
// root.
MENode* MarkRow(MENode* n)
{
    while (n->parent != nullptr && n->parent->kind != kMEAtop)
        n = n->parent;
    return n;
}

void ClearMarks(MENode* top)
{
    for (MENode* n = top; n != nullptr; n = MEPreorderNextWithin(n, top))
        n->alignMark = 0;
}

bool IsLeaf(const MENode* n) { return n != nullptr && n->childCount == 0; }

// An exponent of a power, directly or as the operand of a minus that is the exponent.
bool IsExponent(const MENode* n)
{
    const MENode* p = n->parent;
    // Looks through one minus only; the index test then applies to the minus, which takes the
    // exponent's place under the power.
    if (p != nullptr && p->kind == kMEMinus) {
        n = p;
        p = p->parent;
    }
    return p != nullptr && p->kind == kMEPower && n->indexInParent == 1;
}

} // namespace

// Applies an accent command to the selection. 5381 and 5384 reach every suitable leaf of the
// subtree or of the selected cells; the other codes act on a single character leaf, except that
// 5378 puts an overline node around anything larger.
void MEApplyAccentOrStyle(int32_t code)
{
    MEExpression& e = E();
    // Must come first: e is a reference, so the tests below and cur see the selection as grouping
    // leaves it.
    if (e.kind == kSelRange)
        MEGroupRange();
    if (e.kind == kSelOperator || e.kind == kSelText || e.kind == kSelDigits || e.current == nullptr)
        return;
    MENode* cur = e.current;
    if (code == 5381) {
        // Every char leaf, or every leaf when the node itself is a dummy.
        const bool all = cur->kind == kMEDummy;
        // Each leaf toggles by its own state, so in a mixed selection some leaves gain the accent
        // while others lose it.
        ForEachSelectedLeaf([all](MENode* n) {
            if (all || n->kind == kMEChar)
                ToggleGroup(n, 0, 3, 1);
        });
    } else if (code == 5384) {
        ForEachSelectedLeaf([](MENode* n) {
            if (n->kind == kMEDummy)
                n->kind = kMEChar;
            else if (n->kind == kMEChar && !MEIsSymbolCode(n->code))
                n->kind = kMEDummy;
        });
    } else if (e.kind == kSelCells) {
        return;
    } else if (!IsCharLeaf(cur)) {
        if (code == 5378)
            MEWrapCurrent(kMEOverline, 1, 0);
        else
            return;
    } else {
        // Accent bits by group: 0-1 for 5377, 5380 and 5381, 2-3 for 5376, 4-5 for 5379, 6 for
        // 5378, and 7-8 for 5382 and 5383. Codes sharing a group replace one another.
        switch (code) {
        case 5376: StepGroup(cur, 2); break;
        case 5377: ToggleGroup(cur, 0, 3, 3); break;
        case 5378: ToggleGroup(cur, 6, 1, 1); break;
        case 5379: StepGroup(cur, 4); break;
        case 5380: ToggleGroup(cur, 0, 3, 2); break;
        case 5382: ToggleGroup(cur, 7, 3, 1); break;
        case 5383: ToggleGroup(cur, 7, 3, 2); break;
        default: return;
        }
    }
    // Reads e.current again instead of using cur, so that layout starts from whatever node is
    // current after a wrap.
    MEBeginLayout(e.current);
}

// Applies a nudge, space, alignment, face, break or parameter command to the current node. Most
// codes need a whole node selected; the caret and range cases are dealt with first.
void MEApplyLayoutCommand(int32_t code)
{
    MEExpression& e = E();
    MENode* cur = e.current;
    if (cur == nullptr)
        return;
    // At a caret the side decides, not the code: before the node stores 2, after it stores 1, for
    // 6019 and 6020 alike.
    if ((code == 6019 || code == 6020) && (MECaretAfter(e.kind) || e.kind == kSelBefore)) {
        cur->forcedBreak = e.kind == kSelBefore ? 2 : 1;
        MEBeginLayout(cur);
        return;
    }
    // An alignment given to a range goes to the node that holds it; selecting that node first lets
    // the command pass the kSelNode test below.
    if (e.kind == kSelRange && code >= 5952 && code <= 5957)
        MESetCaret(cur, kSelNode);
    if (e.kind != kSelNode) {
        if (code == 6021 && e.kind == kSelRange) {
            // end is inclusive, and the childCount test guards against a range reaching past the
            // children.
            for (int32_t i = e.start; i <= e.end && i < cur->childCount; ++i)
                MEClearForcedBreaks(cur->children[i]);
            MEBeginLayout(cur);
        }
        return;
    }
    MELayoutParameters& params = MEGetLayoutParameters();
    // Keeps the parameter within 0 to 100: 98 raised by 5 becomes 100, and 3 lowered by 5 becomes
    // 0.
    const auto bump = [](int16_t& p, int32_t by) { p = static_cast<int16_t>(std::clamp(p + by, 0, 100)); };
    switch (code) {
    case 5888: cur->nudgeY -= kStep; break;
    case 5889: cur->nudgeY += kStep; break;
    case 5890: cur->nudgeX -= kStep; break;
    case 5891: cur->nudgeX += kStep; break;
    case 5892: cur->nudgeY -= 6 * kStep; break;
    case 5893: cur->nudgeY += 6 * kStep; break;
    case 5894: cur->nudgeX -= 6 * kStep; break;
    case 5895: cur->nudgeX += 6 * kStep; break;
    case 5896: cur->nudgeX = cur->nudgeY = 0; break;
    case 5898: cur->spaceAbove += kStep; break;
    case 5899: cur->spaceBelow += kStep; break;
    case 5900: cur->spaceLeft += kStep; break;
    case 5901: cur->spaceRight += kStep; break;
    // The spaces have no lower bound here, so repeated steps take them below zero.
    case 5902: cur->spaceAbove -= kStep; break;
    case 5903: cur->spaceBelow -= kStep; break;
    case 5904: cur->spaceLeft -= kStep; break;
    case 5905: cur->spaceRight -= kStep; break;
    case 5906: cur->spaceAbove = cur->spaceBelow = cur->spaceLeft = cur->spaceRight = 0; break;
    case 5952: cur->columnAlign = 1; break;
    case 5953: cur->columnAlign = 2; break;
    case 5954: cur->columnAlign = 0; break;
    case 5958: cur->columnAlign = 3; break;
    case 5959: cur->columnAlign = 4; break;
    case 5955: cur->rowAlign = 1; break;
    case 5956: cur->rowAlign = 2; break;
    case 5957: cur->rowAlign = 0; break;
    case 5960:
    case 5961:
        // Clearing comes before setting, because the row includes cur itself; this leaves one mark
        // in the row.
        ClearMarks(MarkRow(cur));
        cur->alignMark = code == 5960 ? 1 : 2;
        break;
    case 5962: ClearMarks(cur); break;
    case 5963: cur->equalWidths = 1; break;
    case 5964: cur->equalWidths = 0; break;
    case 5965: cur->equalWidths = cur->equalWidths ? 0 : 1; break;
    case 5966: cur->equalHeights = 1; break;
    case 5967: cur->equalHeights = 0; break;
    case 5968: cur->equalHeights = cur->equalHeights ? 0 : 1; break;
    case 6016:
    case 6017:
    case 6018: ApplyFace(cur, code); break;
    case 6019: cur->forcedBreak = 1; break;
    case 6020: cur->forcedBreak = 2; break;
    case 6021: MEClearForcedBreaks(cur); break;
    // These codes change the layout parameters through a reference, not a field of cur, so the new
    // value outlasts this selection.
    case 6080: bump(params.p[11], 5); break;
    case 6081: bump(params.p[11], -5); break;
    case 6082: bump(params.p[12], 5); break;
    case 6083: bump(params.p[12], -5); break;
    // Unknown codes leave without a new layout.
    default: return;
    }
    MEBeginLayout(cur);
}

// Steps the current node to its next display form, by variant number or by changing its kind.
// Fractions go round over, fract, div and back to over.
void MECycleVariant()
{
    MEExpression& e = E();
    MENode* cur = e.current;
    if (cur == nullptr)
        return;
    switch (cur->kind) {
    case kMEId:
    case kMELparen:
    case kMERparen: cur->variant = static_cast<uint8_t>((cur->variant + 1) % 3); break;
    case kMETimes: cur->kind = kMECdot; break;
    case kMECdot: cur->kind = kMETimes; break;
    case kMEOver:
        // A simple fraction in an exponent has another round: over with variant 0, over with
        // variant 1, div, then over again. Both parts must be leaves.
        if (cur->childCount == 2 && IsLeaf(cur->children[0]) && IsLeaf(cur->children[1]) && IsExponent(cur)) {
            if (cur->variant == 0) {
                cur->variant = 1;
            } else {
                cur->kind = kMEDiv;
                // Reset with each change of fraction kind, so the new kind starts from its variant
                // 0.
                cur->variant = 0;
            }
        } else {
            cur->kind = kMEFract;
            cur->variant = 0;
        }
        break;
    case kMEDiv: cur->kind = kMEOver; cur->variant = 0; break;
    case kMEFract: cur->kind = kMEDiv; cur->variant = 0; break;
    // Kinds not named above have two forms; any nonzero variant goes back to 0.
    default: cur->variant = cur->variant ? 0 : 1; break;
    }
    MEBeginLayoutAtGrandparent();
}

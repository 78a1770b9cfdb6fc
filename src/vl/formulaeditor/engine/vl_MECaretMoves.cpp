// vl_MECaretMoves: structural caret movement through the current expression.
#include "vl_MEEditing.h"
#include "vl_MEEditSupport.h"

#include <algorithm>
#include <cstring>

namespace {

// The function whose argument id holds n as its first child, or null.
MENode* FunctionOfArgumentPrompt(const MENode* n)
{
    const MENode* id = n->parent;
    if (MEIsFunctionArgument(id) && n->indexInParent == 0)
        return id->parent;
    return nullptr;
}

// Climbs from n to the first ancestor that is sqrt or, not being prefix, is no row, and
// puts the caret after it.
void CaretAfterClimb(MENode* n)
{
    // If the climb passes the root without finding such an ancestor, the selection stays as it
    // was.
    for (MENode* a = n->parent; a; a = a->parent) {
        if (a->kind == kMESqrt || (!MEIs(a, kMEClassPrefix) && !MEIs(a, kMEClassRow))) {
            MESetCaret(a, kSelAfter);
            return;
        }
    }
}

// Leaves a whole node or a range: a prompt steps to the neighbouring leaf (or out of a
// function whose only argument it is); a node or range puts the caret at its edge.
void LeaveWholeSelection(bool right)
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    if (e.kind == kSelRange) {
        // The move selects the child at that end of the range, so the current node must be read
        // again: cur still names the parent. If the index is out of range nothing is selected, and
        // the caret goes to the edge of the parent itself.
        right ? MEMoveIntoLast() : MEMoveInto();
        MESetCaret(MEE().current, right ? kSelAfter : kSelBefore);
    } else if (!MEIsPrompt(cur)) {
        MESetCaret(cur, right ? kSelAfter : kSelBefore);
    } else if (MENode* neighbour = right ? MENextAfterSubtree(cur) : MEPrevBeforeSubtree(cur)) {
        // The caret lands on the near edge of the neighbouring leaf. A prompt with neither a
        // neighbour nor such a function stays selected.
        MESetCaret(right ? MEFirstLeaf(neighbour) : MELastLeaf(neighbour), right ? kSelBefore : kSelAfter);
    } else if (MENode* f = FunctionOfArgumentPrompt(cur)) {
        MESetCaret(f, right ? kSelAfter : kSelBefore);
    }
}

void MoveLeftOnce()
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    switch (e.kind) {
    case kSelNode:
    case kSelRange:
        LeaveWholeSelection(false);
        break;
    // The operator at index start stands between children start and start + 1. In a row of three
    // with start 1, a step left goes behind the second child and a step right goes before the
    // third.
    case kSelOperator:
        if (MEIsRowLike(cur) && e.start < cur->childCount)
            MESetCaret(cur->children[e.start], kSelAfter);
        else if (MEIs(cur, kMEClassPrefix))
            MESetCaret(cur, kSelBefore);
        break;
    case kSelAfter:
    case kSelAfterFactor:
        // Inside a number the caret is an empty digit range. From behind 123 the steps are 2,2,
        // then 1,1, then before the number; a number of one digit has no inner stop.
        if (MEIsPlainNumber(cur) && MEDigitCount(cur) >= 2) {
            MESetSelection(cur, kSelDigits, MEDigitCount(cur) - 1, MEDigitCount(cur) - 1);
        } else if (MEIsString(cur)) {
            // In a quoted string the position behind the last character is a stop of its own,
            // inside the closing quote. In an unquoted name it would be the same place as behind
            // the node, so the caret goes one character further at once: for a name of two
            // characters to 1,1, for a shorter one to its front.
            const int32_t length = MECharCount(cur->text);
            if (cur->quoted)
                MESetSelection(cur, kSelText, length, length);
            else if (length >= 2)
                MESetSelection(cur, kSelText, length - 1, length - 1);
            else
                MESetCaret(cur, kSelBefore);
        } else if ((MEIs(cur, kMEClassPostfix) || MEIs(cur, kMEClassEnclosing)) && cur->childCount > 0) {
            MESetCaret(cur->children[0], kSelAfter);
        } else if (MEIs(cur, kMEClassPrefix) && cur->childCount > 0) {
            // From behind a prefix node the caret goes to the front of its operand, passing the
            // operand in one step.
            MESetCaret(cur->children[0], kSelBefore);
        } else {
            MESetCaret(cur, kSelBefore);
        }
        break;
    case kSelBefore:
        // The front of an operand inside a prefix or enclosing node leads out to the front of that
        // node.
        if (MEIs(cur->parent, kMEClassPrefix) || MEIs(cur->parent, kMEClassEnclosing)) {
            MESetCaret(cur->parent, kSelBefore);
        } else if (MENode* prev = MEPrevBeforeSubtree(cur)) {
            MESetCaret(MELastLeaf(prev), kSelAfter);
        } else {
            // Nothing lies to the left. Postfix and row ancestors are passed over, and the first
            // ancestor of another class takes the caret; without one the caret stays.
            MENode* a = cur->parent;
            while (a && (MEIs(a, kMEClassPostfix) || MEIs(a, kMEClassRow)))
                a = a->parent;
            if (a)
                MESetCaret(a, kSelBefore);
        }
        break;
    case kSelCells:
        if (e.start >= 0 && e.start < cur->childCount)
            MESetCaret(cur->children[e.start], kSelNode);
        break;
    case kSelText: {
        const int32_t at = e.end - 1;
        // Position 0 is a stop only behind an opening quote; in an unquoted name it is the same
        // place as before the node.
        if (at < 0 || (at == 0 && !cur->quoted))
            MESetCaret(cur, kSelBefore);
        else
            MESetSelection(cur, kSelText, at, at);
        break;
    }
    case kSelDigits: {
        const int32_t at = e.end - 1;
        if (at < 1)
            MESetCaret(cur, kSelBefore);
        else
            MESetSelection(cur, kSelDigits, at, at);
        break;
    }
    default:
        break;
    }
}

} // namespace

void MEMoveLeft()
{
    MoveLeftOnce();
    // The argument parentheses of a function are no stop.
    for (int32_t guard = 0; guard < 64; ++guard) {
        MEExpression& e = MEE();
        // Leftwards an argument selected as a whole is passed too, while MEMoveRight passes only a
        // caret before it. The limit of 64 ends the loop if a step cannot leave the argument.
        if (!(MEIsFunctionArgument(e.current) && (e.kind == kSelNode || e.kind == kSelBefore)))
            break;
        MoveLeftOnce();
    }
}

namespace {
// Declared ahead because MEMoveRight uses it before its definition.
void MoveRightOnce();
} // namespace

void MEMoveRight()
{
    MoveRightOnce();
    // As to the left, the argument parentheses of a function are no stop.
    for (int32_t guard = 0; guard < 64; ++guard) {
        MEExpression& e = MEE();
        if (!(MEIsFunctionArgument(e.current) && e.kind == kSelBefore))
            break;
        MoveRightOnce();
    }
}

namespace {
void MoveRightOnce()
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    switch (e.kind) {
    case kSelNode:
    case kSelRange:
        LeaveWholeSelection(true);
        break;
    case kSelOperator:
        if (MEIsRowLike(cur) && e.start + 1 < cur->childCount)
            MESetCaret(cur->children[e.start + 1], kSelBefore);
        else if (MEIs(cur, kMEClassPrefix) && cur->childCount > 0)
            MESetCaret(cur->children[0], kSelBefore);
        break;
    case kSelAfter: {
        MENode* p = cur->parent;
        // The end of an operand in these parents leads straight behind the parent, without looking
        // at what follows.
        if (p && (MEIs(p, kMEClassPostfix) || p->kind == kMESqrt || MEIs(p, kMEClassEnclosing))) {
            MESetCaret(p, kSelAfter);
        } else if (MENode* next = MENextAfterSubtree(cur)) {
            // Behind the operand of a prefix the caret skips the near edge of the next node: it
            // enters the first child of a postfix, prefix or enclosing node and otherwise goes
            // behind the node. Under any other parent it stops at the near edge.
            if (MEIs(p, kMEClassPrefix)) {
                if (MEIs(next, kMEClassPostfix) && next->childCount > 0)
                    MESetCaret(next->children[0], kSelAfter);
                else if ((MEIs(next, kMEClassPrefix) || MEIs(next, kMEClassEnclosing)) && next->childCount > 0)
                    MESetCaret(next->children[0], kSelBefore);
                else
                    MESetCaret(next, kSelAfter);
            } else {
                MESetCaret(next, kSelBefore);
            }
        } else {
            CaretAfterClimb(cur);
        }
        break;
    }
    case kSelBefore:
        // The counterpart of the step to the left: from before 123 the stops are 1,1, then 2,2,
        // then behind the number.
        if (MEIsPlainNumber(cur) && MEDigitCount(cur) >= 2)
            MESetSelection(cur, kSelDigits, 1, 1);
        else if (MEIsString(cur))
            MEEnterString();
        else if ((MEIs(cur, kMEClassPrefix) || MEIs(cur, kMEClassEnclosing)) && cur->childCount > 0)
            MESetCaret(cur->children[0], kSelBefore);
        else
            MESetCaret(cur, kSelAfter);
        break;
    case kSelAfterFactor: {
        if (MEIs(cur->parent, kMEClassPostfix)) {
            // Climbs one postfix parent per step and keeps the selection kind, so the next step
            // continues from the larger factor.
            MESetCaret(cur->parent, kSelAfterFactor);
            break;
        }
        MENode* next = MENextAfterSubtree(cur);
        // Unlike kSelAfter, which climbs when nothing follows, this kind stays where it is.
        if (!next)
            break;
        if (MEIs(next, kMEClassPostfix) && next->childCount > 0) {
            MESetCaret(next->children[0], kSelAfter);
        } else if ((MEIs(next, kMEClassPrefix) || MEIs(next, kMEClassEnclosing)) && next->childCount > 0) {
            MESetCaret(next->children[0], kSelBefore);
        } else if (MEIsString(next)) {
            // MEEnterString takes no node and works on the current selection, so the string has to
            // be selected first.
            MESetCaret(next, kSelNode);
            MEEnterString();
        } else {
            MESetCaret(next, kSelAfter);
        }
        break;
    }
    case kSelCells:
        if (e.end >= 0 && e.end < cur->childCount)
            MESetCaret(cur->children[e.end], kSelNode);
        break;
    case kSelText: {
        const int32_t at = e.end + 1;
        const int32_t length = MECharCount(cur->text);
        // For an unquoted name of two characters the stops are 1,1 and then behind the node; a
        // quoted one also stops at 2,2, before the closing quote.
        if (at > length || (at == length && !cur->quoted))
            MESetCaret(cur, kSelAfter);
        else
            MESetSelection(cur, kSelText, at, at);
        break;
    }
    case kSelDigits: {
        // Steps from the right edge of the digit selection, whichever of start and end holds it.
        const int32_t at = std::max(e.start, e.end) + 1;
        if (at >= MEDigitCount(cur))
            MESetCaret(cur, kSelAfter);
        else
            MESetSelection(cur, kSelDigits, at, at);
        break;
    }
    default:
        break;
    }
}

} // namespace

void MEMoveOut()
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    // A caret or partial selection first grows to its whole node; only a further call goes to the
    // parent. At the root that further call changes nothing.
    if (e.kind != kSelNode) {
        MESetCaret(cur, kSelNode);
        return;
    }
    MENode* p = cur->parent;
    if (!p)
        return;
    // The argument node is skipped, so the function itself becomes selected.
    if (MEIsFunctionArgument(p))
        p = p->parent;
    MESetCaret(p, kSelNode);
}

void MEMoveInto()
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    if (cur->childCount > 0) {
        if (e.kind == kSelOperator)
            return;
        if (e.kind == kSelRange || e.kind == kSelCells) {
            if (e.start >= 0 && e.start < cur->childCount)
                MESetCaret(cur->children[e.start], kSelNode);
            return;
        }
        MENode* first = cur->children[0];
        // Skips the argument node of a function, as MEMoveOut does on the way up.
        if (MEIsFunctionLikeKind(cur->kind) && MEIsKindOf(first, kMEId) && first->childCount > 0)
            first = first->children[0];
        // The selection kind carries over, so a caret before the parent becomes a caret before its
        // first child.
        MESetCaret(first, e.kind);
        return;
    }
    if (e.kind == kSelNode) {
        MESetCaret(cur, kSelAfter);
    } else if (e.kind == kSelAfter) {
        // The same climb as CaretAfterClimb, but without its special case for kMESqrt.
        for (MENode* a = cur->parent; a; a = a->parent) {
            if (!MEIs(a, kMEClassRow) && !MEIs(a, kMEClassPrefix)) {
                MESetCaret(a, kSelAfter);
                return;
            }
        }
    }
}

void MEMoveIntoLast()
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    // Unlike MEMoveInto this does nothing on a leaf, and below it takes the last child as it
    // stands, even when that is a function's argument node.
    if (cur->childCount == 0 || e.kind == kSelOperator)
        return;
    if (e.kind == kSelRange || e.kind == kSelCells) {
        if (e.end >= 0 && e.end < cur->childCount)
            MESetCaret(cur->children[e.end], kSelNode);
        return;
    }
    MESetCaret(cur->children[cur->childCount - 1], e.kind);
}

void MESelectWhole()
{
    MEExpression& e = MEE();
    // Repeated calls widen the selection: a caret becomes its whole node, a whole node becomes its
    // parent. A digit selection is left alone.
    switch (e.kind) {
    case kSelNode:
        MEMoveOut();
        break;
    case kSelDigits:
        break;
    case kSelAfter:
        // After a backslash name: the name is completed (it stays selected when unknown).
        if (MEIsUnquotedString(e.current) && !e.current->text.empty() && e.current->text[0] == '\\') {
            MECompleteBackslashName(e.current);
            break;
        }
        MESetCaret(e.current, kSelNode);
        break;
    default:
        MESetCaret(e.current, kSelNode);
        break;
    }
}

void MESelectNextLeaf()
{
    MEExpression& e = MEE();
    MENode* next = MENextAfterSubtree(e.current);
    // Wraps around: behind the last leaf the search starts again at the first leaf of the root.
    MESetCaret(MEFirstLeaf(next ? next : e.root), kSelNode);
}

void MESelectPrevLeaf()
{
    MEExpression& e = MEE();
    MENode* prev = MEPrevBeforeSubtree(e.current);
    MESetCaret(MELastLeaf(prev ? prev : e.root), kSelNode);
}

void MENextPrompt()
{
    MEExpression& e = MEE();
    for (MENode* n = MEPreorderNext(e.current); n; n = MEPreorderNext(n)) {
        if (MEIsPrompt(n)) {
            MESetCaret(n, kSelNode);
            return;
        }
    }
    // The second pass starts at the root and includes the current node, so a sole prompt is
    // selected again. Without prompts the selection does not change.
    for (MENode* n = e.root; n; n = MEPreorderNext(n)) {
        if (MEIsPrompt(n)) {
            MESetCaret(n, kSelNode);
            return;
        }
    }
}

void MESelectEnclosingId()
{
    MEExpression& e = MEE();
    for (MENode* a = e.current->parent; a; a = a->parent) {
        if (a->kind == kMEId) {
            // Sets only the node and the kind; start and end keep their values.
            e.current = a;
            e.kind = kSelAfter;
            return;
        }
    }
}

void MEMoveHome()
{
    // The reset must come first, since the move starts from the selection it leaves.
    MEResetSelection();
    MEMoveLeft();
}

void MEMoveEnd()
{
    MEResetSelection();
    MEMoveRight();
}

namespace {
// Climbs from the caret as long as each node is the last child, and succeeds on reaching child 1
// of a node of the wanted kind. That test comes before the stop tests, so a wanted kind is found
// even if it belongs to a stopping class.
bool AtEndOf(int32_t kind, int32_t stopKind)
{
    MEExpression& e = MEE();
    if (e.kind != kSelAfter)
        return false;
    for (const MENode* n = e.current; n->parent; n = n->parent) {
        const MENode* p = n->parent;
        if (!MEIsLastChild(n))
            return false;
        if (p->kind == kind && n->indexInParent == 1)
            return true;
        if (p->kind == stopKind || MEIs(p, kMEClassEnclosing) || MEIs(p, kMEClassPostfix))
            return false;
    }
    return false;
}
} // namespace

// With a kMEPower of b and c as child 1 of a kMEOver, a caret after c is at the exponent's end but
// not at the denominator's, because the power stops the climb.
bool MEIsAtDenominatorEnd() { return AtEndOf(kMEOver, kMEPower); }
bool MEIsAtExponentEnd() { return AtEndOf(kMEPower, kMEOver); }

// vl_MEDeleting: Backspace and Clear, the engine clipboard and the one-level undo snapshot.
#include "vl_MEEditSupport.h"
#include "vl_MEEditing.h"
#include "vl_MEMemory.h"
#include "vl_MENumberText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// At most one of these is set: a tree, or the kind of a copied operator. The tree belongs to this
// variable and is freed when another replaces it, so pasting must insert a copy.
MENode* gClipboard = nullptr;
int32_t gClipboardKind = 0;

// The tree is a deep copy, so a pointer to the live current node would mean nothing in it. The
// path stands in for it: {1, 0} leads to root->children[1]->children[0], and an empty path is the
// root.
struct Snapshot {
    MENode* tree = nullptr;
    int16_t kind = kSelNode, start = 0, end = 0;
    std::vector<int16_t> path; // child indices from the root to the current node
};
Snapshot gSnapshot;

bool IsSign(const MENode* n) { return n && (n->kind == kMEPm || n->kind == kMEMp || n->kind == kMEMinus); }

// Turns a node into a prompt in place, selected.
void MakePrompt(MENode* n)
{
    // The node is overwritten in place and keeps its address and its slot in the parent. Callers
    // rely on that when they go on using the pointer or its indexInParent.
    MEFreeDescendants(n);
    MEReplaceNode(MENewPromptAt(nullptr, 0), n);
    n->accents = 0;
    n->slant = n->weight = 0;
    n->fontSize = 0;
    n->font = 0;
    n->quoted = 0;
    MESetCaret(n, kSelNode);
}

// Removes the empty child i of node; answers the node next to which the caret goes.
MENode* RemoveSlot(MENode* node, int32_t i)
{
    // The only child is the empty one, so hoisting it turns node itself into the prompt.
    if (node->childCount == 1) {
        MEHoistNode(node->children[0], node);
        return node;
    }
    // With two children the survivor takes over node's own memory, which is why node is returned.
    // A matrix or big operator must keep its kind even with one child left, so those go on to the
    // plain deletion below.
    if (node->childCount == 2 && node->kind != kMEMatrix && !MEIsBigOperatorKind(node->kind)) {
        MERemoveChild(node, i);
        return node;
    }
    MEDeleteChild(node, i);
    // Removing child 2 gives child 1. Removing child 0 gives the child that moved into slot 0, so
    // the callers put the caret before it rather than after.
    return node->children[std::max(0, i - 1)];
}

// Joins operands k and k+1 of a row: operand k becomes the first factor of operand k+1;
// the caret goes after it as a factor.
void JoinOperands(MENode* row, int32_t k)
{
    if (k + 1 >= row->childCount)
        return;
    MENode* left = row->children[k];
    MENode* right = row->children[k + 1];
    const bool wasProduct = left->kind == kMETimes;
    // Take left out of the row without collapsing it: the row keeps right.
    for (int32_t j = k; j + 1 < row->childCount; ++j) {
        row->children[j] = row->children[j + 1];
        row->children[j]->indexInParent = static_cast<int16_t>(j);
    }
    MESetChildCount(row, row->childCount - 1);
    left->parent = nullptr;
    // Noted before the splice dissolves left. For a·b + c, left is a·b and last is b; prepending
    // gives (a·b)·c, splicing flattens it to a·b·c, and the caret lands after b.
    MENode* last = wasProduct ? left->children[left->childCount - 1] : left;
    MEPrependFactor(right, left);
    if (wasProduct)
        MESpliceChild(right, 0);
    if (row->childCount == 1)
        MEHoistNode(row->children[0], row);
    MESetCaret(last, kSelAfterFactor);
}

void DeleteFunctionOf(MENode* argument)
{
    // MEDeleteNode works on the current selection, so the whole function is selected first. The
    // argument is freed along with the other descendants and must not be used afterwards.
    MESetCaret(argument->parent, kSelNode);
    MEDeleteNode();
}

// Expects the current node to be a prompt and removes the slot it occupies, in whatever way its
// parent allows. A prompt at the root has no slot to give up and stays.
void BackspaceAtPrompt()
{
    MEExpression& e = MEE();
    MENode* prompt = e.current;
    MENode* p = prompt->parent;
    if (!p)
        return;
    const int32_t i = prompt->indexInParent;
    if (MEIsFunctionArgument(p) && p->parent->kind != kMESwitch) {
        DeleteFunctionOf(p);
        return;
    }
    switch (p->kind) {
    case kMEIf:
    case kMESwitch:
        return;
    case kMEMatrix:
        // code counts the rows, and childCount must stay code times columns. Only a single row or
        // column can lose one cell: a 1 by 3 matrix becomes 1 by 2. In a larger one the whole
        // matrix is selected instead.
        if ((p->code == 1 || p->columns == 1) && p->childCount > 1) {
            if (p->code == 1)
                --p->columns;
            else
                --p->code;
            MEDeleteChild(p, i);
            MESetCaret(p->children[std::max(0, i - 1)], kSelAfter);
        } else {
            MESetCaret(p, kSelNode);
        }
        return;
    case kMEIndexes:
        if (i == 0) {
            MESetCaret(p, kSelNode);
            return;
        }
        // Child 0 is the base, then come `columns` lower scripts, then `code` upper ones. With two
        // lower and one upper, child 3 is past 2 and so upper. The count is lowered before the
        // removal, because with two children p itself turns into the base.
        if (i > p->columns)
            --p->code;
        else
            --p->columns;
        if (p->childCount == 2) {
            MERemoveChild(p, i);
            MESetCaret(p, kSelAfter);
        } else {
            MEDeleteChild(p, i);
            MESetCaret(p->children[i - 1], kSelAfter);
        }
        return;
    default:
        break;
    }
    // Slot 0 holds the operand. Removing it would move a limit into its place, so the whole node
    // is selected while limits remain.
    if ((MEIsBigOperatorKind(p->kind) || p->kind == kMESubstitution) && p->childCount > 1 && i == 0) {
        MESetCaret(p, kSelNode);
        return;
    }
    const bool first = i == 0;
    MENode* next = RemoveSlot(p, i);
    MESetCaret(next, first ? kSelBefore : kSelAfter);
}

void BackspaceInString()
{
    MENode* cur = MEE().current;
    const int32_t length = MECharCount(cur->text);
    // An unquoted name never stays behind empty: its last character takes the node with it. A
    // quoted text may become empty, and the next Backspace then deletes it.
    if (length < 2 && !cur->quoted) {
        MEDeleteNode();
        return;
    }
    if (length == 0) {
        MEDeleteNode();
        return;
    }
    // Positions count characters while the text is stored in bytes, so each index goes through
    // MEByteOffset before the string is cut.
    cur->text.erase(MEByteOffset(cur->text, length - 1));
    if (cur->quoted)
        MESetSelection(cur, kSelText, length - 1, length - 1);
}

// Deletes what lies just left of the caret: one character or digit, an enclosing or postfix form
// around its content, or else the whole node.
void BackspaceAfter()
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    if (MEIsString(cur)) {
        BackspaceInString();
    } else if (MEIsFunctionArgument(cur)) {
        DeleteFunctionOf(cur);
    } else if ((MEIs(cur, kMEClassPostfix) || MEIs(cur, kMEClassEnclosing)) && cur->childCount == 1) {
        // Set before the hoist, since afterwards the content lives in cur and the child pointer is
        // no longer usable.
        if (cur->kind == kMEId)
            cur->children[0]->keepBare = 1;
        MEHoistNode(cur->children[0], cur);
        MESetCaret(cur, kSelAfter);
    } else if (MEIsPlainNumber(cur)) {
        MENumber& number = *cur->number;
        const int32_t digits = MEDigitCount(cur);
        if (number.ellipsis) {
            number.ellipsis = 0;
        } else if (std::isfinite(number.value) && digits >= 2) {
            // Cutting the text at its last digit turns 123 into 12; the value is then computed
            // again from the text. An ellipsis goes first, without costing a digit, and a single
            // digit or a non-finite value deletes the node.
            number.digits[digits - 1] = '\0';
            MEReparseDigits(number);
            MESetCaret(cur, kSelAfter);
        } else {
            MEDeleteNode();
        }
    } else if ((cur->kind == kMETimes || cur->kind == kMEPlus) && cur->childCount > 0) {
        // Descends to the rightmost operand until something other than a sum or product is
        // reached. After a + b·12 this goes through the product to 12 and leaves 1.
        MESetCaret(cur->children[cur->childCount - 1], kSelAfter);
        BackspaceAfter();
    } else {
        MEDeleteNode();
    }
}

// Climbs from the current node until an ancestor has something to the left of the caret that can
// be removed: a sign or bracket, a neighbouring operand, or a binary operator.
void BackspaceBefore()
{
    MEExpression& e = MEE();
    for (MENode* n = e.current; n->parent; n = n->parent) {
        MENode* p = n->parent;
        if ((MEIs(p, kMEClassPrefix) || MEIs(p, kMEClassEnclosing)) && p->childCount == 1) {
            // A sign inside a sum is also the separator from the previous term. For a - b, the
            // hoist leaves the terms a and b side by side, and joining them gives a·b with the
            // caret between.
            if (IsSign(p) && MEIsKindOf(p->parent, kMEPlus) && p->indexInParent > 0) {
                MENode* row = p->parent;
                const int32_t k = p->indexInParent - 1;
                MEHoistNode(p->children[0], p);
                JoinOperands(row, k);
                return;
            }
            MEHoistNode(p->children[0], p);
            MESetCaret(p, kSelBefore);
            return;
        }
        if (MEIs(p, kMEClassRow) && n->indexInParent > 0) {
            MENode* prev = p->children[n->indexInParent - 1];
            if (MEIsUnquotedString(prev) && (MEIsUnquotedString(n) || MEIsPlainNumber(n))) {
                // Measured before the append, so the caret stays where the two met: ab and cd
                // become abcd with the caret at 2.
                const int32_t junction = MECharCount(prev->text);
                prev->text += MEIsString(n) ? n->text : std::string(MEDigits(*n->number));
                MERemoveChild(p, n->indexInParent);
                // If the row had just these two operands, removing one collapses it and p itself
                // becomes the string; prev is then no longer the node to select.
                MENode* joined = p->kind == kMEString ? p : prev;
                MESetSelection(joined, kSelText, junction, junction);
                return;
            }
            if (MEIsPlainNumber(prev) && MEIsPlainNumber(n)) {
                const std::string a(MEDigits(*prev->number)), b(MEDigits(*n->number));
                // Numbers merge only up to 23 characters and with at most one decimal separator
                // between them. Thus 12 and 34 become 1234, while 1.5 and 2.5 are joined as
                // factors below.
                if (a.size() + b.size() < 24 && !(MEContainsDecimalSeparator(a) && MEContainsDecimalSeparator(b))) {
                    MESetDigits(*prev->number, a + b);
                    MEReparseDigits(*prev->number);
                    MERemoveChild(p, n->indexInParent);
                    MENode* joined = p->kind == kMENum ? p : prev;
                    MESetSelection(joined, kSelDigits, static_cast<int32_t>(a.size()), static_cast<int32_t>(a.size()));
                    return;
                }
            }
            JoinOperands(p, n->indexInParent - 1);
            return;
        }
        if (MEIs(p, kMEClassBinary) && n->indexInParent == 1) {
            MENode* first = MEDetachChild(p, 0);
            MEPrependFactor(p, first);
            MESetCaret(first, kSelAfterFactor);
            return;
        }
        // A first operand has nothing to its left inside the row, so the search goes one level up.
        // With the caret before x in -(x·y), it passes the product and removes the minus.
        if (n->indexInParent == 0 && (MEIs(p, kMEClassRow) || MEIs(p, kMEClassPostfix)))
            continue;
        return;
    }
}

void BackspaceInText()
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    const bool digits = e.kind == kSelDigits;
    const int32_t length = digits ? MEDigitCount(cur) : MECharCount(cur->text);
    // Covers a selection of the entire content as well, so the partial edits below leave at least
    // one character behind.
    if (length == 0 || (e.start == 0 && e.end >= length)) {
        MEDeleteNode();
        return;
    }
    if (e.start < e.end) {
        MEClear();
    } else if (e.start > 0) {
        if (digits) {
            std::string text(MEDigits(*cur->number));
            text.erase(static_cast<size_t>(e.start - 1), 1);
            MESetDigits(*cur->number, text);
            MEReparseDigits(*cur->number);
        } else {
            const size_t a = MEByteOffset(cur->text, e.start - 1), b = MEByteOffset(cur->text, e.start);
            cur->text.erase(a, b - a);
        }
        e.start = e.end = static_cast<int16_t>(e.start - 1);
    }
    // An unquoted text that became a decimal number turns into a number.
    double value = 0;
    if (MEIsUnquotedString(cur) && e.kind == kSelText && e.start == 0 && MEParseDecimal(cur->text, value)) {
        MENode* number = MENewNumber(value);
        // The typed text is kept as the digits, so the number keeps its spelling rather than one
        // formatted from the value. Deleting the x of x12 leaves 12 and arrives here.
        MESetDigits(*number->number, cur->text);
        MEReplaceNode(number, cur);
        MESetCaret(cur, kSelBefore);
    }
}

} // namespace

// Outside a product the prompt stays as a place to type. In a product the empty factor goes too:
// deleting b from a·b·c leaves a·c with the caret after a. Layout is left to the caller.
void MEDeleteNode()
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    MakePrompt(cur);
    if (MEIsKindOf(cur->parent, kMETimes))
        BackspaceAtPrompt();
}

void MEUnwrapOperator()
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    if (MEIs(cur, kMEClassPrefix) && cur->childCount == 1) {
        if (IsSign(cur) && MEIsKindOf(cur->parent, kMEPlus) && cur->indexInParent > 0) {
            MENode* row = cur->parent;
            const int32_t k = cur->indexInParent - 1;
            MEHoistNode(cur->children[0], cur);
            JoinOperands(row, k);
            return;
        }
        MEHoistNode(cur->children[0], cur);
        MESetCaret(cur, kSelBefore);
    } else if (MEIsRowLike(cur)) {
        // For a selected operator in a row, start is the index of the operand to its left. In a +
        // b + c, start 1 joins b and c into a + b·c.
        JoinOperands(cur, e.start);
    }
}

void MEBackspace()
{
    MEExpression& e = MEE();
    // Must come before the switch, which reads the selection kind again after the grouping.
    if (e.kind == kSelRange)
        MEGroupRange();
    switch (e.kind) {
    case kSelNode:
        if (MEIsPrompt(e.current))
            BackspaceAtPrompt();
        else if (!MEIsFunctionArgument(e.current))
            MEDeleteNode();
        break;
    case kSelOperator:
        MEUnwrapOperator();
        break;
    case kSelAfter:
    case kSelAfterFactor:
        BackspaceAfter();
        break;
    case kSelBefore:
        BackspaceBefore();
        break;
    case kSelCells:
        MEDeleteCells();
        break;
    case kSelText:
    case kSelDigits:
        BackspaceInText();
        break;
    default:
        break;
    }
    MEBeginLayout(MEE().root);
}

void MEClear()
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    if (e.kind == kSelCells) {
        MEDeleteCells();
    } else if ((e.kind == kSelText || e.kind == kSelDigits) && e.start < e.end) {
        if (e.kind == kSelText) {
            const size_t a = MEByteOffset(cur->text, e.start), b = MEByteOffset(cur->text, e.end);
            cur->text.erase(a, b - a);
            e.end = e.start;
        } else {
            std::string text(MEDigits(*cur->number));
            text.erase(static_cast<size_t>(e.start), static_cast<size_t>(e.end - e.start));
            MESetDigits(*cur->number, text);
            MEReparseDigits(*cur->number);
            // The caret goes where the removed digits were. Removing 1 to 3 from 1234 leaves 14
            // with the caret at 1; removing 2 to 4 leaves 12, whose end is expressed as a caret
            // after the node.
            if (e.start == 0)
                MESetCaret(cur, kSelBefore);
            else if (e.start >= static_cast<int32_t>(text.size()))
                MESetCaret(cur, kSelAfter);
            else
                e.end = e.start;
        }
    } else {
        if (e.kind == kSelRange)
            MEGroupRange();
        if (e.kind == kSelNode || e.kind == kSelOperator) {
            // Grouping a range can change the current node, so the pointer taken at the top is
            // refreshed.
            cur = e.current;
            if (!MEIsPrompt(cur))
                MEDeleteNode();
            else if (cur->parent && cur->parent->childCount > 1)
                BackspaceAtPrompt();
        }
    }
    MEBeginLayout(MEE().root);
}

void MEDeleteCells()
{
    MEExpression& e = MEE();
    MENode* m = e.current;
    if (!MEIsKindOf(m, kMEMatrix) || m->columns == 0)
        return;
    const int32_t cols = m->columns, rows = m->code;
    // start and end are cell numbers of opposite corners, in either order. With 3 columns, cells 5
    // and 1 span rows 0 to 1 and columns 1 to 2.
    const int32_t r0 = std::min(e.start, e.end) / cols, r1 = std::max(e.start, e.end) / cols;
    const int32_t c0 = std::min(e.start % cols, e.end % cols), c1 = std::max(e.start % cols, e.end % cols);
    const bool allColumns = c0 == 0 && c1 == cols - 1, allRows = r0 == 0 && r1 == rows - 1;
    // Only full rows or full columns can go and leave a rectangle. A partial block fails both
    // tests and the whole matrix passes both; neither is changed here.
    if (allColumns == allRows)
        return;
    // Runs backwards so that the numbers of cells still to be visited don't shift. The row and
    // column come from the old width, so the counts are updated only after the loop.
    for (int32_t cell = m->childCount - 1; cell >= 0; --cell) {
        const int32_t r = cell / cols, c = cell % cols;
        if ((allColumns && r >= r0 && r <= r1) || (allRows && c >= c0 && c <= c1))
            MEDeleteChild(m, cell);
    }
    if (allColumns)
        m->code = static_cast<uint16_t>(rows - (r1 - r0 + 1));
    else
        m->columns = static_cast<uint16_t>(cols - (c1 - c0 + 1));
    MESetCaret(m, kSelNode);
}

// Turns a tensor whose scripts are all on one side into the simpler index node. Of three scripts,
// mask 7 gives three upper and mask 0 three lower; mask 5 is mixed and stays a tensor, since two
// counts can't hold the order.
void MENormalizeTensor(MENode* node)
{
    if (!MEIsKindOf(node, kMETensor) || node->childCount < 2)
        return;
    const int32_t scripts = node->childCount - 1;
    // Shifting a 32-bit value by 32 or more is undefined, hence the separate full mask.
    const uint32_t mask = MEPayloadWord(node) & (scripts >= 32 ? 0xFFFFFFFFu : (1u << scripts) - 1);
    const bool allUpper = mask == (scripts >= 32 ? 0xFFFFFFFFu : (1u << scripts) - 1);
    if (mask != 0 && !allUpper)
        return;
    node->kind = kMEIndexes;
    node->code = static_cast<uint16_t>(allUpper ? scripts : 0);
    node->columns = static_cast<uint16_t>(allUpper ? 0 : scripts);
}

// --- Clipboard

const MENode* MEGetClipboardTree() { return gClipboard; }

// Takes ownership of the tree, and null empties the clipboard. The old tree is freed first, so the
// one already held must not be passed in again.
void MESetClipboardTree(MENode* tree)
{
    MEFreeTree(gClipboard);
    gClipboard = tree;
    gClipboardKind = 0;
}

void MECopy()
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    switch (e.kind) {
    case kSelDigits: {
        if (e.start >= e.end)
            return;
        const std::string digits(MEDigits(*cur->number));
        MENode* number = MENewNumber(0);
        MESetDigits(*number->number, digits.substr(static_cast<size_t>(e.start), static_cast<size_t>(e.end - e.start)));
        MEReparseDigits(*number->number);
        MESetClipboardTree(number);
        return;
    }
    case kSelCells: {
        if (!MEIsKindOf(cur, kMEMatrix) || cur->columns == 0)
            return;
        const int32_t cols = cur->columns;
        const int32_t r0 = std::min(e.start, e.end) / cols, r1 = std::max(e.start, e.end) / cols;
        const int32_t c0 = std::min(e.start % cols, e.end % cols), c1 = std::max(e.start % cols, e.end % cols);
        // With 4 columns, cells 1 to 6 give a 2 by 2 block copied from cells 1, 2, 5 and 6.
        MENode* block = MENewNode(kMEMatrix, (r1 - r0 + 1) * (c1 - c0 + 1));
        block->code = static_cast<uint16_t>(r1 - r0 + 1);
        block->columns = static_cast<uint16_t>(c1 - c0 + 1);
        int32_t k = 0;
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c, ++k)
                block->children[k] = MECopyTreeAt(cur->children[r * cols + c], block, k);
        MESetClipboardTree(block);
        return;
    }
    case kSelOperator:
        // The call resets the kind to 0, so the operator kind has to be stored after it.
        MESetClipboardTree(nullptr);
        gClipboardKind = cur->kind;
        return;
    case kSelRange:
    case kSelNode:
        if (METooLargeToCopy(cur))
            return;
        MESetClipboardTree(e.kind == kSelRange ? MECopyRange() : MECopyTreeWithLayout(cur));
        return;
    default:
        return;
    }
}

void MECut()
{
    MEExpression& e = MEE();
    if (e.kind == kSelRange)
        MEGroupRange();
    MENode* cur = e.current;
    if (e.kind == kSelDigits && e.start < e.end) {
        MECopy();
        MEClear();
    } else if (e.kind == kSelOperator) {
        MECopy();
        MEUnwrapOperator();
    } else if (e.kind == kSelNode) {
        if (METooLargeToCopy(cur))
            return;
        MESetClipboardTree(MECopyTreeWithLayout(cur));
        MENode* p = cur->parent;
        MakePrompt(cur);
        // A sum keeps the prompt in place of the term that was cut; other parents with several
        // children lose the slot.
        if (p && p->childCount > 1 && p->kind != kMEPlus) {
            const bool first = cur->indexInParent == 0;
            MENode* next = RemoveSlot(p, cur->indexInParent);
            MESetCaret(next, first ? kSelBefore : kSelAfter);
        }
    }
    MEBeginLayout(MEE().root);
}

void MEPaste()
{
    MEExpression& e = MEE();
    if (e.kind == kSelRange)
        MEGroupRange();
    if (gClipboardKind) {
        MEInsertOperatorKind(gClipboardKind);
        return;
    }
    if (!gClipboard || METooLargeToCopy(gClipboard))
        return;
    // Only a plain number can go in among digits. Anything else splits the number first, which
    // changes the selection, so the current node and kind are read afterwards.
    if (e.kind == kSelDigits && !MEIsPlainNumber(gClipboard))
        MESplitNumberAtCaret();
    MENode* cur = e.current;
    if (e.kind == kSelDigits) {
        std::string digits(MEDigits(*cur->number));
        const std::string inserted(MEDigits(*gClipboard->number));
        // Nothing is pasted when the result would exceed 22 characters: 20 digits plus 3 are
        // refused.
        if (digits.size() + inserted.size() > 22)
            return;
        digits.insert(static_cast<size_t>(e.start), inserted);
        MESetDigits(*cur->number, digits);
        MEReparseDigits(*cur->number);
        const int32_t at = e.start + static_cast<int32_t>(inserted.size());
        if (at >= static_cast<int32_t>(digits.size()))
            MESetCaret(cur, kSelAfter);
        else
            MESetSelection(cur, kSelDigits, at, at);
        MEBeginLayout(cur);
        return;
    }
    // Remembered now because inserting a sibling below changes the selection kind.
    const bool nodePaste = e.kind == kSelNode;
    if (MECaretAfter(e.kind))
        MEInsertSibling(kMETimes);
    else if (e.kind == kSelBefore)
        MEInsertSiblingBefore(kMETimes);
    else if (e.kind != kSelNode)
        return;
    MENode* target = MEE().current;
    MEReplaceNode(MECopyTreeWithLayout(gClipboard), target);
    MESetCaret(target, kSelNode);
    MENode* p = target->parent;
    // A product pasted into a product is flattened instead of nested. With b·c pasted at slot 1
    // after a, first is 1 and count is 2, so the row becomes a·b·c and operands 1 to 2 are
    // selected. The count is read before the splice dissolves target.
    if (p && p->kind == target->kind && MEIs(p, kMEClassRow)) {
        const int32_t first = target->indexInParent;
        const int32_t count = target->childCount;
        if (MESpliceChild(p, first)) {
            if (nodePaste)
                MESetSelection(p, kSelRange, first, first + count - 1);
            else
                MESetCaret(p->children[first + count - 1], kSelAfter);
        }
    } else if (!nodePaste) {
        MESetCaret(target, kSelAfter);
    }
    MEBeginLayout(MEE().root);
}

// --- Undo snapshot

bool MEHasSnapshot() { return gSnapshot.tree != nullptr; }

void MEFreeSnapshot()
{
    MEFreeTree(gSnapshot.tree);
    gSnapshot = Snapshot();
    // Without this, a Backspace right after another would count as part of the same run and save
    // no snapshot of its own.
    MEForgetLastCommands();
}

void MESaveSnapshot()
{
    MEExpression& e = MEE();
    MEFreeTree(gSnapshot.tree);
    gSnapshot.tree = MECopyTree(e.root);
    gSnapshot.kind = e.kind;
    gSnapshot.start = e.start;
    gSnapshot.end = e.end;
    gSnapshot.path.clear();
    for (const MENode* n = e.current; n->parent; n = n->parent)
        gSnapshot.path.push_back(n->indexInParent);
    std::reverse(gSnapshot.path.begin(), gSnapshot.path.end());
}

// Swaps the stored state with the live one, so restoring twice brings back the state before the
// first restore.
void MERestoreSnapshot()
{
    if (!gSnapshot.tree)
        return;
    MEExpression& e = MEE();
    Snapshot stored = std::move(gSnapshot);
    // Moving a Snapshot only copies its raw tree pointer. Without this reset, MESaveSnapshot would
    // free the very tree that is about to be restored.
    gSnapshot = Snapshot();
    MESaveSnapshot();
    MEFreeTree(e.root);
    e.root = stored.tree;
    // The walks up the tree stop at a null parent, so the restored tree must be marked as a root.
    e.root->parent = nullptr;
    e.root->indexInParent = -1;
    MENode* n = e.root;
    for (const int16_t i : stored.path) {
        if (i < 0 || i >= n->childCount)
            break;
        n = n->children[i];
    }
    e.current = n;
    e.kind = stored.kind;
    e.start = stored.start;
    e.end = stored.end;
    MERequestSnapshot();
    MEBeginLayout(e.root);
}

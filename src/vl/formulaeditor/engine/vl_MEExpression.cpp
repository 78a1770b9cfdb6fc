// vl_MEExpression: expression records, the current expression and caret normalisation.
#include "vl_MEExpression.h"

#include "vl_MEEditing.h"
#include "vl_MEMemory.h"
#include "vl_MEPrimitives.h"

#include "qel_UUtf8.h"

#include <new>

namespace {
// Creates and frees expression records, keeps the pointer to the current one, and turns requested
// caret positions into a normal form. MESetCaret is the centre: the other selection functions go
// through it, so equivalent positions end up stored alike. Editing code changes the tree through
// MEReplaceInParent and MEGroupRange and then calls MEBeginLayout. Apart from creation, freeing
// and the text helpers, the functions expect a current expression.
MEExpression* gCurrent = nullptr;
} // namespace

MERecordPool& MEExpressionPool()
{
    static MERecordPool pool(sizeof(MEExpression), 10, 50);
    return pool;
}

MEExpression* MENewExpression()
{
    // The pool hands out raw memory, so the record is constructed in place; MEFreeExpression runs
    // the destructor by hand before giving it back.
    MEExpression* expr = new (MEExpressionPool().Take()) MEExpression;
    // A tree is never empty: with nothing typed it is a single prompt.
    MENode* prompt = MENewPromptAt(nullptr, -1);
    expr->root = expr->layoutStart = expr->layoutRoot = expr->current = prompt;
    for (int32_t level = 0; level < 6; ++level)
        expr->sizes[static_cast<size_t>(level)] = MESizeOfLevel(level);
    return expr;
}

void MEFreeExpression(MEExpression* expr)
{
    if (!expr)
        return;
    // Without this the current pointer would refer to a record that the pool may hand out again.
    if (gCurrent == expr)
        gCurrent = nullptr;
    MEFreeTree(expr->root);
    expr->~MEExpression();
    MEExpressionPool().Give(expr);
}

MEExpression* MEGetCurrentExpression() { return gCurrent; }
void MESetCurrentExpression(MEExpression* expr) { gCurrent = expr; }

// Each pass may step one level down, and the new node is then checked afresh. After a row a+b
// becomes after b; if the last child is a prompt, the prompt is selected instead. Answers true
// when the position was changed, though selecting a prompt does not count by itself.
bool MESetCaret(MENode* node, int32_t kind)
{
    MEExpression* e = gCurrent;
    bool moved = false;
    for (;;) {
        if (MEIsPrompt(node)) {
            kind = kSelNode;
        } else if (kind == kSelAfterFactor && !(MEIsKindOf(node->parent, kMETimes) && !MEIsLastChild(node))) {
            kind = kSelAfter;
            moved = true;
        }
        const MEOpClass c = MEClass(node);
        // A square root is excepted, so a caret after the whole root stays distinct from one after
        // its operand.
        if (kind == kSelAfter && (c == kMEClassRow || c == kMEClassPrefix) && node->kind != kMESqrt
            && node->childCount > 0) {
            node = node->children[node->childCount - 1];
            moved = true;
            continue;
        }
        if (kind == kSelBefore && (c == kMEClassRow || c == kMEClassPostfix) && node->childCount > 0) {
            node = node->children[0];
            moved = true;
            continue;
        }
        break;
    }
    e->current = node;
    e->kind = static_cast<int16_t>(kind);
    return moved;
}

// The range is stored after MESetCaret, which leaves start and end untouched.
void MESetSelection(MENode* node, int32_t kind, int32_t start, int32_t end)
{
    MESetCaret(node, kind);
    gCurrent->start = static_cast<int16_t>(start);
    gCurrent->end = static_cast<int16_t>(end);
}

void MESelectCurrentNode() { MESetCaret(gCurrent->current, kSelNode); }

void MEEnterString()
{
    MENode* s = gCurrent->current;
    if (!MEIsString(s))
        return;
    // Offsets count characters. A quoted string is entered at its start, the name abc after its a,
    // and a one-letter name has no inside, so the caret goes after it.
    if (s->quoted)
        MESetSelection(s, kSelText, 0, 0);
    else if (MECharCount(s->text) >= 2)
        MESetSelection(s, kSelText, 1, 1);
    else
        MESetCaret(s, kSelAfter);
}

void MEResetSelection()
{
    MERequestSnapshot();
    MESetCaret(gCurrent->root, kSelNode);
}

void MEBeginLayout(MENode* node)
{
    MEExpression* e = gCurrent;
    // A partial start is accepted only while the layout is valid. A second edit before the next
    // layout falls back to the root, so both changes are covered.
    e->layoutStart = node && e->laidOut ? node : e->root;
    e->layoutRoot = e->root;
    e->laidOut = 0;
    if (e->root)
        e->root->width = e->root->ascent = e->root->descent = 0;
}

// The replaced node is detached, not freed, and remains the caller's. The selection is not updated
// either.
void MEReplaceInParent(MENode* node, MENode* replacement)
{
    MENode* parent = node->parent;
    replacement->parent = parent;
    replacement->indexInParent = node->indexInParent;
    if (parent)
        parent->children[node->indexInParent] = replacement;
    else if (gCurrent && gCurrent->root == node)
        gCurrent->root = replacement;
    node->parent = nullptr;
    node->indexInParent = 0;
}

void MEGroupRange()
{
    MEExpression* e = gCurrent;
    MENode* node = e->current;
    const int32_t start = e->start, end = e->end;
    // A range over all children is the node itself; grouping it would nest a node of the same kind
    // inside its own parent.
    if (start <= 0 && end >= node->childCount - 1) {
        MESetCaret(node, kSelNode);
        return;
    }
    const int32_t count = end - start + 1;
    MENode* group = MENewNode(node->kind, count);
    for (int32_t i = 0; i < count; ++i) {
        MENode* child = node->children[start + i];
        group->children[i] = child;
        child->parent = group;
        child->indexInParent = static_cast<int16_t>(i);
    }
    // Close the gap: the group takes slot start, the later children move down.
    node->children[start] = group;
    group->parent = node;
    group->indexInParent = static_cast<int16_t>(start);
    // With five children and the range 1 to 2, the group takes slot 1, children 3 and 4 move to
    // slots 2 and 3, and the count becomes 4.
    for (int32_t k = end + 1; k < node->childCount; ++k) {
        node->children[k - count + 1] = node->children[k];
        node->children[k - count + 1]->indexInParent = static_cast<int16_t>(k - count + 1);
    }
    MESetChildCount(node, node->childCount - count + 1);
    MESetCaret(group, kSelNode);
}

// Both ends are included, so 1 to 3 copies three children. The tree stays unchanged, and the
// caller owns the copy.
MENode* MECopyRange()
{
    MEExpression* e = gCurrent;
    MENode* node = e->current;
    const int32_t count = e->end - e->start + 1;
    MENode* copy = MENewNode(node->kind, count);
    for (int32_t i = 0; i < count; ++i)
        copy->children[i] = MECopyTreeAt(node->children[e->start + i], copy, i);
    return copy;
}

int32_t MECharCount(const std::string& text) { return static_cast<int32_t>(qel_UUtf8::CountChars(text)); }

// Selections count characters while strings store UTF-8: in "éa", index 1 is byte 2. Zero and
// negative indexes give 0, before the cast could make a negative one huge.
size_t MEByteOffset(const std::string& text, int32_t i)
{
    return i <= 0 ? 0 : qel_UUtf8::ByteOffsetOfChar(text, static_cast<size_t>(i));
}

/*
 * Holds and rearranges the node tree of the math-text engine: a parent owns its children through
 * firstChild and the next links, and a table indexed by kind supplies the operations that differ
 * between kinds. Editing functions relink nodes and mark them, dirty for recounting and needsTidy
 * for normalising, and both marks climb to the ancestors. TidyTree then settles the children
 * before their parent, applying rewrite rules in repeated passes, and RecountPositions refreshes
 * the counts of marked nodes. AppendChild and LinkAfter overwrite the parent and next links, so a
 * node must be detached before it is handed to them.
 */
#include "qel_SMFSNode.h"

#include "qel_UMFSMemory.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace qel_UMFSMemory;

namespace {

// ---- kind operations ----

bool InitNothing(qel_SMFSNode*) { return true; }

bool InitChoice(qel_SMFSNode* node)
{
    node->alts = static_cast<qel_SMFSChoiceAlt*>(EngineAlloc(5 * sizeof(qel_SMFSChoiceAlt), kAllocZero));
    if (node->alts == nullptr)
        return false;
    node->altCapacity = 5;
    return true;
}

void DisposeText(qel_SMFSNode* node)
{
    EngineFree(node->text);
    node->text = nullptr;
    node->length = node->capacity = 0;
}

void DisposeLines(qel_SMFSNode* node) { FreeLineBreaks(node); }

// Alternatives are not on the child list, so FreeTree does not reach them; the choice owns them
// and frees them here.
void DisposeChoice(qel_SMFSNode* node)
{
    for (int32_t i = 0; i < node->altCount; ++i)
        if (node->alts[i].tree != nullptr)
            FreeTree(node->alts[i].tree);
    EngineFree(node->alts);
    node->alts = nullptr;
    node->altCount = node->altCapacity = 0;
}

void DisposeNothing(qel_SMFSNode*) {}

bool CopyPlain(qel_SMFSNode* copy, const qel_SMFSNode* old)
{
    copy->style = old->style;
    copy->code = old->code;
    copy->alignment = old->alignment;
    copy->wrapWidth = old->wrapWidth;
    copy->mode = old->mode;
    return true;
}

bool CopyText(qel_SMFSNode* copy, const qel_SMFSNode* old)
{
    if (old->text == nullptr)
        return true;
    return SetNodeText(copy, old->Text());
}

bool CopyLines(qel_SMFSNode* copy, const qel_SMFSNode* old)
{
    CopyPlain(copy, old);
    if (old->breaks == nullptr)
        return true;
    copy->breaks = static_cast<uint8_t*>(EngineAlloc(static_cast<size_t>(old->breakCapacity), kAllocZero));
    if (copy->breaks == nullptr)
        return false;
    // The whole table is copied, not just breakCount entries, because GetLineBreak answers for any
    // line below the capacity.
    std::memcpy(copy->breaks, old->breaks, static_cast<size_t>(old->breakCapacity));
    copy->breakCapacity = old->breakCapacity;
    copy->breakCount = old->breakCount;
    return true;
}

// A choice keeps its alternatives outside the tree, and they are not copied: copying a
// choice fails, so a copy of a tree that holds one fails as a whole.
bool CopyChoice(qel_SMFSNode*, const qel_SMFSNode*) { return false; }

bool ParensNever(const qel_SMFSNode*) { return false; }
bool ParensAlways(const qel_SMFSNode*) { return true; }

bool ParensChildren(const qel_SMFSNode* node)
{
    for (const qel_SMFSNode* c = node->firstChild; c; c = c->next)
        if (GetMFSKindOps(c->kind).needsParens(c))
            return true;
    return false;
}

// "a+b" needs parentheses and "ab" does not; a blank counts like an operator.
bool ParensText(const qel_SMFSNode* node) { return node->Text().find_first_of(" +-/*<>!") != std::string_view::npos; }

// Only the base decides: a sum in the script does not make the whole need parentheses.
bool ParensScript(const qel_SMFSNode* node)
{
    const qel_SMFSNode* base = node->firstChild;
    return base != nullptr && GetMFSKindOps(base->kind).needsParens(base);
}

bool ParensSymbol(const qel_SMFSNode* node)
{
    switch (node->code) {
    case 63: case 97: case 98: case 101: case 103: case 106: case 112: case 113: case 165: case 176: case 208:
        return false;
    default:
        return true;
    }
}

// selected counts from 1, so 2 reads alts[1]; 0 or a number beyond altCount selects nothing and
// needs no parentheses.
bool ParensChoice(const qel_SMFSNode* node)
{
    if (node->selected < 1 || node->selected > node->altCount)
        return false;
    const qel_SMFSNode* alt = node->alts[node->selected - 1].tree;
    return alt != nullptr && GetMFSKindOps(alt->kind).needsParens(alt);
}

// Adds the counts stored in the children, which must be current; RecountPositions therefore
// handles children before their parent.
int32_t SumChildren(const qel_SMFSNode* node)
{
    int32_t sum = 0;
    for (const qel_SMFSNode* c = node->firstChild; c; c = c->next)
        sum += c->positions;
    return sum;
}

void CountSum(qel_SMFSNode* node) { node->positions = SumChildren(node); }
// One extra position stands between neighbouring lines: lines of 3, 4 and 2 positions give 9 + 2 =
// 11.
void CountLines(qel_SMFSNode* node)
{
    const int32_t lines = CountChildren(node);
    node->positions = SumChildren(node) + (lines > 0 ? lines - 1 : 0);
}
void CountPlus2(qel_SMFSNode* node) { node->positions = SumChildren(node) + 2; }
void CountPlus3(qel_SMFSNode* node) { node->positions = SumChildren(node) + 3; }
void CountText(qel_SMFSNode* node) { node->positions = node->text ? MFSCharCount(node->Text()) : 0; }
void CountOne(qel_SMFSNode* node) { node->positions = 1; }
void CountZero(qel_SMFSNode* node) { node->positions = 0; }

constexpr uint32_t kRowFlags = kMFSEndToLast | kMFSFlow | kMFSTransparent;

// Indexed by the kind number, so a row's place must match its kind constant. The functions are
// called without a null check, so a kind with nothing to do still names one.
const qel_SMFSKindOps kKinds[kMFSKindCount] = {
    {'H', kRowFlags, InitNothing, DisposeNothing, CopyPlain, ParensChildren, false, CountSum},
    {'V', kMFSEndToLast | kMFSArrangesChildren, InitNothing, DisposeLines, CopyLines, ParensAlways, false, CountLines},
    {'(', 0, InitNothing, DisposeNothing, CopyPlain, ParensNever, true, CountPlus2},
    {'[', 0, InitNothing, DisposeNothing, CopyPlain, ParensNever, true, CountPlus2},
    {'{', 0, InitNothing, DisposeNothing, CopyPlain, ParensNever, true, CountPlus2},
    {'|', 0, InitNothing, DisposeNothing, CopyPlain, ParensNever, true, CountPlus2},
    {'R', 0, InitNothing, DisposeNothing, CopyPlain, ParensNever, true, CountPlus2},
    {'T', kMFSFlow, InitNothing, DisposeText, CopyText, ParensText, false, CountText},
    {'/', 0, InitNothing, DisposeNothing, CopyPlain, ParensNever, true, CountPlus3},
    {'S', kRowFlags, InitNothing, DisposeNothing, CopyPlain, ParensChildren, false, CountSum},
    {'+', 0, InitNothing, DisposeNothing, CopyPlain, ParensScript, true, CountPlus2},
    {'!', kMFSFlow, InitNothing, DisposeNothing, CopyPlain, ParensSymbol, false, CountOne},
    {'-', 0, InitNothing, DisposeNothing, CopyPlain, ParensScript, true, CountPlus2},
    {'0', 0, InitNothing, DisposeText, CopyText, ParensNever, false, CountZero},
    {'%', 0, InitNothing, DisposeNothing, CopyPlain, ParensNever, false, CountZero},
    {'?', 0, InitChoice, DisposeChoice, CopyChoice, ParensChoice, false, CountOne},
    {'F', 0, InitNothing, DisposeText, CopyText, ParensNever, false, CountZero},
};

// Children are not handled here, so they must be freed or moved before. The explicit destructor
// call matches the placement new in CreateNode.
void DestroyRecord(qel_SMFSNode* node)
{
    GetMFSKindOps(node->kind).dispose(node);
    node->~qel_SMFSNode();
    EngineFree(node);
}

// Puts replacement where old stands (or makes it a parentless root) and detaches old.
void ReplaceNode(qel_SMFSNode* old, qel_SMFSNode* replacement)
{
    if (old->parent != nullptr) {
        Unlink(old->parent, old, replacement);
    } else if (replacement != nullptr) {
        if (replacement->parent != nullptr)
            Unlink(replacement->parent, replacement, nullptr);
        replacement->parent = nullptr;
        replacement->next = nullptr;
    }
}

// Detaches every child of node (their parent links cleared) and answers the first.
qel_SMFSNode* DetachChildren(qel_SMFSNode* node)
{
    qel_SMFSNode* first = node->firstChild;
    // Only the parent links are cleared. The next links stay so that the caller can walk the list,
    // reading each next before it relinks the child.
    for (qel_SMFSNode* c = first; c; c = c->next)
        c->parent = nullptr;
    node->firstChild = nullptr;
    return first;
}

// Frees a node whose children have been moved away.
void FreeShell(qel_SMFSNode* node)
{
    // The pointer is cleared first because FreeTree would otherwise follow it and free the
    // children now living elsewhere.
    node->firstChild = nullptr;
    FreeTree(node);
}

// Inserts child into parent after `after` (null: at the front).
void LinkAfter(qel_SMFSNode* parent, qel_SMFSNode* after, qel_SMFSNode* child)
{
    // A former parent's list is not repaired and no marks are set: child must be detached, and the
    // caller marks parent itself.
    child->parent = parent;
    if (after == nullptr) {
        child->next = parent->firstChild;
        parent->firstChild = child;
    } else {
        child->next = after->next;
        after->next = child;
    }
}

void RemoveFromList(qel_SMFSNode* parent, qel_SMFSNode* child)
{
    // Walking the address of each link lets the first child and a later one be taken out by the
    // same assignment.
    qel_SMFSNode** link = &parent->firstChild;
    while (*link != nullptr && *link != child)
        link = &(*link)->next;
    if (*link == child)
        *link = child->next;
    child->next = nullptr;
    child->parent = nullptr;
}

bool IsEmptyItem(const qel_SMFSNode* node)
{
    return (node->kind == kMFSText && node->length == 0) || node->kind == kMFSSlot;
}

bool HoldsLines(const qel_SMFSNode* node)
{
    return node->kind == kMFSStyled && node->firstChild != nullptr && node->firstChild->kind == kMFSLines;
}

// Makes node a row (wrapping it when it is not one) and answers the row.
qel_SMFSNode* AsRow(qel_SMFSNode* node)
{
    if (node->kind == kMFSRow)
        return node;
    qel_SMFSNode* row = CreateNode(kMFSRow, nullptr, 0);
    if (row == nullptr)
        return nullptr;
    Wrap(node, row);
    return row;
}

// Rule 1: every child (slots aside) a styled group of one style: one group around the node.
qel_SMFSNode* TidyCommonStyle(qel_SMFSNode* node)
{
    // A fraction whose two parts are groups of the same style becomes one such group around a
    // plain fraction. A child of another kind or a second style leaves the node as it is, and so
    // does a node with nothing but slots.
    const qel_SMFSStyle* style = nullptr;
    for (qel_SMFSNode* c = node->firstChild; c; c = c->next) {
        if (c->kind == kMFSSlot)
            continue;
        if (c->kind != kMFSStyled || (style != nullptr && !(c->style == *style)))
            return node;
        style = &c->style;
    }
    if (style == nullptr)
        return node;
    qel_SMFSNode* group = CreateNode(kMFSStyled, nullptr, 0);
    if (group == nullptr)
        return node;
    // Copied now, because style points into a child that the loop below frees.
    group->style = *style;
    for (qel_SMFSNode* c = node->firstChild; c;) {
        qel_SMFSNode* following = c->next;
        if (c->kind == kMFSStyled) {
            qel_SMFSNode* inner = c->firstChild;
            if (inner != nullptr) {
                RemoveFromList(c, inner);
                Unlink(node, c, inner);
            } else {
                Unlink(node, c, nullptr);
            }
            FreeShell(c);
        }
        c = following;
    }
    Wrap(node, group);
    node->needsTidy = 1;
    group->needsTidy = 1;
    return group;
}

// Moves node's children, in their order, into parent after its child after (first when
// after is null).
void MoveChildrenAfter(qel_SMFSNode* node, qel_SMFSNode* parent, qel_SMFSNode* after)
{
    for (qel_SMFSNode* c = DetachChildren(node); c;) {
        qel_SMFSNode* n = c->next;
        LinkAfter(parent, after, c);
        // after moves along with each child, otherwise the order would be reversed.
        after = c;
        c = n;
    }
}

// A row inside a row gives its items to the outer row in its place; answers the item to
// look at next (the first of those given).
qel_SMFSNode* SpliceNestedRow(qel_SMFSNode* row, qel_SMFSNode* previous, qel_SMFSNode* item)
{
    // With previous a, the row a [b c] d becomes a b c d and b is answered, so that b can still
    // merge with a.
    MoveChildrenAfter(item, row, previous);
    RemoveFromList(row, item);
    FreeShell(item);
    return previous ? previous->next : row->firstChild;
}

// An item holding lines (a styled group around them) is pushed down into each line, and the
// lines take its place in the row; answers the lines.
qel_SMFSNode* PushIntoLines(qel_SMFSNode* row, qel_SMFSNode* item)
{
    qel_SMFSNode* lines = item->firstChild;
    for (qel_SMFSNode* line = lines->firstChild; line;) {
        qel_SMFSNode* n = line->next;
        // CopyNode takes the group's style without its children, so a bold group around lines a
        // and b becomes lines holding bold a and bold b.
        qel_SMFSNode* copy = CopyNode(item);
        if (copy != nullptr)
            Wrap(line, copy);
        line = n;
    }
    RemoveFromList(item, lines);
    Unlink(row, item, lines);
    FreeShell(item);
    return lines;
}

bool AreMergeableStyled(const qel_SMFSNode* previous, const qel_SMFSNode* item)
{
    return previous != nullptr && previous->kind == kMFSStyled && item->kind == kMFSStyled
        && previous->style == item->style && previous->firstChild && item->firstChild;
}

// Two neighbouring groups of one style become one: the second's content joins the first's
// row. False (nothing changed) when the row cannot be made.
bool MergeStyledIntoPrevious(qel_SMFSNode* row, qel_SMFSNode* previous, qel_SMFSNode* item)
{
    // The only step that can fail comes first, while row and item are still untouched.
    qel_SMFSNode* target = AsRow(previous->firstChild);
    if (target == nullptr)
        return false;
    qel_SMFSNode* moved = item->firstChild;
    RemoveFromList(item, moved);
    AppendChild(target, moved);
    RemoveFromList(row, item);
    FreeShell(item);
    // The moved content may itself be a row, or a text that fits the one before it, which a
    // further pass over target settles.
    MarkForTidy(target);
    return true;
}

// Neighbouring texts join; false (nothing changed) when the text cannot grow.
bool MergeTextIntoPrevious(qel_SMFSNode* row, qel_SMFSNode* previous, qel_SMFSNode* item)
{
    if (!AppendNodeText(previous, item->Text()))
        return false;
    RemoveFromList(row, item);
    FreeTree(item);
    MarkDirty(previous);
    return true;
}

// Turns the row inside out: what stands before the lines joins the first line, what follows
// joins the last, and the lines take the row's place. Answers the lines, or null (the row
// left whole) when a line cannot be made a row.
qel_SMFSNode* TurnRowInsideOut(qel_SMFSNode* row, qel_SMFSNode* lines)
{
    // x lines(a, b) y becomes lines(row(x a), row(b y)). The last line is looked up after the
    // first became a row, so with a single line both names mean the same row and it gets x a y.
    qel_SMFSNode* firstLine = AsRow(lines->firstChild);
    qel_SMFSNode* lastLine = firstLine ? AsRow(LastChild(lines)) : nullptr;
    if (lastLine == nullptr)
        return nullptr;
    qel_SMFSNode* before = nullptr;
    // lines stays in the row as the marker between what goes before and what goes after, so it is
    // removed only when both loops are done.
    while (row->firstChild != lines) {
        qel_SMFSNode* c = row->firstChild;
        RemoveFromList(row, c);
        LinkAfter(firstLine, before, c);
        before = c;
    }
    while (lines->next != nullptr) {
        qel_SMFSNode* c = lines->next;
        RemoveFromList(row, c);
        AppendChild(lastLine, c);
    }
    RemoveFromList(row, lines);
    ReplaceNode(row, lines);
    FreeShell(row);
    MarkForTidy(firstLine);
    MarkForTidy(lastLine);
    MarkSubtreeDirty(lines);
    lines->needsTidy = 1;
    return lines;
}

// Answers the node that now stands in the row's place. Small changes are collected over one walk
// and marked for another pass; a row of one item dissolves, and a row holding lines becomes those
// lines.
qel_SMFSNode* TidyRow(qel_SMFSNode* row)
{
    bool changed = false;
    if (row->firstChild == nullptr) {
        CreateNode(kMFSSlot, row, 0);
        changed = true;
    }
    if (row->firstChild->next == nullptr) {
        qel_SMFSNode* only = row->firstChild;
        RemoveFromList(row, only);
        ReplaceNode(row, only);
        FreeShell(row);
        only->needsTidy = 1;
        return only;
    }
    qel_SMFSNode* previous = nullptr;
    for (qel_SMFSNode* item = row->firstChild; item;) {
        qel_SMFSNode* following = item->next;
        // An empty item goes only while another item is left, so of a slot and an empty text the
        // second stays. previous is not advanced, so the texts on either side of a removed item
        // can still join.
        if (IsEmptyItem(item) && (previous != nullptr || following != nullptr)) {
            RemoveFromList(row, item);
            FreeTree(item);
            changed = true;
            item = following;
            continue;
        } else if (item->kind == kMFSRow) {
            item = SpliceNestedRow(row, previous, item);
            changed = true;
            continue;
        } else if (HoldsLines(item)) {
            // item is now the lines node itself, which the next turn hands to TurnRowInsideOut.
            item = PushIntoLines(row, item);
            changed = true;
            continue;
        } else if (AreMergeableStyled(previous, item)) {
            if (MergeStyledIntoPrevious(row, previous, item)) {
                changed = true;
                item = following;
                continue;
            }
        } else if (previous != nullptr && previous->kind == kMFSText && item->kind == kMFSText) {
            if (MergeTextIntoPrevious(row, previous, item)) {
                changed = true;
                item = following;
                continue;
            }
        } else if (item->kind == kMFSLines && item->firstChild != nullptr) {
            if (qel_SMFSNode* lines = TurnRowInsideOut(row, item))
                return lines;
        }
        previous = item;
        item = following;
    }
    if (changed) {
        MarkDirty(row);
        row->needsTidy = 1;
        return row;
    }
    // Tried only on a pass without changes, when neighbours of one style are already merged.
    return TidyCommonStyle(row);
}

// Works towards three rules: there is at least one line, a single line without a wrap width needs
// no lines node, and no line holds lines. One nested line is dissolved per call, and needsTidy
// brings the next pass.
qel_SMFSNode* TidyLines(qel_SMFSNode* lines)
{
    if (lines->firstChild == nullptr) {
        CreateRowWithSlot(lines);
        lines->needsTidy = 1;
        return lines;
    }
    if (lines->firstChild->next == nullptr && lines->wrapWidth == 0) {
        qel_SMFSNode* only = lines->firstChild;
        RemoveFromList(lines, only);
        ReplaceNode(lines, only);
        FreeShell(lines);
        only->needsTidy = 1;
        return only;
    }
    int32_t index = 0;
    for (qel_SMFSNode* line = lines->firstChild; line; ++index) {
        qel_SMFSNode* inner = line->kind == kMFSLines ? line : (HoldsLines(line) ? line->firstChild : nullptr);
        if (inner == nullptr) {
            line = line->next;
            continue;
        }
        // Splice the inner lines into this node, with their break entries.
        qel_SMFSNode* group = inner == line ? nullptr : line;
        qel_SMFSNode* after = line;
        int32_t at = index;
        const uint8_t outerBreak = GetLineBreak(lines, index);
        RemoveLineBreak(lines, index);
        int32_t innerIndex = 0;
        // Counted before DetachChildren empties the list.
        const int32_t innerCount = CountChildren(inner);
        for (qel_SMFSNode* c = DetachChildren(inner); c; ++innerIndex) {
            qel_SMFSNode* n = c->next;
            LinkAfter(lines, after, c);
            if (group != nullptr) {
                qel_SMFSNode* copy = CopyNode(group);
                if (copy != nullptr)
                    Wrap(c, copy);
                // After wrapping, the group's copy is the line; when no copy could be made, c
                // itself is.
                c = c->parent == lines ? c : c->parent;
            }
            after = c;
            const uint8_t entry = innerIndex == innerCount - 1 ? outerBreak : GetLineBreak(inner, innerIndex);
            if (lines->breaks != nullptr)
                InsertLineBreak(lines, at, entry);
            ++at;
            c = n;
        }
        qel_SMFSNode* following = after->next;
        RemoveFromList(lines, line);
        FreeTree(line);
        MarkSubtreeDirty(lines);
        lines->needsTidy = 1;
        (void)following;
        return lines;
    }
    return lines;
}

// An empty group turns into a slot, a group directly inside a group joins it, and a group that
// changes nothing against the context dissolves; context is the merged style of the ancestors.
qel_SMFSNode* TidyStyled(qel_SMFSNode* group, const qel_SMFSStyle& context)
{
    qel_SMFSNode* child = group->firstChild;
    if (child == nullptr) {
        qel_SMFSNode* slot = CreateNode(kMFSSlot, nullptr, 0);
        if (slot == nullptr)
            return group;
        ReplaceNode(group, slot);
        FreeShell(group);
        return slot;
    }
    if (child->kind == kMFSStyled) {
        group->style = MergeMFSStyle(child->style, group->style);
        qel_SMFSNode* grandchild = child->firstChild;
        RemoveFromList(group, child);
        if (grandchild != nullptr) {
            RemoveFromList(child, grandchild);
            AppendChild(group, grandchild);
        }
        FreeShell(child);
        MarkSubtreeDirty(group);
        group->needsTidy = 1;
        return group;
    }
    qel_SMFSStyle difference = group->style;
    const bool changes = DifferenceMFSStyle(difference, context);
    // A group around a plain slot has nothing to style and dissolves too; a slot tagged
    // kMFSWrapSlotTag keeps its group.
    if (!changes || (child->kind == kMFSSlot && child->tag != kMFSWrapSlotTag)) {
        RemoveFromList(group, child);
        ReplaceNode(group, child);
        FreeShell(group);
        MarkSubtreeDirty(child);
        child->needsTidy = 1;
        return child;
    }
    return group;
}

// A base with an empty script slot falls back to the base alone. FreeTree, not FreeShell, is used
// because the slot is still a child and has to go with the node.
qel_SMFSNode* TidyScript(qel_SMFSNode* node)
{
    qel_SMFSNode* base = node->firstChild;
    qel_SMFSNode* script = base ? base->next : nullptr;
    if (base != nullptr && script != nullptr && script->kind == kMFSSlot) {
        RemoveFromList(node, base);
        ReplaceNode(node, base);
        FreeTree(node);
        base->needsTidy = 1;
        return base;
    }
    return TidyCommonStyle(node);
}

qel_SMFSNode* TidyOne(qel_SMFSNode* node, const qel_SMFSStyle& context)
{
    switch (node->kind) {
    case kMFSRow: return TidyRow(node);
    case kMFSLines: return TidyLines(node);
    case kMFSStyled: return TidyStyled(node, context);
    case kMFSSuper:
    case kMFSSub: return TidyScript(node);
    case kMFSFraction:
    case kMFSParens:
    case kMFSBrackets:
    case kMFSBraces:
    case kMFSBars:
    case kMFSRadical: return TidyCommonStyle(node);
    default: return node;
    }
}

} // namespace

// An invalid kind gets the slot's operations rather than an index outside the table.
const qel_SMFSKindOps& GetMFSKindOps(int32_t kind) { return kKinds[IsValidMFSKind(kind) ? kind : kMFSSlot]; }
bool IsValidMFSKind(int32_t kind) { return kind >= 0 && kind < kMFSKindCount; }

int32_t MFSKindFromLetter(char letter)
{
    for (int32_t k = 0; k < kMFSKindCount; ++k)
        if (kKinds[k].letter == letter)
            return k;
    return -1;
}

// Null for an unknown kind, failed memory or a failed init, with parent unchanged in each case.
qel_SMFSNode* CreateNode(int32_t kind, qel_SMFSNode* parent, int32_t tag)
{
    if (!IsValidMFSKind(kind))
        return nullptr;
    void* memory = EngineAlloc(sizeof(qel_SMFSNode), kAllocZero);
    if (memory == nullptr)
        return nullptr;
    qel_SMFSNode* node = new (memory) qel_SMFSNode();
    node->kind = kind;
    node->tag = tag;
    if (!GetMFSKindOps(kind).init(node)) {
        node->~qel_SMFSNode();
        EngineFree(memory);
        return nullptr;
    }
    GetMFSKindOps(kind).countPositions(node);
    if (parent != nullptr)
        AppendChild(parent, node);
    MarkDirty(node);
    return node;
}

qel_SMFSNode* CreateRowWithSlot(qel_SMFSNode* parent)
{
    qel_SMFSNode* row = CreateNode(kMFSRow, nullptr, 0);
    if (row == nullptr)
        return nullptr;
    if (CreateNode(kMFSSlot, row, 0) == nullptr) {
        FreeTree(row);
        return nullptr;
    }
    if (parent != nullptr)
        AppendChild(parent, row);
    return row;
}

// Answers the row, not the styled node around it; group, when given, receives that one.
qel_SMFSNode* CreateStyledRow(qel_SMFSNode* parent, const qel_SMFSStyle& style, qel_SMFSNode** group)
{
    qel_SMFSNode* styled = CreateNode(kMFSStyled, nullptr, 0);
    if (styled == nullptr)
        return nullptr;
    styled->style = style;
    qel_SMFSNode* row = CreateRowWithSlot(styled);
    if (row == nullptr) {
        FreeTree(styled);
        return nullptr;
    }
    if (parent != nullptr)
        AppendChild(parent, styled);
    if (group != nullptr)
        *group = styled;
    return row;
}

qel_SMFSNode* CreateTextNode(std::string_view bytes, qel_SMFSNode* parent)
{
    qel_SMFSNode* node = CreateNode(kMFSText, nullptr, 0);
    if (node == nullptr)
        return nullptr;
    if (!SetNodeText(node, bytes)) {
        FreeTree(node);
        return nullptr;
    }
    if (parent != nullptr)
        AppendChild(parent, node);
    return node;
}

qel_SMFSNode* CopyNode(const qel_SMFSNode* node)
{
    qel_SMFSNode* copy = CreateNode(node->kind, nullptr, node->tag);
    if (copy == nullptr)
        return nullptr;
    if (!GetMFSKindOps(node->kind).copyData(copy, node)) {
        FreeTree(copy);
        return nullptr;
    }
    // The original's count is taken over because it includes the children, which CopyTree adds
    // afterwards without a recount.
    copy->positions = node->positions;
    return copy;
}

qel_SMFSNode* CopyTree(const qel_SMFSNode* node)
{
    qel_SMFSNode* copy = CopyNode(node);
    if (copy == nullptr)
        return nullptr;
    for (const qel_SMFSNode* c = node->firstChild; c; c = c->next) {
        qel_SMFSNode* child = CopyTree(c);
        if (child == nullptr) {
            FreeTree(copy);
            return nullptr;
        }
        AppendChild(copy, child);
    }
    return copy;
}

void FreeTree(qel_SMFSNode* node)
{
    if (node == nullptr)
        return;
    // Children are freed iteratively along the sibling list; depth is the tree's own.
    while (qel_SMFSNode* child = node->firstChild) {
        // The child is cut off before the recursion; with its parent link still set, the call
        // would unlink it again and mark nodes that are about to go.
        node->firstChild = child->next;
        child->parent = nullptr;
        child->next = nullptr;
        FreeTree(child);
    }
    if (qel_SMFSNode* parent = node->parent) {
        RemoveFromList(parent, node);
        MarkForTidy(parent);
        MarkDirty(parent);
    }
    DestroyRecord(node);
}

// child must not stand in another list: its next link is overwritten without unlinking it. A null
// parent leaves child as it is.
qel_SMFSNode* AppendChild(qel_SMFSNode* parent, qel_SMFSNode* child)
{
    if (parent == nullptr)
        return child;
    child->parent = parent;
    child->next = nullptr;
    qel_SMFSNode** link = &parent->firstChild;
    while (*link != nullptr)
        link = &(*link)->next;
    *link = child;
    MarkForTidy(parent);
    MarkDirty(parent);
    return child;
}

// node must be detached. existing ends up in a new row of two in its old place; if that place was
// in a row, tidying splices the new one into it.
bool InsertBeside(qel_SMFSNode* node, qel_SMFSNode* existing, bool before)
{
    qel_SMFSNode* row = CreateNode(kMFSRow, nullptr, 0);
    if (row == nullptr)
        return false;
    Wrap(existing, row);
    if (before)
        LinkAfter(row, nullptr, node);
    else
        LinkAfter(row, existing, node);
    MarkForTidy(row);
    MarkDirty(node);
    MarkDirty(row);
    return true;
}

// Takes child out, or puts replacement in its place after removing that from its own parent. child
// is detached but not freed, and keeps its children.
void Unlink(qel_SMFSNode* parent, qel_SMFSNode* child, qel_SMFSNode* replacement)
{
    if (replacement != nullptr) {
        if (replacement->parent != nullptr)
            RemoveFromList(replacement->parent, replacement);
        qel_SMFSNode** link = &parent->firstChild;
        while (*link != nullptr && *link != child)
            link = &(*link)->next;
        if (*link == child) {
            replacement->next = child->next;
            replacement->parent = parent;
            *link = replacement;
        }
        child->next = nullptr;
        child->parent = nullptr;
        MarkDirty(replacement);
    } else {
        RemoveFromList(parent, child);
    }
    MarkForTidy(parent);
    MarkDirty(parent);
}

// newParent first takes node's place, then node becomes its last child. If node was the root,
// newParent is the new root and the caller's root pointer must follow.
void Wrap(qel_SMFSNode* node, qel_SMFSNode* newParent)
{
    if (node->parent != nullptr)
        Unlink(node->parent, node, newParent);
    else
        newParent->parent = nullptr;
    node->parent = nullptr;
    node->next = nullptr;
    AppendChild(newParent, node);
}

// The children take node's place in their order. A root has no place to leave them in and is freed
// with them.
void Unwrap(qel_SMFSNode* node)
{
    qel_SMFSNode* parent = node->parent;
    if (parent == nullptr) {
        FreeTree(node);
        return;
    }
    MoveChildrenAfter(node, parent, node);
    // FreeTree also unlinks the empty node and marks the parent, which MoveChildrenAfter does not.
    FreeTree(node);
}

// 1 means the node itself changed, 2 that something below it did. The climb stops at the first
// marked ancestor, which relies on the ancestors of a marked node being marked already.
void MarkDirty(qel_SMFSNode* node)
{
    if (node == nullptr || node->dirty == 1)
        return;
    node->dirty = 1;
    for (qel_SMFSNode* up = node->parent; up != nullptr && up->dirty == 0; up = up->parent)
        up->dirty = 2;
}

void MarkSubtreeDirty(qel_SMFSNode* node)
{
    if (node == nullptr)
        return;
    for (qel_SMFSNode* c = node->firstChild; c; c = c->next)
        MarkSubtreeDirty(c);
    // The alternatives are separate trees not reached through firstChild, so they are flagged for
    // layout instead.
    if (node->kind == kMFSChoice)
        for (int32_t i = 0; i < node->altCount; ++i)
            node->alts[i].needsLayout = true;
    // Reset to 0 because MarkDirty returns at once on a node already at 1 and would then not reach
    // the ancestors.
    node->dirty = 0;
    MarkDirty(node);
}

// Climbs the whole chain, since TidyTree enters a child only through marked nodes.
void MarkForTidy(qel_SMFSNode* node)
{
    for (; node != nullptr; node = node->parent)
        node->needsTidy = 1;
}

void SetAlignment(qel_SMFSNode* lines, int32_t alignment)
{
    if (lines->alignment != alignment) {
        lines->alignment = alignment;
        MarkDirty(lines);
    }
}

int32_t CountChildren(const qel_SMFSNode* node)
{
    int32_t n = 0;
    for (const qel_SMFSNode* c = node->firstChild; c; c = c->next)
        ++n;
    return n;
}

qel_SMFSNode* ChildAt(const qel_SMFSNode* node, int32_t index)
{
    qel_SMFSNode* c = node->firstChild;
    while (c != nullptr && index-- > 0)
        c = c->next;
    return c;
}

qel_SMFSNode* LastChild(const qel_SMFSNode* node)
{
    qel_SMFSNode* c = node->firstChild;
    while (c != nullptr && c->next != nullptr)
        c = c->next;
    return c;
}

int32_t IndexOfChild(const qel_SMFSNode* parent, const qel_SMFSNode* child)
{
    int32_t i = 0;
    for (const qel_SMFSNode* c = parent->firstChild; c; c = c->next, ++i)
        if (c == child)
            return i;
    return -1;
}

qel_SMFSNode* RootOf(qel_SMFSNode* node)
{
    while (node != nullptr && node->parent != nullptr)
        node = node->parent;
    return node;
}

// The old buffer is freed after the copy, so bytes may be a view of the node's own text.
bool SetNodeText(qel_SMFSNode* node, std::string_view bytes)
{
    // One byte for the closing NUL and 16 spare: 3 bytes of text get a capacity of 20.
    const size_t capacity = bytes.size() + 17;
    char* buffer = static_cast<char*>(EngineAlloc(capacity));
    if (buffer == nullptr)
        return false;
    if (!bytes.empty())
        std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = '\0';
    EngineFree(node->text);
    node->text = buffer;
    node->length = static_cast<int32_t>(bytes.size());
    node->capacity = static_cast<int32_t>(capacity);
    GetMFSKindOps(node->kind).countPositions(node);
    MarkDirty(node);
    return true;
}

// bytes must not point into this node's text, since growing may move the buffer before they are
// copied.
bool AppendNodeText(qel_SMFSNode* node, std::string_view bytes)
{
    if (node->text == nullptr)
        return SetNodeText(node, bytes);
    // Summed in 64 bits so that it cannot wrap; the limit leaves room for the 16 spare bytes in an
    // int32. With length 10 and capacity 27, 20 more bytes need 31 and the buffer grows to 47.
    const int64_t needed = static_cast<int64_t>(node->length) + static_cast<int64_t>(bytes.size()) + 1;
    if (needed > INT32_MAX - 16)
        return false;
    if (node->capacity < needed) {
        void* block = node->text;
        if (!EngineRealloc(block, static_cast<size_t>(needed + 16)))
            return false;
        node->text = static_cast<char*>(block);
        node->capacity = static_cast<int32_t>(needed + 16);
    }
    if (!bytes.empty())
        std::memcpy(node->text + node->length, bytes.data(), bytes.size());
    node->length += static_cast<int32_t>(bytes.size());
    node->text[node->length] = '\0';
    GetMFSKindOps(node->kind).countPositions(node);
    MarkDirty(node);
    return true;
}

namespace {
// The byte length of the character that starts at i.
size_t CharLength(std::string_view text, size_t i)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // A byte that cannot start a character, and a sequence cut short or broken, count as one byte,
    // so walking always advances and stays inside the text. C3 A9 gives 2, a lone C3 gives 1.
    size_t length = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
    for (size_t k = 1; k < length; ++k)
        if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 1;
    return length;
}
} // namespace

int32_t MFSCharCount(std::string_view text)
{
    int32_t count = 0;
    for (size_t i = 0; i < text.size(); i += CharLength(text, i))
        ++count;
    return count;
}

// For "aéb", 2 characters give byte 3; a count beyond the end gives the text's size.
size_t MFSByteOffset(std::string_view text, int32_t chars)
{
    size_t i = 0;
    for (int32_t n = 0; n < chars && i < text.size(); ++n)
        i += CharLength(text, i);
    return i;
}

// An offset inside a character counts that character: in "aéb" both 2 and 3 give 2.
int32_t MFSCharIndex(std::string_view text, size_t bytes)
{
    int32_t count = 0;
    for (size_t i = 0; i < text.size() && i < bytes; i += CharLength(text, i))
        ++count;
    return count;
}

uint8_t GetLineBreak(const qel_SMFSNode* lines, int32_t line)
{
    if (lines->breaks == nullptr || line < 0 || line >= lines->breakCapacity)
        return 0;
    return lines->breaks[line];
}

namespace {
// Grows in steps of 32: from 32 entries, a need of 70 goes to 64 and then 96. Each added part is
// zeroed, so entries not yet set read as 0.
bool EnsureBreakRoom(qel_SMFSNode* lines, int32_t entries)
{
    if (lines->breaks == nullptr && !AllocLineBreaks(lines))
        return false;
    while (entries > lines->breakCapacity) {
        void* block = lines->breaks;
        const int32_t grown = lines->breakCapacity + 32;
        if (!EngineRealloc(block, static_cast<size_t>(grown)))
            return false;
        lines->breaks = static_cast<uint8_t*>(block);
        std::memset(lines->breaks + lines->breakCapacity, 0, 32);
        lines->breakCapacity = grown;
    }
    return true;
}
} // namespace

bool SetLineBreak(qel_SMFSNode* lines, int32_t line, uint8_t value)
{
    if (line < 0 || !EnsureBreakRoom(lines, line + 1))
        return false;
    lines->breaks[line] = value;
    if (line >= lines->breakCount)
        lines->breakCount = line + 1;
    return true;
}

bool InsertLineBreak(qel_SMFSNode* lines, int32_t line, uint8_t value)
{
    // With 3 entries, inserting at 1 gives 4 and moves two; inserting at 5 gives 6 and moves none.
    const int32_t count = std::max(lines->breakCount, line) + 1;
    if (line < 0 || !EnsureBreakRoom(lines, count))
        return false;
    std::memmove(lines->breaks + line + 1, lines->breaks + line, static_cast<size_t>(count - 1 - line));
    lines->breaks[line] = value;
    lines->breakCount = count;
    return true;
}

void RemoveLineBreak(qel_SMFSNode* lines, int32_t line)
{
    if (lines->breaks == nullptr || line < 0 || line >= lines->breakCapacity)
        return;
    // Moves the whole rest of the table, not only the counted entries, and clears the last one so
    // that no copy of it stays behind.
    std::memmove(lines->breaks + line, lines->breaks + line + 1, static_cast<size_t>(lines->breakCapacity - line - 1));
    lines->breaks[lines->breakCapacity - 1] = 0;
    if (lines->breakCount > line)
        --lines->breakCount;
}

// The new table is zeroed and replaces an old one, whose entries are lost; on failure the old one
// stays.
bool AllocLineBreaks(qel_SMFSNode* lines)
{
    const int32_t capacity = std::max<int32_t>(32, CountChildren(lines));
    uint8_t* table = static_cast<uint8_t*>(EngineAlloc(static_cast<size_t>(capacity), kAllocZero));
    if (table == nullptr)
        return false;
    EngineFree(lines->breaks);
    lines->breaks = table;
    lines->breakCapacity = capacity;
    lines->breakCount = CountChildren(lines);
    return true;
}

void FreeLineBreaks(qel_SMFSNode* lines)
{
    EngineFree(lines->breaks);
    lines->breaks = nullptr;
    lines->breakCapacity = lines->breakCount = 0;
}

// On success the choice owns tree; on false it still belongs to the caller.
bool AppendChoiceAlt(qel_SMFSNode* choice, qel_SMFSNode* tree)
{
    if (choice->altCount == choice->altCapacity) {
        void* block = choice->alts;
        const int32_t grown = choice->altCapacity + 5;
        if (!EngineRealloc(block, static_cast<size_t>(grown) * sizeof(qel_SMFSChoiceAlt)))
            return false;
        choice->alts = static_cast<qel_SMFSChoiceAlt*>(block);
        choice->altCapacity = grown;
    }
    // An alternative is a root of its own, so marks set inside it do not climb to the choice.
    tree->parent = nullptr;
    tree->next = nullptr;
    choice->alts[choice->altCount++] = qel_SMFSChoiceAlt{tree, true};
    return true;
}

// Unmarked nodes are skipped with all below them, since MarkDirty also marks the ancestors of a
// changed node. The marks are left set here.
void RecountPositions(qel_SMFSNode* node)
{
    if (node == nullptr || node->dirty == 0)
        return;
    for (qel_SMFSNode* c = node->firstChild; c; c = c->next)
        RecountPositions(c);
    GetMFSKindOps(node->kind).countPositions(node);
}

// The style that node adds for this child: a styled group gives its own, a script kind gives level
// 1 to the children after its base.
qel_SMFSStyle ChildStyle(const qel_SMFSNode* node, const qel_SMFSNode* child)
{
    qel_SMFSStyle style;
    if (node->kind == kMFSStyled) {
        style = node->style;
    } else if (IsMFSScript(node->kind) && node->firstChild != child && child != nullptr) {
        style[qel_SMFSStyle::kLevel] = 1;
    }
    return style;
}

// Answers the node now standing in the place; for a root the caller must keep this one, as the
// node passed in may be freed. The guard ends the loop after 10000 rounds should the rules keep
// undoing each other.
qel_SMFSNode* TidyTree(qel_SMFSNode* node, const qel_SMFSStyle& contextStyle)
{
    for (int guard = 0; node->needsTidy && guard < 10000; ++guard) {
        node->needsTidy = 0;
        for (qel_SMFSNode* c = node->firstChild; c;) {
            // Read ahead because tidying may replace and free c. The result needs no storing: the
            // replacement is already linked into node.
            qel_SMFSNode* following = c->next;
            if (c->needsTidy)
                TidyTree(c, MergeMFSStyle(ChildStyle(node, c), contextStyle));
            c = following;
        }
        // Tidying a child may have marked this node again; its own rules run once the
        // children are settled.
        if (node->needsTidy)
            continue;
        qel_SMFSNode* replacement = TidyOne(node, contextStyle);
        if (replacement != node) {
            node = replacement;
            node->needsTidy = 1;
        }
    }
    return node;
}

qel_SMFSNode* NewTemplate(int32_t kind, qel_SMFSNode** select)
{
    qel_SMFSNode* node = CreateNode(kind, nullptr, 0);
    if (node == nullptr)
        return nullptr;
    const int children = (kind == kMFSFraction || IsMFSScript(kind)) ? 2 : 1;
    qel_SMFSNode* first = nullptr;
    for (int i = 0; i < children; ++i) {
        qel_SMFSNode* text = CreateTextNode("?", node);
        if (text == nullptr) {
            FreeTree(node);
            return nullptr;
        }
        if (first == nullptr)
            first = text;
    }
    // Scripts select their script; the others their first placeholder.
    if (select != nullptr)
        *select = IsMFSScript(kind) ? LastChild(node) : first;
    // node was counted while still empty; with its placeholders a '/' node goes from 3 to 1 + 1 +
    // 3 = 5.
    RecountPositions(node);
    return node;
}

// Marks, counts and other fields without a case below are not compared. The break entries go
// through GetLineBreak, so a missing table equals one of zeros.
bool EqualMFSTrees(const qel_SMFSNode* a, const qel_SMFSNode* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    if (a->kind != b->kind)
        return false;
    switch (a->kind) {
    case kMFSText:
    case kMFSForeign:
        if (a->Text() != b->Text())
            return false;
        break;
    case kMFSStyled:
        if (!(a->style == b->style))
            return false;
        break;
    case kMFSSymbol:
        if (a->code != b->code)
            return false;
        break;
    case kMFSLines:
        if (a->alignment != b->alignment || a->wrapWidth != b->wrapWidth)
            return false;
        for (int32_t i = 0, n = CountChildren(a); i < n; ++i)
            if (GetLineBreak(a, i) != GetLineBreak(b, i))
                return false;
        break;
    case kMFSChoice:
        if (a->selected != b->selected || a->tag != b->tag || a->altCount != b->altCount)
            return false;
        for (int32_t i = 0; i < a->altCount; ++i)
            if (!EqualMFSTrees(a->alts[i].tree, b->alts[i].tree))
                return false;
        break;
    default:
        break;
    }
    const qel_SMFSNode* x = a->firstChild;
    const qel_SMFSNode* y = b->firstChild;
    for (; x && y; x = x->next, y = y->next)
        if (!EqualMFSTrees(x, y))
            return false;
    return x == nullptr && y == nullptr;
}

// A single node gives 1, a row of texts 2. The alternatives of a choice are not counted, and node
// must not be null.
int32_t MFSTreeDepth(const qel_SMFSNode* node)
{
    int32_t deepest = 0;
    for (const qel_SMFSNode* c = node->firstChild; c; c = c->next)
        deepest = std::max(deepest, MFSTreeDepth(c));
    return deepest + 1;
}

// vl_MENode: node records, child arrays and the tree operations.
//
// Every walk here steps through the tree with parent pointers and indices (preorder or
// postorder), never by recursion: trees read from text or built by typing may be deep.
#include "vl_MENode.h"

#include "vl_MEMemory.h"

#include "qel_UUtf8.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_set>

namespace {

// Records made and not yet freed while tracking is on (null otherwise).
std::unordered_set<MENode*>* gTracked = nullptr;

// Each creation in this code passes through Made and each deletion through Gone, so the tracked
// set equals the nodes alive. New code that allocates or deletes a node must do the same.
MENode* Made(MENode* n)
{
    if (gTracked)
        gTracked->insert(n);
    return n;
}

void Gone(MENode* n)
{
    if (gTracked)
        gTracked->erase(n);
}

} // namespace

namespace {

// Needs n of at least 1. Up to three pointers come from a pool, more from the heap. The slots are
// cleared because both sources deliver uninitialised memory.
MENode** AllocArray(int32_t n)
{
    MENode** array = n <= 3 ? static_cast<MENode**>(MEChildArrayPool(n).Take()) : new MENode*[static_cast<size_t>(n)];
    std::fill(array, array + n, nullptr);
    return array;
}

// The count must be the one the array was allocated with, as it decides between pool and heap.
// Release an array before changing childCount, not after.
void ReleaseArray(MENode** array, int32_t n)
{
    if (!array)
        return;
    if (n <= 3)
        MEChildArrayPool(n).Give(array);
    else
        delete[] array;
}

// Sets all three links that must agree: the slot, the parent pointer and the index. Whatever the
// slot held before is overwritten, not freed.
void SetChildAt(MENode* parent, int32_t i, MENode* child)
{
    parent->children[i] = child;
    child->parent = parent;
    child->indexInParent = static_cast<int16_t>(i);
}

void Renumber(MENode* node, int32_t from)
{
    for (int32_t i = from; i < node->childCount; ++i) {
        // Sets the parent as well as the index, because callers also use this after taking over
        // children from another node.
        node->children[i]->indexInParent = static_cast<int16_t>(i);
        node->children[i]->parent = node;
    }
}

// Moves what a node is (kind, content, children, style) from source to target; the target's
// place in its tree and its layout settings stay. The target holds no array or payload.
void TakeContent(MENode* target, MENode* source)
{
    target->kind = source->kind;
    target->accents = source->accents;
    target->level = source->level;
    target->code = source->code;
    target->columns = source->columns;
    target->glyphOffset = source->glyphOffset;
    target->number = source->number;
    target->text = std::move(source->text);
    target->childCount = source->childCount;
    target->children = source->children;
    target->keepBare = source->keepBare;
    target->variant = source->variant;
    target->font = source->font;
    target->slant = source->slant;
    target->weight = source->weight;
    target->fontSize = source->fontSize;
    target->functionIndex = source->functionIndex;
    target->quoted = source->quoted;
    target->functionName = std::move(source->functionName);
    // The moved children still name source as their parent until this call.
    Renumber(target, 0);
    // Ownership of the number and the child array has passed to the target. Emptying the source
    // keeps a later release or refill of it from touching them.
    source->number = nullptr;
    source->children = nullptr;
    source->childCount = 0;
}

// Releases a node's own child array and leaf payload (not its children).
void ReleaseOwn(MENode* node)
{
    // The count is needed to release the array, so it is reset afterwards. Missing arrays and
    // numbers are fine: both release calls ignore null.
    ReleaseArray(node->children, node->childCount);
    node->children = nullptr;
    node->childCount = 0;
    MEFreeNumberRecord(node->number);
    node->number = nullptr;
    node->text.clear();
    node->functionName.clear();
}

// Copies what belongs to the node itself. Children and parent links are the caller's task, and the
// measured extents are not copied since a layout computes them anew.
void CopyFields(MENode* copy, const MENode* source, bool withLayout)
{
    copy->kind = source->kind;
    copy->accents = source->accents;
    copy->level = source->level;
    copy->glyphOffset = source->glyphOffset;
    if (source->kind == kMENum) {
        if (source->number) {
            // The copy gets a record of its own; sharing the pointer would return the same record
            // to the pool twice.
            copy->number = MENewNumberRecord();
            *copy->number = *source->number;
        }
    } else {
        copy->code = source->code;
        copy->columns = source->columns;
    }
    copy->text = source->text;
    copy->functionName = source->functionName;
    copy->keepBare = source->keepBare;
    copy->variant = source->variant;
    copy->font = source->font;
    copy->slant = source->slant;
    copy->weight = source->weight;
    copy->fontSize = source->fontSize;
    copy->columnAlign = source->columnAlign;
    copy->rowAlign = source->rowAlign;
    copy->forcedBreak = source->forcedBreak;
    copy->tooWide = source->tooWide;
    copy->functionIndex = source->functionIndex;
    copy->quoted = source->quoted;
    if (withLayout) {
        copy->nudgeX = source->nudgeX;
        copy->nudgeY = source->nudgeY;
        copy->spaceAbove = source->spaceAbove;
        copy->spaceBelow = source->spaceBelow;
        copy->spaceLeft = source->spaceLeft;
        copy->spaceRight = source->spaceRight;
        copy->alignMark = source->alignMark;
        copy->equalWidths = source->equalWidths;
        copy->equalHeights = source->equalHeights;
    }
}

MENode* CopyWalk(const MENode* node, bool withLayout)
{
    // s walks the source while d follows at the matching place in the copy. Child arrays are made
    // full length at once and filled as the walk reaches each child, so no recursion or stack is
    // needed.
    MENode* root = Made(new MENode);
    CopyFields(root, node, withLayout);
    const MENode* s = node;
    MENode* d = root;
    for (;;) {
        if (s->childCount > 0) {
            d->children = AllocArray(s->childCount);
            d->childCount = s->childCount;
            s = s->children[0];
            MENode* c = Made(new MENode);
            CopyFields(c, s, withLayout);
            SetChildAt(d, 0, c);
            d = c;
            continue;
        }
        // Climbs past finished last children, moving both pointers together. Reaching node ends
        // the copy, so siblings of node are not copied even when it sits inside a larger tree.
        while (s != node && s->indexInParent + 1 >= s->parent->childCount) {
            s = s->parent;
            d = d->parent;
        }
        if (s == node)
            break;
        const int32_t k = s->indexInParent + 1;
        s = s->parent->children[k];
        MENode* c = Made(new MENode);
        CopyFields(c, s, withLayout);
        // Here s is already the next sibling while d is still the copy of the previous one, so
        // their common parent in the copy is d->parent.
        SetChildAt(d->parent, k, c);
        d = c;
    }
    return root;
}

// Gives operands to a node emptied by MEMoveContentOut and takes ownership of them.
void SetOperands(MENode* x, std::initializer_list<MENode*> operands)
{
    MESetChildCount(x, static_cast<int32_t>(operands.size()));
    int32_t i = 0;
    for (MENode* operand : operands)
        SetChildAt(x, i++, operand);
    // The accents went along with the content and must not show a second time on the new outer
    // node. The moved-from function name has an unspecified value, so it is cleared explicitly.
    x->accents = 0;
    x->functionName.clear();
}

} // namespace

MERecordPool& MENumberPool()
{
    static MERecordPool pool(sizeof(MENumber), 10, 200);
    return pool;
}

MENumber* MENewNumberRecord()
{
    // Pool records arrive uninitialised and may hold an old free-list link, so the fields are set
    // one by one below.
    MENumber* number = new (MENumberPool().Take()) MENumber;
    number->value = 0;
    std::memset(number->digits, 0, sizeof number->digits);
    number->ellipsis = 0;
    number->special = kMENumberOrdinary;
    return number;
}

void MEFreeNumberRecord(MENumber* number) { MENumberPool().Give(number); }

uint32_t MEPayloadWord(const MENode* node)
{
    // Code fills the low 16 bits and columns the high ones: code 0x0041 with 3 columns gives
    // 0x00030041. MESetPayloadWord splits the word the same way.
    return static_cast<uint32_t>(node->code) | (static_cast<uint32_t>(node->columns) << 16);
}

void MESetPayloadWord(MENode* node, uint32_t word)
{
    node->code = static_cast<uint16_t>(word & 0xFFFF);
    node->columns = static_cast<uint16_t>(word >> 16);
}

MENode* MENewBlankNode() { return Made(new MENode); }

void MEBeginNodeTracking(MENode* subtree)
{
    delete gTracked;
    gTracked = new std::unordered_set<MENode*>;
    // Nodes that exist already are entered too, so that those still alive at the end are reported
    // along with the new ones. A null subtree starts with an empty set.
    for (MENode* n = subtree; n; n = MEPreorderNextWithin(n, subtree))
        gTracked->insert(n);
}

// Answers the nodes still alive, in no particular order, and switches tracking off. Without a
// preceding MEBeginNodeTracking the result is empty.
std::vector<MENode*> MEEndNodeTracking()
{
    std::vector<MENode*> alive;
    if (gTracked)
        alive.assign(gTracked->begin(), gTracked->end());
    delete gTracked;
    gTracked = nullptr;
    return alive;
}

// The n child slots start out null. They must be filled before any tree walk reaches the node, as
// the walks follow children without testing them.
MENode* MENewNode(int32_t kind, int32_t n)
{
    MENode* node = Made(new MENode);
    node->kind = static_cast<int16_t>(kind);
    if (n > 0) {
        node->children = AllocArray(n);
        node->childCount = static_cast<int16_t>(n);
    }
    return node;
}

MENode* MENewChildNode(MENode* parent, int32_t index, int32_t kind, int32_t n, int32_t functionNumber, int16_t font)
{
    MENode* node = MENewNode(kind, n);
    // Links the child to its parent but not the reverse: the caller still has to store the node in
    // the parent's slot.
    node->parent = parent;
    node->indexInParent = static_cast<int16_t>(index);
    node->functionIndex = functionNumber;
    node->font = font;
    return node;
}

MENode* MENewPromptAt(MENode* parent, int32_t index) { return MENewChildNode(parent, index, kMEPrompt, 0, -1, 0); }

MENode* MENewUnary(int32_t kind, MENode* a)
{
    MENode* node = MENewNode(kind, 1);
    SetChildAt(node, 0, a);
    return node;
}

MENode* MENewBinary(int32_t kind, MENode* a, MENode* b)
{
    MENode* node = MENewNode(kind, 2);
    SetChildAt(node, 0, a);
    SetChildAt(node, 1, b);
    return node;
}

MENode* MENewTernary(int32_t kind, MENode* a, MENode* b, MENode* c)
{
    MENode* node = MENewNode(kind, 3);
    SetChildAt(node, 0, a);
    SetChildAt(node, 1, b);
    SetChildAt(node, 2, c);
    return node;
}

MENode* MENewChar(int32_t c)
{
    MENode* node = MENewNode(kMEChar, 0);
    node->code = static_cast<uint16_t>(c);
    return node;
}

MENode* MENewString(std::string_view text)
{
    MENode* node = MENewNode(kMEString, 0);
    node->font = kMETextFont;
    if (!text.empty() && text.front() == '"') {
        node->quoted = 1;
        // The last character is taken as the closing quote and dropped with the first: "ab" in
        // quotes is stored as ab with the quoted flag, and a lone quote as an empty quoted string.
        node->text = text.size() >= 2 ? std::string(text.substr(1, text.size() - 2)) : std::string();
    } else {
        node->text = std::string(text);
    }
    return node;
}

MENode* MENewStringFromChar(char32_t c)
{
    MENode* node = MENewNode(kMEString, 0);
    node->font = kMETextFont;
    // A typed quote opens an empty quoted string and is not part of the text itself.
    if (c == U'"') {
        node->quoted = 1;
    } else {
        qel_UUtf8::Append(node->text, c);
    }
    return node;
}

MENode* MENewNumber(double value)
{
    MENode* node = MENewNode(kMENum, 0);
    node->number = MENewNumberRecord();
    node->number->value = value;
    return node;
}

// Frees the record with its array and payload but not the children. They must have been freed or
// moved to another node before.
void MEFreeNode(MENode* node)
{
    if (!node)
        return;
    ReleaseOwn(node);
    Gone(node);
    delete node;
}

// Frees in postorder, so a parent's array is still there when the next sibling is looked up. The
// slot that held node in its own parent is not cleared; the caller must take it out or overwrite
// it.
void MEFreeTree(MENode* node)
{
    if (!node)
        return;
    MENode* current = MEFirstLeaf(node);
    for (;;) {
        if (current == node) {
            MEFreeNode(current);
            return;
        }
        // Find the next node of the postorder before this one goes.
        MENode* parent = current->parent;
        const int32_t next = current->indexInParent + 1;
        MENode* following = next < parent->childCount ? MEFirstLeaf(parent->children[next]) : parent;
        MEFreeNode(current);
        current = following;
    }
}

void MEFreeDescendants(MENode* node)
{
    for (int32_t i = 0; i < node->childCount; ++i) {
        MEFreeTree(node->children[i]);
        // The array keeps its length with null slots, so the node must be refilled or released
        // before the tree is walked again.
        node->children[i] = nullptr;
    }
}

// Resizes the array and keeps the leading pointers. New slots are null and wait for the caller;
// pointers beyond n are dropped without freeing their nodes, which the caller must have moved or
// freed.
void MESetChildCount(MENode* node, int32_t n)
{
    if (n > 0) {
        MENode** array = AllocArray(n);
        const int32_t keep = std::min<int32_t>(node->childCount, n);
        std::copy(node->children, node->children + keep, array);
        if (node->childCount > 0) {
            ReleaseArray(node->children, node->childCount);
        } else {
            // A leaf that gains children loses its payload, because a node carries either content
            // or operands.
            MEFreeNumberRecord(node->number);
            node->number = nullptr;
            node->text.clear();
        }
        node->children = array;
        node->childCount = static_cast<int16_t>(n);
        return;
    }
    ReleaseArray(node->children, node->childCount);
    node->children = nullptr;
    node->childCount = 0;
    node->text.clear();
    // A number left on a node that becomes a leaf is not used again: free it here.
    MEFreeNumberRecord(node->number);
    node->number = nullptr;
}

void MEInsertPrompt(MENode* node, int32_t i)
{
    MEInsertChildAt(node, i, MENewPromptAt(node, i));
}

MENode* MEInsertChildAt(MENode* node, int32_t i, MENode* child)
{
    const int32_t old = node->childCount;
    MESetChildCount(node, old + 1);
    // Moves from the end so that nothing is overwritten before it is copied. Inserting c at 1 into
    // [a, b] goes through [a, b, empty] and [a, b, b] to [a, c, b].
    for (int32_t k = old; k > i; --k)
        node->children[k] = node->children[k - 1];
    SetChildAt(node, i, child);
    Renumber(node, i + 1);
    return child;
}

MENode* MEAppendChild(MENode* node, MENode* child) { return MEInsertChildAt(node, node->childCount, child); }

void MEShiftChildrenUp(MENode* node, int32_t n)
{
    // Expects an array with room for n + 1 children. Slot 0 keeps its old pointer and is for the
    // caller to fill.
    for (int32_t k = n - 1; k >= 0; --k) {
        node->children[k + 1] = node->children[k];
        node->children[k + 1]->indexInParent = static_cast<int16_t>(k + 1);
    }
}

namespace {
MENode* TakeOut(MENode* node, int32_t i)
{
    MENode* removed = node->children[i];
    // Closes the gap before shrinking, because MESetChildCount keeps the leading slots. Taking a
    // from [a, b, c] gives [b, c, c], then [b, c].
    for (int32_t k = i; k + 1 < node->childCount; ++k)
        node->children[k] = node->children[k + 1];
    const int32_t count = node->childCount - 1;
    if (count > 0) {
        MESetChildCount(node, count);
        Renumber(node, i);
    } else {
        ReleaseArray(node->children, node->childCount);
        node->children = nullptr;
        node->childCount = 0;
    }
    removed->parent = nullptr;
    removed->indexInParent = 0;
    return removed;
}
} // namespace

void MEDeleteChild(MENode* node, int32_t i) { MEFreeTree(TakeOut(node, i)); }

MENode* MEDetachChild(MENode* node, int32_t i)
{
    // With two children, an operator losing one has no purpose left, so the other child takes its
    // place: detaching b from a + b turns the node itself into a. Pointers to node stay valid, but
    // the record of the remaining child is deleted.
    if (node->childCount == 2) {
        MENode* removed = node->children[i];
        MENode* other = node->children[1 - i];
        removed->parent = nullptr;
        removed->indexInParent = 0;
        MEHoistNode(other, node);
        return removed;
    }
    return TakeOut(node, i);
}

void MERemoveChild(MENode* node, int32_t i) { MEFreeTree(MEDetachChild(node, i)); }

// Replaces a child by its own children: splicing index 1 of [a, (b, c), d] gives [a, b, c, d],
// with 3 - 1 + 2 = 4 children. When the row would grow beyond the limit it answers false and
// leaves the tree unchanged.
bool MESpliceChild(MENode* row, int32_t i)
{
    MENode* child = row->children[i];
    const int32_t inner = child->childCount;
    const int32_t total = row->childCount - 1 + inner;
    if (total > kMEMaxRowChildren)
        return false;
    if (total == 0) {
        MEDeleteChild(row, i);
        return true;
    }
    MENode** array = AllocArray(total);
    int32_t k = 0;
    for (int32_t j = 0; j < row->childCount; ++j) {
        if (j == i) {
            for (int32_t m = 0; m < inner; ++m)
                array[k++] = child->children[m];
        } else {
            array[k++] = row->children[j];
        }
    }
    ReleaseArray(row->children, row->childCount);
    row->children = array;
    row->childCount = static_cast<int16_t>(total);
    Renumber(row, 0);
    ReleaseArray(child->children, child->childCount);
    // The grandchildren belong to the row now, so the child is emptied before its record is freed.
    child->children = nullptr;
    child->childCount = 0;
    MEFreeNode(child);
    return true;
}

void MEReplaceNode(MENode* source, MENode* target)
{
    // The old descendants go first, so source must not lie within target's subtree.
    MEFreeDescendants(target);
    MEHoistNode(source, target);
}

// Moves source's content into target's record and deletes source. The address of target and its
// place in the tree remain, so its parent needs no update. Source may be a child of target; any
// other child must be freed or detached by the caller beforehand.
void MEHoistNode(MENode* source, MENode* target)
{
    source->parent = nullptr;
    // Releases target's array but not the nodes in it, which is what allows source to be one of
    // them. It must precede TakeContent, which overwrites the pointers without releasing anything.
    ReleaseOwn(target);
    TakeContent(target, source);
    Gone(source);
    delete source;
}

MENode* MECopyTree(const MENode* node) { return CopyWalk(node, false); }
MENode* MECopyTreeWithLayout(const MENode* node) { return CopyWalk(node, true); }

MENode* MECopyTreeAt(const MENode* node, MENode* parent, int32_t index)
{
    MENode* copy = CopyWalk(node, false);
    // The copy knows its place, but the parent's slot is not written here.
    copy->parent = parent;
    copy->indexInParent = static_cast<int16_t>(index);
    return copy;
}

namespace {
bool NodesMatch(const MENode* a, const MENode* b)
{
    if (a->kind != b->kind || a->childCount != b->childCount)
        return false;
    switch (a->kind) {
    case kMENum: {
        // A number node without a record compares as 0.
        const double va = a->number ? a->number->value : 0;
        const double vb = b->number ? b->number->value : 0;
        return va == vb; // a NaN is never equal
    }
    case kMEChar:
    case kMEDummy:
        return a->code == b->code && a->accents == b->accents;
    case kMEString:
        return a->text == b->text;
    default:
        return true;
    }
}
} // namespace

bool METreesEqual(const MENode* a, const MENode* b)
{
    const MENode* topA = a;
    for (;;) {
        if (!NodesMatch(a, b))
            return false;
        if (a->childCount > 0) {
            a = a->children[0];
            b = b->children[0];
            continue;
        }
        // Child counts were found equal at each pair visited, so the shape of a alone steers the
        // walk and b can follow blindly. Siblings of the two starting nodes are not compared.
        while (a != topA && a->indexInParent + 1 >= a->parent->childCount) {
            a = a->parent;
            b = b->parent;
        }
        if (a == topA)
            return true;
        const int32_t k = a->indexInParent + 1;
        a = a->parent->children[k];
        b = b->parent->children[k];
    }
}

int32_t MECountNodes(const MENode* node)
{
    int32_t count = 0;
    for (const MENode* n = node; n; n = MEPreorderNextWithin(n, node))
        ++count;
    return count;
}

bool METooLargeToCopy(const MENode* node)
{
    // Size matters only while memory is low. Then 9 nodes may still be copied, while 10 are
    // refused and counted as a notice.
    if (!MEIsMemoryLow())
        return false;
    // Count only up to ten: the answer does not need more.
    int32_t count = 0;
    for (const MENode* n = node; n && count < 10; n = MEPreorderNextWithin(n, node))
        ++count;
    if (count < 10)
        return false;
    MEMemoryLowNotice();
    return true;
}

// Climbs as far as the real root, so the answer may lie outside a subtree the caller is working
// on; MEPreorderNextWithin is the bounded form.
MENode* MENextAfterSubtree(const MENode* node)
{
    while (node->parent) {
        if (node->indexInParent + 1 < node->parent->childCount)
            return node->parent->children[node->indexInParent + 1];
        node = node->parent;
    }
    return nullptr;
}

// Answers the root of the preceding subtree, not its last leaf.
MENode* MEPrevBeforeSubtree(const MENode* node)
{
    while (node->parent) {
        if (node->indexInParent > 0)
            return node->parent->children[node->indexInParent - 1];
        node = node->parent;
    }
    return nullptr;
}

MENode* MEPreorderNext(const MENode* node)
{
    return node->childCount > 0 ? node->children[0] : MENextAfterSubtree(node);
}

MENode* MEPreorderNextWithin(const MENode* node, const MENode* top)
{
    if (node->childCount > 0)
        return node->children[0];
    // Stopping at top keeps the walk inside the subtree. Coming from the last descendant, it
    // climbs to top and answers null.
    while (node != top && node->parent) {
        if (node->indexInParent + 1 < node->parent->childCount)
            return node->parent->children[node->indexInParent + 1];
        node = node->parent;
    }
    return nullptr;
}

MENode* MEFirstLeaf(MENode* node)
{
    while (node->childCount > 0)
        node = node->children[0];
    return node;
}

MENode* MELastLeaf(MENode* node)
{
    while (node->childCount > 0)
        node = node->children[node->childCount - 1];
    return node;
}

MENode* MELastLeafOrSelf(MENode* node) { return MELastLeaf(node); }

int32_t MEDepth(const MENode* node)
{
    int32_t depth = 0;
    for (; node->parent; node = node->parent)
        ++depth;
    return depth;
}

// Counts nodes along the longest path, so a single leaf gives 1, whereas MEDepth counts steps to
// the root and gives 0 there.
int32_t MEMaxDepth(const MENode* node)
{
    int32_t level = 1, deepest = 1;
    const MENode* n = node;
    for (;;) {
        if (n->childCount > 0) {
            n = n->children[0];
            deepest = std::max(deepest, ++level);
            continue;
        }
        while (n != node && MEIsLastChild(n)) {
            n = n->parent;
            --level;
        }
        if (n == node)
            return deepest;
        n = n->parent->children[n->indexInParent + 1];
    }
}

void MEDropIdentityNodes(MENode* node)
{
    for (MENode* n = node; n; n = MEPreorderNextWithin(n, node)) {
        // A loop, since hoisting may bring up another "id": id(id(x)) becomes x in two rounds.
        // Each round rewrites n in place, so the walk can go on from it.
        while (n->kind == kMEId && n->childCount == 1)
            MEHoistNode(n->children[0], n);
    }
}

// Makes room for a new operator at x. The record keeps its address and place in the tree, so the
// parent's slot and other pointers to x now mean the outer node. The old content comes back as an
// unattached node, and x has no children until the caller supplies them.
MENode* MEMoveContentOut(MENode* x, int32_t kind)
{
    MENode* n = MENewBlankNode();
    TakeContent(n, x);
    // X keeps its style fields; only its content moved.
    x->kind = static_cast<int16_t>(kind);
    x->code = 0;
    x->columns = 0;
    return n;
}

void MEMakeSubstitution(MENode* x, MENode* v, MENode* w)
{
    MENode* n = MEMoveContentOut(x, kMESubstitution);
    SetOperands(x, {n, MENewBinary(kMEEqual, v, w)});
}

void MEPrependFactor(MENode* x, MENode* f)
{
    // A product takes the factor directly: f before a*b gives one product of f, a and b. Otherwise
    // a new product of two factors is made.
    if (x->kind == kMETimes) {
        MEInsertChildAt(x, 0, f);
        return;
    }
    MENode* n = MEMoveContentOut(x, kMETimes);
    SetOperands(x, {f, n});
}

void MEAppendFactor(MENode* x, MENode* f)
{
    if (x->kind == kMETimes) {
        MEAppendChild(x, f);
        return;
    }
    MENode* n = MEMoveContentOut(x, kMETimes);
    SetOperands(x, {n, f});
}

void MEMakeReciprocal(MENode* x)
{
    MENode* n = MEMoveContentOut(x, kMEOver);
    SetOperands(x, {MENewNumber(1), n});
}

void MEPrependTerm(MENode* x, MENode* t)
{
    // Builds a new sum of two terms around x, also when x is a sum already; that inner sum then
    // remains an operand of its own.
    MENode* n = MEMoveContentOut(x, kMEPlus);
    SetOperands(x, {t, n});
}

void MEAppendTerm(MENode* x, MENode* t)
{
    MENode* n = MEMoveContentOut(x, kMEPlus);
    SetOperands(x, {n, t});
}

MENode* MEMakePower(MENode* x, MENode* e)
{
    MENode* n = MEMoveContentOut(x, kMEPower);
    SetOperands(x, {n, e});
    // Answers the exponent, so the caller can go on working in it.
    return e;
}

void MEMakeQuotient(MENode* x, MENode* d)
{
    MENode* n = MEMoveContentOut(x, kMEOver);
    SetOperands(x, {n, d});
}

void MENegate(MENode* x) { MEWrapUnary(x, kMEMinus); }

void MEWrapWithPrompts(MENode* x, int32_t kind, int32_t n)
{
    // The old content becomes child 0 and the remaining n - 1 places get prompts to be filled in,
    // so n must be at least 1.
    MENode* content = MEMoveContentOut(x, kind);
    MESetChildCount(x, n);
    SetChildAt(x, 0, content);
    for (int32_t i = 1; i < n; ++i)
        SetChildAt(x, i, MENewPromptAt(x, i));
    x->accents = 0;
    x->functionName.clear();
}

void MEWrapUnary(MENode* x, int32_t kind)
{
    MENode* n = MEMoveContentOut(x, kind);
    SetOperands(x, {n});
}

void MEWrapBinary(MENode* x, MENode* other, int32_t i, int32_t kind)
{
    MENode* n = MEMoveContentOut(x, kind);
    // The index is the place of other: 0 puts it before the old content, any other value after it.
    if (i == 0)
        SetOperands(x, {other, n});
    else
        SetOperands(x, {n, other});
}

bool MEIsPlainNumber(const MENode* n)
{
    // A number node without a record counts as plain, in line with the value 0 it has in
    // comparisons.
    return MEIsKindOf(n, kMENum) && (!n->number || n->number->special == kMENumberOrdinary);
}

bool MEIsInfiniteNumber(const MENode* n)
{
    if (!MEIsKindOf(n, kMENum) || !n->number)
        return false;
    const MENumber& number = *n->number;
    // Infinity can be recorded in two ways, as a special mark or as an ordinary record whose
    // double is infinite; both count. MEIsNaNNumber treats NaN likewise.
    return number.special == kMENumberPlusInfinity || number.special == kMENumberMinusInfinity
        || (number.special == kMENumberOrdinary && std::isinf(number.value));
}

bool MEIsNaNNumber(const MENode* n)
{
    if (!MEIsKindOf(n, kMENum) || !n->number)
        return false;
    return n->number->special == kMENumberNaN
        || (n->number->special == kMENumberOrdinary && std::isnan(n->number->value));
}

bool MEIsFunctionArgument(const MENode* n)
{
    return MEIsKindOf(n, kMEId) && n->parent && MEIsFunctionLikeKind(n->parent->kind);
}

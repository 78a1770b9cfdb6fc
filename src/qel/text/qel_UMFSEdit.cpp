/*
 * Carries out edits on a tree of math text and on the record that displays it: cutting and
 * inserting ranges, breaking lines, restyling, wrapping, selection, clipboard text and the caret.
 * Places are positions counted from the start of a node, and the walks turn them into offsets
 * within a child on the way down. Structural edits share a pattern: recount positions, change
 * nodes, tidy the tree, lay it out again. Tidying and insertion can put another node at the top,
 * so callers have to go on with the root they get back. Edits on the record hide the caret and
 * take a snapshot before they touch the tree, then fix the selection and report the change.
 */
#include "qel_UMFSEdit.h"

#include "qel_UMFSCodec.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// ---- extraction ----

struct SExtract {
    // Positions in front of the range that vanish because a bracket or fraction around it
    // dissolves. ReplaceRange subtracts them from start to find the gap afterwards.
    int32_t removedBefore = 0;
    // Once set, the walk takes out nothing more, and the caller frees what was collected.
    bool failed = false;
};

qel_SMFSNode* NewRow()
{
    return CreateNode(kMFSRow, nullptr, 0);
}

// Takes child out of the tree, leaving an empty slot in its place, and appends it to dest.
bool MoveWhole(qel_SMFSNode* child, qel_SMFSNode* dest)
{
    // The slot is made before anything is unlinked, so a failure leaves the tree as it was. It
    // also preserves the number of children, on which fractions, scripts and enclosures depend.
    qel_SMFSNode* slot = CreateNode(kMFSSlot, nullptr, 0);
    if (slot == nullptr)
        return false;
    Unlink(child->parent, child, slot);
    AppendChild(dest, child);
    return true;
}

// Moves the part [start, end) of node, counted from node's own start, to the end of dest. It can
// replace or free node itself, so a caller that goes on has to read the child again from its
// parent. Replacing needs a parent, which ReplaceRange and CutUnit provide with a holding row.
void Extract(qel_SMFSNode* node, int32_t start, int32_t end, qel_SMFSNode* dest, SExtract& state);

// The flow containers and the children of structures: every child's span in turn.
void ExtractChildren(qel_SMFSNode* node, int32_t start, int32_t end, qel_SMFSNode* dest, SExtract& state)
{
    // The list is taken first because extraction replaces children while the loop runs.
    std::vector<qel_SMFSNode*> children;
    for (qel_SMFSNode* c = node->firstChild; c; c = c->next)
        children.push_back(c);
    int32_t c = 0;
    for (qel_SMFSNode* child : children) {
        if (state.failed)
            return;
        const int32_t n = child->positions;
        const int32_t a = std::max(start, c);
        const int32_t b = std::min(end, c + n);
        // The child's share of the range, shifted to its own offsets: with children of 3 and 4
        // positions and the range 2 to 5, the first gets 2 to 3 and the second 0 to 2. A fully
        // covered child moves as one node.
        if (a < b) {
            if (a == c && b == c + n) {
                if (!MoveWhole(child, dest))
                    state.failed = true;
            } else {
                Extract(child, a - c, b - c, dest, state);
            }
        }
        c += n;
    }
}

// Takes the range into a new lines node of the same alignment. A line end takes one position. For
// the lines ab and cd the range 1 to 4 covers b, the line end and c: the new node holds b and c on
// two lines, and a and d end up joined in one line of the tree.
void ExtractLines(qel_SMFSNode* lines, int32_t start, int32_t end, qel_SMFSNode* dest, SExtract& state)
{
    qel_SMFSNode* destLines = CreateNode(kMFSLines, nullptr, 0);
    qel_SMFSNode* destLine = destLines ? NewRow() : nullptr;
    if (destLine == nullptr) {
        FreeTree(destLines);
        state.failed = true;
        return;
    }
    destLines->alignment = lines->alignment;
    AppendChild(destLines, destLine);
    std::vector<qel_SMFSNode*> children;
    for (qel_SMFSNode* c = lines->firstChild; c; c = c->next)
        children.push_back(c);
    std::vector<int32_t> joins;
    int32_t c = 0;
    for (size_t i = 0; i < children.size() && !state.failed; ++i) {
        qel_SMFSNode* line = children[i];
        const int32_t n = line->positions;
        const int32_t a = std::max(start, c);
        const int32_t b = std::min(end, c + n);
        if (a < b) {
            if (a == c && b == c + n)
                state.failed = !MoveWhole(line, destLine);
            else
                Extract(line, a - c, b - c, destLine, state);
        }
        // The range crosses the end of this line.
        if (i + 1 < children.size() && start <= c + n && c + n + 1 <= end) {
            // A hard end starts a new line in the destination. At a wrapped end the text goes on
            // in the same line, and an entry above 1 is put back as the character it stands for.
            const uint8_t entry = GetLineBreak(lines, static_cast<int32_t>(i));
            if (entry == 0 || lines->wrapWidth == 0) {
                qel_SMFSNode* next = NewRow();
                if (next == nullptr) {
                    state.failed = true;
                    break;
                }
                AppendChild(destLines, next);
                destLine = next;
            } else if (entry > 1) {
                const char text = static_cast<char>(entry);
                if (CreateTextNode(std::string_view(&text, 1), destLine) == nullptr)
                    state.failed = true;
            }
            joins.push_back(static_cast<int32_t>(i));
        }
        c += n + 1;
    }
    // Join what remains of the lines whose ends were crossed, from the last one back.
    for (auto it = joins.rbegin(); it != joins.rend(); ++it) {
        // Working backwards keeps the earlier indices in joins valid, since a join removes the
        // child after the one it names.
        qel_SMFSNode* line = ChildAt(lines, *it);
        qel_SMFSNode* following = line ? line->next : nullptr;
        if (following == nullptr)
            continue;
        qel_SMFSNode* row = NewRow();
        if (row == nullptr) {
            state.failed = true;
            break;
        }
        Unlink(lines, line, row);
        AppendChild(row, line);
        Unlink(lines, following, nullptr);
        AppendChild(row, following);
        const uint8_t entry = GetLineBreak(lines, *it + 1);
        RemoveLineBreak(lines, *it + 1);
        if (lines->breaks != nullptr)
            lines->breaks[*it] = entry;
    }
    AppendChild(dest, destLines);
}

// The opening bracket is position 0, the content starts at 1, and the closing bracket follows the
// content; a radical has no closing position. For (abc) the range 0 to 2 takes (a) and leaves bc,
// while the range 1 to 3 lies within the content and takes ab without brackets.
void ExtractEnclosure(qel_SMFSNode* node, int32_t start, int32_t end, qel_SMFSNode* dest, SExtract& state)
{
    qel_SMFSNode* content = node->firstChild;
    const int32_t c = content->positions;
    const bool first = start <= 0 && 0 < end;
    const bool last = node->kind != kMFSRadical && start <= c + 1 && c + 1 < end;
    if (!first && !last) {
        Extract(content, start - 1, end - 1, dest, state);
        return;
    }
    // The enclosure goes to the destination with what the range selects of its content;
    // the rest of the content stays behind without brackets.
    qel_SMFSNode* row = NewRow();
    qel_SMFSNode* slot = CreateNode(kMFSSlot, nullptr, 0);
    if (row == nullptr || slot == nullptr) {
        FreeTree(row);
        FreeTree(slot);
        state.failed = true;
        return;
    }
    // The opening bracket stood before the range and goes away with the node. For (abc) and the
    // range 2 to 5, a stays behind and the gap is at 1, not 2.
    if (start > 0)
        state.removedBefore += 1;
    Extract(content, std::max(0, start - 1), std::min(c, end - 1), row, state);
    // The extraction may have replaced the content (an emptied run becomes a slot).
    qel_SMFSNode* remaining = node->firstChild;
    // The remaining content leaves the node and then takes its place in the tree; after that the
    // node is detached and can carry the extracted row to dest.
    Unlink(node, remaining, nullptr);
    Unlink(node->parent, node, remaining);
    AppendChild(node, row);
    AppendChild(dest, node);
    FreeTree(slot);
}

// Handles the kinds with two children. A fraction has position 0 before its numerator, a script's
// base starts at 0, and one position separates the two children. A range within one child goes on
// into that child; one that crosses between them yields a second node of the same kind with the
// selected part of each side. For ab over cd the range 2 to 5 takes b over c.
void ExtractPair(qel_SMFSNode* node, int32_t start, int32_t end, qel_SMFSNode* dest, SExtract& state)
{
    qel_SMFSNode* a = node->firstChild;
    qel_SMFSNode* b = a->next;
    const bool fraction = node->kind == kMFSFraction;
    const int32_t aStart = fraction ? 1 : 0;
    const int32_t bStart = aStart + a->positions + 1;
    if (start >= aStart && end <= aStart + a->positions) {
        Extract(a, start - aStart, end - aStart, dest, state);
        return;
    }
    if (start >= bStart && end <= bStart + b->positions) {
        Extract(b, start - bStart, end - bStart, dest, state);
        return;
    }
    // The copy gets both sides, each a row with an empty slot, before the tree is touched, so a
    // failure up to here costs the tree nothing.
    qel_SMFSNode* copy = CreateNode(node->kind, nullptr, 0);
    qel_SMFSNode* rowA = copy ? CreateRowWithSlot(copy) : nullptr;
    qel_SMFSNode* rowB = rowA ? CreateRowWithSlot(copy) : nullptr;
    if (rowB == nullptr) {
        FreeTree(copy);
        state.failed = true;
        return;
    }
    if (start > aStart)
        state.removedBefore += fraction ? 1 : 0;
    if (start >= bStart)
        state.removedBefore += 1;
    // A side outside the range has nothing to give. In a fraction it is filled with a question
    // mark, in a script it keeps its empty slot.
    const bool touchesA = start < aStart + a->positions;
    const bool touchesB = end > bStart;
    if (touchesA)
        Extract(a, std::max(0, start - aStart), std::min(a->positions, end - aStart), rowA, state);
    else if (fraction && !SetNodeText(rowA->firstChild, "?"))
        state.failed = true;
    if (fraction && rowA->firstChild->kind == kMFSSlot && !touchesA)
        rowA->firstChild->kind = kMFSText;
    if (touchesB)
        Extract(b, std::max(0, start - bStart), std::min(b->positions, end - bStart), rowB, state);
    else if (fraction) {
        rowB->firstChild->kind = kMFSText;
        if (!SetNodeText(rowB->firstChild, "?"))
            state.failed = true;
    }
    // The extraction may have replaced either side (an emptied run becomes a slot).
    a = node->firstChild;
    b = a->next;
    if (fraction) {
        // The fraction in the tree dissolves into a row of what remains of its two sides.
        qel_SMFSNode* row = NewRow();
        if (row == nullptr) {
            FreeTree(copy);
            state.failed = true;
            return;
        }
        // The row takes the fraction's place, and both sides are unlinked before the fraction is
        // freed, because FreeTree releases a node together with its children.
        Unlink(node->parent, node, row);
        Unlink(node, a, nullptr);
        Unlink(node, b, nullptr);
        AppendChild(row, a);
        AppendChild(row, b);
        FreeTree(node);
    }
    AppendChild(dest, copy);
}

void Extract(qel_SMFSNode* node, int32_t start, int32_t end, qel_SMFSNode* dest, SExtract& state)
{
    if (state.failed || start >= end)
        return;
    switch (node->kind) {
    case kMFSText: {
        const std::string_view text = node->Text();
        // Positions count characters while the run stores bytes, so both ends go through
        // MFSByteOffset before the text is sliced.
        const size_t a = MFSByteOffset(text, std::max(0, start));
        const size_t b = std::max(a, MFSByteOffset(text, std::max(0, end)));
        if (CreateTextNode(text.substr(a, b - a), dest) == nullptr) {
            state.failed = true;
            return;
        }
        // text views the node's own bytes, so what remains is built in a separate string before
        // the node changes.
        std::string rest(text.substr(0, a));
        rest.append(text.substr(b));
        if (rest.empty() && node->parent != nullptr) {
            // An emptied run becomes an empty slot, which the tidy rules know.
            qel_SMFSNode* slot = CreateNode(kMFSSlot, nullptr, 0);
            if (slot == nullptr) {
                state.failed = true;
                return;
            }
            Unlink(node->parent, node, slot);
            FreeTree(node);
            return;
        }
        if (!SetNodeText(node, rest))
            state.failed = true;
        MarkForTidy(node);
        return;
    }
    case kMFSStyled: {
        qel_SMFSNode* group = nullptr;
        // The extracted content gets a group with the same style, so it keeps its look in dest
        // while the rest stays styled in the tree.
        qel_SMFSNode* row = CreateStyledRow(dest, node->style, &group);
        if (row == nullptr) {
            state.failed = true;
            return;
        }
        ExtractChildren(node, start, end, row, state);
        return;
    }
    case kMFSRow: ExtractChildren(node, start, end, dest, state); return;
    case kMFSLines: ExtractLines(node, start, end, dest, state); return;
    case kMFSFraction:
    case kMFSSuper:
    case kMFSSub:
        if (node->firstChild && node->firstChild->next)
            ExtractPair(node, start, end, dest, state);
        return;
    // Brackets and radicals can be divided; the other kinds that arrive here, such as symbols and
    // choices, move as one node.
    default:
        if (IsMFSEnclosure(node->kind) && node->firstChild)
            ExtractEnclosure(node, start, end, dest, state);
        else if (!MoveWhole(node, dest))
            state.failed = true;
        return;
    }
}

// Climbs from node to the current top, because an insertion may have added parents above the old
// root. TidyTree can answer a different node, so the result has to be stored as the new root.
qel_SMFSNode* FinishTree(qel_SMFSNode* node, const qel_SMFSEnvironment& environment)
{
    qel_SMFSNode* root = TidyTree(RootOf(node), environment.style);
    RecountPositions(root);
    return root;
}

// ---- insertion ----

bool InsertAt(qel_SMFSNode* node, int32_t p, qel_SMFSNode* inserted);

// An empty slot gives way to the new node and is freed, so no stray slot stays beside the content.
// A slot without a parent cannot be replaced this way and goes on to InsertBeside.
bool InsertBesideNode(qel_SMFSNode* inserted, qel_SMFSNode* existing, bool before)
{
    if (existing->kind == kMFSSlot && existing->parent != nullptr) {
        Unlink(existing->parent, existing, inserted);
        FreeTree(existing);
        return true;
    }
    return InsertBeside(inserted, existing, before);
}

// Walks down to position p, counted from node's start, and places inserted there. False means that
// inserted was not attached and still belongs to the caller; InsertNodeAt then frees it.
bool InsertAt(qel_SMFSNode* node, int32_t p, qel_SMFSNode* inserted)
{
    switch (node->kind) {
    case kMFSText: {
        if (p <= 0)
            return InsertBesideNode(inserted, node, true);
        if (p >= MFSCharCount(node->Text()))
            return InsertBesideNode(inserted, node, false);
        const std::string_view text = node->Text();
        const size_t cut = MFSByteOffset(text, p);
        // The tail is made before anything is attached, so running out of memory here leaves the
        // run whole.
        qel_SMFSNode* tail = CreateTextNode(text.substr(cut), nullptr);
        if (tail == nullptr)
            return false;
        if (!InsertBeside(inserted, node, false)) {
            FreeTree(tail);
            return false;
        }
        {
            // Read after InsertBeside, since a run that was the root had no parent before.
            qel_SMFSNode* row = node->parent;
            AppendChild(row, tail);
            // Put the tail right after the inserted node.
            Unlink(row, tail, nullptr);
            tail->parent = row;
            tail->next = inserted->next;
            inserted->next = tail;
            MarkForTidy(row);
        }
        // A copy, because text views the bytes that SetNodeText replaces.
        std::string head(text.substr(0, cut));
        SetNodeText(node, head);
        return true;
    }
    case kMFSSlot: return InsertBesideNode(inserted, node, true);
    case kMFSSymbol:
    case kMFSChoice:
    case kMFSForeign:
    case kMFSExternal: return InsertBesideNode(inserted, node, p <= 0);
    case kMFSRow:
    case kMFSStyled: {
        int32_t c = 0;
        qel_SMFSNode* at = nullptr;
        int32_t atOffset = 0;
        for (qel_SMFSNode* child = node->firstChild; child; child = child->next) {
            // The item ending exactly here takes the node, so it joins the text before.
            if (c < p && c + child->positions == p)
                return InsertAt(child, p - c, inserted);
            // At the start of an item (nothing before ends here): before the item itself.
            if (c == p && child->positions > 0 && child->kind != kMFSText)
                return InsertBesideNode(inserted, child, true);
            // Remembers the child that holds p, while the loop goes on with the boundary tests
            // above. With runs of 2 and 3 positions, p 4 picks the second run and becomes offset 2
            // in it.
            if (at == nullptr && c <= p && p < c + child->positions) {
                at = child;
                atOffset = c;
            }
            c += child->positions;
        }
        if (at != nullptr)
            return InsertAt(at, p - atOffset, inserted);
        // Reached when no child covers p, as in a row that holds just an empty slot: the first or
        // last child then decides.
        qel_SMFSNode* edge = p <= 0 ? node->firstChild : LastChild(node);
        return edge ? InsertAt(edge, p <= 0 ? 0 : edge->positions, inserted) : false;
    }
    // The end of a line still belongs to that line, and the position after it starts the next one:
    // with a first line of 2 positions, 2 goes to its end and 3 to the start of the second line.
    case kMFSLines: {
        int32_t c = 0;
        for (qel_SMFSNode* line = node->firstChild; line; line = line->next) {
            if (p <= c + line->positions)
                return InsertAt(line, p - c, inserted);
            c += line->positions + 1;
        }
        return false;
    }
    case kMFSFraction:
    case kMFSSuper:
    case kMFSSub: {
        qel_SMFSNode* a = node->firstChild;
        qel_SMFSNode* b = a ? a->next : nullptr;
        if (b == nullptr)
            return false;
        // Positions are laid out as in ExtractPair. Position 0 of a script falls into its base,
        // while position 0 of a fraction lies before the whole node.
        const int32_t aStart = node->kind == kMFSFraction ? 1 : 0;
        const int32_t bStart = aStart + a->positions + 1;
        if (node->kind == kMFSFraction && p <= 0)
            return InsertBesideNode(inserted, node, true);
        if (p >= node->positions)
            return InsertBesideNode(inserted, node, false);
        if (p <= aStart + a->positions)
            return InsertAt(a, p - aStart, inserted);
        return InsertAt(b, std::max(0, p - bStart), inserted);
    }
    default:
        if (IsMFSEnclosure(node->kind) && node->firstChild) {
            if (p <= 0)
                return InsertBesideNode(inserted, node, true);
            if (p >= node->positions)
                return InsertBesideNode(inserted, node, false);
            return InsertAt(node->firstChild, p - 1, inserted);
        }
        return false;
    }
}

// ---- styles ----

// The offsets of a node's children in turn, without rescanning the siblings before each.
class COffsets {
public:
    explicit COffsets(const qel_SMFSNode* node)
        : mNode(node), mSequential(node->kind == kMFSRow || node->kind == kMFSLines || node->kind == kMFSStyled),
          mGap(node->kind == kMFSLines ? 1 : 0) {}
    // For rows, lines and styled groups the running sum is the offset, provided Past was called
    // for the earlier children in order. Other kinds have their own layout of positions and ask
    // MFSChildOffset.
    int32_t Of(const qel_SMFSNode* child) const { return mSequential ? mRunning : MFSChildOffset(mNode, child); }
    void Past(const qel_SMFSNode* child) { mRunning += child->positions + mGap; }

private:
    const qel_SMFSNode* mNode;
    bool mSequential;
    int32_t mGap;
    int32_t mRunning = 0;
};

struct SLeafVisit {
    const qel_SMFSNode* leaf;
    qel_SMFSStyle style;
};

// The leaves whose spans overlap [start, end) (relative to node), with their styles.
void VisitLeaves(qel_SMFSNode* node, int32_t start, int32_t end, const qel_SMFSStyle& style, std::vector<SLeafVisit>& out)
{
    if (node->firstChild == nullptr) {
        out.push_back(SLeafVisit{node, style});
        return;
    }
    COffsets offsets(node);
    for (qel_SMFSNode* c = node->firstChild; c; offsets.Past(c), c = c->next) {
        const int32_t offset = offsets.Of(c);
        const int32_t n = c->positions;
        // Offsets rise from child to child, so nothing further on can overlap the range.
        if (offset >= end)
            break;
        // Counting at least one position lets a leaf without width be found when the range starts
        // at or before it; callers skip such leaves by testing positions. The style is merged on
        // the way down, so a leaf is reported with the style in effect there, not just that of its
        // own group.
        if (start < offset + std::max(n, 1))
            VisitLeaves(c, start - offset, end - offset, MergeMFSStyle(ChildStyle(node, c), style), out);
    }
}

// Splits text runs so that the range's ends fall on node boundaries.
bool SplitRunAt(qel_SMFSNode*& root, int32_t position)
{
    // Walks down while p lies strictly inside a child and stops at a boundary, where nothing needs
    // splitting. Positions are out of date after a split, so the caller has to recount before the
    // next one.
    qel_SMFSNode* node = root;
    int32_t p = position;
    for (;;) {
        if (node->kind == kMFSText) {
            if (p <= 0 || p >= MFSCharCount(node->Text()))
                return true;
            const size_t cut = MFSByteOffset(node->Text(), p);
            qel_SMFSNode* tail = CreateTextNode(node->Text().substr(cut), nullptr);
            if (tail == nullptr)
                return false;
            if (!InsertBeside(tail, node, false)) {
                FreeTree(tail);
                return false;
            }
            SetNodeText(node, std::string(node->Text().substr(0, cut)));
            // InsertBeside may have put a parent above a run that was the root.
            root = RootOf(tail);
            return true;
        }
        qel_SMFSNode* inside = nullptr;
        COffsets offsets(node);
        for (qel_SMFSNode* c = node->firstChild; c; offsets.Past(c), c = c->next) {
            const int32_t offset = offsets.Of(c);
            if (offset < p && p < offset + c->positions) {
                inside = c;
                p -= offset;
                break;
            }
        }
        if (inside == nullptr)
            return true;
        node = inside;
    }
}

// Both ends are inclusive, so a caret at the edge of a lines node finds it too. Nested lines are
// collected along with the ones around them.
void CollectLines(qel_SMFSNode* node, int32_t start, int32_t end, std::vector<qel_SMFSNode*>& out)
{
    if (node->kind == kMFSLines)
        out.push_back(node);
    COffsets offsets(node);
    for (qel_SMFSNode* c = node->firstChild; c; offsets.Past(c), c = c->next) {
        const int32_t offset = offsets.Of(c);
        if (start <= offset + c->positions && offset <= end)
            CollectLines(c, start - offset, end - offset, out);
    }
}

// The innermost container of a position for line breaking: answers the unit to split
// (a line, a structure's part or the root) and its kind of place.
enum EPlace { kPlaceTop, kPlaceLine, kPlaceNumerator, kPlaceBase, kPlaceScript, kPlaceContent };

struct SBreakPlace {
    qel_SMFSNode* unit = nullptr;
    int32_t offset = 0; // the position relative to the unit
    EPlace place = kPlaceTop;
    bool insideStructure = false;
};

// Walks down to the position and remembers the last place where a break can be made: a line, or a
// part of a fraction, script or enclosure. Rows and styled groups are passed through without
// changing it, and without such a place the whole tree is the unit. Once a structure has been
// entered, insideStructure stays set, even for lines found deeper.
SBreakPlace FindBreakPlace(qel_SMFSNode* root, int32_t position)
{
    SBreakPlace found{root, position, kPlaceTop, false};
    qel_SMFSNode* node = root;
    int32_t p = position;
    for (;;) {
        qel_SMFSNode* next = nullptr;
        int32_t nextP = 0;
        if (node->kind == kMFSLines) {
            int32_t c = 0;
            for (qel_SMFSNode* line = node->firstChild; line; line = line->next) {
                if (p <= c + line->positions) {
                    next = line;
                    nextP = p - c;
                    break;
                }
                c += line->positions + 1;
            }
            if (next != nullptr)
                found = SBreakPlace{next, nextP, kPlaceLine, found.insideStructure};
        } else if (node->kind == kMFSRow || node->kind == kMFSStyled) {
            int32_t c = 0;
            for (qel_SMFSNode* child = node->firstChild; child; child = child->next) {
                // A script holds its own start too: a break there is inside it.
                const bool scriptStart = IsMFSScript(child->kind) && p == c && child->positions > 0;
                // Strictly inside, so a break right before or right after a fraction stays in the
                // surrounding row.
                if ((c < p && p < c + child->positions) || scriptStart) {
                    next = child;
                    nextP = p - c;
                    break;
                }
                c += child->positions;
            }
        } else if (node->kind == kMFSFraction || IsMFSScript(node->kind) || IsMFSEnclosure(node->kind)) {
            const bool script = IsMFSScript(node->kind);
            for (qel_SMFSNode* child = node->firstChild; child; child = child->next) {
                const int32_t offset = MFSChildOffset(node, child);
                // A fraction or enclosure is not entered at its own position 0, which lies before
                // it; a script is, because its base starts there.
                const bool within = script ? (offset <= p && p <= offset + child->positions)
                                           : (offset <= p && p <= offset + child->positions && p > 0);
                if (within) {
                    next = child;
                    nextP = p - offset;
                    EPlace place = kPlaceContent;
                    // Both sides of a fraction count as kPlaceNumerator; StackAsLines centres
                    // either.
                    if (node->kind == kMFSFraction)
                        place = kPlaceNumerator;
                    else if (script)
                        place = child == node->firstChild ? kPlaceBase : kPlaceScript;
                    found = SBreakPlace{child, nextP, place, true};
                    break;
                }
            }
        }
        if (next == nullptr)
            return found;
        node = next;
        p = nextP;
    }
}

} // namespace

// ---- structural edits ----

bool ReplaceRange(qel_SMFSNode*& root, int32_t start, int32_t end, const qel_SMFSEnvironment& environment, qel_SMFSNode* node,
                  qel_SMFSNode** extracted, int32_t* newPosition)
{
    // Takes ownership of node whatever the outcome. An empty range is a plain insertion and leaves
    // extracted null. Otherwise the range moves into a detached group, node goes into the gap, and
    // the group is handed to the caller or freed. Root can have changed even when false is
    // answered, so the caller has to go on with its new value.
    if (extracted != nullptr)
        *extracted = nullptr;
    RecountPositions(root);
    start = std::clamp(start, 0, root->positions);
    end = std::clamp(end, start, root->positions);
    if (start == end) {
        if (newPosition != nullptr)
            *newPosition = start;
        return node == nullptr || InsertNodeAt(root, start, environment, node);
    }
    qel_SMFSNode* group = nullptr;
    qel_SMFSNode* dest = CreateStyledRow(nullptr, environment.style, &group);
    if (dest == nullptr) {
        FreeTree(node);
        return false;
    }
    SExtract state;
    // A lines node at the root takes the other branch, where ExtractLines empties it in place
    // instead of moving the node out.
    if (root->positions == end - start && start == 0 && root->kind != kMFSLines) {
        // Everything: the tree itself moves out and an empty slot takes its place.
        qel_SMFSNode* slot = CreateNode(kMFSSlot, nullptr, 0);
        if (slot == nullptr) {
            state.failed = true;
        } else {
            AppendChild(dest, root);
            root = slot;
        }
    } else {
        // A wrapper keeps the root in place while the extraction replaces nodes in it.
        qel_SMFSNode* holder = NewRow();
        if (holder == nullptr) {
            state.failed = true;
        } else {
            AppendChild(holder, root);
            Extract(root, start, end, dest, state);
            root = holder->firstChild;
            Unlink(holder, root, nullptr);
            FreeTree(holder);
            root->needsTidy = 1;
            root = TidyTree(root, environment.style);
            // A tree emptied down to a bare row gets a slot, so that there is a place for new
            // content.
            if (root->kind == kMFSRow && root->firstChild == nullptr)
                CreateNode(kMFSSlot, root, 0);
        }
    }
    RecountPositions(root);
    // The gap moves left by what dissolved in front of it: start 2 with one position removed gives
    // 1. The caller gets this position even if the extraction failed.
    const int32_t at = std::clamp(start - state.removedBefore, 0, root->positions);
    if (newPosition != nullptr)
        *newPosition = at;
    if (state.failed) {
        FreeTree(group);
        FreeTree(node);
        return false;
    }
    // InsertNodeAt frees node when it fails, so just the group is left to release here.
    if (node != nullptr && !InsertNodeAt(root, at, environment, node)) {
        FreeTree(group);
        return false;
    }
    group->needsTidy = 1;
    group = TidyTree(group, environment.style);
    RecountPositions(group);
    if (extracted != nullptr)
        *extracted = group;
    else
        FreeTree(group);
    return true;
}

bool InsertNodeAt(qel_SMFSNode*& root, int32_t position, const qel_SMFSEnvironment& environment, qel_SMFSNode* node,
                  bool relayout)
{
    // Takes ownership of node: it ends up in the tree, or it is freed and false is answered. Both
    // trees are recounted first because the walk to the position depends on counts that match the
    // nodes.
    RecountPositions(root);
    RecountPositions(node);
    MarkSubtreeDirty(node);
    bool placed = false;
    if (position >= root->positions) {
        // At the very end the walk follows last children for as long as the kind passes its end on
        // (kMFSEndToLast), so the node lands beside the innermost last item and not outside the
        // whole tree.
        qel_SMFSNode* reached = root;
        while (MFSKindHas(reached->kind, kMFSEndToLast) && reached->firstChild != nullptr)
            reached = LastChild(reached);
        placed = InsertBesideNode(node, reached, false);
    } else {
        placed = InsertAt(root, std::max(0, position), node);
    }
    if (!placed) {
        FreeTree(node);
        return false;
    }
    root = FinishTree(node, environment);
    if (relayout)
        UpdateLayout(root, environment);
    return true;
}

namespace {

// Puts node where the placeholder stands in parent (or makes it the root when there is no
// parent) and frees the placeholder.
void FillPlaceholder(qel_SMFSNode*& root, qel_SMFSNode* parent, qel_SMFSNode* placeholder, qel_SMFSNode* node)
{
    if (parent != nullptr) {
        Unlink(parent, placeholder, node);
        FreeTree(placeholder);
    } else {
        FreeTree(placeholder);
        root = node;
    }
}

// Takes the unit out of its parent (a placeholder keeps its place) and cuts it at offset:
// first is the part before, second a new row holding the part after. False when memory
// runs out; the unit is then put back in its place.
bool CutUnit(qel_SMFSNode*& root, qel_SMFSNode* unit, int32_t offset, qel_SMFSNode*& placeholder, qel_SMFSNode*& first,
             qel_SMFSNode*& second)
{
    // The holder gives the unit a parent, which Extract needs in order to replace it. What stands
    // in the holder afterwards is first, whether or not it is still the same node.
    qel_SMFSNode* holder = NewRow();
    if (holder == nullptr)
        return false;
    qel_SMFSNode* parent = unit->parent;
    placeholder = CreateNode(kMFSSlot, nullptr, 0);
    if (placeholder == nullptr) {
        FreeTree(holder);
        return false;
    }
    if (parent != nullptr)
        Unlink(parent, unit, placeholder);
    AppendChild(holder, unit);
    qel_SMFSNode* dest = NewRow();
    SExtract state;
    if (dest == nullptr) {
        state.failed = true;
    } else if (offset < unit->positions) {
        // A break at the start moves the whole unit to the second part; the slot that takes its
        // place becomes the first part, an empty line.
        if (offset == 0 && unit->positions > 0) {
            MoveWhole(unit, dest);
        } else {
            Extract(unit, offset, unit->positions, dest, state);
        }
    }
    first = holder->firstChild;
    Unlink(holder, first, nullptr);
    FreeTree(holder);
    // A break at the end leaves nothing to extract, so the new line holds an empty slot.
    if (dest != nullptr && dest->firstChild == nullptr)
        CreateNode(kMFSSlot, dest, 0);
    second = dest;
    if (state.failed || second == nullptr) {
        FreeTree(second);
        FillPlaceholder(root, parent, placeholder, first);
        return false;
    }
    return true;
}

// A break in a line of lines: first takes the line's place, second follows it, and the
// line's break moves to the new line.
void AddLineAfter(qel_SMFSNode* lines, qel_SMFSNode* placeholder, qel_SMFSNode* first, qel_SMFSNode* second)
{
    Unlink(lines, placeholder, first);
    FreeTree(placeholder);
    const int32_t index = IndexOfChild(lines, first);
    qel_SMFSNode* following = first->next;
    // second is linked in by hand, so the tidy and layout marks of the parent have to be set here
    // as well.
    first->next = second;
    second->parent = lines;
    second->next = following;
    MarkForTidy(lines);
    MarkDirty(lines);
    if (lines->breaks != nullptr) {
        const uint8_t old = GetLineBreak(lines, index);
        SetLineBreak(lines, index, 0);
        InsertLineBreak(lines, index + 1, old);
    }
}

// A break anywhere else stacks the two pieces as new lines in the unit's place, aligned by
// where they stand: left at the top and in scripts, right in a base, centred elsewhere.
// False when memory runs out; the first piece is then back in place.
bool StackAsLines(qel_SMFSNode*& root, EPlace place, qel_SMFSNode* parent, qel_SMFSNode* placeholder,
                  qel_SMFSNode* first, qel_SMFSNode* second)
{
    qel_SMFSNode* lines = CreateNode(kMFSLines, nullptr, 0);
    if (lines == nullptr) {
        FreeTree(second);
        FillPlaceholder(root, parent, placeholder, first);
        return false;
    }
    lines->alignment = place == kPlaceTop || place == kPlaceScript ? kMFSAlignLeft
                       : place == kPlaceBase                       ? kMFSAlignRight
                                                                   : kMFSAlignCenter;
    AppendChild(lines, first);
    AppendChild(lines, second);
    FillPlaceholder(root, parent, placeholder, lines);
    return true;
}

} // namespace

// Cuts the unit found by FindBreakPlace in two and puts the halves on two lines. Inside a
// structure it refuses unless insideStructures is set, and does so before changing a node;
// InsertPlainText uses that answer to insert a space instead.
bool BreakLine(qel_SMFSNode*& root, int32_t position, const qel_SMFSEnvironment& environment, bool insideStructures)
{
    RecountPositions(root);
    position = std::clamp(position, 0, root->positions);
    SBreakPlace place = FindBreakPlace(root, position);
    if (place.insideStructure && !insideStructures)
        return false;
    qel_SMFSNode* unit = place.unit;
    qel_SMFSNode* parent = unit->parent;
    qel_SMFSNode* placeholder = nullptr;
    qel_SMFSNode* first = nullptr;
    qel_SMFSNode* second = nullptr;
    if (!CutUnit(root, unit, place.offset, placeholder, first, second))
        return false;
    // Both parts are detached at this point, so a different node answered by TidyTree can take
    // over the pointer before they are linked into the tree.
    first->needsTidy = 1;
    first = TidyTree(first, environment.style);
    second->needsTidy = 1;
    second = TidyTree(second, environment.style);
    if (place.place == kPlaceLine && parent != nullptr && parent->kind == kMFSLines)
        AddLineAfter(parent, placeholder, first, second);
    else if (!StackAsLines(root, place.place, parent, placeholder, first, second))
        return false;
    root = FinishTree(second, environment);
    UpdateLayout(root, environment);
    return true;
}

// Splits the runs at both ends first, so that the text of a run lies either inside or outside the
// range, then wraps styled groups around the inside leaves that need a change. The leaves are
// collected before the first wrap, since wrapping changes the child lists the walk follows.
void ApplyStyleToRange(qel_SMFSNode*& root, const qel_SMFSEnvironment& environment, int32_t start, int32_t end,
                       const qel_SMFSStyle& style)
{
    RecountPositions(root);
    if (!SplitRunAt(root, start))
        return;
    RecountPositions(root);
    if (!SplitRunAt(root, end))
        return;
    RecountPositions(root);
    std::vector<SLeafVisit> leaves;
    VisitLeaves(root, start, end, environment.style, leaves);
    for (const SLeafVisit& visit : leaves) {
        qel_SMFSNode* leaf = const_cast<qel_SMFSNode*>(visit.leaf);
        const int32_t leafStart = MFSNodeStart(leaf);
        if (leaf->positions == 0 || leafStart < start || leafStart + leaf->positions > end)
            continue;
        // The level is kept out of a style change. What the comparison leaves is the part that
        // differs from the leaf's present style; a leaf that already shows the style gets no
        // group.
        qel_SMFSStyle difference = style;
        difference[qel_SMFSStyle::kLevel] = 0;
        if (!DifferenceMFSStyle(difference, visit.style))
            continue;
        qel_SMFSNode* group = CreateNode(kMFSStyled, nullptr, 0);
        if (group == nullptr)
            break;
        group->style = difference;
        // A leaf without a parent is the root itself, so its group becomes the new root.
        if (leaf->parent == nullptr) {
            AppendChild(group, leaf);
            root = group;
        } else {
            Wrap(leaf, group);
        }
        // Under its new style the text measures anew: a larger size must make its line
        // taller, not keep the metrics of the old one.
        MarkSubtreeDirty(leaf);
        MarkDirty(group);
    }
    root = FinishTree(root, environment);
    UpdateLayout(root, environment);
}

qel_SMFSStyle GetRangeStyle(qel_SMFSNode* root, const qel_SMFSEnvironment& environment, int32_t start, int32_t end)
{
    RecountPositions(root);
    if (root->positions == 0)
        return environment.style;
    // A caret takes the style of the position before it, or at the very start that of the one
    // after it: caret 4 looks at 3 to 4, caret 0 at 0 to 1.
    if (start == end) {
        if (start > 0)
            --start;
        else
            end = 1;
    }
    std::vector<SLeafVisit> leaves;
    VisitLeaves(root, start, end, environment.style, leaves);
    // The first leaf with width sets the value, so the environment's style does not narrow the
    // result; it is the answer just when no such leaf is found.
    bool first = true;
    qel_SMFSStyle common = environment.style;
    for (const SLeafVisit& visit : leaves) {
        if (visit.leaf->positions == 0)
            continue;
        common = first ? visit.style : CommonMFSStyle(common, visit.style);
        first = false;
    }
    return common;
}

bool SetAlignmentInRange(qel_SMFSNode* root, const qel_SMFSEnvironment&, int32_t start, int32_t end, int32_t alignment)
{
    // Applies to outer and nested lines nodes that the range touches, and answers whether there
    // was one. Layout is left to the caller.
    RecountPositions(root);
    std::vector<qel_SMFSNode*> lines;
    CollectLines(root, start, end, lines);
    for (qel_SMFSNode* node : lines)
        SetAlignment(node, alignment);
    return !lines.empty();
}

// Removes the range from root and answers it as text in both forms. Because the tree loses the
// range, CutSelection passes the record's tree and CopySelection a copy. For an empty range both
// strings are cleared and the answer is false.
bool ExtractRangeText(qel_SMFSNode*& root, const qel_SMFSEnvironment& environment, int32_t start, int32_t end,
                      std::string& encoded, std::string& plain)
{
    encoded.clear();
    plain.clear();
    if (start == end)
        return false;
    root->needsTidy = 1;
    root = TidyTree(root, environment.style);
    qel_SMFSNode* extracted = nullptr;
    if (!ReplaceRange(root, start, end, environment, nullptr, &extracted) || extracted == nullptr)
        return false;
    encoded = EncodeMFS(extracted);
    plain = WriteMFSPlain(extracted);
    FreeTree(extracted);
    UpdateLayout(root, environment);
    return true;
}

// Builds the row from copies and replaces lines once it is complete, so running out of memory
// answers the old node unchanged. On success lines is freed, and the caller has to go on with the
// returned node.
qel_SMFSNode* UnwrapLines(qel_SMFSNode* lines, const qel_SMFSStyle& context)
{
    qel_SMFSNode* row = NewRow();
    if (row == nullptr)
        return lines;
    int32_t i = 0;
    for (qel_SMFSNode* line = lines->firstChild; line; line = line->next, ++i) {
        qel_SMFSNode* copy = CopyTree(line);
        if (copy == nullptr) {
            FreeTree(row);
            return lines;
        }
        AppendChild(row, copy);
        if (lines->wrapWidth != 0 && line->next != nullptr) {
            // Something has to separate the words where a wrapped line ended: entries 0 and 1 give
            // a space, a larger one gives back its own character.
            const uint8_t entry = GetLineBreak(lines, i);
            const char text = entry <= 1 ? ' ' : static_cast<char>(entry);
            if (CreateTextNode(std::string_view(&text, 1), row) == nullptr) {
                FreeTree(row);
                return lines;
            }
        }
    }
    if (lines->parent != nullptr)
        Unlink(lines->parent, lines, row);
    FreeTree(lines);
    return TidyTree(row, context);
}

// Works from the inside out, so nested lines are already rows when the lines around them are
// copied. Nothing below a boundary kind is entered. When node itself is unwrapped, the answer
// replaces it.
qel_SMFSNode* UnwrapTree(qel_SMFSNode* node, const qel_SMFSStyle& context)
{
    for (qel_SMFSNode* c = node->firstChild; c;) {
        // Saved first, because the call below can free c and put a row in its place.
        qel_SMFSNode* following = c->next;
        if (!GetMFSKindOps(node->kind).isBoundary)
            UnwrapTree(c, context);
        c = following;
    }
    if (node->kind == kMFSLines && (node->parent == nullptr || !GetMFSKindOps(node->parent->kind).isBoundary))
        return UnwrapLines(node, context);
    return node;
}

// Looks through styled groups at the top by following first children. Lines further inside a row
// or a structure do not count, and the answer is then null.
qel_SMFSNode* FindRootLines(qel_SMFSNode* root)
{
    qel_SMFSNode* node = root;
    while (node != nullptr && node->kind == kMFSStyled)
        node = node->firstChild;
    return node != nullptr && node->kind == kMFSLines ? node : nullptr;
}

// Both values are 0 when there is no lines node at the top; a wrapWidth of 0 also stands for lines
// that do not wrap.
void GetLinesInfo(qel_SMFSNode* root, int32_t& wrapWidth, int32_t& alignment)
{
    const qel_SMFSNode* lines = FindRootLines(root);
    wrapWidth = lines ? lines->wrapWidth : 0;
    alignment = lines ? lines->alignment : 0;
}

// A tree without lines at the top gets a lines node around it, so root can change. Unchanged
// settings return early and mark nothing for layout.
bool SetLinesMode(qel_SMFSNode*& root, int32_t wrapWidth, uint8_t mode)
{
    qel_SMFSNode* lines = FindRootLines(root);
    if (lines == nullptr) {
        lines = CreateNode(kMFSLines, nullptr, 0);
        if (lines == nullptr)
            return false;
        Wrap(root, lines);
        root = lines;
    }
    if (lines->wrapWidth == wrapWidth && lines->mode == mode)
        return true;
    const bool wasWrapping = lines->wrapWidth != 0;
    lines->wrapWidth = wrapWidth;
    lines->mode = mode;
    // Turning wrapping off drops the break entries, and turning it on needs a table for them; a
    // mere change of width keeps the table that is there.
    if (wrapWidth == 0)
        FreeLineBreaks(lines);
    else if (!wasWrapping && lines->breaks == nullptr && !AllocLineBreaks(lines))
        return false;
    for (qel_SMFSNode* line = lines->firstChild; line; line = line->next)
        MarkDirty(line);
    MarkDirty(lines);
    return true;
}

// ---- the edit record ----

namespace {

void SelectionChanged(qel_SMFSEditRecord& record)
{
    if (record.onSelectionChanged)
        record.onSelectionChanged(record);
}

void DisplayChanged(qel_SMFSEditRecord& record)
{
    if (record.onDisplayChanged)
        record.onDisplayChanged(record);
}

// Tidying after an edit can dissolve the lines node that carries the wrap width. If the tree
// wrapped before and has no such node now, it gets a new one with the same width; one that is
// still there is left alone.
void RestoreWrap(qel_SMFSEditRecord& record, int32_t wrapWidth)
{
    if (wrapWidth != 0 && FindRootLines(record.root) == nullptr)
        SetLinesMode(record.root, wrapWidth, 1);
}

} // namespace

// On success the record takes over root; a null answer leaves it with the caller.
qel_SMFSEditRecord* NewEditRecord(qel_SMFSNode* root, const qel_SMFSEnvironment& environment, const qel_SMFSRect& view,
                              int initialSelection)
{
    qel_SMFSEditRecord* record = new (std::nothrow) qel_SMFSEditRecord();
    if (record == nullptr)
        return nullptr;
    record->environment = environment;
    record->view = view;
    record->root = root;
    // Layout has to come first, because the origin reads the root's ascent and the selection its
    // positions.
    UpdateLayout(root, environment);
    record->environment.originH = static_cast<int16_t>(view.left);
    // The vertical origin is the baseline: with the view's top at 10 and an ascent of 12 it is 22,
    // which puts the top of the text at the top of the view.
    record->environment.originV = static_cast<int16_t>(view.top + root->ascent);
    switch (initialSelection) {
    case kMFSSelectEnd: record->start = record->end = root->positions; break;
    case kMFSSelectAll: record->start = 0, record->end = root->positions; break;
    default: break;
    }
    ReportStyle(*record);
    if (record->IsCaret())
        ShowCaret(*record);
    return record;
}

// Gives root back to the caller, who owns it from then on, and frees the snapshot and the record.
// The callback runs while the record and both trees still exist.
qel_SMFSNode* DisposeEditRecord(qel_SMFSEditRecord* record, bool flag)
{
    if (record == nullptr)
        return nullptr;
    if (record->onDispose)
        record->onDispose(*record, flag);
    FreeTree(record->snapshot.tree);
    qel_SMFSNode* root = record->root;
    delete record;
    return root;
}

// Keeps one copy of the tree with its selection. While no boundary is set the held copy stays, so
// it shows the state before a run of typing and not before its last character. If copying fails,
// held becomes false and the next call tries again.
void TakeSnapshot(qel_SMFSEditRecord& record)
{
    if (!record.typingBoundary && record.snapshot.held)
        return;
    qel_SMFSNode* copy = CopyTree(record.root);
    FreeTree(record.snapshot.tree);
    record.snapshot.tree = copy;
    record.snapshot.held = copy != nullptr;
    record.snapshot.start = record.start;
    record.snapshot.end = record.end;
    record.typingBoundary = false;
}

// At a caret the typing style, which waits for the next insertion, is laid over the style of the
// neighbouring text, so the report shows what typed text will look like.
void ReportStyle(qel_SMFSEditRecord& record)
{
    qel_SMFSStyle style;
    RecountPositions(record.root);
    if (record.root->positions == 0)
        style = record.environment.style;
    else
        style = GetRangeStyle(record.root, record.environment, record.start, record.end);
    if (record.IsCaret())
        OverlayMFSStyle(style, record.typingStyle);
    record.selectionStyle = style;
    if (record.onStyleChanged)
        record.onStyleChanged(style, record);
}

// Exchanges the record's tree and selection with the caller's, who gets the old ones back in the
// same variables and owns that tree; calling again with them exchanges them back.
void SwapTree(qel_SMFSEditRecord& record, qel_SMFSNode*& root, int32_t& start, int32_t& end)
{
    HideCaret(record);
    std::swap(record.root, root);
    std::swap(record.start, start);
    std::swap(record.end, end);
    // The incoming tree is marked as a whole, so UpdateLayout does not rely on measurements stored
    // in it.
    MarkSubtreeDirty(record.root);
    UpdateLayout(record.root, record.environment);
    RecountPositions(record.root);
    record.start = std::clamp(record.start, 0, record.root->positions);
    record.end = std::clamp(record.end, record.start, record.root->positions);
    record.typingBoundary = true;
    SelectionChanged(record);
    DisplayChanged(record);
    ShowCaret(record);
    ReportStyle(record);
}

// Accepts the ends in either order and beyond the tree. An unchanged selection returns early,
// which keeps the typing style and the snapshot boundary as they are.
void SetSelection(qel_SMFSEditRecord& record, int32_t start, int32_t end)
{
    RecountPositions(record.root);
    start = std::clamp(start, 0, record.root->positions);
    end = std::clamp(end, 0, record.root->positions);
    if (end < start)
        std::swap(start, end);
    if (start == record.start && end == record.end)
        return;
    const bool wasRange = !record.IsCaret();
    if (record.IsCaret())
        HideCaret(record);
    record.start = start;
    record.end = end;
    if (record.IsCaret()) {
        ClearMFSStyle(record.typingStyle);
        ShowCaret(record);
        // ShowCaret sets the points and the time but does not draw. Drawing here makes the moved
        // caret visible at once, and the next toggle is put 30 ticks ahead so that it stays
        // visible for that long.
        if (!record.caretShown) {
            record.environment.port->XorLine(record.caret.top, record.caret.bottom);
            record.caretShown = true;
        }
        record.nextToggle = record.environment.port->TickCount() + 30;
    }
    // A move from caret to caret calls neither callback, because no highlighted range appears or
    // disappears.
    if (!record.IsCaret() || wasRange)
        SelectionChanged(record);
    if (!record.IsCaret() || wasRange)
        DisplayChanged(record);
    ReportStyle(record);
    record.typingBoundary = true;
    if (!record.snapshot.held)
        TakeSnapshot(record);
    // TakeSnapshot clears the flag, so it is set once more: the first edit after a change of
    // selection then takes a new snapshot.
    record.typingBoundary = true;
}

void SelectAll(qel_SMFSEditRecord& record)
{
    RecountPositions(record.root);
    SetSelection(record, 0, record.root->positions);
}

// The path that text and pasted trees share: wraps the fragment in a pending typing style, puts it
// at the caret or over the selection, and sets the new selection. It owns fragment from the call
// on, also when it fails.
bool InsertFragment(qel_SMFSEditRecord& record, qel_SMFSNode* fragment, qel_SMFSNode* select)
{
    if (record.IsCaret() && !IsMFSStyleEmpty(record.typingStyle)) {
        qel_SMFSNode* group = CreateNode(kMFSStyled, nullptr, 0);
        if (group == nullptr) {
            FreeTree(fragment);
            return false;
        }
        group->style = record.typingStyle;
        AppendChild(group, fragment);
        fragment = group;
        ClearMFSStyle(record.typingStyle);
    }
    RecountPositions(fragment);
    // Worked out before the insertion, because tidying can change the fragment's nodes. Without
    // select the caret goes behind the fragment: 3 positions inserted at 5 leave it at 8. With
    // select at offset 1 and 2 positions wide, the new selection is 6 to 8.
    int32_t selectOffset = fragment->positions;
    int32_t selectCount = 0;
    if (select != nullptr) {
        selectOffset = 0;
        for (const qel_SMFSNode* n = select; n != fragment && n->parent != nullptr; n = n->parent)
            selectOffset += MFSChildOffset(n->parent, n);
        selectCount = select->positions;
    }
    MarkSubtreeDirty(fragment);
    HideCaret(record);
    TakeSnapshot(record);
    int32_t wrapWidth = 0;
    int32_t alignment = 0;
    GetLinesInfo(record.root, wrapWidth, alignment);
    // Over a selection ReplaceRange may lower this value, when a bracket or fraction in front of
    // the range dissolves.
    int32_t at = record.start;
    bool ok;
    if (record.IsCaret())
        ok = InsertNodeAt(record.root, at, record.environment, fragment);
    else
        ok = ReplaceRange(record.root, record.start, record.end, record.environment, fragment, nullptr, &at);
    RestoreWrap(record, wrapWidth);
    UpdateLayout(record.root, record.environment);
    RecountPositions(record.root);
    if (ok) {
        record.start = std::clamp(at + selectOffset, 0, record.root->positions);
        record.end = std::clamp(record.start + selectCount, 0, record.root->positions);
    } else {
        record.start = record.end = std::clamp(record.start, 0, record.root->positions);
    }
    SelectionChanged(record);
    DisplayChanged(record);
    ReportStyle(record);
    ShowCaret(record);
    return ok;
}

// Typing over a selection keeps the style its text had in common: the difference from the
// environment goes into a group around the new run. At a caret InsertFragment applies the typing
// style instead.
bool InsertText(qel_SMFSEditRecord& record, std::string_view bytes)
{
    qel_SMFSNode* run = CreateTextNode(bytes, nullptr);
    if (run == nullptr)
        return false;
    if (!record.IsCaret()) {
        qel_SMFSStyle common = GetRangeStyle(record.root, record.environment, record.start, record.end);
        // The replaced text's own style, relative to the environment.
        if (DifferenceMFSStyle(common, record.environment.style)) {
            qel_SMFSNode* group = CreateNode(kMFSStyled, nullptr, 0);
            if (group == nullptr) {
                FreeTree(run);
                return false;
            }
            group->style = common;
            AppendChild(group, run);
            run = group;
        }
    }
    return InsertFragment(record, run, nullptr);
}

// Goes through the text piece by piece, with InsertText for what lies between line ends and
// BreakLine for the ends. Text from the first NUL on is ignored. The snapshot is taken at the
// start; the nested calls find it held and no boundary set, so it keeps the state before the whole
// insertion.
bool InsertPlainText(qel_SMFSEditRecord& record, std::string_view bytes)
{
    HideCaret(record);
    TakeSnapshot(record);
    bool inserted = false;
    size_t i = 0;
    const size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    while (i <= bytes.size()) {
        size_t j = i;
        while (j < bytes.size() && bytes[j] != '\r' && bytes[j] != '\n')
            ++j;
        if (j > i && InsertText(record, bytes.substr(i, j - i)))
            inserted = true;
        if (j >= bytes.size())
            break;
        const char other = bytes[j] == '\r' ? '\n' : '\r';
        j += (j + 1 < bytes.size() && bytes[j + 1] == other) ? 2 : 1;
        HideCaret(record);
        // BreakLine works at a single position, so a selection that is still there, as when the
        // text begins with a line end, has to be deleted first.
        if (!record.IsCaret())
            DeleteRange(record, record.start, record.end);
        // After a break the caret moves on by 1, because a line end takes one position. Inside a
        // structure BreakLine refuses, and a space stands in for the line end.
        if (BreakLine(record.root, record.start, record.environment, false)) {
            RecountPositions(record.root);
            record.start = record.end = std::min(record.start + 1, record.root->positions);
            inserted = true;
        } else if (InsertText(record, " ")) {
            inserted = true;
        }
        i = j;
    }
    UpdateLayout(record.root, record.environment);
    SelectionChanged(record);
    DisplayChanged(record);
    ReportStyle(record);
    if (record.IsCaret())
        ShowCaret(record);
    return inserted;
}

bool Paste(qel_SMFSEditRecord& record, std::string_view data, bool encoded)
{
    bool ok = false;
    if (encoded) {
        qel_SMFSDecodeResult result = DecodeMFS(data);
        // Data that decoded with replacements is refused like a syntax error, and its tree is
        // freed below, so a paste does not drop content silently.
        if (result.code == kMFSDecodeOK && result.tree != nullptr) {
            qel_SMFSNode* tree = TidyTree(result.tree, record.environment.style);
            UpdateLayout(tree, record.environment);
            ok = InsertFragment(record, tree, nullptr);
        } else {
            FreeTree(result.tree);
        }
    } else {
        ok = InsertPlainText(record, data);
    }
    ReportStyle(record);
    if (!ok)
        record.environment.port->Beep();
    return ok;
}

// Extraction removes what it writes, so it runs on a copy and the record's tree stays as it is. At
// a caret there is nothing to copy, and the two strings are left untouched.
bool CopySelection(qel_SMFSEditRecord& record, std::string& encoded, std::string& plain)
{
    qel_SMFSNode* copy = record.IsCaret() ? nullptr : CopyTree(record.root);
    bool ok = false;
    if (copy != nullptr) {
        ok = ExtractRangeText(copy, record.environment, record.start, record.end, encoded, plain);
        FreeTree(copy);
    }
    if (!ok)
        record.environment.port->Beep();
    return ok;
}

// A caret returns early, before the snapshot is touched and without the beep that a failed
// extraction gives. Otherwise the caret ends up at the old start, limited to the shorter tree.
bool CutSelection(qel_SMFSEditRecord& record, std::string& encoded, std::string& plain)
{
    encoded.clear();
    plain.clear();
    if (record.IsCaret())
        return false;
    HideCaret(record);
    TakeSnapshot(record);
    int32_t wrapWidth = 0;
    int32_t alignment = 0;
    GetLinesInfo(record.root, wrapWidth, alignment);
    const int32_t start = record.start;
    const bool ok = ExtractRangeText(record.root, record.environment, record.start, record.end, encoded, plain);
    if (!ok)
        record.environment.port->Beep();
    RestoreWrap(record, wrapWidth);
    UpdateLayout(record.root, record.environment);
    RecountPositions(record.root);
    if (ok)
        record.start = record.end = std::min(start, record.root->positions);
    ReportStyle(record);
    SelectionChanged(record);
    DisplayChanged(record);
    ShowCaret(record);
    return ok;
}

// The ends may come in either order. The caret goes where ReplaceRange reports the gap; at starts
// as the lower end, so there is a place even if the call gives up before reporting one.
void DeleteRange(qel_SMFSEditRecord& record, int32_t start, int32_t end)
{
    HideCaret(record);
    TakeSnapshot(record);
    ClearMFSStyle(record.typingStyle);
    int32_t wrapWidth = 0;
    int32_t alignment = 0;
    GetLinesInfo(record.root, wrapWidth, alignment);
    int32_t at = std::min(start, end);
    ReplaceRange(record.root, std::min(start, end), std::max(start, end), record.environment, nullptr, nullptr, &at);
    RestoreWrap(record, wrapWidth);
    UpdateLayout(record.root, record.environment);
    RecountPositions(record.root);
    record.start = record.end = std::clamp(at, 0, record.root->positions);
    ReportStyle(record);
    SelectionChanged(record);
    DisplayChanged(record);
    ShowCaret(record);
}

// Prepares the caret instead of drawing it: a visible line is erased at its old points, the new
// points are computed, and nextToggle is set to now, so the next BlinkCaret draws it.
void ShowCaret(qel_SMFSEditRecord& record)
{
    if (!record.IsCaret() || record.environment.port == nullptr)
        return;
    if (record.caretShown) {
        record.environment.port->XorLine(record.caret.top, record.caret.bottom);
        record.caretShown = false;
    }
    record.caret = CaretPoints(record.root, record.environment, record.start);
    record.nextToggle = record.environment.port->TickCount();
}

// The line is erased by drawing it again at the same points, so this has to happen before
// record.caret is recomputed. UINT32_MAX stops BlinkCaret until ShowCaret sets a time again.
void HideCaret(qel_SMFSEditRecord& record)
{
    if (record.caretShown && record.environment.port != nullptr) {
        record.environment.port->XorLine(record.caret.top, record.caret.bottom);
        record.caretShown = false;
    }
    record.nextToggle = UINT32_MAX;
}

// Drawing in XOR twice restores the picture, so one call both shows and hides the line, and
// caretShown has to change along with it. Calls before nextToggle do nothing, so this can run as
// often as the caller likes.
void BlinkCaret(qel_SMFSEditRecord& record)
{
    if (!record.IsCaret() || record.environment.port == nullptr)
        return;
    const uint32_t now = record.environment.port->TickCount();
    if (record.nextToggle == UINT32_MAX || now < record.nextToggle)
        return;
    record.environment.port->XorLine(record.caret.top, record.caret.bottom);
    record.caretShown = !record.caretShown;
    record.nextToggle = now + 30;
}

void Redraw(qel_SMFSEditRecord& record)
{
    qel_MMFSPort* port = record.environment.port;
    if (port == nullptr)
        return;
    const bool shown = record.caretShown;
    // The caret comes off first and goes back last, at points computed anew. If the picture
    // changed beneath a visible caret, the next XOR would leave marks instead of erasing it.
    if (shown) {
        port->XorLine(record.caret.top, record.caret.bottom);
        record.caretShown = false;
    }
    port->EraseRect(record.view);
    // The highlight goes down before the tree, so the text is drawn over it.
    if (!record.IsCaret())
        HighlightRange(record.root, record.environment, record.start, record.end);
    DrawTree(record.root, record.environment);
    if (shown && record.IsCaret()) {
        record.caret = CaretPoints(record.root, record.environment, record.start);
        port->XorLine(record.caret.top, record.caret.bottom);
        record.caretShown = true;
    }
}

// Answers how far the content has to move for the selection to fit into rect, with 0 for a
// direction that needs no move. The caret, or the carets at both ends of a range, give the bounds,
// extended by 1 on the right for the width of the line.
qel_SMFSPoint ScrollDeltaToShow(qel_SMFSEditRecord& record, const qel_SMFSRect& rect)
{
    qel_SMFSRect bounds;
    if (record.IsCaret()) {
        const qel_SMFSCaret caret = CaretPoints(record.root, record.environment, record.start);
        bounds = qel_SMFSRect{std::min(caret.top.h, caret.bottom.h), caret.top.v, std::max(caret.top.h, caret.bottom.h) + 1,
                          caret.bottom.v};
    } else {
        const qel_SMFSCaret a = CaretPoints(record.root, record.environment, record.start);
        const qel_SMFSCaret b = CaretPoints(record.root, record.environment, record.end);
        bounds = qel_SMFSRect{std::min(a.bottom.h, b.bottom.h), std::min(a.top.v, b.top.v),
                          std::max(a.bottom.h, b.bottom.h) + 1, std::max(a.bottom.v, b.bottom.v)};
    }
    auto axis = [&](int32_t lo, int32_t hi, int32_t min, int32_t max) {
        // Bounds larger than the window cannot fit, so anchorAtStart decides which end is brought
        // to its edge. Otherwise the shortest move is taken: bounds of 120 to 130 in a window of 0
        // to 100 give -30.
        if (hi - lo > max - min)
            return record.anchorAtStart ? min - lo : max - hi;
        if (lo < min)
            return min - lo;
        if (hi > max)
            return max - hi;
        return 0;
    };
    return qel_SMFSPoint{axis(bounds.left, bounds.right, rect.left, rect.right),
                     axis(bounds.top, bounds.bottom, rect.top, rect.bottom)};
}

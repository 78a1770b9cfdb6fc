// qel_SMFSNode: the styled math-text tree: its node record, the seventeen kinds with their
// per-kind table, and the tree primitives (create, copy, free, link, wrap, mark, tidy).
#pragma once

#include "qel_SMFSStyle.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Node kinds, by index; the encoded form names each by its letter.
enum qel_EMFSKind : int32_t {
    kMFSRow = 0,       // H
    kMFSLines = 1,     // V
    kMFSParens = 2,    // (
    kMFSBrackets = 3,  // [
    kMFSBraces = 4,    // {
    kMFSBars = 5,      // |
    kMFSRadical = 6,   // R
    kMFSText = 7,      // T
    kMFSFraction = 8,  // /
    kMFSStyled = 9,    // S
    kMFSSuper = 10,    // +
    kMFSSymbol = 11,   // !
    kMFSSub = 12,      // -
    kMFSSlot = 13,     // 0
    kMFSExternal = 14, // % (encoded form only)
    kMFSChoice = 15,   // ?
    kMFSForeign = 16,  // F (encoded form only)
    kMFSKindCount = 17
};

// Alignments of a lines node.
enum qel_EMFSAlignment : int32_t { kMFSAlignLeft = 0, kMFSAlignCenter = 1, kMFSAlignRight = 2 };

// The tag of an empty slot that line wrapping made.
inline constexpr int32_t kMFSWrapSlotTag = -3;

struct qel_SMFSNode;

struct qel_SMFSChoiceAlt {
    qel_SMFSNode* tree;
    bool needsLayout;
};

// One node. The tree owns its nodes through first-child / next-sibling links; parent links
// point back. Everything is allocated by the engine allocator (qel_UMFSMemory) and freed by
// FreeTree. Plain data; main thread only.
struct qel_SMFSNode {
    int32_t kind = kMFSSlot;
    qel_SMFSNode* firstChild = nullptr;
    qel_SMFSNode* next = nullptr;
    int32_t tag = 0;
    // 0 laid out, 1 this node must be measured again, 2 a descendant must.
    int32_t dirty = 1;
    int32_t childCount = 0;
    qel_SMFSNode* parent = nullptr;
    uint8_t needsTidy = 1;

    // The box, written by layout: offsets from the parent (baseline and left edge).
    int16_t v = 0;
    int16_t h = 0;
    int32_t width = 0;
    int32_t overhang = 0;
    int32_t caretAscent = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t positions = 0;

    // Lines: alignment, wrap width (0 none, -1 natural at the next layout), mode byte and
    // the break table (one byte per line: 0 a hard end, else the character taken out).
    int32_t alignment = kMFSAlignLeft;
    int32_t wrapWidth = 0;
    uint8_t mode = 1;
    int32_t breakCapacity = 0;
    int32_t breakCount = 0;
    uint8_t* breaks = nullptr;

    // Text run, empty slot, foreign element: NUL-terminated bytes.
    char* text = nullptr;
    int32_t length = 0;
    int32_t capacity = 0;

    // Styled group: the fields the group sets.
    qel_SMFSStyle style;

    // Symbol: 0-255 a symbol-font character, 256 circled dot, 257 parallel, 258 triangle.
    int32_t code = 0;

    // Choice: 1-based selected alternative (0 none) and the alternatives.
    int32_t selected = 0;
    int32_t altCapacity = 0;
    int32_t altCount = 0;
    qel_SMFSChoiceAlt* alts = nullptr;

    // Enclosures: drawing mode (0 lines, 1 font characters, 2 scaled glyphs), widths of
    // the two parts, glyph metrics, thickness unit t, bar width and serif thickness, and
    // the radical sign's height.
    int32_t drawMode = 0;
    int32_t leftWidth = 0;
    int32_t rightWidth = 0;
    int32_t glyphAscent = 0;
    int32_t glyphDescent = 0;
    int32_t unit = 0;
    int32_t barWidth = 0;
    int32_t serif = 0;
    int32_t signHeight = 0;

    // Fraction: bar thickness and extra side width.
    int32_t thickness = 0;
    int32_t extraSide = 0;

    std::string_view Text() const { return text ? std::string_view(text, static_cast<size_t>(length)) : std::string_view(); }
};

// Per-kind flags.
inline constexpr uint32_t kMFSEndToLast = 1;
inline constexpr uint32_t kMFSFlow = 2;
inline constexpr uint32_t kMFSTransparent = 4;
inline constexpr uint32_t kMFSArrangesChildren = 8;

// The per-kind table: the letter and flags of each kind, and the operations that every
// pass dispatches through. Layout, drawing and walking live with their passes and are
// looked up by kind there.
struct qel_SMFSKindOps {
    char letter;
    uint32_t flags;
    // Kind data defaults; false on memory failure.
    bool (*init)(qel_SMFSNode* node);
    // Frees kind data (text buffer, break table, choice alternatives).
    void (*dispose)(qel_SMFSNode* node);
    // Copies kind data into a fresh node; false on memory failure (always for a choice).
    bool (*copyData)(qel_SMFSNode* copy, const qel_SMFSNode* old);
    // Whether the plain form holds operator characters.
    bool (*needsParens)(const qel_SMFSNode* node);
    // A box whose inside is kept apart from the lines around it.
    bool isBoundary;
    // Sets node->positions from the children.
    void (*countPositions)(qel_SMFSNode* node);
};

const qel_SMFSKindOps& GetMFSKindOps(int32_t kind);
bool IsValidMFSKind(int32_t kind);
inline bool MFSKindHas(int32_t kind, uint32_t flag) { return (GetMFSKindOps(kind).flags & flag) != 0; }
// The kind whose letter this is, or -1.
int32_t MFSKindFromLetter(char letter);
inline bool IsMFSEnclosure(int32_t kind) { return kind >= kMFSParens && kind <= kMFSRadical; }
inline bool IsMFSScript(int32_t kind) { return kind == kMFSSuper || kind == kMFSSub; }

// Tree primitives. A primitive that fails answers null after freeing what it built.
qel_SMFSNode* CreateNode(int32_t kind, qel_SMFSNode* parent, int32_t tag);
qel_SMFSNode* CreateRowWithSlot(qel_SMFSNode* parent);
// A styled group with the style holding a row with one empty slot; answers the row.
qel_SMFSNode* CreateStyledRow(qel_SMFSNode* parent, const qel_SMFSStyle& style, qel_SMFSNode** group);
qel_SMFSNode* CreateTextNode(std::string_view bytes, qel_SMFSNode* parent);
qel_SMFSNode* CopyNode(const qel_SMFSNode* node);
qel_SMFSNode* CopyTree(const qel_SMFSNode* node);
// Frees the subtree, unlinking it from its parent (which is marked for tidy and layout).
void FreeTree(qel_SMFSNode* node);
// Appends child as the parent's last child; with no parent answers the child alone.
qel_SMFSNode* AppendChild(qel_SMFSNode* parent, qel_SMFSNode* child);
// Puts a new row in existing's place holding existing, with node before or after it.
bool InsertBeside(qel_SMFSNode* node, qel_SMFSNode* existing, bool before);
// Replaces child in place by replacement, or removes it; marks the parent chain.
void Unlink(qel_SMFSNode* parent, qel_SMFSNode* child, qel_SMFSNode* replacement);
// Puts newParent in node's place and makes node its only child.
void Wrap(qel_SMFSNode* node, qel_SMFSNode* newParent);
// Replaces node by its children, in order, and frees it.
void Unwrap(qel_SMFSNode* node);
void MarkDirty(qel_SMFSNode* node);
void MarkSubtreeDirty(qel_SMFSNode* node);
void MarkForTidy(qel_SMFSNode* node);
void SetAlignment(qel_SMFSNode* lines, int32_t alignment);

// Children.
int32_t CountChildren(const qel_SMFSNode* node);
qel_SMFSNode* ChildAt(const qel_SMFSNode* node, int32_t index);
qel_SMFSNode* LastChild(const qel_SMFSNode* node);
int32_t IndexOfChild(const qel_SMFSNode* parent, const qel_SMFSNode* child);
qel_SMFSNode* RootOf(qel_SMFSNode* node);

// Text buffers: allocated as length + 17 bytes; appending grows to old + n + 17 only when
// the capacity is below old + n + 1.
bool SetNodeText(qel_SMFSNode* node, std::string_view bytes);
bool AppendNodeText(qel_SMFSNode* node, std::string_view bytes);
// Text runs count their positions in characters (UTF-8 sequences), not bytes; a byte that
// does not belong to a valid sequence is a character of its own.
int32_t MFSCharCount(std::string_view text);
// The byte offset of character index chars (clamped to the text).
size_t MFSByteOffset(std::string_view text, int32_t chars);
// The number of characters that begin before byte offset bytes.
int32_t MFSCharIndex(std::string_view text, size_t bytes);

// Break entries of a lines node (0 past the table).
uint8_t GetLineBreak(const qel_SMFSNode* lines, int32_t line);
bool SetLineBreak(qel_SMFSNode* lines, int32_t line, uint8_t value);
// Inserts (value) or removes an entry, shifting the following ones.
bool InsertLineBreak(qel_SMFSNode* lines, int32_t line, uint8_t value);
void RemoveLineBreak(qel_SMFSNode* lines, int32_t line);
// Allocates a zero-filled table of capacity max(32, lines).
bool AllocLineBreaks(qel_SMFSNode* lines);
void FreeLineBreaks(qel_SMFSNode* lines);
// Appends an alternative to a choice (room grows by 5).
bool AppendChoiceAlt(qel_SMFSNode* choice, qel_SMFSNode* tree);

// Sets the positions of every dirty node, bottom-up, without measuring.
void RecountPositions(qel_SMFSNode* node);
// The style a node imposes on a child (a group's style, level 1 on a script).
qel_SMFSStyle ChildStyle(const qel_SMFSNode* node, const qel_SMFSNode* child);

// Normalises the nodes that need tidying, depth first; may replace the node and answers
// the node that stands in its place. contextStyle is the style in force around the node.
qel_SMFSNode* TidyTree(qel_SMFSNode* node, const qel_SMFSStyle& contextStyle);

// A new node with placeholder children for insertion: enclosures get one text "?",
// fractions and scripts two. Answers the node and the placeholder to select.
qel_SMFSNode* NewTemplate(int32_t kind, qel_SMFSNode** select);

// Structural equality (kinds, tags, kind data, children), for tests and undo checks.
bool EqualMFSTrees(const qel_SMFSNode* a, const qel_SMFSNode* b);
int32_t MFSTreeDepth(const qel_SMFSNode* node);

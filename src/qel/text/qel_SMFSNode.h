// qel_SMFSNode: the styled math-text tree: its node record, the seventeen kinds with their
// per-kind table, and the tree primitives (create, copy, free, link, wrap, mark, tidy).
#pragma once

#include "qel_SMFSStyle.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Node kinds, by index; the encoded form names each by its letter.
enum EMFSKind : int32_t {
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
enum EMFSAlignment : int32_t { kMFSAlignLeft = 0, kMFSAlignCenter = 1, kMFSAlignRight = 2 };

// The tag of an empty slot that line wrapping made.
inline constexpr int32_t kMFSWrapSlotTag = -3;

struct SMFSNode;

struct SMFSChoiceAlt {
    SMFSNode* tree;
    bool needsLayout;
};

// One node. The tree owns its nodes through first-child / next-sibling links; parent links
// point back. Everything is allocated by the engine allocator (qel_UMFSMemory) and freed by
// FreeTree. Plain data; main thread only.
struct SMFSNode {
    int32_t kind = kMFSSlot;
    SMFSNode* firstChild = nullptr;
    SMFSNode* next = nullptr;
    int32_t tag = 0;
    // 0 laid out, 1 this node must be measured again, 2 a descendant must.
    int32_t dirty = 1;
    int32_t childCount = 0;
    SMFSNode* parent = nullptr;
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
    SMFSStyle style;

    // Symbol: 0-255 a symbol-font character, 256 circled dot, 257 parallel, 258 triangle.
    int32_t code = 0;

    // Choice: 1-based selected alternative (0 none) and the alternatives.
    int32_t selected = 0;
    int32_t altCapacity = 0;
    int32_t altCount = 0;
    SMFSChoiceAlt* alts = nullptr;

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
struct SMFSKindOps {
    char letter;
    uint32_t flags;
    // Kind data defaults; false on memory failure.
    bool (*init)(SMFSNode* node);
    // Frees kind data (text buffer, break table, choice alternatives).
    void (*dispose)(SMFSNode* node);
    // Copies kind data into a fresh node; false on memory failure (always for a choice).
    bool (*copyData)(SMFSNode* copy, const SMFSNode* old);
    // Whether the plain form holds operator characters.
    bool (*needsParens)(const SMFSNode* node);
    // A box whose inside is kept apart from the lines around it.
    bool isBoundary;
    // Sets node->positions from the children.
    void (*countPositions)(SMFSNode* node);
};

const SMFSKindOps& GetMFSKindOps(int32_t kind);
bool IsValidMFSKind(int32_t kind);
inline bool MFSKindHas(int32_t kind, uint32_t flag) { return (GetMFSKindOps(kind).flags & flag) != 0; }
// The kind whose letter this is, or -1.
int32_t MFSKindFromLetter(char letter);
inline bool IsMFSEnclosure(int32_t kind) { return kind >= kMFSParens && kind <= kMFSRadical; }
inline bool IsMFSScript(int32_t kind) { return kind == kMFSSuper || kind == kMFSSub; }

// Tree primitives. A primitive that fails answers null after freeing what it built.
SMFSNode* CreateNode(int32_t kind, SMFSNode* parent, int32_t tag);
SMFSNode* CreateRowWithSlot(SMFSNode* parent);
// A styled group with the style holding a row with one empty slot; answers the row.
SMFSNode* CreateStyledRow(SMFSNode* parent, const SMFSStyle& style, SMFSNode** group);
SMFSNode* CreateTextNode(std::string_view bytes, SMFSNode* parent);
SMFSNode* CopyNode(const SMFSNode* node);
SMFSNode* CopyTree(const SMFSNode* node);
// Frees the subtree, unlinking it from its parent (which is marked for tidy and layout).
void FreeTree(SMFSNode* node);
// Appends child as the parent's last child; with no parent answers the child alone.
SMFSNode* AppendChild(SMFSNode* parent, SMFSNode* child);
// Puts a new row in existing's place holding existing, with node before or after it.
bool InsertBeside(SMFSNode* node, SMFSNode* existing, bool before);
// Replaces child in place by replacement, or removes it; marks the parent chain.
void Unlink(SMFSNode* parent, SMFSNode* child, SMFSNode* replacement);
// Puts newParent in node's place and makes node its only child.
void Wrap(SMFSNode* node, SMFSNode* newParent);
// Replaces node by its children, in order, and frees it.
void Unwrap(SMFSNode* node);
void MarkDirty(SMFSNode* node);
void MarkSubtreeDirty(SMFSNode* node);
void MarkForTidy(SMFSNode* node);
void SetAlignment(SMFSNode* lines, int32_t alignment);

// Children.
int32_t CountChildren(const SMFSNode* node);
SMFSNode* ChildAt(const SMFSNode* node, int32_t index);
SMFSNode* LastChild(const SMFSNode* node);
int32_t IndexOfChild(const SMFSNode* parent, const SMFSNode* child);
SMFSNode* RootOf(SMFSNode* node);

// Text buffers: allocated as length + 17 bytes; appending grows to old + n + 17 only when
// the capacity is below old + n + 1.
bool SetNodeText(SMFSNode* node, std::string_view bytes);
bool AppendNodeText(SMFSNode* node, std::string_view bytes);
// Text runs count their positions in characters (UTF-8 sequences), not bytes; a byte that
// does not belong to a valid sequence is a character of its own.
int32_t MFSCharCount(std::string_view text);
// The byte offset of character index chars (clamped to the text).
size_t MFSByteOffset(std::string_view text, int32_t chars);
// The number of characters that begin before byte offset bytes.
int32_t MFSCharIndex(std::string_view text, size_t bytes);

// Break entries of a lines node (0 past the table).
uint8_t GetLineBreak(const SMFSNode* lines, int32_t line);
bool SetLineBreak(SMFSNode* lines, int32_t line, uint8_t value);
// Inserts (value) or removes an entry, shifting the following ones.
bool InsertLineBreak(SMFSNode* lines, int32_t line, uint8_t value);
void RemoveLineBreak(SMFSNode* lines, int32_t line);
// Allocates a zero-filled table of capacity max(32, lines).
bool AllocLineBreaks(SMFSNode* lines);
void FreeLineBreaks(SMFSNode* lines);
// Appends an alternative to a choice (room grows by 5).
bool AppendChoiceAlt(SMFSNode* choice, SMFSNode* tree);

// Sets the positions of every dirty node, bottom-up, without measuring.
void RecountPositions(SMFSNode* node);
// The style a node imposes on a child (a group's style, level 1 on a script).
SMFSStyle ChildStyle(const SMFSNode* node, const SMFSNode* child);

// Normalises the nodes that need tidying, depth first; may replace the node and answers
// the node that stands in its place. contextStyle is the style in force around the node.
SMFSNode* TidyTree(SMFSNode* node, const SMFSStyle& contextStyle);

// A new node with placeholder children for insertion: enclosures get one text "?",
// fractions and scripts two. Answers the node and the placeholder to select.
SMFSNode* NewTemplate(int32_t kind, SMFSNode** select);

// Structural equality (kinds, tags, kind data, children), for tests and undo checks.
bool EqualMFSTrees(const SMFSNode* a, const SMFSNode* b);
int32_t MFSTreeDepth(const SMFSNode* node);

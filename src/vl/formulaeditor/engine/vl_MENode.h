// vl_MENode: the formula editor's expression tree: node and number records and the node
// operations (making, freeing, copying, comparing, re-parenting, traversal, wrapping).
#pragma once

#include "vl_MEOperatorTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Fixed-point coordinates of the layout: 16 fraction bits, 65536 is one point.
using MEFixed = int32_t;
constexpr MEFixed kMEFixedOne = 65536;

// An RGB colour of 16-bit components.
struct MERGB {
    uint16_t red = 0, green = 0, blue = 0;

    bool operator==(const MERGB&) const = default;
};

// The payload of a "num" node: the value and the digits as typed or generated.
// A number is plain when its special code is 0. Its digits hold at most 24 characters: the
// typed digits with the locale's decimal separator, or the generated form, or, for special
// numbers, the infinity or NaN word. Records come from the number pool (MENewNumberRecord).
struct MENumber {
    static constexpr size_t kDigitCapacity = 25; // 24 characters and the terminator

    double value;
    char digits[kDigitCapacity];
    uint8_t ellipsis; // drawn with a trailing ellipsis; no engine routine sets it
    uint8_t special;  // 0 ordinary, 1 plus infinity, 2 minus infinity, 3 not a number
};

enum MENumberSpecial : uint8_t {
    kMENumberOrdinary = 0,
    kMENumberPlusInfinity = 1,
    kMENumberMinusInfinity = 2,
    kMENumberNaN = 3
};

// One element of an expression tree.
//
// Children: a node with childCount > 0 holds its children in `children` (childCount
// pointers, from the engine's child-array pools); a leaf has childCount 0 and no array.
// For every child c of p: c->parent == p and p->children[c->indexInParent] == c; indices
// run 0..childCount-1. The root's parent is null.
//
// Payload by kind (`code` and `columns`, read as one 32-bit word by MEPayloadWord where the
// kind keeps a mask):
// - num: `number` (owned);
// - char, dummy: `code` is the character code, a plain character or a symbol code
//   4864..4914; `accents` holds the accent bits (0-1 over-accent, 2-3 dots, 4-5 primes,
//   6 bar, 7-8 under-accent);
// - string: `text` (UTF-8) and `quoted` (1 for a quoted literal, shown between quotes);
//   an unquoted string is a name;
// - indexes: `code` upper scripts, `columns` lower scripts; children: base, lower, upper;
// - chem: mask word of the scripts present (bit 0 upper left, 1 upper right, 2 lower left,
//   3 lower right); children: base, then the present scripts in bit order;
// - tensor: mask word, bit i set when child i+1 is an upper script;
// - matrix: `code` rows, `columns` columns; children are the cells row by row;
// - customfxn: `functionIndex` (the client's function number), or -1 with the name in
//   `functionName`.
// A prompt (kind 4097) is an empty slot.
//
// Nodes are allocated one by one from the heap and owned by one expression (vl_MEExpression.h)
// or by whoever built them (a clipboard copy, a snapshot, a tree under construction), who
// frees them with MEFreeTree. Main thread only.
struct MENode {
    MENode** children = nullptr;
    MENode* parent = nullptr;
    uint16_t accents = 0;
    uint16_t code = 0;
    uint16_t columns = 0;
    MEFixed glyphOffset = 0;
    int16_t indexInParent = 0;
    int16_t childCount = 0;
    int16_t kind = 0;
    // Layout: offsets from the parent, absolute position, box.
    MEFixed dy = 0, dx = 0, bottom = 0, left = 0, descent = 0, ascent = 0, width = 0;
    // The user's displacement and extra spaces.
    MEFixed nudgeX = 0, nudgeY = 0;
    MEFixed spaceAbove = 0, spaceBelow = 0, spaceLeft = 0, spaceRight = 0;
    uint8_t onBaseline = 0;
    uint8_t level = 0;
    uint8_t tooWide = 0;
    uint8_t keepBare = 0;     // the user removed the parentheses around this node
    uint8_t variant = 0;
    uint8_t slant = 0;        // 2 italic, 0 the kind's default
    uint8_t weight = 0;       // 1 bold
    uint8_t alignMark = 0;    // 0 none, 1 right edge, 2 left edge
    uint8_t columnAlign = 0;  // 0..4
    uint8_t rowAlign = 0;     // 0..2
    uint8_t forcedBreak = 0;  // 1 after, 2 before, 3 both
    uint8_t equalWidths = 0;
    uint8_t equalHeights = 0;
    int16_t font = 0;         // 0 the level's default
    MEFixed fontSize = 0;     // 0 the level's size
    uint8_t quoted = 0;
    int32_t functionIndex = 0;
    MENumber* number = nullptr;
    std::string text;         // string nodes
    std::string functionName; // customfxn nodes with functionIndex -1
};

// Font numbers of the engine (vl_MEPlatform.h maps them onto the platform's fonts).
constexpr int16_t kMETextFont = 1;
constexpr int16_t kMESymbolFont = 2;

// The 32-bit word of code (low half) and columns (high half): a chem or tensor mask.
uint32_t MEPayloadWord(const MENode* node);
void MESetPayloadWord(MENode* node, uint32_t word);

// Number records from the pool: value 0, empty digits, flags 0.
MENumber* MENewNumberRecord();
void MEFreeNumberRecord(MENumber* number);

// --- Construction. Parent null and index 0 unless said; geometry, spacing and flags 0;
// slots of a new child array are null until the caller fills them.
MENode* MENewBlankNode();
MENode* MENewNode(int32_t kind, int32_t n);
MENode* MENewChildNode(MENode* parent, int32_t index, int32_t kind, int32_t n, int32_t functionNumber, int16_t font);
// A prompt with parent and index set and function number -1 (parent may be null).
MENode* MENewPromptAt(MENode* parent, int32_t index);
MENode* MENewUnary(int32_t kind, MENode* a);
MENode* MENewBinary(int32_t kind, MENode* a, MENode* b);
MENode* MENewTernary(int32_t kind, MENode* a, MENode* b, MENode* c);
MENode* MENewChar(int32_t c);
// A string in the text font. A text that begins with a double quote makes a quoted string
// of the text between its first and last character.
MENode* MENewString(std::string_view text);
// A string of one character; a double quote makes an empty quoted string.
MENode* MENewStringFromChar(char32_t c);
// A num node with a fresh number: the value, empty digits.
MENode* MENewNumber(double value);

// --- Record tracking, through which a command that gives up halfway frees what it built.
// From MEBeginNodeTracking every record made is remembered, and the subtree's records count
// as made; every record freed is forgotten. MEEndNodeTracking stops and answers the records
// still alive, which the caller may free one by one (MEFreeNode) when none of them is kept.
void MEBeginNodeTracking(MENode* subtree);
std::vector<MENode*> MEEndNodeTracking();

// --- Freeing. All iterate; no recursion however deep the tree.
void MEFreeTree(MENode* node);
// Frees every descendant; the node keeps its child array and count (the caller resets them).
void MEFreeDescendants(MENode* node);
// Frees one record with its child array and payload, not its children.
void MEFreeNode(MENode* node);

// --- Children.
// n > 0: a new array of n slots holding the first min(old, n) children (new slots null);
// a former leaf loses its text or number payload. n = 0: the node becomes a leaf; its
// array or text is released, a num node's number pointer is cleared (not freed).
void MESetChildCount(MENode* node, int32_t n);
// A new prompt at position i, the later children renumbered.
void MEInsertPrompt(MENode* node, int32_t i);
// Children 0..n-1 move to 1..n; slot 0 is left for the caller (who grew the array first).
void MEShiftChildrenUp(MENode* node, int32_t n);
// Removes and frees child i; the node keeps the rest (a leaf when none stay).
void MEDeleteChild(MENode* node, int32_t i);
// Removes and frees child i; a node of exactly two children becomes its other child.
void MERemoveChild(MENode* node, int32_t i);
// As MERemoveChild, but the removed child is handed back (parentless) instead of freed.
MENode* MEDetachChild(MENode* node, int32_t i);
// Replaces child i of a row by that child's own children; nothing when the row would then
// hold more than 10000 children. Answers whether it spliced.
bool MESpliceChild(MENode* row, int32_t i);
// Appends a child (re-parented); answers it.
MENode* MEAppendChild(MENode* node, MENode* child);
// Puts a child in at position i, the later ones renumbered; answers it.
MENode* MEInsertChildAt(MENode* node, int32_t i, MENode* child);
constexpr int32_t kMEMaxRowChildren = 10000;

// --- Replacing.
// The target keeps its place and layout settings; its old subtree is freed; it takes the
// source's kind, content, children and style. The source record is freed.
void MEReplaceNode(MENode* source, MENode* target);
// As MEReplaceNode, but only the target's own array or payload is released: the caller has
// moved or freed its descendants (the source is typically one of its children).
void MEHoistNode(MENode* source, MENode* target);

// --- Copying (iterative). A deep copy with a null parent and index 0.
MENode* MECopyTree(const MENode* node);
// As MECopyTree plus the nudges, spaces, alignment mark and the two display flags.
MENode* MECopyTreeWithLayout(const MENode* node);
MENode* MECopyTreeAt(const MENode* node, MENode* parent, int32_t index);

// --- Comparing and counting.
// Same shape, kinds and contents: numbers by value (NaN never equal), char and dummy by
// code and accents, strings by text. Quoted flags, function numbers and layout are ignored.
bool METreesEqual(const MENode* a, const MENode* b);
int32_t MECountNodes(const MENode* node);
// Ten or more nodes while memory is low (MEMemoryLowNotice is called then).
bool METooLargeToCopy(const MENode* node);

// --- Traversal.
// The next sibling of the node or of its nearest ancestor that has one; null at the end.
MENode* MENextAfterSubtree(const MENode* node);
MENode* MEPrevBeforeSubtree(const MENode* node);
// Preorder step: the first child, else MENextAfterSubtree.
MENode* MEPreorderNext(const MENode* node);
// The first node after `node` in preorder that stays inside `top`'s subtree, or null.
MENode* MEPreorderNextWithin(const MENode* node, const MENode* top);
MENode* MEFirstLeaf(MENode* node);
MENode* MELastLeaf(MENode* node);
MENode* MELastLeafOrSelf(MENode* node);
// Number of ancestors of the node (0 for a root).
int32_t MEDepth(const MENode* node);
// Levels of the subtree: 1 for a leaf, one more per generation below it.
int32_t MEMaxDepth(const MENode* node);
// Replaces every id node of the subtree by its child, nested ids included; the node record
// itself stays in place (an id at the top takes its child's content).
void MEDropIdentityNodes(MENode* node);

// --- Wrapping builders: node X keeps its place (parent, index and every reference to the
// record); its content moves into a fresh node N, and X becomes the new operator.
// Moves X's content into a fresh node and answers it; X becomes a leaf of kind `kind`.
MENode* MEMoveContentOut(MENode* x, int32_t kind);
// X becomes "substitution" of N and a new "equal" of v and w.
void MEMakeSubstitution(MENode* x, MENode* v, MENode* w);
void MEPrependFactor(MENode* x, MENode* f);
void MEAppendFactor(MENode* x, MENode* f);
void MEMakeReciprocal(MENode* x);
void MEPrependTerm(MENode* x, MENode* t);
void MEAppendTerm(MENode* x, MENode* t);
MENode* MEMakePower(MENode* x, MENode* e);
void MEMakeQuotient(MENode* x, MENode* d);
void MENegate(MENode* x);
// X becomes `kind` with n operands: N, then n-1 new prompts.
void MEWrapWithPrompts(MENode* x, int32_t kind, int32_t n);
void MEWrapUnary(MENode* x, int32_t kind);
// X becomes `kind` of two operands: other at position i (0 or 1), N at the other.
void MEWrapBinary(MENode* x, MENode* other, int32_t i, int32_t kind);

// --- Tests of kinds used throughout the editor.
inline bool MEIsKindOf(const MENode* n, int32_t kind) { return n && n->kind == kind; }
inline bool MEIsPrompt(const MENode* n) { return MEIsKindOf(n, kMEPrompt); }
inline bool MEIsString(const MENode* n) { return MEIsKindOf(n, kMEString); }
inline bool MEIsUnquotedString(const MENode* n) { return MEIsString(n) && !n->quoted; }
// A num node without a special value.
bool MEIsPlainNumber(const MENode* n);
bool MEIsInfiniteNumber(const MENode* n);
bool MEIsNaNNumber(const MENode* n);
// The node's operator class (the structure class for kind 0).
inline MEOpClass MEClass(const MENode* n) { return MEClassOf(n->kind); }
inline bool MEIsLastChild(const MENode* n) { return n->parent && n->indexInParent == n->parent->childCount - 1; }
// An id node holding the argument of a function-like node.
bool MEIsFunctionArgument(const MENode* n);

// vl_MEExpression: the editing record of one formula (its tree and selection), the
// current expression, and caret normalisation.
#pragma once

#include "vl_MENode.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Selection kinds. start and end index children (kSelRange, inclusive), cells (kSelCells,
// inclusive, row by row) or characters (kSelText, kSelDigits: characters start..end-1; a
// caret when start == end).
enum MESelKind : int16_t {
    kSelNode = 0,        // the current node whole; on a prompt the caret stands inside it
    kSelRange = 1,       // children start..end of the current node
    kSelOperator = 2,    // the sign between operands start and start+1 of a row (and of
                         // bullet, cross, div, fract), or the sign of a prefix node
    kSelAfter = 3,       // caret just after the current node
    kSelBefore = 4,      // caret just before it
    kSelAfterFactor = 5, // caret after a factor of a times row that is not its last
    kSelCells = 6,       // the block of matrix cells with corners start and end
    kSelText = 7,        // characters of a string node's text
    kSelDigits = 8       // characters of a num node's digits
};

// One display line of a wrapped formula.
struct MELine {
    MEFixed startX = 0;
    MEFixed verticalOffset = 0;
};

// The editing record of one formula: its tree, the current node with the selection, the
// layout state and the values the client placed in it. An expression owns its tree; it is
// made by MENewExpression and freed by MEFreeExpression. Main thread only.
struct MEExpression {
    MENode* root = nullptr;
    MENode* layoutStart = nullptr; // where the next layout begins
    MENode* layoutRoot = nullptr;  // the root at the last begin-layout
    MENode* current = nullptr;
    uint8_t caretShown = 0;
    uint8_t reserved = 0;
    uint16_t laidOut = 0;          // 1 after a complete layout, 0 after any begin-layout
    int16_t kind = kSelNode;
    int16_t start = 0;
    int16_t end = 0;
    int16_t lineCount = 1;
    MEFixed baselineOffset = 0;
    // The text sizes by level (0 to 5) this expression is laid out in; a new expression
    // takes the engine's levels (MESizeOfLevel).
    std::array<MEFixed, 6> sizes{};
    MEFixed widestLine = 0;
    MEFixed wrapWidth = 10000 * kMEFixedOne;
    int16_t originV = 0;
    int16_t originH = 0;
    std::vector<MELine> lines;
    // The client's part.
    int32_t clientValue1 = 0;
    int32_t clientValue2 = 0;
    int16_t viewTop = 0, viewLeft = 0, viewBottom = 0, viewRight = 0;
    uint8_t active = 0;
    uint8_t caretVisible = 0;
    uint32_t lastBlinkTick = 0;
};

// A new expression holding one selected prompt.
MEExpression* MENewExpression();
// Frees the expression and its tree; null is ignored. When it is current, no expression
// is current afterwards.
void MEFreeExpression(MEExpression* expr);

// The expression every editing routine works on; null before any is set.
MEExpression* MEGetCurrentExpression();
void MESetCurrentExpression(MEExpression* expr);

// Makes node current with a selection kind and normalises it: a prompt is always selected
// whole; kSelAfterFactor stays only inside a times row before its last factor; a caret
// after a row or prefix node (but sqrt) moves after its last child, one before a row or
// postfix node before its first child, until it rests. Answers whether it moved.
bool MESetCaret(MENode* node, int32_t kind);
// MESetCaret with characters start..end (kSelText, kSelDigits) or children/cells.
void MESetSelection(MENode* node, int32_t kind, int32_t start, int32_t end);
void MESelectCurrentNode();
// On a current string: a text caret at 1 (unquoted text of two or more characters) or at 0
// (quoted text); a shorter unquoted text gets the caret after it.
void MEEnterString();
// Requests an undo snapshot for the next edit and selects the root whole.
void MEResetSelection();
// Marks the current expression for layout again: the layout start becomes node when the
// expression was laid out (else the root), the laid-out flag is cleared and the root's
// width, ascent and descent become 0 (vl_MELayout.h).
void MEBeginLayout(MENode* node);

// With children start..end of the current node selected (kSelRange): makes a node of the
// current node's kind holding them at position start, makes it current and selects it
// whole. A range of all children selects the current node whole instead.
void MEGroupRange();
// A parentless node of the current node's kind holding copies of the selected children.
MENode* MECopyRange();
// Puts replacement into node's place in its parent (or as the current expression's root);
// node is left parentless, not freed.
void MEReplaceInParent(MENode* node, MENode* replacement);

// Characters of a UTF-8 text, and the byte offset of character i (clamped).
int32_t MECharCount(const std::string& text);
size_t MEByteOffset(const std::string& text, int32_t i);

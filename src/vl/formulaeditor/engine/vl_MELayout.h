// vl_MELayout: laying a formula out as mathematics: the layout parameters, the driver with
// its level, parenthesis and measure passes, line breaking and the line table through which
// every drawing call is mapped.
#pragma once

#include "vl_MENode.h"

#include <cstdint>

struct MEExpression;

// The layout parameters every handler reads: seventeen numbers and the flags after them.
// Spacing numbers are per mille of the current size, applied through the units HU and VU
// (vl_MEPrimitives.h); numbers 11 to 16 are percentages. One engine-wide record.
struct MELayoutParameters {
    // 0 fraction bar clearance and derivative operators; 1 gap between the rows of "atop";
    // 2 gap between the items of "list"; 3 accent spacing and the overline gap; 4 matrix
    // row gap, bracket clearance; 5 matrix column gap; 6 gap beside an infix glyph; 7 gap
    // around "=" in "list" and "atop", alignment, prefix gap; 8 gap around "=" elsewhere;
    // 9 sign spacing; 10 bracket arm length; 11 and 12 the exponent's rise (share of the
    // base's ascent and of the exponent's extent); 13 and 14 the script shift (share of the
    // base's height and of the scripts' extent); 15 and 16 horizontal and vertical unit scale.
    int16_t p[17] = {100, 500, 2000, 100, 200, 200, 250, 500, 333, 150, 400, 75, 85, 50, 75, 100, 100};
    uint8_t symbolsMayBeItalic = 1;
    uint8_t symbolsMayBeBold = 1;
    uint8_t functionNamesItalic = 0;
    uint8_t lettersItalic = 0;
    uint8_t italicFDescends = 0;
    uint8_t significantDigits = 8;
};
MELayoutParameters& MEGetLayoutParameters();
// Back to the defaults above.
void MEResetLayoutParameters();

// The largest extent (width, ascent, descent, offset) a laid-out node keeps: 2048 points.
// What a formula needs beyond it is cut there, and drawing shows what fits. User spaces and
// nudges are kept within kMEMaxUserSpace, explicit text sizes within 1 .. kMEMaxTextSize
// points, when the expression is laid out; its tree is not changed otherwise.
constexpr MEFixed kMEMaxExtent = 2048 * kMEFixedOne;
constexpr MEFixed kMEMaxUserSpace = 500 * kMEFixedOne;
constexpr int32_t kMEMaxTextSize = 200;

// --- The driver. All of these work on the current expression (MEGetCurrentExpression).
// Lays the current expression out completely: break candidates, numbers, automatic
// parentheses (the tree gains "id" nodes where precedence needs them), levels, the measure
// pass, positions and line breaking; sets the laid-out flag. Iterates: no depth of tree
// overflows the stack.
void MELayoutExpression();
// Begin-layout variants (MEBeginLayout, vl_MEExpression.h): at the current node, at the
// root, and at the current node's grandparent (its parent when it has no grandparent, the
// node itself at the root).
void MEBeginLayoutAtCurrent();
void MEBeginLayoutAtRoot();
void MEBeginLayoutAtGrandparent();
// When set, a current node that automatic parentheses wrap moves to the new id's operand
// (the editor's entry points ask for it); off by default.
void MESetParensMoveCurrent(bool moves);

// The passes (used by the driver; public for tests).
void MEAssignLevels(MENode* root);
void MEInsertAutoParens(MENode* root);
void MEMarkForcedBreaks();
// Clears the forced break of every node of the subtree; with a range selection of the
// current node as node, of the selected children's subtrees.
void MEClearForcedBreaks(MENode* node);
void MEMeasureTree(MENode* node);
// Draws node's subtree and the rest of the tree after it (postorder from its first leaf).
void MEDrawTree(MENode* node);
// The text font and face of a text leaf: its font, its explicit size, bold for its weight,
// italic for slant 2.
void MESetLeafTextStyle(const MENode* node);

// --- Lines. The table starts with one line at x 0; MEBreakLines fills it, at most
// kMEMaxLines lines (a formula that needs more shows its rest on the last line).
constexpr int32_t kMEMaxLines = 1000;
void MEBreakLines();
// Inserts a line starting at layout x (kept in order of start); answers its index, or -1
// when a line starts there already, x is not positive or the table is full.
int32_t MEInsertLineBreak(MEFixed x);

// Layout points: (x, y) in Fixed.
struct MEPoint {
    MEFixed x = 0, y = 0;
};
// Pen moves and lines in layout coordinates, mapped through the line table.
void MEMoveTo(MEFixed x, MEFixed y);
void MELineTo(MEFixed x, MEFixed y);
// A layout point in the wrapped display, and a display point back in layout coordinates.
MEPoint MEMapPointToLine(MEPoint point);
MEPoint MEMapPointFromLine(MEPoint point);
// The index of the line holding layout x (the last line whose start is not beyond it).
int32_t MELineOfX(MEFixed x);

// The root's descent plus ascent times the line count; the wrap width when the line count
// is not positive, else the widest line (the root's width on one line).
MEFixed MEExpressionHeight(const MEExpression* expr);
MEFixed MEExpressionWidth(const MEExpression* expr);

// Sets an expression's sizes by level as SetSizeLevels does for the engine: levels 0 and 1
// a, level 2 b, level 3 c, levels 4 and 5 d (whole points, at least 1).
void MESetExpressionSizes(MEExpression* expr, int32_t a, int32_t b, int32_t c, int32_t d);

// vl_MEHitTest: the drawn side of the selection (node and selection boxes, the caret line,
// the highlight) and pointer hit testing: the node and character under a point, clicks and
// drag selection.
#pragma once

#include "vl_MELayout.h"

#include <cstdint>

// A box in layout coordinates: {top, left, bottom, right}; empty when not wider and taller
// than nothing.
struct MEBox {
    MEFixed top = 0, left = 0, bottom = 0, right = 0;
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Holds(MEPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool operator==(const MEBox&) const = default;
};

// All of these work on the current expression, laid out (MELayoutExpression).

// The box of a node: its own extent without the user spaces beside it.
MEBox MEGetNodeBox(const MENode* node);
// The selection's box, and a second one (empty otherwise) for a function whose exponent
// stands between its name and its argument, or a derivative applied to a variable.
void MEGetSelectionBox(MEBox& box1, MEBox& box2);
// The caret line: x and its vertical extent. False, with nothing changed, when the
// selection has no caret.
bool MEGetCaretPosition(MEFixed& x, MEFixed& bottom, MEFixed& top);
// Whether the selection is drawn as a highlight rather than as a caret.
bool MEHasHighlight();
// Whether a selected prompt shows the caret (set when an expression opens and before each
// key command); while it does, a selected prompt has no highlight.
bool MEPromptsShowCaret();
void MESetPromptsShowCaret(bool shows);
// Highlights the selection's boxes when the expression is laid out and has a highlight.
void MEDrawSelection();
// Highlights one box through the line table: one rectangle on one line, three bands across
// lines.
void MEHiliteBox(const MEBox& box);
// Clamps a platform point (pixels) into the formula's rectangle: a coordinate at or before
// its first edge becomes that edge, one at or beyond its far edge the far edge minus 1.
void MEClampPointToView(int32_t& h, int32_t& v);
// The formula's rectangle in platform pixels: the drawing origin and the expression's
// width and height.
void FormulaRect(int32_t& top, int32_t& left, int32_t& bottom, int32_t& right);

// --- Hit testing. Points are display points (the wrapped display, relative to where layout
// (0, 0) is drawn), in Fixed; each is mapped into layout coordinates first.
void MESetClickAnchor(MEPoint layoutPoint);
void MESetMovePoint(MEPoint layoutPoint);
// The deepest node under a layout point, from node down; in the gaps of a row, the nearer
// operand (the row itself right of every operand).
MENode* MENodeAtPoint(MENode* node, MEPoint layoutPoint);
// The character position in a number's or string's text nearest to layout x; for a quoted
// string -1 well left of the text and length + 1 well right of it.
int32_t MECharOffsetAt(MEFixed x, const MENode* node);
// A click: the caret before or after the node under the point, into a number's or
// string's text, a prompt or a function's name selected. Requests an undo snapshot and
// becomes the click anchor.
void MEClickAt(MEPoint point);
// A drag to the point, from the click anchor (fromAnchor) or from the current selection:
// the smallest structure holding both ends is selected. Redraws when the selection changed.
// Answers the selection kind.
int32_t MEDragTo(MEPoint point, bool fromAnchor);
// Dragging a selected operand sideways: 12 points beyond the last move point moves it one
// place (the algebra's move commands). Answers whether it moved.
bool MEDragMoveOperand(MEPoint point);
// Shift-arrows: extend the selection by one step as a drag to the moved caret would.
void MEExtendLeft();
void MEExtendRight();
// A double click: a click at the point, then a number or a name is selected whole, a quoted
// string's characters all, anything else by a drag one point to the right.
void MESelectWordAt(MEPoint point);

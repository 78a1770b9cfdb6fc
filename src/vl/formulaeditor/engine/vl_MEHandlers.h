// vl_MEHandlers: the layout-and-drawing handlers of the element kinds and the placement
// helpers they share. Internal to the engine.
#pragma once

#include "vl_MELayout.h"
#include "vl_MENode.h"
#include "vl_MEPrimitives.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

// A handler measures (action 0) or draws (action 1) one node. Measuring sets the node's
// width, ascent, descent and onBaseline from its children's boxes (already measured) and
// each child's dx and dy; drawing paints the node's own glyphs and lines at its absolute
// left and bottom through MEMoveTo and MELineTo. The driver selects the symbol font, the
// size of the node's level, the plain face and black ink before each call.
enum MEAction : int32_t { kMEMeasure = 0, kMEDraw = 1 };
using MEHandler = void (*)(MENode* node, int32_t action);

// The handler of a kind (every kind of the table has one).
MEHandler MEHandlerOf(int32_t kind);

// --- Units of the current size.
inline MEFixed S() { return CurrentSize(); }
inline MEFixed U() { return MEUnit(); }
inline MEFixed HU() { return MEHorizontalUnit(); }
inline MEFixed VU() { return MEVerticalUnit(); }
inline MEFixed LW() { return MELineWidth(); }
inline int32_t P(int32_t i) { return MEGetLayoutParameters().p[i]; }
// A sum or product kept within the layout's extent, so that no handler overflows.
inline MEFixed MEClampFixed(int64_t v)
{
    return static_cast<MEFixed>(std::clamp<int64_t>(v, -int64_t{kMEMaxExtent}, int64_t{kMEMaxExtent}));
}
// The juxtaposition gap: HU x 59 from 9 points up, HU x 77 below.
inline MEFixed MEJuxtapositionGap() { return S() < 9 * kMEFixedOne ? HU() * 77 : HU() * 59; }

// The math axis: (S x 268) >> 10 above the baseline.
MEFixed AxisHeight();
// A child's extent measured from the baseline of a row of baseline boxes: an axis box is
// raised by the axis height.
struct MEExtent {
    MEFixed above = 0, below = 0;
    MEFixed Total() const { return above + below; }
};
MEExtent ChildExtent(const MENode* child);
// Running maxima of extents over a handler's operands.
struct MERunningMax {
    MEFixed below = 0, above = 0;
    MEExtent Add(const MENode* child)
    {
        const MEExtent e = ChildExtent(child);
        below = std::max(below, e.below);
        above = std::max(above, e.above);
        return e;
    }
};
MEFixed ScriptShift(MEFixed baseHeight, MEFixed scriptExtent);
MEFixed ExponentRise(MEFixed baseAscent, MEFixed exponentExtent);
void PlaceAfterPrefix(MENode* node, MEFixed prefixWidth);
void PlaceAfterPrefixAtom(MENode* node, MEFixed prefixWidth);
void PlaceSingleChild(MENode* node, MEFixed dxChild, MEFixed extraAbove, MEFixed extraRight, MEFixed drop);
MEFixed EqualsSignRight(const MENode* node);
MEFixed RightSideLeft(const MENode* node);
// The node's baseline in layout coordinates: bottom - descent.
inline MEFixed Baseline(const MENode* n) { return n->bottom - n->descent; }
// A node's total height.
inline MEFixed Extent(const MENode* n) { return n->ascent + n->descent; }

// --- Glyphs of the operator table: selects the row's glyph font (1 the text font, 0 the
// symbol font) and answers its character mapped by the client (locale separators).
char32_t MESelectRowGlyph(int32_t kind);
// A glyph character mapped by the client's character hook.
char32_t MEMapGlyph(char32_t c);
// Text of a word measured and drawn in the current font.
MEFixed WordWidth(std::string_view word);
void DrawWordAt(std::string_view word, MEFixed x, MEFixed y);
void DrawGlyphAt(char32_t c, MEFixed x, MEFixed y);
// The font size of another level of the current expression.
MEFixed MELevelSize(int32_t level);
// Whether the drawing is for printing (prompts are not drawn then).
bool MEIsPrinting();
void MESetPrinting(bool printing);

// The client's colours.
MERGB MEFunctionNameColour();

// The infix layout of a row (also "over" and "power" when they are too wide, with their own
// glyph): measures or draws with the given glyph in the given glyph font.
void MELayoutInfix(MENode* node, int32_t action, int32_t glyphKind);

// The stretchable left brace from the symbol font's pieces: covering from y - above - S/2
// to y + below - S/2 at x.
void MEDrawLeftBrace(MEFixed x, MEFixed y, MEFixed above, MEFixed below);

// --- The handlers (the kinds they serve are in MEHandlerOf).
void HandleNumber(MENode* node, int32_t action);
void HandlePrompt(MENode* node, int32_t action);
void HandleCharacter(MENode* node, int32_t action);
void HandleString(MENode* node, int32_t action);
void HandleInfix(MENode* node, int32_t action);
void HandlePrefixGlyph(MENode* node, int32_t action);
void HandleSign(MENode* node, int32_t action);
void HandlePostfixGlyph(MENode* node, int32_t action);
void HandleAsterisk(MENode* node, int32_t action);
void HandleDagger(MENode* node, int32_t action);
void HandleFraction(MENode* node, int32_t action);
void HandleAtop(MENode* node, int32_t action);
void HandlePower(MENode* node, int32_t action);
void HandleScientific(MENode* node, int32_t action);
void HandleApply(MENode* node, int32_t action);
void HandleBracketPair(MENode* node, int32_t action);
void HandleBraket(MENode* node, int32_t action);
void HandleIndexes(MENode* node, int32_t action);
void HandleChem(MENode* node, int32_t action);
void HandleTensor(MENode* node, int32_t action);
void HandleMatrix(MENode* node, int32_t action);
void HandleParenthesis(MENode* node, int32_t action);
void HandleAbs(MENode* node, int32_t action);
void HandleNorm(MENode* node, int32_t action);
void HandleFloor(MENode* node, int32_t action);
void HandleCeiling(MENode* node, int32_t action);
void HandleAngleBrackets(MENode* node, int32_t action);
void HandleBra(MENode* node, int32_t action);
void HandleKet(MENode* node, int32_t action);
void HandleOverline(MENode* node, int32_t action);
void HandleUpBrace(MENode* node, int32_t action);
void HandleDownBrace(MENode* node, int32_t action);
void HandleNamedFunction(MENode* node, int32_t action);
void HandleCustomFunction(MENode* node, int32_t action);
void HandleLog(MENode* node, int32_t action);
void HandleLimit(MENode* node, int32_t action);
void HandleRoot(MENode* node, int32_t action);
void HandleGradient(MENode* node, int32_t action);
void HandleLaplacian(MENode* node, int32_t action);
void HandleBox(MENode* node, int32_t action);
void HandleDerivative(MENode* node, int32_t action);
void HandleBigOperator(MENode* node, int32_t action);
void HandleSubstitution(MENode* node, int32_t action);
void HandleIf(MENode* node, int32_t action);
void HandleSwitch(MENode* node, int32_t action);

// Whether the kind is drawn by HandleNamedFunction, or by HandleCustomFunction.
bool MEHasNamedFunctionHandler(int32_t kind);
bool MEHasCustomFunctionHandler(int32_t kind);

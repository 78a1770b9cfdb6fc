// vl_UFormulaDrawing: formulas shown laid out as mathematics on graphics contexts.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"

#include <cstdint>
#include <optional>

class qel_CGraphicsContext;
class vl_CFormula;
struct MEExpression;

namespace vl_UFormulaDrawing {

// Where a laid-out formula goes in its rectangle, and at what text size.
struct SPlacement {
    int32_t textSize = 12;
    // 0 left, 1 centred, 2 right; 0 top, 1 middle, 2 bottom.
    int32_t horizontal = 0;
    int32_t vertical = 1;
    // Fill the rectangle with white first.
    bool fillWhite = false;
};

// An expression's sizes by level for text of the given size (in pixels): its own size for
// the formula, two thirds (at least 8) for scripts, half (at least 7) for second scripts,
// four thirds for big operators.
void SetSizesForText(MEExpression* expr, int32_t textSize);

// The formula's size laid out at the text size, in pixels. Nothing (std::nullopt) when the
// formula is empty, its stored text could not be read, or the program has no formula port
// (MEPortFactory): then only its text can be shown.
std::optional<qel_CPoint> MeasureFormula(const vl_CFormula& formula, int32_t textSize);

// Draws the formula laid out in the rectangle (drawing coordinates of the context), clipped
// to it: what does not fit is cut, nothing is drawn outside. The formula itself is not
// changed: a copy of its tree is laid out (with the automatic parentheses), its names shown
// in its namespace's colours. Answers false, having drawn nothing, when it cannot draw (as
// MeasureFormula, or no port behind the context): the caller then shows the text.
bool DrawFormulaInRect(qel_CGraphicsContext& context, const vl_CFormula& formula, const qel_CRect& rect,
    const SPlacement& placement = SPlacement());

} // namespace vl_UFormulaDrawing

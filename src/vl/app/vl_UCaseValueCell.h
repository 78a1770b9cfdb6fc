// vl_UCaseValueCell: how every table draws a cell holding a case value: the value's text,
// then its unit in the units colour, cut to the cell, aligned by kind and coloured by the
// value's state.
#pragma once

#include "qel_CColor.h"
#include "qel_CRect.h"

class qel_CGraphicsContext;
class vl_CCellTextProperties;
class vl_CDataElement;

namespace vl_UCaseValueCell {

// The colour of a missing or failed number (red), and of the unit after a value (green).
inline constexpr qel_CColor kMissingValueColor = qel_CColor::From8Bit(255, 0, 0);
inline constexpr qel_CColor kUnitsColor = qel_CColor::From8Bit(0, 128, 0);

// Draws value in cell, formatted with properties (the attribute's number format and
// units), in the default text font. Texts sit 3 units in from the left, numbers 3 in from
// the right when numbersRight; a text that does not fit ends with an ellipsis, and then its
// unit is left out. The value is red when it is a missing or failed number, else magenta
// when not accepted (a value its attribute cannot hold), else on light grey when
// isComputed (a formula's value); the unit is green, on light grey when computed. In a
// cell tall enough for one and a half lines, a number sits at the top and a text wraps
// inside the cell, uncut. Selected cells (isSelected, not when printing) draw in colours
// that stand out on the highlight. Nothing is drawn outside the canvas's clip.
void DrawCellValueAndUnits(qel_CGraphicsContext& context, const vl_CDataElement& value,
                           const vl_CCellTextProperties& properties, const qel_CRect& cell, bool isComputed,
                           bool isSelected, bool accepted, bool numbersRight);

} // namespace vl_UCaseValueCell

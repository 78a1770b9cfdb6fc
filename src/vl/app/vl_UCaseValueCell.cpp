/*
 * Draws one case value, with its unit if there is room, into a cell rectangle. The formatted texts
 * are first laid out by alignment and anchor, then the pen is chosen from the state of the value.
 * The unit is drawn before the value because its width moves the anchor of a right-aligned value.
 * A value that has to be shortened is drawn without its unit.
 */
#include "vl_UCaseValueCell.h"

#include "qel_CCanvas.h"
#include "qel_CDrawingStateSaver.h"
#include "qel_CGraphicsContext.h"
#include "qel_CGraphicsPort.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CTextAlignment.h"
#include "qel_StandardColors.h"
#include "qel_UTextLines.h"
#include "vl_CCellTextProperties.h"
#include "vl_CDataElement.h"

#include <cmath>

namespace {

// The metrics of the font, measured without any window.
qel_CFontMetrics MeasureFont(const qel_CTextStyle& font)
{
    qel_CGraphicsContext context(qel_CTemporaryCanvas::GetShared());
    // The saver lives until the metrics have been read, so they are taken under the state it was
    // built with.
    const qel_CDrawingStateSaver saver(context, font);
    return context.GetPort()->GetFontMetrics();
}

// On a selected cell the text takes the colour that stands out against the highlight.
void ApplySelection(const qel_CGraphicsContext& context, bool isSelected, qel_CColor& colour)
{
    // Printed cells keep their own colour even when selected.
    if (isSelected && !context.IsPrinting()) {
        colour = PickContrastColor(GetColorScheme(), colour);
    }
}

} // namespace

void vl_UCaseValueCell::DrawCellValueAndUnits(qel_CGraphicsContext& context, const vl_CDataElement& value,
                                              const vl_CCellTextProperties& properties, const qel_CRect& cell,
                                              bool isComputed, bool isSelected, bool accepted, bool numbersRight)
{
    qel_CString valueText;
    qel_CString unitText;
    value.FormatValueAndUnit(properties, valueText, unitText);

    const qel_CTextStyle font = GetDefaultTextFont();
    const qel_CFontMetrics metrics = MeasureFont(font);
    // With a font height of 16 the cell must be at least 1.5 * 16 + 6 = 30 high.
    const bool tall = cell.GetHeight() - 6.0 >= 1.5 * metrics.GetHeight();

    qel_CPoint anchor = cell.GetCenter();
    int32_t horizontal = kAlignLeft;
    int32_t vertical = kAlignMiddle;
    if (value.IsNumeric()) {
        if (numbersRight) {
            horizontal = kAlignRight;
        }
        if (tall) {
            anchor.y = cell.top + 1.0;
            vertical = kAlignTop;
        }
    }
    const qel_CTextAlignment alignment(horizontal, vertical);
    const bool left = horizontal == kAlignLeft;
    // In a cell from 10 to 110 the anchor is 13 on the left or 107 on the right, and 94 remains
    // for the text.
    anchor.x = left ? cell.left + 3.0 : cell.right - 3.0;
    const double available = cell.right - cell.left - 6.0;

    const qel_STextDrawingStyle& style = GetDefaultTextStyle();
    const qel_CPenColors& computedPen = style.pens[2];
    qel_CPenColors pen = HighlightPenColors;
    // The first case that applies wins: a missing number is shown as such even when it is also
    // computed or not accepted.
    if (value.IsNumeric() && std::isnan(value.GetReal())) {
        pen.foreground = kMissingValueColor;
    } else if (!accepted) {
        pen = style.pens[3];
    } else if (isComputed) {
        pen = computedPen;
    }
    ApplySelection(context, isSelected, pen.foreground);

    // Truncation changes valueText in place; the copy shows whether anything was cut and supplies
    // the full text for the box below.
    const qel_CString wholeText = valueText;
    qel_UTextUtilities::TruncateTextToWidth(context, available, font, valueText);
    const bool shortened = valueText != wholeText;

    if (!unitText.empty() && !shortened) {
        const double valueWidth = qel_CGraphicsContext::MeasureStringOffscreen(valueText, font).x;
        qel_CString unit = " ";
        unit += unitText;
        // The unit, with its leading space, gets only the width the value leaves over.
        qel_UTextUtilities::TruncateTextToWidth(context, available - valueWidth, font, unit);
        const double unitWidth = qel_CGraphicsContext::MeasureStringOffscreen(unit, font).x;
        if (left) {
            anchor.x += valueWidth;
        }
        qel_CPenColors unitPen = HighlightPenColors;
        unitPen.foreground = kUnitsColor;
        if (isComputed) {
            unitPen.background = computedPen.background;
        }
        ApplySelection(context, isSelected, unitPen.foreground);
        context.DrawString(unit, anchor, font, alignment, kDrawFrame, unitPen);
        if (left) {
            // The anchor was moved past the value for the unit and now returns to the left edge.
            // On the right, the value ends where the unit begins: with an anchor of 107 and a unit
            // 20 wide, at 87.
            anchor.x = cell.left + 3.0;
        } else {
            anchor.x -= unitWidth;
        }
    }

    // A string in a tall cell is drawn uncut in the inset box, so neither the anchor nor the
    // shortened text matters for it.
    if (tall && value.IsString()) {
        qel_CRect box = cell;
        box.Inset(3.0, 3.0, 3.0, 3.0);
        // A descent of 4.6 is cut to 4 and moves the top down by 2.
        box.top += std::trunc(metrics.GetDescent()) - 2.0;
        if (isSelected && !context.IsPrinting()) {
            pen.background = GetColorScheme().GetHiliteColor();
        }
        context.DrawStringInBox(wholeText, box, font, alignment, kDrawFrame, pen);
    } else {
        context.DrawString(valueText, anchor, font, alignment, kDrawFrame, pen);
    }
}

/*
 * Turns each request into a local expression that ends with the call, so no text layout is kept
 * between measurements.
 */
#include "qel_CMFSTextMeasurer.h"

#include "qel_CMFSExpression.h"
#include "qel_CMFSExpressionShape.h"

qel_CPoint qel_CMFSTextMeasurer::MeasureStyledText(const qel_CString& text, const qel_CTextStyle& style,
                                                   double width) const
{
    qel_CMFSExpression expression;
    expression.ConstructFromText(text);
    expression.SetWrapWidth(width, 0);
    return MeasureMFSExpression(expression, style);
}

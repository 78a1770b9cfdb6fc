// qel_CMFSExpressionShape: styled math text measured and drawn with the framework's
// graphics contexts, and the located shape that draws an expression.
#pragma once

#include "qel_CLocatedShape.h"
#include "qel_CMFSExpression.h"
#include "qel_CTextStyle.h"

class qel_CGraphicsContext;

// The size of the expression laid out on the context's port, divided by the context's
// scale on each axis.
qel_CPoint MeasureMFSExpressionOn(qel_CGraphicsContext& context, qel_CMFSExpression& expression, const qel_SMFSStyle& style);
// The same on the shared measuring canvas.
qel_CPoint MeasureMFSExpressionWithStyle(qel_CMFSExpression& expression, const qel_SMFSStyle& style);
qel_CPoint MeasureMFSExpression(qel_CMFSExpression& expression, const qel_CTextStyle& style);
// Draws the expression with the anchor point (drawing coordinates, mapped by the context)
// at the edge or centre the code names (see qel_CMFSExpression::GetAnchoredOrigin). On
// print and picture canvases the text is laid out again there with wrapping off, and
// marked for layout again afterwards, so that the screen lays it out for itself.
void DrawMFSExpressionWithStyle(qel_CGraphicsContext& context, qel_CMFSExpression& expression,
                                const qel_CPoint& anchor, const qel_SMFSStyle& style, int16_t code);
void DrawMFSExpression(qel_CGraphicsContext& context, qel_CMFSExpression& expression, const qel_CPoint& anchor,
                       const qel_CTextStyle& style, int16_t code);

// A shape that draws its own copy of an expression at a point with a text style.
class qel_CMFSExpressionShape : public qel_CLocatedShape {
public:
    qel_CMFSExpressionShape(const qel_CMFSExpression& expression, const qel_CPoint& location,
                            const qel_CTextStyle& style, int32_t alignment);

    qel_CPoint GetSize() const override;
    qel_CPoint GetSizeIn(qel_CGraphicsContext& context) const override;
    qel_CRect GetBoundsIn(qel_CGraphicsContext& context) const override;
    void Draw(qel_CGraphicsContext& context) override;

private:
    mutable qel_CMFSExpression mExpression;
    qel_CTextStyle mStyle;
};

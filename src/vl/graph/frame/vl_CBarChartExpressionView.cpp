/*
 * Draws the label by handing the formula to the inherited DrawFormula at half the view's height.
 */
#include "vl_CBarChartExpressionView.h"

double vl_CBarChartExpressionView::DrawLabel(qel_CGraphicsContext& context, double x)
{
    return DrawFormula(context, x, GetSize().y / 2);
}

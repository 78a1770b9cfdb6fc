// vl_CBarChartExpressionView: the expression view of a bar chart's bar formula.
#pragma once

#include "vl_CPlottedFormulaExprView.h"

// The bar formula alone, vertically centred: its text, or "<new formula>" for an empty
// one, in the colour of its place in the plot's formula list. No swatch and
// no value: the bars show what the formula gives. A double click edits the formula as for
// every plotted formula. Main thread.
class vl_CBarChartExpressionView : public vl_CPlottedFormulaExprView {
public:
    using vl_CPlottedFormulaExprView::vl_CPlottedFormulaExprView;

    double DrawLabel(qel_CGraphicsContext& context, double x) override;
    qel_CPoint GetLabelSize() override { return MeasureText(GetFormulaText()); }
};

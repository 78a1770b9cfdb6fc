// vl_CPlotWrapperView: the plot area of a graph view, which holds one plot view per plot,
// all of its size.
#pragma once

#include "vl_CGraphDroppableView.h"

#include <cstdint>

class vl_CPlotView;

// Its subviews are the plot views (owned through the subview list). A drop on the plot
// area sets the legend attribute (placement 2) when the first plot takes legend drops.
// Main thread.
class vl_CPlotWrapperView : public vl_CGraphDroppableView {
public:
    vl_CPlotWrapperView(qel_CSuperView* superView, const qel_CRect& frame);

    // Every plot view takes the same size.
    void SetSize(const qel_CPoint& size) override;
    // The plot views' backgrounds, beneath their own drawing.
    void Draw(qel_CCanvas& canvas) override;
    int32_t GetPlacement() const override { return 2; }
    bool AcceptsAttributeDrops() const override;

    vl_CPlotView* GetPlotView(int32_t index) const;
    int32_t CountPlotViews() const;
};

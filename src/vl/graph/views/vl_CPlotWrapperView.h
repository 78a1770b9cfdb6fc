// vl_CPlotWrapperView: the plot area of a graph view, which holds one plot view per plot,
// all of its size.
#pragma once

#include "vl_CGraphDroppableView.h"

#include <cstdint>

class vl_CGraphLayout;
class vl_CPlotView;

// Its subviews are the plot views (owned through the subview list). A drop on the plot
// area sets the legend attribute (placement 2) when the first plot takes legend drops.
// Main thread.
class vl_CPlotWrapperView : public vl_CGraphDroppableView {
public:
    vl_CPlotWrapperView(qel_CSuperView* superView, const qel_CRect& frame);

    // Every plot view takes the same size.
    void SetSize(const qel_CPoint& size) override;
    // The plot views' backgrounds, then the layout's background picture (or bitmap) when
    // the first plot view is bound to a layout that has one, beneath the plots' drawing.
    void Draw(qel_CCanvas& canvas) override;
    // The layout's background into the wrapper's frame; while the background is locked,
    // the sides of its data rectangle are placed by the first plot view's numeric axis
    // views (left and right horizontally, top and bottom vertically); a side whose axis is
    // not numeric, or whose bound is not a number, keeps the frame's. Nothing without a
    // background.
    void DrawBackgroundImage(qel_CCanvas& canvas, const vl_CGraphLayout& layout);
    // Where DrawBackgroundImage draws, in local coordinates.
    qel_CRect GetBackgroundRect(const vl_CGraphLayout& layout) const;
    int32_t GetPlacement() const override { return 2; }
    bool AcceptsAttributeDrops() const override;

    vl_CPlotView* GetPlotView(int32_t index) const;
    int32_t CountPlotViews() const;
};

/*
 * Passes size and drawing down from the plot area to the plot views stacked in it. GetPlotView is
 * the checked way in, and both Draw and AcceptsAttributeDrops go through it, so they cope with an
 * area that holds no plot yet.
 */
#include "vl_CPlotWrapperView.h"

#include "vl_CPlotView.h"

vl_CPlotWrapperView::vl_CPlotWrapperView(qel_CSuperView* superView, const qel_CRect& frame)
    : vl_CGraphDroppableView(superView, frame)
{
    // The graph view lays the plot area out itself.
    SetBinding(0x35);
}

void vl_CPlotWrapperView::SetSize(const qel_CPoint& size)
{
    vl_CGraphDroppableView::SetSize(size);
    for (size_t i = 0; i < CountSubviews(); ++i)
        GetSubview(i)->SetSize(size);
}

void vl_CPlotWrapperView::Draw(qel_CCanvas& canvas)
{
    for (int32_t i = 0; i < CountPlotViews(); ++i)
        if (vl_CPlotView* view = GetPlotView(i))
            view->DrawBackground(canvas);
}

bool vl_CPlotWrapperView::AcceptsAttributeDrops() const
{
    const vl_CPlotView* first = GetPlotView(0);
    return first != nullptr && first->AcceptsLegendDrop();
}

vl_CPlotView* vl_CPlotWrapperView::GetPlotView(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= CountSubviews())
        return nullptr;
    // The count covers every subview, so a valid index can still give null here, when that subview
    // is not a plot view.
    return dynamic_cast<vl_CPlotView*>(GetSubview(static_cast<size_t>(index)));
}

int32_t vl_CPlotWrapperView::CountPlotViews() const { return static_cast<int32_t>(CountSubviews()); }

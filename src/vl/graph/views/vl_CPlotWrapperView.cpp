/*
 * Holds the plot views of a graph in one shared area and paints what lies behind them. Plot views
 * are found among the subviews by index, and resizing the area resizes them with it. Drawing runs
 * each plot's background first, then one background picture or bitmap taken from the graph layout
 * of the plot view at index 0. That same view's axis views place the image when the layout locks
 * it to axis values.
 */
#include "vl_CPlotWrapperView.h"

#include "qel_CGraphicsContext.h"
#include "qel_CGraphicsPort.h"
#include "qel_CPen.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CPicture.h"
#include "qel_CViewContext.h"
#include "vl_CCellAxisView.h"
#include "vl_CGraphLayout.h"
#include "vl_CPlotView.h"

#include <cmath>

namespace {

// The pixel of a locked side through the axis view, when it is numeric; else the frame's.
double PlaceSide(vl_CAxisView* axis, double value, double frameSide)
{
    // The cast gives null for a null axis too, so the test below stops before axis is
    // dereferenced.
    auto* cells = dynamic_cast<vl_CCellAxisView*>(axis);
    if (cells == nullptr || !axis->IsNumericAxis() || !std::isfinite(value))
        return frameSide;
    const double pixel = cells->ValueToPixel(value);
    return std::isfinite(pixel) ? pixel : frameSide;
}

} // namespace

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
    // The count covers all subviews, so GetPlotView answers null for one that is no plot view.
    for (int32_t i = 0; i < CountPlotViews(); ++i)
        if (vl_CPlotView* view = GetPlotView(i))
            view->DrawBackground(canvas);
    if (vl_CPlotView* first = GetPlotView(0))
        if (const vl_CGraphLayout* layout = first->GetGraphLayout())
            DrawBackgroundImage(canvas, *layout);
}

qel_CRect vl_CPlotWrapperView::GetBackgroundRect(const vl_CGraphLayout& layout) const
{
    qel_CRect rect = GetLocalBounds();
    vl_CPlotView* first = GetPlotView(0);
    if (!layout.IsBackgroundLocked() || first == nullptr)
        return rect;
    const vl_SBackgroundBounds& bounds = layout.GetBackgroundBounds();
    // These are axis indices, not plot positions: 0 stays horizontal even when the plot is
    // transposed.
    vl_CAxisView* across = first->GetAxisView(0);
    vl_CAxisView* up = first->GetAxisView(1);
    const qel_CRect frame = rect;
    // Each side falls back on its own: in a frame from 0 to 400, a left bound at pixel 50 and a
    // non-finite right bound give 50 to 400.
    rect.left = PlaceSide(across, bounds.left, frame.left);
    rect.right = PlaceSide(across, bounds.right, frame.right);
    rect.top = PlaceSide(up, bounds.top, frame.top);
    rect.bottom = PlaceSide(up, bounds.bottom, frame.bottom);
    return rect;
}

void vl_CPlotWrapperView::DrawBackgroundImage(qel_CCanvas& canvas, const vl_CGraphLayout& layout)
{
    const qel_CPicture* picture = layout.GetBackgroundPicture();
    const qel_COffscreenBitmap* image = layout.GetBackgroundImage();
    const bool hasPicture = picture != nullptr && picture->HasPicture();
    if (!hasPicture && image == nullptr)
        return;
    const qel_CRect target = GetBackgroundRect(layout);
    // Written as negated comparisons so that a NaN side is rejected along with empty and reversed
    // rectangles.
    if (!(target.right > target.left) || !(target.bottom > target.top))
        return;
    // The context clips to the visible frame: a locked picture zoomed past the plot area
    // is cut there.
    qel_CViewContext context(canvas, *this);
    if (hasPicture) {
        context.DrawPicture(*picture, target);
    } else if (qel_CGraphicsPort* port = context.GetPort()) {
        // image cannot be null here: without a picture, the early return above has ruled that out.
        const qel_CGraphicsPort& source = image->GetPort();
        port->CopyBits(source, source.GetBounds(), context.MapRect(target).ToMacRect(), kTransferCopy);
    }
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
    return dynamic_cast<vl_CPlotView*>(GetSubview(static_cast<size_t>(index)));
}

int32_t vl_CPlotWrapperView::CountPlotViews() const { return static_cast<int32_t>(CountSubviews()); }

/*
 * Lays the shown subviews end to end and reports their total size upwards. Changes to a subview
 * run StackSubviews and then UpdateExtent, both of which read the subviews' preferred sizes. A
 * flag keeps a pass from starting again inside itself, while UpdateExtent still runs for such
 * nested calls.
 */
#include "qel_CStackingSuperView.h"

#include <algorithm>

qel_CStackingSuperView::qel_CStackingSuperView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                               bool leftToRight)
    : qel_CSuperView(superView, frame, viewId), mLeftToRight(leftToRight)
{
    SetRefreshAllOnResize(false);
}

void qel_CStackingSuperView::StackSubviews()
{
    // Setting a subview's frame can change its extent, which asks for a restack: the one
    // running places it anyway.
    if (mStacking)
        return;
    mStacking = true;
    const qel_CPoint size = GetSize();
    double x = 0.0;
    double y = 0.0;
    for (size_t i = 0; i < CountSubviews(); ++i) {
        qel_CView* view = GetSubview(i);
        // Set on hidden subviews too, so that they have the binding by the time they are shown.
        view->SetBinding(0x35);
        if (!view->IsShown())
            continue;
        const qel_CPoint extent = view->GetPreferredSize();
        // In a top-to-bottom stack 100 wide, shown heights of 20 and 30 give frames from y 0 to 20
        // and 20 to 50, each 100 wide.
        if (mLeftToRight) {
            view->SetFrame(qel_CRect(x, y, x + extent.x, y + size.y));
            x += extent.x;
        } else {
            view->SetFrame(qel_CRect(x, y, x + size.x, y + extent.y));
            y += extent.y;
        }
    }
    mStacking = false;
}

void qel_CStackingSuperView::UpdateExtent()
{
    double along = 0.0;
    double across = 0.0;
    for (size_t i = 0; i < CountSubviews(); ++i) {
        const qel_CView* view = GetSubview(i);
        if (!view->IsShown())
            continue;
        const qel_CPoint extent = view->GetPreferredSize();
        along += mLeftToRight ? extent.x : extent.y;
        across = std::max(across, mLeftToRight ? extent.y : extent.x);
    }
    // Subviews of 80 by 20 and 60 by 30 give (80, 50) when stacked top to bottom, (140, 30) left
    // to right.
    SetPreferredSize(mLeftToRight ? qel_CPoint(along, across) : qel_CPoint(across, along));
}

void qel_CStackingSuperView::InstallHandlers()
{
    qel_CSuperView::InstallHandlers();
    StackSubviews();
    UpdateExtent();
}

void qel_CStackingSuperView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    // No UpdateExtent here: the totals come from the subviews' preferred sizes, not from the
    // stack's own size.
    StackSubviews();
}

void qel_CStackingSuperView::OnSubviewPreferredSizeChanged(qel_CView* view)
{
    qel_CSuperView::OnSubviewPreferredSizeChanged(view);
    StackSubviews();
    UpdateExtent();
}

void qel_CStackingSuperView::OnSubviewShownChanged(qel_CView* view)
{
    qel_CSuperView::OnSubviewShownChanged(view);
    StackSubviews();
    UpdateExtent();
}

void qel_CStackingSuperView::OnVisibilityChanged(bool visible)
{
    qel_CSuperView::OnVisibilityChanged(visible);
    UpdateExtent();
}

/*
 * Caches the measured size of a legend and passes it on as the preferred size of the wrapper
 * around it. When a legend drops its cache it tells the super view, and the wrapper answers
 * through FitToLegend, which has a shown legend measured again.
 */
#include "vl_CLegendView.h"

vl_CLegendView::vl_CLegendView(qel_CSuperView* superView, const qel_CRect& frame)
    : qel_CSuperView(superView, frame, 0)
{
    SetBinding(0x35);
    SetRefreshAllOnResize(true);
}

qel_CPoint vl_CLegendView::GetContentSize()
{
    if (!mContentSizeValid) {
        SetPreferredSize(ComputeContentSize());
        mContentSizeValid = true;
    }
    return GetPreferredSize();
}

void vl_CLegendView::InvalidateContentSize()
{
    // Cleared before the super view is told, because the wrapper asks for the size within that
    // call and would otherwise get the old one.
    mContentSizeValid = false;
    if (qel_CSuperView* super = GetSuperView())
        super->OnSubviewPreferredSizeChanged(this);
}

void vl_CLegendView::PreferencesChanged()
{
    qel_CSuperView::PreferencesChanged();
    InvalidateContentSize();
}

void vl_CLegendView::InstallHandlers()
{
    qel_CSuperView::InstallHandlers();
    SetPreferredSize(ComputeContentSize());
    mContentSizeValid = true;
}

vl_CLegendWrapperView::vl_CLegendWrapperView(qel_CSuperView* superView, const qel_CRect& frame)
    : vl_CGraphDroppableView(superView, frame)
{
    SetBinding(0x35);
}

vl_CLegendView* vl_CLegendWrapperView::GetLegend() const
{
    // Several subviews, or one of another type, count as no legend, and the wrapper then asks for
    // no room.
    return CountSubviews() == 1 ? dynamic_cast<vl_CLegendView*>(GetSubview(0)) : nullptr;
}

void vl_CLegendWrapperView::AddSubview(qel_CView* view)
{
    vl_CGraphDroppableView::AddSubview(view);
    view->SetFrame(GetLocalBounds());
    FitToLegend();
}

void vl_CLegendWrapperView::DeleteAllSubviews()
{
    vl_CGraphDroppableView::DeleteAllSubviews();
    FitToLegend();
}

void vl_CLegendWrapperView::OnSubviewPreferredSizeChanged(qel_CView* view)
{
    vl_CGraphDroppableView::OnSubviewPreferredSizeChanged(view);
    FitToLegend();
    Invalidate();
}

void vl_CLegendWrapperView::OnSubviewShownChanged(qel_CView* view)
{
    vl_CGraphDroppableView::OnSubviewShownChanged(view);
    FitToLegend();
}

void vl_CLegendWrapperView::SizeChanged(const qel_CPoint& oldSize)
{
    vl_CGraphDroppableView::SizeChanged(oldSize);
    // Hands the actual size down without refitting, so the layout's choice does not alter the
    // preferred size.
    if (CountSubviews() == 1)
        GetSubview(0)->SetSize(GetSize());
}

void vl_CLegendWrapperView::FitToLegend()
{
    vl_CLegendView* legend = GetLegend();
    // A hidden legend takes no room; OnSubviewShownChanged brings the size back when it is shown.
    if (legend != nullptr && legend->IsShown())
        SetPreferredSize(legend->GetContentSize());
    else
        SetPreferredSize(qel_CPoint(0.0, 0.0));
}

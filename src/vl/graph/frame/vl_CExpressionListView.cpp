/*
 * Keeps a stack of subviews in step with an expression list. An addition makes one view, while a
 * removal or a general change throws all views away and makes them again, so no table from
 * expression to view is needed. Changes to the set of views end in a restack, which positions the
 * subviews first and then updates the extent.
 */
#include "vl_CExpressionListView.h"

#include "vl_CExpression.h"
#include "vl_CExpressionBaseView.h"
#include "vl_CExpressionList.h"

vl_CExpressionListView::vl_CExpressionListView(qel_CSuperView* superView, const qel_CRect& frame,
                                               vl_CExpressionList& list)
    : qel_CStackingSuperView(superView, frame, qel_FourChar("ExLV"), false), mList(list)
{
    SetBinding(0x35);
    for (qel_FourCC code :
         {kNotifyExpressionAdded, kNotifyExpressionRemoved, kNotifyExpressionsChanged, kNotifyExpressionsCleared})
        ListenTo(&mList, code);
}

vl_CExpressionListView::~vl_CExpressionListView() = default;

void vl_CExpressionListView::SetGraph(vl_CGraph* graph, vl_CGraphView* graphView)
{
    // Both pointers are stored before the rebuild, as AddViewOf reads them for each view it makes.
    mGraph = graph;
    mGraphView = graphView;
    RebuildViews();
}

void vl_CExpressionListView::RebuildViews()
{
    DeleteAllSubviews();
    for (int32_t i = 0; i < mList.GetCount(); ++i)
        if (vl_CExpression* expression = mList.GetAt(i))
            AddViewOf(*expression);
    Restack();
}

void vl_CExpressionListView::AddViewOf(vl_CExpression& expression)
{
    // Without a graph there is nothing to make a view for; SetGraph rebuilds from the whole list,
    // so expressions added earlier are not lost.
    if (mGraph == nullptr)
        return;
    vl_CExpressionBaseView* view = vl_MakeExpressionView(this, expression, *mGraph, mGraphView);
    if (view == nullptr)
        return;
    // The showing and sizing already done by vl_MakeExpressionView are repeated once the subviews
    // and handlers exist.
    view->CreateSubviewsDeep();
    view->InstallHandlersDeep();
    view->UpdateShown();
    view->RecalcContentSize();
}

void vl_CExpressionListView::Restack()
{
    StackSubviews();
    UpdateExtent();
    Invalidate();
}

void vl_CExpressionListView::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetSender() != &mList)
        return;
    const uint32_t code = notification.GetCode();
    if (code == kNotifyExpressionAdded) {
        const int32_t count = mList.GetCount();
        // Relies on a new expression standing last in the list: with 4 expressions, the one at
        // index 3 gets the view.
        if (count > 0 && mList.GetAt(count - 1) != nullptr)
            AddViewOf(*mList.GetAt(count - 1));
        Restack();
    } else if (code == kNotifyExpressionRemoved || code == kNotifyExpressionsChanged) {
        RebuildViews();
    } else if (code == kNotifyExpressionsCleared) {
        DeleteAllSubviews();
        Restack();
    }
}

void vl_CExpressionListView::OnSubviewRemoved(qel_CView* view)
{
    qel_CStackingSuperView::OnSubviewRemoved(view);
    // A view whose expression died takes itself out: close the gap it leaves.
    StackSubviews();
    UpdateExtent();
}

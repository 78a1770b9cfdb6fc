// vl_CExpressionListView: the stack of expression views under a graph's plot, one for each
// expression of the graph's list, in list order.
#pragma once

#include "qel_CStackingSuperView.h"
#include "qel_MNotifier.h"

class vl_CExpression;
class vl_CExpressionList;
class vl_CGraph;
class vl_CGraphView;

// Borrows the expression list, the graph and the graph view (the graph layout view owns
// this view and outlives none of them); owns its expression views as subviews. Makes no
// views until SetGraph has named the graph. Follows the list: 'ExAd' adds the view of the
// last expression, 'ExRm' and 'ExCh' rebuild every view, 'ExCl' removes them all. A view
// whose expression dies removes itself and the stack closes up. The preferred size is the
// shown views' heights by the widest (0 x 0 without views). Main thread.
class vl_CExpressionListView : public qel_CStackingSuperView, public qel_MReceiver {
public:
    vl_CExpressionListView(qel_CSuperView* superView, const qel_CRect& frame, vl_CExpressionList& list);
    ~vl_CExpressionListView() override;

    // The graph and graph view the expression views are made for; rebuilds the views.
    void SetGraph(vl_CGraph* graph, vl_CGraphView* graphView);
    // Deletes the expression views and makes them again from the list; an expression
    // without a view kind (a bar chart's formula) gets none.
    void RebuildViews();

    vl_CExpressionList& GetExpressionList() const { return mList; }

    void ReceiveNotification(qel_CNotification& notification) override;
    void OnSubviewRemoved(qel_CView* view) override;

private:
    void AddViewOf(vl_CExpression& expression);
    void Restack();

    vl_CExpressionList& mList;
    vl_CGraph* mGraph = nullptr;
    vl_CGraphView* mGraphView = nullptr;
};

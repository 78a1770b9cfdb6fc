// vl_CGraphLayoutView: what a graph frame shows of its graph layout: the main graph view,
// the residual graph view when the layout has one, the views of the graph's expressions
// and the legend under them.
#pragma once

#include "qel_CView.h"
#include "qel_MNotifier.h"

class qel_CDragClient;
class qel_CMouseEvent;
class vl_CGraph;
class vl_CGraphLayout;
class vl_CExpressionListView;
class vl_CGraphView;
class vl_CLegendWrapperView;

// Holds the layout (not owned) and, as subviews, the legend wrapper, the second graph
// view (while the layout has a residual graph) and the main graph view. Follows the
// graph for 'GMch' (passed on), the layout for 'gcrs' and 'gcsg' (the second graph goes
// and comes), 'bkch' (redraw) and 'grst' (a snapshot put back: the graph views rebuild), the main graph view for 'GVpc' (the plot views are
// bound to the layout again and the legend rebuilt), both graph views for 'GVar' (their
// vertical strips aligned again) and every plot view for 'PWch' (relayout and redraw).
// Broadcasts 'GMch' and 'GVpc'. Main thread.
class vl_CGraphLayoutView : public qel_CSuperView, public qel_MReceiver, public qel_MNotifier {
public:
    vl_CGraphLayoutView(qel_CSuperView* superView, const qel_CRect& frame, vl_CGraphLayout& layout);
    ~vl_CGraphLayoutView() override;

    void CreateSubviews() override;
    void InstallHandlers() override;
    void InstallHandlersDeep() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void PreferencesChanged() override;
    void OnSubviewPreferredSizeChanged(qel_CView* view) override;
    // Fills what is drawn with the colour scheme's second colour.
    void Draw(qel_CCanvas& canvas) override;
    // From the top: the graphs in the height left by the expressions and the legend (the
    // second graph, when there is one, in the lower third), then the expression views and
    // the legend at the bottom, each at its own height (a hidden legend takes none). The
    // two graphs share the horizontal axis, so their vertical axis strips take the
    // thickness the thicker one asks for and both plots start at the same x.
    void RelayoutSubviews();
    void ShowDropTargets(qel_CDragClient& drag);
    void HideDropTargets();
    // A context click selects the case under the mouse in the graph view it falls in.
    void SelectCaseAtClick(const qel_CMouseEvent& event);
    void RebuildGraphViews();
    void BindPlotViews();
    // The second graph view goes; with a graph a new one is made for it.
    void SetSecondGraph(vl_CGraph* graph);

    vl_CGraph& GetGraph() const;
    vl_CGraphLayout& GetLayout() const { return mLayout; }
    vl_CGraphView* GetMainGraphView() const { return mMain; }
    vl_CGraphView* GetSecondGraphView() const { return mSecond; }
    vl_CLegendWrapperView* GetLegendWrapper() const { return mLegend; }
    vl_CExpressionListView* GetExpressionListView() const { return mExpressions; }

    void ReceiveNotification(qel_CNotification& notification) override;
    void OnSubviewRemoved(qel_CView* view) override;

private:
    // Gives both graph views' vertical axis strips the room the thicker one asks for; a
    // graph alone asks for its own. Hears 'GVar' of each graph view.
    void AlignVerticalAxes();

    vl_CGraphLayout& mLayout;
    vl_CGraphView* mMain = nullptr;
    vl_CGraphView* mSecond = nullptr;
    vl_CLegendWrapperView* mLegend = nullptr;
    vl_CExpressionListView* mExpressions = nullptr;
};

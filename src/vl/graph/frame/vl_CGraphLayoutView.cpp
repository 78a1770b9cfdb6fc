/*
 * Arranges the main graph, the optional residual graph, the expressions and the legend in one view
 * and keeps them fitting as the model changes. CreateSubviews makes the views, InstallHandlers
 * binds the plot views to the layout, and from then on ReceiveNotification picks the smallest
 * reaction that will do: redraw, align, lay out, bind again or rebuild. Changes of height end in
 * RelayoutSubviews, which finishes by aligning the vertical axes. The four subview pointers can be
 * null before creation and after removal, so the methods test them before use.
 */
#include "vl_CGraphLayoutView.h"

#include "qel_CPen.h"
#include "qel_CStdColors.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "vl_CAxisWrapperView.h"
#include "vl_CExpressionListView.h"
#include "vl_CGraph.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphLayout.h"
#include "vl_CGraphView.h"
#include "vl_CLegendView.h"
#include "vl_CPlot.h"
#include "vl_CPlotView.h"
#include "vl_CPlotWrapperView.h"

#include <algorithm>

namespace {

// BindPlotViews subscribes to these codes as a group and tests only the first to see whether that
// has been done, so they must be added together.
const qel_FourCC kPlotViewCodes[] = {kNotifyPlottedFormulasChanged, kNotifyPlottedFormulaAdded,
                                     kNotifyPlottedFormulaRemoved};

} // namespace

vl_CGraphLayoutView::vl_CGraphLayoutView(qel_CSuperView* superView, const qel_CRect& frame, vl_CGraphLayout& layout)
    : qel_CSuperView(superView, frame, 0), mLayout(layout)
{
    // The graph itself is heard only for its menu notice; the other five codes come from the
    // layout.
    ListenTo(&mLayout.GetGraph(), kNotifyGraphMenuChanged);
    for (qel_FourCC code : {kNotifyGraphResidualRemoved, kNotifyResidualGraphMade, kNotifyBackgroundChanged,
                            qel_FourChar("fscl"), kNotifyGraphStateRestored})
        ListenTo(&mLayout, code);
}

vl_CGraphLayoutView::~vl_CGraphLayoutView() = default;

vl_CGraph& vl_CGraphLayoutView::GetGraph() const { return mLayout.GetGraph(); }

// The order matters: the expression list is made first but can be given its graph and view only
// once the main view exists. A residual graph the layout already has gets its view here; one made
// later comes through SetSecondGraph.
void vl_CGraphLayoutView::CreateSubviews()
{
    mExpressions = new vl_CExpressionListView(this, qel_CRect(), mLayout.GetExpressionList());
    mLegend = new vl_CLegendWrapperView(this, qel_CRect());
    if (vl_CGraph* residual = mLayout.GetResidualGraph()) {
        mSecond = new vl_CGraphView(this, qel_CRect(), residual, true);
        ListenTo(mSecond, vl_CGraphView::kNotifyVerticalAxisRoomChanged);
    }
    mMain = new vl_CGraphView(this, qel_CRect(), &mLayout.GetGraph(), false);
    mExpressions->SetGraph(&mLayout.GetGraph(), mMain);
    ListenTo(mMain, vl_CGraphView::kNotifyPlotViewsChanged);
    ListenTo(mMain, vl_CGraphView::kNotifyVerticalAxisRoomChanged);
    // Made before the graph views, the expression list would otherwise lie behind them.
    BringSubviewToFront(mExpressions);
}

void vl_CGraphLayoutView::InstallHandlers()
{
    qel_CSuperView::InstallHandlers();
    BindPlotViews();
    // Attributes can be dropped on the main graph only; ShowDropTargets leaves the second view out
    // for the same reason.
    if (mSecond != nullptr)
        mSecond->DisableAttributeDrops();
}

void vl_CGraphLayoutView::InstallHandlersDeep()
{
    qel_CSuperView::InstallHandlersDeep();
    RelayoutSubviews();
}

void vl_CGraphLayoutView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    RelayoutSubviews();
}

void vl_CGraphLayoutView::PreferencesChanged()
{
    qel_CSuperView::PreferencesChanged();
    RelayoutSubviews();
}

// A change in one subview's height moves the others, so everything is laid out again, not just
// this view.
void vl_CGraphLayoutView::OnSubviewPreferredSizeChanged(qel_CView* view)
{
    qel_CSuperView::OnSubviewPreferredSizeChanged(view);
    RelayoutSubviews();
}

void vl_CGraphLayoutView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    qel_CPenColors fill;
    const qel_CColor& colour = GetSchemeColor2(GetColorScheme());
    InitPenColors(fill, colour, colour, 3);
    context.DrawRect(context.GetClipRect(), kDrawFill, fill);
}

// Works upwards from the bottom edge. Example: height 600, legend 40, expressions 60 leave d =
// 500. The expressions take 500 to 560 and the legend 560 to 600; a second graph starts at about
// 333 and is about 167 high, and the main graph gets the 333 above it. Without a second graph the
// main one gets all 500.
void vl_CGraphLayoutView::RelayoutSubviews()
{
    const qel_CPoint size = GetSize();
    const double w = size.x;
    const double h = size.y;
    const double expressions = mExpressions != nullptr ? mExpressions->GetPreferredSize().y : 0.0;
    const double legend = mLegend != nullptr && mLegend->IsVisibleInHierarchy() ? mLegend->GetPreferredSize().y : 0.0;
    const double d = h - legend - expressions;
    if (mExpressions != nullptr)
        mExpressions->SetFrame(qel_CRect(3.0, d, w, h - legend));
    if (mLegend != nullptr)
        mLegend->SetFrame(qel_CRect(3.0, h - legend, w, h));
    if (mMain == nullptr)
        return;
    if (mSecond != nullptr) {
        mSecond->SetLocation(qel_CPoint(0.0, 2.0 * d / 3.0));
        mSecond->SetSize(qel_CPoint(w, d / 3.0));
        mMain->SetSize(qel_CPoint(w, 2.0 * d / 3.0));
    } else {
        mMain->SetSize(qel_CPoint(w, d));
    }
    AlignVerticalAxes();
}

// Example: if the strips ask for 38 and 52, both get a floor of 52. A main graph alone is given 0,
// which also lifts a larger floor left from a second graph that has gone.
void vl_CGraphLayoutView::AlignVerticalAxes()
{
    if (mMain == nullptr)
        return;
    // Each strip asks for its own labels' room; the shared axis needs both plots to start
    // where the wider strip ends.
    const double floor =
        mSecond != nullptr ? std::max(mMain->GetVerticalAxisRoom(), mSecond->GetVerticalAxisRoom()) : 0.0;
    mMain->SetVerticalAxisFloor(floor);
    if (mSecond != nullptr)
        mSecond->SetVerticalAxisFloor(floor);
}

void vl_CGraphLayoutView::ShowDropTargets(qel_CDragClient& drag)
{
    if (mMain != nullptr)
        mMain->ShowDropTargets(drag);
}

void vl_CGraphLayoutView::HideDropTargets()
{
    if (mMain != nullptr)
        mMain->HideDropTargets();
}

// A click outside both graph views, such as on the legend, selects nothing.
void vl_CGraphLayoutView::SelectCaseAtClick(const qel_CMouseEvent& event)
{
    const qel_CPoint where = event.GetLocalWhere();
    if (mMain != nullptr && mMain->GetFrameInCanvas().Contains(where))
        mMain->SelectCaseAtClick(event);
    else if (mSecond != nullptr && mSecond->GetFrameInCanvas().Contains(where))
        mSecond->SelectCaseAtClick(event);
}

void vl_CGraphLayoutView::RebuildGraphViews()
{
    for (vl_CGraphView* view : {mMain, mSecond})
        if (view != nullptr)
            view->RebuildFromModel();
}

// Runs again whenever the main view reports changed plot views, so each step must bear repeating:
// the layout is simply set again, listening is added once per view, and the old legend is deleted
// before a new one is made.
void vl_CGraphLayoutView::BindPlotViews()
{
    if (mMain == nullptr || mMain->GetPlotWrapper() == nullptr)
        return;
    vl_CPlotWrapperView& plots = *mMain->GetPlotWrapper();
    for (int32_t i = 0; i < plots.CountPlotViews(); ++i) {
        vl_CPlotView* view = plots.GetPlotView(i);
        if (view == nullptr)
            continue;
        view->SetGraphLayout(&mLayout, i);
        // Without this test a plot view that stays through several calls would be listened to
        // several times.
        if (!view->HasReceiver(this, kPlotViewCodes[0]))
            for (qel_FourCC code : kPlotViewCodes)
                ListenTo(view, code);
    }
    if (mLegend != nullptr) {
        mLegend->DeleteAllSubviews();
        // Only the first plot supplies a legend. If there is no plot, or it makes no legend view,
        // the wrapper stays empty.
        if (vl_CPlotView* first = plots.GetPlotView(0))
            if (vl_CLegendView* legend = first->CreateLegendView(*mLegend)) {
                legend->BuildContents();
                // HasContent can be asked only after BuildContents has run.
                legend->SetShown(legend->HasContent());
                mLegend->FitToLegend();
            }
    }
    if (mExpressions != nullptr)
        mExpressions->RebuildViews();
    // Comes after the legend and the expression views are rebuilt, since both may now ask for
    // another height. Listeners are told last, when the views are bound and in place.
    RelayoutSubviews();
    Notify(vl_CGraphView::kNotifyPlotViewsChanged);
}

void vl_CGraphLayoutView::SetSecondGraph(vl_CGraph* graph)
{
    if (mSecond != nullptr) {
        // Kept in a local because OnSubviewRemoved sets mSecond to null when the view is taken
        // out, and the view must still be deleted afterwards.
        vl_CGraphView* old = mSecond;
        RemoveSubview(old);
        delete old;
    }
    if (graph != nullptr) {
        mSecond = new vl_CGraphView(this, GetLocalBounds(), graph, true);
        // CreateSubviews and InstallHandlers have already run by now, so their steps for a second
        // view are done here by hand.
        mSecond->BuildContents();
        mSecond->DisableAttributeDrops();
        ListenTo(mSecond, vl_CGraphView::kNotifyVerticalAxisRoomChanged);
    }
    RelayoutSubviews();
}

void vl_CGraphLayoutView::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (code == kNotifyGraphMenuChanged) {
        Notify(kNotifyGraphMenuChanged);
    } else if (code == vl_CGraphView::kNotifyPlotViewsChanged && notification.GetSender() == mMain) {
        // The sender is compared because this view broadcasts the same code itself at the end of
        // BindPlotViews.
        BindPlotViews();
    } else if (code == vl_CGraphView::kNotifyVerticalAxisRoomChanged) {
        // Only the widths of the axis strips are concerned, so the heights need no new layout.
        AlignVerticalAxes();
    } else if (code == kNotifyPlottedFormulasChanged) {
        RelayoutSubviews();
        Invalidate();
    } else if (code == kNotifyGraphStateRestored) {
        // An undo or redo put the graph's plots and axes back as new objects.
        RebuildGraphViews();
        Invalidate();
    } else if (code == kNotifyBackgroundChanged) {
        Invalidate();
    } else if (code == kNotifyGraphResidualRemoved) {
        SetSecondGraph(nullptr);
    } else if (code == kNotifyResidualGraphMade) {
        // Takes the graph the layout has at this moment; a second view already there is replaced.
        SetSecondGraph(mLayout.GetResidualGraph());
    }
}

// Clears the pointer to a view that is going, so that later layouts and notices skip it instead of
// using a deleted view.
void vl_CGraphLayoutView::OnSubviewRemoved(qel_CView* view)
{
    if (view == mMain)
        mMain = nullptr;
    if (view == mSecond)
        mSecond = nullptr;
    if (view == mLegend)
        mLegend = nullptr;
    if (view == mExpressions)
        mExpressions = nullptr;
    qel_CSuperView::OnSubviewRemoved(view);
}

/*
 * Arranges one graph on the screen and keeps it in step with its model. CreateSubviews makes the
 * wrappers, ConstructViews fills them from the graph's plots and axes, and Relayout divides the
 * space between them. Notifications from the graph and its axes then lead to a rebuild, a new
 * layout or a redraw, choosing the narrowest redraw the plot views can manage. The subview
 * pointers may be null before creation and after removal, so methods check them before use.
 */
#include "vl_CGraphView.h"

#include "vl_CCaseDataNotification.h"

#include "qel_CGraphicsContext.h"
#include "qel_CInterchangeClient.h"
#include "qel_CPen.h"
#include "qel_CStaticTextView.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CTextAlignment.h"
#include "qel_CViewContext.h"
#include "qel_UStringLists.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CAxis.h"
#include "vl_CAxisView.h"
#include "vl_CAxisWrapperView.h"
#include "vl_CGraph.h"
#include "vl_CPlot.h"
#include "vl_CPlotView.h"
#include "vl_CPlotWrapperView.h"
#include "vl_UGraphViews.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t kHintList = vl_UResourceIDs::kAxisHintsList;
// The hint in the form of this platform's keys.
constexpr int32_t kDropHintItem = 3;
// The width and height the axis strips have to leave for the plot area, however thick they ask to
// be.
constexpr double kMinPlotRoom = 32.0;

// Codes that ask for a redraw but change neither the set of views nor the layout.
bool IsRedrawCode(uint32_t code)
{
    static const qel_FourCC kCodes[] = {kNotifyAxisChanged,   qel_FourChar("Aech"), qel_FourChar("CStC"),
                                        qel_FourChar("Cacr"), qel_FourChar("Ccin"), qel_FourChar("Ccrm"),
                                        qel_FourChar("Ccvl"), qel_FourChar("Tslc")};
    for (qel_FourCC c : kCodes)
        if (code == c)
            return true;
    return false;
}

} // namespace

vl_CGraphView::vl_CGraphView(qel_CSuperView* superView, const qel_CRect& frame, vl_CGraph* graph, bool secondary)
    : qel_CSuperView(superView, frame, 0), mGraph(graph), mSecondary(secondary)
{
    // The layout view places and sizes its graph views itself.
    SetBinding(0x35);
    // A view may be made without a graph: it then listens to nothing, and ConstructViews builds no
    // plot or axis views.
    if (mGraph != nullptr) {
        for (qel_FourCC code : {kNotifyGraphAttributesChanged, kNotifyGraphShowLinksChanged, kNotifyGraphMenuChanged,
                                qel_FourChar("AAch"), qel_FourChar("GSov")})
            ListenTo(mGraph, code);
        // The plots' engines' notices of the cases come through the graph, once per change.
        for (qel_FourCC code : vl_CGraph::CodesPassedToViews())
            ListenTo(mGraph, code);
        // Needed because the graph is not owned: without this notice mGraph would dangle once the
        // graph is gone.
        ListenTo(mGraph, kNotifyNotifierDying);
    }
}

vl_CGraphView::~vl_CGraphView() = default;

void vl_CGraphView::CreateSubviews()
{
    mVertical = new vl_CAxisWrapperView(this, qel_CRect(), vl_CAxisView::kVertical, 1, mSecondary ? 1 : 0, mGraph,
                                        false);
    mHorizontal = new vl_CAxisWrapperView(this, qel_CRect(), vl_CAxisView::kHorizontal, 0, mSecondary ? 1 : 0,
                                          mGraph, false);
    mPlots = new vl_CPlotWrapperView(this, qel_CRect());
    qel_CString hint;
    LoadIndexedString(hint, kHintList, kDropHintItem);
    qel_CPenColors colours;
    InitPenColors(colours, GetSchemeColor3(GetColorScheme()), qel_CColor::From8Bit(255, 255, 156), 0);
    mHint = new qel_CStaticTextView(this, qel_CRect(), hint, GetDefaultTextFont(), 0, qel_CTextAlignment(0, 0),
                                    colours);
    // Starts hidden; ShowDropTargets and HideDropTargets switch it during a drag.
    mHint->SetShown(false);
    // Laid out by Relayout, not by the binding rule.
    for (qel_CView* view : {static_cast<qel_CView*>(mPlots), static_cast<qel_CView*>(mHint)})
        view->SetBinding(0x35);
    // Has to follow the creation of all three wrappers, as it puts plot views into one and axes
    // into the other two.
    ConstructViews();
}

void vl_CGraphView::ConstructViews()
{
    if (mGraph == nullptr || mPlots == nullptr)
        return;
    int32_t index = 0;
    // Plots come before axes: BindAxisView attaches each axis view to the plot views that exist at
    // that moment, so a plot view made afterwards would be left without its axes.
    mGraph->DoToEachPlot([&](vl_CPlot& plot) { ConstructPlotView(index++, plot); });
    mGraph->DoToEachAxis([&](vl_CAxis& axis, int32_t axisIndex) {
        vl_CAxisWrapperView* wrapper = GetAxisWrapper(axisIndex);
        // Axis indexes other than 0 and 1 have no strip here and are passed over.
        if (wrapper == nullptr)
            return;
        wrapper->SetAxis(&axis);
        // The axis view is fetched after SetAxis, since BindAxisView reads the axis from it to
        // know what to listen to.
        BindAxisView(axisIndex, wrapper->GetAxisView());
    });
}

void vl_CGraphView::ConstructPlotView(int32_t index, vl_CPlot& plot)
{
    vl_CPlotView* existing = mPlots->GetPlotView(index);
    // The class alone is not enough: a view of the right class that still shows another plot
    // object must not be kept, or it would draw the old plot.
    if (existing != nullptr && vl_IsPlotViewForClass(existing, plot.GetClassID()) && existing->GetPlot() == &plot)
        return;
    vl_CPlotView* view = vl_MakePlotViewForClass(plot.GetClassID());
    // A plot class for which no view can be made is left out without an error.
    if (view == nullptr)
        return;
    view->Install(mPlots, &plot, qel_CPoint(0.0, 0.0), qel_CPoint(0.0, 0.0), mGraph);
    view->SetBinding(0x35);
    // Takes the wrapper's size of this moment. In CreateSubviews the wrapper still has its default
    // rectangle, as no layout has been done.
    view->SetSize(mPlots->GetSize());
}

void vl_CGraphView::BindAxisView(int32_t axisIndex, vl_CAxisView* view)
{
    if (view != nullptr && view->GetAxis() != nullptr) {
        vl_CAxis* axis = view->GetAxis();
        // Each rebuild binds the same axes again, so the check for an existing registration keeps
        // this view from registering twice for a code.
        for (qel_FourCC code : {kNotifyAxisChanged, kNotifyAxisScaleChanged, qel_FourChar("AXlb")})
            if (!axis->HasReceiver(this, code))
                ListenTo(axis, code);
    }
    // Runs for a null view too, so the plot views are told in that case as well. The caller has
    // made sure that mPlots exists.
    for (int32_t i = mPlots->CountPlotViews() - 1; i >= 0; --i)
        if (vl_CPlotView* plotView = mPlots->GetPlotView(i))
            plotView->AttachAxisView(axisIndex, view);
}

void vl_CGraphView::Relayout()
{
    // A size change that arrives before CreateSubviews, or after one of these views was removed,
    // ends here.
    if (mHorizontal == nullptr || mVertical == nullptr || mPlots == nullptr)
        return;
    const qel_CPoint size = GetSize();
    const double w = size.x;
    const double h = size.y;
    // In a view of 400 by 300 whose strips ask for 50 and 40, left is 50 and bottom 40. The
    // horizontal strip goes to y 260 with its axis running from x 50 to 400, the vertical axis
    // runs from y 260 up to 0, and the plots get 350 by 260 at (50, 0).
    double left = VerticalStripThickness(w);
    double bottom = std::min(h - kMinPlotRoom, mHorizontal->GetThickness());
    // The strips' labels change their thickness with the room they get: a few passes let
    // them settle.
    for (int32_t pass = 0; pass < 4; ++pass) {
        mHorizontal->SetLocation(qel_CPoint(0.0, h - bottom));
        mHorizontal->SetSize(qel_CPoint(w, bottom));
        // The strip is as wide as the whole view, but its axis starts where the vertical strip
        // ends, so that it lines up with the plot area.
        mHorizontal->SetAxisSpan(left, w);
        // The fourth pass fits just the horizontal strip, to the last width found for the vertical
        // one. Leaving the vertical strip alone there ends the mutual adjustment even when the two
        // have not settled.
        if (pass < 3) {
            mVertical->SetLocation(qel_CPoint(0.0, 0.0));
            mVertical->SetSize(qel_CPoint(left, h));
            mVertical->SetAxisSpan(h - bottom, 0.0);
        }
        // Both thicknesses are asked for again after the strips were resized. Equal values mean
        // another pass would change nothing, so the loop stops early.
        const double newLeft = VerticalStripThickness(w);
        const double newBottom = std::min(h - kMinPlotRoom, mHorizontal->GetThickness());
        const bool settled = newLeft == left && newBottom == bottom;
        left = newLeft;
        bottom = newBottom;
        if (settled)
            break;
    }
    mPlots->SetLocation(qel_CPoint(left, 0.0));
    mPlots->SetSize(qel_CPoint(std::max(0.0, w - left), std::max(0.0, h - bottom)));

    if (mHint != nullptr) {
        const qel_CPoint text = mHint->GetTextSize();
        const qel_CRect plot(left, 0.0, w, h - bottom);
        qel_CRect frame(plot.left + 6, plot.top + 6, plot.left + 6 + text.x + 5, plot.top + 6 + text.y);
        // Text too wide for the plot is wrapped, and the line count is estimated. With a text of
        // 120 by 14, plot.left 50 and plot.right 150, the frame would reach 181 but is cut at 145.
        // The room is 89, ceil(170 / 89) gives 2 lines, and the bottom moves from 20 to 34, at
        // most to the plot's own bottom.
        if (frame.right > plot.right - 5) {
            frame.right = plot.right - 5;
            const double room = plot.right - 5 - (plot.left + 6);
            const double lines = room > 0.0 ? std::ceil((text.x + 50.0) / room) : 1.0;
            frame.bottom = std::min(frame.bottom + (lines - 1.0) * text.y, plot.bottom);
        }
        mHint->SetFrame(frame);
    }
}

void vl_CGraphView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    Relayout();
}

void vl_CGraphView::InstallHandlers()
{
    qel_CSuperView::InstallHandlers();
    Relayout();
}

void vl_CGraphView::PreferencesChanged()
{
    qel_CSuperView::PreferencesChanged();
    // The base class passes the change on first, so that the strips are measured after it.
    Relayout();
}

qel_CView* vl_CGraphView::FindDeepestSubviewAt(const qel_CPoint& point, bool visibleOnly)
{
    qel_CView* found = qel_CSuperView::FindDeepestSubviewAt(point, visibleOnly);
    // The hint lies over the plot area, so without this a hit on its text would miss the plot
    // beneath.
    if (found != nullptr && found == mHint && mPlots != nullptr)
        return mPlots->FindDeepestSubviewAt(point, visibleOnly);
    return found;
}

void vl_CGraphView::Draw(qel_CCanvas& canvas)
{
    if (mSecondary)
        return;
    qel_CViewContext context(canvas, *this);
    context.DrawLine(qel_CPoint(0.0, 0.0), qel_CPoint(GetSize().x, 0.0));
}

void vl_CGraphView::ShowDropTargets(qel_CDragClient& drag)
{
    // Each strip gets the drag itself and decides what to show for it.
    for (vl_CAxisWrapperView* wrapper : {mHorizontal, mVertical})
        if (wrapper != nullptr)
            wrapper->ShowPlusView(drag);
    bool offers = false;
    // One item that carries an attribute is enough for the hint, wherever it stands in the drag.
    for (int32_t item = 0; item < drag.GetItemCount(); ++item)
        offers = offers || drag.HasFormat(qel_FourChar("DCar"), item);
    if (mHint != nullptr && offers)
        mHint->SetShown(true);
}

void vl_CGraphView::HideDropTargets()
{
    for (vl_CAxisWrapperView* wrapper : {mHorizontal, mVertical})
        if (wrapper != nullptr)
            wrapper->HidePlusView();
    if (mHint != nullptr)
        mHint->SetShown(false);
}

void vl_CGraphView::DisableAttributeDrags()
{
    for (vl_CAxisWrapperView* wrapper : {mHorizontal, mVertical})
        if (wrapper != nullptr)
            wrapper->SetDragOutEnabled(false);
}

void vl_CGraphView::DisableAttributeDrops()
{
    for (vl_CAxisWrapperView* wrapper : {mHorizontal, mVertical})
        if (wrapper != nullptr)
            wrapper->SetDropsEnabled(false);
    if (mPlots != nullptr)
        for (int32_t i = 0; i < mPlots->CountPlotViews(); ++i)
            if (vl_CPlotView* view = mPlots->GetPlotView(i))
                view->SetAcceptsLegendDrop(false);
}

void vl_CGraphView::SelectCaseAtClick(const qel_CMouseEvent& event)
{
    if (mGraph == nullptr || mPlots == nullptr || mGraph->GetCaseDataNode() == nullptr)
        return;
    for (int32_t i = 0; i < mPlots->CountPlotViews(); ++i) {
        vl_CPlotView* view = mPlots->GetPlotView(i);
        // The event's point is compared with frames in canvas coordinates and converted to the
        // view's own just for the call below. The loop goes on after a hit, because plot views can
        // lie on top of one another.
        if (view == nullptr || !view->GetFrameInCanvas().Contains(event.GetLocalWhere()) || !view->HasData())
            continue;
        view->SelectCaseAt(view->CanvasToLocal(event.GetLocalWhere()), view->GetCaseDataNode());
    }
}

void vl_CGraphView::RebuildFromModel()
{
    ConstructViews();
    Relayout();
    // Sent last, so that receivers find the new views already bound and laid out.
    Notify(kNotifyPlotViewsChanged);
}

double vl_CGraphView::VerticalStripThickness(double w) const
{
    // The upper limit wins over the floor. With a request of 50 and a floor of 70, a view 400 wide
    // gives 70, but one 90 wide gives 58. Callers must have checked that mVertical exists.
    return std::min(w - kMinPlotRoom, std::max(mVertical->GetThickness(), mVerticalAxisFloor));
}

double vl_CGraphView::GetVerticalAxisRoom() const
{
    return mVertical != nullptr ? mVertical->GetThickness() : 0.0;
}

void vl_CGraphView::SetVerticalAxisFloor(double floor)
{
    // Setting the same floor again costs no layout, which also keeps graphs that match each
    // other's strips from going round in circles.
    if (floor == mVerticalAxisFloor)
        return;
    mVerticalAxisFloor = floor;
    Relayout();
}

void vl_CGraphView::AxisScaleChanged()
{
    if (mVertical == nullptr || mHorizontal == nullptr)
        return;
    // Compares what the strips ask for now with the size they were last given. A scale change that
    // leaves the labels equally thick needs no new layout.
    if (VerticalStripThickness(GetSize().x) != mVertical->GetSize().x ||
        mHorizontal->GetThickness() != mHorizontal->GetSize().y)
        Relayout();
    // A graph whose strip must match this one's hears that it asks for other room now.
    if (const double room = GetVerticalAxisRoom(); room != mVerticalAxisRoom) {
        // The room is read after any layout above, as that can change it, and stored before the
        // notice goes out. A receiver that triggers another scale change from its handler
        // therefore does not cause the same room to be announced twice.
        mVerticalAxisRoom = room;
        Notify(kNotifyVerticalAxisRoomChanged);
    }
}

vl_CAxisWrapperView* vl_CGraphView::GetAxisWrapper(int32_t axisIndex) const
{
    return axisIndex == 0 ? mHorizontal : (axisIndex == 1 ? mVertical : nullptr);
}

vl_CAxisView* vl_CGraphView::GetAxisView(int32_t axisIndex) const
{
    vl_CAxisWrapperView* wrapper = GetAxisWrapper(axisIndex);
    return wrapper != nullptr ? wrapper->GetAxisView() : nullptr;
}

void vl_CGraphView::RefreshSuper()
{
    // The super view is redrawn rather than this view alone, because the views beside the graph
    // may show the same data.
    if (qel_CSuperView* super = GetSuperView())
        super->Invalidate();
    else
        Invalidate();
}

void vl_CGraphView::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (code == kNotifyNotifierDying) {
        // ConstructViews and SelectCaseAtClick test mGraph for null, so the view can outlive its
        // graph.
        if (notification.GetSender() == mGraph)
            mGraph = nullptr;
        return;
    }
    if (code == kNotifyGraphAttributesChanged || code == kNotifyGraphShowLinksChanged) {
        RebuildFromModel();
        Invalidate();
    } else if (code == kNotifyAxisScaleChanged) {
        AxisScaleChanged();
    } else if (code == kNotifyChangeBatchEnds) {
        // Makes up for the changes passed over below while the batch was open, with one redraw for
        // all of them.
        RefreshSuper();
    } else if (IsRedrawCode(code)) {
        qel_MNotifier* sender = notification.GetSender();
        // A change without a sender counts as outside a batch and is handled at once.
        if (sender == nullptr || !sender->IsInChangeBatch()) {
            // Selection and value changes first try the narrow redraw. When that answers false, or
            // for the other codes, the whole super view is refreshed.
            const bool told = code == kNotifySelectionChanged   ? InvalidateSelectionChange(notification)
                              : code == kNotifyCaseValuesChanged ? InvalidateValueChange()
                                                                 : false;
            if (!told)
                RefreshSuper();
        }
    }
}

bool vl_CGraphView::InvalidateSelectionChange(const qel_CNotification& notification)
{
    if (mPlots == nullptr || mPlots->CountPlotViews() == 0)
        return false;
    const auto* change = dynamic_cast<const vl_CCaseDataNotification*>(&notification);
    // A notification of another type gives no range, and the plot views are then asked with first
    // -1 and count 0.
    const int32_t first = change != nullptr ? change->GetFirst() : -1;
    const int32_t count = change != nullptr ? change->GetCount() : 0;
    // Subviews of the plot area that are no plot views (a link icon) show no cases.
    bool told = true;
    bool any = false;
    for (int32_t i = 0; i < mPlots->CountPlotViews(); ++i)
        if (vl_CPlotView* view = mPlots->GetPlotView(i)) {
            // The call stands before the &&, so each plot view is told of the change even after
            // another one has answered false.
            told = view->InvalidateSelectionChange(first, count) && told;
            any = true;
        }
    // Without a single plot view nothing has been redrawn for the change, so that too counts as
    // not handled.
    if (!told || !any)
        return false;
    // The legend and the expressions beside the graphs may show the selection too.
    InvalidateBesideGraphs();
    return true;
}

bool vl_CGraphView::InvalidateValueChange()
{
    if (mPlots == nullptr || mPlots->CountPlotViews() == 0)
        return false;
    for (int32_t i = 0; i < mPlots->CountPlotViews(); ++i) {
        const vl_CPlotView* view = mPlots->GetPlotView(i);
        // Unlike the selection case, an entry that is no plot view also leads to the full refresh.
        if (view == nullptr || !view->FollowsValueChanges())
            return false;
    }
    InvalidateBesideGraphs();
    return true;
}

void vl_CGraphView::InvalidateBesideGraphs()
{
    if (qel_CSuperView* super = GetSuperView())
        for (size_t i = 0; i < super->CountSubviews(); ++i)
            if (qel_CView* view = super->GetSubview(i); dynamic_cast<vl_CGraphView*>(view) == nullptr)
                view->Invalidate();
}

void vl_CGraphView::OnSubviewRemoved(qel_CView* view)
{
    // The members only point at subviews. Clearing them here is what makes the null checks
    // elsewhere reliable once a subview is gone.
    if (view == mPlots)
        mPlots = nullptr;
    if (view == mHorizontal)
        mHorizontal = nullptr;
    if (view == mVertical)
        mVertical = nullptr;
    if (view == mHint)
        mHint = nullptr;
    qel_CSuperView::OnSubviewRemoved(view);
}

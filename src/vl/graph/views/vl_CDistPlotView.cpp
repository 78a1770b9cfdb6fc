/*
 * Draws a binned plot as grey bars with the selected share in red, and turns mouse actions on them
 * into selections, drags and changes of the bins. It keeps no bar geometry: a draw or hit test
 * builds a CBinPlaces from the current space and sends a function object through DoToEachBin or
 * FindBin, which the histogram and n-tigram views forward to their plot. Bar edges are tested
 * before bar interiors, and pressing, selecting and the cursor share that order. The walks need a
 * plot of the matching type, so callers check HasData and IsUsable first.
 */
#include "vl_CDistPlotView.h"

#include "qel_CCursor.h"
#include "qel_CGraphicsContext.h"
#include "qel_CIndexSet.h"
#include "qel_CPen.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "qel_UEventServices.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCellAxisView.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CDistributionAE.h"
#include "vl_CDistBoundTracker.h"
#include "vl_CDistributionPlot.h"
#include "vl_CGraph.h"
#include "vl_CGraphLayout.h"
#include "vl_CScatterPlotMenuH.h"
#include "vl_CStreamedAnalysisCommand.h"
#include "vl_UGraphCursors.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kBarCursor = vl_UResourceIDs::kOpenHandCursor;

qel_CPenColors Colours(const qel_CColor& foreground)
{
    qel_CPenColors colours;
    InitPenColors(colours, foreground, qel_CColor::From8Bit(255, 255, 255), kTransferCopy);
    return colours;
}

// The pixels of one bin's bar, built with the bin axis along x and the count along y and
// turned when the bin axis is vertical.
class CBinPlaces {
public:
    // The bins lie on the axis at position 0, the counts at position 1. A count axis that is not
    // linear casts to null, which makes the places unusable.
    explicit CBinPlaces(const vl_CPlotViewSpace& space)
        : mBins(space.GetCellAxisAt(0)), mCounts(dynamic_cast<vl_CCellLinearAxisView*>(space.GetCellAxisAt(1))),
          mTransposed(space.IsTransposed())
    {
    }
    // Must hold before Bin, Count or Counts is called, as these dereference the axes unchecked.
    bool IsUsable() const { return mBins != nullptr && mCounts != nullptr; }
    bool IsTransposed() const { return mTransposed; }
    vl_CCellLinearAxisView& Counts() const { return *mCounts; }

    // Takes no cell, unlike Count: a bin has the same pixels along the bin axis in every cell,
    // while the count's pixel depends on the cell.
    double Bin(double value) const { return mBins->ValueToPixel(value); }
    double Count(int32_t cell, double count) const { return mCounts->ValueToPixelInCell(cell, count); }

    // The untransposed rectangle, turned when needed, smaller coordinates first.
    qel_CRect Rect(double x1, double y1, double x2, double y2) const
    {
        // Turning swaps x and y of both corners before they are sorted: (10, 80, 30, 200) becomes
        // left 80, top 10, right 200, bottom 30.
        if (mTransposed) {
            std::swap(x1, y1);
            std::swap(x2, y2);
        }
        return qel_CRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    }
    // The bar the hit tests use: one pixel longer on the bin axis's far side (the lower
    // bound's pixel when the bins run upwards), so that it meets the drawn frame.
    qel_CRect HitRect(int32_t cell, double lower, double upper, double count) const
    {
        if (!mTransposed)
            return Rect(Bin(lower), Count(cell, count), Bin(upper) + 1.0, Count(cell, 0.0));
        // The extra pixel is added after sorting, because on a vertical axis the upper bound has
        // the smaller y. Adding it to Bin(upper) would move the top down and make the bar shorter.
        qel_CRect rect = Rect(Bin(lower), Count(cell, count), Bin(upper), Count(cell, 0.0));
        rect.bottom += 1.0;
        return rect;
    }

private:
    vl_CCellAxisView* mBins;
    vl_CCellLinearAxisView* mCounts;
    bool mTransposed;
};

// Takes off as much as the edge test reaches inwards, so that the interior and the edge strips
// meet without competing. For a bin from pixel 10 to 30 the hit rectangle is 10 to 31 and its
// interior 12 to 29, while the strips cover 8 to 12 and 29 to 33.
qel_CRect Shrunk(qel_CRect rect)
{
    rect.Inset(2, 2, 2, 2);
    return rect;
}

// Paints a bar in two layers, the framed grey body first and the red selected part over it, so the
// order of the two calls matters.
class CPlotABarFunc : public vl_CDoToEachDistBinFunc {
public:
    CPlotABarFunc(qel_CGraphicsContext& context, const CBinPlaces& places) : mContext(context), mPlaces(places) {}
    void operator()(int32_t cell, int32_t, double lower, double upper, double count, double selected) override
    {
        // Written as a negation so that a NaN count is skipped along with zero and negative ones.
        if (!(count > 0.0))
            return;
        const double left = mPlaces.Bin(lower);
        const double right = mPlaces.Bin(upper);
        const double top = mPlaces.Count(cell, count);
        const double base = mPlaces.Count(cell, 0.0);
        qel_CRect bar = mPlaces.Rect(left, top, right, base);
        // A bar from 10 to 30 is drawn to 31 and so overlaps a neighbour that starts at 30 by one
        // pixel, which lets their frames share a line.
        bar.right += 1.0;
        bar.bottom += 1.0;
        mContext.DrawRect(bar, kDrawFrameAndFill, Colours(qel_CColor::From8Bit(160, 160, 164)));
        if (!(selected > 0.0))
            return;
        // The end of the red part. With the base at 200 and this at 199, the distance of 1 is too
        // small and t is moved on to 197.
        double t = mPlaces.Count(cell, selected);
        // However few cases are selected, the red part stays visible.
        if (std::fabs(t - base) <= 2.0)
            t = t <= base ? t - 2.0 : t + 2.0;
        qel_CRect part;
        if (!mPlaces.IsTransposed()) {
            // The widened part must not stick out of a low bar: if the bar's top is at 198, a t of
            // 197 is brought back to 198. The other branch serves a count axis that runs
            // downwards. The added pixels at left and top leave the grey bar's frame visible.
            t = top <= base ? std::max(t, bar.top) : std::min(t, bar.bottom);
            part = mPlaces.Rect(left + 1.0, t + 1.0, right, base);
        } else {
            // Turned, counts lie along x and normally grow to the right, so the limit is the bar's
            // right side. The pixel for the frame is added to the top of the finished rectangle,
            // since Rect has by then sorted the bounds.
            t = top >= base ? std::min(t, bar.right) : std::max(t, bar.left);
            part = mPlaces.Rect(left, t, right, base);
            part.top += 1.0;
        }
        mContext.DrawRect(part, kDrawFill, Colours(qel_CColor::From8Bit(255, 0, 0)));
    }

private:
    qel_CGraphicsContext& mContext;
    const CBinPlaces& mPlaces;
};

// Matches the inside of a bar without its border zone, which belongs to the edge test.
class CIsInBarTestFunc : public vl_CTestDistBinFunc {
public:
    CIsInBarTestFunc(const CBinPlaces& places, const qel_CPoint& point) : mPlaces(places), mPoint(point) {}
    bool operator()(int32_t cell, int32_t, double lower, double upper, double count, double) override
    {
        return Shrunk(mPlaces.HitRect(cell, lower, upper, count)).Contains(mPoint);
    }

private:
    const CBinPlaces& mPlaces;
    qel_CPoint mPoint;
};

// Matches a strip two pixels to either side of a bin's bounds, between the base and the top of the
// bar. The search has to stop at the first match, because edge is not reset between bins; a new
// object is made for each search.
class CIsInBarFrameTestFunc : public vl_CTestDistBinFunc {
public:
    CIsInBarFrameTestFunc(const CBinPlaces& places, const qel_CPoint& point) : mPlaces(places), mPoint(point) {}
    bool operator()(int32_t cell, int32_t, double lower, double upper, double count, double) override
    {
        const double top = mPlaces.Count(cell, count);
        const double base = mPlaces.Count(cell, 0.0);
        const double left = mPlaces.Bin(lower);
        const double right = mPlaces.Bin(upper) + 1.0;
        // The lower bound is tried first and wins where the strips of a narrow bin overlap: with
        // bounds at 10 and 12 the strips are 8 to 12 and 11 to 15, and a point at 11.5 takes the
        // lower one.
        if (mPlaces.Rect(left - 2.0, top, left + 2.0, base).Contains(mPoint))
            edge = 1;
        else if (mPlaces.Rect(right - 2.0, top, right + 2.0, base).Contains(mPoint))
            edge = 2;
        return edge != 0;
    }

    // The bound that was hit: 1 lower, 2 upper, 0 none. FindBin hands back just cell and bin, so
    // the caller reads this from the object afterwards.
    int32_t edge = 0;

private:
    const CBinPlaces& mPlaces;
    qel_CPoint mPoint;
};

// Matches the selected share of a bar by using the selected count as the bar's height; a bin with
// nothing selected has no such part.
class CIsInBarSelectionTestFunc : public vl_CTestDistBinFunc {
public:
    CIsInBarSelectionTestFunc(const CBinPlaces& places, const qel_CPoint& point) : mPlaces(places), mPoint(point) {}
    bool operator()(int32_t cell, int32_t, double lower, double upper, double, double selected) override
    {
        if (!(selected > 0.0))
            return false;
        qel_CRect part = mPlaces.HitRect(cell, lower, upper, selected);
        if (mPlaces.IsTransposed())
            part.left -= 1.0;
        return Shrunk(part).Contains(mPoint);
    }

private:
    const CBinPlaces& mPlaces;
    qel_CPoint mPoint;
};

// Notes the cell and bin of the bars a marquee meets instead of selecting them during the walk.
class CSelectADistBarFunc : public vl_CDoToEachDistBinFunc {
public:
    CSelectADistBarFunc(const CBinPlaces& places, const qel_CRect& marquee, std::vector<std::pair<int32_t, int32_t>>& met)
        : mPlaces(places), mMarquee(marquee), mMet(met)
    {
    }
    void operator()(int32_t cell, int32_t bin, double lower, double upper, double count, double) override
    {
        if (!(count > 0.0))
            return;
        qel_CRect meet = mPlaces.Rect(mPlaces.Bin(lower), mPlaces.Count(cell, count), mPlaces.Bin(upper),
                                      mPlaces.Count(cell, 0.0));
        // The overlap needs both width and height, so a marquee that merely touches a bar's side
        // does not take it.
        meet.Intersect(mMarquee);
        if (meet.GetWidth() > 0.0 && meet.GetHeight() > 0.0)
            mMet.emplace_back(cell, bin);
    }

private:
    const CBinPlaces& mPlaces;
    qel_CRect mMarquee;
    std::vector<std::pair<int32_t, int32_t>>& mMet;
};

} // namespace

// --- vl_CDistPlotView

void vl_CDistPlotView::SetPlot(vl_CPlot* plot)
{
    vl_CPlotView::SetPlot(plot);
    // The base is told of a null plot too, but there is nothing to listen to. Of the codes below,
    // 'HSsc' is the one vl_CHistogramView::ListenToMessage acts on.
    if (plot == nullptr)
        return;
    // Expressions and global values shown with the plot change what it draws.
    for (qel_FourCC code : {qel_FourChar("WNwa"), qel_FourChar("WNwr"), qel_FourChar("GVva"), qel_FourChar("GVvr"),
                            qel_FourChar("GVnc"), qel_FourChar("HSsc")})
        ListenTo(plot, code);
}

void vl_CDistPlotView::AttachAxisView(int32_t axisIndex, vl_CAxisView* view)
{
    vl_CPlotView::AttachAxisView(axisIndex, view);
    // Compared after the base has attached the view, because the test asks which view is now at
    // position 1; axisIndex alone does not tell the position.
    if (view == nullptr || view != GetAxisViewAtPosition(1))
        return;
    // The bars are drawn from count 0, so the count axis is pinned there.
    if (auto* counts = dynamic_cast<vl_CCellLinearAxis*>(view->GetAxis()))
        counts->SetPinnedAtZero(true);
}

void vl_CDistPlotView::Draw(qel_CCanvas& canvas)
{
    // The base draws first, so that the bars lie over it.
    vl_CPlotView::Draw(canvas);
    if (!HasData())
        return;
    qel_CViewContext context(canvas, *this);
    DrawBars(context);
}

void vl_CDistPlotView::DrawBars(qel_CGraphicsContext& context)
{
    const CBinPlaces places(GetSpace());
    if (!places.IsUsable())
        return;
    // Bars come before the base lines, which are then drawn over the frames.
    CPlotABarFunc draw(context, places);
    DoToEachBin(draw);
    // Each cell's base line, across the whole view.
    const qel_CPoint size = GetSize();
    // At least one line is drawn, even if the axis reports no cells.
    for (int32_t cell = 0; cell < std::max(1, places.Counts().GetCellCount()); ++cell) {
        const double at = places.Count(cell, 0.0);
        // An axis that cannot place 0 at a finite pixel gets no line for that cell.
        if (!std::isfinite(at))
            continue;
        if (places.IsTransposed())
            context.DrawLine(qel_CPoint(at, 0), qel_CPoint(at, size.y));
        else
            context.DrawLine(qel_CPoint(0, at), qel_CPoint(size.x, at));
    }
}

// Finds the bar whose interior holds the point, given in local coordinates. On a miss both indices
// are -1.
bool vl_CDistPlotView::FindBarAt(const qel_CPoint& point, int32_t& cell, int32_t& bin)
{
    cell = bin = -1;
    const CBinPlaces places(GetSpace());
    if (!HasData() || !places.IsUsable())
        return false;
    CIsInBarTestFunc test(places, point);
    if (FindBin(cell, bin, test))
        return true;
    // Clears whatever the search may have written, so that a miss looks the same to the caller in
    // every case.
    cell = bin = -1;
    return false;
}

// Finds the bin bound near the point; edge becomes 1 or 2, or stays 0 on a miss. Callers ask this
// before FindBarAt.
bool vl_CDistPlotView::FindBarEdgeAt(const qel_CPoint& point, int32_t& cell, int32_t& edge, int32_t& bin)
{
    cell = bin = -1;
    edge = 0;
    const CBinPlaces places(GetSpace());
    if (!HasData() || !places.IsUsable())
        return false;
    CIsInBarFrameTestFunc test(places, point);
    if (FindBin(cell, bin, test)) {
        edge = test.edge;
        return true;
    }
    cell = bin = -1;
    return false;
}

bool vl_CDistPlotView::IsInSelectedPartOfBar(const qel_CPoint& point)
{
    const CBinPlaces places(GetSpace());
    if (!HasData() || !places.IsUsable())
        return false;
    CIsInBarSelectionTestFunc test(places, point);
    // FindBin requires these two, but the answer alone matters here.
    int32_t cell = -1;
    int32_t bin = -1;
    return FindBin(cell, bin, test);
}

// A point on a bin's bound is not a case, since a press there drags the bound.
bool vl_CDistPlotView::IsCaseAt(const qel_CPoint& point)
{
    int32_t cell = -1;
    int32_t edge = 0;
    int32_t bin = -1;
    return !FindBarEdgeAt(point, cell, edge, bin) && FindBarAt(point, cell, bin);
}

// Returns true when the point belongs to a bar or its edge, even if the selection is left alone.
// That happens on an edge and in the selected part, where the whole selection should survive;
// elsewhere in a bar its cases replace the selection.
bool vl_CDistPlotView::SelectCaseAt(const qel_CPoint& point, vl_CCaseDataNode* node)
{
    int32_t cell = -1;
    int32_t edge = 0;
    int32_t bin = -1;
    if (FindBarEdgeAt(point, cell, edge, bin))
        return true;
    if (!FindBarAt(point, cell, bin))
        return false;
    if (IsInSelectedPartOfBar(point))
        return true;
    // Clearing has to come before selecting, or the bar's own cases would be lost. Without a node
    // the earlier selection stays and the bar's cases join it.
    if (node != nullptr)
        node->ClearSelection();
    SelectBinCases(cell, bin);
    return true;
}

void vl_CDistPlotView::CollectCasesInRect(const qel_CRect& rect, qel_CIndexSet& cases)
{
    const CBinPlaces places(GetSpace());
    if (!HasData() || !places.IsUsable())
        return;
    // The bins are collected after the walk, which must not run inside the plot's own.
    std::vector<std::pair<int32_t, int32_t>> met;
    CSelectADistBarFunc collect(places, rect, met);
    DoToEachBin(collect);
    // Cases go into the caller's set; the selection itself is not touched here.
    for (const auto& [cell, bin] : met)
        CollectBinCases(cell, bin, cases);
}

void vl_CDistPlotView::ClickBar(const qel_CMouseEvent& event, int32_t cell, int32_t bin, const qel_CPoint& point)
{
    const bool extend = event.IsShiftKeyDown() || event.IsCommandKeyDown();
    // Read before any change, because selecting or deselecting alters the part that is being
    // tested.
    const bool inPart = IsInSelectedPartOfBar(point);
    // With Shift or Command the selected part of the bar is taken out of the selection, and a
    // click elsewhere in the bar adds its cases. Without a key, a click outside the selected part
    // selects this bar alone, while one inside it changes nothing, so that the drag below carries
    // the whole selection.
    if (extend && inPart) {
        DeselectBinCases(cell, bin);
    } else if (extend) {
        SelectBinCases(cell, bin);
    } else if (!inPart) {
        GetPlot()->DeselectAll();
        SelectBinCases(cell, bin);
    }
    DragSelectedCases(GetCaseDataNode(), point, -1, event);
}

bool vl_CDistPlotView::HandleMouseDown(const qel_CMouseEvent& event)
{
    // A double click is dealt with first, so it neither drags a bound nor changes the selection
    // here.
    if (event.GetClickCount() == 2)
        return NotifyCaseUnderPoint(event);
    if (!GetFrameInCanvas().Contains(event.GetLocalWhere()) || GetPlot() == nullptr || !HasData())
        return false;
    // Comes before the hit tests, so that an Option click can zoom on a bar as well as beside it.
    if (ZoomOnOptionClick(event))
        return true;
    const qel_CPoint point = CanvasToLocal(event.GetLocalWhere());
    int32_t cell = -1;
    int32_t bin = -1;
    int32_t edge = 0;
    // The press is used up on an edge even if TrackBinBound finds nothing to track with.
    if (FindBarEdgeAt(point, cell, edge, bin)) {
        TrackBinBound(event, cell, bin, edge);
        return true;
    }
    if (FindBarAt(point, cell, bin)) {
        ClickBar(event, cell, bin, point);
        return true;
    }
    vl_CCaseDataNode* node = GetCaseDataNode();
    // Checked before deselecting, so a press that is refused leaves the selection as it was.
    if (node == nullptr)
        return false;
    // A plain press on empty space starts a new selection; Shift or Command keeps the old one for
    // the marquee to work on.
    if (!event.IsShiftKeyDown() && !event.IsCommandKeyDown())
        GetPlot()->DeselectAll();
    TrackSelection(event, node);
    return true;
}

// Runs the whole drag of a bin bound and leaves one undo step if the mouse ended elsewhere than it
// started.
void vl_CDistPlotView::TrackBinBound(const qel_CMouseEvent& event, int32_t cell, int32_t bin, int32_t edge)
{
    std::unique_ptr<qel_CTracker> tracker = CreateBoundTracker(cell, edge, bin);
    vl_CGraphLayout* layout = GetGraphLayout();
    vl_CAnalysisEngine* engine = GetPlot() != nullptr ? GetPlot()->GetAnalysisEngine() : nullptr;
    if (tracker == nullptr || layout == nullptr || engine == nullptr)
        return;
    vl_CGraph& graph = layout->GetGraph();
    // The command takes the plot by its index in the graph, so the index is looked up by comparing
    // pointers.
    int32_t plotIndex = 0;
    while (plotIndex < graph.GetPlotCount() && graph.GetPlotAt(plotIndex) != GetPlot())
        ++plotIndex;
    // Made before the drag: it keeps the bins as they were.
    const auto [undoItem, redoItem] = GetDragUndoIDs();
    auto command = std::make_unique<vl_CStreamedAnalysisCommand>(GetCommandOwner(), graph, plotIndex, *engine, 705,
                                                                 undoItem, redoItem);
    // The tracker has already changed the bins by now. Ownership of the command is given up before
    // Do; if Track answers false, the unique_ptr deletes the unused command.
    if (tracker->Track(event))
        command.release()->Do(true);
}

bool vl_CDistPlotView::AdjustCursor(const qel_CPoint& windowPoint)
{
    // The base may set a cursor for a modifier key. That one takes precedence over the bar
    // cursors, but the status bar below is still updated.
    const bool modifierCursor = vl_CPlotView::AdjustCursor(windowPoint);
    const qel_CPoint point = WindowToLocal(windowPoint);
    if (!modifierCursor && HasData()) {
        int32_t cell = -1;
        int32_t edge = 0;
        int32_t bin = -1;
        // The resize cursor follows the direction in which the bound moves: vertical when the bin
        // axis is vertical. Both bar cases return early and leave the status bar's text alone.
        if (FindBarEdgeAt(point, cell, edge, bin)) {
            (IsTransposed() ? vl_UGraphCursors::GetVerticalResizeCursor()
                            : vl_UGraphCursors::GetHorizontalResizeCursor())
                .Set();
            return true;
        }
        if (FindBarAt(point, cell, bin)) {
            qel_MEventServices::Get().SetCursor(kBarCursor);
            return true;
        }
    }
    ShowPointInStatusBar(point);
    if (!modifierCursor)
        qel_MEventServices::Get().SetCursor(kArrowCursor);
    return true;
}

// --- vl_CHistogramView

namespace {
// The cast is to a reference, so a plot of another class throws std::bad_cast; the pointer must
// not be null.
vl_CHistogram& HistogramOf(vl_CPlot* plot) { return dynamic_cast<vl_CHistogram&>(*plot); }
vl_CNtigram& NtigramOf(vl_CPlot* plot) { return dynamic_cast<vl_CNtigram&>(*plot); }
} // namespace

void vl_CHistogramView::SetGraphLayout(vl_CGraphLayout* layout, int32_t index)
{
    vl_CDistPlotView::SetGraphLayout(layout, index);
    // The old handler is taken off the list before it is deleted, so the list does not keep a
    // dangling pointer. A null layout leaves the view without a menu handler.
    if (mMenuHandler != nullptr) {
        RemoveHandler(mMenuHandler);
        delete mMenuHandler;
        mMenuHandler = nullptr;
    }
    if (layout == nullptr)
        return;
    mMenuHandler = new vl_CHistogramMenuH(*this, *layout);
    AdoptHandler(mMenuHandler);
}

std::unique_ptr<qel_CTracker> vl_CHistogramView::CreateBoundTracker(int32_t cell, int32_t edge, int32_t bin)
{
    // A bound can be dragged along a linear axis only; on another kind the null result makes
    // TrackBinBound give up without a command.
    auto* axis = dynamic_cast<vl_CCellLinearAxisView*>(GetAxisViewAtPosition(0));
    if (axis == nullptr)
        return nullptr;
    return std::make_unique<vl_CDistBoundTracker>(*this, *axis, HistogramOf(GetPlot()), cell, edge, bin,
                                                  IsTransposed());
}

// Takes the same arguments as the histogram's version, but the tracker ignores cell and bin: the
// drag changes the number of bins of the n-tigram as a whole.
std::unique_ptr<qel_CTracker> vl_CNtigramView::CreateBoundTracker(int32_t cell, int32_t edge, int32_t bin)
{
    auto* axis = dynamic_cast<vl_CCellLinearAxisView*>(GetAxisViewAtPosition(0));
    if (axis == nullptr)
        return nullptr;
    return std::make_unique<vl_CNtigramBoundTracker>(*this, *axis, NtigramOf(GetPlot()), cell, edge, bin,
                                                     IsTransposed());
}

void vl_CHistogramView::AttachAxisView(int32_t axisIndex, vl_CAxisView* view)
{
    vl_CDistPlotView::AttachAxisView(axisIndex, view);
    // The base has to run first, as above, for position 1 to be current. The new count axis then
    // needs the whole-number setting of the histogram's present scale.
    if (view != nullptr && view == GetAxisViewAtPosition(1))
        UpdateCountAxis();
}

// Restricts the count axis to whole numbers while the histogram shows counts and lifts this for
// its other scales. Called when the axis view arrives and when the scale changes; without a
// histogram or a linear count axis nothing happens.
void vl_CHistogramView::UpdateCountAxis()
{
    auto* histogram = dynamic_cast<vl_CHistogram*>(GetPlot());
    vl_CAxisView* view = GetAxisViewAtPosition(1);
    auto* counts = view != nullptr ? dynamic_cast<vl_CCellLinearAxis*>(view->GetAxis()) : nullptr;
    if (histogram != nullptr && counts != nullptr)
        counts->SetWholeNumbers(histogram->IsCountScale());
}

void vl_CHistogramView::ListenToMessage(qel_CNotification& notification)
{
    // On a change of scale the axis gets its number setting before it is rescaled, so that the new
    // range is worked out under it. The base receives the notification in any case.
    if (notification.GetCode() == qel_FourChar("HSsc") && GetPlot() != nullptr) {
        UpdateCountAxis();
        GetPlot()->RescaleAxis(GetSpace().GetAxisIndexAt(1), true, true);
    }
    vl_CDistPlotView::ListenToMessage(notification);
}

// This and the methods below pass the walk, the search and the work on a bin's cases to the
// histogram. They are reached after HasData has been checked, as the plot is dereferenced here.
void vl_CHistogramView::DoToEachBin(vl_CDoToEachDistBinFunc& func) { HistogramOf(GetPlot()).DoToEachBin(func); }
bool vl_CHistogramView::FindBin(int32_t& cell, int32_t& bin, vl_CTestDistBinFunc& test)
{
    return HistogramOf(GetPlot()).FindBin(&cell, &bin, test);
}
void vl_CHistogramView::SelectBinCases(int32_t cell, int32_t bin) { HistogramOf(GetPlot()).SelectBinCases(cell, bin); }
void vl_CHistogramView::DeselectBinCases(int32_t cell, int32_t bin)
{
    HistogramOf(GetPlot()).DeselectBinCases(cell, bin);
}
void vl_CHistogramView::CollectBinCases(int32_t cell, int32_t bin, qel_CIndexSet& cases)
{
    HistogramOf(GetPlot()).CollectBinCases(cell, bin, cases);
}

// --- vl_CNtigramView

void vl_CNtigramView::DoToEachBin(vl_CDoToEachDistBinFunc& func) { NtigramOf(GetPlot()).DoToEachBin(func); }
// The n-tigram counterparts of the histogram view's methods, with the same preconditions; cell and
// bin are filled in through their addresses.
bool vl_CNtigramView::FindBin(int32_t& cell, int32_t& bin, vl_CTestDistBinFunc& test)
{
    return NtigramOf(GetPlot()).FindBin(&cell, &bin, test);
}
void vl_CNtigramView::SelectBinCases(int32_t cell, int32_t bin) { NtigramOf(GetPlot()).SelectBinCases(cell, bin); }
void vl_CNtigramView::DeselectBinCases(int32_t cell, int32_t bin) { NtigramOf(GetPlot()).DeselectBinCases(cell, bin); }
void vl_CNtigramView::CollectBinCases(int32_t cell, int32_t bin, qel_CIndexSet& cases)
{
    NtigramOf(GetPlot()).CollectBinCases(cell, bin, cases);
}

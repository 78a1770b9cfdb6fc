/*
 * Draws a box, whiskers and outliers for each cell of a box plot, and turns points and rectangles
 * back into parts of the plot or cases. Drawing, hit testing and the marquee each build a
 * CBoxPlaces from the current axis views, so that they agree on where a value stands.
 * FindBoxPartAt is the common point test: the cursor, clicks and case selection all use its part,
 * cell and case index, and the latter two pass these on to the plot to read or change the
 * selection. The statistics are asked of the plot anew in each pass.
 */
#include "vl_CBoxPlotView.h"

#include "qel_CCursor.h"
#include "qel_CGraphicsContext.h"
#include "qel_CIndexSet.h"
#include "qel_CPen.h"
#include "qel_CShape.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "vl_CBoxPlot.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCellAxisView.h"
#include "vl_CGraphSpec.h"
#include "vl_UAnalysis.h"
#include "vl_UGraphCursors.h"

#include <algorithm>
#include <cmath>

namespace {

const qel_CColor kBoxGrey = qel_CColor::From8Bit(160, 160, 164);
const qel_CColor kWhite = qel_CColor::From8Bit(255, 255, 255);

// Pixels of the box plot, built along the value axis (x) and across it (y) and turned when
// the plot is transposed.
class CBoxPlaces {
public:
    // Either axis view may be null; IsUsable must be asked before the other methods, which use the
    // views without a test.
    explicit CBoxPlaces(const vl_CPlotViewSpace& space)
        : mValues(space.GetCellAxisAt(0)), mCells(space.GetCellAxisAt(1)),
          mTransposed(space.IsTransposed())
    {
        // Half the thickness of a box, measured from the middle of its cell: a content width of 30
        // gives 15 on each side.
        if (mCells != nullptr)
            mHalf = mCells->GetCellContentWidth() * 0.5;
    }

    bool IsUsable() const { return mValues != nullptr && mCells != nullptr; }
    // At least one cell, so an axis that reports none still gets a box, at cell 0.
    int32_t GetCellCount() const { return std::max(1, mCells->GetCellCount()); }
    double GetHalfThickness() const { return mHalf; }
    double Px(double value) const { return mValues->ValueToPixel(value); }
    // The cell axis takes the cell's index as its value and answers the pixel on which the box is
    // centred.
    double Across(int32_t cell) const { return mCells->ValueToPixel(cell); }

    // The one place where the plot is turned: when transposed, 120 along the values and 40 across
    // them become the point (40, 120).
    qel_CPoint Point(double x, double y) const { return mTransposed ? qel_CPoint(y, x) : qel_CPoint(x, y); }
    qel_CRect Rect(double x1, double y1, double x2, double y2) const
    {
        // The corners are turned first and sorted afterwards, because the value axis may run
        // against the pixels and put the larger value first.
        const qel_CPoint a = Point(x1, y1);
        const qel_CPoint b = Point(x2, y2);
        return qel_CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    }
    // Where the case's mark stands.
    qel_CPoint Mark(double value, int32_t cell) const { return Point(Px(value), Across(cell)); }

private:
    vl_CCellAxisView* mValues;
    vl_CCellAxisView* mCells;
    bool mTransposed;
    double mHalf = 0.0;
};

// The cell's quartiles and whisker ends (NaN where missing).
struct SBoxStats {
    double q1;
    double median;
    double q3;
    double upper;
    double lower;

    static SBoxStats Of(vl_CBoxPlot& plot, int32_t cell)
    {
        // The values are assigned by position, so their order here must match the order of the
        // fields, with the upper whisker before the lower.
        return {plot.GetQuantile(cell, 0.25), plot.GetQuantile(cell, 0.5), plot.GetQuantile(cell, 0.75),
                plot.GetUpperWhiskerEnd(cell), plot.GetLowerWhiskerEnd(cell)};
    }
};

// Draws point marks: pass 0 the unselected outliers, pass 1 the selected cases.
class CPlotABoxPlotPointFunc : public vl_UAnalysis::CDoToEachValueFunc {
public:
    CPlotABoxPlotPointFunc(qel_CGraphicsContext& context, const CBoxPlaces& places, vl_CGraphSpec& settings, bool pass,
                           const qel_CRect& clip)
        : mContext(context), mPlaces(places), mSettings(settings), mPass(pass), mClip(clip)
    {
    }
    void operator()(double x, int32_t cell, int32_t category, int32_t, bool selected) override
    {
        // The pass number doubles as the selection state to draw, so a selected outlier is skipped
        // in pass 0 and drawn in pass 1, not twice.
        if (!std::isfinite(x) || selected != mPass)
            return;
        const qel_CPoint at = mPlaces.Mark(x, cell);
        // Only the mark's centre is tested; the caller has already widened the rectangle for marks
        // that reach in from outside.
        if (!mClip.Contains(at))
            return;
        // A negative category, as for a case without one, takes the symbol of category 0.
        qel_CShape& shape = mSettings.GetPointSymbol(std::max(0, category), mPass);
        shape.MoveTo(at.x, at.y);
        shape.Draw(mContext);
    }

private:
    qel_CGraphicsContext& mContext;
    const CBoxPlaces& mPlaces;
    vl_CGraphSpec& mSettings;
    bool mPass;
    qel_CRect mClip;
};

// Finds the first outlier of a cell whose mark square holds the point.
class CTestABoxPlotPointFunc : public vl_UAnalysis::CTestEachValueFunc {
public:
    CTestABoxPlotPointFunc(const CBoxPlaces& places, const qel_CPoint& point, double pointSize)
        : mPlaces(places), mPoint(point), mSize(pointSize)
    {
    }
    bool operator()(double x, int32_t cell, int32_t, int32_t, bool) override
    {
        if (!std::isfinite(x))
            return false;
        // The square reaches a little beyond the mark to make it easier to hit: for a size of 6, k
        // is 4, and a mark at pixel 100 is hit from 96 to 103.
        const double k = mSize / 2.0 + 1.0;
        const double px = mPlaces.Px(x);
        const double y = mPlaces.Across(cell);
        if (!mPlaces.Rect(px - k, y - k, px - k + mSize + 1.0, y - k + mSize + 1.0).Contains(mPoint))
            return false;
        // Kept for the caller, as the search itself answers only with the case.
        value = x;
        return true;
    }

    // Stays NaN until a mark is hit.
    double value = NAN;

private:
    const CBoxPlaces& mPlaces;
    qel_CPoint mPoint;
    double mSize;
};

// Collects each case whose centre lies in the rectangle, not only outliers: a marquee across a box
// also takes the cases inside it, which have no mark of their own while unselected.
class CSelectABoxPlotPointFunc : public vl_UAnalysis::CDoToEachValueFunc {
public:
    CSelectABoxPlotPointFunc(const CBoxPlaces& places, const qel_CRect& rect, qel_CIndexSet& cases)
        : mPlaces(places), mRect(rect), mCases(cases)
    {
    }
    void operator()(double x, int32_t cell, int32_t, int32_t caseIndex, bool) override
    {
        if (std::isfinite(x) && mRect.Contains(mPlaces.Mark(x, cell)))
            mCases.Add(caseIndex);
    }

private:
    const CBoxPlaces& mPlaces;
    qel_CRect mRect;
    qel_CIndexSet& mCases;
};

qel_CPenColors Colours(const qel_CColor& foreground)
{
    qel_CPenColors colours;
    InitPenColors(colours, foreground, kWhite, kTransferCopy);
    return colours;
}

} // namespace

vl_CBoxPlot* vl_CBoxPlotView::GetBoxPlot() const { return dynamic_cast<vl_CBoxPlot*>(GetPlot()); }

void vl_CBoxPlotView::Draw(qel_CCanvas& canvas)
{
    vl_CCellPlotView::Draw(canvas);
    vl_CBoxPlot* plot = GetBoxPlot();
    if (plot == nullptr || !HasData())
        return;
    const CBoxPlaces places(GetSpace());
    if (!places.IsUsable())
        return;
    qel_CViewContext context(canvas, *this);
    const double h = places.GetHalfThickness();
    // Null when the graph's settings are of another type; boxes and whiskers are then drawn, but
    // no point marks.
    auto* settings = dynamic_cast<vl_CGraphSpec*>(plot->GetGraphSpec());
    const double size = plot->GetPointDiameter();
    qel_CRect clip = context.GetClipRect();
    // Widened by one and a half mark sizes on each side, 9 pixels for a size of 6, so that a mark
    // whose centre is just outside the clip is still drawn where it reaches in.
    clip.Inset(-1.5 * size, -1.5 * size, -1.5 * size, -1.5 * size);
    for (int32_t cell = 0; cell < places.GetCellCount(); ++cell) {
        const SBoxStats stats = SBoxStats::Of(*plot, cell);
        const double y = places.Across(cell);
        const double p1 = places.Px(stats.q1);
        const double p3 = places.Px(stats.q3);
        // With equal quartiles the box would have no length and is left out; the median line below
        // still shows the cell.
        if (std::isfinite(stats.q1) && std::isfinite(stats.q3) && stats.q1 != stats.q3) {
            const qel_CRect box = places.Rect(p1, y - h, p3, y + h);
            context.DrawRect(box, kDrawFill, Colours(kBoxGrey));
            context.DrawRect(box, kDrawFrame);
        }
        if (std::isfinite(stats.median)) {
            const double pm = places.Px(stats.median);
            context.DrawLine(places.Point(pm, y - h), places.Point(pm, y + h - 1));
        }
        // Each whisker starts at the edge of the box, the upper at the third quartile and the
        // lower at the first, and is left out when its end is missing.
        if (std::isfinite(stats.upper))
            context.DrawLine(places.Point(p3, y), places.Point(places.Px(stats.upper), y));
        if (std::isfinite(stats.lower))
            context.DrawLine(places.Point(p1, y), places.Point(places.Px(stats.lower), y));
        if (settings != nullptr) {
            CPlotABoxPlotPointFunc outliers(context, places, *settings, false, clip);
            plot->DoToEachOutlier(cell, outliers);
        }
    }
    // After every box, so that selected cases inside a box show over it.
    if (settings != nullptr) {
        // Goes over the values of the whole plot rather than one cell, and draws selected outliers
        // as well as selected cases inside the boxes.
        CPlotABoxPlotPointFunc selected(context, places, *settings, true, clip);
        plot->DoToEachValue(selected);
    }
}

bool vl_CBoxPlotView::FindBoxPartAt(const qel_CPoint& point, int32_t& part, int32_t& cell, double& value,
                                    int32_t& caseIndex)
{
    // Reset before the early returns. The value and the case index are filled in only for an
    // outlier; for a box part or a whisker they stay NaN and -1.
    part = 0;
    cell = -1;
    value = NAN;
    caseIndex = -1;
    vl_CBoxPlot* plot = GetBoxPlot();
    if (plot == nullptr || !HasData())
        return false;
    const CBoxPlaces places(GetSpace());
    if (!places.IsUsable())
        return false;
    const double h = places.GetHalfThickness();
    // The first cell with a hit wins. Within a cell the order is box, whiskers, outliers, each
    // tried only if the one before it found nothing.
    for (int32_t c = 0; c < places.GetCellCount(); ++c) {
        const SBoxStats stats = SBoxStats::Of(*plot, c);
        const double y = places.Across(c);
        const double p1 = places.Px(stats.q1);
        const double p3 = places.Px(stats.q3);
        int32_t found = 0;
        // The box is tested as two halves that meet at the median, so all three quartiles are
        // needed here, whereas the drawn box needs only the outer two.
        if (std::isfinite(stats.q1) && std::isfinite(stats.median) && std::isfinite(stats.q3)) {
            const double pm = places.Px(stats.median);
            if (places.Rect(p1, y - h, pm, y + h).Contains(point))
                found = vl_CBoxPlot::kSecondQuartile;
            else if (places.Rect(pm, y - h, p3, y + h).Contains(point))
                found = vl_CBoxPlot::kThirdQuartile;
        }
        // The line is thin, so one pixel on either side of it counts as well.
        if (found == 0 && std::isfinite(stats.upper) &&
            places.Rect(p3, y - 1, places.Px(stats.upper), y + 1).Contains(point))
            found = vl_CBoxPlot::kUpperWhisker;
        if (found == 0 && std::isfinite(stats.lower) &&
            places.Rect(places.Px(stats.lower), y - 1, p1, y + 1).Contains(point))
            found = vl_CBoxPlot::kLowerWhisker;
        if (found == 0) {
            // Made anew for each cell, with its value back at NaN. The search answers the case
            // index of the outlier, or -1.
            CTestABoxPlotPointFunc test(places, point, plot->GetPointDiameter());
            const int32_t outlier = plot->DoToEachValueBeyondWhiskers(c, test);
            if (outlier != -1) {
                found = vl_CBoxPlot::kPoint;
                value = test.value;
                caseIndex = outlier;
            }
        }
        if (found != 0) {
            part = found;
            cell = c;
            return true;
        }
    }
    return false;
}

bool vl_CBoxPlotView::IsCaseAt(const qel_CPoint& point)
{
    int32_t part = 0;
    int32_t cell = -1;
    double value = NAN;
    int32_t caseIndex = -1;
    return FindBoxPartAt(point, part, cell, value, caseIndex);
}

bool vl_CBoxPlotView::AdjustCursor(const qel_CPoint& windowPoint)
{
    // The base class goes first; its cursor stands whenever it has set one.
    if (vl_CCellPlotView::AdjustCursor(windowPoint))
        return true;
    if (!IsCaseAt(WindowToLocal(windowPoint)))
        return false;
    vl_UGraphCursors::GetCaseDragCursor().Set();
    return true;
}

bool vl_CBoxPlotView::HandleMouseDown(const qel_CMouseEvent& event)
{
    if (event.GetClickCount() == 2)
        return NotifyCaseUnderPoint(event);
    vl_CBoxPlot* plot = GetBoxPlot();
    vl_CCaseDataNode* node = GetCaseDataNode();
    // Everything the press needs is tested before the selection is touched, so a refused press
    // changes nothing.
    if (!GetFrameInCanvas().Contains(event.GetLocalWhere()) || plot == nullptr || !HasData() || node == nullptr)
        return false;
    if (ZoomOnOptionClick(event))
        return true;
    const qel_CPoint point = CanvasToLocal(event.GetLocalWhere());
    const bool extend = event.IsShiftKeyDown() || event.IsCommandKeyDown();
    int32_t part = 0;
    int32_t cell = -1;
    double value = NAN;
    int32_t caseIndex = -1;
    if (!FindBoxPartAt(point, part, cell, value, caseIndex)) {
        // Shift or Command keeps the present selection when the marquee starts beside the boxes.
        if (!extend)
            plot->DeselectAll();
        TrackSelection(event, node);
        return true;
    }
    if (extend) {
        // Box parts and whiskers come with a case index of -1, so the part and the cell must go
        // along to name what was hit.
        plot->TogglePartSelection(cell, part, caseIndex);
    } else if (!plot->IsPartSelected(cell, part, caseIndex)) {
        node->ClearSelection();
        plot->SelectPart(cell, part, caseIndex);
    }
    // Comes after the selection has been updated, because the drag takes the selected cases.
    DragSelectedCases(node, point, caseIndex, event);
    return true;
}

bool vl_CBoxPlotView::SelectCaseAt(const qel_CPoint& point, vl_CCaseDataNode* node)
{
    int32_t part = 0;
    int32_t cell = -1;
    double value = NAN;
    int32_t caseIndex = -1;
    if (!FindBoxPartAt(point, part, cell, value, caseIndex))
        return false;
    // Not null here: FindBoxPartAt answers true only when there is a box plot.
    vl_CBoxPlot* plot = GetBoxPlot();
    if (plot->IsPartSelected(cell, part, caseIndex))
        return true;
    // Without a node the earlier selection is not cleared before the part is selected.
    if (node != nullptr)
        node->ClearSelection();
    plot->SelectPart(cell, part, caseIndex);
    return true;
}

void vl_CBoxPlotView::CollectCasesInRect(const qel_CRect& rect, qel_CIndexSet& cases)
{
    vl_CBoxPlot* plot = GetBoxPlot();
    if (plot == nullptr || !HasData())
        return;
    const CBoxPlaces places(GetSpace());
    if (!places.IsUsable())
        return;
    // Adds to the caller's set without emptying it. A case counts by the centre of its place, not
    // by its mark's outline.
    CSelectABoxPlotPointFunc collect(places, rect, cases);
    plot->DoToEachValue(collect);
}

/*
 * Draws, hit-tests and marquee-selects the cases of a breakdown plot as points packed into their
 * cells. Each such pass builds a new CCellPlaces from the view's space, the plot and the overlap,
 * and hands the plot a functor to run on its cells. The squares come from ForEachPlace in all
 * three, so drawing, hit test and marquee share one geometry. Only the overlap is kept between
 * passes: GetOverlap works it out on demand, and a size change, an attached axis view or a message
 * sets it back to -1.
 */
#include "vl_CBreakdownPlotView.h"

#include "qel_CColor.h"
#include "qel_CCursor.h"
#include "qel_CGraphicsContext.h"
#include "qel_CIndexSet.h"
#include "qel_CShape.h"
#include "qel_CStatusBar.h"
#include "qel_CStdColors.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "vl_CAxis.h"
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CBreakdownPlot.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCellAxisView.h"
#include "vl_CColorLegendView.h"
#include "vl_CDataElement.h"
#include "vl_CGraphSpec.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_SBreakdownGrid.h"
#include "vl_UGraphCursors.h"

#include <algorithm>
#include <cmath>

namespace {

// What every functor over the cells shares: the geometry of the places of a cell's cases
// and the legend category of a case.
class CCellPlaces {
public:
    // Point size, step and capacities are fixed here and the space is held by reference, so an
    // instance serves one pass: it must not outlive the space, and a change of size or overlap
    // needs a new one.
    CCellPlaces(const vl_CPlotViewSpace& space, vl_CPlot& plot, double overlap) : mSpace(space)
    {
        mSize = plot.GetPointDiameter();
        // The distance between neighbouring squares: size 10 with overlap 4 gives a step of 6, so
        // two neighbours share 4 pixels.
        mStep = mSize - overlap;
        // The legend's engine is there before a legend attribute is; only one with
        // categories decides which cases are shown.
        mLegend = plot.HasSecondarySplit() ? plot.GetSecondaryCategoryEngine() : nullptr;
        vl_CCellAxisView* across = space.GetCellAxisAt(0);
        vl_CCellAxisView* up = space.GetCellAxisAt(1);
        const double w0 = across != nullptr ? across->GetCellContentWidth() : 0.0;
        const double w1 = up != nullptr ? up->GetCellContentWidth() : 0.0;
        mAcross = Capacity(w0);
        mUp = Capacity(w1);
    }

    // Calls place(caseIndex, selected, square) for each placed case of the cell that has a
    // legend category, in the cell's order; the square is d x d at the case's place.
    template <typename Place>
    void ForEachPlace(int32_t row, int32_t column, const vl_SBreakdownCell& cell, Place place) const
    {
        const int32_t n = cell.GetCaseCount();
        // The negated test also catches a NaN step. Without a positive step the capacities mean
        // nothing, so no case is placed.
        if (n == 0 || !(mStep > 0.0))
            return;
        const vl_CBreakdownPlotView::SGrid grid = vl_CBreakdownPlotView::GetGridSize(n, mAcross, mUp);
        double cx = NAN;
        double cy = NAN;
        mSpace.ValuesToPoint(column, row, cx, cy);
        // The block's squares are centred on the cell's centre; rows grow upward.
        const double x0 = cx - mSize / 2.0 - (grid.columns - 1) * mStep / 2.0;
        // y grows downward, so row 0, the lowest, has the largest top. With size 10, step 6 and 3
        // rows it starts at cy + 1 and the rows above it at cy - 5 and cy - 11, so the block
        // reaches from cy - 11 to cy + 11.
        const double y0 = cy - mSize / 2.0 + (grid.rows - 1) * mStep / 2.0;
        int32_t t = 0;
        auto visit = [&](int32_t i, int32_t j) {
            // t moves on before the legend test, so a case without a legend category still uses up
            // its place: it leaves a gap and the cases after it do not shift.
            const vl_SBreakdownCell::SEntry& entry = cell.mCases[static_cast<size_t>(t++)];
            if (mLegend != nullptr && mLegend->GetCellOfCase(entry.mCaseIndex) < 0)
                return;
            const double left = x0 + i * mStep;
            const double top = y0 - j * mStep;
            place(entry.mCaseIndex, entry.mSelected, qel_CRect(left, top, left + mSize, top + mSize));
        };
        // The block, then rows on top of it up to the cell's height, then columns to its
        // right with the block's rows, up to the cell's width.
        for (int32_t j = 0; j < grid.rows && t < n; ++j)
            for (int32_t i = 0; i < grid.columns && t < n; ++i)
                visit(i, j);
        // With 14 cases, 5 places across and 4 up, the block is 3 by 3: cases 0 to 8 fill it, 9 to
        // 11 make the fourth row, and 12 and 13 start a fourth column. The block stays centred
        // whatever is added around it. Cases left when both limits are reached get no place.
        for (int32_t j = grid.rows; j < mUp && t < n; ++j)
            for (int32_t i = 0; i < grid.columns && t < n; ++i)
                visit(i, j);
        for (int32_t i = grid.columns; i < mAcross && t < n; ++i)
            for (int32_t j = 0; j < grid.rows && t < n; ++j)
                visit(i, j);
    }

    int32_t CategoryOf(int32_t caseIndex) const
    {
        // Without a legend of categories every case counts as category 0; the maximum keeps a
        // negative cell from being used as a symbol's index.
        return mLegend != nullptr ? std::max(0, mLegend->GetCellOfCase(caseIndex)) : 0;
    }
    double Size() const { return mSize; }

private:
    int32_t Capacity(double width) const
    {
        // Width 100 at step 6 gives 16 places, whose squares of size 10 span 10 + 15 * 6 = 100. A
        // width below one step, or a NaN ratio, which fails both comparisons, gives 1, so
        // GetGridSize can divide by the result. The upper limit keeps the conversion to int32_t in
        // range when the step is tiny or zero.
        const double places = std::floor(width / mStep);
        return places >= 1.0 && places < 1e6 ? static_cast<int32_t>(places) : (places >= 1e6 ? 1000000 : 1);
    }

    const vl_CPlotViewSpace& mSpace;
    double mSize = 0.0;
    double mStep = 0.0;
    vl_CNominalAnalysisEngine* mLegend = nullptr;
    int32_t mAcross = 1;
    int32_t mUp = 1;
};

class CDrawCellFunc : public vl_UBreakdown::vl_CDoToCellFunc {
public:
    CDrawCellFunc(const CCellPlaces& places, qel_CGraphicsContext& context, vl_CPlot& plot, bool pass)
        : mPlaces(places), mContext(context), mPlot(plot), mPass(pass), mSpec(dynamic_cast<vl_CGraphSpec*>(plot.GetGraphSpec()))
    {
        // The range is fetched only for a numeric legend; otherwise the limits stay NaN and are
        // not read.
        mColoured = plot.HasNumericLegend();
        if (mColoured)
            plot.GetLegendRange(mMinimum, mMaximum);
    }
    void operator()(int32_t row, int32_t column, vl_SBreakdownCell& cell) override
    {
        mPlaces.ForEachPlace(row, column, cell, [&](int32_t caseIndex, bool selected, const qel_CRect& square) {
            if (selected != mPass)
                return;
            if (!mColoured) {
                if (mSpec == nullptr)
                    return;
                // The symbol is handed out by reference, so it is moved to the case's place each
                // time before it is drawn.
                qel_CShape& shape = mSpec->GetPointSymbol(mPlaces.CategoryOf(caseIndex), selected);
                const qel_CPoint centre = square.GetCenter();
                shape.MoveTo(centre.x, centre.y);
                shape.Draw(mContext);
                return;
            }
            const double legend = mPlot.GetLegendValue(caseIndex);
            // A missing or infinite legend value has no colour on the range; the case is not drawn
            // and its place stays empty.
            if (!std::isfinite(legend))
                return;
            qel_CColor colour;
            ColorForValue(legend, mMinimum, mMaximum, colour, 1.0);
            qel_CPenColors pen;
            InitPenColors(pen, colour, qel_CColor::From8Bit(255, 255, 255), 0);
            mContext.DrawRect(square, kDrawFill, pen);
            if (selected) {
                qel_CRect frame = square;
                // Negative insets push the frame one pixel outside the square, so it surrounds the
                // coloured fill instead of covering its edge.
                frame.Inset(-1.0, -1.0, -1.0, -1.0);
                mContext.DrawRect(frame, kDrawFrame);
            }
        });
    }

private:
    const CCellPlaces& mPlaces;
    qel_CGraphicsContext& mContext;
    vl_CPlot& mPlot;
    bool mPass;
    vl_CGraphSpec* mSpec;
    bool mColoured = false;
    double mMinimum = NAN;
    double mMaximum = NAN;
};

class CSelectPointsInRectFunc : public vl_UBreakdown::vl_CDoToCellFunc {
public:
    CSelectPointsInRectFunc(const CCellPlaces& places, const qel_CRect& rect, qel_CIndexSet& cases)
        : mPlaces(places), mRect(rect), mCases(cases)
    {
    }
    void operator()(int32_t row, int32_t column, vl_SBreakdownCell& cell) override
    {
        mPlaces.ForEachPlace(row, column, cell, [&](int32_t caseIndex, bool, const qel_CRect& square) {
            // The corner alone decides: a square of size 10 whose left edge is at 95 is taken by a
            // rectangle that ends at 100, though half of it sticks out.
            if (mRect.Contains(square.TopLeft()))
                mCases.Add(caseIndex);
        });
    }

private:
    const CCellPlaces& mPlaces;
    qel_CRect mRect;
    qel_CIndexSet& mCases;
};

class CIsInPointTestFunc : public vl_UBreakdown::CTestCellFunc {
public:
    CIsInPointTestFunc(const CCellPlaces& places, const qel_CPoint& point) : mPlaces(places), mPoint(point) {}
    bool operator()(int32_t row, int32_t column, int32_t layer, vl_SBreakdownCell& cell, int32_t& result) override
    {
        // The squares are worked out from row and column alone, so only layer 0 is tested.
        if (layer != 0)
            return false;
        int32_t found = -1;
        // The last placed case is drawn last, on top: it is the one hit.
        mPlaces.ForEachPlace(row, column, cell, [&](int32_t caseIndex, bool, const qel_CRect& square) {
            if (square.Contains(mPoint))
                found = caseIndex;
        });
        if (found == -1)
            return false;
        result = found;
        return true;
    }

private:
    const CCellPlaces& mPlaces;
    qel_CPoint mPoint;
};

} // namespace

// Aims at a square block whose side k is the whole root of n. Both capacities must be at least 1,
// because they are divisors. Ten cases with room to spare give 3 by 3; with only 2 places across
// they give 2 columns and 10 / 2 = 5 rows. What the root or the division leaves over is placed
// around the block by ForEachPlace.
vl_CBreakdownPlotView::SGrid vl_CBreakdownPlotView::GetGridSize(int32_t n, int32_t across, int32_t up)
{
    SGrid grid;
    const int32_t k = static_cast<int32_t>(std::floor(std::sqrt(static_cast<double>(std::max(0, n)))));
    if (k > across) {
        grid.columns = across;
        // When k exceeds both capacities the block is the whole cell: 10 cases in a cell of 2 by 2
        // give a block of 4, and 6 cases find no place.
        grid.rows = up < k ? up : std::min(n / across, up);
    } else if (k > up) {
        grid.rows = up;
        grid.columns = std::min(n / up, across);
    } else {
        grid.columns = k;
        grid.rows = k;
    }
    return grid;
}

double vl_CBreakdownPlotView::ComputeOverlap(double w0, double w1, double d, int32_t n)
{
    if (!(d > 0.0) || !(w0 > 0.0) || !(w1 > 0.0))
        return 0.0;
    const double a = std::max(1.0, std::floor(w0 / d));
    const double b = std::max(1.0, std::floor(w1 / d));
    // a and b are at least 1, so an n of 0 or 1 always ends here. Below, n is at least 2 and the
    // division by n - 1 cannot be by zero.
    if (a * b >= n)
        return 0.0;
    // m is the number of points side by side across the cell. A very flat cell takes all n in one
    // row; otherwise m follows the cell's proportions. For 400 points of size 10 in a cell of 100
    // by 100, m is 20 and the overlap (200 - 100) / 19 = 5.26, so 20 squares at a step of 4.74
    // span exactly 100.
    double m = n;
    if (w1 > w0 / m)
        m = std::ceil(std::sqrt(n * w0 / w1));
    double overlap = 0.0;
    if (m >= 2.0) {
        overlap = (m * d - w0) / (m - 1.0);
    } else {
        // One column (a cell narrower than a point, very tall): the fullest cell's points
        // stand in one column that spans the cell's height.
        overlap = (n * d - w1) / (n - 1.0);
    }
    // The points keep a spacing of at least a tenth of a pixel, and never spread apart.
    return std::clamp(overlap, 0.0, d - 0.1);
}

vl_CBreakdownPlotView::vl_CBreakdownPlotView() { SetAcceptsLegendDrop(true); }

double vl_CBreakdownPlotView::GetOverlap()
{
    // Zero is a valid stored overlap, so only a negative value means unknown. The 0 returned below
    // for a missing plot or axis view is not stored, and a later call computes the real value.
    if (mOverlap >= 0.0)
        return mOverlap;
    auto* plot = dynamic_cast<vl_CBreakdownPlot*>(GetPlot());
    vl_CCellAxisView* across = GetSpace().GetCellAxisAt(0);
    vl_CCellAxisView* up = GetSpace().GetCellAxisAt(1);
    if (plot == nullptr || across == nullptr || up == nullptr)
        return 0.0;
    mOverlap = ComputeOverlap(across->GetCellContentWidth(), up->GetCellContentWidth(), plot->GetPointDiameter(),
                              plot->GetMaxCellCount());
    return mOverlap;
}

void vl_CBreakdownPlotView::AttachAxisView(int32_t axisIndex, vl_CAxisView* view)
{
    vl_CPlotView::AttachAxisView(axisIndex, view);
    // The receiver test keeps the view from being registered twice when a view of the same axis is
    // attached again.
    if (view != nullptr && view->GetAxis() != nullptr && !view->GetAxis()->HasReceiver(this, kNotifyAxisChanged))
        ListenTo(view->GetAxis(), kNotifyAxisChanged);
    mOverlap = -1.0;
}

void vl_CBreakdownPlotView::SizeChanged(const qel_CPoint& oldSize)
{
    mOverlap = -1.0;
    vl_CPlotView::SizeChanged(oldSize);
}

void vl_CBreakdownPlotView::ListenToMessage(qel_CNotification& notification)
{
    // Every message drops the overlap, whatever its kind, and does so before the base class
    // handles it, so nothing called from there can read the old value.
    mOverlap = -1.0;
    vl_CPlotView::ListenToMessage(notification);
}

vl_CLegendView* vl_CBreakdownPlotView::CreateLegendView(vl_CLegendWrapperView& wrapper)
{
    return vl_MakePlotLegend(*this, wrapper, false, false);
}

void vl_CBreakdownPlotView::Draw(qel_CCanvas& canvas)
{
    vl_CPlotView::Draw(canvas);
    auto* plot = dynamic_cast<vl_CBreakdownPlot*>(GetPlot());
    if (plot == nullptr || !HasData())
        return;
    const CCellPlaces places(GetSpace(), *plot, GetOverlap());
    qel_CViewContext context(canvas, *this);
    // Each pass covers the whole plot, unselected cases first. A selected point therefore lies on
    // top of unselected ones even where points of neighbouring cells meet.
    for (bool pass : {false, true}) {
        CDrawCellFunc draw(places, context, *plot, pass);
        plot->DoToEachCell(draw);
    }
}

int32_t vl_CBreakdownPlotView::FindCaseAt(const qel_CPoint& point)
{
    auto* plot = dynamic_cast<vl_CBreakdownPlot*>(GetPlot());
    if (plot == nullptr || !HasData())
        return -1;
    const CCellPlaces places(GetSpace(), *plot, GetOverlap());
    CIsInPointTestFunc test(places, point);
    int32_t row = -1;
    int32_t column = -1;
    return plot->FindCell(test, row, column);
}

bool vl_CBreakdownPlotView::AdjustCursor(const qel_CPoint& windowPoint)
{
    if (FindCaseAt(WindowToLocal(windowPoint)) == -1)
        return false;
    vl_UGraphCursors::GetCaseDragCursor().Set();
    return true;
}

bool vl_CBreakdownPlotView::MouseMovedOver(const qel_CPoint& windowPoint)
{
    auto* plot = dynamic_cast<vl_CBreakdownPlot*>(GetPlot());
    const int32_t found = FindCaseAt(WindowToLocal(windowPoint));
    vl_CCaseDataNode* node = GetCaseDataNode();
    if (plot == nullptr || found == -1 || node == nullptr)
        return false;
    vl_CDataElement values[3];
    plot->GetCaseValues(found, values[0], values[1], values[2]);
    qel_CString text;
    node->GetCaseCaption(found, text);
    qel_CString list;
    for (const vl_CDataElement& value : values) {
        qel_CString part;
        value.GetText(part);
        // Empty values are skipped together with their comma: the texts "A", "" and "7" give the
        // caption followed by " (A, 7)", and three empty ones give the caption alone.
        if (part.empty())
            continue;
        if (!list.empty())
            list += ", ";
        list += part;
    }
    if (!list.empty())
        text += " (" + list + ")";
    qel_CStatusBar::Get().SetTextString(GetPlatformWindow(), text);
    return true;
}

void vl_CBreakdownPlotView::MouseWithin(const qel_CPoint& windowPoint, const qel_CSystemEvent&)
{
    MouseMovedOver(windowPoint);
}

bool vl_CBreakdownPlotView::SelectCaseAt(const qel_CPoint& point, vl_CCaseDataNode* node)
{
    const int32_t found = FindCaseAt(point);
    if (found == -1 || node == nullptr)
        return false;
    // A case that is already selected leaves the selection as it is, so several selected cases
    // survive; any other case becomes the whole selection.
    if (!node->IsSelected(found)) {
        node->ClearSelection();
        node->SelectCases(found, true, 1);
    }
    return true;
}

bool vl_CBreakdownPlotView::HandleMouseDown(const qel_CMouseEvent& event)
{
    if (event.GetClickCount() == 2)
        return NotifyCaseUnderPoint(event);
    vl_CCaseDataNode* node = GetCaseDataNode();
    // The event's place is in canvas coordinates here: it is compared with the frame in the
    // canvas, and converted to local ones only for the hit test.
    if (!GetFrameInCanvas().Contains(event.GetLocalWhere()) || !HasData() || node == nullptr)
        return false;
    const bool extend = event.IsShiftKeyDown() || event.IsCommandKeyDown();
    const int32_t found = FindCaseAt(CanvasToLocal(event.GetLocalWhere()));
    vl_CAxisView* columns = GetAxisViewAtPosition(0);
    if (found != -1) {
        if (extend) {
            node->SelectCases(found, !node->IsSelected(found), 1);
        } else if (!node->IsSelected(found)) {
            // Reached only for an unselected case without a modifier key. A plain click on a
            // selected case changes nothing and still counts as handled, so a selection of several
            // cases is not lost by pressing on one of them.
            node->ClearSelection();
            node->SelectCases(found, true, 1);
            if (columns != nullptr)
                columns->Notify(kNotifyAxisGrowthFrame);
        }
        return true;
    }
    // The old selection is cleared before tracking starts; with Shift or Command held it is still
    // there when the marquee begins.
    if (!extend)
        GetPlot()->DeselectAll();
    if (columns != nullptr)
        columns->Notify(kNotifyAxisGrowthFrame);
    TrackSelection(event, node);
    return true;
}

void vl_CBreakdownPlotView::CollectCasesInRect(const qel_CRect& rect, qel_CIndexSet& cases)
{
    auto* plot = dynamic_cast<vl_CBreakdownPlot*>(GetPlot());
    if (plot == nullptr || !HasData())
        return;
    const CCellPlaces places(GetSpace(), *plot, GetOverlap());
    CSelectPointsInRectFunc select(places, rect, cases);
    plot->DoToEachCell(select);
}

/*
 * Draws, hit-tests and collects the bars of a chart by walking its breakdown cells with small
 * function objects, and keeps the value axis in step with the bar formula. Each pass builds its
 * own CBarLayout from the current axis views; the function object asks it for a cell's rectangle
 * and then advances the running sum, so a layout reused for a second pass would start on top of
 * the first one's sums. Clicks, the cursor and case lookup go through FindBarAt to a cell's row,
 * column and layer, with which the chart changes its selection. A formula change sets up the axis,
 * rescales it and then redraws.
 */
#include "vl_CBarChartView.h"

#include "qel_CGraphicsContext.h"
#include "qel_CIndexSet.h"
#include "qel_CPen.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "qel_UEventServices.h"
#include "vl_CBarChart.h"
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCellAxisView.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CColorLegendView.h"
#include "vl_CPlotSpec.h"
#include "vl_SBreakdownGrid.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t kBarCursor = vl_UResourceIDs::kOpenHandCursor;

qel_CPenColors PaintColours(const qel_CColor& foreground, const qel_CColor& background)
{
    qel_CPenColors colours;
    InitPenColors(colours, foreground, background, kTransferCopy);
    return colours;
}

const qel_CColor kWhite = qel_CColor::From8Bit(255, 255, 255);
const qel_CColor kBlack = qel_CColor::From8Bit(0, 0, 0);
const qel_CColor kZeroLineGrey = qel_CColor::From8Bit(160, 160, 164);
const qel_CColor kSelectionRed = qel_CColor::From8Bit(255, 0, 0);

// Sorts the corners, because a negative value or an axis whose pixels run the other way puts the
// second end before the first: (50, 10, 20, 30) becomes left 20, top 10, right 50, bottom 30.
qel_CRect Normalised(double x1, double y1, double x2, double y2)
{
    return qel_CRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

// The value of the bar formula in the cell.
double BarValue(const vl_SBreakdownCell& cell) { return cell.GetNumber(0, 0); }

// The places of the bars in one pass over the cells. The running sums stack the columns of
// one bar (row, layer) in the order the pass meets them, so every pass must walk the cells
// rows, then columns, then layers, and call Advance after each cell it does not stop at.
class CBarLayout {
public:
    // The cast leaves mValues null when the view at position 0 is missing or is not a linear one,
    // so callers must ask IsUsable before they run a pass.
    CBarLayout(const vl_CPlotViewSpace& space, double widthFraction, bool twoAxis)
        : mValues(dynamic_cast<vl_CCellLinearAxisView*>(space.GetCellAxisAt(0))),
          mCategories(space.GetCellAxisAt(1)), mTransposed(space.IsTransposed()), mTwoAxis(twoAxis)
    {
        // Without a category axis the sizes keep their defaults and the sums stay empty; IsUsable
        // then answers false.
        if (mCategories == nullptr)
            return;
        // Half the bar's width, measured from its centre: a minor cell 40 pixels wide with a
        // fraction of 0.8 gives 16, so a bar of 32 pixels.
        mHalfWidth = mCategories->GetMinorCellWidth() * widthFraction * 0.5;
        mLayers = mCategories->GetMinorCellCount();
        if (!twoAxis)
            mSums.assign(static_cast<size_t>(mCategories->GetCellCount()) * static_cast<size_t>(mLayers), 0.0);
    }

    bool IsUsable() const { return mValues != nullptr && mCategories != nullptr; }

    // The bar of (row, layer, column) from value a to value b, in local pixels.
    qel_CRect GetBarRect(int32_t row, int32_t layer, int32_t column, double a, double b) const
    {
        // Stacked columns start where the earlier ones of the same bar ended. With values 3 and
        // then 4 in one row and layer, the first bar runs from 0 to 3, Advance makes the sum 3,
        // and the second runs from 3 to 7. In the two-axis layout the base is 0 and the column
        // picks the panel instead.
        const double d = mTwoAxis ? 0.0 : Sum(row, layer);
        const double x1 = mTwoAxis ? mValues->ValueToPixelInCell(column, a) : mValues->ValueToPixel(d + a);
        const double x2 = mTwoAxis ? mValues->ValueToPixelInCell(column, b) : mValues->ValueToPixel(d + b);
        // With one layer this is the category's centre; layers spread over 85% of the cell.
        const double e = mCategories->GetMinorCellCentre(row, layer);
        // The rectangle is built with values along x and categories along y, and turned only
        // afterwards, so the arithmetic above is the same for both directions.
        qel_CRect rect = Normalised(x1, e - mHalfWidth, x2, e + mHalfWidth);
        if (mTransposed) {
            rect.Transpose();
            rect.bottom += a < 0.0 ? -1.0 : 1.0;
        } else if (b < 0.0) {
            rect.right += 2.0;
        }
        return rect;
    }

    // Stacks the cell's value onto its bar.
    void Advance(int32_t row, int32_t layer, double value)
    {
        // In the two-axis layout there is nothing to stack, and a row or layer outside the table
        // is ignored rather than written out of bounds.
        if (!mTwoAxis && Has(row, layer))
            mSums[Index(row, layer)] += value;
    }

    bool IsTransposed() const { return mTransposed; }

private:
    // Guards each access to the sums. The layer needs its own upper test: with 3 layers, row 0 and
    // layer 3 would give index 3, which is the place of row 1, layer 0.
    bool Has(int32_t row, int32_t layer) const
    {
        return row >= 0 && layer >= 0 && layer < mLayers && Index(row, layer) < mSums.size();
    }
    // Row by row, with the layers of one row next to each other: with 3 layers, row 2 and layer 1
    // give 2 * 3 + 1 = 7. The caller checks for negative numbers first, since the casts would turn
    // them into huge ones.
    size_t Index(int32_t row, int32_t layer) const
    {
        return static_cast<size_t>(row) * static_cast<size_t>(mLayers) + static_cast<size_t>(layer);
    }
    double Sum(int32_t row, int32_t layer) const { return Has(row, layer) ? mSums[Index(row, layer)] : 0.0; }

    // Neither axis view is owned; the layout lives only for one pass over the cells.
    vl_CCellLinearAxisView* mValues;
    vl_CCellAxisView* mCategories;
    bool mTransposed;
    bool mTwoAxis;
    double mHalfWidth = 0.0;
    int32_t mLayers = 1;
    // One running sum for each row and layer, all 0 at the start of a pass; empty in the two-axis
    // layout, where Sum answers 0.
    std::vector<double> mSums;
};

// The red part of a bar with s of its n cases selected, before its shrink and clamps.
qel_CRect SelectedPartRect(const CBarLayout& layout, int32_t row, int32_t layer, int32_t column,
                           const vl_SBreakdownCell& cell, double value)
{
    // The callers test that both counts are above 0, which also keeps the division below from
    // dividing by zero.
    const double n = cell.GetCaseCount();
    const double s = cell.GetSelectedCount();
    // The red part has the same foot as the bar and the selected share of its length: 5 of 20
    // cases selected in a bar of value 8 give a part from 0 to 2. It must be asked for before
    // Advance, or it would be placed one segment too far.
    return layout.GetBarRect(row, layer, column, 0.0, s * value / n);
}

qel_CRect Shrunk(qel_CRect rect, double by)
{
    rect.Inset(by, by, by, by);
    return rect;
}

// Paints one cell's bar in three layers: the fill, the black frame, and the red part over both
// when cases are selected.
class CDrawBarForCellFunc : public vl_UBreakdown::vl_CDoToMinorCellFunc {
public:
    CDrawBarForCellFunc(qel_CGraphicsContext& context, CBarLayout& layout, const vl_CPlotBarFormatter& formatter,
                        bool twoAxis)
        : mContext(context), mLayout(layout), mFormatter(formatter), mTwoAxis(twoAxis)
    {
    }
    void operator()(int32_t row, int32_t column, int32_t layer, vl_SBreakdownCell& cell) override
    {
        // A missing or infinite value is left out before Advance as well; once added, it would
        // make the sum, and with it the place of each later segment of this bar, unusable.
        const double v = BarValue(cell);
        if (!std::isfinite(v))
            return;
        const int32_t paintColumn = mTwoAxis ? 0 : column;
        // The formatter's second index picks the colour: the stacked column, so a chart
        // without a legend is grey throughout and each legend category has its colour.
        const vl_SPaint paint = mFormatter.GetBarPaint(row, paintColumn);
        const qel_CPen pen = mFormatter.GetBarPen(row, paintColumn);
        const qel_CRect bar = mLayout.GetBarRect(row, layer, column, 0.0, v);
        mContext.DrawRect(bar, kDrawFill, PaintColours(paint.foreground, paint.background), pen);
        mContext.DrawRect(bar, kDrawFrame, PaintColours(kBlack, kWhite));
        if (cell.GetSelectedCount() > 0 && cell.GetCaseCount() > 0) {
            // One pixel is taken off each side so that the red does not cover the bar's frame.
            qel_CRect part = Shrunk(SelectedPartRect(mLayout, row, layer, column, cell, v), 1.0);
            // However few cases are selected, the red part stays visible and inside its bar.
            if (mLayout.IsTransposed()) {
                // Turned bars grow along y, so here the top edge is moved: at least 2 pixels above
                // the part's bottom, but not beyond the bar's top.
                part.top = std::max(std::min(part.top, part.bottom - 2.0), bar.top);
            } else {
                // The minimum width is applied first and the bar's edge last, so the bar wins. A
                // part with left 11 and right 9.5 gets right 13, or 12 when the bar itself ends at
                // 12.
                part.right = std::min(std::max(part.right, part.left + 2.0), bar.right);
            }
            mContext.DrawRect(part, kDrawFill, PaintColours(kSelectionRed, kWhite), pen);
        }
        // Comes last, because the bar and its red part must both be measured from the sum before
        // this cell.
        mLayout.Advance(row, layer, v);
    }

private:
    qel_CGraphicsContext& mContext;
    CBarLayout& mLayout;
    const vl_CPlotBarFormatter& mFormatter;
    bool mTwoAxis;
};

// Stops at the first bar (or, with selectedPart, the first bar's red part) holding the point.
class CIsInBarTestFunc : public vl_UBreakdown::CTestCellFunc {
public:
    CIsInBarTestFunc(CBarLayout& layout, const qel_CPoint& point, bool selectedPart)
        : mLayout(layout), mPoint(point), mSelectedPart(selectedPart)
    {
    }
    bool operator()(int32_t row, int32_t column, int32_t layer, vl_SBreakdownCell& cell, int32_t& result) override
    {
        const double v = BarValue(cell);
        if (!std::isfinite(v))
            return false;
        bool hit = false;
        // The 2 pixels taken off each side leave a narrow band along the bar's border that does
        // not count as a hit.
        if (!mSelectedPart)
            hit = Shrunk(mLayout.GetBarRect(row, layer, column, 0.0, v), 2.0).Contains(mPoint);
        else if (cell.GetSelectedCount() > 0 && cell.GetCaseCount() > 0)
            hit = Shrunk(SelectedPartRect(mLayout, row, layer, column, cell, v), 2.0).Contains(mPoint);
        if (hit) {
            // Returning true ends the search at this cell; the layout is not advanced, as no
            // further cell is looked at.
            result = 1;
            return true;
        }
        // A bar that was missed still has to be stacked, or the next segment would be tested at
        // the wrong place.
        mLayout.Advance(row, layer, v);
        return false;
    }

private:
    CBarLayout& mLayout;
    qel_CPoint mPoint;
    bool mSelectedPart;
};

// Adds the cases of each bar that shares an area with the marquee. It takes the whole cell,
// however small the overlap.
class CFindCasesInBarFunc : public vl_UBreakdown::vl_CDoToMinorCellFunc {
public:
    CFindCasesInBarFunc(CBarLayout& layout, vl_CBarChart& chart, const qel_CRect& marquee, qel_CIndexSet& cases)
        : mLayout(layout), mChart(chart), mMarquee(marquee), mCases(cases)
    {
    }
    void operator()(int32_t row, int32_t column, int32_t layer, vl_SBreakdownCell& cell) override
    {
        const double v = BarValue(cell);
        if (!std::isfinite(v))
            return;
        qel_CRect meet = mLayout.GetBarRect(row, layer, column, 0.0, v);
        meet.Intersect(mMarquee);
        // Both sides must be positive, so a marquee that only touches a bar's edge does not take
        // it.
        if (meet.GetWidth() > 0.0 && meet.GetHeight() > 0.0)
            mChart.AddCellCasesTo(row, column, layer, mCases);
        mLayout.Advance(row, layer, v);
    }

private:
    CBarLayout& mLayout;
    vl_CBarChart& mChart;
    qel_CRect mMarquee;
    qel_CIndexSet& mCases;
};

} // namespace

vl_CBarChartView::vl_CBarChartView() = default;

vl_CBarChart* vl_CBarChartView::GetBarChart() const { return dynamic_cast<vl_CBarChart*>(GetPlot()); }

// The base class takes the plot first; the formula message is listened to in addition, and only
// when there is a plot.
void vl_CBarChartView::SetPlot(vl_CPlot* plot)
{
    vl_CCellPlotView::SetPlot(plot);
    if (plot != nullptr)
        ListenTo(plot, kNotifyFormulasChanged);
}

void vl_CBarChartView::ListenToMessage(qel_CNotification& notification)
{
    // The sender is compared as well as the code, so a formula change in some other object does
    // not rescale this view's axis.
    if (notification.GetCode() == kNotifyFormulasChanged && notification.GetSender() == GetPlot()) {
        RescaleValueAxis();
        Invalidate();
    }
    // The base class hears each message, including the formula change already handled above.
    vl_CCellPlotView::ListenToMessage(notification);
}

void vl_CBarChartView::AttachAxisView(int32_t axisIndex, vl_CAxisView* view)
{
    vl_CCellPlotView::AttachAxisView(axisIndex, view);
    // Position 0 holds the value axis; other axis views need no setting up here. The base call
    // comes first so that the lookup by position can find the new view.
    if (view != nullptr && view == GetAxisViewAtPosition(0))
        UpdateValueAxis();
}

void vl_CBarChartView::SetGraphLayout(vl_CGraphLayout* layout, int32_t index)
{
    vl_CCellPlotView::SetGraphLayout(layout, index);
    vl_CBarChart* chart = GetBarChart();
    // A legend may be dropped unless the chart is already two-way; without a chart the drop is
    // accepted.
    SetAcceptsLegendDrop(chart == nullptr || !chart->TwoWay());
}

void vl_CBarChartView::UpdateValueAxis()
{
    vl_CBarChart* chart = GetBarChart();
    vl_CAxisView* view = GetAxisViewAtPosition(0);
    auto* axis = view != nullptr ? dynamic_cast<vl_CCellLinearAxis*>(view->GetAxis()) : nullptr;
    if (chart == nullptr || axis == nullptr)
        return;
    // Both settings follow the same flag, so a change from a count to another formula also
    // switches them off again.
    const bool counting = chart->IsCountFormula();
    axis->SetWholeNumbers(counting);
    axis->SetPinnedAtZero(counting);
}

void vl_CBarChartView::RescaleValueAxis()
{
    // The axis gets its whole-number and pinning settings before its new bounds.
    UpdateValueAxis();
    vl_CBarChart* chart = GetBarChart();
    vl_CAxisView* view = GetAxisViewAtPosition(0);
    if (chart == nullptr || view == nullptr || view->GetAxis() == nullptr)
        return;
    // Both start as NaN, so a range that the chart does not fill in, or that is not finite, leaves
    // the axis bounds as they are.
    double low = NAN;
    double high = NAN;
    chart->GetValueRange(0, low, high);
    if (std::isfinite(low) && std::isfinite(high))
        view->GetAxis()->SetBounds(low, high, true, true);
}

void vl_CBarChartView::DrawZeroLines(qel_CGraphicsContext& context)
{
    auto* values = dynamic_cast<vl_CCellLinearAxisView*>(GetSpace().GetCellAxisAt(0));
    auto* axis = values != nullptr ? dynamic_cast<vl_CCellLinearAxis*>(values->GetAxis()) : nullptr;
    if (axis == nullptr)
        return;
    const bool transposed = IsTransposed();
    const int32_t cells = values->GetCellCount();
    // The first panel's zero would lie on the plot's edge unless zero is inside the scale.
    const bool zeroInside = axis->GetLowerBound() < 0.0 && axis->GetUpperBound() > 0.0;
    // With three panels and a scale from 0 to 10, the line of panel 0 is skipped, or that of panel
    // 2 when transposed, and the other two are drawn. With a single panel no line is drawn on such
    // a scale.
    const int32_t edgeCell = transposed ? cells - 1 : 0;
    const qel_CPoint size = GetSize();
    const qel_CPenColors pen = PaintColours(kZeroLineGrey, kWhite);
    for (int32_t cell = 0; cell < cells; ++cell) {
        if (cell == edgeCell && !zeroInside)
            continue;
        const double at = values->ValueToPixelInCell(cell, 0.0);
        if (!std::isfinite(at))
            continue;
        if (transposed)
            context.DrawLine(qel_CPoint(0, at), qel_CPoint(size.x, at), 1, pen);
        else
            context.DrawLine(qel_CPoint(at, 0), qel_CPoint(at, size.y), 1, pen);
    }
}

void vl_CBarChartView::Draw(qel_CCanvas& canvas)
{
    vl_CCellPlotView::Draw(canvas);
    qel_CViewContext context(canvas, *this);
    // Drawn before the bars, so that bars cover the lines, and before the data test, so that an
    // empty chart with a linear value axis can show them too.
    DrawZeroLines(context);
    vl_CBarChart* chart = GetBarChart();
    if (chart == nullptr || !HasData() || chart->GetBarFormatter() == nullptr)
        return;
    const bool twoAxis = chart->TwoWay();
    CBarLayout layout(GetSpace(), chart->GetBarFactor(), twoAxis);
    if (!layout.IsUsable())
        return;
    CDrawBarForCellFunc draw(context, layout, *chart->GetBarFormatter(), twoAxis);
    chart->DoToEachMinorCell(draw);
}

bool vl_CBarChartView::FindBarAt(const qel_CPoint& point, int32_t& row, int32_t& column, int32_t& layer)
{
    // Set before the early returns, so that the caller gets -1 in all three whenever no bar is
    // found.
    row = column = layer = -1;
    vl_CBarChart* chart = GetBarChart();
    if (chart == nullptr || !HasData())
        return false;
    CBarLayout layout(GetSpace(), chart->GetBarFactor(), chart->TwoWay());
    if (!layout.IsUsable())
        return false;
    CIsInBarTestFunc test(layout, point, false);
    chart->FindCell(test, row, column, layer);
    // The search reports its cell through the three numbers; a row still at -1 means that no bar
    // held the point.
    return row != -1;
}

bool vl_CBarChartView::IsInSelectedPartOfBar(const qel_CPoint& point)
{
    vl_CBarChart* chart = GetBarChart();
    if (chart == nullptr || !HasData())
        return false;
    CBarLayout layout(GetSpace(), chart->GetBarFactor(), chart->TwoWay());
    if (!layout.IsUsable())
        return false;
    // Runs a pass of its own over the red parts and drops the cell it finds; the answer is only
    // whether some red part holds the point.
    CIsInBarTestFunc test(layout, point, true);
    int32_t row = -1;
    int32_t column = -1;
    int32_t layer = -1;
    chart->FindCell(test, row, column, layer);
    return row != -1;
}

bool vl_CBarChartView::IsCaseAt(const qel_CPoint& point)
{
    int32_t row = -1;
    int32_t column = -1;
    int32_t layer = -1;
    return FindBarAt(point, row, column, layer);
}

void vl_CBarChartView::ClickBar(const qel_CMouseEvent& event, int32_t row, int32_t column, int32_t layer,
                                const qel_CPoint& point)
{
    vl_CBarChart* chart = GetBarChart();
    if (chart == nullptr)
        return;
    const bool extend = event.IsShiftKeyDown() || event.IsCommandKeyDown();
    // Asked before the selection changes, because the red part's size depends on it.
    const bool inPart = IsInSelectedPartOfBar(point);
    if (extend && inPart) {
        chart->DeselectCellCases(row, column, layer);
    } else if (extend) {
        chart->SelectCellCases(row, column, layer);
    } else if (!inPart) {
        // Emptied first, so that the clicked bar's cases are the whole selection. A plain click on
        // the red part reaches none of the branches.
        chart->DeselectAll();
        chart->SelectCellCases(row, column, layer);
    }
}

bool vl_CBarChartView::HandleMouseDown(const qel_CMouseEvent& event)
{
    if (event.GetClickCount() == 2)
        return NotifyCaseUnderPoint(event);
    // The frame test uses the event's canvas position; the bar tests further down need the point
    // in local coordinates.
    if (!GetFrameInCanvas().Contains(event.GetLocalWhere()) || !HasData())
        return false;
    if (ZoomOnOptionClick(event))
        return true;
    const qel_CPoint point = CanvasToLocal(event.GetLocalWhere());
    int32_t row = -1;
    int32_t column = -1;
    int32_t layer = -1;
    if (FindBarAt(point, row, column, layer)) {
        ClickBar(event, row, column, layer, point);
        return true;
    }
    vl_CCaseDataNode* node = GetCaseDataNode();
    // Tested before the selection is emptied, so a press that cannot start a marquee changes
    // nothing.
    if (node == nullptr)
        return false;
    if (!event.IsShiftKeyDown())
        GetPlot()->DeselectAll();
    TrackSelection(event, node);
    return true;
}

bool vl_CBarChartView::SelectCaseAt(const qel_CPoint& point, vl_CCaseDataNode* node)
{
    int32_t row = -1;
    int32_t column = -1;
    int32_t layer = -1;
    if (!FindBarAt(point, row, column, layer))
        return false;
    if (IsInSelectedPartOfBar(point))
        return true;
    // Without a node nothing is cleared, and the bar's cases are added to what is selected.
    if (node != nullptr)
        node->ClearSelection();
    // The chart cannot be null here, since FindBarAt answers true only when there is one.
    GetBarChart()->SelectCellCases(row, column, layer);
    return true;
}

void vl_CBarChartView::CollectCasesInRect(const qel_CRect& rect, qel_CIndexSet& cases)
{
    vl_CBarChart* chart = GetBarChart();
    if (chart == nullptr || !HasData())
        return;
    CBarLayout layout(GetSpace(), chart->GetBarFactor(), chart->TwoWay());
    if (!layout.IsUsable())
        return;
    // The cases are added to the caller's set, which is not emptied first.
    CFindCasesInBarFunc collect(layout, *chart, rect, cases);
    chart->DoToEachMinorCell(collect);
}

bool vl_CBarChartView::AdjustCursor(const qel_CPoint& windowPoint)
{
    int32_t row = -1;
    int32_t column = -1;
    int32_t layer = -1;
    if (FindBarAt(WindowToLocal(windowPoint), row, column, layer)) {
        qel_MEventServices::Get().SetCursor(kBarCursor);
        return true;
    }
    // These views have no zoom, so the modifier keys' cursors do not apply.
    return false;
}

vl_CLegendView* vl_CBarChartView::CreateLegendView(vl_CLegendWrapperView& wrapper)
{
    return vl_MakePlotLegend(*this, wrapper, false, true);
}

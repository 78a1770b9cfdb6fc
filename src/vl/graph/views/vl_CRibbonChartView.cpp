/*
 * Lays the breakdown's rows end to end along the percent axis, cuts each row into segments, and
 * uses that one geometry for drawing, hit testing and collecting cases. CRibbonLayout works out
 * the rectangles and hands them to a callback; CEachRibbonRow and CTestRibbonRowFunc fit it to the
 * chart's two ways of walking the rows. The layout carries a running sum from row to row, so
 * drawing, each hit test and the marquee build a fresh one for a single walk. Clicks agree with
 * the picture because both come from the same rectangles.
 */
#include "vl_CRibbonChartView.h"

#include "qel_CGraphicsContext.h"
#include "qel_CIndexSet.h"
#include "qel_CPen.h"
#include "qel_CViewContext.h"
#include "vl_CBarChart.h"
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CCellAxisView.h"
#include "vl_CPlotSpec.h"
#include "vl_SBreakdownGrid.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

qel_CPenColors PaintColours(const qel_CColor& foreground, const qel_CColor& background)
{
    qel_CPenColors colours;
    InitPenColors(colours, foreground, background, kTransferCopy);
    return colours;
}

// One segment of a row: its column, its rectangle and its selected part (empty when no
// case of the cell is selected).
struct SSegment {
    int32_t column;
    const vl_SBreakdownCell* cell;
    qel_CRect rect;
    qel_CRect selected;
};

// The places of the ribbons in one pass over the rows, which must run in row order: each
// row starts where the rows before it ended.
class CRibbonLayout {
public:
    CRibbonLayout(const vl_CPlotViewSpace& space, double total)
        : mCells(space.GetCellAxisAt(0)), mPercent(space.GetCellAxisAt(1)), mTransposed(space.IsTransposed()),
          mTotal(total)
    {
        // Half the band's thickness: half the cell less 8 on either side, so a cell 100 long gives
        // 42. It stays 0 without a cell axis.
        if (mCells != nullptr)
            mHalf = mCells->GetCellLength() * 0.5 - 8.0;
    }

    // Must hold before Row is called, which dereferences both axes and divides by the total. The
    // finite test is needed beside the sign test, since infinity is also above 0.
    bool IsUsable() const { return mCells != nullptr && mPercent != nullptr && std::isfinite(mTotal) && mTotal > 0.0; }

    // Calls visit with the row's outline and its segments, then moves past the row.
    void Row(const std::vector<vl_SBreakdownCell*>& cells,
             const std::function<void(const qel_CRect&, const std::vector<SSegment>&)>& visit)
    {
        // The row's sum has to be known before the first segment can be placed, hence a separate
        // pass over the cells.
        double t = 0.0;
        for (const vl_SBreakdownCell* cell : cells)
            t += Share(*cell);
        const qel_CRect q = RowRect(t);
        std::vector<SSegment> segments;
        // A row of no value has no shares to divide it by.
        if (t > 0.0) {
            // Sum of the shares to the left of the current segment, in the same units as t.
            double c = 0.0;
            for (size_t j = 0; j < cells.size(); ++j) {
                const vl_SBreakdownCell& cell = *cells[j];
                const double u = Share(cell);
                SSegment segment{static_cast<int32_t>(j), &cell, SegmentRect(q, t, c, u), qel_CRect()};
                // The first test leaves the selected part empty when no case is selected; the
                // second guards the division below.
                if (cell.GetSelectedCount() > 0 && cell.GetCaseCount() > 0) {
                    // With u = 10 and 2 of 5 cases selected the red part stands for 4. Multiplying
                    // u first keeps the arithmetic in double, so the ratio is not cut to a whole
                    // number.
                    segment.selected = SegmentRect(q, t, c, u * cell.GetSelectedCount() / cell.GetCaseCount());
                    // Across the ribbon the red part starts at the segment's foot.
                    if (mTransposed)
                        segment.selected.Offset(0, segment.rect.bottom - segment.selected.bottom);
                }
                segments.push_back(segment);
                c += u;
            }
        }
        // Called for a row of no value too, with its outline and no segments.
        visit(q, segments);
        // Advanced only after the rectangles are made, because RowRect reads it as this row's
        // start.
        mPassed += t;
    }

private:
    // Both the row's sum and its segments go through here, so the segments of a row add up to its
    // t. NaN and infinity count as 0, as negative values do.
    static double Share(const vl_SBreakdownCell& cell)
    {
        const double v = cell.GetNumber(0, 0);
        return std::isfinite(v) ? std::max(v, 0.0) : 0.0;
    }
    qel_CRect RowRect(double t) const
    {
        const double x = mCells->ValueToPixel(0);
        // With a total of 50 and rows of 20 and 30, the upright chart gives the first row 100 to
        // 60 and the second 60 to 0; transposed they get 0 to 40 and 40 to 100.
        const double y1 = mTransposed ? mPercent->ValueToPixel(mPassed * 100.0 / mTotal)
                                      : mPercent->ValueToPixel((mTotal - mPassed) * 100.0 / mTotal);
        const double y2 = mTransposed ? mPercent->ValueToPixel((mPassed + t) * 100.0 / mTotal)
                                      : mPercent->ValueToPixel((mTotal - mPassed - t) * 100.0 / mTotal);
        // The smaller pixel goes on top, whichever way the axis runs. The rectangle is built as if
        // upright and turned afterwards when the chart is transposed.
        qel_CRect rect(x - mHalf, std::min(y1, y2), x + mHalf, std::max(y1, y2));
        if (mTransposed) {
            rect.Transpose();
            rect.left -= 1.0;
        }
        rect.bottom += 1.0;
        return rect;
    }
    qel_CRect SegmentRect(qel_CRect q, double t, double c, double u) const
    {
        // q is a copy, so it can be turned here: the split then runs along the width in both
        // orientations, and the result is turned back.
        if (mTransposed)
            q.Transpose();
        const double width = q.GetWidth();
        // With t = 20, c = 5, u = 10 and a width of 80, the segment runs from 20 to 60 past the
        // left edge. Callers must ensure t is above 0.
        qel_CRect rect(q.left + c / t * width, q.top, q.left + (c + u) / t * width, q.bottom);
        if (mTransposed)
            rect.Transpose();
        // The extra pixel makes a segment run over the start of the next one instead of stopping
        // at their common edge.
        rect.right += 1.0;
        rect.bottom += 1.0;
        return rect;
    }

    vl_CCellAxisView* mCells;
    vl_CCellAxisView* mPercent;
    bool mTransposed;
    double mTotal;
    double mHalf = 0.0;
    // Kept in the units of the values, not in percent; RowRect converts it.
    double mPassed = 0.0;
};

// Adds the row number, which the layout does not know, to what the visitor receives. The layout is
// held by reference and must outlive this object.
class CEachRibbonRow : public vl_UBreakdown::vl_CDoToRowFunc {
public:
    using Visit = std::function<void(int32_t row, const qel_CRect&, const std::vector<SSegment>&)>;
    CEachRibbonRow(CRibbonLayout& layout, Visit visit) : mLayout(layout), mVisit(std::move(visit)) {}
    void operator()(int32_t row, const std::vector<vl_SBreakdownCell*>& cells, const qel_CString&) override
    {
        mLayout.Row(cells, [&](const qel_CRect& q, const std::vector<SSegment>& segments) { mVisit(row, q, segments); });
    }

private:
    CRibbonLayout& mLayout;
    Visit mVisit;
};

// Stops at the first row with a segment (or its red part) holding the point.
class CTestRibbonRowFunc : public vl_UBreakdown::vl_CTestRowFunc {
public:
    CTestRibbonRowFunc(CRibbonLayout& layout, const qel_CPoint& point, bool selectedPart)
        : mLayout(layout), mPoint(point), mSelectedPart(selectedPart)
    {
    }
    bool operator()(int32_t row, const std::vector<vl_SBreakdownCell*>& cells) override
    {
        mLayout.Row(cells, [&](const qel_CRect&, const std::vector<SSegment>& segments) {
            for (const SSegment& segment : segments) {
                const qel_CRect& rect = mSelectedPart ? segment.selected : segment.rect;
                // Such a cell has only a default rectangle as its selected part, so it is passed
                // over rather than tested.
                if (mSelectedPart && segment.cell->GetSelectedCount() == 0)
                    continue;
                if (rect.Contains(mPoint)) {
                    foundRow = row;
                    foundColumn = segment.column;
                    // Leaves only the visitor; Row still moves past the row. Where two segments
                    // overlap by a pixel, the lower column wins.
                    return;
                }
            }
        });
        return foundRow != -1;
    }

    // Both stay -1 until a hit and are set together, so testing the row alone is enough.
    int32_t foundRow = -1;
    int32_t foundColumn = -1;

private:
    CRibbonLayout& mLayout;
    qel_CPoint mPoint;
    bool mSelectedPart;
};

} // namespace

void vl_CRibbonChartView::SetGraphLayout(vl_CGraphLayout* layout, int32_t index)
{
    // Goes straight to vl_CCellPlotView, so any override in vl_CBarChartView is bypassed.
    vl_CCellPlotView::SetGraphLayout(layout, index);
}

void vl_CRibbonChartView::Draw(qel_CCanvas& canvas)
{
    // The base drawing comes first and happens even when the checks below end the ribbon's own
    // part.
    vl_CCellPlotView::Draw(canvas);
    auto* chart = dynamic_cast<vl_CRibbonChart*>(GetPlot());
    if (chart == nullptr || !HasData() || chart->GetBarFormatter() == nullptr)
        return;
    CRibbonLayout layout(GetSpace(), chart->GetOverallValue());
    if (!layout.IsUsable())
        return;
    qel_CViewContext context(canvas, *this);
    const vl_CPlotBarFormatter& formatter = *chart->GetBarFormatter();
    CEachRibbonRow draw(layout, [&](int32_t row, const qel_CRect& q, const std::vector<SSegment>& segments) {
        for (const SSegment& segment : segments) {
            const vl_SPaint paint = formatter.GetBarPaint(row, segment.column);
            const qel_CPen pen = formatter.GetBarPen(row, segment.column);
            context.DrawRect(segment.rect, kDrawFill, PaintColours(paint.foreground, paint.background), pen);
            // The red part goes over the segment's own fill and so must be drawn after it.
            if (segment.cell->GetSelectedCount() > 0)
                context.DrawRect(segment.selected, kDrawFill,
                                 PaintColours(qel_CColor::From8Bit(255, 0, 0), qel_CColor::From8Bit(255, 255, 255)),
                                 pen);
        }
        // The outline comes after the row's segments, whose extra pixel would otherwise cover
        // parts of it.
        context.DrawRectEdges(q, 15);
    });
    chart->DoToEachRow(draw);
}

bool vl_CRibbonChartView::FindBarAt(const qel_CPoint& point, int32_t& row, int32_t& column, int32_t& layer)
{
    // Set before any check, so a miss or an unusable layout leaves all three at -1.
    row = column = layer = -1;
    auto* chart = dynamic_cast<vl_CRibbonChart*>(GetPlot());
    if (chart == nullptr || !HasData())
        return false;
    CRibbonLayout layout(GetSpace(), chart->GetOverallValue());
    if (!layout.IsUsable())
        return false;
    CTestRibbonRowFunc test(layout, point, false);
    if (!chart->FindRow(test))
        return false;
    row = test.foundRow;
    column = test.foundColumn;
    layer = 0;
    return true;
}

bool vl_CRibbonChartView::IsInSelectedPartOfBar(const qel_CPoint& point)
{
    auto* chart = dynamic_cast<vl_CRibbonChart*>(GetPlot());
    if (chart == nullptr || !HasData())
        return false;
    CRibbonLayout layout(GetSpace(), chart->GetOverallValue());
    if (!layout.IsUsable())
        return false;
    // Only the red parts are tested, so a point in the unselected rest of a segment gives false.
    CTestRibbonRowFunc test(layout, point, true);
    return chart->FindRow(test);
}

void vl_CRibbonChartView::CollectCasesInRect(const qel_CRect& rect, qel_CIndexSet& cases)
{
    auto* chart = dynamic_cast<vl_CRibbonChart*>(GetPlot());
    if (chart == nullptr || !HasData())
        return;
    CRibbonLayout layout(GetSpace(), chart->GetOverallValue());
    if (!layout.IsUsable())
        return;
    CEachRibbonRow collect(layout, [&](int32_t row, const qel_CRect&, const std::vector<SSegment>& segments) {
        for (const SSegment& segment : segments) {
            qel_CRect meet = segment.rect;
            meet.Intersect(rect);
            // Both sides must be above 0: a rectangle that merely touches a segment's edge, or has
            // no width or height itself, collects nothing. The method does not empty the set
            // beforehand.
            if (meet.GetWidth() > 0.0 && meet.GetHeight() > 0.0)
                chart->AddCellCasesTo(row, segment.column, 0, cases);
        }
    });
    chart->DoToEachRow(collect);
}

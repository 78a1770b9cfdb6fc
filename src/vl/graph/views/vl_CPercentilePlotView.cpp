/*
 * Draws the points of percentile and normal quantile plots and handles the mouse over them.
 * Drawing, hit testing and marquee selection all walk the plot's points through DoToEachPoint or
 * FindPoint, handing in a small functor that maps a point to pixels with PlaceOf, so what is drawn
 * and what can be hit agree. The normal quantile view swaps in its own walks, inherits the mouse
 * handling unchanged, and adds a line per cell after the base has drawn. Selection lives in the
 * plot and its case data node, not in the view.
 */
#include "vl_CPercentilePlotView.h"

#include "qel_CColor.h"
#include "qel_CCursor.h"
#include "qel_CGraphicsContext.h"
#include "qel_CIndexSet.h"
#include "qel_CPen.h"
#include "qel_CShape.h"
#include "qel_CStdColors.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "vl_CAxis.h"
#include "vl_CAxisView.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CGraphSpec.h"
#include "vl_CPercentilePlot.h"
#include "vl_UAdornment.h"
#include "vl_UAnalysis.h"
#include "vl_UGraphCursors.h"

#include <algorithm>
#include <cmath>

namespace {

// The local point of (value, second value) in the cell; NaN coordinates for a value that
// is not finite.
qel_CPoint PlaceOf(const vl_CPlotViewSpace& space, double value, double second, int32_t cell)
{
    double x = space.ValueToPixel(0, value);
    double y = space.CellValueToPixel(1, cell, second);
    // Both pixels are worked out by coordinate, value first and second value next. Swapping them
    // here, once, spares the callers from asking whether the plot is transposed.
    if (space.IsTransposed())
        std::swap(x, y);
    return qel_CPoint(x, y);
}

qel_CColor LegendColour(double legend, double minimum, double maximum)
{
    qel_CColor colour;
    ColorForValue(legend, minimum, maximum, colour, 1.0);
    return colour;
}

// Draws one pass of the points: unselected cases in pass 0, selected ones in pass 1, each
// as its category's symbol; with a numeric legend every case with a legend value is a
// coloured square in pass 0 and each selected case gets a frame in pass 1.
class CPlotAPercentilePointFunc : public vl_UAnalysis::CDoToEachPairedValueFunc {
public:
    CPlotAPercentilePointFunc(const vl_CPlotViewSpace& space, qel_CGraphicsContext& context, vl_CGraphSpec* spec,
                              vl_CPlot* colours, double pointSize, bool pass, const qel_CRect& clip, bool* drew)
        : mSpace(space),
          mContext(context),
          mSpec(spec),
          mColours(colours),
          mPointSize(pointSize),
          mPass(pass),
          mClip(clip),
          mDrew(drew)
    {
        // The legend range is fetched once per pass, before the first point. Without a numeric
        // legend both ends stay NaN and go unread.
        if (mColours != nullptr)
            mColours->GetLegendRange(mMinimum, mMaximum);
    }

    void operator()(double x, double q, int32_t cell, int32_t category, int32_t caseIndex, bool selected) override
    {
        if (!std::isfinite(x))
            return;
        const qel_CPoint point = PlaceOf(mSpace, x, q, cell);
        // The test is on the point's centre alone; DrawPoints has already widened the clip so that
        // a symbol reaching in from outside is still drawn.
        if (!mClip.Contains(point))
            return;
        if (mColours == nullptr) {
            // Leaves each case to exactly one pass: a selected case is skipped while mPass is
            // false and drawn when it is true, an unselected one the other way round.
            if (selected != mPass)
                return;
            if (mSpec != nullptr) {
                // The symbol is a reference to a shape held elsewhere, so it is moved to the point
                // before every draw. A negative category, meaning none, falls back to symbol 0.
                qel_CShape& shape = mSpec->GetPointSymbol(std::max(0, category), mPass);
                shape.MoveTo(point.x, point.y);
                shape.Draw(mContext);
            }
        } else if (mPass) {
            if (!selected)
                return;
            // Two more than the coloured square, so the frame stands one unit outside it on each
            // side: a square of 6 gets a frame of 8.
            mContext.DrawCenteredRect(point, qel_CPoint(mPointSize + 2.0, mPointSize + 2.0), kDrawFrame);
        } else {
            const double legend = mColours->GetLegendValue(caseIndex);
            // A case without a finite legend value has no place in the colour range and gets no
            // square.
            if (!std::isfinite(legend))
                return;
            qel_CPenColors pen;
            InitPenColors(pen, LegendColour(legend, mMinimum, mMaximum), qel_CColor::From8Bit(255, 255, 255), 0);
            mContext.DrawCenteredRect(point, qel_CPoint(mPointSize, mPointSize), kDrawFill, pen);
        }
        if (mDrew != nullptr)
            *mDrew = true;
    }

private:
    // The space, context, spec and plot are borrowed. The functor is built for a single walk of
    // the points and must not outlive them.
    const vl_CPlotViewSpace& mSpace;
    qel_CGraphicsContext& mContext;
    vl_CGraphSpec* mSpec;
    // Null unless the legend is numeric; this pointer is also the switch between category symbols
    // and coloured squares.
    vl_CPlot* mColours;
    double mPointSize;
    bool mPass;
    qel_CRect mClip;
    bool* mDrew;
    double mMinimum = NAN;
    double mMaximum = NAN;
};

// True for the first point whose square (side d + 1, its corner half a side up and left
// of the point) holds the point tested.
class CIsInPercentilePointTestFunc : public vl_UAnalysis::CTestEachPairedValueFunc {
public:
    CIsInPercentilePointTestFunc(const vl_CPlotViewSpace& space, double pointSize, const qel_CPoint& point,
                                 double* value, double* second)
        : mSpace(space), mSide(pointSize + 1.0), mPoint(point), mValue(value), mSecond(second)
    {
    }
    bool operator()(double x, double q, int32_t cell, int32_t, bool) override
    {
        // Either coordinate missing means the point has no place in the cell, so it cannot be hit.
        if (!std::isfinite(x) || !std::isfinite(q))
            return false;
        // The half side is taken from the truncated side. Point size 6 gives side 7 and h 3.5, a
        // centred square; size 5.5 gives side 6.5 and h 3, so the square runs from 3 before the
        // centre to 3.5 after it.
        const double h = std::trunc(mSide) / 2.0;
        const qel_CPoint centre = PlaceOf(mSpace, x, q, cell);
        *mValue = x;
        *mSecond = q;
        // The value and second value were stored before this test, so after a miss they hold the
        // last finite point tried. Callers may use them only when a case was found.
        return qel_CRect(centre.x - h, centre.y - h, centre.x - h + mSide, centre.y - h + mSide).Contains(mPoint);
    }

private:
    const vl_CPlotViewSpace& mSpace;
    double mSide;
    qel_CPoint mPoint;
    double* mValue;
    double* mSecond;
};

// Adds the cases whose point centre lies in the rectangle to a set owned by the caller; the size
// of the symbol plays no part, unlike in the click test.
class CSelectAPercentilePointFunc : public vl_UAnalysis::CDoToEachPairedValueFunc {
public:
    CSelectAPercentilePointFunc(const vl_CPlotViewSpace& space, const qel_CRect& rect, qel_CIndexSet& cases)
        : mSpace(space), mRect(rect), mCases(cases)
    {
    }
    void operator()(double x, double q, int32_t cell, int32_t, int32_t caseIndex, bool) override
    {
        if (std::isfinite(x) && mRect.Contains(PlaceOf(mSpace, x, q, cell)))
            mCases.Add(caseIndex);
    }

private:
    const vl_CPlotViewSpace& mSpace;
    qel_CRect mRect;
    qel_CIndexSet& mCases;
};

} // namespace

// --- vl_CPercentilePlotView

vl_CPercentilePlotView::vl_CPercentilePlotView() { SetAcceptsLegendDrop(true); }

vl_CPercentilePlot* vl_CPercentilePlotView::GetPercentilePlot() const
{
    // Null both without a plot and with a plot of another kind, so callers test the result before
    // use.
    return dynamic_cast<vl_CPercentilePlot*>(GetPlot());
}

double vl_CPercentilePlotView::PointSize() const { return GetPlot() != nullptr ? GetPlot()->GetPointDiameter() : 0.0; }

void vl_CPercentilePlotView::DoToEachPoint(vl_UAnalysis::CDoToEachPairedValueFunc& func)
{
    if (vl_CPercentilePlot* plot = GetPercentilePlot())
        plot->DoToEachPercentilePoint(func);
}

int32_t vl_CPercentilePlotView::FindPoint(vl_UAnalysis::CTestEachPairedValueFunc& test)
{
    vl_CPercentilePlot* plot = GetPercentilePlot();
    // A missing plot gives the same -1 as a miss, which lets callers test for one value.
    return plot != nullptr ? plot->FindPercentilePoint(test) : -1;
}

int32_t vl_CPercentilePlotView::FindCaseAt(const qel_CPoint& point, double& value, double& second)
{
    if (!HasData())
        return -1;
    // The test writes straight into the caller's value and second; without data they are left as
    // they came in.
    CIsInPercentilePointTestFunc test(GetSpace(), PointSize(), point, &value, &second);
    return FindPoint(test);
}

void vl_CPercentilePlotView::AttachAxisView(int32_t axisIndex, vl_CAxisView* view)
{
    vl_CCellPlotView::AttachAxisView(axisIndex, view);
    // The coordinate is asked for by position, since an axis's index need not equal the coordinate
    // it carries. A null view or a view without an axis has nothing to label.
    if (view == nullptr || view->GetAxis() == nullptr || GetPlot() == nullptr ||
        GetSpace().GetPositionOfAxis(axisIndex) != 1)
        return;
    vl_SStyledLabel label;
    GetPlot()->GetAxisLabelExpression(1, label);
    view->GetAxis()->SetDefaultLabel(label.GetPlainText());
}

bool vl_CPercentilePlotView::SelectCaseAt(const qel_CPoint& point, vl_CCaseDataNode* node)
{
    double value = 0.0;
    double second = 0.0;
    const int32_t found = FindCaseAt(point, value, second);
    if (found == -1 || node == nullptr)
        return false;
    // A case that is already selected leaves the selection as it is, so a group of selected cases
    // survives a hit on one of its members. Any other case replaces the selection.
    if (!node->IsSelected(found)) {
        node->ClearSelection();
        node->SelectCases(found, true, 1);
    }
    return true;
}

void vl_CPercentilePlotView::CollectCasesInRect(const qel_CRect& rect, qel_CIndexSet& cases)
{
    if (!HasData())
        return;
    // The rectangle must be in local coordinates, since that is what PlaceOf gives.
    CSelectAPercentilePointFunc select(GetSpace(), rect, cases);
    DoToEachPoint(select);
}

bool vl_CPercentilePlotView::HandleMouseDown(const qel_CMouseEvent& event)
{
    // Double clicks are taken out first, before the frame and data tests, so they neither change
    // the selection nor start a drag.
    if (event.GetClickCount() == 2)
        return NotifyCaseUnderPoint(event);
    if (!GetFrameInCanvas().Contains(event.GetLocalWhere()) || !HasData())
        return false;
    vl_CCaseDataNode* node = GetCaseDataNode();
    if (node == nullptr)
        return false;
    // The frame test above works in canvas coordinates, but points are placed in local ones.
    const qel_CPoint point = CanvasToLocal(event.GetLocalWhere());
    const bool extend = event.IsShiftKeyDown() || event.IsCommandKeyDown();
    double value = 0.0;
    double second = 0.0;
    const int32_t found = FindCaseAt(point, value, second);
    if (found == -1) {
        // A plain press on empty space drops the old selection before the marquee starts; with
        // Shift or Command held it is kept, so the marquee can build on it.
        if (!extend)
            GetPlot()->DeselectAll();
        TrackSelection(event, node);
        return true;
    }
    SelectCasesOrDragAt(node, point, found, extend, event);
    return true;
}

bool vl_CPercentilePlotView::AdjustCursor(const qel_CPoint& windowPoint)
{
    // The base goes first and may set a cursor of its own. A point under the mouse then overrides
    // it, and the arrow is set only if neither has a claim.
    const bool base = vl_CCellPlotView::AdjustCursor(windowPoint);
    if (!HasData())
        return base;
    double value = 0.0;
    double second = 0.0;
    if (FindCaseAt(WindowToLocal(windowPoint), value, second) != -1)
        vl_UGraphCursors::GetCaseDragCursor().Set();
    else if (!base)
        qel_MCursorServices::Get().SetArrowCursor();
    return true;
}

void vl_CPercentilePlotView::MouseWithin(const qel_CPoint& windowPoint, const qel_CSystemEvent&)
{
    if (!HasData())
        return;
    const qel_CPoint point = WindowToLocal(windowPoint);
    double value = 0.0;
    double second = 0.0;
    const int32_t found = FindCaseAt(point, value, second);
    if (found == -1) {
        ShowPointInStatusBar(point);
        return;
    }
    // The unit is looked up through the axis that carries coordinate 0, so it stays with the
    // values when the plot is transposed.
    vl_UAdornment::ShowCaseValuesWithErrors(
        *this, found, vl_UAdornment::SReadoutValue::Of(value, GetAxisUnitText(GetSpace().GetAxisIndexAt(0))),
        vl_UAdornment::SReadoutValue::Of(second, qel_CString()), GetPlot());
}

void vl_CPercentilePlotView::DrawPoints(qel_CGraphicsContext& context)
{
    const double r = PointSize() / 2.0;
    qel_CRect clip = context.GetClipRect();
    // A negative inset widens the clip by one and a half point sizes: for size 6, r is 3 and each
    // edge moves out by 9. Without it, points centred just outside would lose the part that shows.
    clip.Inset(-3.0 * r, -3.0 * r, -3.0 * r, -3.0 * r);
    auto* spec = dynamic_cast<vl_CGraphSpec*>(GetPlot()->GetGraphSpec());
    vl_CPlot* colours = GetPlot()->HasNumericLegend() ? GetPlot() : nullptr;
    bool drew = false;
    // Two full walks rather than one, so that a selected point ends up above its unselected
    // neighbours wherever they overlap, whatever the order of the cases.
    for (bool pass : {false, true}) {
        CPlotAPercentilePointFunc func(GetSpace(), context, spec, colours, PointSize(), pass, clip, &drew);
        DoToEachPoint(func);
    }
}

void vl_CPercentilePlotView::Draw(qel_CCanvas& canvas)
{
    vl_CCellPlotView::Draw(canvas);
    // DrawPoints uses the plot without a null test, so this check has to come before it.
    if (!HasData() || GetPercentilePlot() == nullptr)
        return;
    qel_CViewContext context(canvas, *this);
    DrawPoints(context);
}

// --- vl_CNormalQuantilePlotView

void vl_CNormalQuantilePlotView::DoToEachPoint(vl_UAnalysis::CDoToEachPairedValueFunc& func)
{
    // The functors are the same as for percentiles; here their second argument is the normal
    // quantile.
    if (auto* plot = dynamic_cast<vl_CNormalQuantilePlot*>(GetPlot()))
        plot->DoToEachQuantilePoint(func);
}

int32_t vl_CNormalQuantilePlotView::FindPoint(vl_UAnalysis::CTestEachPairedValueFunc& test)
{
    auto* plot = dynamic_cast<vl_CNormalQuantilePlot*>(GetPlot());
    return plot != nullptr ? plot->FindQuantilePoint(test) : -1;
}

void vl_CNormalQuantilePlotView::Draw(qel_CCanvas& canvas)
{
    // The points go down first, which leaves the line on top of them.
    vl_CPercentilePlotView::Draw(canvas);
    auto* plot = dynamic_cast<vl_CNormalQuantilePlot*>(GetPlot());
    auto* values = dynamic_cast<vl_CCellLinearAxisView*>(GetAxisViewAtPosition(0));
    auto* quantiles = dynamic_cast<vl_CCellLinearAxisView*>(GetAxisViewAtPosition(1));
    if (plot == nullptr || values == nullptr || quantiles == nullptr || !HasData())
        return;
    qel_CViewContext context(canvas, *this);
    qel_CPenColors grey;
    InitPenColors(grey, qel_CColor::From8Bit(128, 128, 128), qel_CColor::From8Bit(255, 255, 255), 0);
    // The line z = (x - mean) / s, clipped in value space to what both axes show, then
    // mapped into the cell; transposed, the mapping swaps the pixels.
    const qel_CRect shown(std::min(values->GetLowerBound(), values->GetUpperBound()),
                          std::min(quantiles->GetLowerBound(), quantiles->GetUpperBound()),
                          std::max(values->GetLowerBound(), values->GetUpperBound()),
                          std::max(quantiles->GetLowerBound(), quantiles->GetUpperBound()));
    // Without a split the category count can be 0; the single cell still needs its line.
    const int32_t cells = std::max(1, plot->GetCategoryCount());
    for (int32_t cell = 0; cell < cells; ++cell) {
        double mean = NAN;
        double s = NAN;
        // The NaN starting values mark a cell for which no line is filled in, and the test below
        // then skips it.
        plot->GetQuantileLineParameters(cell, mean, s);
        // With mean 50 and s 10 the slope is 0.1 and the intercept -5, so x = 50 maps to 0 and x =
        // 60 to 1. An s of 0 makes the slope infinite and the cell is skipped.
        const double slope = 1.0 / s;
        const double intercept = -mean / s;
        if (!std::isfinite(slope) || !std::isfinite(intercept) || !vl_UAdornment::LineCrossesAxes(slope, intercept, shown))
            continue;
        qel_CPoint first;
        qel_CPoint second;
        vl_UAdornment::ClipLineToAxes(slope, intercept, shown, first, second);
        // The ends are still values, not pixels; sending them through PlaceOf puts the line in the
        // same cell and orientation as the points.
        context.DrawLine(PlaceOf(GetSpace(), first.x, first.y, cell), PlaceOf(GetSpace(), second.x, second.y, cell),
                         kDrawFrame, grey);
    }
}

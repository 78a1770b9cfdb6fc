/*
 * Maps each case's pair of values to a local point, and builds drawing, hit testing and rectangle
 * selection on that mapping. All three run the plot's DoToEachCase with a CEachPoint visitor and
 * place points with PointOf, so what can be clicked matches what is drawn. A press goes through
 * HandleMouseDown, which tries its targets in a fixed order; a hit on a case yields both a case
 * index and a pair number, and DragPoint turns the pair number back into the two attributes to
 * change. Fitted lines take a separate path that needs linear axis views on both axes.
 */
#include "vl_CScatterView.h"

#include "qel_CIndexSet.h"
#include "qel_CShape.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "qel_CPen.h"
#include "qel_CShapeStamps.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CAxis.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CCollectionOrder.h"
#include "vl_CColorLegendView.h"
#include "vl_CFunctionPlotView.h"
#include "vl_CGraphSpec.h"
#include "vl_CPointTracker.h"
#include "vl_CScatterPlot.h"
#include "vl_CScatterPlotMenuH.h"
#include "vl_UAdornment.h"
#include "vl_UAnalysis.h"

#include <cmath>
#include <functional>

namespace {

// Every pair of the plot with its local point, in the plot's order.
class CEachPoint : public vl_UAnalysis::CDoToEachPairedValueFunc {
public:
    using Visit = std::function<void(double x, double y, int32_t category, int32_t caseIndex, bool selected)>;
    explicit CEachPoint(Visit visit) : mVisit(std::move(visit)) {}
    void operator()(double x, double y, int32_t pair, int32_t category, int32_t caseIndex, bool selected) override
    {
        // Stored before the visitor runs, so that the visitor can ask GetPair() for the very point
        // it is being handed.
        mPair = pair;
        // A case lacking a finite x or y has no place in the plot. Dropping it here keeps it out
        // of drawing, hit testing and rectangle selection alike.
        if (std::isfinite(x) && std::isfinite(y))
            mVisit(x, y, category, caseIndex, selected);
    }
    // The pair number of the point visited last.
    int32_t GetPair() const { return mPair; }

private:
    Visit mVisit;
    int32_t mPair = 0;
};

// Builds a pen of the given colour against white; the fitted lines and their residual squares
// share it.
qel_CPenColors OnWhite(const qel_CColor& colour)
{
    qel_CPenColors pen;
    InitPenColors(pen, colour, qel_CColor::From8Bit(255, 255, 255), 0);
    return pen;
}

// Frames each case's square of its residual about a line.
class CPlotResidualSquare : public vl_UAnalysis::CDoToEachPairedValueFunc {
public:
    CPlotResidualSquare(qel_CGraphicsContext& context, const vl_CPlotViewSpace& space, double slope, double intercept,
                        const qel_CPenColors& pen)
        : mContext(context), mSpace(space), mSlope(slope), mIntercept(intercept), mPen(pen)
    {
    }
    void operator()(double x, double y, int32_t, int32_t, int32_t, bool) override
    {
        vl_UAdornment::SRect square;
        // The values become pixels first, so the figure is square on screen whatever the scales of
        // the two axes. A point at pixel (100, 40) with its predicted row at 60 gives otherX = 100
        // + 40 - 60 = 80, hence a square from (80, 40) to (100, 60). A point exactly on the line
        // gives an empty square, which is not drawn.
        if (vl_UAdornment::ResidualSquare(mSpace.ValueToPixel(0, x), mSpace.ValueToPixel(1, y),
                                          mSpace.ValueToPixel(1, mSlope * x + mIntercept), square) &&
            !square.IsEmpty())
            mContext.DrawRect(qel_CRect(square.left, square.top, square.right, square.bottom), kDrawFrame, mPen);
    }

private:
    qel_CGraphicsContext& mContext;
    const vl_CPlotViewSpace& mSpace;
    double mSlope;
    double mIntercept;
    qel_CPenColors mPen;
};

} // namespace

vl_CScatterView::vl_CScatterView() : mLines(*this) { SetAcceptsLegendDrop(true); }

vl_CScatterView::~vl_CScatterView() = default;

vl_CScatterPlot* vl_CScatterView::GetScatterPlot() const { return dynamic_cast<vl_CScatterPlot*>(GetPlot()); }

void vl_CScatterView::SetPlot(vl_CPlot* plot)
{
    vl_CPlotView::SetPlot(plot);
    // The base accepts a null plot change as well, but there is then nothing to listen to.
    if (plot != nullptr)
        ListenTo(plot, qel_FourChar("Ccvl"));
}

qel_CPoint vl_CScatterView::PointOf(double x, double y) const
{
    double h = NAN;
    double v = NAN;
    GetSpace().ValuesToPoint(x, y, h, v);
    return qel_CPoint(h, v);
}

void vl_CScatterView::Draw(qel_CCanvas& canvas)
{
    vl_CPlotView::Draw(canvas);
    vl_CScatterPlot* plot = GetScatterPlot();
    // Leaving here skips everything below too, so with a point diameter of zero the fitted lines,
    // plotted formulas and movable lines are not drawn by this method either.
    if (plot == nullptr || !HasData() || plot->GetPointDiameter() == 0.0)
        return;
    auto* settings = dynamic_cast<vl_CGraphSpec*>(plot->GetGraphSpec());
    if (settings == nullptr)
        return;
    qel_CViewContext context(canvas, *this);
    const double r = plot->GetPointDiameter() / 2.0;
    qel_CRect clip = GetLocalBounds();
    // A negative inset grows the rectangle by one radius. With a diameter of 6, a point centred 2
    // pixels outside the view is still drawn, because part of it reaches in.
    clip.Inset(-r, -r, -r, -r);
    // Every point of a symbol looks the same: its pixels are painted from one drawing.
    qel_CShapeStamps stamps;
    // The plot is walked twice, first for the unselected cases and then for the selected ones, so
    // that a selected point is not hidden under an unselected neighbour.
    for (bool pass : {false, true}) {
        CEachPoint draw([&](double x, double y, int32_t category, int32_t, bool selected) {
            if (selected != pass)
                return;
            const qel_CPoint point = PointOf(x, y);
            if (!clip.Contains(point))
                return;
            // A negative category falls back to symbol 0. The shape comes from the settings by
            // reference and serves many points, so it has to be moved to each point before it is
            // stamped.
            qel_CShape& shape = settings->GetPointSymbol(std::max(0, category), pass);
            shape.MoveTo(point.x, point.y);
            stamps.Draw(context, shape);
        });
        plot->DoToEachCase(draw);
    }
    DrawFittedLines(context);
    vl_CFunctionPlotView::DrawPlottedFunctions(context, *this);
    vl_CFunctionPlotView::DrawPlottedValues(context, *this);
    mLines.Draw(context);
}

// Tries the least-squares lines before the median-median ones and stops at the first hit, so a
// least-squares line wins where the two kinds cross. Returns false when nothing is hit or when
// either axis is not linear, which lets the press go on to the points.
bool vl_CScatterView::SelectFittedLineAt(const qel_CPoint& point)
{
    vl_CScatterPlot* plot = GetScatterPlot();
    auto* horizontal = dynamic_cast<vl_CCellLinearAxisView*>(GetSpace().GetAxisView(0));
    auto* vertical = dynamic_cast<vl_CCellLinearAxisView*>(GetSpace().GetAxisView(1));
    if (plot == nullptr || horizontal == nullptr || vertical == nullptr)
        return false;
    for (const bool median : {false, true}) {
        if (!(median ? plot->IsMedianMedianShown() : plot->IsLeastSquaresShown()))
            continue;
        for (int32_t line = 0; line < plot->GetLineCount(); ++line) {
            double slope = NAN;
            double intercept = NAN;
            if (median)
                plot->GetMedianMedianLine(line, slope, intercept);
            else
                plot->GetLeastSquaresLine(line, slope, intercept);
            // A line that could not be computed keeps NaN and has no pixels to hit.
            if (std::isnan(slope) || std::isnan(intercept))
                continue;
            const qel_CRect ends = vl_UAdornment::GetLineEndPixels(slope, intercept, *horizontal, *vertical);
            if (vl_UAdornment::HitTestLinePixels(point, ends.TopLeft(), ends.BottomRight()) == 0)
                continue;
            // Everything is deselected before the flag is set; the other way round, the line just
            // picked would be cleared again.
            plot->DeselectAll();
            if (median)
                plot->SetMedianMedianLineSelected(line, true);
            else
                plot->SetLeastSquaresLineSelected(line, true);
            return true;
        }
    }
    return false;
}

// Draws the shown kinds in table order, least-squares first, so a median-median line lies on top
// where they overlap. Without linear views on both axes nothing is drawn, which matches the
// condition SelectFittedLineAt sets for a hit.
void vl_CScatterView::DrawFittedLines(qel_CGraphicsContext& context)
{
    vl_CScatterPlot* plot = GetScatterPlot();
    auto* horizontal = dynamic_cast<vl_CCellLinearAxisView*>(GetSpace().GetAxisView(0));
    auto* vertical = dynamic_cast<vl_CCellLinearAxisView*>(GetSpace().GetAxisView(1));
    if (plot == nullptr || horizontal == nullptr || vertical == nullptr)
        return;
    const struct {
        bool shown;
        qel_CColor colour;
        bool median;
    } kinds[] = {
        {plot->IsLeastSquaresShown(), qel_CColor::From8Bit(0, 128, 128), false},
        {plot->IsMedianMedianShown(), qel_CColor::From8Bit(128, 0, 128), true},
    };
    for (const auto& kind : kinds) {
        if (!kind.shown)
            continue;
        const qel_CPenColors pen = OnWhite(kind.colour);
        for (int32_t line = 0; line < plot->GetLineCount(); ++line) {
            double slope = NAN;
            double intercept = NAN;
            if (kind.median)
                plot->GetMedianMedianLine(line, slope, intercept);
            else
                plot->GetLeastSquaresLine(line, slope, intercept);
            const bool selected =
                kind.median ? plot->IsMedianMedianLineSelected(line) : plot->IsLeastSquaresLineSelected(line);
            vl_UAdornment::DrawFittedLine(context, slope, intercept, *horizontal, *vertical, pen, selected);
            // Residuals need a finite line to be measured from. The squares are framed right after
            // their own line and in its pen, so their colour tells which kind of line they belong
            // to.
            if (plot->AreSquaresShown() && std::isfinite(slope) && std::isfinite(intercept)) {
                CPlotResidualSquare squares(context, GetSpace(), slope, intercept, pen);
                plot->DoToEachCase(squares);
            }
        }
    }
}

void vl_CScatterView::SetGraphLayout(vl_CGraphLayout* layout, int32_t index)
{
    vl_CPlotView::SetGraphLayout(layout, index);
    // The old handler must leave the view's list before it is deleted, or the list would hold a
    // dangling pointer. Clearing the member matters when the layout is null, since the method then
    // returns without making a new handler.
    if (mMenuHandler != nullptr) {
        RemoveHandler(mMenuHandler);
        delete mMenuHandler;
        mMenuHandler = nullptr;
    }
    if (layout == nullptr)
        return;
    // The list takes ownership with AdoptHandler; the member is kept only to reach the handler
    // again.
    mMenuHandler = new vl_CScatterPlotMenuH(*this, *layout);
    AdoptHandler(mMenuHandler);
}

int32_t vl_CScatterView::FindCaseAt(const qel_CPoint& point, double& x, double& y)
{
    int32_t pair = 0;
    return FindCaseAt(point, x, y, pair);
}

// Walks the plot in its own order and keeps the first point whose square covers the given one. On
// a miss it returns -1 and leaves x, y and pair as the caller set them.
int32_t vl_CScatterView::FindCaseAt(const qel_CPoint& point, double& x, double& y, int32_t& pair)
{
    vl_CScatterPlot* plot = GetScatterPlot();
    if (plot == nullptr || !HasData())
        return -1;
    const double r = plot->GetPointDiameter() / 2.0;
    int32_t found = -1;
    // The visitor needs the pair number from the very object it is being passed to. It reaches
    // that object through this pointer, which is set after construction and before the walk
    // starts.
    CEachPoint* walk = nullptr;
    CEachPoint test([&](double px, double py, int32_t, int32_t caseIndex, bool) {
        // The visitor returns nothing that could end the walk, so once a case is found the
        // remaining visits just drop out.
        if (found != -1)
            return;
        const qel_CPoint at = PointOf(px, py);
        // The extra 1 makes the far edges take in the last pixel. A diameter of 6 at (50, 20)
        // gives a square from (47, 17) to (54, 24), 7 pixels each way.
        const qel_CRect square(at.x - r, at.y - r, at.x + r + 1.0, at.y + r + 1.0);
        if (square.Contains(point)) {
            found = caseIndex;
            x = px;
            y = py;
            pair = walk->GetPair();
        }
    });
    walk = &test;
    plot->DoToEachCase(test);
    return found;
}

bool vl_CScatterView::IsCaseAt(const qel_CPoint& point)
{
    double x = 0.0;
    double y = 0.0;
    return FindCaseAt(point, x, y) != -1;
}

bool vl_CScatterView::SelectCaseAt(const qel_CPoint& point, vl_CCaseDataNode* node)
{
    double x = 0.0;
    double y = 0.0;
    const int32_t found = FindCaseAt(point, x, y);
    if (found == -1 || node == nullptr)
        return false;
    // A case that is already selected leaves the selection as it is, so that a selection of
    // several cases survives; otherwise the hit case replaces it. The method returns true in both
    // situations, since a case was hit.
    if (!node->IsSelected(found)) {
        node->ClearSelection();
        node->SelectCases(found, true, 1);
    }
    return true;
}

// Adds the cases whose centre lies in the rectangle; a point that merely overlaps its edge does
// not count, unlike in FindCaseAt. The set is added to, not cleared first.
void vl_CScatterView::CollectCasesInRect(const qel_CRect& rect, qel_CIndexSet& cases)
{
    vl_CScatterPlot* plot = GetScatterPlot();
    if (plot == nullptr || !HasData())
        return;
    CEachPoint collect([&](double x, double y, int32_t, int32_t caseIndex, bool) {
        if (rect.Contains(PointOf(x, y)))
            cases.Add(caseIndex);
    });
    plot->DoToEachCase(collect);
}

bool vl_CScatterView::HandleMouseDown(const qel_CMouseEvent& event)
{
    // The double click is dealt with before the frame and data tests, so its result is wholly that
    // of NotifyCaseUnderPoint.
    if (event.GetClickCount() == 2)
        return NotifyCaseUnderPoint(event);
    if (!GetFrameInCanvas().Contains(event.GetLocalWhere()) || !HasData())
        return false;
    if (ZoomOnOptionClick(event))
        return true;
    // The order settles who gets a press where things overlap: movable lines, then plotted
    // formulas, then fitted lines, then points. This agrees with Draw, which paints the lines over
    // the points.
    if (mLines.HandleMouseDown(event))
        return true;
    const qel_CPoint point = CanvasToLocal(event.GetLocalWhere());
    if (vl_CFunctionPlotView::SelectPlottedFormulaAt(*this, point) || SelectFittedLineAt(point))
        return true;
    const bool extend = event.IsShiftKeyDown() || event.IsCommandKeyDown();
    vl_CCaseDataNode* node = GetCaseDataNode();
    double x = 0.0;
    double y = 0.0;
    int32_t pair = 0;
    const int32_t found = FindCaseAt(point, x, y, pair);
    if (found != -1 && node != nullptr) {
        // With Shift or Command the pressed case is toggled and the others stay. Without them, an
        // unselected case replaces the whole selection, while a selected one changes nothing, so
        // that several selected points can be dragged by any one of them.
        if (extend) {
            node->SelectCases(found, !node->IsSelected(found), 1);
        } else if (!node->IsSelected(found)) {
            GetPlot()->DeselectAll();
            node->SelectCases(found, true, 1);
        }
        // A case Shift or Command took out of the selection is not dragged.
        if (node->IsSelected(found))
            DragPoint(event, found, pair);
        return true;
    }
    // A plain press beside the points clears the selection before the marquee starts; with Shift
    // or Command the marquee begins from the selection that is there.
    if (!extend && GetPlot() != nullptr)
        GetPlot()->DeselectAll();
    TrackSelection(event, node);
    return true;
}

// Moves the selected cases by one common offset in x and y. The offset is in axis values, so both
// axes must be linear; otherwise the press has done its selecting and no drag follows.
void vl_CScatterView::DragPoint(const qel_CMouseEvent& event, int32_t caseIndex, int32_t pair)
{
    vl_CCaseDataNode* node = GetCaseDataNode();
    vl_CAnalysisEngine* engine = GetPlot() != nullptr ? GetPlot()->GetAnalysisEngine() : nullptr;
    auto* horizontal = dynamic_cast<vl_CCellLinearAxisView*>(GetSpace().GetAxisView(0));
    auto* vertical = dynamic_cast<vl_CCellLinearAxisView*>(GetSpace().GetAxisView(1));
    if (node == nullptr || engine == nullptr || horizontal == nullptr || vertical == nullptr)
        return;
    // The pair number counts y slots fastest.
    const int32_t ySlots = std::max(1, engine->GetAttributeCount(1));
    vl_CAttributeReference xReference;
    vl_CAttributeReference yReference;
    // With 3 y slots, pair 7 belongs to x slot 7 / 3 = 2 and y slot 7 % 3 = 1. The lower bound of
    // 1 on the slot count keeps the division defined when the engine reports no y attribute.
    engine->GetAttribute(0, xReference, pair / ySlots);
    engine->GetAttribute(1, yReference, pair % ySlots);
    vl_CCollectionOrder cases;
    // Collects the selected cases one by one, each as a run of length 1.
    if (const qel_CIndexSet* selection = node->GetSelection())
        for (int32_t i = selection->GetFirst(); i != selection->GetEndValue(); i = selection->GetNextAfter(i))
            cases.AppendRun(node, i, 1);
    const qel_CPoint point = CanvasToLocal(event.GetLocalWhere());
    double dx = 0.0;
    double dy = 0.0;
    vl_CPointTracker tracker(*this, GetPlot(), *horizontal, *vertical, *node, caseIndex, cases, xReference,
                             yReference, horizontal->PixelToValue(point.x), vertical->PixelToValue(point.y), dx, dy);
    // The offsets are used only when Track reports success; otherwise no command is issued and
    // nothing is added to undo.
    if (tracker.Track(event))
        (new vl_CDragPointCommand(GetCommandOwner(), *node, xReference, yReference, dx, dy))->Do(true);
}

void vl_CScatterView::MouseWithin(const qel_CPoint& windowPoint, const qel_CSystemEvent&)
{
    const qel_CPoint point = WindowToLocal(windowPoint);
    // Movable lines get the mouse first, as they do for a press, and may end the handling before
    // any case is looked up.
    if (mLines.MouseMovedOver(point))
        return;
    double x = 0.0;
    double y = 0.0;
    const int32_t found = FindCaseAt(point, x, y);
    if (found == -1) {
        ShowCoordinatesInStatusBar(point);
        return;
    }
    vl_UAdornment::ShowCaseValuesWithErrors(*this, found, vl_UAdornment::SReadoutValue::Of(x, GetAxisUnitText(0)),
                                            vl_UAdornment::SReadoutValue::Of(y, GetAxisUnitText(1)), GetPlot());
}

vl_CLegendView* vl_CScatterView::CreateLegendView(vl_CLegendWrapperView& wrapper)
{
    return vl_MakePlotLegend(*this, wrapper, true, false);
}

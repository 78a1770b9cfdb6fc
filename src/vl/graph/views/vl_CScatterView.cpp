/*
 * Draws a scatter plot's error bars and points, finds the point under the mouse and turns a press
 * on it into a selection and a drag. Drawing, hit testing and marquee collection walk the plot's
 * pairs through CEachPoint and place them with PointOf, so a point is found where it is painted.
 * On a press FindItemAt yields the case and pair, ClickItem settles the selection held in the case
 * data node, and DragPoint tracks the mouse and issues a command for the move.
 */
#include "vl_CScatterView.h"

#include "qel_CCursor.h"
#include "qel_CIndexSet.h"
#include "qel_CPen.h"
#include "qel_CShape.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "qel_CShapeStamps.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CAxis.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CCollectionOrder.h"
#include "vl_CColorLegendView.h"
#include "vl_CDataElement.h"
#include "vl_CGraph.h"
#include "vl_CGraphLayout.h"
#include "vl_CGraphSpec.h"
#include "vl_CPlotSpec.h"
#include "vl_CPointTracker.h"
#include "vl_CScatterPlot.h"
#include "vl_CScatterPlotMenuH.h"
#include "vl_UAdornment.h"
#include "vl_UAnalysis.h"
#include "vl_UGraphCursors.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The legend's categories changed (the plot passes on its engine's).
constexpr qel_FourCC kNotifyCategoriesChanged = qel_FourChar("NMcc");

// Every pair of the plot with its local point, in the plot's order.
class CEachPoint : public vl_UAnalysis::CDoToEachPairedValueFunc {
public:
    using Visit = std::function<void(double x, double y, int32_t category, int32_t caseIndex, bool selected)>;
    explicit CEachPoint(Visit visit) : mVisit(std::move(visit)) {}
    // The pair number is stored before the visitor runs, because FindCaseAt reads it through
    // GetPair from inside its visitor. Pairs with a NaN or infinite coordinate are dropped here,
    // so the visitors need no test.
    void operator()(double x, double y, int32_t pair, int32_t category, int32_t caseIndex, bool selected) override
    {
        mPair = pair;
        if (std::isfinite(x) && std::isfinite(y))
            mVisit(x, y, category, caseIndex, selected);
    }
    // The pair number of the point visited last.
    int32_t GetPair() const { return mPair; }

private:
    Visit mVisit;
    int32_t mPair = 0;
};

// The error bars of one pass: the unselected cases' (pass 0, black) or the selected
// cases' (pass 1, red). A case's horizontal bar spans x - ex .. x + ex at its y and its
// vertical bar y - ey .. y + ey at its x; a bar whose length is missing or not finite is
// left out, and a case with neither (or without a finite point) gets none.
class CPlotErrorBars : public vl_UAnalysis::CDoToEachCaseFunc {
public:
    using ToPoint = std::function<qel_CPoint(double x, double y)>;
    // The units of attributes 0 (x) and 1 (y) are read once per pass. Bar lengths are converted to
    // them too, so that x - ex subtracts numbers of one unit.
    CPlotErrorBars(qel_CGraphicsContext& context, ToPoint toPoint, vl_CAnalysisEngine& engine, bool pass,
                   const qel_CRect& clip)
        : mContext(context), mToPoint(std::move(toPoint)), mPass(pass), mClip(clip),
          mXUnit(engine.GetAttributeUnit(0)), mYUnit(engine.GetAttributeUnit(1))
    {
        mPen.width = vl_CPlotSpec::GetShared().GetLineWidth();
        // The square pen hangs right and down from the point it is put at: moving the
        // point back by half the pen's side centres the bar on the case's point.
        mHalfWidth = static_cast<double>(mPen.GetPenSide() / 2);
        InitPenColors(mColours, pass ? qel_CColor::From8Bit(255, 0, 0) : qel_CColor::From8Bit(0, 0, 0),
                      qel_CColor::From8Bit(255, 255, 255), kTransferCopy);
    }

    // Values 0 and 1 are x and y, values 5 and 6 the bar lengths, so a row shorter than seven is
    // skipped before it is indexed. The selected flag puts a case in just one of the two passes.
    void operator()(const std::vector<vl_CDataElement>& values, int32_t, bool selected) override
    {
        if (selected != mPass || values.size() < 7)
            return;
        const double x = Number(values[0], mXUnit);
        const double y = Number(values[1], mYUnit);
        const double ex = Number(values[5], mXUnit);
        const double ey = Number(values[6], mYUnit);
        if (!std::isfinite(x) || !std::isfinite(y) || (!std::isfinite(ex) && !std::isfinite(ey)))
            return;
        const qel_CPoint centre = mToPoint(x, y);
        const double px = centre.x - mHalfWidth;
        const double py = centre.y - mHalfWidth;
        const bool horizontal = std::isfinite(ex);
        const bool vertical = std::isfinite(ey);
        // Both ends go through the axis mapping and may come out in either order, hence the min
        // and max below. Only the coordinate across the bar is shifted by the pen's half width:
        // with a half width of 1 and a centre at (80, 50) the horizontal bar runs at y 49.
        const double xl = horizontal ? mToPoint(x - ex, y).x : px;
        const double xr = horizontal ? mToPoint(x + ex, y).x : px;
        const double yt = vertical ? mToPoint(x, y + ey).y : py;
        const double yb = vertical ? mToPoint(x, y - ey).y : py;
        const qel_CRect across(std::min(xl, xr), py, std::max(xl, xr), py + 1.0);
        const qel_CRect upright(px, std::min(yt, yb), px + 1.0, std::max(yt, yb));
        if (!mClip.Intersects(across) && !mClip.Intersects(upright))
            return;
        if (horizontal)
            mContext.DrawLine(qel_CPoint(xl, py), qel_CPoint(xr, py), 1, mColours, mPen);
        if (vertical)
            mContext.DrawLine(qel_CPoint(px, yb), qel_CPoint(px, yt), 1, mColours, mPen);
    }

private:
    // An empty or non-numeric value is no length at all.
    static double Number(const vl_CDataElement& value, uint16_t unit)
    {
        return value.IsNumeric() ? value.GetRealInUnit(unit) : std::numeric_limits<double>::quiet_NaN();
    }

    qel_CGraphicsContext& mContext;
    ToPoint mToPoint;
    bool mPass;
    qel_CRect mClip;
    uint16_t mXUnit;
    uint16_t mYUnit;
    qel_CPen mPen;
    qel_CPenColors mColours;
    double mHalfWidth = 0.0;
};

} // namespace

vl_CScatterView::vl_CScatterView() { SetAcceptsLegendDrop(true); }

vl_CScatterView::~vl_CScatterView() = default;

// Null both for no plot and for a plot of another kind, so callers need one test.
vl_CScatterPlot* vl_CScatterView::GetScatterPlot() const { return dynamic_cast<vl_CScatterPlot*>(GetPlot()); }

void vl_CScatterView::SetPlot(vl_CPlot* plot)
{
    vl_CAdornedPlotView::SetPlot(plot);
    if (plot == nullptr)
        return;
    ListenTo(plot, qel_FourChar("Ccvl"));
    ListenTo(plot, kNotifyCategoriesChanged);
}

void vl_CScatterView::ListenToMessage(qel_CNotification& notification)
{
    // The number of fitted lines follows the legend's categories.
    if (notification.GetCode() == kNotifyCategoriesChanged)
        RebuildAdornments();
    vl_CAdornedPlotView::ListenToMessage(notification);
}

// The base makes its adornments first and the fitted lines follow; a plot that is not a scatter
// plot gets the base's alone.
void vl_CScatterView::RebuildAdornments()
{
    vl_CAdornedPlotView::RebuildAdornments();
    if (vl_CScatterPlot* plot = GetScatterPlot())
        vl_MakeLineAdornments(GetAdornments(), *this, GetGraphLayout(), *plot);
}

qel_CPoint vl_CScatterView::PointOf(double x, double y) const
{
    double h = NAN;
    double v = NAN;
    GetSpace().ValuesToPoint(x, y, h, v);
    return qel_CPoint(h, v);
}

void vl_CScatterView::DrawUnderAdornments(qel_CGraphicsContext& context)
{
    vl_CScatterPlot* plot = GetScatterPlot();
    if (plot == nullptr || !HasData())
        return;
    auto* settings = dynamic_cast<vl_CGraphSpec*>(plot->GetGraphSpec());
    vl_CAnalysisEngine* engine = plot->GetAnalysisEngine();
    if (settings == nullptr || engine == nullptr)
        return;
    const double r = plot->GetPointDiameter() / 2.0;
    qel_CRect clip = GetLocalBounds();
    // Negative insets grow the rectangle by one radius, so a point centred just outside still
    // paints the part that reaches in. With a diameter of 9 and a left edge at 0, a point at x =
    // -4 is drawn and one at -5 is not.
    clip.Inset(-r, -r, -r, -r);
    // A bar is drawn when it crosses this rectangle, so a long bar reaches into the view
    // from a point outside it.
    qel_CRect barClip = GetLocalBounds();
    barClip.Inset(-3.0 * r, -3.0 * r, -3.0 * r, -3.0 * r);
    const bool errorBars = plot->HasErrorBars();
    // Every point of a symbol looks the same: its pixels are painted from one drawing.
    qel_CShapeStamps stamps;
    // The unselected cases' bars lie under every point, the selected cases' bars over the
    // unselected points and under the selected ones.
    for (bool pass : {false, true}) {
        if (errorBars) {
            CPlotErrorBars bars(
                context, [this](double x, double y) { return PointOf(x, y); }, *engine, pass, barClip);
            plot->DoToEachCaseWithErrorBars(bars);
        }
        // Size 0 hides the points only: leaving the loop here would lose the selected cases' bars,
        // which belong to the second pass.
        if (plot->GetPointDiameter() == 0.0)
            continue;
        CEachPoint draw([&](double x, double y, int32_t category, int32_t, bool selected) {
            if (selected != pass)
                return;
            const qel_CPoint point = PointOf(x, y);
            if (!clip.Contains(point))
                return;
            // A negative category falls back to symbol 0. The symbol belongs to the settings and
            // is moved to each point in turn, so it is drawn before the next point moves it.
            qel_CShape& shape = settings->GetPointSymbol(std::max(0, category), pass);
            shape.MoveTo(point.x, point.y);
            stamps.Draw(context, shape);
        });
        plot->DoToEachCase(draw);
    }
}

void vl_CScatterView::SetGraphLayout(vl_CGraphLayout* layout, int32_t index)
{
    vl_CAdornedPlotView::SetGraphLayout(layout, index);
    // The handler is bound to the layout it was made with, so it leaves the handler list and is
    // deleted before another is made. A null layout leaves the view without one.
    if (mMenuHandler != nullptr) {
        RemoveHandler(mMenuHandler);
        delete mMenuHandler;
        mMenuHandler = nullptr;
    }
    if (layout == nullptr)
        return;
    mMenuHandler = new vl_CScatterPlotMenuH(*this, *layout);
    AdoptHandler(mMenuHandler);
}

int32_t vl_CScatterView::FindCaseAt(const qel_CPoint& point, double& x, double& y)
{
    int32_t pair = 0;
    return FindCaseAt(point, x, y, pair);
}

// Yields the first hit in the plot's order; the walk runs on, but later visits return at once. The
// outputs are written only on a hit, so after -1 they still hold the caller's values.
int32_t vl_CScatterView::FindCaseAt(const qel_CPoint& point, double& x, double& y, int32_t& pair)
{
    vl_CScatterPlot* plot = GetScatterPlot();
    if (plot == nullptr || !HasData())
        return -1;
    const double r = plot->GetPointDiameter() / 2.0;
    int32_t found = -1;
    // The visitor needs the pair number from the very object it is built into. It captures this
    // pointer by reference, and the pointer is set before the walk starts.
    CEachPoint* walk = nullptr;
    CEachPoint test([&](double px, double py, int32_t, int32_t caseIndex, bool) {
        if (found != -1)
            return;
        const qel_CPoint at = PointOf(px, py);
        // The square spans the diameter plus one pixel: a diameter of 6 at x = 100 covers 97 to
        // 104. With size 0 a one-pixel square remains, so a point can still be hit.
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

// Hitting a selected case keeps the whole selection; hitting another replaces it. False means no
// point was hit or the node is null, and the selection is unchanged.
bool vl_CScatterView::SelectCaseAt(const qel_CPoint& point, vl_CCaseDataNode* node)
{
    double x = 0.0;
    double y = 0.0;
    const int32_t found = FindCaseAt(point, x, y);
    if (found == -1 || node == nullptr)
        return false;
    if (!node->IsSelected(found)) {
        node->ClearSelection();
        node->SelectCases(found, true, 1);
    }
    return true;
}

// A case counts by the centre of its point, not by the symbol's extent. Cases are added to what
// the set already holds, and one point inside is enough for a case with several pairs.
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
    // A double click is taken before the data test and does not reach the base, so it starts no
    // drag or marquee here.
    if (event.GetClickCount() == 2)
        return NotifyCaseUnderPoint(event);
    if (!HasData())
        return false;
    return vl_CAdornedPlotView::HandleMouseDown(event);
}

bool vl_CScatterView::FindItemAt(const qel_CPoint& point, int32_t& caseIndex, int32_t& pair)
{
    double x = 0.0;
    double y = 0.0;
    caseIndex = FindCaseAt(point, x, y, pair);
    // The node is required here because ClickItem uses it without a test.
    return caseIndex != -1 && GetCaseDataNode() != nullptr;
}

// An extending modifier toggles the case, a plain press on an unselected case makes it the only
// selection, and a plain press on a selected one changes nothing, so that a group can be dragged
// by one of its points.
void vl_CScatterView::ClickItem(const qel_CMouseEvent& event, int32_t caseIndex, int32_t pair)
{
    vl_CCaseDataNode* node = GetCaseDataNode();
    if (vl_CPlotSpec::IsExtendingSelection(event.GetModifiers())) {
        node->SelectCases(caseIndex, !node->IsSelected(caseIndex), 1);
    } else if (!node->IsSelected(caseIndex)) {
        GetPlot()->DeselectAll();
        node->SelectCases(caseIndex, true, 1);
    }
    // A case Shift or Command took out of the selection is not dragged.
    if (node->IsSelected(caseIndex))
        DragPoint(event, caseIndex, pair);
}

// Both axes must be linear, because the press is turned back from pixels into values; with another
// kind of axis the press only selects.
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
    // With 3 y slots, pair 7 is x attribute 7 / 3 = 2 and y attribute 7 % 3 = 1. The minimum of 1
    // slot avoids a division by zero.
    engine->GetAttribute(0, xReference, pair / ySlots);
    engine->GetAttribute(1, yReference, pair % ySlots);
    vl_CCollectionOrder cases;
    if (const qel_CIndexSet* selection = node->GetSelection())
        for (int32_t i = selection->GetFirst(); i != selection->GetEndValue(); i = selection->GetNextAfter(i))
            cases.AppendRun(node, i, 1);
    const qel_CPoint point = CanvasToLocal(event.GetLocalWhere());
    double dx = 0.0;
    double dy = 0.0;
    // dx and dy are handed to the tracker here and read again after tracking, when they give the
    // command its distances. The press position goes in as axis values.
    vl_CPointTracker tracker(*this, GetPlot(), *horizontal, *vertical, *node, caseIndex, cases, xReference,
                             yReference, horizontal->PixelToValue(point.x), vertical->PixelToValue(point.y), dx, dy);
    bool dragged = false;
    {
        // The axes keep their scale under the mouse; a point dragged past an end grows its
        // axis when the drag ends.
        vl_CGraphLayout* layout = GetGraphLayout();
        // The inner block ends the hold before the command below runs, so the axes can rescale to
        // the values it sets.
        vl_CGraph::CValueRescaleHold hold(layout != nullptr ? &layout->GetGraph() : nullptr);
        dragged = tracker.Track(event);
    }
    if (dragged)
        (new vl_CDragPointCommand(GetCommandOwner(), *node, xReference, yReference, dx, dy))->Do(true);
}

bool vl_CScatterView::AdjustCursor(const qel_CPoint& windowPoint)
{
    if (vl_CAdornedPlotView::AdjustCursor(windowPoint))
        return true;
    if (!HasData())
        return false;
    double x = 0.0;
    double y = 0.0;
    const int32_t found = FindCaseAt(WindowToLocal(windowPoint), x, y);
    if (found == -1)
        return false;
    GetAdornments().HideAdornmentHighlights();
    vl_UGraphCursors::GetCaseDragCursor().Set();
    vl_UAdornment::ShowCaseValuesWithErrors(*this, found, vl_UAdornment::SReadoutValue::Of(x, GetAxisUnitText(0)),
                                            vl_UAdornment::SReadoutValue::Of(y, GetAxisUnitText(1)), GetPlot());
    return true;
}

vl_CLegendView* vl_CScatterView::CreateLegendView(vl_CLegendWrapperView& wrapper)
{
    return vl_MakePlotLegend(*this, wrapper, true, false);
}

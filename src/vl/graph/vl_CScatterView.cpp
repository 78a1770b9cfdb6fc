#include "vl_CScatterView.h"

#include "qel_CIndexSet.h"
#include "qel_CShape.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "vl_CAxis.h"
#include "vl_CCaseDataNode.h"
#include "vl_CColorLegendView.h"
#include "vl_CGraphSpec.h"
#include "vl_CScatterPlot.h"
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
    void operator()(double x, double y, int32_t, int32_t category, int32_t caseIndex, bool selected) override
    {
        if (std::isfinite(x) && std::isfinite(y))
            mVisit(x, y, category, caseIndex, selected);
    }

private:
    Visit mVisit;
};

} // namespace

vl_CScatterView::vl_CScatterView() { SetAcceptsLegendDrop(true); }

vl_CScatterPlot* vl_CScatterView::GetScatterPlot() const { return dynamic_cast<vl_CScatterPlot*>(GetPlot()); }

void vl_CScatterView::SetPlot(vl_CPlot* plot)
{
    vl_CPlotView::SetPlot(plot);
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
    if (plot == nullptr || !HasData() || plot->GetPointDiameter() == 0.0)
        return;
    auto* settings = dynamic_cast<vl_CGraphSpec*>(plot->GetGraphSpec());
    if (settings == nullptr)
        return;
    qel_CViewContext context(canvas, *this);
    const double r = plot->GetPointDiameter() / 2.0;
    qel_CRect clip = GetLocalBounds();
    clip.Inset(-r, -r, -r, -r);
    for (bool pass : {false, true}) {
        CEachPoint draw([&](double x, double y, int32_t category, int32_t, bool selected) {
            if (selected != pass)
                return;
            const qel_CPoint point = PointOf(x, y);
            if (!clip.Contains(point))
                return;
            qel_CShape& shape = settings->GetPointSymbol(std::max(0, category), pass);
            shape.MoveTo(point.x, point.y);
            shape.Draw(context);
        });
        plot->DoToEachCase(draw);
    }
}

int32_t vl_CScatterView::FindCaseAt(const qel_CPoint& point, double& x, double& y)
{
    vl_CScatterPlot* plot = GetScatterPlot();
    if (plot == nullptr || !HasData())
        return -1;
    const double r = plot->GetPointDiameter() / 2.0;
    int32_t found = -1;
    CEachPoint test([&](double px, double py, int32_t, int32_t caseIndex, bool) {
        if (found != -1)
            return;
        const qel_CPoint at = PointOf(px, py);
        const qel_CRect square(at.x - r, at.y - r, at.x + r + 1.0, at.y + r + 1.0);
        if (square.Contains(point)) {
            found = caseIndex;
            x = px;
            y = py;
        }
    });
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
    if (!node->IsSelected(found)) {
        node->ClearSelection();
        node->SelectCases(found, true, 1);
    }
    return true;
}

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
    if (event.GetClickCount() == 2)
        return NotifyCaseUnderPoint(event);
    if (!GetFrameInCanvas().Contains(event.GetLocalWhere()) || !HasData())
        return false;
    if (ZoomOnOptionClick(event))
        return true;
    const qel_CPoint point = CanvasToLocal(event.GetLocalWhere());
    const bool extend = event.IsShiftKeyDown() || event.IsCommandKeyDown();
    vl_CCaseDataNode* node = GetCaseDataNode();
    double x = 0.0;
    double y = 0.0;
    const int32_t found = FindCaseAt(point, x, y);
    if (found != -1 && node != nullptr) {
        if (extend) {
            node->SelectCases(found, !node->IsSelected(found), 1);
        } else if (!node->IsSelected(found)) {
            GetPlot()->DeselectAll();
            node->SelectCases(found, true, 1);
        }
        return true;
    }
    if (!extend && GetPlot() != nullptr)
        GetPlot()->DeselectAll();
    TrackSelection(event, node);
    return true;
}

void vl_CScatterView::MouseWithin(const qel_CPoint& windowPoint, const qel_CSystemEvent&)
{
    const qel_CPoint point = WindowToLocal(windowPoint);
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

#include "vl_UGraphViews.h"

#include "qel_CSystemEvent.h"
#include "qel_MStreamable.h"
#include "vl_CAxisView.h"
#include "vl_CBarChartView.h"
#include "vl_CBoxPlotView.h"
#include "vl_CBreakdownPlotView.h"
#include "vl_CDescPlotView.h"
#include "vl_CFunctionPlotView.h"
#include "vl_CDistPlotView.h"
#include "vl_CCellAxisView.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CDotPlotView.h"
#include "vl_CGraphFrame.h"
#include "vl_CGraphLayoutView.h"
#include "vl_COrderedDotPlotView.h"
#include "vl_COrnamentedDropHandler.h"
#include "vl_CPercentilePlotView.h"
#include "vl_CPlot.h"
#include "vl_CProportionalAxisView.h"
#include "vl_CRibbonChartView.h"
#include "vl_CScatterView.h"

#include <typeinfo>

namespace {

// Puts a graph layout view into every graph frame.
class CGraphLayoutViews : public vl_MGraphLayoutViews {
public:
    qel_CView* MakeLayoutView(vl_CGraphFrame& frame, const qel_CRect& rect, vl_CGraphLayout& layout) override
    {
        auto* view = new vl_CGraphLayoutView(&frame, rect, layout);
        // The plot pop-up names the kind of plot the views were rebuilt for.
        frame.ListenTo(view, vl_CGraphFrame::kNotifyPlotPopupChanged);
        return view;
    }
    void PassContextClick(qel_CView& layoutView, const qel_CMouseEvent& event) override
    {
        if (auto* view = dynamic_cast<vl_CGraphLayoutView*>(&layoutView))
            view->SelectCaseAtClick(event);
    }
};

// The graph frame's drop ornaments are its layout view's plus views and hint.
class CGraphFrameDropHandler : public vl_COrnamentedDropHandler, private vl_MOrnamentedFrame {
public:
    explicit CGraphFrameDropHandler(vl_CGraphFrame& frame)
        : vl_COrnamentedDropHandler(frame, *this), mFrame(frame)
    {
    }

private:
    void ShowOrnaments(qel_CDragClient& drag) override
    {
        if (auto* view = dynamic_cast<vl_CGraphLayoutView*>(mFrame.GetLayoutView()))
            view->ShowDropTargets(drag);
    }
    void HideOrnaments() override
    {
        if (auto* view = dynamic_cast<vl_CGraphLayoutView*>(mFrame.GetLayoutView()))
            view->HideDropTargets();
    }

    vl_CGraphFrame& mFrame;
};

} // namespace

vl_CPlotView* vl_MakePlotViewForClass(qel_FourCC plotClass)
{
    if (plotClass == kPlotKindDot)
        return new vl_CSimpleDotPlotView();
    if (plotClass == kPlotKindScatter)
        return new vl_CScatterView();
    if (plotClass == kPlotKindNull)
        return new vl_CNullPlotView();
    if (plotClass == kPlotKindBarChart)
        return new vl_CBarChartView();
    if (plotClass == kPlotKindRibbon)
        return new vl_CRibbonChartView();
    if (plotClass == kPlotKindBox)
        return new vl_CBoxPlotView();
    if (plotClass == kPlotKindHistogram)
        return new vl_CHistogramView();
    if (plotClass == kPlotKindNtigram)
        return new vl_CNtigramView();
    if (plotClass == kPlotKindLine)
        return new vl_COrderedDotPlotView();
    if (plotClass == kPlotKindPercentile)
        return new vl_CPercentilePlotView();
    if (plotClass == kPlotKindNormalQuantile)
        return new vl_CNormalQuantilePlotView();
    if (plotClass == kPlotKindBreakdown)
        return new vl_CBreakdownPlotView();
    if (plotClass == kPlotKindDescriptive)
        return new vl_CDescPlotView();
    if (plotClass == kPlotKindFunction)
        return new vl_CFunctionPlotView();
    return nullptr;
}

bool vl_IsPlotViewForClass(const vl_CPlotView* view, qel_FourCC plotClass)
{
    if (view == nullptr)
        return false;
    if (plotClass == kPlotKindDot)
        return typeid(*view) == typeid(vl_CSimpleDotPlotView);
    if (plotClass == kPlotKindScatter)
        return typeid(*view) == typeid(vl_CScatterView);
    if (plotClass == kPlotKindNull)
        return typeid(*view) == typeid(vl_CNullPlotView);
    if (plotClass == kPlotKindBarChart)
        return typeid(*view) == typeid(vl_CBarChartView);
    if (plotClass == kPlotKindRibbon)
        return typeid(*view) == typeid(vl_CRibbonChartView);
    if (plotClass == kPlotKindBox)
        return typeid(*view) == typeid(vl_CBoxPlotView);
    if (plotClass == kPlotKindHistogram)
        return typeid(*view) == typeid(vl_CHistogramView);
    if (plotClass == kPlotKindNtigram)
        return typeid(*view) == typeid(vl_CNtigramView);
    if (plotClass == kPlotKindLine)
        return typeid(*view) == typeid(vl_COrderedDotPlotView);
    if (plotClass == kPlotKindPercentile)
        return typeid(*view) == typeid(vl_CPercentilePlotView);
    if (plotClass == kPlotKindNormalQuantile)
        return typeid(*view) == typeid(vl_CNormalQuantilePlotView);
    if (plotClass == kPlotKindBreakdown)
        return typeid(*view) == typeid(vl_CBreakdownPlotView);
    if (plotClass == kPlotKindDescriptive)
        return typeid(*view) == typeid(vl_CDescPlotView);
    if (plotClass == kPlotKindFunction)
        return typeid(*view) == typeid(vl_CFunctionPlotView);
    return false;
}

vl_CAxisView* vl_MakeAxisViewForClass(qel_FourCC axisClass)
{
    if (axisClass == qel_FourChar("axcd"))
        return new vl_CCellAxisView();
    if (axisClass == qel_FourChar("axcl"))
        return new vl_CCellLinearAxisView();
    if (axisClass == qel_FourChar("axpr"))
        return new vl_CProportionalAxisView();
    if (axisClass == qel_FourChar("axnl"))
        return new vl_CNullAxisView();
    return nullptr;
}

bool vl_IsOfClass(const qel_MStreamable* object, qel_FourCC classId)
{
    return object != nullptr && object->GetClassNode().GetClassID() == classId;
}

void vl_InstallGraphLayoutViews()
{
    static CGraphLayoutViews views;
    vl_MGraphLayoutViews::Install(&views);
}

std::unique_ptr<qel_CDropHandler> vl_MakeGraphFrameDropHandler(vl_CGraphFrame& frame)
{
    return std::make_unique<CGraphFrameDropHandler>(frame);
}

/*
 * Chooses the view classes for a graph's models and supplies its frame with a layout view and a
 * drop handler. Plot views come from a table built out of VL_PLOT_KINDS, and the same row serves
 * to make a view and to recognise it, so the two answers agree. Axis views are chosen by direct
 * comparison of ids. The frame services find the layout view by a dynamic_cast and do nothing when
 * the view is of another type.
 */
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

#include <type_traits>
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
    // The base receives *this before the vl_MOrnamentedFrame part is constructed, so its
    // constructor may keep the reference but must not call through it.
    explicit CGraphFrameDropHandler(vl_CGraphFrame& frame)
        : vl_COrnamentedDropHandler(frame, *this), mFrame(frame)
    {
    }

private:
    void ShowOrnaments(qel_CDragClient& drag) override
    {
        // Looked up again at each call, so no pointer is kept to a layout view that may have been
        // replaced.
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

namespace {

// The view a plot kind's row names, made and recognised; no view for a row naming void.
struct SPlotViewRow {
    qel_FourCC kind;
    // Null together with type for a row that names void.
    vl_CPlotView* (*make)();
    const std::type_info* type;
};

// The if constexpr keeps new and typeid from being compiled for void. The lambda captures nothing,
// so it converts to the plain function pointer of the row.
template <class View>
constexpr SPlotViewRow MakePlotViewRow(qel_FourCC kind)
{
    if constexpr (std::is_void_v<View>)
        return {kind, nullptr, nullptr};
    else
        return {kind, []() -> vl_CPlotView* { return new View(); }, &typeid(View)};
}

// A row without a maker is reported as null, just like an unknown kind, so callers can use make
// and type without testing them.
const SPlotViewRow* FindPlotViewRow(qel_FourCC plotClass)
{
#define VL_PLOT_KIND_VIEW(Name, code, Plot, View, ...) MakePlotViewRow<View>(kPlotKind##Name),
    static const SPlotViewRow kRows[] = {VL_PLOT_KINDS(VL_PLOT_KIND_VIEW)};
#undef VL_PLOT_KIND_VIEW
    for (const SPlotViewRow& row : kRows) {
        if (row.kind == plotClass)
            return row.make != nullptr ? &row : nullptr;
    }
    return nullptr;
}

} // namespace

vl_CPlotView* vl_MakePlotViewForClass(qel_FourCC plotClass)
{
    const SPlotViewRow* row = FindPlotViewRow(plotClass);
    return row != nullptr ? row->make() : nullptr;
}

bool vl_IsPlotViewForClass(const vl_CPlotView* view, qel_FourCC plotClass)
{
    const SPlotViewRow* row = FindPlotViewRow(plotClass);
    // typeid compares the exact dynamic type, so a view of a derived class does not match. The
    // null test must come first, since typeid on a dereferenced null pointer throws.
    return view != nullptr && row != nullptr && typeid(*view) == *row->type;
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
    // Compares the object's own id only; an object of a derived class with a different id does not
    // match.
    return object != nullptr && object->GetClassNode().GetClassID() == classId;
}

void vl_InstallGraphLayoutViews()
{
    // Static because its address is handed out and must stay valid after the return; a repeated
    // call installs the same object.
    static CGraphLayoutViews views;
    vl_MGraphLayoutViews::Install(&views);
}

std::unique_ptr<qel_CDropHandler> vl_MakeGraphFrameDropHandler(vl_CGraphFrame& frame)
{
    return std::make_unique<CGraphFrameDropHandler>(frame);
}

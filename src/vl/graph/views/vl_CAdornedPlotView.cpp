/*
 * Keeps a plot view's adornment list in step with its plot and layout, and gives the adornments
 * their turn in drawing and pointer handling. Joining a layout or hearing that a line was added or
 * removed goes through RebuildAdornments, which starts from an empty list. Draw, AdjustCursor and
 * HandleMouseDown then work on that list, each letting the base or the zoom go first. Changes that
 * leave the set of adornments alone are passed on as notifications.
 */
#include "vl_CAdornedPlotView.h"

#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "vl_CAxis.h"
#include "vl_CMovableLine.h"
#include "vl_CNotifyingNamespace.h"
#include "vl_CPlot.h"
#include "vl_CPlotSelectionMarquee.h"
#include "vl_CPlotSpec.h"

namespace {

constexpr qel_FourCC kNotifyDisplayChanged = qel_FourChar("Dspv");

} // namespace

void vl_CAdornedPlotView::SetPlot(vl_CPlot* plot)
{
    // The base runs first even for null, so that it can let go of the old plot; only the extra
    // registrations need a plot.
    vl_CPlotView::SetPlot(plot);
    if (plot == nullptr)
        return;
    for (const qel_FourCC code : {kNotifyPlottedFormulaAdded, kNotifyPlottedFormulaRemoved, qel_FourChar("GVva"),
                                  qel_FourChar("GVvr"), qel_FourChar("GVnc")})
        ListenTo(plot, code);
}

void vl_CAdornedPlotView::SetGraphLayout(vl_CGraphLayout* layout, int32_t index)
{
    // The adornments take the layout in their constructors, so the base must have stored it before
    // they are made.
    vl_CPlotView::SetGraphLayout(layout, index);
    RebuildAdornments();
}

void vl_CAdornedPlotView::RebuildAdornments()
{
    mAdornments.ClearAdornments();
    vl_CPlot* plot = GetPlot();
    if (plot == nullptr)
        return;
    if (auto* owner = dynamic_cast<vl_MMovableLineOwner*>(plot)) {
        for (int32_t i = 0; i < owner->GetLineCount(); ++i) {
            vl_CMovableLine* line = owner->GetLineAt(i);
            // Rebuilding runs many times over the life of a line; the count check keeps a line
            // from being registered again on each pass.
            if (GetListenCount(line) == 0)
                ListenTo(line, kNotifyMovableLineChanged);
            mAdornments.AppendAdornment(
                std::make_unique<vl_CMovableLineListAdornment>(*this, GetGraphLayout(), line->GetID()));
        }
    }
    vl_MakeFormulaAdornments(mAdornments, *this, GetGraphLayout(), *plot);
}

vl_CMovableLineAdornment* vl_CAdornedPlotView::GetMovableLineAdornment(int32_t index) const
{
    // Counts down over the movable-line adornments alone, since the list also holds others. Index
    // 1 is compared and lowered to 0 at the first one and matches at the second; a negative index
    // matches none.
    for (int32_t i = 0; i < mAdornments.GetCount(); ++i)
        if (auto* line = dynamic_cast<vl_CMovableLineListAdornment*>(mAdornments.GetAt(i)))
            if (index-- == 0)
                return &line->GetLineAdornment();
    return nullptr;
}

void vl_CAdornedPlotView::ListenToMessage(qel_CNotification& notification)
{
    const qel_FourCC code = notification.GetCode();
    // The base may delete the view (its plot went): nothing of it is touched afterwards.
    if (code == kNotifyNotifierDying) {
        vl_CPlotView::ListenToMessage(notification);
        return;
    }
    vl_CPlotView::ListenToMessage(notification);
    if (code == kNotifyDisplayChanged || code == kNotifyNamespaceChanged || code == kNotifyPlottedFormulasChanged ||
        code == kNotifyPlottedValuesChanged) {
        Notify(kNotifyPlottedFormulasChanged);
        Notify(kNotifyAxisGrowthFrame);
    } else if (code == kNotifyPlottedFormulaAdded || code == kNotifyPlottedFormulaRemoved) {
        RebuildAdornments();
    }
}

void vl_CAdornedPlotView::Draw(qel_CCanvas& canvas)
{
    vl_CPlotView::Draw(canvas);
    if (GetPlot() == nullptr || !GetPlot()->IsReady())
        return;
    // The context is made after the base has drawn, and the adornments come last, so they lie over
    // both the plot and the under-layer.
    qel_CViewContext context(canvas, *this);
    DrawUnderAdornments(context);
    mAdornments.DrawAdornments(context);
}

bool vl_CAdornedPlotView::AdjustCursor(const qel_CPoint& point)
{
    // When the base claims the pointer the adornments are not asked, so a highlight left from an
    // earlier move has to be cleared here.
    if (vl_CPlotView::AdjustCursor(point)) {
        mAdornments.HideAdornmentHighlights();
        return true;
    }
    const qel_CPoint local = WindowToLocal(point);
    if (mAdornments.AdornmentsAdjustCursor(local))
        return true;
    ShowPointInStatusBar(local);
    return false;
}

std::unique_ptr<qel_CTracker> vl_CAdornedPlotView::CreateSelectionTracker(const qel_CMouseEvent&, vl_CCaseDataNode*)
{
    return std::make_unique<vl_CPlotMarqueeTracker>(*this);
}

bool vl_CAdornedPlotView::HandleMouseDown(const qel_CMouseEvent& event)
{
    if (event.GetClickCount() == 2)
        return vl_CPlotView::HandleMouseDown(event);
    if (!GetFrameInCanvas().Contains(event.GetLocalWhere()) || GetPlot() == nullptr || !GetPlot()->IsReady())
        return false;
    if (ZoomOnOptionClick(event))
        return true;
    if (mAdornments.AdornmentsMouseDown(event))
        return true;
    int32_t first = -1;
    int32_t second = -1;
    // Containment was tested in canvas coordinates, but items are looked up in local ones, hence
    // the conversion.
    if (FindItemAt(CanvasToLocal(event.GetLocalWhere()), first, second)) {
        ClickItem(event, first, second);
        return true;
    }
    if (!vl_CPlotSpec::IsExtendingSelection(event.GetModifiers()))
        GetPlot()->DeselectAll();
    TrackSelection(event, GetCaseDataNode());
    return true;
}

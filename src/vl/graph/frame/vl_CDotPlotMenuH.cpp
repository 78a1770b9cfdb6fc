/*
 * Ties one menu command to whatever graph the frame holds at the moment. The check mark, the
 * enabling and the command itself each look the plot up afresh through FindDotPlot, so no plot
 * pointer is kept between calls.
 */
#include "vl_CDotPlotMenuH.h"

#include "qel_CMenuBar.h"
#include "vl_CDotPlot.h"
#include "vl_CDotPlotView.h"
#include "vl_CGraph.h"
#include "vl_CGraphComponent.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphFrame.h"
#include "vl_CGraphLayout.h"

vl_CDotPlotMenuH::vl_CDotPlotMenuH(vl_CGraphFrame& frame) : qel_CMenuItemHandler(kStackDotsCommand), mFrame(frame) {}

vl_CSimpleDotPlot* vl_CDotPlotMenuH::FindDotPlot() const
{
    // Null without graph content, without a first plot, or when the first plot is of another kind,
    // as dynamic_cast passes null through.
    vl_CGraphContent* content = mFrame.GetGraphContent();
    return content != nullptr ? dynamic_cast<vl_CSimpleDotPlot*>(content->GetGraph().GetFirstPlot()) : nullptr;
}

bool vl_CDotPlotMenuH::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    qel_CMenuItemHandler::UpdateMenus(menuBar, update);
    if (update && menuBar != nullptr) {
        const vl_CSimpleDotPlot* plot = FindDotPlot();
        menuBar->SetCommandMark(kStackDotsCommand, plot != nullptr && plot->IsStacked());
    }
    return true;
}

bool vl_CDotPlotMenuH::IsItemEnabled() { return FindDotPlot() != nullptr; }

bool vl_CDotPlotMenuH::DoCommand(const qel_CMenuEvent&)
{
    vl_CGraphContent* content = mFrame.GetGraphContent();
    auto* component = dynamic_cast<vl_CGraphComponent*>(mFrame.GetComponent());
    // All three tests come before the command is made, so a refused choice allocates nothing.
    if (content == nullptr || component == nullptr || FindDotPlot() == nullptr)
        return false;
    (new vl_CStackDotsCommand(component, content->GetLayout()))->Do(true);
    return true;
}

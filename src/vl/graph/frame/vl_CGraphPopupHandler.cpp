/*
 * Carries out a choice in the plot-kind pop-up. ObeyCommand turns the command number into an item,
 * compares the item's text with the kind on show and runs one of two commands inside a compound
 * scope. vl_CCreatePlotCommand runs further commands of its own before it touches the graph, so
 * their order matters.
 */
#include "vl_CGraphPopupHandler.h"

#include "bdl_CContainerInterface.h"
#include "bdl_MDocument.h"
#include "qel_CSpecialViews.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "vl_CAxisCoordinationCommand.h"
#include "vl_CGraph.h"
#include "vl_CGraphAxisLinks.h"
#include "vl_CGraphComponent.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphFrame.h"
#include "vl_CPlot.h"
#include "vl_CPlotCreator.h"
#include "vl_CRescaleAxesCommand.h"

// ---- vl_CCreatePlotCommand

vl_CCreatePlotCommand::vl_CCreatePlotCommand(vl_CGraphComponent& component, const qel_CString& kindName)
    // Not kept itself and changing nothing of its own: the steps it records are the change.
    : qel_CCommand(&component, kUndoSingleAction, false, false), mComponent(&component), mKindName(kindName)
{
}

void vl_CCreatePlotCommand::DoIt()
{
    auto* component = dynamic_cast<vl_CGraphComponent*>(bdl_UContainerInterface::FindReferencedComponent(mComponent));
    if (component == nullptr || component->GetGraphContent() == nullptr)
        return;
    vl_CGraphContent& content = *component->GetGraphContent();
    // An owner that is no document, or a document without a coordination, skips this step; the
    // plot still changes.
    if (auto* document = dynamic_cast<bdl_MDocument*>(component->GetOwner()))
        if (vl_CAxisCoordination* coordination = vl_CGraphAxisLinks::FindCoordination(*document))
            (new vl_CAxisCoordinationCommand(component, *coordination, document->GetOwnerID()))->Do(true);
    (new vl_CPreserveGraphStateCmd(component, content, kTextList, kUndoItem, kRedoItem))->Do(true);
    // Comes last because the commands above have to capture the links and the state from before
    // the change.
    content.GetGraph().ChangePlotByName(mKindName);
}

// ---- vl_CGraphPopupHandler

vl_CGraphPopupHandler::vl_CGraphPopupHandler(vl_CGraphFrame& frame) : mFrame(frame) {}

bool vl_CGraphPopupHandler::UpdateMenus(qel_CMenuBar*, bool) { return false; }

bool vl_CGraphPopupHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    qel_CPopupMenuView* popup = mFrame.GetPlotPopup();
    vl_CGraphContent* content = mFrame.GetGraphContent();
    auto* component = dynamic_cast<vl_CGraphComponent*>(mFrame.GetComponent());
    // Item numbers start at 0. With the first command at 9548, 9550 gives item 2, while 9547 gives
    // -1 and is refused, as is a number past the last item.
    const int32_t item = event.GetCommand() - vl_CGraphFrame::kFirstPlotCommand;
    if (popup == nullptr || content == nullptr || component == nullptr || item < 0 || item >= popup->CountItems())
        return false;
    qel_CString name;
    popup->GetMenu().GetItemText(item, name);
    // A graph without a plot shows no kind, so whatever is chosen takes the create path.
    const vl_CPlot* plot = content->GetGraph().GetFirstPlot();
    const bool shown = plot != nullptr && name == vl_GetPlotKindName(plot->GetClassID());
    // Opened before either command runs, so that the steps they record fall into one group;
    // committed after Do has returned.
    qel_CCompoundCommandScope scope(component->GetUndoHistory(), component);
    if (shown)
        (new vl_CRescaleAxesCommand(component, content->GetLayout()))->Do(true);
    else
        (new vl_CCreatePlotCommand(*component, name))->Do(true);
    scope.CommitUnnamed();
    return true;
}

/*
 * Climbs from a view to its frame view and on to that frame's event dispatcher, then hands the
 * dispatcher one menu-update pass; a missing link at either step ends the call with false.
 */
#include "qel_UContextMenuRouting.h"

#include "qel_CEventDispatcher.h"
#include "qel_CFrameView.h"
#include "qel_CSystemEvent.h"
#include "qel_CView.h"

bool qel_UContextMenuRouting::RouteContextMenuUpdate(const qel_CSystemEvent& event, const qel_CView& view,
                                                     qel_CMenuBar* menuBar)
{
    qel_CFrameView* frameView = view.GetFrameView();
    if (frameView == nullptr)
        return false;
    qel_CEventDispatcher* dispatcher = frameView->GetEventDispatcher();
    if (dispatcher == nullptr)
        return false;
    return dispatcher->RouteUpdateMenus(event.GetKind(), event.GetRecord(), event.GetWindow(), frameView, menuBar);
}

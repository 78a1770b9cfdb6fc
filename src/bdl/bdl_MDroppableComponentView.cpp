/*
 * Gives a drop target its component identity through the finder the drag source uses, and
 * activates the enclosing frame before the base class takes the drop.
 */
#include "bdl_MDroppableComponentView.h"

#include "bdl_CComponentFrame.h"
#include "bdl_CContainerInterface.h"
#include "bdl_MDraggableComponentView.h"

#include "qel_CHostWindow.h"
#include "qel_CView.h"

void bdl_MDroppableComponentView::GetTargetRecord(qel_SDragSourceRecord& record) const
{
    qel_MDroppableView::GetTargetRecord(record);
    record.component = GetEnclosingComponentOwnerID(GetDropView());
}

bool bdl_MDroppableComponentView::ReceiveDrag(qel_CDragClient& drag, const qel_CPoint& point)
{
    // Outside a component frame the drop goes straight to the base class. A frame without a window
    // still becomes the target.
    if (bdl_CComponentFrame* frame = FindEnclosingComponentFrame(GetDropView())) {
        if (qel_CHostWindow* window = frame->GetPlatformWindow(); window != nullptr && !window->IsFront())
            window->Select();
        if (bdl_CContainerInterface* interface = bdl_CContainerInterface::Get())
            interface->SetTargetFrame(frame);
    }
    return qel_MDroppableView::ReceiveDrag(drag, point);
}

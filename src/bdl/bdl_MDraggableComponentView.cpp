/*
 * Ties a dragged view to the component whose frame encloses it. The finders form one chain, from
 * the view to its frame, the frame's component and that component's owner id, and both overrides
 * enter it with GetDragView().
 */
#include "bdl_MDraggableComponentView.h"

#include "bdl_CComponent.h"
#include "bdl_CComponentFrame.h"

#include "qel_SDragSourceRecord.h"

bdl_CComponentFrame* FindEnclosingComponentFrame(const qel_CView& view)
{
    // The cast gives null for no frame view and for a frame of another kind alike, so callers need
    // one test.
    return dynamic_cast<bdl_CComponentFrame*>(view.GetFrameView());
}

bdl_CComponent* FindEnclosingComponent(const qel_CView& view)
{
    bdl_CComponentFrame* frame = FindEnclosingComponentFrame(view);
    return frame != nullptr ? frame->GetComponent() : nullptr;
}

uint32_t GetEnclosingComponentOwnerID(const qel_CView& view)
{
    const bdl_CComponent* component = FindEnclosingComponent(view);
    if (component == nullptr)
        return 0;
    bdl_CComponentReference reference;
    component->GetReference(reference);
    return reference.GetOwnerID();
}

void bdl_MDraggableComponentView::GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record)
{
    // The base call comes first, so that the component set after it stands.
    qel_MDraggableView::GetDragSourceRecord(event, record);
    record.component = GetEnclosingComponentOwnerID(GetDragView());
}

void bdl_MDraggableComponentView::WriteFormat(qel_CWriteStream& stream, qel_FourCC code)
{
    const bdl_CComponent* component = FindEnclosingComponent(GetDragView());
    if (component == nullptr || component->GetContent() == nullptr)
        return;
    component->GetContent()->WriteForStorage(stream, bdl_CStorageSpec(kDragStorage, code));
}

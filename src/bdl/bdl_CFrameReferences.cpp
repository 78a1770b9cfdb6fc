/*
 * Turns a view into an owner id and a component id, and such a pair back into the frame that shows
 * the component now, through the installed container interface.
 */
#include "bdl_CFrameReferences.h"

#include "bdl_CComponentFrame.h"
#include "bdl_CContainerInterface.h"

qel_SFrameReference bdl_CFrameReferences::GetReference(const qel_CView& view)
{
    // Starts at the view itself, so a component frame names itself, and of nested frames the
    // innermost one wins.
    for (const qel_CView* up = &view; up != nullptr; up = up->GetSuperView()) {
        if (const auto* frame = dynamic_cast<const bdl_CComponentFrame*>(up)) {
            const bdl_CComponentReference& reference = frame->GetComponentReference();
            return qel_SFrameReference{reference.GetOwnerID(), reference.GetComponentID()};
        }
    }
    return {};
}

qel_CView* bdl_CFrameReferences::Resolve(const qel_SFrameReference& reference)
{
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    if (interface == nullptr || reference.IsEmpty())
        return nullptr;
    bdl_CComponent* component = interface->FindComponentInDocument(reference.owner, reference.id);
    qel_CHostWindow* window = interface->FindDocumentWindow(reference.owner);
    if (component == nullptr || window == nullptr)
        return nullptr;
    return interface->FindFrameOfComponent(window, component);
}

#include "vl_CDeleteComponentsCommand.h"

#include "vl_MInspectorWindows.h"

#include "bdl_CComponentContainer.h"

#include <algorithm>

vl_CDeleteComponentsCommand::vl_CDeleteComponentsCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                                         bdl_CFrameContainer* frameOwner,
                                                         const std::vector<bdl_CComponentFrame*>& frames)
    : bdl_CDeleteComponentsCommand(target, container, frameOwner, frames), mContainer(container)
{
}

std::vector<uint32_t> vl_CDeleteComponentsCommand::ComponentsWithInspector() const
{
    std::vector<uint32_t> ids;
    const vl_MInspectorWindows& inspectors = vl_MInspectorWindows::Get();
    for (const bdl_CComponent* c = mContainer->GetFirstComponent(); c != nullptr; c = mContainer->GetNextComponent(c))
        if (inspectors.HasOpenInspector(*c))
            ids.push_back(c->GetID());
    return ids;
}

void vl_CDeleteComponentsCommand::DoIt()
{
    const std::vector<uint32_t> before = ComponentsWithInspector();
    bdl_CDeleteComponentsCommand::DoIt();
    const std::vector<uint32_t> after = ComponentsWithInspector();
    mClosedInspectors.clear();
    for (const uint32_t id : before)
        if (std::find(after.begin(), after.end(), id) == after.end())
            mClosedInspectors.push_back(id);
}

void vl_CDeleteComponentsCommand::UndoIt()
{
    // A frame that could not be read back passes its error on once the others are back:
    // the inspectors of those that are back open all the same.
    try {
        bdl_CDeleteComponentsCommand::UndoIt();
    } catch (...) {
        ReopenInspectors();
        throw;
    }
    ReopenInspectors();
}

void vl_CDeleteComponentsCommand::ReopenInspectors()
{
    vl_MInspectorWindows& inspectors = vl_MInspectorWindows::Get();
    for (const uint32_t id : mClosedInspectors)
        if (bdl_CComponent* component = mContainer->FindComponent(id);
            component != nullptr && !inspectors.HasOpenInspector(*component))
            inspectors.OpenInspector(*component);
}

/*
 * Runs a deletion between two looks at the open inspectors and keeps the ids of those open before
 * it and not after. DoIt replaces that note on each run; UndoIt lets the base bring the components
 * back first and then hands the noted ids to Reopen. The container is reached through a raw
 * pointer that must stay valid as long as the command can run.
 */
#include "vl_CDeleteComponentsCommand.h"

#include "vl_MInspectorWindows.h"

#include "bdl_CComponentContainer.h"

#include <algorithm>

namespace {

// The components of the container with an open inspector, by id.
std::vector<uint32_t> ComponentsWithInspector(const bdl_CComponentContainer& container)
{
    // Ids, not pointers, since a noted component may leave the container and is looked up again by
    // id in Reopen.
    std::vector<uint32_t> ids;
    const vl_MInspectorWindows& inspectors = vl_MInspectorWindows::Get();
    for (const bdl_CComponent* c = container.GetFirstComponent(); c != nullptr; c = container.GetNextComponent(c))
        if (inspectors.HasOpenInspector(*c))
            ids.push_back(c->GetID());
    return ids;
}

} // namespace

// ---- vl_CClosedInspectors

void vl_CClosedInspectors::NoteWhile(const bdl_CComponentContainer& container, const std::function<void()>& change)
{
    const std::vector<uint32_t> before = ComponentsWithInspector(container);
    // Cleared before the change, so a change that throws leaves an empty note, not an outdated
    // one.
    mIDs.clear();
    change();
    const std::vector<uint32_t> after = ComponentsWithInspector(container);
    // With {3, 5, 8} open before and {5} after, 3 and 8 are noted.
    for (const uint32_t id : before)
        if (std::find(after.begin(), after.end(), id) == after.end())
            mIDs.push_back(id);
}

void vl_CClosedInspectors::Reopen(const bdl_CComponentContainer& container) const
{
    vl_MInspectorWindows& inspectors = vl_MInspectorWindows::Get();
    for (const uint32_t id : mIDs)
        if (bdl_CComponent* component = container.FindComponent(id);
            component != nullptr && !inspectors.HasOpenInspector(*component))
            inspectors.OpenInspector(*component);
}

// ---- vl_CDeleteComponentsCommand

vl_CDeleteComponentsCommand::vl_CDeleteComponentsCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                                         bdl_CFrameContainer* frameOwner,
                                                         const std::vector<bdl_CComponentFrame*>& frames)
    : bdl_CDeleteComponentsCommand(target, container, frameOwner, frames), mContainer(container)
{
}

void vl_CDeleteComponentsCommand::DoIt()
{
    mClosed.NoteWhile(*mContainer, [this] { bdl_CDeleteComponentsCommand::DoIt(); });
}

void vl_CDeleteComponentsCommand::UndoIt()
{
    try {
        bdl_CDeleteComponentsCommand::UndoIt();
    } catch (...) {
        mClosed.Reopen(*mContainer);
        throw;
    }
    mClosed.Reopen(*mContainer);
}

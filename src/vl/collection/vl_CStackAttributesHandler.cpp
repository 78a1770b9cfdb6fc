/*
 * Makes a new collection box from the frame's collection and fills it with the stacked attributes,
 * all inside one compound undo step. The menu item calls MakeStackedCollection, which creates the
 * box through a new-component command, gives it an origin that refers back to the source, and runs
 * the first stacking. The step is committed last, so an early return leaves it uncommitted.
 */
#include "vl_CStackAttributesHandler.h"

#include "bdl_CComponentFrame.h"
#include "bdl_CFrameContainer.h"
#include "bdl_CNewComponentCommand.h"
#include "qel_CUndoHistory.h"
#include "vl_CAttributeReference.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CStackAttributesOrigin.h"

#include <memory>

namespace {

// The attributes of the collection that are not standard ones.
int32_t CountStackableAttributes(const vl_CCollection& collection)
{
    int32_t count = 0;
    const std::unique_ptr<vl_CAttributeIterator> attributes = collection.NewAttributeIterator();
    vl_CAttributeReference ref;
    for (attributes->First(ref); !attributes->IsDone(); attributes->Next(ref))
        if (!ref.IsEligibleAttribute())
            ++count;
    return count;
}

} // namespace

vl_CStackAttributesHandler::vl_CStackAttributesHandler(vl_CCollectionFrame& frame)
    : qel_CMenuItemHandler(kCommand), mFrame(frame)
{
}

bool vl_CStackAttributesHandler::IsItemEnabled()
{
    const vl_CCollection* collection = mFrame.GetCollection();
    // A single attribute would give just one group, so stacking needs at least two.
    return collection != nullptr && CountStackableAttributes(*collection) > 1;
}

bool vl_CStackAttributesHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    MakeStackedCollection();
    // Says that the command was handled, not that a collection was made.
    return true;
}

vl_CCollectionComponent* vl_CStackAttributesHandler::MakeStackedCollection()
{
    vl_CCollectionContent* sourceContent = mFrame.GetCollectionContent();
    bdl_CComponent* sourceComponent = mFrame.GetComponent();
    qel_MCommandOwner* owner = mFrame.GetCommandOwner();
    bdl_CComponentContainer* container = ContainerOfEnclosingDoc(mFrame);
    bdl_CFrameContainer* page = FrameOwnerOfEnclosingDoc(mFrame);
    // Everything needed is checked before the undo scope opens, so a missing piece leaves the
    // history untouched.
    if (sourceContent == nullptr || sourceComponent == nullptr || owner == nullptr || container == nullptr ||
        page == nullptr)
        return nullptr;

    qel_CCompoundCommandScope scope(owner->GetUndoHistory(), owner);
    vl_SNewComponentRequest request;
    request.kind = vl_CNewComponentCreator::kCollection;
    request.commandOwner = owner;
    request.container = container;
    request.frameOwner = page;
    request.bounds = GetNewFrameBounds(mFrame, vl_CCollectionPublic::DefaultSize());
    request.flags = bdl_CNewComponentCommand::kStartCollapsed;
    std::unique_ptr<bdl_CNewComponentCommand> command = vl_UNewComponentCommands::MakeRegisteredComponentCommand(request);
    if (!command)
        return nullptr;
    // From here this method no longer owns the command; it uses the pointer to run it and to ask
    // for the component it made.
    bdl_CNewComponentCommand* made = command.release();
    if (!made->Do(true))
        return nullptr;
    auto* stacked = dynamic_cast<vl_CCollectionComponent*>(made->GetComponent());
    vl_CCollectionContent* content = stacked != nullptr ? stacked->GetCollectionContent() : nullptr;
    if (content == nullptr)
        return nullptr;

    vl_CCaseDataNode* source = sourceContent->GetOutputNode();
    auto origin = std::make_unique<vl_CStackAttributesOrigin>(&content->GetCollection(), source);
    // Kept because the move below empties origin, while Stack must still be called on the object.
    vl_CStackAttributesOrigin* stacker = origin.get();
    // The origin goes to the content before stacking: Stack places cases only when it has
    // appearances, and the content supplies those.
    content->SetOrigin(std::move(origin));
    content->SetSourceComponent(bdl_CComponentReference(sourceComponent));
    // Empty names let Stack choose them from the new collection's own attributes or the defaults;
    // the names stored in the origin are not changed.
    stacker->Stack(source, content->GetCollection(), qel_CString(), qel_CString());
    scope.CommitUnnamed();
    return stacked;
}

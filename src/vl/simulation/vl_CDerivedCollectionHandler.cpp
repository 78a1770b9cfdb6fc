/*
 * Decides when the three derivation items of a collection box are enabled and carries them out.
 * InstallItems gives the box's menu handler one handler for each command number, and that number
 * then selects both the enabling test and the command to make. Both read the frame afresh at each
 * call, so they follow whatever collection it has at that moment.
 */
#include "vl_CDerivedCollectionHandler.h"

#include "bdl_CComponentFrame.h"
#include "bdl_CFrameContainer.h"
#include "qel_CUndoHistory.h"
#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CCollectionMenuHandler.h"
#include "vl_CNewDerivedCollectionCmd.h"

#include <memory>

namespace {

// The attributes of the collection that are not standard ones.
int32_t CountPlainAttributes(const vl_CCollection& collection)
{
    int32_t count = 0;
    const std::unique_ptr<vl_CAttributeIterator> attributes = collection.NewAttributeIterator();
    vl_CAttributeReference ref;
    // Next refills ref at each step, and IsDone is asked before ref is used, so an empty
    // collection counts 0.
    for (attributes->First(ref); !attributes->IsDone(); attributes->Next(ref))
        if (!ref.IsEligibleAttribute())
            ++count;
    return count;
}

// The collection's own measures that are not standard ones.
int32_t CountPlainMeasures(vl_CCollection& collection)
{
    int32_t count = 0;
    // Taken by reference from the collection, which is why the parameter is not const.
    vl_CAttributeList& measures = collection.GetThingAttributeList();
    for (auto position = measures.Begin(); position != measures.End(); ++position)
        if (!vl_CAttributeReference(&measures, *position).IsEligibleAttribute())
            ++count;
    return count;
}

} // namespace

vl_CDerivedCollectionHandler::vl_CDerivedCollectionHandler(int32_t command, vl_CCollectionFrame& frame)
    : qel_CMenuItemHandler(command), mCommand(command), mFrame(frame)
{
}

void vl_CDerivedCollectionHandler::InstallItems(vl_CCollectionFrame& frame, vl_CCollectionMenuHandler& handler)
{
    for (const int32_t command : {kSampleCommand, kScrambleCommand, kMeasuresCommand}) {
        std::unique_ptr<qel_MEventHandler> derived = std::make_unique<vl_CDerivedCollectionHandler>(command, frame);
        handler.AdoptHandler(derived);
    }
}

bool vl_CDerivedCollectionHandler::IsItemEnabled()
{
    vl_CCollection* collection = mFrame.GetCollection();
    // A frame without a collection disables the item whatever its command.
    if (collection == nullptr)
        return false;
    switch (mCommand) {
    case kSampleCommand:
        return collection->GetCaseCount() > 0;
    case kScrambleCommand:
        // Both parts are needed: ten cases with only standard attributes leave the item disabled,
        // as does a plain attribute without cases.
        return collection->GetCaseCount() > 0 && CountPlainAttributes(*collection) > 0;
    case kMeasuresCommand:
        // Cases play no part here: a collection with no cases but one plain measure enables the
        // item.
        return CountPlainMeasures(*collection) > 0;
    default:
        return false;
    }
}

bool vl_CDerivedCollectionHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    MakeDerivedCollection();
    return true;
}

bool vl_CDerivedCollectionHandler::MakeDerivedCollection()
{
    bdl_CComponent* source = mFrame.GetComponent();
    qel_MCommandOwner* owner = mFrame.GetCommandOwner();
    bdl_CComponentContainer* container = ContainerOfEnclosingDoc(mFrame);
    bdl_CFrameContainer* page = FrameOwnerOfEnclosingDoc(mFrame);
    // All four are checked before a command is made, so a failure here leaves nothing to undo or
    // free.
    if (source == nullptr || owner == nullptr || container == nullptr || page == nullptr)
        return false;
    const bdl_CComponentReference reference(source);
    vl_CNewDerivedCollectionCmd* command = nullptr;
    switch (mCommand) {
    case kSampleCommand:
        command = new vl_CNewSampleCollectionCmd(owner, container, page, reference);
        break;
    case kScrambleCommand:
        command = new vl_CNewScrambleCollectionCmd(owner, container, page, reference);
        break;
    case kMeasuresCommand:
        command = new vl_CNewMeasuresCollectionCmd(owner, container, page, reference);
        break;
    default:
        // An unknown number leaves before Do is reached, so command is not null below.
        return false;
    }
    // The answer of Do is the method's result, and the pointer is not used after the call.
    return command->Do(true);
}

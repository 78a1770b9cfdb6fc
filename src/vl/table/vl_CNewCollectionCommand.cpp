/*
 * Supplies a new-component command with the class, name and frame of an empty collection box. The
 * frame is worked out while the base class is being constructed, so the place is chosen when the
 * command is made, not when it is done.
 */
#include "vl_CNewCollectionCommand.h"

#include "bdl_COverlapFrameContainer.h"
#include "qel_UStringLists.h"
#include "vl_UResourceIDs.h"

namespace {
// Component base names: list 515, items counted from 0 here.
constexpr int16_t kComponentNames = vl_UResourceIDs::kComponentNamesList;
constexpr int32_t kCollectionNameItem = 0;

qel_CRect NewFrameRect(bdl_CFrameContainer* frameOwner)
{
    // The cast also answers null for a null frame owner, so both cases end in the empty rectangle.
    const auto* page = dynamic_cast<const bdl_COverlapFrameContainer*>(frameOwner);
    if (page == nullptr)
        return qel_CRect();
    return page->PlaceNewFrame(UndefinedPoint,
                               qel_CPoint(vl_CNewCollectionCommand::kFrameWidth, vl_CNewCollectionCommand::kFrameHeight),
                               false);
}
} // namespace

vl_CNewCollectionCommand::vl_CNewCollectionCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                                   bdl_CFrameContainer* frameOwner, uint32_t flags)
    : vl_CNewComponentCommand(target, container, frameOwner, kCollectionClassID,
                              qel_CStringListItem(kComponentNames, kCollectionNameItem).GetString(),
                              NewFrameRect(frameOwner), flags)
{
}

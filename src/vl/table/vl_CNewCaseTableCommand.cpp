/*
 * Builds the command that makes a case table already bound to what was selected on the page. The
 * source is taken in the constructor from the page's target frame and kept in mSource;
 * ComponentCreated hands it to the table once that exists. So the target must be set before the
 * command is made, as vl_UPageTextImport::ImportResults does.
 */
#include "vl_CNewCaseTableCommand.h"

#include "bdl_CComponentFrame.h"
#include "bdl_CFrameContainer.h"
#include "qel_USound.h"
#include "qel_UStringLists.h"
#include "vl_CEngineComponent.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CTableComponent.h"
#include "vl_CTableContent.h"
#include "vl_UResourceIDs.h"

namespace {
// Component base names: list 515, items counted from 0 here.
constexpr int16_t kComponentNames = vl_UResourceIDs::kComponentNamesList;
constexpr int32_t kCaseTableNameItem = 1;
constexpr int16_t kDropSound = vl_UResourceIDs::kDropSound;
}  // namespace

vl_CNewCaseTableCommand::vl_CNewCaseTableCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                                 bdl_CFrameContainer* frameOwner, const qel_CRect& frameRect)
    : vl_CNewComponentCommand(target, container, frameOwner, vl_CTableComponent::kClassID,
                              qel_CStringListItem(kComponentNames, kCaseTableNameItem).GetString(), frameRect, 0)
{
    // A null frame owner, no target, or a target whose component is not a vl_CComponent leaves
    // mSource as default-constructed.
    const bdl_CComponentFrame* selected = frameOwner == nullptr ? nullptr : frameOwner->GetTarget();
    if (const auto* component = selected == nullptr ? nullptr : dynamic_cast<const vl_CComponent*>(selected->GetComponent()))
        component->GetSourceReference(mSource);
}

std::unique_ptr<bdl_CNewComponentCommand> vl_CNewCaseTableCommand::Make(const vl_SNewComponentRequest& request)
{
    return std::make_unique<vl_CNewCaseTableCommand>(request.commandOwner, request.container, request.frameOwner,
                                                     request.bounds);
}

void vl_CNewCaseTableCommand::ComponentCreated(bdl_CComponent* component)
{
    vl_CNewComponentCommand::ComponentCreated(component);
    auto* table = dynamic_cast<vl_CTableComponent*>(component);
    // A component ID of 0 means that no source was remembered: the table then stays unbound and no
    // sound is played.
    if (table == nullptr || mSource.GetComponentID() == 0)
        return;
    table->GetTableContent().SetSourceComponent(mSource);
    qel_USound::PlaySoundResource(kDropSound);
}

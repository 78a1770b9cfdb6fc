/*
 * Builds the undoable commands that put a new statistics object on a page, one command class for
 * each of three kinds. A static Make turns a creation request into a command, whose constructor
 * fixes the kind. The shared base class passes the matching class ID and a common base name up to
 * the general new-component command. CreateComponent later uses the stored kind to choose the
 * component to construct.
 */
#include "vl_CNewStatTestCommand.h"

#include "bdl_CComponent.h"
#include "bdl_CComponentContainer.h"
#include "qel_UStringLists.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CStatComponent.h"
#include "vl_CStatTest.h"
#include "vl_UResourceIDs.h"

namespace {

// Component base names: list 515, items counted from 0.
constexpr int16_t kComponentNames = vl_UResourceIDs::kComponentNamesList;
// Counted from 0, so this is the sixth string of the list; all three kinds take their base name
// from it.
constexpr int32_t kStatTestNameItem = 5;

// Every kind except the hypothesis test falls through to the estimate class. The choice must agree
// with the one in CreateComponent, or the command would announce one class and build another.
qel_FourCC ClassOfKind(int32_t kind)
{
    return kind == kStatHypothesisTest ? vl_CStatTestComponent::kClassID : vl_CStatEstimateComponent::kClassID;
}

} // namespace

// The class ID comes from the kind argument because mKind has no value until the base class is
// constructed.
vl_CNewStatObjectCommand::vl_CNewStatObjectCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                                   bdl_CFrameContainer* frameOwner, const qel_CRect& frameRect,
                                                   int32_t kind)
    : vl_CNewComponentCommand(target, container, frameOwner, ClassOfKind(kind),
                              qel_CStringListItem(kComponentNames, kStatTestNameItem).GetString(), frameRect, 0),
      mKind(kind)
{
}

// The class ID is ignored because estimates and models share it; mKind still tells them apart.
std::unique_ptr<bdl_CComponent> vl_CNewStatObjectCommand::CreateComponent(qel_FourCC /*classId*/,
                                                                          const bdl_CStorageSpec& storageSpec)
{
    // Made here rather than through the component archiver: a model is an estimate
    // component of kind 2, which the archiver's creator cannot tell apart.
    if (mKind == kStatHypothesisTest)
        return std::make_unique<vl_CStatTestComponent>(storageSpec.GetContainer());
    return std::make_unique<vl_CStatEstimateComponent>(storageSpec.GetContainer(), mKind);
}

vl_CNewStatTestCommand::vl_CNewStatTestCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                               bdl_CFrameContainer* frameOwner, const qel_CRect& frameRect)
    : vl_CNewStatObjectCommand(target, container, frameOwner, frameRect, kStatHypothesisTest)
{
}

// The caller owns the returned command; the pointers in the request are passed on as they are.
std::unique_ptr<bdl_CNewComponentCommand> vl_CNewStatTestCommand::Make(const vl_SNewComponentRequest& request)
{
    return std::make_unique<vl_CNewStatTestCommand>(request.commandOwner, request.container, request.frameOwner,
                                                    request.bounds);
}

vl_CNewStatEstimateCommand::vl_CNewStatEstimateCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                                       bdl_CFrameContainer* frameOwner, const qel_CRect& frameRect)
    : vl_CNewStatObjectCommand(target, container, frameOwner, frameRect, kStatEstimate)
{
}

std::unique_ptr<bdl_CNewComponentCommand> vl_CNewStatEstimateCommand::Make(const vl_SNewComponentRequest& request)
{
    return std::make_unique<vl_CNewStatEstimateCommand>(request.commandOwner, request.container, request.frameOwner,
                                                        request.bounds);
}

vl_CNewStatModelCommand::vl_CNewStatModelCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                                 bdl_CFrameContainer* frameOwner, const qel_CRect& frameRect)
    : vl_CNewStatObjectCommand(target, container, frameOwner, frameRect, kStatLinearModel)
{
}

// A request for 'stmd' ends as an 'stes' component: kind 2 goes through ClassOfKind to the
// estimate class, and CreateComponent hands the 2 to its constructor.
std::unique_ptr<bdl_CNewComponentCommand> vl_CNewStatModelCommand::Make(const vl_SNewComponentRequest& request)
{
    return std::make_unique<vl_CNewStatModelCommand>(request.commandOwner, request.container, request.frameOwner,
                                                     request.bounds);
}

/*
 * Gives new components a numbered name and lets undo and redo take their inspectors along.
 * RegisterMakers puts the two factory functions of this code into the maker registry, from which
 * the component creator gets its commands by kind. When a command has made its component,
 * ComponentCreated passes it with the stored base name to NameNewComponent. UndoIt and RedoIt wrap
 * the base versions and share mClosed: the undo fills it, the redo uses it.
 */
#include "vl_CNewComponentCommand.h"

#include "vl_CEngineComponent.h"
#include "vl_CEngineContent.h"
#include "vl_CNewComponentCreator.h"

#include "bdl_CComponentContainer.h"
#include "bdl_CComponentFrame.h"
#include "bdl_CFrameContainer.h"

#include "qel_UStringLists.h"
#include "vl_UResourceIDs.h"

#include <string>

namespace {

constexpr int16_t kComponentNames = vl_UResourceIDs::kComponentNamesList;
constexpr int32_t kSliderNameItem = 4;

// The request's kind is passed on as it stands, so a command made through the default maker still
// creates the kind that was asked for.
std::unique_ptr<bdl_CNewComponentCommand> MakeNamedCommand(const vl_SNewComponentRequest& request)
{
    return std::make_unique<vl_CNewComponentCommand>(request.commandOwner, request.container, request.frameOwner,
                                                     request.kind, request.defaultName, request.bounds, request.flags);
}

// The request's kind and default name are left out, because the slider command supplies both
// itself.
std::unique_ptr<bdl_CNewComponentCommand> MakeSliderCommand(const vl_SNewComponentRequest& request)
{
    return std::make_unique<vl_CNewSliderCommand>(request.commandOwner, request.container, request.frameOwner,
                                                  request.bounds, request.flags);
}

} // namespace

// ---- vl_CNewComponentCommand

void vl_CNewComponentCommand::RegisterMakers()
{
    vl_UNewComponentCommands::RegisterComponentCommandMaker(vl_UNewComponentCommands::kDefaultMaker, &MakeNamedCommand);
    vl_UNewComponentCommands::RegisterComponentCommandMaker(vl_CNewSliderCommand::kSliderClassID, &MakeSliderCommand);
}

vl_CNewComponentCommand::vl_CNewComponentCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                                 bdl_CFrameContainer* frameOwner, qel_FourCC classId,
                                                 const qel_CString& baseName, const qel_CRect& frameRect,
                                                 uint32_t flags)
    : bdl_CNewComponentCommand(target, container, frameOwner, classId, frameRect, flags), mContainer(container),
      mFrameOwner(frameOwner), mBaseName(baseName)
{
}

void vl_CNewComponentCommand::ComponentCreated(bdl_CComponent* component) { NameNewComponent(component, mBaseName); }

void vl_CNewComponentCommand::UndoIt()
{
    if (mContainer == nullptr) {
        bdl_CNewComponentCommand::UndoIt();
        return;
    }
    // The base undo has to run inside NoteWhile: inspectors it closes can only be noted while it
    // happens.
    mClosed.NoteWhile(*mContainer, [this] { bdl_CNewComponentCommand::UndoIt(); });
}

void vl_CNewComponentCommand::RedoIt()
{
    // The component must be back before its inspectors can be opened again, so the base redo goes
    // first.
    bdl_CNewComponentCommand::RedoIt();
    if (mContainer != nullptr)
        mClosed.Reopen(*mContainer);
}

void vl_CNewComponentCommand::NameNewComponent(bdl_CComponent* component, const qel_CString& baseName)
{
    // The cast also gives null for a null component, so the test below covers both cases.
    auto* named = dynamic_cast<vl_CComponent*>(component);
    if (baseName.empty() || named == nullptr || mContainer == nullptr)
        return;
    // The component is not in the container yet, so it cannot take its own name.
    for (uint32_t n = 1;; ++n) {
        // With "Slider 1" and "Slider 3" in the document, n = 1 is taken and n = 2 is free, so the
        // new one becomes "Slider 2": gaps are filled before the numbering grows.
        const qel_CString candidate(std::string(baseName) + " " + std::to_string(n));
        if (vl_CComponent::FindComponentByName(mContainer->GetOwnerID(), candidate) == nullptr) {
            named->SetName(candidate);
            return;
        }
    }
}

// ---- vl_CNewSliderCommand

vl_CNewSliderCommand::vl_CNewSliderCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                           bdl_CFrameContainer* frameOwner, const qel_CRect& frameRect,
                                           uint32_t flags)
    : vl_CNewComponentCommand(target, container, frameOwner, kSliderClassID,
                              qel_CStringListItem(kComponentNames, kSliderNameItem).GetString(), frameRect, flags)
{
}

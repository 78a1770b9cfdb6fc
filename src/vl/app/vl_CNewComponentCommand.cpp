#include "vl_CNewComponentCommand.h"

#include "vl_CEngineComponent.h"
#include "vl_CEngineContent.h"
#include "vl_CNewComponentCreator.h"
#include "vl_UCommandTexts.h"

#include "bdl_CComponentContainer.h"
#include "bdl_CComponentFrame.h"
#include "bdl_CContainerInterface.h"
#include "bdl_CFrameArchiver.h"
#include "bdl_CFrameContainer.h"

#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UStringLists.h"

#include <string>

namespace {

constexpr int16_t kCommandTexts = 129;
constexpr int32_t kUndoDeleteItem = 34;
constexpr int32_t kRedoDeleteItem = 35;
constexpr int16_t kComponentNames = 515;
constexpr int32_t kSliderNameItem = 4;

std::unique_ptr<bdl_CNewComponentCommand> MakeNamedCommand(const vl_SNewComponentRequest& request)
{
    return std::make_unique<vl_CNewComponentCommand>(request.commandOwner, request.container, request.frameOwner,
                                                     request.kind, request.defaultName, request.bounds, request.flags);
}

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

void vl_CNewComponentCommand::NameNewComponent(bdl_CComponent* component, const qel_CString& baseName)
{
    auto* named = dynamic_cast<vl_CComponent*>(component);
    if (baseName.empty() || named == nullptr || mContainer == nullptr)
        return;
    // The component is not in the container yet, so it cannot take its own name.
    for (uint32_t n = 1;; ++n) {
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

// ---- vl_CDeleteComponentCommand

vl_CDeleteComponentCommand::vl_CDeleteComponentCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                                       bdl_CComponentFrame* frame)
    : qel_CCommand(target, kUndoSingleAction, true, true), mContainer(container),
      mFrameOwner(bdl_UContainerInterface::GetFrameOwner(frame->GetPlatformWindow())), mFrame(frame),
      mComponentID(frame->GetComponentReference().GetComponentID())
{
    // The frame's state now, in memory order, to be read back by undo.
    const bdl_CFrameArchiver& frames = bdl_CFrameArchiver::Get();
    mSavedFrame.resize(static_cast<size_t>(frames.GetSize(*frame)));
    qel_CMemorySink sink(mSavedFrame.data(), static_cast<int32_t>(mSavedFrame.size()), 0);
    qel_CWriteStream stream(sink, false);
    frames.Write(stream, *frame);
    mSavedFrame.resize(static_cast<size_t>(sink.GetLength()));
    if (mFrameOwner != nullptr) {
        bool inFront = false;
        for (bdl_CComponentFrame* f = mFrameOwner->GetFirstFrame(); f != nullptr; f = mFrameOwner->GetFrameAfter(f)) {
            if (inFront)
                mFramesInFront.push_back(f->GetComponentReference().GetComponentID());
            inFront = inFront || f == frame;
        }
    }

    qel_CString name;
    if (const bdl_CComponent* component = frame->GetComponent())
        component->GetDisplayName(name, 2);
    vl_UCommandTexts::SetNamedTexts(*this, kCommandTexts, kUndoDeleteItem, kRedoDeleteItem, name);
}

vl_CDeleteComponentCommand::~vl_CDeleteComponentCommand() = default;

void vl_CDeleteComponentCommand::Remove()
{
    bdl_CComponentFrame* frame = mFrame.GetFrame();
    bdl_CComponent* component = mContainer != nullptr ? mContainer->FindComponent(mComponentID) : nullptr;
    if (component != nullptr)
        DetachFromOthers(*component);
    if (frame != nullptr && mFrameOwner != nullptr) {
        if (mFrameOwner->GetTarget() == frame)
            mFrameOwner->ClearTarget();
        mFrameOwner->RemoveFrame(frame);
    }
    mFrame.Set(nullptr);
    if (component != nullptr)
        mOwned = mContainer->RemoveComponent(component);
}

void vl_CDeleteComponentCommand::Restore()
{
    if (!mOwned || mContainer == nullptr || mFrameOwner == nullptr)
        return;
    // The frame is read before anything changes, so that a frame that cannot be read
    // leaves the deletion standing; it finds its component by id once that is back.
    qel_CMemorySink sink(mSavedFrame.data(), static_cast<int32_t>(mSavedFrame.size()),
                         static_cast<int32_t>(mSavedFrame.size()));
    qel_CReadStream stream(sink, false);
    bdl_CComponent* component = mOwned.get();
    mContainer->AddComponent(std::move(mOwned), mComponentID, 0);
    std::unique_ptr<bdl_CComponentFrame> frame;
    try {
        frame = bdl_CFrameArchiver::Get().Read(stream, mFrameOwner->GetWindow());
    } catch (...) {
        mOwned = mContainer->RemoveComponent(component);
        throw;
    }
    if (!frame) {
        mOwned = mContainer->RemoveComponent(component);
        return;
    }
    frame->FinishCreate();
    const qel_CPoint location = frame->GetLocationInCanvas();
    const qel_CPoint topLeft = mFrameOwner->GetBounds().TopLeft();
    bdl_CComponentFrame* added = frame.get();
    mFrameOwner->AddFrame(std::move(frame));
    mFrameOwner->MoveFrame(added, qel_CPoint(topLeft.x + location.x, topLeft.y + location.y), true);
    mFrameOwner->SetTarget(added);
    // Back into its place in the stacking order: the frames that stood in front of it
    // come to the front again, in their order.
    for (const uint32_t id : mFramesInFront)
        if (bdl_CComponentFrame* f = mFrameOwner->FindFrameOfComponent(mContainer->FindComponent(id)))
            mFrameOwner->BringFrameToFront(f);
    mFrame.Set(added);
    // The links come back once their source is in the container again.
    for (const SDetached& detached : mDetached)
        if (auto* other = dynamic_cast<vl_CComponent*>(mContainer->FindComponent(detached.componentID)))
            if (vl_CContent* content = other->GetEngineContent())
                content->SetSourceComponents(detached.sources);
    mDetached.clear();
}

void vl_CDeleteComponentCommand::DetachFromOthers(const bdl_CComponent& component)
{
    // Detached here rather than through each component's own undoable detach commands:
    // those would stand in the history as steps of their own before the deletion, so
    // that undoing the deletion would bring the component back without its links.
    bdl_CComponentReference reference;
    component.GetReference(reference);
    mDetached.clear();
    for (bdl_CComponent* c = mContainer->GetFirstComponent(); c != nullptr; c = mContainer->GetNextComponent(c)) {
        auto* other = dynamic_cast<vl_CComponent*>(c);
        vl_CContent* content = other == nullptr || c == &component ? nullptr : other->GetEngineContent();
        if (content != nullptr && content->IsSource(reference))
            mDetached.push_back({c->GetID(), content->GetSources()});
    }
    for (const SDetached& detached : mDetached) {
        vl_CContent* content = static_cast<vl_CComponent*>(mContainer->FindComponent(detached.componentID))
                                   ->GetEngineContent();
        if (content->AcceptsSeveralSources())
            content->RemoveSourceComponent(reference);
        else
            content->SetSourceComponent(bdl_CComponentReference());
    }
}

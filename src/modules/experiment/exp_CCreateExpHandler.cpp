/*
 * Adds Create Experiment to the menu handlers of collection boxes, and carries the command out by
 * giving the box's collection a new experiment origin. The installer wraps the one registered
 * before it, so both put their handlers on a frame. A handler looks its box's content up afresh
 * whenever it is asked, because the frame may have no component or no content at that moment.
 */
#include "exp_CCreateExpHandler.h"

#include "exp_CExperimentModel.h"
#include "vl_CChangeCollOriginCmd.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionDropHandler.h"
#include "vl_CCollectionFrame.h"
#include "vl_MCollectionEditHandlers.h"
#include "vl_MInspectorWindows.h"

namespace {

vl_CCollectionContent* ContentOf(const vl_CCollectionFrame& frame)
{
    auto* component = dynamic_cast<vl_CCollectionComponent*>(frame.GetComponent());
    return component != nullptr ? component->GetCollectionContent() : nullptr;
}

// The collection boxes' handlers installed before, and Create Experiment.
class CExperimentFrameHandlers : public vl_MCollectionEditHandlers {
public:
    void InstallEditHandlers(vl_CCollectionFrame& frame, vl_CCollection& collection,
                             qel_MCommandOwner* commandOwner) override
    {
        if (mPrevious != nullptr)
            mPrevious->InstallEditHandlers(frame, collection, commandOwner);
        frame.AdoptHandler(new exp_CCreateExpHandler(frame, commandOwner));
    }

    void InstallAround()
    {
        vl_MCollectionEditHandlers* previous = vl_MCollectionEditHandlers::Install(this);
        // If Install hands back this same object, keeping it as mPrevious would make
        // InstallEditHandlers call itself without end.
        if (previous != this)
            mPrevious = previous;
    }

private:
    vl_MCollectionEditHandlers* mPrevious = nullptr;
};

} // namespace

exp_CCreateExpHandler::exp_CCreateExpHandler(vl_CCollectionFrame& frame, qel_MCommandOwner* owner)
    : qel_CMenuItemHandler(kCommand), mFrame(frame), mOwner(owner)
{
}

bool exp_CCreateExpHandler::IsItemEnabled()
{
    const vl_CCollectionContent* content = ContentOf(mFrame);
    if (content == nullptr || mOwner == nullptr)
        return false;
    const qel_FourCC id = content->GetOrigin().GetClassID();
    return id != exp_CExperimentModel::kClassID && vl_CCollectionDropHandler::IsReplaceableOriginID(id);
}

bool exp_CCreateExpHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    vl_CCollectionContent* content = ContentOf(mFrame);
    bdl_CComponent* component = mFrame.GetComponent();
    // The eligibility is tested again here; a command that arrives for an unsuitable box is
    // consumed without changing anything.
    if (!IsItemEnabled() || content == nullptr || component == nullptr)
        return true;
    auto origin = std::make_unique<exp_CExperimentModel>(&content->GetCollection());
    const bdl_CComponentReference reference(component);
    // The origin learns its component before it is moved into the command, since the pointer here
    // is empty afterwards.
    origin->SetCollectionComponent(reference);
    (new vl_CChangeCollOriginCmd(mOwner, reference, std::move(origin), qel_FourChar("OrPn")))->Do(true);
    vl_MInspectorWindows::Get().PostOpenInspector(reference);
    return true;
}

void exp_InstallCreateExperimentHandlers()
{
    // Static, because the installed object is still used long after this call has returned.
    static CExperimentFrameHandlers handlers;
    handlers.InstallAround();
}

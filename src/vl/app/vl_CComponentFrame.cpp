/*
 * Gives a component's frame the event handlers that work on its case data. The handlers come from
 * a replaceable service, so this class does not depend on how they are made. InstallHandlers
 * drives the process: it finds the engine component, asks the service for handlers on the
 * component's output node, adopts those it gets and then lets the base class add its own. Any
 * factory may answer null, which means that the frame goes without that handler.
 */
#include "vl_CComponentFrame.h"

#include "qel_LStreamableClass.h"
#include "qel_MEventHandler.h"
#include "vl_CEngineComponent.h"

namespace {
// Stands in while no service is installed. Its null answers are skipped by Adopt, so a frame can
// be set up without the service.
class CNoDataHandlers : public vl_MFrameDataHandlers {
public:
    std::unique_ptr<qel_MEventHandler> MakeRenameDataSourceHandler(vl_CComponentFrame&, qel_MCommandOwner*,
                                                                   vl_CCaseDataNode*) override
    {
        return nullptr;
    }
    std::unique_ptr<qel_MEventHandler> MakeLockDataHandler(qel_MCommandOwner*, vl_CCaseDataNode*) override
    {
        return nullptr;
    }
    std::unique_ptr<qel_MEventHandler> MakeUpdateDynamHandler(vl_CComponentFrame&, vl_CCaseDataNode*) override
    {
        return nullptr;
    }
    std::unique_ptr<qel_MEventHandler> MakeNewCasesHandler(vl_CComponentFrame&, qel_MCommandOwner*,
                                                           vl_CCaseDataNode*) override
    {
        return nullptr;
    }
};

// Shared by all component frames and not owned here; an installed service must outlive its use or
// be replaced first.
vl_MFrameDataHandlers* gDataHandlers = nullptr;

void Adopt(vl_CComponentFrame& frame, std::unique_ptr<qel_MEventHandler> handler)
{
    // The null test is what allows a factory to decline.
    if (handler)
        frame.AdoptHandler(handler);
}
}  // namespace

vl_MFrameDataHandlers& vl_MFrameDataHandlers::Get()
{
    static CNoDataHandlers none;
    return gDataHandlers != nullptr ? *gDataHandlers : none;
}

vl_MFrameDataHandlers* vl_MFrameDataHandlers::Install(vl_MFrameDataHandlers* service)
{
    // The previous service goes back to the caller, who can reinstall it later.
    vl_MFrameDataHandlers* previous = gDataHandlers;
    gDataHandlers = service;
    return previous;
}

vl_CComponentFrame::vl_CComponentFrame(qel_CHostWindow* window) : bdl_COffscreenFrame(window) {}

vl_CComponentFrame::vl_CComponentFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds)
    : bdl_COffscreenFrame(component, window, bounds)
{
}

vl_CComponentFrame::~vl_CComponentFrame() = default;

const qel_MStreamable::CClassNode& vl_CComponentFrame::ClassNode()
{
    // The container frame's layer comes right before this one, as in documents of the
    // other builds: the offscreen frame streams nothing.
    return qel_LStreamableClass<vl_CComponentFrame, bdl_CComponentFrame>::Instance();
}

vl_CComponent* vl_CComponentFrame::GetEngineComponent() const
{
    // Null when the frame has no component or one that is not a vl_CComponent, so callers must
    // test the result.
    return dynamic_cast<vl_CComponent*>(GetComponent());
}

void vl_CComponentFrame::InstallHandlers()
{
    vl_CComponent* component = GetEngineComponent();
    // A component without case data gets none of these handlers, just those of the base class.
    if (component != nullptr && component->HoldsCaseData()) {
        vl_CCaseDataNode* node = component->GetOutputNode();
        qel_MCommandOwner* owner = component;
        vl_MFrameDataHandlers& handlers = vl_MFrameDataHandlers::Get();
        Adopt(*this, handlers.MakeRenameDataSourceHandler(*this, owner, node));
        Adopt(*this, MakeLockDataHandler(owner, node));
        // Made before the update handler but adopted after it. The order of adoption is therefore
        // rename, lock, update, new cases, with the base class's handlers following.
        std::unique_ptr<qel_MEventHandler> newCases = MakeNewCasesHandler(owner, node);
        Adopt(*this, handlers.MakeUpdateDynamHandler(*this, node));
        Adopt(*this, std::move(newCases));
    }
    bdl_COffscreenFrame::InstallHandlers();
}

bool vl_CComponentFrame::HasSourceQuery() const
{
    const vl_CComponent* component = GetEngineComponent();
    // A frame without an engine component counts as having no query.
    return component != nullptr && component->SourceQuery();
}

std::unique_ptr<qel_MEventHandler> vl_CComponentFrame::MakeNewCasesHandler(qel_MCommandOwner* commandOwner,
                                                                           vl_CCaseDataNode* node)
{
    // Looks the service up at each call, so a service installed later serves the frames set up
    // after it.
    return vl_MFrameDataHandlers::Get().MakeNewCasesHandler(*this, commandOwner, node);
}

std::unique_ptr<qel_MEventHandler> vl_CComponentFrame::MakeLockDataHandler(qel_MCommandOwner* commandOwner,
                                                                           vl_CCaseDataNode* node)
{
    // Unlike the other factories, this one is not given the frame; the handler has just the
    // command owner and the node to work with.
    return vl_MFrameDataHandlers::Get().MakeLockDataHandler(commandOwner, node);
}

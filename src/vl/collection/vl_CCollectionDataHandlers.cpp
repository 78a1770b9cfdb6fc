#include "vl_CCollectionDataHandlers.h"

#include "vl_CCollectionItemHandlers.h"
#include "vl_CEngineComponent.h"

namespace {

// The frame's origin action as the Rerandomize item asks for it; the frame owns the
// handler, so it outlives it.
class CFrameOriginAction : public vl_MOriginActionFrame {
public:
    explicit CFrameOriginAction(vl_CComponentFrame& frame) : mFrame(frame) {}
    bool HasSourceQuery() const override { return mFrame.HasSourceQuery(); }
    bool GetActionTitle(qel_CString& title) const override { return mFrame.GetActionTitle(title); }
    void PerformOriginAction() override { mFrame.PerformOriginAction(); }

private:
    vl_CComponentFrame& mFrame;
};

// The update item with the frame's action, which it keeps for as long as it lives; a
// rerandomize clears the history of the frame's component (the document's).
class CFrameUpdateHandler : private CFrameOriginAction, public vl_CUpdateDynamItemHandler {
public:
    CFrameUpdateHandler(vl_CCaseDataNode* node, vl_CComponentFrame& frame)
        : CFrameOriginAction(frame), vl_CUpdateDynamItemHandler(node, *this, frame.GetEngineComponent())
    {
    }
};

} // namespace

std::unique_ptr<qel_MEventHandler> vl_CCollectionDataHandlers::MakeRenameDataSourceHandler(
    vl_CComponentFrame& frame, qel_MCommandOwner* commandOwner, vl_CCaseDataNode* node)
{
    return std::make_unique<vl_CRenameDataSourceHandler>(frame.GetWindow(), commandOwner, node);
}

std::unique_ptr<qel_MEventHandler> vl_CCollectionDataHandlers::MakeLockDataHandler(qel_MCommandOwner* commandOwner,
                                                                                   vl_CCaseDataNode* node)
{
    return std::make_unique<vl_CLockDataItemHandler>(commandOwner, node);
}

std::unique_ptr<qel_MEventHandler> vl_CCollectionDataHandlers::MakeUpdateDynamHandler(vl_CComponentFrame& frame,
                                                                                      vl_CCaseDataNode* node)
{
    return std::make_unique<CFrameUpdateHandler>(node, frame);
}

std::unique_ptr<qel_MEventHandler> vl_CCollectionDataHandlers::MakeNewCasesHandler(vl_CComponentFrame& frame,
                                                                                   qel_MCommandOwner* commandOwner,
                                                                                   vl_CCaseDataNode* node)
{
    return std::make_unique<vl_CNewCasesHandler>(frame.GetWindow(), commandOwner, node, &frame);
}

void vl_CCollectionDataHandlers::Install()
{
    static vl_CCollectionDataHandlers handlers;
    vl_MFrameDataHandlers::Install(&handlers);
}

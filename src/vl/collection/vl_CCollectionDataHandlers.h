// vl_CCollectionDataHandlers: the collection items that every frame of a component holding
// cases offers (rename, value lock, rerandomize, new cases), made for the engine's frames.
#pragma once

#include "vl_CComponentFrame.h"

// The collection layer's vl_MFrameDataHandlers: the handlers of vl_CCollectionItemHandlers
// over the node the frame's component passes its cases through, with the frame's window
// and the component as undo target. The update handler asks the frame for its origin's
// action. Install() puts the program-wide instance in place at start-up. Main thread.
class vl_CCollectionDataHandlers : public vl_MFrameDataHandlers {
public:
    std::unique_ptr<qel_MEventHandler> MakeRenameDataSourceHandler(vl_CComponentFrame& frame,
                                                                   qel_MCommandOwner* commandOwner,
                                                                   vl_CCaseDataNode* node) override;
    std::unique_ptr<qel_MEventHandler> MakeLockDataHandler(qel_MCommandOwner* commandOwner,
                                                           vl_CCaseDataNode* node) override;
    std::unique_ptr<qel_MEventHandler> MakeUpdateDynamHandler(vl_CComponentFrame& frame,
                                                              vl_CCaseDataNode* node) override;
    std::unique_ptr<qel_MEventHandler> MakeNewCasesHandler(vl_CComponentFrame& frame, qel_MCommandOwner* commandOwner,
                                                           vl_CCaseDataNode* node) override;

    static void Install();
};

// vl_CComponentFrame: the engine's frame base, over the container's offscreen frame; it
// gives every frame of a case-holding component its data handlers.
#pragma once

#include "bdl_COffscreenFrame.h"

#include <memory>

class qel_CString;
class qel_MCommandOwner;
class qel_MEventHandler;
class vl_CCaseDataNode;
class vl_CComponent;
class vl_CComponentFrame;

// The handlers of the Collection menu items that serve every case-holding component
// (rename the data source, prevent changing values, rerandomize, new cases). The layer
// that owns collections installs the service (qel_UServices.h); without one no such
// handler is made. Each maker answers a new handler, or null.
class vl_MFrameDataHandlers {
public:
    virtual ~vl_MFrameDataHandlers() = default;

    virtual std::unique_ptr<qel_MEventHandler> MakeRenameDataSourceHandler(vl_CComponentFrame& frame,
                                                                           qel_MCommandOwner* commandOwner,
                                                                           vl_CCaseDataNode* node) = 0;
    virtual std::unique_ptr<qel_MEventHandler> MakeLockDataHandler(qel_MCommandOwner* commandOwner,
                                                                   vl_CCaseDataNode* node) = 0;
    virtual std::unique_ptr<qel_MEventHandler> MakeUpdateDynamHandler(vl_CComponentFrame& frame,
                                                                      vl_CCaseDataNode* node) = 0;
    virtual std::unique_ptr<qel_MEventHandler> MakeNewCasesHandler(vl_CComponentFrame& frame,
                                                                   qel_MCommandOwner* commandOwner,
                                                                   vl_CCaseDataNode* node) = 0;

    // The installed service; without one, a service that makes no handler.
    static vl_MFrameDataHandlers& Get();
    // Installs the service (borrowed; null: none) and answers the one it replaces (null
    // when none was installed).
    static vl_MFrameDataHandlers* Install(vl_MFrameDataHandlers* service);
};

// The base of every engine frame. Layer 'vlpF' is empty and follows the container
// frame's 'CmpF' layer directly (the offscreen frame adds no layer of its own to the
// stream). When its component is an engine component that holds case data, installing
// the handlers adds, on the component's output node and before the container frame's
// own: the rename handler, the lock-data menu handler, the update handler and the
// new-cases handler (the frame owns them). Main thread only.
class vl_CComponentFrame : public bdl_COffscreenFrame {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("vlpF");

    // An empty frame that a document's frames stream fills.
    explicit vl_CComponentFrame(qel_CHostWindow* window);
    // The frame of a component, as frame creators make it.
    vl_CComponentFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds);
    ~vl_CComponentFrame() override;

    static const qel_MStreamable::CClassNode& ClassNode();
    const qel_MStreamable::CClassNode& GetFrameClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    void InstallHandlers() override;

    // The engine component shown, or null.
    vl_CComponent* GetEngineComponent() const;
    // The component's SourceQuery; false without an engine component.
    virtual bool HasSourceQuery() const;
    // The action of the frame's origin (collection and test frames rerun); nothing here.
    virtual void PerformOriginAction() {}
    // The action's title; false (no action) here.
    virtual bool GetActionTitle(qel_CString& /*title*/) const { return false; }
    // Through the installed data-handler service.
    virtual std::unique_ptr<qel_MEventHandler> MakeNewCasesHandler(qel_MCommandOwner* commandOwner,
                                                                   vl_CCaseDataNode* node);
    virtual std::unique_ptr<qel_MEventHandler> MakeLockDataHandler(qel_MCommandOwner* commandOwner,
                                                                   vl_CCaseDataNode* node);
};

// vl_CGraphComponent: the graph on a page, a document component that owns a graph content.
#pragma once

#include "qel_MNotifier.h"
#include "vl_CEngineComponent.h"
#include "vl_MAxisOwner.h"

#include <memory>

class vl_CGraphContent;
class vl_CGraphLocalAttrInterface;

// A graph: component kind 704 (its texts, "Graph", in string list 704), shown by the
// frame class 'GrpF'. Owns its vl_CGraphContent (through the component base, made by
// Initialize on the owner as document context). It takes one source component, whose
// cases pass the content's filter; its output node is that filter.
//
// Listens to the main graph for 'Gsat': when the graph changes its own attribute placement
// in reaction to a change of the data, a snapshot of the content joins the command that
// changed the data (a side effect of it), so that undoing that command also restores the
// graph. Axis references reach its graphs: index 0 the main graph, any other the residual
// graph while there is one. Layer 'graf' is empty. Main thread only.
class vl_CGraphComponent : public vl_CComponent, public vl_MGraphAxisSource, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("graf");
    static constexpr qel_FourCC kFrameClassID = qel_FourChar("GrpF");
    static constexpr int16_t kNameList = 704;

    explicit vl_CGraphComponent(bdl_MComponentOwner* owner);
    ~vl_CGraphComponent() override;
    // The archiver's creator: a component of the storage's container, initialised.
    static std::unique_ptr<bdl_CComponent> Create(const bdl_CStorageSpec& storageSpec);

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }
    qel_FourCC GetArchiveID() const override { return kClassID; }
    qel_FourCC GetFrameClassID() const override { return kFrameClassID; }

    // The inherited initialisation (which makes the content), then follows the main graph.
    void Initialize() override;
    // The content's DidAdd, then every axis of both graphs is marked not linked: a graph
    // that joins a page (new, pasted or duplicated) shares no scale until linked there.
    void ContentDidJoin() override;

    bool CanTakeSource() const override { return true; }
    vl_CCaseDataNode* GetInputNode() const override;
    vl_CCaseDataNode* GetSourceNode() const override;
    void SetSourceDirect(const bdl_CComponentReference& reference) override;
    // A graph has a single source: a snapshot of the content enters the undo history as a
    // step of its own, then the content is left without a source, whatever the reference.
    void DetachSource(const bdl_CComponentReference& reference) override;
    bool HoldsCaseData() const override { return true; }
    vl_CCaseDataNode* GetCasesNode() const override;
    vl_CCaseDataNode* GetOutputNode() const override;

    void ReceiveNotification(qel_CNotification& notification) override;
    vl_MAxisOwner* GetGraphOfIndex(int32_t graphIndex) override;

    // 'LclA' answers the local-attributes interface on the content's stacked-attributes
    // node (a vl_CLocalAttributesInterface*; null before Initialize); other ids the base's.
    void* QueryInterface(qel_FourCC id) override;

    // Null before Initialize.
    vl_CGraphContent* GetGraphContent() const { return mContent; }

protected:
    std::unique_ptr<bdl_CContent> MakeContent() override;

private:
    vl_CGraphContent* mContent = nullptr;
    // Made by Initialize on the content.
    std::unique_ptr<vl_CGraphLocalAttrInterface> mLocalAttributes;
};

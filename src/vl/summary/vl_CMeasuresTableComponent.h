// vl_CAnalysisTableComponent and vl_CMeasuresTableComponent: the summary table as a
// document component, over the base that every analysis table shares.
#pragma once

#include "qel_MNotifier.h"
#include "vl_CEngineComponent.h"

#include <memory>

class bdl_CStorageSpec;
class vl_CAnalysisTableContent;
class vl_CMeasuresTableContent;

// A component whose content (a vl_CAnalysisTableContent) reads one source component
// through its node: it reads from the source's output node and offers its node to others.
// Setting the source replaces the content's sources. Layer 'ATcm' is empty. Main thread.
class vl_CAnalysisTableComponent : public vl_CComponent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("ATcm");

    vl_CAnalysisTableComponent(bdl_MComponentOwner* owner, int16_t nameList) : vl_CComponent(owner, nameList) {}

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    // Null before Initialize.
    vl_CAnalysisTableContent* GetTableContent() const;
    bool CanTakeSource() const override { return true; }
    bool HoldsCaseData() const override { return true; }
    // The content's source node (the node upstream of its vl_CMTNode), or null.
    vl_CCaseDataNode* GetInputNode() const override;
    vl_CCaseDataNode* GetSourceNode() const override;
    void SetSourceDirect(const bdl_CComponentReference& reference) override;
    // The content's vl_CMTNode.
    vl_CCaseDataNode* GetCasesNode() const override;
    vl_CCaseDataNode* GetOutputNode() const override;
};

// The summary table: kind 'StTb', shown by the frame class 'MeTF', named from string list
// 768 ("Summary Table"). Owns its vl_CMeasuresTableContent (made by Initialize, on the
// owner as the document context). When the analysis is about to drop attributes the
// source no longer has ('MaAr'), the table's state is saved as a side effect of the
// command being recorded, so that undoing that command also brings the attributes back.
// Layer 'StTb' is empty. Main thread only.
class vl_CMeasuresTableComponent : public vl_CAnalysisTableComponent, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("StTb");
    static constexpr qel_FourCC kFrameClassID = qel_FourChar("MeTF");
    static constexpr int16_t kNameList = 768;

    explicit vl_CMeasuresTableComponent(bdl_MComponentOwner* owner);
    ~vl_CMeasuresTableComponent() override;

    // The archiver's creator: a component of the storage's container, initialised.
    static std::unique_ptr<bdl_CComponent> Create(const bdl_CStorageSpec& storageSpec);

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    qel_FourCC GetArchiveID() const override { return kClassID; }
    qel_FourCC GetFrameClassID() const override { return kFrameClassID; }
    // The inherited initialisation (which makes the content), then listens to the
    // analysis for 'MaAr'.
    void Initialize() override;
    // The table's state is saved in the history, then the table is left without a
    // source (an undoable source change), whatever the reference.
    void DetachSource(const bdl_CComponentReference& reference) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // Null before Initialize.
    vl_CMeasuresTableContent* GetMeasuresContent() const { return mContent; }

protected:
    std::unique_ptr<bdl_CContent> MakeContent() override;

private:
    vl_CMeasuresTableContent* mContent = nullptr;
};

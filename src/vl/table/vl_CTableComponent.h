// vl_CTableComponent: the case table as a document component: shows the cases of one source
// component (a collection, or anything that offers cases) as a spreadsheet.
#pragma once

#include "vl_CEngineComponent.h"

#include <memory>

class bdl_CStorageSpec;
class vl_CTableContent;

// The component owns its content (a vl_CTableContent, made when the component is built);
// the source component is named by reference and never owned. Its own layer 'TblC' is
// empty; the base streams the content after the component's layers. Display names come
// from string list 640 ("Case Table"). Other components may take a case table as their
// source: they read its sorter node, in the table's filtered and sorted order.
// Main thread only.
class vl_CTableComponent : public vl_CComponent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TblC");
    static constexpr qel_FourCC kFrameClassID = qel_FourChar("CTbF");
    static constexpr int16_t kNameList = 640;

    // The content exists as soon as the constructor returns.
    explicit vl_CTableComponent(bdl_MComponentOwner* owner);
    ~vl_CTableComponent() override;

    // The archiver's creator: a component owned by the storage kind's container.
    static std::unique_ptr<bdl_CComponent> Create(const bdl_CStorageSpec& storageSpec);

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    qel_FourCC GetArchiveID() const override { return kClassID; }
    qel_FourCC GetFrameClassID() const override { return kFrameClassID; }
    // Makes the content only once: a second call keeps the content it has.
    void Initialize() override;

    vl_CTableContent& GetTableContent() const { return *mContent; }

    bool CanTakeSource() const override { return true; }
    bool HoldsCaseData() const override { return true; }
    // The content's filter node, whose upstream is the source's output node.
    vl_CCaseDataNode* GetInputNode() const override;
    // The source component's output node, or null without a source.
    vl_CCaseDataNode* GetSourceNode() const override;
    // The reference becomes the content's only source at once.
    void SetSourceDirect(const bdl_CComponentReference& reference) override;
    // Both the content's sorter node.
    vl_CCaseDataNode* GetCasesNode() const override;
    vl_CCaseDataNode* GetOutputNode() const override;

protected:
    std::unique_ptr<bdl_CContent> MakeContent() override;

private:
    vl_CTableContent* mContent = nullptr;
};

// vl_CSliderComponent and vl_CSliderContent: the slider as a document component: a named
// number of the document that the user drags or plays, or that a formula defines.
#pragma once

#include "vl_CValueObjectComponent.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>

class bdl_CStorageSpec;
class vl_CSliderContent;
class vl_CSliderModel;

// Kind 'slid', shown by the frame class 'SldF', named from string list 896 ("Slider").
// Takes one collection as its source: the slider's formula may then use its attributes.
// Layer 'slid' is empty. Main thread only.
class vl_CSliderComponent : public vl_CValueObjectComponent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("slid");
    static constexpr qel_FourCC kFrameClassID = qel_FourChar("SldF");
    static constexpr int16_t kNameList = 896;

    explicit vl_CSliderComponent(bdl_MComponentOwner* owner);
    ~vl_CSliderComponent() override;

    // The archiver's creator: a slider of the storage's container, initialised.
    static std::unique_ptr<bdl_CComponent> Create(const bdl_CStorageSpec& storageSpec);

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    qel_FourCC GetArchiveID() const override { return kClassID; }
    qel_FourCC GetFrameClassID() const override { return kFrameClassID; }
    bool CanTakeSource() const override { return true; }
    // The source collection's output node, or null.
    vl_CCaseDataNode* GetInputNode() const override;
    vl_CCaseDataNode* GetSourceNode() const override;
    void SetSourceDirect(const bdl_CComponentReference& reference) override;

    // Null before Initialize.
    vl_CSliderContent* GetSliderContent() const;
    vl_CSliderModel* GetSliderModel() const;

protected:
    std::unique_ptr<bdl_CContent> MakeContent() override;
};

// The slider's content: a vl_CSliderModel on the document owner. Its one source is the
// collection whose attributes the slider's formula may use; the model follows it. Layer
// 'SlC2' is empty. Main thread only.
class vl_CSliderContent : public vl_CValueObjectContent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SlC2");
    // "Circular references among objects are not allowed."
    static constexpr int32_t kCircularText = vl_UResourceIDs::kCircularReferenceText;

    // owner: the document's component owner, whose scope holds the global values.
    explicit vl_CSliderContent(bdl_MComponentOwner* owner);
    ~vl_CSliderContent() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    vl_CSliderModel& GetSliderModel() const;
    // The source's output node, or null.
    vl_CCaseDataNode* GetInputNode() const override;
    // The base's check; then a candidate whose content already depends on this slider (its
    // formulas use the slider's value) is refused as a circular reference.
    bool CanUseSource(const bdl_CComponentReference& reference, qel_CString* text) const override;
    // The model takes the new source's node and refreshes its value.
    void SourceChanged(const bdl_CComponentReference& oldSource, const bdl_CComponentReference& newSource) override;
    // A collection dropped in the data-source format becomes the source through an undoable
    // source change; a refused one shows its reason in a note alert. Answers whether the
    // source changed.
    bool AcceptSourceDrop(qel_MCommandOwner* target, qel_CReadStream& data);
};

// vl_CMeterComponent and vl_CMeterContent: the meter as a document component: a live
// sensor reading that formulas of the document use by the meter's name.
#pragma once

#include "vl_CValueObjectComponent.h"

#include <cstdint>
#include <memory>

class bdl_CStorageSpec;
class vl_CMeterContent;
class vl_CMeterModel;

// Kind 'MtrC', shown by the frame class 'MtrF', named from string list 897 ("Meter"). Its
// thing interface also tells experiments which sensor the meter shows. Layer 'MtrC' is
// empty. Main thread only.
class vl_CMeterComponent : public vl_CValueObjectComponent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MtrC");
    static constexpr qel_FourCC kFrameClassID = qel_FourChar("MtrF");
    static constexpr int16_t kNameList = 897;

    explicit vl_CMeterComponent(bdl_MComponentOwner* owner);
    ~vl_CMeterComponent() override;

    // The archiver's creator: a meter of the storage's container, initialised.
    static std::unique_ptr<bdl_CComponent> Create(const bdl_CStorageSpec& storageSpec);

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    qel_FourCC GetArchiveID() const override { return kClassID; }
    qel_FourCC GetFrameClassID() const override { return kFrameClassID; }
    std::unique_ptr<vl_CValObjThingInterface> MakeThingInterface() override;

    // Null before Initialize.
    vl_CMeterContent* GetMeterContent() const;
    vl_CMeterModel* GetMeterModel() const;

protected:
    std::unique_ptr<bdl_CContent> MakeContent() override;
};

// The meter's content: a vl_CMeterModel on the document owner. Layer 'MtCn' is empty. Main
// thread only.
class vl_CMeterContent : public vl_CValueObjectContent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MtCn");

    // owner: the document's component owner, whose scope holds the global values.
    explicit vl_CMeterContent(bdl_MComponentOwner* owner);
    ~vl_CMeterContent() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    vl_CMeterModel& GetMeterModel() const;
};

// vl_CValueObjectComponent and vl_CValueObjectContent: sliders and meters as document
// components, the common part of both; and vl_CValObjThingInterface, through which others
// reach a value object's operands as a thing.
#pragma once

#include "qel_CControlText.h"
#include "vl_CEngineComponent.h"
#include "vl_CEngineContent.h"
#include "vl_CThingInterface.h"

#include <cstdint>
#include <memory>

class vl_CSliderControlText;
class vl_CValueObjectContent;
class vl_CValueObjectModel;
struct vl_SMeterInfo;

// What a value object answers under 'ThIn'. Its GetThing answers null (a value object shows
// no cases); the operand thing of the model (its value, rate, bounds...) is reached through
// GetOperandThing. The model is not owned. Main thread only.
class vl_CValObjThingInterface : public vl_CThingInterface {
public:
    explicit vl_CValObjThingInterface(vl_CValueObjectModel& model) : mModel(model) {}
    ~vl_CValObjThingInterface() override = default;

    // Fills the record with the sensor a meter shows and answers true; false (nothing
    // filled) for any other value object.
    virtual bool GetMeterInfo(vl_SMeterInfo& /*info*/) { return false; }

    vl_CComplexThing* GetThing() override { return nullptr; }
    // The model's operand thing.
    vl_CThing* GetOperandThing();
    vl_CValueObjectModel& GetModel() const { return mModel; }

private:
    vl_CValueObjectModel& mModel;
};

// The base of the slider and meter components: an engine component named from its display
// name list (896 sliders, 897 meters) whose content owns the value object's model. Owns the
// thing interface that MakeThingInterface makes at Initialize. Layer 'VOCm' is empty. Main
// thread only.
class vl_CValueObjectComponent : public vl_CComponent, public qel_MControlTextOwner {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("VOCm");

    vl_CValueObjectComponent(bdl_MComponentOwner* owner, int16_t nameList);
    ~vl_CValueObjectComponent() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    // The base's (which makes the content), then the content and model are kept and the
    // thing interface made again.
    void Initialize() override;
    // 'ThIn': the thing interface; the base's for other ids.
    void* QueryInterface(qel_FourCC id) override;
    // The content's control text; null before Initialize.
    qel_CControlText* GetControlText() override;
    virtual std::unique_ptr<vl_CValObjThingInterface> MakeThingInterface();

    // Null before Initialize.
    vl_CValueObjectContent* GetValueObjectContent() const { return mContent; }
    vl_CValueObjectModel* GetModel() const { return mModel; }
    vl_CValObjThingInterface* GetThingInterface() const { return mThingInterface.get(); }

private:
    vl_CValueObjectContent* mContent = nullptr;
    vl_CValueObjectModel* mModel = nullptr;
    std::unique_ptr<vl_CValObjThingInterface> mThingInterface;
};

// The content of a value object: owns its model, the label's control text over it and an
// object inspector state. Layer 'SlCn':
// the model as one layered object (its class decides which layers follow). While the
// component is on the page the model's value is a global name of the document
// (RegisterGlobal at DidAdd, UnregisterGlobal at WillRemove). Main thread only.
class vl_CValueObjectContent : public vl_CContent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SlCn");

    explicit vl_CValueObjectContent(std::unique_ptr<vl_CValueObjectModel> model);
    ~vl_CValueObjectContent() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

    // The base's, then the model is prepared for use (its formula compiled, its format
    // applied to the control text).
    void AttachToDocument(const bdl_CStorageSpec& storageSpec) override;
    void WillRemove() override;
    void DidAdd() override;
    // The model refreshes its value.
    void Update() override;
    vl_CThing* GetOperandThing() const override;

    vl_CValueObjectModel& GetModel() const { return *mModel; }
    vl_CSliderControlText& GetControlText() const { return *mText; }

private:
    std::unique_ptr<vl_CValueObjectModel> mModel;
    std::unique_ptr<vl_CSliderControlText> mText;
};

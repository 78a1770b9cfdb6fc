/*
 * Ties a value object's model to the document as a component and its content. The content owns the
 * model and the control text built over it; the component keeps plain pointers to content and
 * model, set in Initialize, and owns the thing interface that it hands out through QueryInterface.
 * Streaming, updating and the registration of the global name are passed on to the model.
 */
#include "vl_CValueObjectComponent.h"

#include "qel_LStreamableClass.h"
#include "vl_CObjInspectorState.h"
#include "vl_COperandThing.h"
#include "vl_CSliderControlText.h"
#include "vl_CValueObjectModel.h"

vl_CThing* vl_CValObjThingInterface::GetOperandThing() { return &mModel.GetThing(); }

// --- vl_CValueObjectComponent ------------------------------------------------------------

vl_CValueObjectComponent::vl_CValueObjectComponent(bdl_MComponentOwner* owner, int16_t nameList)
    : vl_CComponent(owner, nameList)
{
}

vl_CValueObjectComponent::~vl_CValueObjectComponent() = default;

const qel_MStreamable::CClassNode& vl_CValueObjectComponent::ClassNode()
{
    return qel_LStreamableClass<vl_CValueObjectComponent, vl_CComponent>::Instance();
}

void vl_CValueObjectComponent::Initialize()
{
    // The old interface speaks for the old model: it goes before the content does.
    mThingInterface.reset();
    vl_CComponent::Initialize();
    // Content of another class leaves both pointers null; no thing interface is made then, and
    // GetControlText and QueryInterface for the thing interface answer null.
    mContent = dynamic_cast<vl_CValueObjectContent*>(GetContent());
    mModel = mContent != nullptr ? &mContent->GetModel() : nullptr;
    if (mModel != nullptr)
        mThingInterface = MakeThingInterface();
}

void* vl_CValueObjectComponent::QueryInterface(qel_FourCC id)
{
    // The cast to vl_CThingInterface comes before the pointer turns into void*, because the caller
    // can only cast back to exactly that type. A missing interface answers null without asking the
    // base.
    if (id == vl_CThingInterface::kInterfaceID)
        return mThingInterface != nullptr ? static_cast<vl_CThingInterface*>(mThingInterface.get()) : nullptr;
    return vl_CComponent::QueryInterface(id);
}

qel_CControlText* vl_CValueObjectComponent::GetControlText()
{
    return mContent != nullptr ? &mContent->GetControlText() : nullptr;
}

// Needs mModel to be set; Initialize checks that before calling.
std::unique_ptr<vl_CValObjThingInterface> vl_CValueObjectComponent::MakeThingInterface()
{
    return std::make_unique<vl_CValObjThingInterface>(*mModel);
}

// --- vl_CValueObjectContent --------------------------------------------------------------

vl_CValueObjectContent::vl_CValueObjectContent(std::unique_ptr<vl_CValueObjectModel> model)
    : mModel(std::move(model)), mText(std::make_unique<vl_CSliderControlText>(*mModel, mModel->IsSlider()))
{
    SetInspectorState(std::make_unique<vl_CObjInspectorState>());
}

// The text listens to the model: it goes first.
vl_CValueObjectContent::~vl_CValueObjectContent() { mText.reset(); }

const qel_MStreamable::CClassNode& vl_CValueObjectContent::ClassNode()
{
    return qel_LStreamableClass<vl_CValueObjectContent, vl_CContent>::Instance();
}

int32_t vl_CValueObjectContent::GetLayerSize() const { return mModel->GetStreamedSize(); }

void vl_CValueObjectContent::WriteLayer(qel_CWriteStream& stream) const { mModel->Write(stream); }

// Reads into the existing model instead of replacing it, so the references held by the control
// text and the thing interface stay valid.
void vl_CValueObjectContent::ReadLayer(qel_CReadStream& stream) { mModel->Read(stream); }

void vl_CValueObjectContent::AttachToDocument(const bdl_CStorageSpec& storageSpec)
{
    vl_CContent::AttachToDocument(storageSpec);
    mModel->PrepareForUse();
}

// Pairs with DidAdd: the global name is given up before the component leaves and registered again
// once it is added back.
void vl_CValueObjectContent::WillRemove() { mModel->UnregisterGlobal(); }

void vl_CValueObjectContent::DidAdd() { mModel->RegisterGlobal(); }

void vl_CValueObjectContent::Update() { mModel->Update(); }

vl_CThing* vl_CValueObjectContent::GetOperandThing() const { return &mModel->GetThing(); }

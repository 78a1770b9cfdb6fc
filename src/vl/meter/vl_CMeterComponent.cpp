/*
 * Ties the meter's model into the document. The component makes the content, the content makes its
 * model and initialises it, and the component reaches the model back through the content.
 * Experiments get a thing interface that refers to that same model.
 */
#include "vl_CMeterComponent.h"

#include "bdl_CComponentContainer.h"
#include "qel_LStreamableClass.h"
#include "vl_CMeterModel.h"

namespace {
// The meter's thing interface: the value object's, which also reports the meter's sensor.
class CMeterThingInterface : public vl_CValObjThingInterface {
public:
    explicit CMeterThingInterface(vl_CMeterModel& model) : vl_CValObjThingInterface(model), mMeter(model) {}

    bool GetMeterInfo(vl_SMeterInfo& info) override
    {
        mMeter.GetMeterInfo(info);
        return true;
    }

private:
    // Not owned: the model has to outlive this interface.
    vl_CMeterModel& mMeter;
};
}  // namespace

// --- vl_CMeterComponent ------------------------------------------------------------------

vl_CMeterComponent::vl_CMeterComponent(bdl_MComponentOwner* owner) : vl_CValueObjectComponent(owner, kNameList) {}

vl_CMeterComponent::~vl_CMeterComponent() = default;

std::unique_ptr<bdl_CComponent> vl_CMeterComponent::Create(const bdl_CStorageSpec& storageSpec)
{
    auto component = std::make_unique<vl_CMeterComponent>(storageSpec.GetContainer());
    // Has to come before the component is handed out, since there is no content, and so no model,
    // until then.
    component->Initialize();
    return component;
}

const qel_MStreamable::CClassNode& vl_CMeterComponent::ClassNode()
{
    return qel_LStreamableClass<vl_CMeterComponent, vl_CValueObjectComponent>::Instance();
}

std::unique_ptr<bdl_CContent> vl_CMeterComponent::MakeContent()
{
    return std::make_unique<vl_CMeterContent>(GetOwner());
}

std::unique_ptr<vl_CValObjThingInterface> vl_CMeterComponent::MakeThingInterface()
{
    // Without a model there is nothing for CMeterThingInterface to refer to, so the base's
    // interface serves instead.
    vl_CMeterModel* model = GetMeterModel();
    if (model == nullptr)
        return vl_CValueObjectComponent::MakeThingInterface();
    return std::make_unique<CMeterThingInterface>(*model);
}

vl_CMeterContent* vl_CMeterComponent::GetMeterContent() const
{
    // Null both without a content and with one of another class, which is why GetMeterModel checks
    // it.
    return dynamic_cast<vl_CMeterContent*>(GetValueObjectContent());
}

vl_CMeterModel* vl_CMeterComponent::GetMeterModel() const
{
    vl_CMeterContent* content = GetMeterContent();
    return content != nullptr ? &content->GetMeterModel() : nullptr;
}

// --- vl_CMeterContent --------------------------------------------------------------------

vl_CMeterContent::vl_CMeterContent(bdl_MComponentOwner* owner) : vl_CValueObjectContent(std::make_unique<vl_CMeterModel>(owner))
{
    // Runs in the body because GetModel answers the model only once the base has taken it over.
    GetModel().Initialize();
}

vl_CMeterContent::~vl_CMeterContent() = default;

const qel_MStreamable::CClassNode& vl_CMeterContent::ClassNode()
{
    return qel_LStreamableClass<vl_CMeterContent, vl_CValueObjectContent>::Instance();
}

// The cast holds because the constructor gives the base a vl_CMeterModel.
vl_CMeterModel& vl_CMeterContent::GetMeterModel() const { return static_cast<vl_CMeterModel&>(GetModel()); }

/*
 * Makes the slider's component and content and decides which collection may feed the slider. The
 * component creates the content, the content creates the model, and the component's getters walk
 * down that chain, answering null while the content is absent. A dropped reference is read,
 * compared with the present source, checked by CanUseSource and set through a command;
 * SourceChanged hands the new source's node to the model. CanUseSource follows name dependencies
 * from the slider's value to refuse a collection that already uses it.
 */
#include "vl_CSliderComponent.h"

#include "bdl_CComponentContainer.h"
#include "qel_CTextResource.h"
#include "qel_LStreamableClass.h"
#include "qel_UAlerts.h"
#include "qel_UTextUtilities.h"
#include "vl_CCaseDataNode.h"
#include "vl_CComplexThing.h"
#include "vl_CDataSourceFormat.h"
#include "vl_CFormulaValue.h"
#include "vl_CNameDependencyRegistry.h"
#include "vl_CSliderModel.h"

#include <set>
#include <string>
#include <vector>

namespace {
// Whether a formula of the thing (a collection's attributes) uses the value, directly or
// through other names.
bool ThingUsesValue(const vl_CThing* thing, const vl_CFormulaValue& value)
{
    if (thing == nullptr)
        return false;
    // Owners are compared as untyped addresses. With several bases the address of this base can
    // differ from that of the thing itself, so the cast must come before the conversion to void.
    const void* thingKey = static_cast<const vl_MAttributeOwnerImp*>(thing);
    const vl_CNameDependencyRegistry& registry = value.GetNameDependencies();
    std::string name = value.GetName();
    qel_UTextUtilities::LowercaseString(name);
    std::vector<vl_SDependencyKey> pending{vl_SDependencyKey(&value, name)};
    std::set<vl_SDependencyKey> visited;
    // Follows dependents outward from the slider: if slider k is used by global m, and m by an
    // attribute of the thing, the keys of k, m and the attribute are taken in turn, and the last
    // one's owner matches.
    while (!pending.empty()) {
        const vl_SDependencyKey key = pending.back();
        pending.pop_back();
        // Names that depend on one another would keep the loop going for good, so a key already
        // seen is dropped.
        if (!visited.insert(key).second)
            continue;
        if (key.mOwner == thingKey)
            return true;
        for (const vl_SDependencyKey& dependent : registry.GetDependents(key))
            pending.push_back(dependent);
    }
    return false;
}
}  // namespace

// --- vl_CSliderComponent -----------------------------------------------------------------

vl_CSliderComponent::vl_CSliderComponent(bdl_MComponentOwner* owner) : vl_CValueObjectComponent(owner, kNameList) {}

vl_CSliderComponent::~vl_CSliderComponent() = default;

std::unique_ptr<bdl_CComponent> vl_CSliderComponent::Create(const bdl_CStorageSpec& storageSpec)
{
    auto component = std::make_unique<vl_CSliderComponent>(storageSpec.GetContainer());
    component->Initialize();
    return component;
}

const qel_MStreamable::CClassNode& vl_CSliderComponent::ClassNode()
{
    return qel_LStreamableClass<vl_CSliderComponent, vl_CValueObjectComponent>::Instance();
}

std::unique_ptr<bdl_CContent> vl_CSliderComponent::MakeContent()
{
    return std::make_unique<vl_CSliderContent>(GetOwner());
}

vl_CSliderContent* vl_CSliderComponent::GetSliderContent() const
{
    return dynamic_cast<vl_CSliderContent*>(GetValueObjectContent());
}

vl_CSliderModel* vl_CSliderComponent::GetSliderModel() const
{
    vl_CSliderContent* content = GetSliderContent();
    return content != nullptr ? &content->GetSliderModel() : nullptr;
}

vl_CCaseDataNode* vl_CSliderComponent::GetInputNode() const { return GetSourceNode(); }

vl_CCaseDataNode* vl_CSliderComponent::GetSourceNode() const
{
    vl_CSliderContent* content = GetSliderContent();
    return content != nullptr ? content->GetInputNode() : nullptr;
}

void vl_CSliderComponent::SetSourceDirect(const bdl_CComponentReference& reference)
{
    if (vl_CSliderContent* content = GetSliderContent())
        content->SetSourceComponent(reference);
}

// --- vl_CSliderContent -------------------------------------------------------------------

vl_CSliderContent::vl_CSliderContent(bdl_MComponentOwner* owner) : vl_CValueObjectContent(std::make_unique<vl_CSliderModel>(owner))
{
    // The model is fully built by now, so virtual calls made from Initialize reach the slider
    // model's own overrides.
    GetModel().Initialize();
}

vl_CSliderContent::~vl_CSliderContent() = default;

const qel_MStreamable::CClassNode& vl_CSliderContent::ClassNode()
{
    return qel_LStreamableClass<vl_CSliderContent, vl_CValueObjectContent>::Instance();
}

// The constructor gives the base a vl_CSliderModel, which is what makes this unchecked cast valid.
vl_CSliderModel& vl_CSliderContent::GetSliderModel() const { return static_cast<vl_CSliderModel&>(GetModel()); }

vl_CCaseDataNode* vl_CSliderContent::GetInputNode() const { return GetReferencedCaseDataNode(GetSourceComponent()); }

bool vl_CSliderContent::CanUseSource(const bdl_CComponentReference& reference, qel_CString* text) const
{
    if (!vl_CValueObjectContent::CanUseSource(reference, text))
        return false;
    const vl_CCaseDataNode* node = GetReferencedCaseDataNode(reference);
    // A reference that yields no node has no formulas to search, so the base's approval stands.
    if (node == nullptr)
        return true;
    if (ThingUsesValue(const_cast<vl_CCaseDataNode*>(node)->GetThing(), GetSliderModel().GetFormulaValue())) {
        if (text != nullptr)
            *text = qel_CTextResource(kCircularText).GetText();
        return false;
    }
    return true;
}

void vl_CSliderContent::SourceChanged(const bdl_CComponentReference& /*oldSource*/,
                                      const bdl_CComponentReference& newSource)
{
    vl_CSliderModel& model = GetSliderModel();
    // The source goes in first, since Update must evaluate the formula with the new source's
    // names.
    model.SetSource(GetReferencedCaseDataNode(newSource));
    model.Update();
}

bool vl_CSliderContent::AcceptSourceDrop(qel_MCommandOwner* target, qel_CReadStream& data)
{
    bdl_CComponentReference reference;
    uint32_t nodeName = 0;
    vl_CDataSourceFormat::ForReading(reference, nodeName).Read(data);
    // Dropping the present source again is no change and makes no command.
    if (reference == GetSourceComponent())
        return false;
    qel_CString why;
    if (!CanUseSource(reference, &why)) {
        if (!why.empty())
            qel_UAlerts::ShowNoteAlert(why);
        return false;
    }
    (new vl_CSetSourceComponentCmd(target, *this, reference))->Do(true);
    // Compares the source afterwards, so true is answered only if the command really set it.
    return GetSourceComponent() == reference;
}

#include "vl_CTableComponent.h"

#include "bdl_CComponentContainer.h"
#include "qel_LStreamableClass.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CGlobalValueScope.h"
#include "vl_CTableContent.h"

vl_CTableComponent::vl_CTableComponent(bdl_MComponentOwner* owner) : vl_CComponent(owner, kNameList)
{
    Initialize();
}

vl_CTableComponent::~vl_CTableComponent() = default;

std::unique_ptr<bdl_CComponent> vl_CTableComponent::Create(const bdl_CStorageSpec& storageSpec)
{
    return std::make_unique<vl_CTableComponent>(storageSpec.GetContainer());
}

const qel_MStreamable::CClassNode& vl_CTableComponent::ClassNode()
{
    return qel_LStreamableClass<vl_CTableComponent, vl_CComponent>::Instance();
}

void vl_CTableComponent::Initialize()
{
    // The archiver's callers initialise every component they make; this one already made
    // its content in the constructor, and a second content would drop the first's state.
    if (mContent != nullptr)
        return;
    vl_CComponent::Initialize();
    mContent = dynamic_cast<vl_CTableContent*>(GetContent());
}

std::unique_ptr<bdl_CContent> vl_CTableComponent::MakeContent()
{
    // The model listens to the document's global values, when the document has a scope;
    // asking for an unknown id would enter an empty scope for it.
    vl_CGlobalValueScope* scope = nullptr;
    if (GetOwner() != nullptr && vl_CGlobalValueScope::HasScopeEntry(GetOwner()->GetOwnerID()))
        scope = vl_CGlobalValueScope::GetScopeFor(GetOwner()->GetOwnerID());
    return std::make_unique<vl_CTableContent>(scope);
}

vl_CCaseDataNode* vl_CTableComponent::GetInputNode() const { return &mContent->GetFilterNode(); }

vl_CCaseDataNode* vl_CTableComponent::GetSourceNode() const { return mContent->GetSourceNode(); }

void vl_CTableComponent::SetSourceDirect(const bdl_CComponentReference& reference)
{
    mContent->SetSourceComponent(reference);
}

vl_CCaseDataNode* vl_CTableComponent::GetCasesNode() const { return mContent->GetOutputNode(); }

vl_CCaseDataNode* vl_CTableComponent::GetOutputNode() const { return mContent->GetOutputNode(); }

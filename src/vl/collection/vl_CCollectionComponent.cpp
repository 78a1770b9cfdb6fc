/*
 * Keeps one named collection on the page: the base class makes and stores the content, and this
 * class holds a typed, unowned pointer to it. Initialize sets that pointer, and until then the
 * methods that need the content do nothing or answer null or false. SetName passes each new name
 * on to the collection, and EnsureUniqueName goes through it too, so a changed name reaches both.
 */
#include "vl_CCollectionComponent.h"

#include "bdl_CComponentContainer.h"
#include "qel_LStreamableClass.h"
#include "qel_UTextUtilities.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCollection.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionOrigin.h"

vl_CCollectionComponent::vl_CCollectionComponent(bdl_MComponentOwner* owner)
    : vl_CComponent(owner, kNameListID)
{
}

vl_CCollectionComponent::~vl_CCollectionComponent() = default;

std::unique_ptr<bdl_CComponent> vl_CCollectionComponent::Create(const bdl_CStorageSpec& storageSpec)
{
    auto component = std::make_unique<vl_CCollectionComponent>(storageSpec.GetContainer());
    // A separate step after construction, because a virtual call to MakeContent from a base
    // constructor would not reach this class.
    component->Initialize();
    return component;
}

const qel_MStreamable::CClassNode& vl_CCollectionComponent::ClassNode()
{
    return qel_LStreamableClass<vl_CCollectionComponent, vl_CComponent>::Instance();
}

void vl_CCollectionComponent::Initialize()
{
    // Null while the base initialises, so a SetName made during that time leaves the collection
    // alone.
    mContent = nullptr;
    vl_CComponent::Initialize();
    mContent = dynamic_cast<vl_CCollectionContent*>(GetContent());
}

std::unique_ptr<bdl_CContent> vl_CCollectionComponent::MakeContent()
{
    return std::make_unique<vl_CCollectionContent>(GetOwner());
}

void vl_CCollectionComponent::SetName(const qel_CString& name)
{
    vl_CComponent::SetName(name);
    if (mContent != nullptr)
        mContent->GetCollection().SetName(name);
}

void vl_CCollectionComponent::ReconnectContent()
{
    vl_CComponent::ReconnectContent();
    if (mContent != nullptr)
        mContent->AfterRestore();
    EnsureUniqueName();
}

void vl_CCollectionComponent::AfterCopied()
{
    if (mContent != nullptr)
        mContent->GetOrigin().AfterPaste();
}

void vl_CCollectionComponent::EnsureUniqueName()
{
    if (GetOwner() == nullptr)
        return;
    const uint32_t ownerId = GetOwner()->GetOwnerID();
    qel_CString name = GetName();
    vl_CComponent* found = FindComponentByName(ownerId, name);
    // Finding this component itself counts as free, here and in the loop. With "Birds" and
    // "Birds_2" borne by others, the loop tries "Birds_2", then settles on "Birds_3".
    if (found == nullptr || found == this)
        return;
    // Another component bears the name; the first unborne successor of it is ours.
    while (found != nullptr && found != this) {
        std::string text = name;
        qel_UTextUtilities::IncrementNameSuffix(text, "_");
        name = qel_CString(text);
        found = FindComponentByName(ownerId, name);
    }
    SetName(name);
}

bool vl_CCollectionComponent::GetSourceReference(bdl_CComponentReference& reference) const
{
    GetReference(reference);
    // The reference is filled in even when the answer is false.
    return reference.GetOwnerID() != 0 && reference.GetComponentID() != 0;
}

vl_CCaseDataNode* vl_CCollectionComponent::GetCasesNode() const
{
    return mContent != nullptr ? mContent->GetOutputNode() : nullptr;
}

vl_CCaseDataNode* vl_CCollectionComponent::GetOutputNode() const
{
    return mContent != nullptr ? mContent->GetOutputNode() : nullptr;
}

bool vl_CCollectionComponent::CanEditData() const { return mContent != nullptr && mContent->IsUserEditable(); }

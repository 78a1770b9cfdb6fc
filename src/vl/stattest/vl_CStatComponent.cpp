/*
 * Connects a test object on the page to the content that computes it, and makes its concrete
 * classes known to the class registry and the component archiver. A concrete constructor runs
 * Initialize, which lets the base set up the content and then caches a typed pointer to it. The
 * accessors forward to that content and answer null or false while there is none. The estimate
 * class serves both intervals and linear models, so its naming and its source reference ask the
 * model for its current kind. Registration has to run before stored objects of these classes can
 * be read.
 */
#include "vl_CStatComponent.h"

#include "vl_CStatGraphHolder.h"

#include "bdl_CComponentArchiver.h"
#include "bdl_CComponentContainer.h"
#include "qel_CTableControlText.h"
#include "qel_LStreamableClass.h"
#include "qel_UClassRegistry.h"
#include "qel_UStringLists.h"
#include "vl_CGlobalValueScope.h"
#include "vl_CLocalAttributesNode.h"
#include "vl_CStatContent.h"
#include "vl_CStatInspectorState.h"
#include "vl_CStatModel.h"
#include "vl_CStatPlaceholder.h"
#include "vl_CStatTest.h"
#include "vl_CStatTestNode.h"

namespace {

constexpr int16_t kTestNames = 832;
constexpr int16_t kEstimateNames = 833;
constexpr int16_t kModelNames = 834;

} // namespace

// Initialize is left to the concrete constructors: MakeContent calls the pure virtual
// GetContentKind, which has no override to reach while this constructor runs.
vl_CStatComponent::vl_CStatComponent(bdl_MComponentOwner* owner, int16_t nameList) : vl_CComponent(owner, nameList)
{
}

vl_CStatComponent::~vl_CStatComponent() = default;

const qel_MStreamable::CClassNode& vl_CStatComponent::ClassNode()
{
    return qel_LStreamableClass<vl_CStatComponent, vl_CComponent>::Instance();
}

void vl_CStatComponent::AttachContent(const bdl_CStorageSpec& storageSpec)
{
    vl_CComponent::AttachContent(storageSpec);
    if (mContent != nullptr)
        mContent->GetGraphHolder().AttachToDocument(bdl_CComponentReference(this));
}

void vl_CStatComponent::Initialize()
{
    // The archiver's callers initialise every component they make; a second content would
    // drop the first one's state.
    if (mContent != nullptr)
        return;
    // The base runs first because the content is fetched from GetContent right afterwards. The
    // cached pointer does not own it; a content of another type would leave it null, as if
    // uninitialized.
    vl_CComponent::Initialize();
    mContent = dynamic_cast<vl_CStatContent*>(GetContent());
}

std::unique_ptr<bdl_CContent> vl_CStatComponent::MakeContent()
{
    // Asking for an unknown owner id would enter an empty scope for it.
    vl_CGlobalValueScope* scope = nullptr;
    // With no owner, or an owner that has no scope entry, the content is made with a null scope.
    if (GetOwner() != nullptr && vl_CGlobalValueScope::HasScopeEntry(GetOwner()->GetOwnerID()))
        scope = vl_CGlobalValueScope::GetScopeFor(GetOwner()->GetOwnerID());
    return std::make_unique<vl_CStatContent>(scope, GetContentKind());
}

bool vl_CStatComponent::DeclinesStoredRecord() const
{
    return mContent != nullptr && mContent->GetModel().ReadUnknownTest();
}

vl_CCaseDataNode* vl_CStatComponent::GetInputNode() const
{
    return mContent != nullptr ? mContent->GetInputNode() : nullptr;
}

vl_CCaseDataNode* vl_CStatComponent::GetSourceNode() const
{
    return mContent != nullptr ? mContent->GetUpstreamNode() : nullptr;
}

void vl_CStatComponent::SetSourceDirect(const bdl_CComponentReference& reference)
{
    // A source set before Initialize is dropped silently, as there is no content to keep it.
    if (mContent != nullptr)
        mContent->SetSourceComponent(reference);
}

vl_CCaseDataNode* vl_CStatComponent::GetCasesNode() const
{
    return GetOutputNode();
}

vl_CCaseDataNode* vl_CStatComponent::GetOutputNode() const
{
    return mContent != nullptr ? mContent->GetOutputNode() : nullptr;
}

// --- The hypothesis test object

vl_CStatTestComponent::vl_CStatTestComponent(bdl_MComponentOwner* owner) : vl_CStatComponent(owner, kTestNames)
{
    // By now GetContentKind resolves to this class, so the content is made with
    // kStatHypothesisTest.
    Initialize();
}

std::unique_ptr<bdl_CComponent> vl_CStatTestComponent::Create(const bdl_CStorageSpec& storageSpec)
{
    return std::make_unique<vl_CStatTestComponent>(storageSpec.GetContainer());
}

const qel_MStreamable::CClassNode& vl_CStatTestComponent::ClassNode()
{
    return qel_LStreamableClass<vl_CStatTestComponent, vl_CStatComponent>::Instance();
}

int32_t vl_CStatTestComponent::GetContentKind() const
{
    return kStatHypothesisTest;
}

// --- The estimate and model object

vl_CStatEstimateComponent::vl_CStatEstimateComponent(bdl_MComponentOwner* owner, int32_t initialKind)
    : vl_CStatComponent(owner, kEstimateNames), mInitialKind(initialKind)
{
    // The initializer list has already set mInitialKind, which this call reads through
    // GetContentKind.
    Initialize();
}

std::unique_ptr<bdl_CComponent> vl_CStatEstimateComponent::Create(const bdl_CStorageSpec& storageSpec)
{
    return std::make_unique<vl_CStatEstimateComponent>(storageSpec.GetContainer(), kStatEstimate);
}

const qel_MStreamable::CClassNode& vl_CStatEstimateComponent::ClassNode()
{
    return qel_LStreamableClass<vl_CStatEstimateComponent, vl_CStatComponent>::Instance();
}

void vl_CStatEstimateComponent::GetDisplayName(qel_CString& name, int32_t form) const
{
    // The live model is asked, not mInitialKind: a linear model read from storage was created with
    // kStatEstimate and changes kind only when its model is read.
    if (GetStatContent() == nullptr || GetStatContent()->GetModel().GetKind() != kStatLinearModel) {
        vl_CStatComponent::GetDisplayName(name, form);
        return;
    }
    // The three forms of the list hold the same text.
    qel_CStringListReader reader = OpenStringListReader(kModelNames);
    // Forms 0 to 2 pick the item of the same number and any other form picks item 0, so form 5
    // reads item 0. If the list lacks the item, item 0 is tried once more.
    if (!TryReadStringListItem(reader, form >= 0 && form <= 2 ? form : 0, name))
        TryReadStringListItem(reader, 0, name);
}

bool vl_CStatEstimateComponent::GetSourceReference(bdl_CComponentReference& reference) const
{
    if (GetStatContent() == nullptr || GetStatContent()->GetModel().GetKind() != kStatLinearModel)
        return vl_CStatComponent::GetSourceReference(reference);
    GetReference(reference);
    // The reference counts as valid only when both the owner id and the component id are non-zero.
    return reference.GetOwnerID() != 0 && reference.GetComponentID() != 0;
}

void vl_RegisterStatComponentClasses()
{
    using qel_UClassRegistry::RegisterClassNode;
    RegisterClassNode(vl_CStatComponent::ClassNode());
    RegisterClassNode(vl_CStatTestComponent::ClassNode());
    RegisterClassNode(vl_CStatEstimateComponent::ClassNode());
    RegisterClassNode(vl_CStatContent::ClassNode());
    RegisterClassNode(vl_CStatInspectorState::ClassNode());
    // A stored object whose tests this build all knows reads as itself; one holding another
    // kind of test stays a placeholder that keeps its bytes, rather than a component that
    // would write back only the tests it knows.
    bdl_CComponentArchiver& archiver = bdl_CComponentArchiver::Get();
    archiver.RegisterMayDecline(vl_CStatTestComponent::kClassID, &vl_CStatTestComponent::Create,
                                &vl_CStatPlaceholder::CreateForTest);
    archiver.RegisterMayDecline(vl_CStatEstimateComponent::kClassID, &vl_CStatEstimateComponent::Create,
                                &vl_CStatPlaceholder::CreateForEstimate);
}

qel_CControlText* vl_CStatComponent::GetControlText()
{
    return mContent == nullptr ? nullptr : &mContent->GetModel().GetResultText();
}

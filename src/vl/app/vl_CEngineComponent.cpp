/*
 * Gives a component its name, its thing interface and its source handling, and holds the
 * process-wide slot through which inspector windows are reached. Source questions go through
 * GetEngineContent to the content. Source removals go through DetachSource, which turns them into
 * commands; ClearSource and NoteReference both end there. Until Install puts a service in the
 * slot, Get answers one that has no windows, so callers need no null check.
 */
#include "vl_CEngineComponent.h"

#include "bdl_CContainerInterface.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_LStreamableClass.h"
#include "qel_MLocaleService.h"
#include "qel_UDeferredCommands.h"
#include "vl_CCaseDataNode.h"
#include "vl_CEngineContent.h"
#include "vl_CGlobalValueScope.h"
#include "vl_CSourceComponentCommands.h"
#include "vl_CThingInterface.h"
#include "vl_MInspectorWindows.h"

#include <set>

namespace {
// The thing of the component's output node.
class CComponentThingInterface : public vl_CThingInterface {
public:
    explicit CComponentThingInterface(vl_CComponent& component) : mComponent(component) {}
    vl_CComplexThing* GetThing() override
    {
        // The node is asked for on each call, so the answer follows the component's current output
        // node; no node gives no thing.
        vl_CCaseDataNode* node = mComponent.GetOutputNode();
        return node == nullptr ? nullptr : node->GetThing();
    }

private:
    vl_CComponent& mComponent;
};

// No inspector window is open while the inspector layer has installed nothing.
class CNoInspectorWindows : public vl_MInspectorWindows {
public:
    bool HasOpenInspector(const bdl_CComponent&) const override { return false; }
    void CloseInspector(const bdl_CComponent&) override {}
    void OpenInspector(bdl_CComponent&) override {}
    void PostOpenInspector(const bdl_CComponentReference&) override {}
};

vl_MInspectorWindows* gInspectorWindows = nullptr;
}  // namespace

vl_MInspectorWindows& vl_MInspectorWindows::Get()
{
    static CNoInspectorWindows none;
    return gInspectorWindows != nullptr ? *gInspectorWindows : none;
}

void vl_MInspectorWindows::PostOpenInspector(const bdl_CComponentReference& reference)
{
    // The lambda copies the reference and looks the component up only when it runs: one that can
    // no longer be found is passed over, and the service used is the one installed at that time.
    qel_UDeferredCommands::PostDeferredCall([reference] {
        if (bdl_CComponent* component = bdl_UContainerInterface::FindReferencedComponent(reference))
            vl_MInspectorWindows::Get().OpenInspector(*component);
    });
}

// The slot does not own the service. The former one is returned so that a caller can put it back;
// null brings back the one without windows.
vl_MInspectorWindows* vl_MInspectorWindows::Install(vl_MInspectorWindows* service)
{
    vl_MInspectorWindows* previous = gInspectorWindows;
    gInspectorWindows = service;
    return previous;
}

struct vl_CComponent::SImpl {
    // The interface only stores the reference here, as the component is still being built when
    // SImpl is made.
    explicit SImpl(vl_CComponent& component) : thing(component) {}
    qel_CString name;
    CComponentThingInterface thing;
};

vl_CComponent::vl_CComponent(bdl_MComponentOwner* owner) : vl_CComponent(owner, kDefaultNameList) {}

vl_CComponent::vl_CComponent(bdl_MComponentOwner* owner, int16_t nameListId)
    : bdl_CComponent(owner, nameListId), mImpl(std::make_unique<SImpl>(*this))
{
    // The key is the component's own address. The destructor unbinds it, as a later object at the
    // same address could otherwise be taken for this one.
    if (owner != nullptr)
        vl_CGlobalValueScopeLookup::Instance().BindKey(GetNamespaceOwner(), owner->GetOwnerID());
}

vl_CComponent::~vl_CComponent() { vl_CGlobalValueScopeLookup::Instance().UnbindKey(GetNamespaceOwner()); }

const qel_MStreamable::CClassNode& vl_CComponent::ClassNode()
{
    return qel_LStreamableClass<vl_CComponent, bdl_CComponent>::Instance();
}

void vl_CComponent::WriteLayer(qel_CWriteStream& stream) const { mImpl->name.WriteToStream(stream); }

void vl_CComponent::ReadLayer(qel_CReadStream& stream)
{
    // Cleared first and then read into a local, so a read that throws partway leaves the name
    // empty, neither old nor half read.
    mImpl->name.clear();
    qel_CString name;
    name.ReadFromStream(stream);
    mImpl->name = std::move(name);
}

int32_t vl_CComponent::GetLayerSize() const { return mImpl->name.GetStreamedSize(); }

vl_CComponent* vl_CComponent::FindComponentByName(uint32_t ownerId, const qel_CString& name)
{
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    if (interface == nullptr)
        return nullptr;
    const qel_MLocaleService& locale = qel_MLocaleService::Get();
    for (bdl_CComponent* component = interface->GetFirstComponent(ownerId); component != nullptr;
         component = interface->GetNextComponent(ownerId, component)) {
        auto* engine = dynamic_cast<vl_CComponent*>(component);
        if (engine != nullptr && locale.Compare(engine->GetName(), name, true) == 0)
            return engine;
    }
    return nullptr;
}

void vl_CComponent::GetName(qel_CString& name) const { name = mImpl->name; }

const qel_CString& vl_CComponent::GetName() const { return mImpl->name; }

void vl_CComponent::SetName(const qel_CString& name) { mImpl->name = name; }

void* vl_CComponent::QueryInterface(qel_FourCC id)
{
    // Converted to vl_CThingInterface* before it becomes a void*, because the caller has to cast
    // it back to exactly that type.
    if (id == vl_CThingInterface::kInterfaceID)
        return static_cast<vl_CThingInterface*>(&mImpl->thing);
    return bdl_CComponent::QueryInterface(id);
}

void vl_CComponent::RestoreWithContent(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec)
{
    // The inspector shows the content being replaced: it goes first and comes back on the
    // restored one, also when the restore fails (what was read then stays).
    vl_MInspectorWindows& inspectors = vl_MInspectorWindows::Get();
    const bool hadInspector = inspectors.HasOpenInspector(*this);
    if (hadInspector)
        inspectors.CloseInspector(*this);
    try {
        bdl_CComponent::RestoreWithContent(stream, storageSpec);
    } catch (...) {
        if (hadInspector)
            inspectors.OpenInspector(*this);
        throw;
    }
    if (hadInspector)
        inspectors.OpenInspector(*this);
}

void vl_CComponent::NoteReference(const bdl_CComponentReference& removed)
{
    bdl_CComponentReference own;
    GetReference(own);
    // The component's own removal takes away its sources altogether, the removal of a source only
    // concerns that one. The base is told in either case, after the source change.
    if (removed == own) {
        ClearSource();
    } else if (const vl_CContent* content = GetEngineContent(); content != nullptr && content->IsSource(removed)) {
        DetachSource(removed);
    }
    bdl_CComponent::NoteReference(removed);
}

vl_CContent* vl_CComponent::GetEngineContent() const { return dynamic_cast<vl_CContent*>(GetContent()); }

bool vl_CComponent::GetSourceReference(bdl_CComponentReference& reference) const
{
    const vl_CContent* content = GetEngineContent();
    const bdl_CComponentReference source = content == nullptr ? bdl_CComponentReference() : content->GetSourceComponent();
    reference.SetOwnerID(source.GetOwnerID());
    reference.SetComponentID(source.GetComponentID());
    return reference.GetOwnerID() != 0 && reference.GetComponentID() != 0;
}

void vl_CComponent::DetachSource(const bdl_CComponentReference& reference)
{
    vl_CContent* content = GetEngineContent();
    if (content == nullptr)
        return;
    // With sources A and B, detaching A runs the remove command and leaves B. The empty reference
    // that ClearSource passes matches neither, so the second command runs and empties the whole
    // list.
    if (content->AcceptsSeveralSources() && content->IsSource(reference))
        (new vl_CRemoveSrcComponentCmd(this, *content, reference))->Do(true);
    else
        (new vl_CSetSourceComponentCmd(this, *content, bdl_CComponentReference()))->Do(true);
}

void vl_CComponent::ClearSource()
{
    const vl_CContent* content = GetEngineContent();
    // Without a source no command is made, so the undo history gets no entry that changes nothing.
    if (content != nullptr && content->HasSource())
        DetachSource(bdl_CComponentReference());
}

bool vl_CComponent::SourceQuery() const
{
    const vl_CContent* content = GetEngineContent();
    return content != nullptr && content->QuerySources();
}

bool vl_CComponent::IsDerivedFrom(const bdl_CComponentReference& reference) const
{
    bdl_CComponentReference own;
    GetReference(own);
    if (own == reference)
        return true;
    const vl_CContent* content = GetEngineContent();
    // A file may hold a cycle of first sources: each content is visited once.
    std::set<const vl_CContent*> visited;
    // Only first sources are followed. If A reads B and B reads C, A asked about C compares B,
    // moves on to B's content, compares C and answers true. The insert fails on a content already
    // seen, which ends a cyclic chain with false.
    while (content != nullptr && content->HasSource() && visited.insert(content).second) {
        const bdl_CComponentReference& source = content->GetSourceComponent();
        // Compared before the lookup, so a source whose component can no longer be found is still
        // recognised.
        if (source == reference)
            return true;
        const bdl_CComponent* next = bdl_UContainerInterface::FindReferencedComponent(source);
        content = next == nullptr ? nullptr : dynamic_cast<const vl_CContent*>(next->GetContent());
    }
    return false;
}

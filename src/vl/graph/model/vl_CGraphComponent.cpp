#include "vl_CGraphComponent.h"

#include "bdl_CComponentContainer.h"
#include "bdl_MDocument.h"
#include "qel_CUndoHistory.h"
#include "qel_LStreamableClass.h"
#include "vl_CGraph.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphLayout.h"
#include "vl_CGraphLocalAttrInterface.h"

vl_CGraphComponent::vl_CGraphComponent(bdl_MComponentOwner* owner) : vl_CComponent(owner, kNameList) {}

vl_CGraphComponent::~vl_CGraphComponent()
{
    if (mContent != nullptr)
        StopListening(&mContent->GetGraph());
}

std::unique_ptr<bdl_CComponent> vl_CGraphComponent::Create(const bdl_CStorageSpec& storageSpec)
{
    auto component = std::make_unique<vl_CGraphComponent>(storageSpec.GetContainer());
    component->Initialize();
    return component;
}

const qel_MStreamable::CClassNode& vl_CGraphComponent::ClassNode()
{
    return qel_LStreamableClass<vl_CGraphComponent, vl_CComponent>::Instance();
}

std::unique_ptr<bdl_CContent> vl_CGraphComponent::MakeContent()
{
    return std::make_unique<vl_CGraphContent>(GetOwner());
}

void vl_CGraphComponent::Initialize()
{
    if (mContent != nullptr)
        StopListening(&mContent->GetGraph());
    vl_CComponent::Initialize();
    mLocalAttributes.reset();
    mContent = dynamic_cast<vl_CGraphContent*>(GetContent());
    if (mContent == nullptr)
        return;
    ListenTo(&mContent->GetGraph(), kNotifyGraphAdjustsItself);
    ListenTo(&mContent->GetGraph(), kNotifyGraphGrowsAxes);
    // Cases and values that an undo brings back find the axes as they were when those
    // cases and values were there: growing to them would leave the undone page with
    // bounds it never had, recorded nowhere. The content dies with the component.
    mContent->GetGraph().SetAxisGrowthGate([this] { return !GetUndoHistory().IsUndoing(); });
    mLocalAttributes = std::make_unique<vl_CGraphLocalAttrInterface>(*mContent);
}

void* vl_CGraphComponent::QueryInterface(qel_FourCC id)
{
    if (id == vl_CLocalAttributesInterface::kInterfaceID)
        return mLocalAttributes != nullptr ? static_cast<vl_CLocalAttributesInterface*>(mLocalAttributes.get()) : nullptr;
    return vl_CComponent::QueryInterface(id);
}

void vl_CGraphComponent::ContentDidJoin()
{
    vl_CComponent::ContentDidJoin();
    if (mContent == nullptr)
        return;
    vl_CGraphLayout& layout = mContent->GetLayout();
    for (vl_CGraph* graph : {&layout.GetGraph(), layout.GetResidualGraph()}) {
        if (graph != nullptr)
            graph->ClearAxisLinks();
    }
}

vl_CCaseDataNode* vl_CGraphComponent::GetInputNode() const
{
    return mContent != nullptr ? mContent->GetInputNode() : nullptr;
}

vl_CCaseDataNode* vl_CGraphComponent::GetSourceNode() const { return GetInputNode(); }

void vl_CGraphComponent::SetSourceDirect(const bdl_CComponentReference& reference)
{
    if (mContent != nullptr)
        mContent->SetSourceComponent(reference);
}

void vl_CGraphComponent::DetachSource(const bdl_CComponentReference& /*reference*/)
{
    if (mContent == nullptr)
        return;
    (new vl_CPreserveGraphStateCmd(this, *mContent))->Do(true);
    mContent->SetSourceComponent(bdl_CComponentReference());
}

vl_CCaseDataNode* vl_CGraphComponent::GetCasesNode() const { return GetOutputNode(); }

vl_CCaseDataNode* vl_CGraphComponent::GetOutputNode() const
{
    return mContent != nullptr ? mContent->GetOutputNode() : nullptr;
}

void vl_CGraphComponent::ReceiveNotification(qel_CNotification& notification)
{
    if (mContent == nullptr || notification.GetSender() != &mContent->GetGraph())
        return;
    if (notification.GetCode() == kNotifyGraphGrowsAxes) {
        // Axes that grow to data a command changed are part of that command: its undo
        // gives them back as they were. Growth outside any command (values a running
        // formula moves) is no step of its own.
        // A graph whose deletion a command keeps, still reading its cases, records nothing:
        // the command deletes it when it is discarded.
        auto* document = dynamic_cast<bdl_MDocument*>(GetOwner());
        if (document != nullptr && document->FindComponent(GetID()) == this && GetUndoHistory().IsBusy())
            (new vl_CPreserveGraphStateCmd(this, *mContent))->DoAsSideEffect(true);
        return;
    }
    if (notification.GetCode() != kNotifyGraphAdjustsItself)
        return;
    // The graph adjusts itself while the command that changed the data runs (the history
    // is busy then): the snapshot becomes a side effect of that command's record. Outside
    // any command it would wait for an unrelated next command, so it is a step of its own.
    auto* command = new vl_CPreserveGraphStateCmd(this, *mContent);
    if (GetUndoHistory().IsBusy())
        command->DoAsSideEffect(true);
    else
        command->Do(true);
}

vl_MAxisOwner* vl_CGraphComponent::GetGraphOfIndex(int32_t graphIndex)
{
    if (mContent == nullptr)
        return nullptr;
    if (graphIndex == 0)
        return &mContent->GetGraph();
    return mContent->GetLayout().GetResidualGraph();
}

/*
 * Connects the summary table's content to the component machinery of the document. The base class
 * asks the content afresh for its source and output nodes, while the derived class keeps a typed
 * pointer to the content and listens to the analysis inside its model. Initialize sets that
 * pointer, and until then detaching the source and receiving notifications do nothing. Both of
 * those paths save the model's state through the same undo command, so that attributes lost with
 * the source can come back.
 */
#include "vl_CMeasuresTableComponent.h"

#include "bdl_CComponentContainer.h"
#include "qel_CUndoHistory.h"
#include "qel_LStreamableClass.h"
#include "vl_CAppPreferences.h"
#include "vl_CMTModel.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CMeasuresTableContent.h"
#include "vl_CPreserveMTStateCmd.h"

const qel_MStreamable::CClassNode& vl_CAnalysisTableComponent::ClassNode()
{
    return qel_LStreamableClass<vl_CAnalysisTableComponent, vl_CComponent>::Instance();
}

vl_CAnalysisTableContent* vl_CAnalysisTableComponent::GetTableContent() const
{
    // Null when there is no content or when it is of another kind, so the callers below test the
    // result before using it.
    return dynamic_cast<vl_CAnalysisTableContent*>(GetContent());
}

vl_CCaseDataNode* vl_CAnalysisTableComponent::GetInputNode() const { return GetSourceNode(); }

vl_CCaseDataNode* vl_CAnalysisTableComponent::GetSourceNode() const
{
    const vl_CAnalysisTableContent* content = GetTableContent();
    return content == nullptr ? nullptr : content->GetSourceNode();
}

void vl_CAnalysisTableComponent::SetSourceDirect(const bdl_CComponentReference& reference)
{
    // Without content the reference is dropped and nothing is kept for later.
    if (vl_CAnalysisTableContent* content = GetTableContent(); content != nullptr)
        content->SetSourceComponent(reference);
}

vl_CCaseDataNode* vl_CAnalysisTableComponent::GetCasesNode() const { return GetOutputNode(); }

vl_CCaseDataNode* vl_CAnalysisTableComponent::GetOutputNode() const
{
    const vl_CAnalysisTableContent* content = GetTableContent();
    return content == nullptr ? nullptr : content->GetOutputNode();
}

vl_CMeasuresTableComponent::vl_CMeasuresTableComponent(bdl_MComponentOwner* owner)
    : vl_CAnalysisTableComponent(owner, kNameList)
{
}

vl_CMeasuresTableComponent::~vl_CMeasuresTableComponent()
{
    // The content still exists here, because the base that holds it is destroyed after this body
    // has run.
    if (mContent != nullptr && mContent->GetModel().GetAnalysis() != nullptr)
        StopListening(mContent->GetModel().GetAnalysis());
}

std::unique_ptr<bdl_CComponent> vl_CMeasuresTableComponent::Create(const bdl_CStorageSpec& storageSpec)
{
    auto component = std::make_unique<vl_CMeasuresTableComponent>(storageSpec.GetContainer());
    // Initialize is a step of its own because it makes the content through the virtual
    // MakeContent, which a base constructor could not dispatch to this class.
    component->Initialize();
    return component;
}

const qel_MStreamable::CClassNode& vl_CMeasuresTableComponent::ClassNode()
{
    return qel_LStreamableClass<vl_CMeasuresTableComponent, vl_CAnalysisTableComponent>::Instance();
}

std::unique_ptr<bdl_CContent> vl_CMeasuresTableComponent::MakeContent()
{
    return std::make_unique<vl_CMeasuresTableContent>(GetOwner(), &GetAppPreferences());
}

void vl_CMeasuresTableComponent::Initialize()
{
    // The old analysis is let go while mContent still names its content, since the base's
    // Initialize may replace it. The pointer is then read again and the new analysis is listened
    // to.
    if (mContent != nullptr && mContent->GetModel().GetAnalysis() != nullptr)
        StopListening(mContent->GetModel().GetAnalysis());
    vl_CAnalysisTableComponent::Initialize();
    mContent = dynamic_cast<vl_CMeasuresTableContent*>(GetContent());
    if (mContent != nullptr && mContent->GetModel().GetAnalysis() != nullptr)
        ListenTo(mContent->GetModel().GetAnalysis(), kNotifyAttributeWentMissing);
}

// The state has to be saved while the source is still set, because clearing the source can cost
// the table its attributes. Undo runs the other way: the source returns first, then the state that
// refers to it.
void vl_CMeasuresTableComponent::DetachSource(const bdl_CComponentReference&)
{
    if (mContent == nullptr)
        return;
    // The history takes both commands over; undoing the source's removal brings the
    // source and the table's attributes back.
    (new vl_CPreserveMTStateCmd(this, mContent->GetModel()))->Do(true);
    (new vl_CSetSourceComponentCmd(this, *mContent, bdl_CComponentReference()))->Do(true);
}

void vl_CMeasuresTableComponent::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() != kNotifyAttributeWentMissing || mContent == nullptr)
        return;
    // The attributes go missing while the command that removed them from the source runs
    // (the history is busy then): the saved state becomes a side effect of that
    // command's record. Outside any command it is a step of its own.
    auto* command = new vl_CPreserveMTStateCmd(this, mContent->GetModel());
    if (GetUndoHistory().IsBusy())
        command->DoAsSideEffect(true);
    else
        command->Do(true);
}

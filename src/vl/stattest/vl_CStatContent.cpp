#include "vl_CStatContent.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_LStreamableClass.h"
#include "vl_CAttributeFormat.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CLocalAttributesNode.h"
#include "vl_COperandThing.h"
#include "vl_CStatGraphHolder.h"
#include "vl_CStatInspectorState.h"
#include "vl_CStatModel.h"
#include "vl_CStatTestNode.h"

namespace {

constexpr qel_FourCC kAttributeDragKind = qel_FourChar("DCar");
constexpr qel_FourCC kTextKind = qel_FourChar("Qtxt");
// "Test of <1>" in list 843: the node's name until a test names it.
constexpr int32_t kTestNameItem = 20;

} // namespace

struct vl_CStatContent::SImpl {
    // Declared in the order of construction, so that the model, which listens to the
    // nodes, goes before them.
    std::unique_ptr<vl_CStatTestNode> node;
    std::unique_ptr<vl_CLocalAttributesNode> local;
    std::unique_ptr<vl_CStatModel> model;
    std::unique_ptr<vl_CStatGraphHolder> holder;
    bool addedLocalAttributes = false;

    ~SImpl()
    {
        model.reset();
        if (local)
            local->SetUpstream(nullptr);
        if (node)
            node->SetUpstream(nullptr);
    }
};

vl_CStatContent::vl_CStatContent(vl_MGlobalValueScope* scope, int32_t kind) : mImpl(std::make_unique<SImpl>())
{
    mImpl->node = std::make_unique<vl_CStatTestNode>(scope);
    mImpl->local = std::make_unique<vl_CLocalAttributesNode>();
    mImpl->model = std::make_unique<vl_CStatModel>(scope, kind);
    mImpl->holder = std::make_unique<vl_CStatGraphHolder>(this, mImpl->model.get());
    mImpl->local->SetUpstream(mImpl->node.get());
    mImpl->model->SetTestNode(mImpl->node.get());
    mImpl->model->SetSharedContext(scope, mImpl->local.get(), &mImpl->local->GetLocalStore());
    mImpl->node->SetNameIndex(kTestNameItem);
    SetInspectorState(std::make_unique<vl_CStatInspectorState>());
}

vl_CStatContent::~vl_CStatContent() = default;

const qel_MStreamable::CClassNode& vl_CStatContent::ClassNode()
{
    return qel_LStreamableClass<vl_CStatContent, vl_CContent>::Instance();
}

int32_t vl_CStatContent::GetLayerSize() const
{
    return mImpl->node->GetStreamedSize() + mImpl->model->GetStreamedSize() + mImpl->holder->GetRecordSize() +
           mImpl->local->GetStreamedSize();
}

void vl_CStatContent::WriteLayer(qel_CWriteStream& stream) const
{
    mImpl->node->Write(stream);
    mImpl->model->Write(stream);
    mImpl->holder->WriteRecord(stream);
    mImpl->local->Write(stream);
}

void vl_CStatContent::ReadLayer(qel_CReadStream& stream)
{
    mImpl->addedLocalAttributes = false;
    // A state read back over a live object (an undo) must not compute from the cases of
    // the source it had until now: the typed values read would be overwritten before
    // attaching connects the node to the source the state names.
    if (mImpl->node->GetUpstream() != nullptr)
        mImpl->node->SetUpstream(nullptr);
    mImpl->node->Read(stream);
    mImpl->model->Read(stream);
    mImpl->holder->ReadRecord(stream);
    mImpl->local->Read(stream);
    mImpl->addedLocalAttributes = mImpl->model->RebuildLocalAttributes();
}

vl_CStatModel& vl_CStatContent::GetModel() const
{
    return *mImpl->model;
}

vl_CStatTestNode& vl_CStatContent::GetTestNode() const
{
    return *mImpl->node;
}

vl_CLocalAttributesNode& vl_CStatContent::GetLocalAttributesNode() const
{
    return *mImpl->local;
}

vl_CStatGraphHolder& vl_CStatContent::GetGraphHolder() const
{
    return *mImpl->holder;
}

vl_CThing* vl_CStatContent::GetOperandThing() const
{
    return &mImpl->node->MakeOperandThing();
}

vl_CCaseDataNode* vl_CStatContent::GetUpstreamNode() const
{
    return mImpl->node->GetUpstream();
}

vl_CCaseDataNode* vl_CStatContent::GetCaseDataNode() const
{
    return mImpl->local.get();
}

vl_CCaseDataNode* vl_CStatContent::GetOutputNode() const
{
    return mImpl->local.get();
}

vl_CCaseDataNode* vl_CStatContent::GetInputNode() const
{
    return mImpl->node.get();
}

void vl_CStatContent::SourceChanged(const bdl_CComponentReference& /*oldSource*/,
                                    const bdl_CComponentReference& newSource)
{
    vl_CCaseDataNode* upstream = GetReferencedCaseDataNode(newSource);
    if (upstream != mImpl->node->GetUpstream())
        mImpl->node->SetUpstream(upstream);
}

void vl_CStatContent::AttachToDocument(const bdl_CStorageSpec& storageSpec)
{
    if (storageSpec.GetPurpose() == 1)
        vl_CContent::AttachToDocument(storageSpec);
    // The base reconnects only a content that keeps a source; a state without one (an undo
    // back to before the first drop) must let go of the node it read from.
    SourceChanged(bdl_CComponentReference(), GetSourceComponent());
    mImpl->model->AttachToDocument();
    if (mImpl->addedLocalAttributes)
        mImpl->local->BroadcastCaseDataChange(kNotifySourcesChanged, 0, 1);
}

namespace {

// The attributes the model has selected, as a drag or a copy carries them: each bound
// one with the content's source.
void SelectedAttributes(const vl_CStatModel& model, const bdl_CComponentReference& source,
                        vl_CAttributeFormat& format)
{
    int32_t count = model.GetSelectionCount();
    if (count == 0 && model.HasSelectableReference())
        count = 1;
    for (int32_t i = 0; i < count; ++i) {
        vl_CAttributeReference reference;
        model.GetSelectedReference(i, reference);
        if (reference.IsBound())
            format.AddEntry(source, reference);
    }
}

} // namespace

int32_t vl_CStatContent::GetSizeForStorage(const bdl_CStorageSpec& storageSpec) const
{
    if (storageSpec.GetKind() == bdl_CStorageSpec::kDocumentKind)
        return GetStreamedSize();
    return vl_CContent::GetSizeForStorage(storageSpec);
}

void vl_CStatContent::WriteForStorage(qel_CWriteStream& stream, const bdl_CStorageSpec& storageSpec) const
{
    const qel_FourCC kind = storageSpec.GetKind();
    if (kind == bdl_CStorageSpec::kDocumentKind) {
        Write(stream);
        return;
    }
    if (kind != kAttributeDragKind && kind != kTextKind)
        return;
    vl_CAttributeFormat format;
    SelectedAttributes(*mImpl->model, GetSourceComponent(), format);
    // A drag or copy without a bound attribute carries no attribute data at all.
    if (format.GetCount() == 0)
        return;
    if (kind == kAttributeDragKind)
        format.Write(stream);
    else
        format.WriteText(stream);
}

void vl_CStatContent::ReadForStorage(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec)
{
    if (storageSpec.GetKind() == bdl_CStorageSpec::kDocumentKind)
        Read(stream);
}

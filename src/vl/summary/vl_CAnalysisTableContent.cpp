/*
 * Lets an analysis table be stored, dragged and connected to its source through one owned filter
 * node. The layer methods hand straight over to that node, and the storage methods choose by kind
 * between the whole streamed object and a lighter drag or text form. SourceChanged and
 * DetachNodeSource move the node's upstream, which is what GetSourceNode reports.
 */
#include "vl_CAnalysisTableContent.h"

#include "qel_CComponentRefFormat.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_LStreamableClass.h"

vl_CAnalysisTableContent::vl_CAnalysisTableContent() : mNode(std::make_unique<vl_CMTNode>()) {}

// Disconnects while the node still exists, because members are destroyed only after this body has
// run.
vl_CAnalysisTableContent::~vl_CAnalysisTableContent() { mNode->SetUpstream(nullptr); }

const qel_MStreamable::CClassNode& vl_CAnalysisTableContent::ClassNode()
{
    return qel_LStreamableClass<vl_CAnalysisTableContent, vl_CContent>::Instance();
}

int32_t vl_CAnalysisTableContent::GetLayerSize() const { return mNode->GetStreamedSize(); }

void vl_CAnalysisTableContent::WriteLayer(qel_CWriteStream& stream) const { mNode->Write(stream); }

void vl_CAnalysisTableContent::ReadLayer(qel_CReadStream& stream) { mNode->Read(stream); }

int32_t vl_CAnalysisTableContent::GetSizeForStorage(const bdl_CStorageSpec& storageSpec) const
{
    // Must agree with the document branch of WriteForStorage, which writes exactly this streamed
    // object.
    if (storageSpec.GetKind() == bdl_CStorageSpec::kDocumentKind)
        return GetStreamedSize();
    return vl_CContent::GetSizeForStorage(storageSpec);
}

void vl_CAnalysisTableContent::WriteForStorage(qel_CWriteStream& stream, const bdl_CStorageSpec& storageSpec) const
{
    const qel_FourCC kind = storageSpec.GetKind();
    if (kind == bdl_CStorageSpec::kDocumentKind)
        Write(stream);
    else if (kind == kAttributeKind || kind == kTextKind)
        WriteAttributeData(kind, stream);
    else if (kind == kComponentKind)
        qel_CComponentRefFormat::ForWriting(GetComponentReference()).Write(stream);
}

void vl_CAnalysisTableContent::ReadForStorage(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec)
{
    // The drag and text kinds are write-only here, so for them the stream is not touched.
    if (storageSpec.GetKind() == bdl_CStorageSpec::kDocumentKind)
        Read(stream);
}

void vl_CAnalysisTableContent::AttachToDocument(const bdl_CStorageSpec& storageSpec)
{
    if (storageSpec.GetPurpose() != 1)
        return;
    vl_CContent::AttachToDocument(storageSpec);
}

vl_CCaseDataNode* vl_CAnalysisTableContent::GetCaseDataNode() const { return mNode.get(); }

vl_CCaseDataNode* vl_CAnalysisTableContent::GetOutputNode() const { return mNode.get(); }

vl_CCaseDataNode* vl_CAnalysisTableContent::GetInputNode() const { return mNode.get(); }

vl_CCaseDataNode* vl_CAnalysisTableContent::GetSourceNode() const { return mNode->GetUpstream(); }

void vl_CAnalysisTableContent::SourceChanged(const bdl_CComponentReference&, const bdl_CComponentReference& newSource)
{
    // The old reference is not needed, since the node has a single upstream and setting the new
    // one replaces it.
    mNode->SetUpstream(GetReferencedCaseDataNode(newSource));
}

void vl_CAnalysisTableContent::DetachNodeSource() { mNode->DetachSource(); }

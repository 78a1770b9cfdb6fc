/*
 * Keeps a summary table's model in step with the node that feeds it. The constructor gives the
 * model its analysis and then the node, and a later source change passes through the base before
 * the model hears of it. Streaming is left to the model, whose reading is completed only when the
 * content is attached to its document.
 */
#include "vl_CMeasuresTableContent.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_LStreamableClass.h"
#include "vl_CAttributeFormat.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CMTModel.h"
#include "vl_CMTSharedLayout.h"

vl_CMeasuresTableContent::vl_CMeasuresTableContent(const void* document, qel_MNotifier* preferences)
    : mModel(std::make_unique<vl_CMTModel>(document, true, preferences))
{
    mModel->AttachAnalysis();
    mModel->SetCaseDataNode(&GetNode());
}

vl_CMeasuresTableContent::~vl_CMeasuresTableContent()
{
    // The model goes before the node it listens to.
    mModel.reset();
}

const qel_MStreamable::CClassNode& vl_CMeasuresTableContent::ClassNode()
{
    return qel_LStreamableClass<vl_CMeasuresTableContent, vl_CAnalysisTableContent>::Instance();
}

int32_t vl_CMeasuresTableContent::GetLayerSize() const { return mModel->GetStreamedSize(); }

void vl_CMeasuresTableContent::WriteLayer(qel_CWriteStream& stream) const { mModel->Write(stream); }

void vl_CMeasuresTableContent::ReadLayer(qel_CReadStream& stream) { mModel->Read(stream); }

void vl_CMeasuresTableContent::SourceChanged(const bdl_CComponentReference& oldSource,
                                             const bdl_CComponentReference& newSource)
{
    // The base reconnects the node first, so that the model finds the new source when it is told
    // to look at the node again.
    vl_CAnalysisTableContent::SourceChanged(oldSource, newSource);
    mModel->SourceNodeChanged(&GetNode());
}

void vl_CMeasuresTableContent::AttachToDocument(const bdl_CStorageSpec& storageSpec)
{
    vl_CAnalysisTableContent::AttachToDocument(storageSpec);
    // ReadLayer only loads the streamed model; FinishRead waits for this call, after the base has
    // attached the content. Other purposes have nothing to finish.
    if (storageSpec.GetPurpose() == 1)
        mModel->FinishRead();
}

void vl_CMeasuresTableContent::WriteAttributeData(qel_FourCC kind, qel_CWriteStream& stream) const
{
    vl_CAttributeReference attribute;
    mModel->GetSharedLayout().GetSelectedAttributeReference(attribute);
    const vl_CCaseDataNode* source = GetSourceNode();
    // An attribute still unbound means that nothing is selected. A selected attribute that the
    // source does not have is left out as well, and in both cases the stream stays untouched.
    if (!attribute.IsBound() || source == nullptr || !source->HasCaseAttribute(attribute))
        return;
    vl_CAttributeFormat format;
    format.AddEntry(GetSourceComponent(), attribute);
    if (kind == kAttributeKind)
        format.Write(stream);
    else
        format.WriteText(stream);
}

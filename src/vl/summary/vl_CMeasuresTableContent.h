// vl_CMeasuresTableContent: the content of a summary table: its model on the table's node.
#pragma once

#include "vl_CAnalysisTableContent.h"

#include <memory>

class vl_CMTModel;

// Owns the summary-table model (drop prompts on), which reads the table's node; the model
// is made with its analysis and attached to the node by the constructor. Layer 'MTcn': the
// model as a nested object ('MTmd'). A source change reconnects the node and then the
// model; attaching to a document (purpose 1) lets the model finish reading. The document
// context is borrowed and handed to the analysis. Main thread only.
class vl_CMeasuresTableContent : public vl_CAnalysisTableContent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MTcn");

    // preferences (borrowed, may be null): the notifier whose 'apch' refits the table.
    explicit vl_CMeasuresTableContent(const void* document, qel_MNotifier* preferences = nullptr);
    ~vl_CMeasuresTableContent() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

    void SourceChanged(const bdl_CComponentReference& oldSource, const bdl_CComponentReference& newSource) override;
    void AttachToDocument(const bdl_CStorageSpec& storageSpec) override;
    // The selected header attribute, named with the content's first source, when the
    // source node knows it: the attribute format for 'DCar', its names for any other
    // kind; nothing otherwise.
    void WriteAttributeData(qel_FourCC kind, qel_CWriteStream& stream) const override;

    vl_CMTModel& GetModel() const { return *mModel; }

private:
    std::unique_ptr<vl_CMTModel> mModel;
};

// vl_CMTNode and vl_CAnalysisTableContent: the filter node through which an analysis
// table reads its source collection, and the content every analysis table shares.
#pragma once

#include "qel_MNotifier.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CEngineContent.h"

#include <memory>

// The table's filter on its source's output node: it streams as a case-data filter (so
// the table's filter formula is saved with it) and can let go of its source.
class vl_CMTNode : public vl_CCaseDataFilter {
public:
    // Stops listening to the current source node and forgets it.
    void DetachSource() { SetUpstream(nullptr); }
};

// Owns the table's vl_CMTNode; the source component is named by reference (vl_CContent).
// Document storage ('Qdoc') writes and reads the whole content; an attribute drag ('DCar')
// or text ('Qtxt') writes the selected header attribute (WriteAttributeData); a component
// drag ('DCel') the component's reference; any other kind nothing. Layer 'ATCn': the node
// as a nested object. Posts nothing itself; derived contents batch their changes on it.
// Main thread only.
class vl_CAnalysisTableContent : public vl_CContent, public qel_MNotifier {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("ATCn");
    static constexpr qel_FourCC kAttributeKind = qel_FourChar("DCar");
    static constexpr qel_FourCC kTextKind = qel_FourChar("Qtxt");
    static constexpr qel_FourCC kComponentKind = qel_FourChar("DCel");

    vl_CAnalysisTableContent();
    ~vl_CAnalysisTableContent() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

    int32_t GetSizeForStorage(const bdl_CStorageSpec& storageSpec) const override;
    void WriteForStorage(qel_CWriteStream& stream, const bdl_CStorageSpec& storageSpec) const override;
    void ReadForStorage(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec) override;
    // Only for purpose 1 (a document read or a snapshot): the base's validation and
    // reconnection of the sources.
    void AttachToDocument(const bdl_CStorageSpec& storageSpec) override;

    // All three the table's node: a source that reads from the table is circular.
    vl_CCaseDataNode* GetCaseDataNode() const override;
    vl_CCaseDataNode* GetOutputNode() const override;
    vl_CCaseDataNode* GetInputNode() const override;
    // The node's upstream node (the source component's output), or null.
    vl_CCaseDataNode* GetSourceNode() const;
    // The node reads from the node the new source offers (none for an empty reference).
    void SourceChanged(const bdl_CComponentReference& oldSource, const bdl_CComponentReference& newSource) override;

    // The selected attribute as an attribute drag ('DCar') or as its name (any other
    // kind); nothing when no attribute is selected.
    virtual void WriteAttributeData(qel_FourCC kind, qel_CWriteStream& stream) const = 0;
    void DetachNodeSource();
    vl_CMTNode& GetNode() const { return *mNode; }

private:
    std::unique_ptr<vl_CMTNode> mNode;
};

// vl_CTableContent: the content of a case table component: the table's model and its own
// filter and sorter nodes between the source component and the model.
#pragma once

#include "qel_CString.h"
#include "vl_CEngineContent.h"

#include <cstdint>
#include <memory>

class qel_MNotifier;
class vl_CCaseDataFilter;
class vl_CCaseDataSorter;
class vl_CCaseTableModel;

// Owns the model, the filter node and the sorter node. The cases flow from the source
// component's output node through the filter node and the sorter node into the model; the
// sorter node is also the content's output node, so a graph or another table that takes
// a case table as its source sees the cases filtered and in the table's order. The source
// component itself is never owned: the content names it by reference (vl_CContent).
//
// Layer 'TbCn': four layered objects in this order: the model, the filter node, the sorter
// node and the first source reference (the empty reference without a source); the layer's
// size is the sum of their sizes. A document that names its source only here still opens
// with it: the reference is taken when the 'VlCn' layer gave the content no source.
// Main thread only.
class vl_CTableContent : public vl_CContent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TbCn");

    // globalValues (borrowed, may be null) is the document's global-value scope, which the
    // model listens to. A failure while building deletes what was made and passes on.
    explicit vl_CTableContent(qel_MNotifier* globalValues = nullptr);
    ~vl_CTableContent() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

    // Document storage ('Qdoc') writes and reads the whole content. Text storage ('Qtxt')
    // writes the names of the selected attributes in column order, joined by commas (no
    // bytes when no attribute is selected); it is never read back. Other kinds carry
    // nothing of the content.
    int32_t GetSizeForStorage(const bdl_CStorageSpec& storageSpec) const override;
    void WriteForStorage(qel_CWriteStream& stream, const bdl_CStorageSpec& storageSpec) const override;
    void ReadForStorage(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec) override;
    // Only for a document read or a snapshot (purpose 1): the base's source validation and
    // reconnection, then the model's (it re-measures, or empties the tables without a node).
    void AttachToDocument(const bdl_CStorageSpec& storageSpec) override;

    // Both the sorter node.
    vl_CCaseDataNode* GetCaseDataNode() const override;
    vl_CCaseDataNode* GetOutputNode() const override;
    // The filter node: a source that reads from this table is refused as circular.
    vl_CCaseDataNode* GetInputNode() const override;
    // The filter node's upstream node (the source component's output node), or null.
    vl_CCaseDataNode* GetSourceNode() const;
    // The filter node reads from the case-data node the new source offers (null when the
    // reference names nothing: the table then shows only its empty header).
    void SourceChanged(const bdl_CComponentReference& oldSource, const bdl_CComponentReference& newSource) override;

    // A component dropped on the table becomes its source through an undoable command of
    // the target (the table's command owner), when CanUseSource allows it. A refusal with
    // a text shows the text in a note alert; one without refuses silently. Answers whether
    // the source changed.
    bool DropDataSource(qel_MCommandOwner* target, const bdl_CComponentReference& source);

    vl_CCaseTableModel& GetModel() const { return *mModel; }
    vl_CCaseDataFilter& GetFilterNode() const { return *mFilter; }
    vl_CCaseDataSorter& GetSorterNode() const { return *mSorter; }

    // The status line text "Cases: <1>    Selected: <2>    Attributes: <3>    Selected: <4>
    // Hidden: <5>" filled with the filter node's case and selected-case counts (0 both when
    // the table has no source of cases), the visible attributes, the selected attributes
    // (0 unless attributes are selected) and the hidden attributes.
    qel_CString GetStatusLineText() const;
    // The pop-up menu for the table's selection mode: 2817 for none or cells, 2819 for
    // cases, 2818 for attributes; 0 (no menu) for any other mode.
    int16_t GetContextMenuID() const;

private:
    // Declared in the order of construction: destroyed sorter first, then filter, then model.
    std::unique_ptr<vl_CCaseTableModel> mModel;
    std::unique_ptr<vl_CCaseDataFilter> mFilter;
    std::unique_ptr<vl_CCaseDataSorter> mSorter;
};

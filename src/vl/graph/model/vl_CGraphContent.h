// vl_CGraphContent: what a graph component computes from (its filter, its stacked-attributes
// node and the graph layout), and vl_CPreserveGraphStateCmd, the undoable snapshot of it.
#pragma once

#include "qel_CStreamedObjectCommand.h"
#include "qel_MNotifier.h"
#include "vl_CEngineContent.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>

class qel_CWriteStream;
class vl_CCaseDataFilter;
class vl_CGraph;
class vl_CGraphLayout;
class vl_CStackedAttributesNode;

// Codes of the graph content.
inline constexpr qel_FourCC kNotifyGraphStateRestored = qel_FourChar("grst");
inline constexpr qel_FourCC kNotifyShowObjectPanel = qel_FourChar("GObS");
inline constexpr qel_FourCC kNotifyShowCasesPanel = qel_FourChar("GCsS");

// The content of a graph component. Owns, for its whole life, the graph's own filter (its
// upstream node is the output node of the source component), the stacked-attributes node
// that reads from the filter and that every graph model and plot reads through, and the
// graph layout built on the document context and that node (which owns the graphs). The
// document context is borrowed and outlives the content.
//
// Owns an object inspector state (vl_CObjInspectorState, made with the content; the
// 'VlCn' layer carries it). Listens to the layout for 'GObS' and 'GCsS' and asks that
// state to show the object panel 'ObPn' or the cases panel 'CsPn'.
//
// Layer 'GrCn', after 'VlCn': the filter as a layered object; the main graph as a layered
// object; a byte 1 when the layout has a residual graph, then that graph, or 0; the first
// source reference (a layered 'CmRf', the empty reference without a source); the layout as
// a layered object ('GrLy', which holds the main graph again: its copy is the one in
// effect after reading); the stacked-attributes node as a layered object. Reading makes
// the residual graph before reading into it when the layout has none; the reference read
// becomes the only source when the content has none yet and it is not empty. Each part
// is read inside the layer's limit, so a layer cut short throws qel_XFormatError.
// Main thread only.
class vl_CGraphContent : public vl_CContent, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("GrCn");
    // The texts of the content (string list 714).
    static constexpr int16_t kTextList = vl_UResourceIDs::kGraphAxisNamesList;
    static constexpr int32_t kPlotWordIndex = 34;

    explicit vl_CGraphContent(const void* context);
    ~vl_CGraphContent() override;
    vl_CGraphContent(const vl_CGraphContent&) = delete;
    vl_CGraphContent& operator=(const vl_CGraphContent&) = delete;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const;

    // Only for a storage purpose of 1 (a document file or a snapshot): the inherited
    // attach, then the layout's refresh, then the node binds its stacked attributes again.
    void AttachToDocument(const bdl_CStorageSpec& storageSpec) override;
    // The content leaves the page: every axis of both graphs announces 'axbr' and leaves
    // its links.
    void WillRemove() override;
    // The content comes back (a removal undone): it takes back the state it left with.
    void DidAdd() override;
    // Both the filter.
    vl_CCaseDataNode* GetCaseDataNode() const override;
    vl_CCaseDataNode* GetOutputNode() const override;
    // The filter's upstream node: the source component's output, or null.
    vl_CCaseDataNode* GetInputNode() const override;
    // The layout's operand thing: the graph's properties, as the inspector shows them.
    vl_CThing* GetOperandThing() const override;
    // Takes the new source's output node as the filter's upstream node (when it differs);
    // when that node is connected to a collection the layout rebinds both graphs.
    void SourceChanged(const bdl_CComponentReference& oldSource, const bdl_CComponentReference& newSource) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    vl_CCaseDataFilter& GetFilter() const;
    vl_CStackedAttributesNode& GetStackedNode() const;
    vl_CGraphLayout& GetLayout() const;
    vl_CGraph& GetGraph() const;
    const void* GetContext() const;
    // "Plot".
    void GetPlotWord(qel_CString& word) const;
    // The attribute format of a drag off the axis (0 horizontal, 1 vertical, 2 legend):
    // a reference to this graph's component and the bound attributes the main graph places
    // there, written in binary for 'DCar' and as text for any other kind.
    void WriteAxisAttributes(qel_FourCC formatKind, qel_CWriteStream& stream, int32_t axisIndex) const;

    // After an undo or redo has put back a snapshot of the content: both graphs refresh
    // (without rescaling) and take their nominal engines, the content attaches to its
    // document again, the layout announces 'grst', and the input node (when there is one)
    // announces 'Talc' so that what shows its attributes catches up.
    void AfterRestore();

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

// The undoable snapshot of a graph content's whole streamed state: made before a change
// through the graph models, so that the change undoes in one step. Undo and redo swap the
// saved state with the current one and then run the content's AfterRestore. With a list
// id other than 0 the Undo and Redo texts come from that list. The content is not owned
// and outlives the command.
class vl_CPreserveGraphStateCmd : public qel_CStreamedObjectCommand {
public:
    vl_CPreserveGraphStateCmd(qel_MCommandOwner* target, vl_CGraphContent& content, int16_t listId = 0,
                              int32_t undoIndex = 0, int32_t redoIndex = 0);
    void AfterSwap() override;

private:
    vl_CGraphContent& mContent;
};

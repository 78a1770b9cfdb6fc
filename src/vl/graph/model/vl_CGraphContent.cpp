/*
 * Joins a graph to its cases in a chain: the source's node feeds the filter, the filter feeds the
 * stacked-attributes node, and the layout with its graphs works on that node. The same parts are
 * written and read in one fixed order, and undo snapshots rest on that streamed form:
 * vl_CPreserveGraphStateCmd holds it, and after a swap AfterRestore brings graphs and bindings up
 * to date. WillRemove and DidAdd use such a snapshot to carry the content across a removal from
 * the page.
 */
#include "vl_CGraphContent.h"

#include "vl_COperandThing.h"

#include "qel_CReadStream.h"
#include "qel_UStringLists.h"
#include "qel_CWriteStream.h"
#include "qel_LStreamableClass.h"
#include "qel_CUndoAction.h"
#include "vl_CAttributeFormat.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CGraph.h"
#include "vl_CGraphLayout.h"
#include "vl_CInspectorState.h"
#include "vl_CObjInspectorState.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_CThingNotification.h"

namespace {
constexpr qel_FourCC kObjectPanel = qel_FourChar("ObPn");
constexpr qel_FourCC kCasesPanel = qel_FourChar("CsPn");
constexpr qel_FourCC kAttributeDragFormat = qel_FourChar("DCar");
}  // namespace

struct vl_CGraphContent::SImpl {
    explicit SImpl(const void* documentContext) : context(documentContext) {}

    const void* context;
    // Declared in the order they are built: the layout borrows the node, the node reads
    // from the filter, so they are destroyed layout first.
    vl_CCaseDataFilter filter;
    vl_CStackedAttributesNode stackedNode;
    std::unique_ptr<vl_CGraphLayout> layout;
    // The content as it left the page, while a command that removed it keeps it.
    std::unique_ptr<vl_CPreserveGraphStateCmd> removed;
};

vl_CGraphContent::vl_CGraphContent(const void* context) : mImpl(std::make_unique<SImpl>(context))
{
    // The filter is joined to the node before the layout is made, so the layout is built on a
    // chain that is already complete up to the filter.
    mImpl->stackedNode.SetUpstream(&mImpl->filter);
    mImpl->layout = std::make_unique<vl_CGraphLayout>(context, &mImpl->stackedNode);
    SetInspectorState(std::make_unique<vl_CObjInspectorState>());
    ListenTo(mImpl->layout.get(), kNotifyShowObjectPanel);
    ListenTo(mImpl->layout.get(), kNotifyShowCasesPanel);
}

vl_CGraphContent::~vl_CGraphContent()
{
    // The layout is the sender listened to, so listening has to end while it still exists.
    StopListening(mImpl->layout.get());
    mImpl->layout.reset();
}

const qel_MStreamable::CClassNode& vl_CGraphContent::ClassNode()
{
    return qel_LStreamableClass<vl_CGraphContent, vl_CContent>::Instance();
}

// Has to add up exactly the parts WriteLayer writes, under the same condition for the residual
// graph; the 1 is the flag that tells whether one follows. A part added to one method must be
// added to the other and to ReadLayer.
int32_t vl_CGraphContent::GetLayerSize() const
{
    const vl_CGraphLayout& layout = *mImpl->layout;
    int32_t size = mImpl->filter.GetStreamedSize() + layout.GetGraph().GetStreamedSize() + 1;
    if (layout.HasResidualGraph())
        size += layout.GetResidualGraph()->GetStreamedSize();
    size += GetSourceComponent().GetStreamedSize();
    size += layout.GetStreamedSize();
    size += mImpl->stackedNode.GetStreamedSize();
    return size;
}

void vl_CGraphContent::WriteLayer(qel_CWriteStream& stream) const
{
    const vl_CGraphLayout& layout = *mImpl->layout;
    mImpl->filter.Write(stream);
    layout.GetGraph().Write(stream);
    // The flag goes ahead of the residual graph because the reader cannot otherwise tell whether
    // the next bytes are that graph or the source reference.
    stream.WriteBool(layout.HasResidualGraph());
    if (layout.HasResidualGraph())
        layout.GetResidualGraph()->Write(stream);
    GetSourceComponent().Write(stream);
    layout.Write(stream);
    mImpl->stackedNode.Write(stream);
}

void vl_CGraphContent::ReadLayer(qel_CReadStream& stream)
{
    vl_CGraphLayout& layout = *mImpl->layout;
    mImpl->filter.Read(stream);
    layout.GetGraph().Read(stream);
    if (stream.ReadBool()) {
        // A layout that already has a residual graph, as when a snapshot is read back into a live
        // content, reads into the existing one rather than making another.
        if (!layout.HasResidualGraph())
            layout.CreateResidualGraph();
        layout.GetResidualGraph()->Read(stream);
    }
    ReadSourceReference(stream);
    // Read after both graphs, so the residual graph already exists when the layout takes in its
    // own state.
    layout.Read(stream);
    mImpl->stackedNode.Read(stream);
}

void vl_CGraphContent::AttachToDocument(const bdl_CStorageSpec& storageSpec)
{
    // For any other purpose nothing happens at all, not even the inherited attachment.
    // AfterRestore passes 1 itself to get through here.
    if (storageSpec.GetPurpose() != 1)
        return;
    vl_CContent::AttachToDocument(storageSpec);
    mImpl->layout->Refresh();
    mImpl->stackedNode.RebindStackedAttributes();
}

void vl_CGraphContent::WillRemove()
{
    // The links are broken before the snapshot below is made, so the state it keeps is that of a
    // graph already unlinked.
    mImpl->layout->BreakAxisLinks();
    // Away from the page the graph still follows its cases: what the commands made after
    // its removal change would be on it when the removal is undone, though those commands
    // were undone first. It comes back as it left. A graph whose source left before it (in
    // the same deletion) follows nothing, and its state written now would name no source.
    mImpl->removed.reset();
    if (HasSource() && GetReferencedContent(GetSourceComponent()) != nullptr)
        mImpl->removed = std::make_unique<vl_CPreserveGraphStateCmd>(nullptr, *this);
}

void vl_CGraphContent::DidAdd()
{
    vl_CContent::DidAdd();
    // The snapshot is moved out first, so it serves once and the member is already empty while
    // UndoIt runs. Content added for the first time, or removed without a usable source, has no
    // snapshot and stays as it is.
    if (std::unique_ptr<vl_CPreserveGraphStateCmd> removed = std::move(mImpl->removed))
        removed->UndoIt();
}

vl_CCaseDataNode* vl_CGraphContent::GetCaseDataNode() const { return &mImpl->filter; }

vl_CCaseDataNode* vl_CGraphContent::GetOutputNode() const { return &mImpl->filter; }

// The filter's upstream is the source's node, so this is null while the graph has no source.
vl_CCaseDataNode* vl_CGraphContent::GetInputNode() const { return mImpl->filter.GetUpstream(); }

void vl_CGraphContent::SourceChanged(const bdl_CComponentReference& /*oldSource*/,
                                     const bdl_CComponentReference& newSource)
{
    vl_CCaseDataNode* node = GetReferencedCaseDataNode(newSource);
    // An unchanged node is not set again, but the graphs below are still rebound if it is
    // connected. A null node clears the filter's upstream and leaves the graphs without a rebind
    // here.
    if (node != mImpl->filter.GetUpstream())
        mImpl->filter.SetUpstream(node);
    if (node != nullptr && node->IsConnected())
        mImpl->layout->RebindGraphs();
}

void vl_CGraphContent::ReceiveNotification(qel_CNotification& notification)
{
    vl_CInspectorState* state = GetInspectorState();
    if (state == nullptr)
        return;
    if (notification.GetCode() == kNotifyShowCasesPanel)
        state->SetCurrentPanel(kCasesPanel);
    else if (notification.GetCode() == kNotifyShowObjectPanel)
        state->SetCurrentPanel(kObjectPanel);
}

vl_CCaseDataFilter& vl_CGraphContent::GetFilter() const { return mImpl->filter; }

vl_CStackedAttributesNode& vl_CGraphContent::GetStackedNode() const { return mImpl->stackedNode; }

vl_CGraphLayout& vl_CGraphContent::GetLayout() const { return *mImpl->layout; }

vl_CThing* vl_CGraphContent::GetOperandThing() const { return &mImpl->layout->GetOperandThing(); }

vl_CGraph& vl_CGraphContent::GetGraph() const { return mImpl->layout->GetGraph(); }

const void* vl_CGraphContent::GetContext() const { return mImpl->context; }

void vl_CGraphContent::GetPlotWord(qel_CString& word) const
{
    qel_CStringListReader reader = OpenStringListReader(kTextList);
    TryReadStringListItem(reader, kPlotWordIndex, word);
}

// Only the main graph's axis is read, in position order, and unbound attributes are left out:
// three attributes with the second unbound give two entries. Any format kind other than the drag
// format is written as text.
void vl_CGraphContent::WriteAxisAttributes(qel_FourCC formatKind, qel_CWriteStream& stream, int32_t axisIndex) const
{
    vl_CAttributeFormat format;
    const vl_CGraph& graph = GetGraph();
    const int32_t count = graph.GetAttributeCount(axisIndex);
    for (int32_t position = 0; position < count; ++position) {
        vl_CAttributeReference attribute;
        graph.GetAttributeAt(axisIndex, position, attribute);
        if (attribute.IsBound())
            format.AddEntry(GetComponentReference(), attribute);
    }
    if (formatKind == kAttributeDragFormat)
        format.Write(stream);
    else
        format.WriteText(stream);
}

// Runs once the streamed state has been replaced. The graphs are refreshed first, then attaching
// refreshes the layout and rebinds the stacked attributes, and only then are listeners told, so
// they find the graph already settled.
void vl_CGraphContent::AfterRestore()
{
    vl_CGraphLayout& layout = *mImpl->layout;
    for (vl_CGraph* graph : {&layout.GetGraph(), layout.GetResidualGraph()}) {
        if (graph == nullptr)
            continue;
        graph->Refresh(false, false);
        graph->SetAxisNominalEngines();
    }
    AttachToDocument(bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind));
    layout.Notify(kNotifyGraphStateRestored);
    // This notice goes out from the source's node rather than the content's own filter; a graph
    // without a source has nowhere to send it.
    if (vl_CCaseDataNode* input = GetInputNode(); input != nullptr) {
        vl_CThingNotification notification(kNotifyAttributeOrder);
        input->Broadcast(notification);
    }
}

// ---- vl_CPreserveGraphStateCmd

vl_CPreserveGraphStateCmd::vl_CPreserveGraphStateCmd(qel_MCommandOwner* target, vl_CGraphContent& content,
                                                     int16_t listId, int32_t undoIndex, int32_t redoIndex)
    : qel_CStreamedObjectCommand(content, target, kUndoSingleAction, true, true), mContent(content)
{
    // List 0 means the command sets no undo and redo texts of its own.
    if (listId != 0)
        SetUndoRedoNames(listId, undoIndex, redoIndex);
}

// Reading the state back does not by itself refresh graphs or tell listeners, so the swap ends
// here; the UndoIt called by DidAdd relies on this too.
void vl_CPreserveGraphStateCmd::AfterSwap() { mContent.AfterRestore(); }

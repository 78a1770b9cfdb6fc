#include "vl_CGraphContent.h"

#include "qel_CCommand.h"
#include "qel_CUndoHistory.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "vl_CAttributePlacement.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CDataElement.h"
#include "vl_CGraph.h"
#include "vl_CGraphLayout.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_GraphComponentTestSupport.h"
#include "vl_NotificationRecorder.h"
#include "vl_CInspectorState.h"
#include "vl_CObjInspectorState.h"
#include "qel_CDequeSink.h"
#include "qel_CWriteStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The first attribute the main graph places on the axis, by name ("" for none).
std::string FirstOn(const vl_CGraph& graph, int32_t axisIndex)
{
    vl_CAttributeReference reference;
    graph.GetFirstPlacedAttribute(axisIndex, reference);
    return reference.GetName().c_str();
}

// A content object of the graph: the empty 'QCnt' layer, the 'VlCn' layer (no source, no
// inspector state, no further sources) and the 'GrCn' body given.
qel_Bytes GraphContentObject(const qel_Bytes& body)
{
    // The content's object inspector state as it is made: its 'InSt' layer holds the panel
    // index 0, the four undefined (NaN) window bounds, closed, no panel (0xFFFFFFFF) and no
    // panel bytes (the end mark); its 'CsIn' and 'ObIn' layers are empty.
    vl_CByteBuilder bounds;
    for (int i = 0; i < 4; ++i)
        bounds.U16(0x7FF8).U16(0).U16(0).U16(0);
    const qel_Bytes state = vl_CByteBuilder()
                                .U16(0)
                                .U16(3)
                                .Tag("InSt")
                                .U16(45)
                                .Tag("CsIn")
                                .U16(0)
                                .Tag("ObIn")
                                .U16(0)
                                .U16(0).U16(0)  // panel index
                                .Add(bounds.Get())
                                .U8(0)                    // not open
                                .U16(0xFFFF).U16(0xFFFF)  // no panel
                                .U16(0xFFFF).U16(0xFFFF)  // end of the panel bytes
                                .Get();
    const qel_Bytes engineLayer =
        vl_CByteBuilder().Add(qel_WrittenBytes(bdl_CComponentReference())).U8(1).Add(state).U16(0).Get();
    EXPECT_LT(body.size(), 0xFFFFu);
    return vl_CByteBuilder()
        .U16(0)
        .U16(3)
        .Tag("QCnt")
        .U16(0)
        .Tag("VlCn")
        .U16(static_cast<uint16_t>(engineLayer.size()))
        .Tag("GrCn")
        .U16(static_cast<uint16_t>(body.size()))
        .Add(engineLayer)
        .Add(body)
        .Get();
}

// A command that runs a change of the test's while the history is busy.
class CChangeCommand : public qel_CCommand {
public:
    CChangeCommand(qel_MCommandOwner* target, std::function<void()> change)
        : qel_CCommand(target, kUndoSingleAction, true, true), mChange(std::move(change))
    {
    }
    void DoIt() override { mChange(); }

private:
    std::function<void()> mChange;
};

// A command that sets case 0 of an attribute to a number, and back on undo.
class CSetNumberCommand : public qel_CCommand {
public:
    CSetNumberCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node, vl_CAttributeReference attribute, double x)
        : qel_CCommand(target, kUndoSingleAction, true, true), mNode(node), mAttribute(std::move(attribute)), mNew(x),
          mOld(node.GetNumber(0, mAttribute))
    {
    }
    void DoIt() override { Set(mNew); }
    void UndoIt() override { Set(mOld); }
    void RedoIt() override { Set(mNew); }

private:
    void Set(double x)
    {
        vl_CDataElement value;
        value.SetReal(x);
        mNode.SetValue(0, mAttribute, value);
    }
    vl_CCaseDataNode& mNode;
    vl_CAttributeReference mAttribute;
    double mNew;
    double mOld;
};

class VlGraphContent : public vl_CGraphDocumentTest {};

}  // namespace

// Golden bytes: the seven parts of the layer in order, each the part's own layered object,
// with and without a residual graph.
TEST_F(VlGraphContent, WritesFilterGraphsSourceLayoutAndNodeInOrder)
{
    vl_CGraphContent& content = Content();
    const vl_CGraphLayout& layout = content.GetLayout();
    const qel_Bytes emptyReference = qel_WrittenBytes(bdl_CComponentReference());
    EXPECT_EQ(qel_WrittenBytes(content), GraphContentObject(vl_CByteBuilder()
                                                                .Add(qel_WrittenBytes(content.GetFilter()))
                                                                .Add(qel_WrittenBytes(layout.GetGraph()))
                                                                .U8(0)  // no residual graph
                                                                .Add(emptyReference)
                                                                .Add(qel_WrittenBytes(layout))
                                                                .Add(qel_WrittenBytes(content.GetStackedNode()))
                                                                .Get()));

    content.GetLayout().CreateResidualGraph();
    ASSERT_TRUE(layout.HasResidualGraph());
    EXPECT_EQ(qel_WrittenBytes(content), GraphContentObject(vl_CByteBuilder()
                                                                .Add(qel_WrittenBytes(content.GetFilter()))
                                                                .Add(qel_WrittenBytes(layout.GetGraph()))
                                                                .U8(1)
                                                                .Add(qel_WrittenBytes(*layout.GetResidualGraph()))
                                                                .Add(emptyReference)
                                                                .Add(qel_WrittenBytes(layout))
                                                                .Add(qel_WrittenBytes(content.GetStackedNode()))
                                                                .Get()));
}

// A graph on a source, with x on the horizontal axis and the filter on, read back into a
// new graph of the same document: once attached it has the source again, reads its cases
// and shows x; the bytes it writes are those it read.
TEST_F(VlGraphContent, ReadsBackItsSourcePlacementAndFilter)
{
    mGraph->SetSourceDirect(Ref(*mCases));
    Content().GetGraph().PlaceAttribute(X(), 0, vl_CGraph::kModeNumeric, false, false);
    Content().GetFilter().SetFilterOn(true);
    const qel_Bytes bytes = qel_WrittenBytes(Content());
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CGraphComponent& other = AddGraph();
        vl_CGraphContent& read = *other.GetGraphContent();
        EXPECT_EQ(qel_ReadObject(read, bytes, variant), static_cast<int32_t>(bytes.size()));
        read.AttachToDocument(bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind));
        EXPECT_EQ(read.GetSourceComponent().GetComponentID(), mCases->GetID());
        EXPECT_EQ(read.GetInputNode(), &Cases().source);
        EXPECT_EQ(read.GetStackedNode().GetUpstream(), &read.GetFilter());
        EXPECT_TRUE(read.GetFilter().IsFilterOn());
        EXPECT_EQ(FirstOn(read.GetGraph(), 0), "x");
        EXPECT_EQ(qel_WrittenBytes(read), bytes);
    }
}

// A content without a source writes the empty reference and reads back without one; a
// storage of any other purpose than a document does not attach it.
TEST_F(VlGraphContent, WithoutSourceReadsBackWithoutSource)
{
    const qel_Bytes bytes = qel_WrittenBytes(Content());
    vl_CGraphContent& read = *AddGraph().GetGraphContent();
    qel_ReadObject(read, bytes);
    read.AttachToDocument(bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind));
    EXPECT_FALSE(read.HasSource());
    EXPECT_EQ(read.GetInputNode(), nullptr);

    mGraph->SetSourceDirect(Ref(*mCases));
    const qel_Bytes withSource = qel_WrittenBytes(Content());
    vl_CGraphContent& clip = *AddGraph().GetGraphContent();
    qel_ReadObject(clip, withSource);
    clip.AttachToDocument(bdl_CStorageSpec(4, qel_FourChar("Qclp")));
    EXPECT_EQ(clip.GetInputNode(), nullptr) << "only a document's attach connects the source";
}

// The main graph is stored twice; the copy inside the layout's layer is the one in effect.
TEST_F(VlGraphContent, LayoutCopyOfTheMainGraphWins)
{
    vl_CGraphContent& content = Content();
    mGraph->SetSourceDirect(Ref(*mCases));
    const qel_Bytes emptyGraph = qel_WrittenBytes(content.GetGraph());
    const qel_Bytes layoutWithoutX = qel_WrittenBytes(content.GetLayout());
    content.GetGraph().PlaceAttribute(X(), 0, vl_CGraph::kModeNumeric, false, false);
    const qel_Bytes graphWithX = qel_WrittenBytes(content.GetGraph());
    const qel_Bytes layoutWithX = qel_WrittenBytes(content.GetLayout());
    const qel_Bytes node = qel_WrittenBytes(content.GetStackedNode());
    const qel_Bytes filter = qel_WrittenBytes(content.GetFilter());
    const qel_Bytes reference = qel_WrittenBytes(bdl_CComponentReference());

    struct SRow {
        const char* name;
        const qel_Bytes& first;
        const qel_Bytes& layout;
        const char* shown;
    };
    const SRow rows[] = {
        {"x only in the first copy", graphWithX, layoutWithoutX, ""},
        {"x only in the layout", emptyGraph, layoutWithX, "x"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_Bytes bytes = GraphContentObject(
            vl_CByteBuilder().Add(filter).Add(row.first).U8(0).Add(reference).Add(row.layout).Add(node).Get());
        vl_CGraphContent& read = *AddGraph().GetGraphContent();
        read.SetSourceComponent(Ref(*mCases));
        qel_ReadObject(read, bytes);
        read.AttachToDocument(bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind));
        EXPECT_EQ(FirstOn(read.GetGraph(), 0), row.shown);
    }
}

// A residual byte of 1 makes the residual graph before reading into it; 0 leaves the
// residual graph to the layout's layer (here: none).
TEST_F(VlGraphContent, ResidualByteMakesTheResidualGraphFirst)
{
    Content().GetLayout().CreateResidualGraph();
    const qel_Bytes withResidual = qel_WrittenBytes(Content());
    vl_CGraphContent& read = *AddGraph().GetGraphContent();
    ASSERT_FALSE(read.GetLayout().HasResidualGraph());
    qel_ReadObject(read, withResidual);
    EXPECT_TRUE(read.GetLayout().HasResidualGraph());
    read.AttachToDocument(bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind));
    EXPECT_EQ(qel_WrittenBytes(read), withResidual);

    vl_CGraphContent& plain = *AddGraph().GetGraphContent();
    const qel_Bytes withoutResidual = qel_WrittenBytes(plain);
    vl_CGraphContent& again = *AddGraph().GetGraphContent();
    again.GetLayout().CreateResidualGraph();
    qel_ReadObject(again, withoutResidual);
    EXPECT_FALSE(again.GetLayout().HasResidualGraph()) << "the layout's own layer says there is none";
}

// A content cut at every length throws the format error (the header alone: underflow),
// and the content keeps its graph, a plot and its chain of nodes.
TEST_F(VlGraphContent, ContentCutAtAnyLengthThrowsTheFormatError)
{
    mGraph->SetSourceDirect(Ref(*mCases));
    Content().GetGraph().PlaceAttribute(X(), 0, vl_CGraph::kModeNumeric, false, false);
    Content().GetLayout().CreateResidualGraph();
    const qel_Bytes bytes = qel_WrittenBytes(Content());
    vl_CGraphContent read(nullptr);
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        const qel_Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        if (length < 2)
            QEL_EXPECT_THROW_MSG(qel_ReadObject(read, cut), qel_XUnderflowError, "");
        else
            QEL_EXPECT_THROW_MSG_CONTAINS(qel_ReadObject(read, cut), qel_XFormatError, "qel_MStreamable: ");
        EXPECT_NE(read.GetGraph().GetFirstPlot(), nullptr);
        EXPECT_EQ(read.GetStackedNode().GetUpstream(), &read.GetFilter());
    }
}

// The source's output node becomes the filter's upstream node and the graph reads through
// it; an empty source disconnects it.
TEST_F(VlGraphContent, SourceFeedsTheFilter)
{
    vl_CGraphContent& content = Content();
    EXPECT_EQ(content.GetInputNode(), nullptr);
    EXPECT_EQ(content.GetOutputNode(), &content.GetFilter());
    EXPECT_EQ(content.GetCaseDataNode(), &content.GetFilter());
    mGraph->SetSourceDirect(Ref(*mCases));
    EXPECT_EQ(content.GetInputNode(), &Cases().source);
    EXPECT_EQ(mGraph->GetSourceNode(), &Cases().source);
    EXPECT_EQ(mGraph->GetOutputNode(), &content.GetFilter());
    EXPECT_EQ(content.GetStackedNode().GetCaseCount(), 3);
    mGraph->SetSourceDirect(bdl_CComponentReference());
    EXPECT_EQ(content.GetInputNode(), nullptr);
}

// The snapshot command: undo puts back the graph as it was when the command was made and
// redo the change, each followed by 'grst' and, with a source, 'Talc' from the source.
TEST_F(VlGraphContent, SnapshotUndoesAndRedoesAGraphChangeInOneStep)
{
    mGraph->SetSourceDirect(Ref(*mCases));
    vl_CGraphContent& content = Content();
    content.GetGraph().PlaceAttribute(X(), 0, vl_CGraph::kModeNumeric, false, false);
    vl_CNotificationRecorder layoutCodes(&content.GetLayout(), {"grst"});
    vl_CNotificationRecorder sourceCodes(&Cases().source, {"Talc"});

    auto* command = new vl_CPreserveGraphStateCmd(mGraph, content, 705, 51, 52);
    content.GetGraph().SwapAxisAttributes(0, 1, vl_CGraph::kModeAutomatic);
    ASSERT_EQ(FirstOn(content.GetGraph(), 1), "x");
    EXPECT_TRUE(command->Do(true));
    qel_CUndoHistory& history = mDocument.GetUndoHistory();
    EXPECT_EQ(history.CountRecords(), 1);

    history.Undo();
    EXPECT_EQ(FirstOn(content.GetGraph(), 0), "x");
    EXPECT_EQ(FirstOn(content.GetGraph(), 1), "");
    EXPECT_EQ(content.GetInputNode(), &Cases().source) << "the source is connected again";
    EXPECT_EQ(layoutCodes.log, std::vector<std::string>{"grst"});
    EXPECT_EQ(sourceCodes.log, std::vector<std::string>{"Talc"});

    history.Redo();
    EXPECT_EQ(FirstOn(content.GetGraph(), 0), "");
    EXPECT_EQ(FirstOn(content.GetGraph(), 1), "x");
    EXPECT_EQ(layoutCodes.log, (std::vector<std::string>{"grst", "grst"}));
}

// Removing the source of a graph is one undoable step, whatever reference is named; undo
// brings the source back and the graph reads its cases again.
TEST_F(VlGraphContent, DetachingTheSourceUndoesAsOneStep)
{
    mGraph->SetSourceDirect(Ref(*mCases));
    Content().GetGraph().PlaceAttribute(X(), 0, vl_CGraph::kModeNumeric, false, false);
    mGraph->DetachSource(bdl_CComponentReference(mDocument.GetOwnerID(), 99));
    EXPECT_FALSE(Content().HasSource());
    EXPECT_EQ(Content().GetInputNode(), nullptr);
    qel_CUndoHistory& history = mDocument.GetUndoHistory();
    ASSERT_EQ(history.CountRecords(), 1);
    history.Undo();
    EXPECT_EQ(Content().GetSourceComponent().GetComponentID(), mCases->GetID());
    EXPECT_EQ(Content().GetInputNode(), &Cases().source);
    EXPECT_EQ(FirstOn(Content().GetGraph(), 0), "x");
}

// When the graph adjusts itself during a command that changes the data, its snapshot
// joins that command: undoing the command also puts the graph back. Outside a command the
// snapshot is a step of its own.
TEST_F(VlGraphContent, SelfAdjustmentJoinsTheCommandThatCausedIt)
{
    mGraph->SetSourceDirect(Ref(*mCases));
    vl_CGraph& graph = Content().GetGraph();
    graph.PlaceAttribute(X(), 0, vl_CGraph::kModeNumeric, false, false);
    qel_CUndoHistory& history = mDocument.GetUndoHistory();
    auto* command = new CChangeCommand(mGraph, [&graph] {
        graph.Notify(kNotifyGraphAdjustsItself);
        graph.RemoveAttribute(0, 0, false);
    });
    EXPECT_TRUE(command->Do(true));
    EXPECT_EQ(FirstOn(graph, 0), "");
    EXPECT_FALSE(history.HasPendingSideEffects());
    const int32_t records = history.CountRecords();

    history.Undo();
    EXPECT_EQ(FirstOn(graph, 0), "x") << "the snapshot was undone with the command";

    history.Redo();
    graph.Notify(kNotifyGraphAdjustsItself);
    EXPECT_EQ(history.CountRecords(), records + 1);
    EXPECT_FALSE(history.HasPendingSideEffects());
}

// A value a command sets beyond the axis grows the axis: undoing the command gives the
// graph back as it was before, redoing grows it as the command did, every time round. A
// value set outside any command grows the axis without an undo step.
TEST_F(VlGraphContent, AxisGrowthToChangedDataUndoesWithTheChange)
{
    mGraph->SetSourceDirect(Ref(*mCases));
    vl_CGraph& graph = Content().GetGraph();
    graph.PlaceAttribute(X(), 0, vl_CGraph::kModeNumeric, false, false);
    qel_CUndoHistory& history = mDocument.GetUndoHistory();
    history.Clear();
    const qel_Bytes before = qel_WrittenBytes(graph);
    ASSERT_TRUE((new CSetNumberCommand(mGraph, Cases().source, X(), 100))->Do(true));
    const qel_Bytes grown = qel_WrittenBytes(graph);
    ASSERT_NE(grown, before) << "the axis grew to take in 100";
    ASSERT_EQ(history.CountRecords(), 1);
    for (int round = 0; round < 2; ++round) {
        history.Undo();
        EXPECT_EQ(qel_WrittenBytes(graph), before);
        history.Redo();
        EXPECT_EQ(qel_WrittenBytes(graph), grown);
    }
    EXPECT_FALSE(history.HasPendingSideEffects());
    vl_CDataElement beyond;
    beyond.SetReal(1000);
    Cases().source.SetValue(1, X(), beyond);
    EXPECT_NE(qel_WrittenBytes(graph), grown);
    EXPECT_EQ(history.CountRecords(), 1);
    EXPECT_FALSE(history.HasPendingSideEffects());
}

// Each graph asks its inspector state to show its object or cases panel.
TEST_F(VlGraphContent, AsksTheInspectorForThePanelTheGraphNames)
{
    class CState : public vl_CInspectorState {
    public:
        void GetPanelIDs(std::vector<qel_FourCC>& ids) const override
        {
            ids = {qel_FourChar("ObPn"), qel_FourChar("CsPn")};
        }
    };
    Content().SetInspectorState(std::make_unique<CState>());
    const struct {
        const char* name;
        qel_FourCC code;
        qel_FourCC panel;
    } rows[] = {
        {"cases", kNotifyShowCasesPanel, qel_FourChar("CsPn")},
        {"object", kNotifyShowObjectPanel, qel_FourChar("ObPn")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Content().GetLayout().Notify(row.code);
        EXPECT_EQ(Content().GetInspectorState()->GetCurrentPanel(), row.panel);
    }
}

// The drag of an axis's attributes: this graph's reference and each bound attribute there,
// in binary for 'DCar', else their names as text.
TEST_F(VlGraphContent, WritesTheAttributesOfAnAxisForADrag)
{
    mGraph->SetSourceDirect(Ref(*mCases));
    Content().GetGraph().PlaceAttribute(X(), 0, vl_CGraph::kModeNumeric, false, false);
    qel_CDequeSink textSink;
    qel_CWriteStream text(textSink, true);
    Content().WriteAxisAttributes(qel_FourChar("Qtxt"), text, 0);
    EXPECT_EQ(std::string(textSink.GetBytes().begin(), textSink.GetBytes().end()), "x");

    qel_CDequeSink binarySink;
    qel_CWriteStream binary(binarySink, true);
    Content().WriteAxisAttributes(qel_FourChar("DCar"), binary, 0);
    const qel_Bytes bytes(binarySink.GetBytes().begin(), binarySink.GetBytes().end());
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(qel_Bytes(bytes.begin(), bytes.begin() + 4), qel_HexBytes("00000001"));

    qel_CDequeSink emptySink;
    qel_CWriteStream empty(emptySink, true);
    Content().WriteAxisAttributes(qel_FourChar("DCar"), empty, 1);
    EXPECT_EQ(qel_Bytes(emptySink.GetBytes().begin(), emptySink.GetBytes().end()), qel_HexBytes("00000000"));
}

// The graph keeps an object inspector state from its making: without a source it offers
// the Object panel alone and names the graph; on a source of cases the Cases panel comes
// first and the title names the source too. What the inspector stored (panel, window
// place, open flag, a panel's bytes) reads back with the graph.
TEST_F(VlGraphContent, ObjectInspectorStateFollowsTheSource)
{
    auto* state = dynamic_cast<vl_CObjInspectorState*>(Content().GetInspectorState());
    ASSERT_NE(state, nullptr);
    qel_CString graphName;
    mGraph->GetDisplayName(graphName, 1);
    std::vector<qel_FourCC> panels;
    state->GetPanelIDs(panels);
    EXPECT_EQ(panels, (std::vector<qel_FourCC>{qel_FourChar("ObPn")}));
    qel_CString title;
    state->GetTitle(title);
    EXPECT_EQ(title, "Inspect " + graphName);

    mGraph->SetSourceDirect(Ref(*mCases));
    state->UpdateCaseDataSource();
    panels.clear();
    state->GetPanelIDs(panels);
    EXPECT_EQ(panels, (std::vector<qel_FourCC>{qel_FourChar("CsPn"), qel_FourChar("ObPn")}));
    qel_CString sourceName;
    Cases().source.GetName(sourceName);
    state->GetTitle(title);
    EXPECT_EQ(title, "Inspect " + graphName + " of " + sourceName);

    state->SetCurrentPanelIndex(1);
    state->StoreCurrentPanel(qel_FourChar("ObPn"));
    state->SetWindowBounds(qel_CRect(10, 20, 310, 420));
    state->SetInspectorOpen(true);
    qel_CWriteStream(state->GetPanelData(qel_FourChar("ObPn")), true).WriteUInt16(0xBEEF);
    state->GetPanelData(qel_FourChar("ObPn")).SetPosition(0);
    const qel_Bytes bytes = qel_WrittenBytes(Content());
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CGraphContent& read = *AddGraph().GetGraphContent();
        EXPECT_EQ(qel_ReadObject(read, bytes, variant), static_cast<int32_t>(bytes.size()));
        auto* got = dynamic_cast<vl_CObjInspectorState*>(read.GetInspectorState());
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->GetCurrentPanelIndex(), 1);
        EXPECT_EQ(got->GetCurrentPanel(), qel_FourChar("ObPn"));
        const qel_CRect& place = got->GetWindowBounds();
        EXPECT_EQ((std::vector<double>{place.left, place.top, place.right, place.bottom}),
                  (std::vector<double>{10, 20, 310, 420}));
        EXPECT_TRUE(got->IsInspectorOpen());
        EXPECT_TRUE(got->HasPanelData(qel_FourChar("ObPn")));
        read.AttachToDocument(bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind));
        EXPECT_EQ(qel_WrittenBytes(read), bytes);
    }
}

/*
 * Checks how a graph builds its plot, axes and operands, how it is streamed, and how it reacts to
 * changes in its cases. The fixture chains a test source, a stacked-attributes node and a graph;
 * tests edit the source and then send the matching notification through the node by hand. Stream
 * tests write the fixture's graph to bytes and read them into a fresh graph that shares the same
 * node, engines, operand list and settings. Reading has two steps, the read itself and
 * FinishAfterRead, and a graph ignores source changes between them. Two plot classes defined here
 * stand in for real ones: one counts engine refreshes, the other writes a substitute for itself.
 */
#include "vl_CGraph.h"

#include "qel_ExpectThrow.h"
#include "qel_Exceptions.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CAppPreferences.h"
#include "vl_CAttributePlacement.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCoordinateSpace.h"
#include "vl_CExpressionList.h"
#include "vl_CGraphSpec.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_CNullPlot.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_ChainTestSupport.h"
#include "vl_GraphTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// An engine that writes down how often its attributes' properties were refreshed.
class CRecordingEngine : public vl_CAnalysisEngine {
public:
    using vl_CAnalysisEngine::vl_CAnalysisEngine;
    // Replaces the inherited handling instead of extending it, so a refresh is counted and nothing
    // else happens.
    void AttributesChanged() override { ++refreshes; }
    int refreshes = 0;
};

// A plot with two numeric axes and the recording engine.
class CNumericPlot : public vl_CPlot {
public:
    static constexpr qel_FourCC kClassID = 0;
    static const CClassNode& ClassNode() { return qel_LStreamableClass<CNumericPlot, vl_CPlot>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    using vl_CPlot::vl_CPlot;
    // SetUp registers no creator for this code, so the tests that install this plot never stream
    // the graph holding it.
    qel_FourCC GetClassID() const override { return qel_FourChar("pltn"); }
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override
    {
        return std::make_unique<CRecordingEngine>(GetContext());
    }
    // Ignores the placement, so both axes are numeric even on a graph with no attributes; the
    // operand test depends on that.
    void DescribeCoordinateSpace(const vl_CAttributePlacement&, vl_CCoordinateSpaceDescrip& description) override
    {
        description.SetKind(0, kAxisKindCellLinear);
        description.SetKind(1, kAxisKindCellLinear);
    }
    // Needs AttachAnalysisEngine to have run, because the engine pointer is dereferenced. The
    // reference cast throws std::bad_cast if the engine is not the one made above.
    CRecordingEngine& Engine() const { return dynamic_cast<CRecordingEngine&>(*GetAnalysisEngine()); }
};

// A plot kind that older readers do not know: it stores an empty plot in its place and
// itself in the graph's last section. Layer 'plts': empty.
class CSubstitutingPlot : public vl_CNullPlot {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("plts");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<CSubstitutingPlot, vl_CNullPlot>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    using vl_CNullPlot::vl_CNullPlot;
    // Creator handed to vl_CPlotArchiver in SetUp: a plot made while reading gets the context
    // alone, with null for the other two arguments.
    static std::unique_ptr<vl_CPlot> Create(const void* context)
    {
        return std::make_unique<CSubstitutingPlot>(context, nullptr, nullptr);
    }
    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetSubstituteSize() const override { return vl_CPlotArchiver::GetSize(mStandIn); }
    bool WriteSubstitute(qel_CWriteStream& stream) const override
    {
        vl_CPlotArchiver::Write(stream, mStandIn);
        return true;
    }
    // The three layer methods must agree: a field added to one needs its bytes counted here,
    // written and read back in the same order.
    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}

private:
    vl_CNullPlot mStandIn{nullptr, nullptr, nullptr};
};

// A graph over a source of three cases with numeric attributes x and y, through a
// stacked-attributes node, and what its layout would lend it.
class VlGraph : public ::testing::Test {
protected:
    // The graph comes last because it is handed pointers to the node and the engine list, which
    // must be connected and filled by then.
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        vl_RegisterGraphClasses();
        vl_InstallProgramTexts();
        vl_CPlotArchiver::Register(CSubstitutingPlot::kClassID, &CSubstitutingPlot::Create);
        // AddAttribute fills in y, whereas x already exists in the test source and only its
        // reference is copied.
        source.AddAttribute(y, "y", 0);
        x = source.x;
        x.RefreshName();
        node.SetUpstream(&source);
        for (int i = 0; i < 4; ++i) {
            // ownedEngines keeps the engines alive while engines holds plain pointers to them.
            // Growth of the owning vector moves the unique_ptrs but not the engines, so the plain
            // pointers stay valid.
            ownedEngines.push_back(std::make_unique<vl_CNominalAnalysisEngine>(nullptr));
            engines.push_back(ownedEngines.back().get());
        }
        graph = MakeGraph(false);
    }

    // Every graph made here shares the fixture's operand list, so the operands of a main and a
    // residual graph show up together.
    std::unique_ptr<vl_CGraph> MakeGraph(bool residual)
    {
        return std::make_unique<vl_CGraph>(nullptr, &node, &engines, &operands, &spec, &expressions, residual);
    }
    CNumericPlot& InstallNumericPlot(vl_CGraph& target)
    {
        auto plot = std::make_unique<CNumericPlot>(nullptr, &spec, &expressions);
        plot->AttachAnalysisEngine();
        // Taken before the move, which leaves the local pointer empty. The plot object itself
        // stays where it is, so the reference is good for as long as the graph keeps this plot.
        CNumericPlot& installed = *plot;
        target.InstallPlot(std::move(plot), false, 0);
        return installed;
    }
    std::vector<std::string> OperandNames() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < operands.GetCount(); ++i)
            names.push_back(operands.GetOperand(i)->GetName());
        // Sorting makes the comparison independent of list order, so expected lists must be sorted
        // too. Duplicates are kept: an operand entered twice would fail the test.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The texts come first: the graph settings name their operands when they are made.
    const bool texts = (vl_InstallProgramTexts(), true);
    vl_CTestSource source{{1, 2, 3}};
    vl_CAttributeReference x, y;
    vl_CStackedAttributesNode node;
    std::vector<std::unique_ptr<vl_CNominalAnalysisEngine>> ownedEngines;
    vl_CGraph::Engines engines;
    vl_COperandList operands{false};
    vl_CAppPreferences preferences;
    vl_CGraphSpec spec{preferences};
    vl_CExpressionList expressions;
    // Declared last and so destroyed first, while the node, engines, operands, settings and
    // expressions it was given still exist.
    std::unique_ptr<vl_CGraph> graph;
};

TEST_F(VlGraph, NewGraphHasOneEmptyPlotOnNullAxes)
{
    ASSERT_EQ(graph->GetPlotCount(), 1);
    EXPECT_EQ(graph->GetFirstPlot()->GetClassID(), kPlotKindNull);
    // Compares addresses: the plot uses the graph's own space, not an equal copy.
    EXPECT_EQ(graph->GetFirstPlot()->GetCoordinateSpace(), &graph->GetCoordinateSpace());
    for (const int32_t index : {0, 1}) {
        SCOPED_TRACE(index);
        ASSERT_NE(graph->GetCoordinateSpace().GetAxis(index), nullptr);
        EXPECT_EQ(graph->GetCoordinateSpace().GetAxis(index)->GetAxisKind(), kAxisKindNull);
    }
    // Asking the space merely looks the axis up; asking the graph for axis 2, as the next test
    // does, creates it.
    EXPECT_EQ(graph->GetCoordinateSpace().GetAxis(2), nullptr);
    EXPECT_TRUE(graph->GetPlacement().IsEmpty());
}

TEST_F(VlGraph, LegendAxisIsMadeOnDemand)
{
    vl_CAxis* legend = graph->GetAxis(2);
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(graph->GetCoordinateSpace().GetAxis(2), legend);
    auto& numeric = dynamic_cast<vl_CCellLinearAxis&>(*legend);
    EXPECT_EQ(numeric.GetLowerOperand().GetName(), "legendLower");
    EXPECT_EQ(numeric.GetReverseScaleOperand().GetName(), "legendReverseScale");
    EXPECT_NE(operands.FindOperand("legendUpper"), nullptr);
    EXPECT_EQ(graph->GetAxis(2), legend) << "made once";
    // Roles and axis indices are numbered differently: role 4 is answered by the axis at index 2.
    EXPECT_EQ(graph->GetAxisForRole(4), legend);
}

TEST_F(VlGraph, OperandListHoldsTheAxesAndGridlines)
{
    InstallNumericPlot(*graph);
    graph->UpdateOperandList();
    // Two gridline switches and four operands for each of the two axes, in sorted order to match
    // OperandNames.
    const std::vector<std::string> main = {"showXGridlines", "showYGridlines", "xAutoRescale", "xLower",
                                           "xReverseScale",  "xUpper",         "yAutoRescale", "yLower",
                                           "yReverseScale",  "yUpper"};
    EXPECT_EQ(OperandNames(), main);

    // A residual graph adds only its vertical axis's operands, after the main graph's.
    std::unique_ptr<vl_CGraph> residual = MakeGraph(true);
    InstallNumericPlot(*residual);
    graph->LinkResidualGraph(residual.get());
    std::vector<std::string> withResidual = main;
    for (const char* name : {"residualAutoRescale", "residualLower", "residualReverseScale", "residualUpper"})
        withResidual.push_back(name);
    // The residual names were appended at the end but sort before "showXGridlines", so the list
    // has to be sorted again.
    std::sort(withResidual.begin(), withResidual.end());
    EXPECT_EQ(OperandNames(), withResidual);
    // The residual graph is a local and dies before the fixture's graph, so the link is cleared
    // while both exist.
    graph->LinkResidualGraph(nullptr);
}

TEST_F(VlGraph, ReadsBackWhatItWrote)
{
    graph->PlaceAttribute(x, 0, vl_CGraph::kModeNumeric, false, false);
    graph->SetShowAxisLinks(true);
    const qel_Bytes bytes = qel_WrittenBytes(*graph);
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        std::unique_ptr<vl_CGraph> read = MakeGraph(false);
        // The read must consume the whole stream, neither stopping early nor leaving a tail.
        EXPECT_EQ(qel_ReadObject(*read, bytes, variant), static_cast<int32_t>(bytes.size()));
        EXPECT_TRUE(read->IsReading());
        read->FinishAfterRead();
        EXPECT_FALSE(read->IsReading());
        EXPECT_TRUE(read->GetShowAxisLinks());
        vl_CAttributeReference first;
        read->GetFirstPlacedAttribute(0, first);
        EXPECT_EQ(first.GetName(), "x");
        EXPECT_EQ(read->GetFirstPlot()->GetClassID(), graph->GetFirstPlot()->GetClassID());
        // The engines stored in the graph's layer are read and let go; the layout's stay.
        EXPECT_EQ(engines.size(), 4u);
        EXPECT_EQ(engines[0], ownedEngines[0].get());
        // Writing the copy again catches any stored field that the checks above do not name.
        EXPECT_EQ(qel_WrittenBytes(*read), bytes);
    }
}

TEST_F(VlGraph, SwappedSpaceReadsBackSwapped)
{
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "not swapped");
        graph->GetCoordinateSpace().SetSwapped(swapped);
        const qel_Bytes bytes = qel_WrittenBytes(*graph);
        // The swapped byte comes before the empty section of substituted plots.
        EXPECT_EQ(bytes[bytes.size() - 5], swapped ? 1 : 0);
        std::unique_ptr<vl_CGraph> read = MakeGraph(false);
        qel_ReadObject(*read, bytes);
        EXPECT_EQ(read->GetCoordinateSpace().GetAxisIndexOfRole(0), swapped ? 1 : 0);
    }
}

TEST_F(VlGraph, SubstitutedPlotReadsBackInItsPlace)
{
    auto plot = std::make_unique<CSubstitutingPlot>(nullptr, &spec, &expressions);
    plot->AttachAnalysisEngine();
    graph->InstallPlot(std::move(plot), false, 0);
    const qel_Bytes bytes = qel_WrittenBytes(*graph);
    // The stand-in stands in the plot list and the real plot at the end, with its index.
    const auto at = [&bytes](const char* code) {
        // Gives the offset of the four-character code, or bytes.size() if it is absent. An absent
        // "plnl" therefore fails the comparison below, and the class ID check after reading covers
        // "plts".
        return std::search(bytes.begin(), bytes.end(), code, code + 4) - bytes.begin();
    };
    EXPECT_LT(at("plnl"), at("plts"));
    std::unique_ptr<vl_CGraph> read = MakeGraph(false);
    qel_ReadObject(*read, bytes);
    ASSERT_EQ(read->GetPlotCount(), 1);
    EXPECT_EQ(read->GetFirstPlot()->GetClassID(), CSubstitutingPlot::kClassID);

    // An index beyond the plots grows the list with empty entries.
    qel_Bytes beyond = bytes;
    // The stream ends with the four-byte index and then the real plot. With 200 bytes and a plot
    // of 20, the index fills 176 to 179, and its low byte, the last one, is at 179.
    const size_t indexAt = beyond.size() - static_cast<size_t>(vl_CPlotArchiver::GetSize(*graph->GetFirstPlot())) - 4;
    ASSERT_EQ(beyond[indexAt + 3], 0);
    beyond[indexAt + 3] = 3;
    std::unique_ptr<vl_CGraph> grown = MakeGraph(false);
    qel_ReadObject(*grown, beyond);
    ASSERT_EQ(grown->GetPlotCount(), 4);
    EXPECT_EQ(grown->GetPlotAt(0)->GetClassID(), kPlotKindNull);
    EXPECT_EQ(grown->GetPlotAt(1), nullptr);
    EXPECT_EQ(grown->GetPlotAt(3)->GetClassID(), CSubstitutingPlot::kClassID);
}

TEST_F(VlGraph, RefusesCountsPastTheBytes)
{
    // The plot count, the substituted plot count and a substituted plot's index.
    const qel_Bytes bytes = qel_WrittenBytes(*graph);
    const size_t tail = bytes.size() - 4; // the substituted plot count
    // Counting back from the tail: two single bytes, the one plot, then the four-byte plot count.
    // With 100 bytes and a plot of 20, tail is 96 and the count starts at 96 - 2 - 20 - 4 = 70.
    const size_t plotCountAt = tail - 2 - static_cast<size_t>(vl_CPlotArchiver::GetSize(*graph->GetFirstPlot())) - 4;
    struct SRow {
        const char* name;
        size_t at;
        uint8_t byte;
        std::string message;
    };
    const SRow rows[] = {
        {"plot count", plotCountAt, 0x7F, "vl_CGraph: plot count"},
        {"substituted count", tail, 0x7F, "vl_CGraph: substituted plot count"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_Bytes damaged = bytes;
        // Confirms the offset hits the high byte of a small count. Setting it to 0x7F turns a plot
        // count of 1 into 0x7F000001, huge but still positive as a signed 32-bit number.
        ASSERT_EQ(damaged[row.at], 0);
        damaged[row.at] = row.byte;
        std::unique_ptr<vl_CGraph> read = MakeGraph(false);
        QEL_EXPECT_THROW_MSG_CONTAINS(qel_ReadObject(*read, damaged), qel_XFormatError, row.message);
        EXPECT_NE(read->GetFirstPlot(), nullptr) << "a graph always has a plot";
    }
}

TEST_F(VlGraph, StreamCutAtAnyLengthThrowsTheFormatError)
{
    // A placed attribute gives the placement some content, so the cuts also fall inside an entry.
    graph->GetPlacement().SetEntry(1, y, true, false);
    const qel_Bytes bytes = qel_WrittenBytes(*graph);
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        const qel_Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        std::unique_ptr<vl_CGraph> read = MakeGraph(false);
        // Cuts of 0 and 1 bytes surface as the plain underflow error with an empty message; from 2
        // bytes on the error is a format error with the streamable prefix.
        if (length < 2)
            QEL_EXPECT_THROW_MSG(qel_ReadObject(*read, cut), qel_XUnderflowError, "");
        else
            QEL_EXPECT_THROW_MSG_CONTAINS(qel_ReadObject(*read, cut), qel_XFormatError, "qel_MStreamable: ");
        EXPECT_NE(read->GetFirstPlot(), nullptr);
    }
}

// Source changes: one that leaves every placed attribute bound rebuilds nothing; one
// that unbinds an attribute rebuilds, once at the end of a batch.
TEST_F(VlGraph, CaseChangesRebuildOnlyWhenAnAttributeIsLost)
{
    graph->PlaceAttribute(x, 0, vl_CGraph::kModeNumeric, false, false);
    vl_CNotificationRecorder recorder(graph.get(), {"ASch"});
    // x is still bound at this point, so the notification has nothing to rebuild.
    node.Notify(kNotifySourcesChanged);
    EXPECT_TRUE(recorder.log.empty());

    source.RemoveAttribute(x);
    node.BeginChangeBatch();
    node.Notify(kNotifySourcesChanged);
    node.Notify(kNotifySourceAttached);
    EXPECT_TRUE(recorder.log.empty()) << "deferred to the end of the batch";
    node.EndChangeBatch();
    // Two notifications in the batch lead to exactly one rebuild.
    EXPECT_EQ(recorder.log, std::vector<std::string>{"ASch"});
    EXPECT_TRUE(graph->GetPlacement().IsEmpty()) << "the lost attribute was purged";
}

TEST_F(VlGraph, NotificationsWaitForTheEndOfReading)
{
    graph->PlaceAttribute(x, 0, vl_CGraph::kModeNumeric, false, false);
    const qel_Bytes bytes = qel_WrittenBytes(*graph);
    std::unique_ptr<vl_CGraph> read = MakeGraph(false);
    // FinishAfterRead is held back on purpose, which leaves the graph in its reading state for the
    // notifications below.
    qel_ReadObject(*read, bytes);
    vl_CNotificationRecorder recorder(read.get(), {"ASch", "Gsat"});
    source.RemoveAttribute(x);
    node.Notify(kNotifySourcesChanged);
    vl_CCaseDataNotification removed(&node, kNotifyAttributeRemoved, x);
    node.Broadcast(removed);
    EXPECT_TRUE(recorder.log.empty());
    read->FinishAfterRead();
    node.Notify(kNotifySourcesChanged);
    // One "ASch" in total, and no "Gsat": the removal broadcast during reading is not replayed
    // afterwards.
    EXPECT_EQ(recorder.log, std::vector<std::string>{"ASch"});
}

TEST_F(VlGraph, ValueChangesReachThePlotOncePerBatch)
{
    CNumericPlot& plot = InstallNumericPlot(*graph);
    // Writes the placement directly, since PlaceAttribute may choose another plot and replace the
    // counting one.
    graph->GetPlacement().SetEntry(0, x, true, false);
    // Installing and placing may already have refreshed the engine, so the checks compare with
    // this baseline.
    const int before = plot.Engine().refreshes;
    node.BeginChangeBatch();
    for (int32_t i = 0; i < 3; ++i) {
        vl_CCaseDataNotification changed(&node, kNotifyCaseValuesChanged, i, 1);
        node.Broadcast(changed);
    }
    EXPECT_EQ(plot.Engine().refreshes, before);
    node.EndChangeBatch();
    EXPECT_EQ(plot.Engine().refreshes, before + 1);
    // Outside a batch each change arrives at once.
    vl_CCaseDataNotification single(&node, kNotifyCaseValuesChanged, 0, 1);
    node.Broadcast(single);
    EXPECT_EQ(plot.Engine().refreshes, before + 2);
}

TEST_F(VlGraph, RemovedAttributeAdjustsThePlacementAfterGsat)
{
    graph->PlaceAttribute(x, 0, vl_CGraph::kModeNumeric, false, false);
    graph->PlaceAttribute(y, 2, vl_CGraph::kModeNumeric, false, false);
    ASSERT_EQ(graph->GetFirstPlot()->GetClassID(), kPlotKindDot);
    vl_CNotificationRecorder recorder(graph.get(), {"ASch", "Gsat"});
    source.RemoveAttribute(x);
    vl_CCaseDataNotification removed(&node, kNotifyAttributeRemoved, x);
    node.Broadcast(removed);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"Gsat", "ASch"}));
    EXPECT_EQ(graph->GetPlacement().CountNamed(0), 0);
    EXPECT_EQ(graph->GetPlacement().CountNamed(2), 1) << "the legend attribute stays";
    // The legend attribute alone does not keep the dot plot: with nothing left on role 0 the graph
    // falls back to the empty plot.
    EXPECT_EQ(graph->GetFirstPlot()->GetClassID(), kPlotKindNull);
}

TEST_F(VlGraph, StackedAttributesStandOnTheAxisOfRoleZero)
{
    node.AddStackedAttribute(x);
    node.AddStackedAttribute(y);
    // Only the node's value reference is placed, yet the graph counts and returns the stacked
    // attributes behind it, x at 0 and y at 1.
    graph->GetPlacement().SetEntry(0, node.GetValueReference(), true, false);
    EXPECT_EQ(graph->GetAttributeCount(0), 2);
    EXPECT_EQ(graph->GetAttributeCount(1), 0);
    vl_CAttributeReference second;
    graph->GetAttributeAt(0, 1, second);
    EXPECT_EQ(second.GetName(), "y");
    // Reuses the reference that just held y, so an empty name shows that asking for a missing
    // attribute clears the result.
    graph->GetAttributeAt(1, 0, second);
    EXPECT_TRUE(second.GetName().empty());
}

// Menu installer that writes down the items.
class CMenu : public vl_MPlotMenuInstaller {
public:
    void AddItem(const qel_CString& text, int32_t command) override
    {
        // Joins number and text, as in "9470 Show Axis Links", so one comparison covers commands,
        // texts and order.
        items.push_back(std::to_string(command) + " " + std::string(text));
    }
    void AddSeparator() override { items.push_back("-"); }
    std::vector<std::string> items;
};

TEST_F(VlGraph, MenuOffersUnlinkForTheSelectedLink)
{
    InstallNumericPlot(*graph);
    const std::vector<std::string> always = {"9498 Remove X Attribute", "9508 Remove Y Attribute",
                                             "9456 Remove Legend Attribute: <1>", "9470 Show Axis Links"};
    struct SRow {
        const char* name;
        int32_t selectedAxis;
        const char* unlink;
    };
    const SRow rows[] = {{"no link selected", -1, nullptr},
                         {"horizontal", 0, "9471 Unlink X Axis"},
                         {"vertical", 1, "9471 Unlink Y Axis"}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Both axes are set in every row, so no selection carries over from the row before; -1
        // matches neither index and clears both.
        for (const int32_t index : {0, 1})
            graph->GetAxis(index)->SetLinkSelected(index == row.selectedAxis);
        CMenu menu;
        graph->AddMenuItems(menu, false);
        std::vector<std::string> expected = always;
        // The unlink item belongs between the axis links item and the rescale item, and the
        // comparison depends on that order.
        if (row.unlink != nullptr)
            expected.push_back(row.unlink);
        expected.push_back("9457 Rescale Graph Axes");
        expected.push_back("9474 Format Numbers");
        EXPECT_EQ(menu.items, expected);
        EXPECT_EQ(graph->GetSelectedLinkAxis(), row.selectedAxis < 0 ? nullptr : graph->GetAxis(row.selectedAxis));
    }
}

} // namespace

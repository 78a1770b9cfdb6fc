// The graph's attribute changes and the plot choice that follows them, on the plot kinds
// this build makes (empty, dot and descriptive statistics plots).
#include "vl_CGraph.h"
#include "vl_CCellLinearAxis.h"

#include "qel_ExpectThrow.h"
#include "qel_Exceptions.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CAttributePlacement.h"
#include "vl_CAxis.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCoordinateSpace.h"
#include "vl_CGraphLayout.h"
#include "vl_CPlot.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_ChainTestSupport.h"
#include "vl_GraphTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A layout over three cases with numeric attributes x, y and z.
class VlGraphAttributes : public ::testing::Test {
protected:
    // Order matters here: the class registrations come first, then y and z are added to the source
    // and x is taken from it, and only then is node put on top of the source. The layout comes
    // last because it is built on node, so its graph starts out over a source that already has its
    // three attributes.
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        vl_RegisterGraphClasses();
        source.AddAttribute(y, "y", 0);
        source.AddAttribute(z, "z", 0);
        x = source.x;
        x.RefreshName();
        node.SetUpstream(&source);
        layout = std::make_unique<vl_CGraphLayout>(nullptr, &node);
    }
    vl_CGraph& Graph() const { return layout->GetGraph(); }
    // The name of the first attribute at a place, where 0 is across, 1 is up and 2 is the legend.
    std::string First(int32_t place) const
    {
        vl_CAttributeReference reference;
        Graph().GetFirstPlacedAttribute(place, reference);
        return std::string(reference.GetName());
    }
    // Gives 0 when there is no plot at the index, so a missing plot shows up as a failed
    // comparison instead of a null dereference.
    qel_FourCC Kind(int32_t index = 0) const
    {
        const vl_CPlot* plot = Graph().GetPlotAt(index);
        return plot == nullptr ? 0 : plot->GetClassID();
    }

    // The comma expression runs the installation and keeps true. As the first member it is
    // initialised before source, node and layout, so the texts are in place before any of them is
    // built.
    const bool texts = (vl_InstallProgramTexts(), true);
    vl_CTestSource source{{1, 2, 3}};
    vl_CAttributeReference x, y, z;
    vl_CStackedAttributesNode node;
    // Declared after source and node, so it is destroyed before them; it was given the address of
    // node, which in turn points at source.
    std::unique_ptr<vl_CGraphLayout> layout;
};

TEST_F(VlGraphAttributes, DropOnTheLegendOfAnEmptyGraphGoesAcross)
{
    // Place 2 is asked for, but with nothing on the axes x lands at place 0 and the legend stays
    // empty.
    Graph().PlaceAttribute(x, 2, vl_CGraph::kModeAutomatic, false, false);
    EXPECT_EQ(First(0), "x");
    EXPECT_EQ(Graph().GetPlacement().CountNamed(2), 0);
    EXPECT_EQ(Kind(), kPlotKindDot);
    EXPECT_EQ(Kind(1), kPlotKindDescriptive) << "a dot plot keeps a descriptive plot beside it";
    EXPECT_TRUE(Graph().GetPlacement().IsFirstNumeric(0));
}

TEST_F(VlGraphAttributes, AppendedNumericAttributesStackAndUnstack)
{
    Graph().PlaceAttribute(x, 0, vl_CGraph::kModeAutomatic, false, false);
    // The fourth argument asks to append: with true, y joins x at place 0 and node starts stacking
    // the two, instead of y replacing x.
    Graph().PlaceAttribute(y, 0, vl_CGraph::kModeAutomatic, true, false);
    ASSERT_TRUE(node.IsStacking());
    EXPECT_EQ(First(0), "__value__");
    EXPECT_EQ(First(1), "__group__");
    EXPECT_TRUE(Graph().GetPlacement().IsFirstCategorical(1));
    // The placement now holds the stack's own two attributes, value across and group up, but this
    // count sees through them: x and y count as 2 across, and the group attribute counts as 0 up.
    EXPECT_EQ(Graph().GetAttributeCount(0), 2);
    EXPECT_EQ(Graph().GetAttributeCount(1), 0);
    EXPECT_EQ(Kind(), kPlotKindDot);

    // A third one joins the stack.
    Graph().PlaceAttribute(z, 0, vl_CGraph::kModeAutomatic, true, false);
    EXPECT_EQ(node.GetStackedCount(), 3);

    // Removing two of the three ends the stack and leaves the last alone on the value axis.
    Graph().RemoveAttribute(0, 0, false);
    EXPECT_TRUE(node.IsStacking());
    // Index 0 means y this time, since x went with the first removal. Only z is left, so it
    // returns to place 0 under its own name and the group attribute leaves place 1.
    Graph().RemoveAttribute(0, 0, false);
    EXPECT_FALSE(node.IsStacking());
    EXPECT_EQ(First(0), "z");
    EXPECT_EQ(Graph().GetPlacement().CountNamed(1), 0);
    EXPECT_EQ(Kind(), kPlotKindDot);
}

TEST_F(VlGraphAttributes, DropWithoutAppendWhileStackingStartsOver)
{
    Graph().PlaceAttribute(x, 0, vl_CGraph::kModeAutomatic, false, false);
    Graph().PlaceAttribute(y, 0, vl_CGraph::kModeAutomatic, true, false);
    ASSERT_TRUE(node.IsStacking());
    // The drop is at place 1, yet place 0 is emptied too: what stood there was the stack's value
    // attribute, which goes when the stacking ends.
    Graph().PlaceAttribute(z, 1, vl_CGraph::kModeNumeric, false, false);
    EXPECT_FALSE(node.IsStacking());
    EXPECT_EQ(Graph().GetPlacement().CountNamed(0), 0);
    EXPECT_EQ(First(1), "z");
    EXPECT_EQ(Kind(), kPlotKindDot);
}

TEST_F(VlGraphAttributes, RemovingAcrossKeepsOnlyTheFirstUp)
{
    Graph().PlaceAttribute(y, 1, vl_CGraph::kModeNumeric, false, false);
    Graph().PlaceAttribute(x, 0, vl_CGraph::kModeCategorical, false, false);
    // Sets z as a second entry up directly in the placement, without going through PlaceAttribute,
    // to get two attributes up beside one across.
    Graph().GetPlacement().SetEntry(1, z, true, true);
    ASSERT_EQ(Graph().GetPlacement().CountNamed(1), 2);
    // Taking x away leaves nothing across, and of y and z up only the first, y, survives.
    Graph().RemoveAttribute(0, 0, false);
    EXPECT_EQ(Graph().GetPlacement().CountNamed(0), 0);
    EXPECT_EQ(Graph().GetPlacement().CountNamed(1), 1);
    EXPECT_EQ(First(1), "y");
    EXPECT_EQ(Kind(), kPlotKindDot);
}

TEST_F(VlGraphAttributes, SwapMovesAttributeAndAxis)
{
    Graph().PlaceAttribute(x, 0, vl_CGraph::kModeNumeric, false, false);
    // Kept to compare identity after the swap: the same axis object has to turn up at index 1, not
    // a new one made like it.
    const vl_CAxis* numeric = Graph().GetCoordinateSpace().GetAxis(0);
    Graph().SwapAxisAttributes(0, 1, vl_CGraph::kModeAutomatic);
    EXPECT_EQ(Graph().GetPlacement().CountNamed(0), 0);
    EXPECT_EQ(First(1), "x");
    EXPECT_EQ(Graph().GetCoordinateSpace().GetAxis(1), numeric) << "the axis went with its attribute";
    // The axis also carries its own index, which has to follow the move from 0 to 1.
    EXPECT_EQ(numeric->GetAxisIndex(), 1);
    EXPECT_EQ(Kind(), kPlotKindDot);
}

TEST_F(VlGraphAttributes, FunctionPlotOfAnEmptyGraphStartsAtTenEachWay)
{
    // Nothing on the axes: the function plot can be chosen, with its x and y axes from -10
    // to 10; a dropped attribute replaces it.
    Graph().ChangePlotByName(qel_CString("Function Plot"));
    ASSERT_EQ(Kind(), kPlotKindFunction);
    for (int32_t axisIndex : {0, 1}) {
        SCOPED_TRACE(axisIndex);
        const auto* axis = dynamic_cast<const vl_CCellLinearAxis*>(Graph().GetCoordinateSpace().GetAxis(axisIndex));
        ASSERT_NE(axis, nullptr);
        EXPECT_DOUBLE_EQ(axis->GetLowerBound(), -10);
        EXPECT_DOUBLE_EQ(axis->GetUpperBound(), 10);
        qel_CString label;
        // No attribute is placed, so the labels come from the plot: "x" for axis 0 and "y" for
        // axis 1.
        Graph().GetFirstPlot()->GetAxisLabelForAxis(axisIndex, label);
        EXPECT_EQ(std::string(label.c_str()), axisIndex == 0 ? "x" : "y");
    }
    Graph().PlaceAttribute(z, 0, vl_CGraph::kModeNumeric, false, false);
    EXPECT_EQ(Kind(), kPlotKindDot);
    EXPECT_EQ(First(0), "z");
}

TEST_F(VlGraphAttributes, CategoricalAttributeAloneMakesABarChart)
{
    // x taken as categorical alone calls for a bar chart, by a drop or by a data change
    // that takes the numeric attribute away.
    Graph().PlaceAttribute(x, 0, vl_CGraph::kModeNumeric, false, false);
    // Without append, the second drop of x replaces the first, so the attribute changes from
    // numeric to categorical at the same place.
    Graph().PlaceAttribute(x, 0, vl_CGraph::kModeCategorical, false, false);
    EXPECT_EQ(Kind(), kPlotKindBarChart);

    Graph().PlaceAttribute(y, 1, vl_CGraph::kModeNumeric, false, false);
    EXPECT_EQ(Kind(), kPlotKindDot) << "y split by x";
    // Made after the three drops, so the log holds only what the data change causes.
    vl_CNotificationRecorder recorder(&Graph(), {"ASch", "Gsat"});
    // y leaves the source before node announces it, so the graph reacts when the attribute is
    // already gone.
    source.RemoveAttribute(y);
    vl_CCaseDataNotification removed(&node, kNotifyAttributeRemoved, y);
    node.Broadcast(removed);
    // Checks order as well as content: one "Gsat", then one "ASch", whatever order the codes were
    // listed in for the recorder.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"Gsat", "ASch"}));
    EXPECT_EQ(Kind(), kPlotKindBarChart);
    EXPECT_EQ(First(0), "x");
    EXPECT_EQ(Graph().GetPlacement().CountNamed(1), 0);
}

TEST_F(VlGraphAttributes, ChoosingAKindByName)
{
    Graph().PlaceAttribute(x, 0, vl_CGraph::kModeNumeric, false, false);
    const vl_CPlot* plot = Graph().GetFirstPlot();
    const vl_CPlot* companion = Graph().GetPlotAt(1);
    ASSERT_NE(companion, nullptr);
    vl_CNotificationRecorder recorder(&Graph(), {"ASch", "GMch"});

    // A name no kind has changes nothing.
    Graph().ChangePlotByName("Pie Chart");
    EXPECT_EQ(Graph().GetFirstPlot(), plot);
    EXPECT_TRUE(recorder.log.empty());

    // The same kind again: a new first plot, the companion kept.
    Graph().ChangePlotByName("Dot Plot");
    // Only the address of the earlier plot is compared; plot is not dereferenced after the change.
    EXPECT_NE(Graph().GetFirstPlot(), plot);
    EXPECT_EQ(Kind(), kPlotKindDot);
    EXPECT_EQ(Graph().GetPlotAt(1), companion);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"GMch", "ASch"}));

    // A kind without companion lets it go.
    Graph().ChangePlotByName("Empty Plot");
    EXPECT_EQ(Kind(), kPlotKindNull);
    EXPECT_EQ(Graph().GetPlotCount(), 1);
}

// Undo restores a graph from its stored state: each change, undone that way, gives back
// the same layout.
TEST_F(VlGraphAttributes, StoredStateUndoesEveryChange)
{
    // Each row brings a fresh graph to a starting state with setup, then makes the one change that
    // is to be undone.
    struct SRow {
        const char* name;
        std::function<void(vl_CGraph&)> setup;
        std::function<void(vl_CGraph&)> change;
    };
    const SRow rows[] = {
        {"drop", [](vl_CGraph&) {}, [this](vl_CGraph& g) { g.PlaceAttribute(x, 0, vl_CGraph::kModeNumeric, false, true); }},
        {"stack", [this](vl_CGraph& g) { g.PlaceAttribute(x, 0, vl_CGraph::kModeNumeric, false, false); },
         [this](vl_CGraph& g) { g.PlaceAttribute(y, 0, vl_CGraph::kModeNumeric, true, false); }},
        {"swap", [this](vl_CGraph& g) { g.PlaceAttribute(x, 0, vl_CGraph::kModeNumeric, false, false); },
         [](vl_CGraph& g) { g.SwapAxisAttributes(0, 1, vl_CGraph::kModeAutomatic); }},
        {"remove", [this](vl_CGraph& g) { g.PlaceAttribute(x, 0, vl_CGraph::kModeNumeric, false, false); },
         [](vl_CGraph& g) { g.RemoveAttribute(0, 0, false); }},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share node, while each gets its own layout, so stacking left by an earlier row
        // is cleared before the next layout is built.
        node.ClearStackedAttributes();
        layout = std::make_unique<vl_CGraphLayout>(nullptr, &node);
        row.setup(Graph());
        const qel_Bytes before = qel_WrittenBytes(*layout);
        const qel_FourCC kind = Kind();
        row.change(Graph());
        // Guards the comparison at the end: a change that left the bytes alone would make the
        // restore pass without proving anything.
        ASSERT_NE(qel_WrittenBytes(*layout), before);
        // Reads the old bytes back into the same layout object that was changed. Refresh follows,
        // and then both the plot kind and a second writing must match the state before the change,
        // byte for byte.
        qel_ReadObject(*layout, before);
        layout->Refresh();
        EXPECT_EQ(Kind(), kind);
        EXPECT_EQ(qel_WrittenBytes(*layout), before);
    }
}

} // namespace

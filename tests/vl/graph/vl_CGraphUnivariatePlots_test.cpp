// The graph's choice and upkeep of the plots of one numeric attribute: the kinds picked by
// name, their engines and axes, and their answers after the data change.
#include "vl_CGraph.h"

#include "vl_CAttributePlacement.h"
#include "vl_CAxis.h"
#include "vl_CBoxPlot.h"
#include "vl_CCoordinateSpace.h"
#include "vl_CDistributionAE.h"
#include "vl_CDistributionPlot.h"
#include "vl_CGraphLayout.h"
#include "vl_COrderedDotPlot.h"
#include "vl_CPercentilePlot.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_ChainTestSupport.h"
#include "vl_GraphTestSupport.h"
#include "vl_UAnalysis.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Sums the heights of every bin.
class CBinTotal : public vl_CDoToEachDistBinFunc {
public:
    // Adds up over every call, so each visit needs a fresh object. The number of cells is the
    // highest cell index seen plus one, and stays 0 if no bin is visited.
    void operator()(int32_t cell, int32_t, double, double, double height, double) override
    {
        total += height;
        cells = std::max(cells, cell + 1);
    }
    double total = 0;
    int32_t cells = 0;
};

// The percentiles handed to a visit.
class CPositions : public vl_UAnalysis::CDoToEachPairedValueFunc {
public:
    // Values are kept in the order of the visit, so comparing the vector checks the ranking as
    // well as the numbers.
    void operator()(double x, double, int32_t, int32_t, int32_t, bool) override { values.push_back(x); }
    std::vector<double> values;
};

// A layout over three cases with numeric attributes x and y, x on the horizontal axis.
class VlGraphUnivariatePlots : public ::testing::Test {
protected:
    // The classes are registered before anything is built from them, and the source is filled and
    // connected to the node before the layout takes the node. Placing x last gives every test a
    // graph that already shows one numeric attribute.
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        vl_RegisterGraphClasses();
        source.AddAttribute(y, "y", 0);
        // y becomes 1, 1, 2, which makes two categories when it splits the graph. The qualified
        // call goes straight to the base class's SetNumber, passing by any version in
        // vl_CTestSource.
        for (int32_t i = 0; i < 3; ++i)
            source.vl_CHomoCaseArray::SetNumber(i, y, i < 2 ? 1 : 2);
        x = source.x;
        x.RefreshName();
        node.SetUpstream(&source);
        layout = std::make_unique<vl_CGraphLayout>(nullptr, &node);
        Graph().PlaceAttribute(x, 0, vl_CGraph::kModeNumeric, false, false);
    }
    vl_CGraph& Graph() const { return layout->GetGraph(); }
    // Gives 0 when there is no plot at the index, so a missing plot fails a comparison instead of
    // being dereferenced.
    qel_FourCC Kind(int32_t index = 0) const
    {
        const vl_CPlot* plot = Graph().GetPlotAt(index);
        return plot == nullptr ? 0 : plot->GetClassID();
    }
    // Gives -1 when the axis is missing.
    int32_t AxisKind(int32_t index) const
    {
        const vl_CAxis* axis = Graph().GetCoordinateSpace().GetAxis(index);
        return axis == nullptr ? -1 : axis->GetAxisKind();
    }

    // The comma expression runs the installation while the members are being built, ahead of the
    // source, node and layout declared below. The value itself is just true.
    const bool texts = (vl_InstallProgramTexts(), true);
    vl_CTestSource source{{1, 2, 4}};
    vl_CAttributeReference x, y;
    vl_CStackedAttributesNode node;
    // Declared last and so destroyed first, while the node and the source it was built on still
    // exist.
    std::unique_ptr<vl_CGraphLayout> layout;
};

TEST_F(VlGraphUnivariatePlots, EachKindComesWithItsEngineAxesAndCompanion)
{
    // Covers the kinds of one numeric attribute other than the dot plot.
    struct SRow {
        const char* name;
        const char* kind;
        const char* engine;
        int32_t secondAxis; // the kind of axis index 1
    };
    // The last three kinds rank the values and share one engine class. The box plot differs from
    // the others in its second axis, which is a cell axis without a linear scale.
    const SRow rows[] = {
        {"Line Plot", "plod", "anuv", kAxisKindCellLinear},
        {"Histogram", "plhs", "anfd", kAxisKindCellLinear},
        {"Ntigram", "plnt", "annt", kAxisKindCellLinear},
        {"Box Plot", "plbx", "anpc", kAxisKindCell},
        {"Percentile Plot", "plpr", "anpc", kAxisKindCellLinear},
        {"Normal Quantile Plot", "plnq", "anpc", kAxisKindCellLinear},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows run on one graph, so each also checks the change from the kind before it.
        Graph().ChangePlotByName(qel_CString(row.name));
        EXPECT_EQ(Kind(), vl_CNotificationRecorder::CodeOf(row.kind));
        // An assertion rather than an expectation, because the next line dereferences the engine.
        ASSERT_NE(Graph().GetFirstPlot()->GetAnalysisEngine(), nullptr);
        EXPECT_EQ(Graph().GetFirstPlot()->GetAnalysisEngine()->GetClassID(), vl_CNotificationRecorder::CodeOf(row.engine));
        EXPECT_EQ(Kind(1), kPlotKindDescriptive) << "a descriptive statistics plot beside it";
        EXPECT_EQ(AxisKind(0), kAxisKindCellLinear);
        EXPECT_EQ(AxisKind(1), row.secondAxis);
        EXPECT_TRUE(Graph().GetFirstPlot()->IsReady());

        // A categorical split keeps the kind, which still applies.
        Graph().PlaceAttribute(y, 1, vl_CGraph::kModeCategorical, false, false);
        EXPECT_EQ(Kind(), vl_CNotificationRecorder::CodeOf(row.kind)) << "kept with a split";
        // Takes y off axis 1 again, so that the next row starts from x alone.
        Graph().RemoveAttribute(1, 0, false);
        EXPECT_EQ(Kind(), vl_CNotificationRecorder::CodeOf(row.kind));
    }
}

TEST_F(VlGraphUnivariatePlots, HistogramFollowsTheDataAndTheSplit)
{
    Graph().ChangePlotByName(qel_CString("Histogram"));
    auto* histogram = dynamic_cast<vl_CHistogram*>(Graph().GetFirstPlot());
    ASSERT_NE(histogram, nullptr);
    CBinTotal before;
    histogram->DoToEachBin(before);
    // The heights are counts: the three cases 1, 2 and 4 add up to 3 however the bins are cut.
    EXPECT_EQ(before.total, 3);

    // A fourth case, then its value: the bins count it.
    source.InsertCases(3, 1, 0);
    // The new case sits at index 3, and 9 lies beyond the old maximum of 4, so the bins must be
    // extended as well as recounted.
    source.SetNumber(3, x, 9);
    CBinTotal after;
    histogram->DoToEachBin(after);
    EXPECT_EQ(after.total, 4);
    double low = 0, high = 0;
    histogram->GetValueRange(0, low, high);
    EXPECT_GE(high, 9) << "the grid covers the new value";

    // Split by y: a row of bins per category, the same cases in all.
    Graph().PlaceAttribute(y, 1, vl_CGraph::kModeCategorical, false, false);
    // Comparing the pointers also shows that histogram still refers to the graph's plot and may be
    // used below.
    ASSERT_EQ(Graph().GetFirstPlot(), histogram) << "the plot is kept";
    CBinTotal split;
    histogram->DoToEachBin(split);
    // One cell for y = 1 and one for y = 2; the case without a y gets no cell of its own.
    EXPECT_EQ(split.cells, 2);
    EXPECT_EQ(split.total, 3) << "the new case has no y";
}

TEST_F(VlGraphUnivariatePlots, RankedPlotsSeeChangedValues)
{
    Graph().ChangePlotByName(qel_CString("Percentile Plot"));
    auto* percentile = dynamic_cast<vl_CPercentilePlot*>(Graph().GetFirstPlot());
    ASSERT_NE(percentile, nullptr);
    // Turns 1, 2, 4 into 10, 2, 4. The first case now ranks last, so a plot that kept its old
    // order would give 10 first.
    source.SetNumber(0, x, 10);
    CPositions positions;
    percentile->DoToEachPercentilePoint(positions);
    EXPECT_EQ(positions.values, (std::vector<double>{2, 4, 10}));

    Graph().ChangePlotByName(qel_CString("Box Plot"));
    auto* box = dynamic_cast<vl_CBoxPlot*>(Graph().GetFirstPlot());
    ASSERT_NE(box, nullptr);
    // The median of 10, 2, 4; the change made under the percentile plot is already in.
    EXPECT_EQ(box->GetQuantile(0, 0.5), 4);
    // Turns the values into 10, 20, 4 with the median 10. The same box plot is asked again, with
    // no change of plot between, so it has to notice the new value itself.
    source.SetNumber(1, x, 20);
    EXPECT_EQ(box->GetQuantile(0, 0.5), 10);

    Graph().ChangePlotByName(qel_CString("Line Plot"));
    double low = 0, high = 0;
    Graph().GetFirstPlot()->GetValueRange(1, low, high);
    // Axis 1 of the line plot reaches up to the number of cases, here 3.
    EXPECT_EQ(high, 3);
    // The two new cases get no x, yet the range grows to 3 + 2 = 5: it follows the count of cases,
    // not their values.
    source.InsertCases(3, 2, 0);
    Graph().GetFirstPlot()->GetValueRange(1, low, high);
    EXPECT_EQ(high, 5);
}

TEST_F(VlGraphUnivariatePlots, StackedAttributesNameTheQuantileLines)
{
    // x and y stacked on the value axis: one cell per stacked attribute.
    Graph().PlaceAttribute(y, 0, vl_CGraph::kModeAutomatic, true, false);
    // Without stacking there would be no cell per attribute, and the labels below would have
    // nothing to name.
    ASSERT_TRUE(node.IsStacking());
    Graph().ChangePlotByName(qel_CString("Normal Quantile Plot"));
    auto* quantile = dynamic_cast<vl_CNormalQuantilePlot*>(Graph().GetFirstPlot());
    ASSERT_NE(quantile, nullptr);
    qel_CString names;
    quantile->GetRoleAttributeNames(0, names);
    EXPECT_EQ(std::string(names.c_str()), "x : y") << "the stacked names, not the stack's own";
    // The axes are looked up by role, so the test does not depend on which index holds the values
    // and which the groups.
    const int32_t valueAxis = Graph().GetCoordinateSpace().GetAxisIndexOfRole(0);
    const int32_t groupAxis = Graph().GetCoordinateSpace().GetAxisIndexOfRole(1);
    const char* expected[] = {"x", "y"};
    // Cells follow the order of stacking: cell 0 is x, placed first, and cell 1 is y. The value
    // axis labels a line with the attribute alone, such as "x", and the group axis with "Normal
    // Quantile (x)".
    for (int32_t cell = 0; cell < 2; ++cell) {
        SCOPED_TRACE(cell);
        qel_CString label;
        quantile->GetQuantileLineLabel(valueAxis, cell, label);
        EXPECT_EQ(std::string(label.c_str()), expected[cell]);
        quantile->GetQuantileLineLabel(groupAxis, cell, label);
        EXPECT_EQ(std::string(label.c_str()), std::string("Normal Quantile (") + expected[cell] + ")");
    }
}

} // namespace

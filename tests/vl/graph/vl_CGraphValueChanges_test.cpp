// A graph's axes after case values change: an axis grows to show a value typed past its
// end, as it does for new cases, and is otherwise left where the user sees it.
#include "vl_CGraph.h"

#include "qel_MNotifier.h"
#include "vl_CAxis.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCoordinateSpace.h"
#include "vl_CGraphLayout.h"
#include "vl_COperand.h"
#include "vl_CPlot.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_ChainTestSupport.h"
#include "vl_GraphTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using SBounds = std::pair<double, double>;

// A dot plot of x (1, 2, 4) over three cases that also have a numeric y (10, 20, 30).
class VlGraphValueChanges : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        vl_RegisterGraphClasses();
        source.AddAttribute(y, "y", 0);
        for (int32_t i = 0; i < 3; ++i)
            source.vl_CHomoCaseArray::SetNumber(i, y, 10.0 * (i + 1));
        x = source.x;
        x.RefreshName();
        node.SetUpstream(&source);
        layout = std::make_unique<vl_CGraphLayout>(nullptr, &node);
        Graph().PlaceAttribute(x, 0, vl_CGraph::kModeNumeric, false, false);
        ASSERT_EQ(Graph().GetFirstPlot()->GetClassID(), kPlotKindDot);
    }
    vl_CGraph& Graph() const { return layout->GetGraph(); }
    vl_CCellLinearAxis& Axis(int32_t index) const
    {
        auto* axis = dynamic_cast<vl_CCellLinearAxis*>(Graph().GetCoordinateSpace().GetAxis(index));
        EXPECT_NE(axis, nullptr);
        return *axis;
    }
    SBounds Bounds(int32_t index) const { return {Axis(index).GetLowerBound(), Axis(index).GetUpperBound()}; }

    const bool texts = (vl_InstallProgramTexts(), true);
    vl_CTestSource source{{1, 2, 4}};
    vl_CAttributeReference x, y;
    vl_CStackedAttributesNode node;
    std::unique_ptr<vl_CGraphLayout> layout;
};

TEST_F(VlGraphValueChanges, AxisGrowsToAValuePastEitherEndAndOnlyThen)
{
    // The bounds are the axis's natural bounds of the data's span: ticks of NiceNumber(span / 5),
    // half a tick below the lowest tick and 1.5 above the highest, zero included when the
    // data lie in the lower 40 % of the span from zero. 1, 2, 4: tick 0.5, -0.25..4.75.
    const SBounds start{-0.25, 4.75};
    ASSERT_EQ(Bounds(0), start);
    struct SRow {
        const char* name;
        int32_t caseIndex;
        double value;
        SBounds expected;
    };
    const SRow rows[] = {
        // 1, 2, 100: span 0..100, tick 20.
        {"past the upper end", 2, 100, {-10, 130}},
        // -50, 2, 4: tick NiceNumber(54 / 5) = 10.
        {"past the lower end", 0, -50, {-55, 15}},
        // Inside the axis, and a span that shrinks: the axis stays as the user sees it.
        {"inside the axis", 2, 4.5, start},
        {"narrower data", 2, 1.5, start},
        {"on the upper bound", 2, 4.75, start},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        source.SetNumber(0, x, 1);
        source.SetNumber(2, x, 4);
        Graph().RescaleAxes(true, false);
        ASSERT_EQ(Bounds(0), start);
        source.SetNumber(row.caseIndex, x, row.value);
        EXPECT_EQ(Bounds(0), row.expected);
    }
}

TEST_F(VlGraphValueChanges, LockedAxisKeepsItsBounds)
{
    Axis(0).GetAutoRescaleOperand().SetBooleanValue(false);
    ASSERT_TRUE(Axis(0).IsLocked());
    source.SetNumber(2, x, 100);
    EXPECT_EQ(Bounds(0), (SBounds{-0.25, 4.75}));
}

TEST_F(VlGraphValueChanges, BatchOfChangesGrowsTheAxisAtItsEnd)
{
    {
        qel_CChangeBatchScope batch(&node);
        source.SetNumber(2, x, 100);
        source.SetNumber(0, x, -50);
        EXPECT_EQ(Bounds(0), (SBounds{-0.25, 4.75})) << "nothing while the batch is open";
    }
    // -50, 2, 100: tick NiceNumber(150 / 5) = 20.
    EXPECT_EQ(Bounds(0), (SBounds{-70, 130}));
}

TEST_F(VlGraphValueChanges, ScatterPlotGrowsTheAxisOfTheChangedAttribute)
{
    Graph().PlaceAttribute(y, 1, vl_CGraph::kModeNumeric, false, false);
    ASSERT_EQ(Graph().GetFirstPlot()->GetClassID(), kPlotKindScatter);
    const SBounds horizontal = Bounds(0);
    // 10, 20, 30: tick 5, 0..37.5 (the lower bound drawn to zero).
    ASSERT_EQ(Bounds(1), (SBounds{-2.5, 37.5}));
    source.SetNumber(1, y, 75);
    // 10, 30, 75: tick NiceNumber(75 / 5) = 10.
    EXPECT_EQ(Bounds(1), (SBounds{-5, 85}));
    EXPECT_EQ(Bounds(0), horizontal);
}

} // namespace

namespace {

TEST_F(VlGraphValueChanges, HeldGraphGrowsItsAxisWhenTheLastHoldGoes)
{
    // As while the user drags dots: the scale stays under the mouse until the drag ends.
    {
        vl_CGraph::CValueRescaleHold outer(&Graph());
        {
            vl_CGraph::CValueRescaleHold inner(&Graph());
            source.SetNumber(2, x, 100);
        }
        EXPECT_EQ(Bounds(0), (SBounds{-0.25, 4.75})) << "one hold left";
    }
    EXPECT_EQ(Bounds(0), (SBounds{-10, 130}));
    // A hold with nothing to grow changes nothing when it goes.
    Axis(0).GetUpperOperand().SetNumericValue(200);
    { vl_CGraph::CValueRescaleHold hold(&Graph()); }
    EXPECT_EQ(Bounds(0), (SBounds{-10, 200}));
}

} // namespace

#include "qel_CFrameView.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CCollection.h"
#include "vl_CComplexThing.h"
#include "vl_CDotPlot.h"
#include "vl_CDotPlotView.h"
#include "vl_CFormula.h"
#include "vl_CGraphLayoutView.h"
#include "vl_CGraphView.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CPlotWrapperView.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_GraphFrameTestSupport.h"
#include "vl_NotificationRecorder.h"
#include "qel_PixelTestSupport.h"

#include <string>
#include <vector>

namespace {

// A collection's x (1 to 6) in a dot plot drawn on a window in memory, with the formulas
// of a row over x: the graph, its plot's engine and the plot's view as a typed value
// reaches them.
struct SCollectionDotPlot {
    SCollectionDotPlot(const std::string& caseFormula, const std::string& thingFormula) : layout(nullptr, &node)
    {
        x = vl_CollectionTest::AdoptNumbers(collection, "x", {1, 2, 3, 4, 5, 6});
        plotted = x;
        if (!caseFormula.empty())
            plotted = vl_CollectionTest::SetAttributeFormula(collection, "d", caseFormula);
        if (!thingFormula.empty()) {
            vl_CAttributeReference m;
            collection.GetThing()->AddAttribute(m, "m", 0);
            collection.GetThing()->SetAttributeFormula(m, vl_CollectionTest::TypedFormula(thingFormula));
        }
        node.SetUpstream(&collection);
        vl_CAttributeReference shown = plotted;
        shown.RefreshName();
        layout.GetGraph().PlaceAttribute(shown, 0, vl_CGraph::kModeNumeric, false, false);
        const qel_CRect bounds(0, 0, 300, 200);
        auto frame = std::make_unique<qel_CFrameView>(&window, bounds);
        auto* view = new vl_CGraphLayoutView(frame.get(), bounds, layout);
        window.AdoptFrameView(std::move(frame));
        view->BuildContents();
        graphView = view->GetMainGraphView();
        dots = dynamic_cast<vl_CSimpleDotPlotView*>(graphView->GetPlotWrapper()->GetPlotView(0));
        window.UpdateNow();
    }
    vl_CGraph& Graph() { return layout.GetGraph(); }
    // The span of the plotted values as the plot's engine sees them.
    std::pair<double, double> PlottedSpan()
    {
        double low = 0.0;
        double high = 0.0;
        bool integers = false;
        Graph().GetFirstPlot()->GetAnalysisEngine()->GetRange(0, low, high, integers);
        return {low, high};
    }

    vl_CCollection collection;
    vl_CAttributeReference x;
    vl_CAttributeReference plotted;
    vl_CStackedAttributesNode node;
    vl_CGraphLayout layout;
    CTestWindow window{320, 220};
    vl_CGraphView* graphView = nullptr;
    vl_CSimpleDotPlotView* dots = nullptr;
};

// The classes, functions, texts and resources a graph on a window in memory needs, with a
// port factory installed while it lives.
struct SGraphClasses {
    SGraphClasses()
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        vl_RegisterGraphClasses();
        // The test functions install texts of their own; the program's go on top.
        vl_CollectionTest::RegisterFunctions();
        vl_InstallProgramTexts();
        quarlo_RegisterResources();
    }
    vl_CMemoryPortFactory ports;
    qel_StInstalled<qel_MPortFactory> installed{&ports};
};

TEST(VlGraphChangeNotices, OneTypedValueReachesGraphEngineAndViewOnce)
{
    SGraphClasses classes;
    // x becomes 1, 2, 3, 10, 5, 6 (mean 4.5); the plotted attribute is x itself or d.
    struct SRow {
        const char* name;
        const char* caseFormula;
        const char* thingFormula;
        std::pair<double, double> span;
    };
    const SRow rows[] = {
        {"plain values", "", "", {1, 10}},
        {"a case formula over x", "x - mean(x)", "", {-3.5, 5.5}},
        {"a collection formula over x", "", "mean(x)", {1, 10}},
        {"both", "2*x", "mean(x)", {2, 20}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SCollectionDotPlot plot(row.caseFormula, row.thingFormula);
        ASSERT_NE(plot.dots, nullptr);
        vl_CDeliveryCounter counter({kNotifyCaseValuesChanged});
        plot.collection.SetNumber(3, plot.x, 10);
        plot.window.UpdateNow();
        EXPECT_EQ(counter.To(&plot.Graph()), 1) << "graph";
        EXPECT_EQ(counter.To(plot.Graph().GetFirstPlot()->GetAnalysisEngine()), 1) << "engine";
        EXPECT_EQ(counter.To(plot.dots), 1) << "view";
        EXPECT_EQ(counter.To(plot.graphView), 1) << "graph view";
        EXPECT_EQ(plot.PlottedSpan(), row.span);
        // The formula values are those computed afresh.
        for (int32_t i = 0; i < 6; ++i) {
            const double x = i == 3 ? 10 : i + 1;
            const double expected = std::string(row.caseFormula) == "x - mean(x)" ? x - 4.5
                                    : std::string(row.caseFormula) == "2*x"       ? 2 * x
                                                                                  : x;
            EXPECT_DOUBLE_EQ(plot.collection.GetNumber(i, plot.plotted), expected) << i;
        }
    }
}

// Each plot of a graph has an engine of its own (a dot plot's descriptive companion too),
// and each engine passes the typed value on; the graph's view hears it from its graph, once.
TEST(VlGraphChangeNotices, OneTypedValueReachesTheGraphViewOnceHoweverManyEngines)
{
    SGraphClasses classes;
    struct SRow {
        const char* name;
        int32_t mode; // of y or g on the vertical axis; -1: nothing there
        bool category;
        size_t engines; // the dot plot's and its companion's (the descriptive plot's)
    };
    const SRow rows[] = {
        {"dot plot", -1, false, 2},
        {"dot plot split by a category", vl_CGraph::kModeCategorical, true, 2},
        {"scatter plot", vl_CGraph::kModeNumeric, false, 1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SCollectionDotPlot plot("", "");
        if (row.mode >= 0) {
            vl_CAttributeReference second;
            plot.collection.AddAttribute(second, row.category ? "g" : "y", 0);
            for (int32_t i = 0; i < 6; ++i) {
                vl_CDataElement value;
                if (row.category)
                    value.SetString(i < 3 ? "a" : "b");
                else
                    value.SetReal(10.0 * i);
                plot.collection.SetValue(i, second, value);
            }
            second.RefreshName();
            plot.Graph().PlaceAttribute(second, 1, row.mode, false, false);
            plot.window.UpdateNow();
        }
        std::vector<const qel_MReceiver*> engines;
        std::vector<const qel_MReceiver*> views;
        for (int32_t i = 0; i < plot.Graph().GetPlotCount(); ++i)
            if (vl_CPlot* each = plot.Graph().GetPlotAt(i); each != nullptr && each->GetAnalysisEngine() != nullptr)
                engines.push_back(each->GetAnalysisEngine());
        for (int32_t i = 0; i < plot.graphView->GetPlotWrapper()->CountPlotViews(); ++i)
            views.push_back(plot.graphView->GetPlotWrapper()->GetPlotView(i));
        ASSERT_EQ(engines.size(), row.engines);
        vl_CDeliveryCounter counter({kNotifyCaseValuesChanged});
        plot.collection.SetNumber(3, plot.x, 10);
        plot.window.UpdateNow();
        EXPECT_EQ(counter.To(&plot.Graph()), 1) << "graph";
        EXPECT_EQ(counter.To(plot.graphView), 1) << "graph view";
        for (size_t i = 0; i < engines.size(); ++i)
            EXPECT_EQ(counter.To(engines[i]), 1) << "engine " << i;
        // A plot view hears its own engine's notice or none (a view that draws no case).
        for (size_t i = 0; i < views.size(); ++i)
            EXPECT_LE(counter.To(views[i]), 1) << "plot view " << i;
    }
}

// The plot a graph shows need not have had its engine when it was installed, nor keep the
// one it had: made by hand and given one after it was installed, or given another (as a
// residual plot is). Either way a typed value past the axis reaches the
// graph, its view and the dot plot's view once, from the plot's engine as it is now, and the
// graph grows its axis once, to the new values: it shows what a graph whose plot always had
// its engine shows.
TEST(VlGraphChangeNotices, APlotWhoseEngineCameAfterItsInstallationHearsTheTypedValueOnce)
{
    SGraphClasses classes;
    using SBounds = std::pair<double, double>;
    const auto bounds = [](SCollectionDotPlot& plot) {
        const auto* axis = dynamic_cast<vl_CCellLinearAxis*>(plot.Graph().GetCoordinateSpace().GetAxis(0));
        return axis != nullptr ? SBounds{axis->GetLowerBound(), axis->GetUpperBound()} : SBounds{};
    };
    SCollectionDotPlot reference("", "");
    const SBounds before = bounds(reference);
    reference.collection.SetNumber(3, reference.x, 10);
    reference.window.UpdateNow();
    ASSERT_NE(bounds(reference), before) << "the typed value lies past the axis";
    const std::string shown = Picture(reference.window.Port(), 0, 0, 320, 220);

    enum EWay { kInstalledWithout, kReplacedAfter };
    for (const EWay way : {kInstalledWithout, kReplacedAfter}) {
        SCOPED_TRACE(way == kInstalledWithout ? "installed before its engine" : "engine replaced after it");
        SCollectionDotPlot plot("", "");
        vl_CGraph& graph = plot.Graph();
        if (way == kInstalledWithout) {
            auto made = std::make_unique<vl_CSimpleDotPlot>(graph.GetContext(), nullptr, nullptr);
            vl_CSimpleDotPlot* shownPlot = made.get();
            graph.AddPlotAt(0, std::move(made));
            shownPlot->AttachAnalysisEngine();
        } else {
            vl_CPlot* first = graph.GetFirstPlot();
            first->SetAnalysisEngine(first->MakeAnalysisEngine().release(), true);
        }
        // The engine is bound and told the attributes, and the graph's views follow a new
        // plot, as after a change of the plot.
        graph.Refresh(false, false);
        graph.Notify(kNotifyGraphAttributesChanged);
        plot.window.UpdateNow();
        // The plot's view, made anew for a new plot.
        plot.dots = nullptr;
        for (int32_t i = 0; i < plot.graphView->GetPlotWrapper()->CountPlotViews(); ++i)
            if (auto* view = dynamic_cast<vl_CSimpleDotPlotView*>(plot.graphView->GetPlotWrapper()->GetPlotView(i)))
                plot.dots = view;
        ASSERT_NE(plot.dots, nullptr);
        ASSERT_EQ(plot.dots->GetPlot(), graph.GetFirstPlot());
        ASSERT_NE(graph.GetFirstPlot()->GetAnalysisEngine(), nullptr);
        ASSERT_EQ(graph.GetFirstPlot()->GetAnalysisEngine()->GetCaseDataNode(), &plot.node);
        ASSERT_EQ(bounds(plot), before);

        vl_CNotificationRecorder growth(&graph, {"Ggrw"});
        vl_CDeliveryCounter counter({kNotifyCaseValuesChanged});
        plot.collection.SetNumber(3, plot.x, 10);
        EXPECT_TRUE(plot.dots->FollowsValueChanges()) << "the dots that moved are repainted, not the plot";
        plot.window.UpdateNow();
        EXPECT_EQ(counter.To(&graph), 1) << "graph";
        EXPECT_EQ(counter.To(graph.GetFirstPlot()->GetAnalysisEngine()), 1) << "engine";
        EXPECT_EQ(counter.To(plot.dots), 1) << "dot plot view";
        EXPECT_EQ(counter.To(plot.graphView), 1) << "graph view";
        EXPECT_EQ(growth.log.size(), 1U) << "the axis grows once";
        EXPECT_EQ(bounds(plot), bounds(reference));
        EXPECT_EQ(plot.PlottedSpan(), reference.PlottedSpan());
        EXPECT_EQ(Picture(plot.window.Port(), 0, 0, 320, 220), shown);
    }
}

// x split by the texts of g, as the plot's engine places the cases in cells: a typed text
// of g moves its case to the other cell, and a typed number of x leaves every case where it
// was, with or without a formula in the collection.
TEST(VlGraphChangeNotices, ATypedCategoryMovesTheCaseToItsCell)
{
    SGraphClasses classes;
    for (const char* formula : {"", "2*x"}) {
        SCOPED_TRACE(*formula == '\0' ? "no formula" : formula);
        SCollectionDotPlot plot("", "");
        vl_CAttributeReference g;
        plot.collection.AddAttribute(g, "g", 0);
        const char* const texts[] = {"a", "a", "b", "b", "c", "c"};
        for (int32_t i = 0; i < 6; ++i) {
            vl_CDataElement value;
            value.SetString(texts[i]);
            plot.collection.SetValue(i, g, value);
        }
        if (*formula != '\0')
            vl_CollectionTest::SetAttributeFormula(plot.collection, "d", formula);
        vl_CAttributeReference shown = g;
        shown.RefreshName();
        plot.Graph().PlaceAttribute(shown, 1, vl_CGraph::kModeCategorical, false, false);
        plot.window.UpdateNow();
        vl_CAnalysisEngine* engine = plot.Graph().GetFirstPlot()->GetAnalysisEngine();
        const auto cells = [&] {
            std::vector<int32_t> out;
            for (int32_t i = 0; i < 6; ++i)
                out.push_back(engine->GetCellOfCase(i));
            return out;
        };
        const std::vector<int32_t> before = cells();
        ASSERT_EQ(before, (std::vector<int32_t>{0, 0, 1, 1, 2, 2}));
        vl_CDataElement value;
        value.SetString("c");
        plot.collection.SetValue(1, g, value);
        plot.window.UpdateNow();
        EXPECT_EQ(cells(), (std::vector<int32_t>{0, 2, 1, 1, 2, 2}));
        plot.collection.SetNumber(4, plot.x, 3);
        plot.window.UpdateNow();
        EXPECT_EQ(cells(), (std::vector<int32_t>{0, 2, 1, 1, 2, 2}));
    }
}

} // namespace

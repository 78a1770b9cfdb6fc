// The graph's choice of the scatter, line scatter and breakdown plots, and the residual
// graph that shows the residuals of a scatter plot's line.
#include "vl_CGraph.h"

#include "qel_ObjectTestSupport.h"
#include "vl_CAttributePlacement.h"
#include "vl_CAxis.h"
#include "vl_CBreakdownPlot.h"
#include "vl_CExpressionList.h"
#include "vl_CFittedLineExpression.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CGraphLayout.h"
#include "vl_CLineScatterPlot.h"
#include "vl_CPlotCreator.h"
#include "vl_CScatterPlot.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_ChainTestSupport.h"
#include "vl_GraphTestSupport.h"
#include "vl_UAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Collects what a visit hands over.
class CCollectPairs : public vl_UAnalysis::CDoToEachPairedValueFunc {
public:
    // Appends to the three vectors together, so the same position in each belongs to the same
    // case. Nothing is cleared between visits, so each visit needs a fresh collector: a second
    // visit with the same one over five cases would leave ten entries.
    void operator()(double x, double y, int32_t /*extra*/, int32_t /*cell*/, int32_t caseIndex,
                    bool /*selected*/) override
    {
        xs.push_back(x);
        ys.push_back(y);
        cases.push_back(caseIndex);
    }
    std::vector<double> xs, ys;
    std::vector<int32_t> cases;
};

// A layout over x = 1..5, y = 2 4 5 4 5 and the categorical c = a a b b a.
// From R, lm(y ~ x): intercept 2.2, slope 0.6; resid(...) = -0.8 0.6 1 -0.6 -0.2.
class VlGraphResidual : public ::testing::Test {
protected:
    // Ends with a layout that has no plot attributes placed yet; each test places its own.
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        vl_RegisterGraphClasses();
        vl_InstallProgramTexts();
        source.AddAttribute(y, "y", 0);
        source.AddAttribute(c, "c", 0);
        const double ys[] = {2, 4, 5, 4, 5};
        const char* cs[] = {"a", "a", "b", "b", "a"};
        for (int32_t i = 0; i < 5; ++i) {
            source.SetNumber(i, y, ys[i]);
            vl_CDataElement value;
            value.SetString(cs[i]);
            source.SetValue(i, c, value);
        }
        // The fixture's x is a copy of the source's reference, so it carries its own name. A test
        // that renames the attribute at the source has to refresh this copy again before placing
        // it.
        x = source.x;
        x.RefreshName();
        node.SetUpstream(&source);
        layout = std::make_unique<vl_CGraphLayout>(nullptr, &node);
    }
    vl_CGraph& Graph() const { return layout->GetGraph(); }
    // The cast gives null when there is no first plot or it is of an unrelated kind. The plot is
    // looked up anew on each call, so a call after a change of plot does not return the old one.
    vl_CScatterPlot* Scatter() const { return dynamic_cast<vl_CScatterPlot*>(Graph().GetFirstPlot()); }
    // Place 0 is the horizontal axis and place 1 the vertical one; place 2, used for the legend,
    // stays empty.
    void PlaceXY()
    {
        Graph().PlaceAttribute(x, 0, vl_CGraph::kModeNumeric, false, false);
        Graph().PlaceAttribute(y, 1, vl_CGraph::kModeNumeric, false, false);
    }
    // Null means either that the layout has no residual graph or that the graph's first plot is no
    // scatter plot.
    vl_CScatterPlot* ResidualPlot() const
    {
        vl_CGraph* residual = layout->GetResidualGraph();
        return residual != nullptr ? dynamic_cast<vl_CScatterPlot*>(residual->GetFirstPlot()) : nullptr;
    }

    // The declaration order matters: layout is given the address of node, and node that of source.
    // Members are destroyed in reverse, so the layout goes first and neither address outlives its
    // object while in use.
    vl_CTestSource source{{1, 2, 3, 4, 5}};
    vl_CAttributeReference x, y, c;
    vl_CStackedAttributesNode node;
    std::unique_ptr<vl_CGraphLayout> layout;
};

TEST_F(VlGraphResidual, TwoNumericAttributesMakeAScatterPlot)
{
    PlaceXY();
    ASSERT_NE(Scatter(), nullptr);
    EXPECT_EQ(Scatter()->GetClassID(), kPlotKindScatter);
    EXPECT_EQ(Graph().GetPlotCount(), 1) << "no companion plot";
    EXPECT_EQ(Graph().GetCoordinateSpace().GetAxis(0)->GetAxisKind(), kAxisKindCellLinear);
    EXPECT_EQ(Graph().GetCoordinateSpace().GetAxis(1)->GetAxisKind(), kAxisKindCellLinear);
    EXPECT_TRUE(Scatter()->IsReady());
    // Neither line has been toggled on yet, so the expressions exist before they are shown.
    // Showing one must not change the count.
    EXPECT_EQ(layout->GetExpressionList().GetCount(), 2) << "a least-squares and a median-median line";

    // The line scatter plot by name takes over the shown lines.
    Scatter()->ToggleLeastSquares();
    Graph().ChangePlotByName("Line Scatter Plot");
    // Changing the kind replaces the plot, so it is fetched again instead of going through an
    // earlier pointer.
    auto* lines = dynamic_cast<vl_CLineScatterPlot*>(Graph().GetFirstPlot());
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(lines->IsLeastSquaresShown());
    EXPECT_EQ(lines->GetPairCount(), 1);
    EXPECT_EQ(lines->GetGroupCount(), 1);
    EXPECT_EQ(layout->GetExpressionList().GetCount(), 2);
    qel_CString name;
    lines->GetResidualSourceName(0, name);
    EXPECT_EQ(std::string(name.c_str()), "Scatter Plot");

    // A categorical legend splits it into two groups and two lines of each kind.
    Graph().PlaceAttribute(c, 2, vl_CGraph::kModeCategorical, false, false);
    ASSERT_EQ(Graph().GetFirstPlot(), lines) << "the kind still applies";
    // The same plot object regroups itself, which is why the pointer is still good here. With two
    // groups, a and b, and two kinds of line, the list grows from 2 to 4 expressions.
    EXPECT_EQ(lines->GetGroupCount(), 2);
    EXPECT_EQ(layout->GetExpressionList().GetCount(), 4);
}

TEST_F(VlGraphResidual, StoredScatterGraphReadsBack)
{
    PlaceXY();
    Scatter()->ToggleMedianMedian();
    // Written after the toggle, so that the shown median-median line is part of what must come
    // back.
    const qel_Bytes bytes = qel_WrittenBytes(*layout);
    vl_CGraphLayout read(nullptr, &node);
    qel_ReadObject(read, bytes);
    // The plot and its expressions are checked only after this refresh of the layout just read.
    read.Refresh();
    auto* plot = dynamic_cast<vl_CScatterPlot*>(read.GetGraph().GetFirstPlot());
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(plot->IsMedianMedianShown());
    EXPECT_EQ(read.GetExpressionList().GetCount(), 2);
    // Writing, reading, refreshing and writing again must give identical bytes, so a refresh may
    // not add to or alter the stored state.
    EXPECT_EQ(qel_WrittenBytes(read), bytes);
}

TEST_F(VlGraphResidual, TwoCategoricalAttributesOfferTheBreakdownPlot)
{
    vl_CAttributeReference d;
    source.AddAttribute(d, "d", 0);
    for (int32_t i = 0; i < 5; ++i) {
        vl_CDataElement value;
        value.SetString(i < 2 ? "p" : "q");
        source.SetValue(i, d, value);
    }
    // Two categorical attributes: the bar chart comes first; the breakdown plot is chosen by
    // name.
    Graph().GetPlacement().SetEntry(0, c, false, false);
    Graph().GetPlacement().SetEntry(1, d, false, false);
    std::vector<vl_CInquiryCreator*> creators;
    Graph().ListApplicablePlotCreators(creators);
    std::vector<std::string> names;
    for (const vl_CInquiryCreator* creator : creators) {
        qel_CString name;
        creator->GetName(name);
        names.push_back(name.c_str());
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "Breakdown Plot"), names.end());
    Graph().ChangePlotByName("Breakdown Plot");
    auto* plot = dynamic_cast<vl_CBreakdownPlot*>(Graph().GetFirstPlot());
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(Graph().GetCoordinateSpace().GetAxis(0)->GetAxisKind(), kAxisKindCell);
    EXPECT_EQ(Graph().GetCoordinateSpace().GetAxis(1)->GetAxisKind(), kAxisKindCell);
    EXPECT_TRUE(plot->IsReady());
    // c = a a b b a against d = p p q q q: cells (p, a) 2, (q, b) 2, (q, a) 1.
    EXPECT_EQ(plot->GetMaxCellCount(), 2);
    vl_CDataElement first, second, legend;
    // Case indexes start at 0, so 2 is the third case: c is b there, and d is q because only cases
    // 0 and 1 get p.
    plot->GetCaseValues(2, first, second, legend);
    EXPECT_EQ(std::string(first.GetString().c_str()), "b");
    EXPECT_EQ(std::string(second.GetString().c_str()), "q");
    EXPECT_TRUE(legend.IsEmpty()) << "no legend attribute: left as passed";
}

TEST_F(VlGraphResidual, ResidualGraphShowsTheResidualsOfTheLeastSquaresLine)
{
    PlaceXY();
    vl_CScatterPlot* plot = Scatter();
    plot->ToggleLeastSquares();
    // The kind starts at a value that is not the expected one, so the check below shows that the
    // call filled it in.
    int32_t kind = -1, id = 0, index = 0;
    plot->ChooseResidualLine(kind, id, index);
    EXPECT_EQ(kind, kResidualLeastSquares) << "the only line, whatever is selected";
    EXPECT_EQ(index, 0);
    layout->MakeResidualPlot(0, static_cast<uint32_t>(kind), id, index);
    vl_CScatterPlot* residual = ResidualPlot();
    ASSERT_NE(residual, nullptr);
    EXPECT_TRUE(plot->HasResidualPlot());
    EXPECT_EQ(residual->GetSourcePlot(), plot);
    EXPECT_EQ(residual->GetAnalysisEngine(), plot->GetAnalysisEngine()) << "borrowed";
    EXPECT_TRUE(plot->IsResidualPlotCurrent());
    EXPECT_FALSE(plot->IsResidualPlotObsolete());
    EXPECT_EQ(layout->GetResidualGraph()->GetCoordinateSpace().GetAxis(0), Graph().GetCoordinateSpace().GetAxis(0))
        << "the horizontal axis is shared";
    EXPECT_EQ(std::string(layout->GetResidualGraph()->GetCoordinateSpace().GetAxis(1)->GetLabelText().c_str()),
              "Residual");

    CCollectPairs pairs;
    residual->DoToEachCase(pairs);
    const double expected[] = {-0.8, 0.6, 1, -0.6, -0.2};
    ASSERT_EQ(pairs.ys.size(), 5u);
    // Each residual is y - (2.2 + 0.6x): at x = 1, 2 - 2.8 = -0.8, and at x = 3, 5 - 4 = 1. The
    // fit is computed in floating point, hence the tolerance.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(pairs.ys[i], expected[i], 1e-12) << i;
    // The range starts inverted, low at the largest double and high at its negative, so a call
    // that only widens what it is given ends on the residuals' own extremes.
    double low = std::numeric_limits<double>::max(), high = -low;
    residual->GetValueRange(1, low, high);
    EXPECT_NEAR(low, -0.8, 1e-12);
    EXPECT_NEAR(high, 1.0, 1e-12);
    vl_SStyledLabel label;
    residual->GetAxisLabelExpression(1, label);
    EXPECT_EQ(std::string(label.GetPlainText().c_str()), "Residual");

    // Hiding the line makes the residual graph obsolete: the graph drops it.
    plot->ToggleLeastSquares();
    // The residual graph is gone from here on, so the pointer to its plot must not be used again.
    EXPECT_FALSE(layout->HasResidualGraph());
    EXPECT_FALSE(plot->HasResidualPlot());
}

TEST_F(VlGraphResidual, ResidualPlotFollowsTheSelectedLine)
{
    PlaceXY();
    vl_CScatterPlot* plot = Scatter();
    plot->ToggleLeastSquares();
    plot->ToggleMedianMedian();
    // Both lines are shown, so the kind is named outright instead of being chosen; the test starts
    // on least squares and lets the selection move it.
    layout->MakeResidualPlot(0, kResidualLeastSquares, -1, 0);
    vl_CScatterPlot* residual = ResidualPlot();
    ASSERT_NE(residual, nullptr);
    // Attached after the residual plot is made, so the log holds only what the plot sends from now
    // on.
    vl_CPlotRecorder recorder(residual);
    vl_CExpressionList& list = layout->GetExpressionList();
    vl_CMedianMedianExpression* median = nullptr;
    // With no legend there is one group and so one median-median line to find. The list owns the
    // expression; the pointer is only borrowed.
    for (const auto& expression : list) {
        if (auto* found = dynamic_cast<vl_CMedianMedianExpression*>(expression.get()))
            median = found;
    }
    ASSERT_NE(median, nullptr);
    median->SetSelected(true);
    int32_t kind = 0, id = 0;
    residual->GetResidualLine(kind, id);
    EXPECT_EQ(kind, kResidualMedianMedian);
    EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "PWch"), 1);

    // x = 1..5, y = 2 4 5 4 5: summary points (1.5, 3), (3, 5), (4.5, 4.5), slope 0.5,
    // intercept (2.25 + 3.5 + 2.25) / 3 = 8 / 3; a case's residual is y - line(x).
    double slope = 0, intercept = 0;
    median->GetLine(slope, intercept);
    EXPECT_DOUBLE_EQ(slope, 0.5);
    EXPECT_NEAR(intercept, 8.0 / 3, 1e-12);
    CCollectPairs pairs;
    residual->DoToEachCase(pairs);
    ASSERT_EQ(pairs.ys.size(), 5u);
    // At x = 1 the line is at 0.5 + 8/3, about 3.167, so the first residual is about -1.167.
    EXPECT_NEAR(pairs.ys[0], 2 - (0.5 + 8.0 / 3), 1e-12);

    // Selecting the same line again changes nothing.
    recorder.log.clear();
    median->SetSelected(false);
    // The log was cleared first, so the count covers both calls: dropping the selection must not
    // switch the residual line back either.
    median->SetSelected(true);
    EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "PWch"), 0);
}

TEST_F(VlGraphResidual, PlottedFunctionAsTheResidualLine)
{
    PlaceXY();
    vl_CScatterPlot* plot = Scatter();
    // The kind has to be set before AddFormula, which takes no kind itself and hands back the new
    // formula's index.
    plot->SetNewFormulaKind(kFormulaKeyPlottedFunction);
    int16_t index = 0;
    plot->AddFormula(index);
    vl_CFormula typed;
    typed.TypeText("u - 1");
    plot->SetFormula(index, typed, false);
    int32_t kind = 0, id = 0, line = 0;
    plot->ChooseResidualLine(kind, id, line);
    EXPECT_EQ(kind, kResidualFunction) << "the only line";
    // For a plotted function the id is the formula's index, which ties the residual line to that
    // one formula.
    EXPECT_EQ(id, index);
    layout->MakeResidualPlot(0, static_cast<uint32_t>(kind), id, line);
    vl_CScatterPlot* residual = ResidualPlot();
    ASSERT_NE(residual, nullptr);
    int32_t residualKind = 0, residualID = 0;
    residual->GetResidualLine(residualKind, residualID);
    EXPECT_EQ(residualKind, kResidualFunction);
    EXPECT_EQ(residualID, index);
    EXPECT_FALSE(plot->IsResidualPlotObsolete());
    // Removing the function makes the residual graph obsolete.
    vl_CFormula empty;
    plot->SetFormula(index, empty, true);
    // An empty formula set with true as the last argument removes the entry, where the earlier
    // call with false stored a text.
    EXPECT_EQ(plot->GetFormulaCount(), 0);
    EXPECT_FALSE(layout->HasResidualGraph());
}

} // namespace

namespace {

// The residuals about a plotted function of x over the scatter plot's cases, as the residual
// graph shows them: y - (x - 1) with the horizontal attribute named u (so that x is the
// function's variable): u = 1..5, y = 2 4 5 4 5 give 2 3 3 1 1, worked by hand.
TEST_F(VlGraphResidual, ResidualsAboutAPlottedFunction)
{
    source.RenameAttribute(source.x, "u");
    // Refreshed before the attributes are placed, so that the graph gets the reference under its
    // new name.
    x.RefreshName();
    PlaceXY();
    vl_CScatterPlot* plot = Scatter();
    const int16_t index = vl_AddPlottedFunction(*plot, "x - 1");
    int32_t kind = 0, id = 0, line = 0;
    plot->ChooseResidualLine(kind, id, line);
    ASSERT_EQ(kind, kResidualFunction);
    layout->MakeResidualPlot(0, static_cast<uint32_t>(kind), id, line);
    ASSERT_NE(ResidualPlot(), nullptr);
    CCollectPairs pairs;
    ResidualPlot()->DoToEachCase(pairs);
    // All values are small whole numbers, so they are compared exactly. For the third case, 5 - (3
    // - 1) = 3.
    EXPECT_EQ(pairs.ys, (std::vector<double>{2, 3, 3, 1, 1}));
    // The residuals follow a change of the function.
    vl_CFormula typed;
    typed.TypeText("x");
    // The formula is replaced at the same index and the residual graph is not made again; it must
    // pick up the new text by itself. The third case becomes 5 - 3 = 2.
    plot->SetFormula(index, typed, false);
    CCollectPairs again;
    ResidualPlot()->DoToEachCase(again);
    EXPECT_EQ(again.ys, (std::vector<double>{1, 2, 2, 0, 0}));
}

} // namespace

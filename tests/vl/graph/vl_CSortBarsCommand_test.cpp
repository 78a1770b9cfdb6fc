// Sorting a bar chart's bars and a ribbon chart's ribbons from the graph menu in a graph
// frame on a window in memory: bars in the order of their totals, a NaN total last, ties
// as they were, ribbons by their counts; one undo step each.
#include "vl_CSortBarsCommand.h"

#include "vl_CBarChart.h"
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CCellAxis.h"
#include "vl_CFormula.h"
#include "vl_CGraph.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_CPlot.h"
#include "vl_GraphFrameTestSupport.h"
#include "vl_UPlotSorter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class CCollectCellNames : public vl_UNominal::CDoToEachCategoryFunc {
public:
    void operator()(int32_t, const vl_SNominalCategory& category, int32_t, int32_t) override
    {
        names.push_back(category.name);
    }
    std::vector<std::string> names;
};

// Bars for x = 1, 2, 3, 4 taken as categories, each the mean of y = 5, 2, 5 and a missing
// value: totals 5, 2, 5 and NaN.
class VlSortBars : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        Cases().source.InsertCases(3, 1, 0);
        MakeFrame({1, 2, 3, 4}, {5, 2, 5});
        {
            CTestEventServices keys;
            keys.modifiers = kShiftKey;
            ASSERT_TRUE(DropOn(0, X()));
        }
        mChart = vl_CSortBarsCommand::FindBarChart(Graph());
        ASSERT_NE(mChart, nullptr);
        vl_CFormula mean;
        mean.TypeText("mean(y)");
        mChart->SetFormula(0, mean, false);
        ASSERT_TRUE(std::isnan(mChart->GetCellValue(3, 0, 0)));
    }
    vl_CGraph& Graph() const { return Content().GetGraph(); }
    std::vector<std::string> BarOrder() const
    {
        CCollectCellNames names;
        dynamic_cast<vl_CCellAxis&>(*Graph().GetAxisForRole(1)).DoToEachCell(names);
        return names.names;
    }
    bool Choose(int32_t command) { return DeliverCommand(mFrame, qel_CMenuEvent(command, 0, 0, mWindow.get())); }

    vl_CBarChart* mChart = nullptr;
};

} // namespace

// "Sort Bars" from the graph menu: 5, 2, 5, NaN sort as 2, 5, 5, NaN, the tie in its
// order; undo and redo swap the orders; sorting sorted bars still leaves a step.
TEST_F(VlSortBars, SortsByTotalsWithNaNLast)
{
    const std::vector<std::string> natural{"1", "2", "3", "4"};
    const std::vector<std::string> sorted{"2", "1", "3", "4"};
    ASSERT_EQ(BarOrder(), natural);
    vl_CBarChartMenuH handler(*mFrame);
    EXPECT_TRUE(handler.IsItemEnabled());
    EXPECT_TRUE(Choose(vl_CBarChartMenuH::kSortBarsCommand));
    EXPECT_EQ(BarOrder(), sorted);
    EXPECT_EQ(UndoText(), "&Undo Sort Bars");
    History().Undo();
    EXPECT_EQ(BarOrder(), natural);
    History().Redo();
    EXPECT_EQ(BarOrder(), sorted);

    EXPECT_TRUE(Choose(vl_CBarChartMenuH::kSortBarsCommand));
    EXPECT_EQ(BarOrder(), sorted);
    EXPECT_EQ(UndoText(), "&Undo Sort Bars");
    History().Undo();
    EXPECT_EQ(BarOrder(), sorted) << "the first sort is still in place";
    History().Undo();
    EXPECT_EQ(BarOrder(), natural);
}

// Without a bar chart the item is disabled and the command is left to others.
TEST_F(VlSortBars, OnlyBarChartsSortTheirBars)
{
    History().Undo();
    ASSERT_EQ(vl_CSortBarsCommand::FindBarChart(Graph()), nullptr);
    vl_CBarChartMenuH handler(*mFrame);
    EXPECT_FALSE(handler.IsItemEnabled());
    EXPECT_FALSE(handler.ObeyCommand(qel_CMenuEvent(vl_CBarChartMenuH::kSortBarsCommand, 0, 0, mWindow.get())));
}

// The sort order: ascending, stable among equal values, NaN after every number, all NaN
// as given.
TEST(VlPlotSorter, OrdersAscendingStableWithNaNLast)
{
    const double nan = std::nan("");
    struct SRow {
        const char* name;
        std::vector<vl_UPlotSorter::SValue> values;
        std::vector<int32_t> order;
    };
    const SRow rows[] = {
        {"empty", {}, {}},
        {"one", {{3, 0}}, {0}},
        {"bar totals", {{5, 0}, {2, 1}, {5, 2}, {nan, 3}}, {1, 0, 2, 3}},
        {"NaN first", {{nan, 0}, {1, 1}, {-1, 2}}, {2, 1, 0}},
        {"all NaN", {{nan, 0}, {nan, 1}, {nan, 2}}, {0, 1, 2}},
        {"ties keep their order", {{1, 3}, {1, 1}, {0, 2}, {1, 0}}, {2, 3, 1, 0}},
        {"infinities", {{INFINITY, 0}, {nan, 1}, {-INFINITY, 2}}, {2, 0, 1}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(vl_UPlotSorter::SortedOrder(row.values), row.order);
    }
}

namespace {

// A ribbon chart of x = 1, 1, 1, 2, 3, 3 taken as categories: ribbons of 3, 1 and 2 cases.
class VlSortRibbons : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        Cases().source.InsertCases(3, 3, 0);
        MakeFrame({1, 1, 1, 2, 3, 3});
        {
            CTestEventServices keys;
            keys.modifiers = kShiftKey;
            ASSERT_TRUE(DropOn(0, X()));
        }
        Graph().ChangePlotByName(vl_GetPlotKindName(kPlotKindRibbon));
        mChart = vl_CSortRibbonsCommand::FindRibbonChart(Graph());
        ASSERT_NE(mChart, nullptr);
        mEngine = dynamic_cast<vl_CBreakdownAnalysisEngine*>(mChart->GetAnalysisEngine());
        ASSERT_NE(mEngine, nullptr);
    }
    vl_CGraph& Graph() const { return Content().GetGraph(); }
    std::vector<std::string> RibbonOrder() const
    {
        mEngine->Update();
        std::vector<std::string> names;
        for (int32_t row = 0; row < mEngine->GetRowCount(); ++row) {
            qel_CString name;
            mEngine->GetRowCategoryName(row, name);
            names.push_back(name);
        }
        return names;
    }

    vl_CBarChart* mChart = nullptr;
    vl_CBreakdownAnalysisEngine* mEngine = nullptr;
};

} // namespace

// "Sort Bars" on a ribbon chart orders the ribbons by their case counts, 1, 2, 3; undo
// and redo swap the orders.
TEST_F(VlSortRibbons, SortsRibbonsByTheirCounts)
{
    const std::vector<std::string> natural{"1", "2", "3"};
    const std::vector<std::string> sorted{"2", "3", "1"};
    ASSERT_EQ(RibbonOrder(), natural);
    vl_CBarChartMenuH handler(*mFrame);
    EXPECT_TRUE(handler.IsItemEnabled());
    EXPECT_TRUE(DeliverCommand(mFrame, qel_CMenuEvent(vl_CBarChartMenuH::kSortBarsCommand, 0, 0, mWindow.get())));
    EXPECT_EQ(RibbonOrder(), sorted);
    EXPECT_EQ(UndoText(), "&Undo Sort Bars");
    History().Undo();
    EXPECT_EQ(RibbonOrder(), natural);
    History().Redo();
    EXPECT_EQ(RibbonOrder(), sorted);
}

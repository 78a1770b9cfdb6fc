// Sorting a graph's categories by the plotted value of its descriptive plot, from the
// graph menu in a graph frame on a window in memory: cells in the order of their values,
// a missing value last; one undo step.
#include "vl_CSortPlottedValuesCmd.h"

#include "qel_UEventServices.h"
#include "vl_CCellAxis.h"
#include "vl_CDescPlot.h"
#include "vl_CDescPlotMenuH.h"
#include "vl_CDescPlotView.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CGraph.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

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

// A dot plot of y = 9, 1, 5 and a missing value split by x = 1, 2, 3, 4 taken as
// categories on the vertical axis; the descriptive plot over it.
class VlSortPlottedValues : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        Cases().source.InsertCases(3, 1, 0);
        MakeFrame({1, 2, 3, 4}, {9, 1, 5});
        ASSERT_TRUE(DropOn(0, Cases().y));
        {
            CTestEventServices keys;
            keys.modifiers = kShiftKey;
            ASSERT_TRUE(DropOn(1, X()));
        }
        ASSERT_NE(Plot(), nullptr);
        ASSERT_EQ(Plot()->GetCategoryCount(), 4);
    }
    vl_CGraph& Graph() const { return Content().GetGraph(); }
    vl_CDescPlot* Plot() const { return vl_CSortPlottedValuesCmd::FindDescPlot(Graph()); }
    vl_CDescPlotMenuH& Menu() const
    {
        return *dynamic_cast<vl_CDescPlotView*>(Main().GetPlotWrapper()->GetPlotView(1))->GetMenuHandler();
    }
    void AddValue(const char* text)
    {
        Plot()->SetNewFormulaKind(kFormulaKeyPlottedValue);
        int16_t index = 0;
        ASSERT_NE(Plot()->AddFormula(index), nullptr);
        vl_CFormula typed;
        typed.TypeText(text);
        Plot()->SetFormula(index, typed, false);
    }
    std::vector<std::string> CellOrder() const
    {
        CCollectCellNames names;
        dynamic_cast<vl_CCellAxis&>(*Graph().GetAxis(1)).DoToEachCell(names);
        return names.names;
    }
};

} // namespace

// Without a plotted value the item is off; with mean(y) the cells sort as 1, 5, 9 and the
// missing mean last; undo puts the natural order back and redo sorts again.
TEST_F(VlSortPlottedValues, SortsCellsByTheirPlottedValue)
{
    EXPECT_FALSE(Menu().IsCommandEnabled(vl_CDescPlotMenuH::kSortByPlottedValue));
    AddValue("mean(y)");
    ASSERT_TRUE(Menu().IsCommandEnabled(vl_CDescPlotMenuH::kSortByPlottedValue));
    const std::vector<std::string> natural{"1", "2", "3", "4"};
    const std::vector<std::string> sorted{"2", "3", "1", "4"};
    ASSERT_EQ(CellOrder(), natural);
    ASSERT_TRUE(Menu().DoCommand(vl_CDescPlotMenuH::kSortByPlottedValue));
    EXPECT_EQ(CellOrder(), sorted);
    EXPECT_EQ(UndoText(), "&Undo Sort by Plotted Value");
    History().Undo();
    EXPECT_EQ(CellOrder(), natural);
    History().Redo();
    EXPECT_EQ(CellOrder(), sorted);
}

// With two plotted values the item waits for one to be selected; a sorted order is sorted
// again from the natural order, so sorting twice gives the same cells.
TEST_F(VlSortPlottedValues, TwoPlottedValuesNeedASelection)
{
    AddValue("mean(y)");
    AddValue("-mean(y)");
    Plot()->DeselectExpressions();
    EXPECT_FALSE(Menu().IsCommandEnabled(vl_CDescPlotMenuH::kSortByPlottedValue));
    Plot()->SetFormulaSelected(1, true);
    ASSERT_TRUE(Menu().DoCommand(vl_CDescPlotMenuH::kSortByPlottedValue));
    EXPECT_EQ(CellOrder(), (std::vector<std::string>{"1", "3", "2", "4"}));
    Plot()->SetFormulaSelected(1, true);
    ASSERT_TRUE(Menu().DoCommand(vl_CDescPlotMenuH::kSortByPlottedValue));
    EXPECT_EQ(CellOrder(), (std::vector<std::string>{"1", "3", "2", "4"}));
}

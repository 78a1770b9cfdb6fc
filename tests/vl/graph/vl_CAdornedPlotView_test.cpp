// The adorned plot view over a function plot: its adornment list follows the plot's
// movable lines and plotted formulas, and what changes the plot's lines is passed on to
// the graph view.
#include "vl_CAdornedPlotView.h"

#include "vl_CExpressionList.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CFunctionPlot.h"
#include "vl_CMovableLine.h"
#include "vl_CMovableLineExpression.h"
#include "vl_GraphTestSupport.h"
#include "vl_NotificationRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class VlAdornedPlotView : public vl_CPlotTest {
protected:
    void SetUp() override
    {
        vl_CPlotTest::SetUp();
        view = std::make_unique<vl_CAdornedPlotView>();
        view->SetPlot(&plot);
        view->SetGraphLayout(nullptr, 0);
    }
    void TearDown() override { view.reset(); }
    std::vector<std::string> Kinds() const
    {
        std::vector<std::string> kinds;
        vl_CPlotAdornmentList& list = view->GetAdornments();
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            vl_CPlotAdornment* adornment = list.GetAt(i);
            if (auto* line = dynamic_cast<vl_CMovableLineListAdornment*>(adornment))
                kinds.push_back("line " + std::to_string(line->GetLineAdornment().GetLineID()));
            else if (dynamic_cast<vl_CFunctionAdornment*>(adornment) != nullptr)
                kinds.push_back("function");
            else if (dynamic_cast<vl_CValueAdornment*>(adornment) != nullptr)
                kinds.push_back("value");
            else
                kinds.push_back("other");
        }
        return kinds;
    }

    vl_CExpressionList expressions;
    vl_CFunctionPlot plot{nullptr, nullptr, &expressions};
    std::unique_ptr<vl_CAdornedPlotView> view;
};

} // namespace

// Adding a movable line adds its adornment at once and removing it takes it away; the
// lines come before the plotted formulas, which follow in formula order.
TEST_F(VlAdornedPlotView, AdornmentsFollowTheLinesAndFormulas)
{
    EXPECT_TRUE(Kinds().empty());
    plot.SetNewFormulaKind(kFormulaKeyPlottedFunction);
    int16_t index = 0;
    ASSERT_NE(plot.AddFormula(index), nullptr);
    plot.SetNewFormulaKind(kFormulaKeyPlottedValue);
    ASSERT_NE(plot.AddFormula(index), nullptr);
    const int32_t first = plot.AddMovableLine();
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"line " + std::to_string(first), "function", "value"}));
    const int32_t second = plot.AddMovableLine();
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"line " + std::to_string(first), "line " + std::to_string(second),
                                                 "function", "value"}));
    for (const auto& expression : expressions) {
        auto* movable = dynamic_cast<vl_CMovableLineExpression*>(expression.get());
        if (movable != nullptr && movable->GetLineID() == first)
            movable->SetSelected(true);
    }
    ASSERT_TRUE(plot.CanRemoveMovableLine());
    plot.RemoveMovableLine();
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"line " + std::to_string(second), "function", "value"}));
}

// A change of the plot's lines or formulas reaches the graph view as 'PWch' then 'GRne'
// from the plot view; an added line rebuilds the list without either.
TEST_F(VlAdornedPlotView, PassesLineChangesToTheGraphView)
{
    vl_CNotificationRecorder recorder(view.get(), {"PWch", "GRne"});
    plot.AddMovableLine();
    EXPECT_TRUE(recorder.log.empty()) << "a new line only rebuilds";
    plot.GetFirstLine()->SetParams(3, 1);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"PWch", "GRne"}));
}

// The plot-kind pop-up of a graph frame on a window in memory: choosing another kind
// changes the plot in one undo step, choosing the kind shown rescales the axes, and
// commands past the pop-up's items are left to the rest of the chain.
#include "vl_CGraphPopupHandler.h"

#include "qel_CSpecialViews.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CGraph.h"
#include "vl_CPlot.h"
#include "vl_CRescaleAxesCommand.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// A scatter plot of (x, y) = (1, 10), (2, 30), (3, 20).
class VlGraphPopup : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeFrame({1, 2, 3}, {10, 30, 20});
        ASSERT_TRUE(DropOn(0, X()));
        ASSERT_TRUE(DropOn(1, Cases().y));
        ASSERT_EQ(Graph().GetFirstPlot()->GetClassID(), kPlotKindScatter);
    }
    vl_CGraph& Graph() const { return Content().GetGraph(); }
    qel_CPopupMenuView& Popup() const { return *mFrame->GetPlotPopup(); }
    // The command of the pop-up item with the text; 0 when there is none.
    int32_t CommandOf(const std::string& text) const
    {
        int32_t index = -1;
        if (!Popup().GetMenu().FindItemByText(text, index))
            return 0;
        return Popup().GetMenu().GetItemCommand(index);
    }
    // The command as the pop-up sends it: to the frame's handler chain.
    bool Choose(int32_t command)
    {
        return DeliverCommand(mFrame, qel_CMenuEvent(command, 0, 0, mWindow.get()));
    }
    // Grey at each case's scatter point, as the plot view now places it.
    bool ScatterDrawn()
    {
        Draw();
        vl_CPlotView* view = PlotView();
        if (view == nullptr || view->GetPlot() == nullptr || view->GetPlot()->GetClassID() != kPlotKindScatter)
            return false;
        const std::vector<std::pair<double, double>> points = {{1, 10}, {2, 30}, {3, 20}};
        for (const auto& [x, y] : points) {
            double h = NAN;
            double v = NAN;
            view->GetSpace().ValuesToPoint(x, y, h, v);
            if (!IsColourNear(view->LocalToCanvas(qel_CPoint(h, v)), kDotGrey))
                return false;
        }
        return true;
    }
};

} // namespace

// "Line Scatter Plot" from the pop-up of a scatter plot: the graph shows that kind and the
// pop-up says so; one undo brings back the scatter plot and its points, redo the other.
TEST_F(VlGraphPopup, OtherKindChangesThePlotInOneStep)
{
    ASSERT_TRUE(ScatterDrawn());
    const int32_t command = CommandOf("Line Scatter Plot");
    ASSERT_GE(command, vl_CGraphFrame::kFirstPlotCommand);
    const std::string before = UndoText();
    EXPECT_TRUE(Choose(command));
    EXPECT_EQ(Graph().GetFirstPlot()->GetClassID(), kPlotKindLineScatter);
    EXPECT_EQ(std::string(Popup().GetCurrentText()), "Line Scatter Plot");
    EXPECT_EQ(UndoText(), "&Undo Plot Change");
    EXPECT_FALSE(ScatterDrawn());

    History().Undo();
    EXPECT_EQ(UndoText(), before) << "one undo step";
    EXPECT_EQ(Graph().GetFirstPlot()->GetClassID(), kPlotKindScatter);
    EXPECT_EQ(std::string(Popup().GetCurrentText()), "Scatter Plot");
    EXPECT_TRUE(ScatterDrawn());
    History().Redo();
    EXPECT_EQ(Graph().GetFirstPlot()->GetClassID(), kPlotKindLineScatter);
}

// "Scatter Plot" while the graph shows one: the axes go back to the data's bounds as one
// undo step, which puts the hand-set bounds back.
TEST_F(VlGraphPopup, ShownKindRescalesTheAxes)
{
    auto* axis = dynamic_cast<vl_CCellLinearAxis*>(Graph().GetAxis(0));
    ASSERT_NE(axis, nullptr);
    const double dataLower = axis->GetLowerBound();
    const double dataUpper = axis->GetUpperBound();
    axis->SetLowerBound(-50);
    axis->SetUpperBound(50);
    ASSERT_DOUBLE_EQ(axis->GetLowerBound(), -50);
    EXPECT_TRUE(Choose(CommandOf("Scatter Plot")));
    EXPECT_EQ(Graph().GetFirstPlot()->GetClassID(), kPlotKindScatter);
    EXPECT_EQ(axis, Graph().GetAxis(0)) << "the plot and its axes stay";
    EXPECT_DOUBLE_EQ(axis->GetLowerBound(), dataLower);
    EXPECT_DOUBLE_EQ(axis->GetUpperBound(), dataUpper);
    EXPECT_EQ(UndoText(), "&Undo Rescale Axes");
    History().Undo();
    EXPECT_DOUBLE_EQ(axis->GetLowerBound(), -50);
    EXPECT_DOUBLE_EQ(axis->GetUpperBound(), 50);
    History().Redo();
    EXPECT_DOUBLE_EQ(axis->GetLowerBound(), dataLower);
}

// Commands below the first item and past the last are not the pop-up's.
TEST_F(VlGraphPopup, CommandsOutsideTheItemsAreNotHandled)
{
    const int32_t count = Popup().CountItems();
    ASSERT_GT(count, 1);
    const int32_t records = History().CountRecords();
    vl_CGraphPopupHandler handler(*mFrame);
    for (const int32_t command : {vl_CGraphFrame::kFirstPlotCommand - 1, vl_CGraphFrame::kFirstPlotCommand + count}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(handler.ObeyCommand(qel_CMenuEvent(command, 0, 0, mWindow.get())));
    }
    EXPECT_EQ(History().CountRecords(), records);
    EXPECT_EQ(Graph().GetFirstPlot()->GetClassID(), kPlotKindScatter);
}

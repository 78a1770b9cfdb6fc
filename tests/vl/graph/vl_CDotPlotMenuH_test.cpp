// The Graph menu's Stack Dots item on a graph frame in memory: enabled and checked by the
// dot plot's stacking, choosing it spreads or stacks the dots as one undo step, and with a
// scatter plot it is disabled and the command goes unanswered.
#include "vl_CDotPlotMenuH.h"

#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_UEventServices.h"
#include "vl_CDotPlot.h"
#include "vl_CGraph.h"
#include "vl_CGraphContent.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class VlDotPlotMenu : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeFrame({1, 2, 2}, {10, 30, 20});
        auto menu = std::make_unique<qel_CMenu>(int16_t{711}, qel_CString("Graph"));
        menu->AppendItem(qel_CString("Stack Dots"), vl_CDotPlotMenuH::kStackDotsCommand);
        mMenu = menu.get();
        mBar.AppendMenu(std::move(menu));
    }
    vl_CSimpleDotPlot* DotPlot() const
    {
        return dynamic_cast<vl_CSimpleDotPlot*>(mGraph->GetGraphContent()->GetGraph().GetFirstPlot());
    }
    // The item after the frame's menu update: enabled, checked.
    std::pair<bool, bool> Item()
    {
        DeliverUpdateMenus(mFrame, &mBar, true);
        return {mMenu->IsItemEnabled(0), mMenu->IsItemMarked(0)};
    }
    bool Choose()
    {
        return DeliverCommand(mFrame, qel_CMenuEvent(vl_CDotPlotMenuH::kStackDotsCommand, 0, 0, mWindow.get()));
    }

    qel_CMenuBar mBar;
    qel_CMenu* mMenu = nullptr;
};

} // namespace

TEST_F(VlDotPlotMenu, StacksAndSpreadsTheDotsInOneUndoStep)
{
    ASSERT_TRUE(DropOn(0, X()));
    vl_CSimpleDotPlot* plot = DotPlot();
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(plot->IsStacked()) << "a dot plot is born stacked";
    EXPECT_EQ(Item(), std::make_pair(true, true));

    ASSERT_TRUE(Choose());
    EXPECT_FALSE(plot->IsStacked());
    EXPECT_EQ(UndoText(), "&Undo Unstack Dots");
    EXPECT_EQ(Item(), std::make_pair(true, false));
    ASSERT_TRUE(Choose());
    EXPECT_TRUE(plot->IsStacked());
    EXPECT_EQ(UndoText(), "&Undo Stack Dots");

    History().Undo();
    EXPECT_FALSE(plot->IsStacked());
    History().Undo();
    EXPECT_TRUE(plot->IsStacked());
    EXPECT_EQ(UndoText(), "&Undo Attribute Assignment");
    History().Redo();
    EXPECT_FALSE(plot->IsStacked());
    EXPECT_EQ(Item(), std::make_pair(true, false));
}

TEST_F(VlDotPlotMenu, DisabledWithoutADotPlot)
{
    EXPECT_EQ(Item(), std::make_pair(false, false)) << "an empty graph";
    EXPECT_FALSE(Choose());
    ASSERT_TRUE(DropOn(0, X()));
    CTestEventServices keys;
    keys.modifiers = kOptionKey;
    ASSERT_TRUE(DropOn(1, Cases().y));
    ASSERT_EQ(DotPlot(), nullptr) << "a scatter plot";
    EXPECT_EQ(Item(), std::make_pair(false, false));
    EXPECT_FALSE(Choose());
    EXPECT_EQ(UndoText(), "&Undo Attribute Assignment");
}

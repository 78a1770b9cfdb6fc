// The cursor over a plot and over a numeric axis follows the modifier keys as they go
// down and up while the mouse stands still: Alt (option) zooms in, Alt and Shift zoom out.
#include "vl_CPlotView.h"

#include "qel_CSystemEvent.h"
#include "qel_UEventServices.h"
#include "qel_UModifierKeys.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t kZoomOut = 135;
constexpr int32_t kZoomIn = 136;

// A dot plot of x = 1, 2, 3.
class VlPlotViewModifierKeys : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeFrame({1, 2, 3});
        ASSERT_TRUE(DropOn(0, X()));
        ASSERT_NE(PlotView(), nullptr);
        Draw();
    }
    // The key going down with the mouse standing at the window point: what the view
    // answers and the cursors it set.
    bool Press(qel_MEventHandler& handler, uint8_t key, uint16_t modifiers, const qel_CPoint& where, bool down = true)
    {
        CScriptedMouse mouse({where});
        mouse.StillDown();
        events.modifiers = modifiers;
        events.cursors.clear();
        const qel_CVirtualKeyEvent event(down ? kEventVirtualKeyDown : kEventVirtualKeyUp,
                                         KeyRecord(key, 0, modifiers), mWindow.get());
        return down ? handler.HandleVirtualKeyDown(event) : handler.HandleVirtualKeyUp(event);
    }

    CTestEventServices events;
};

} // namespace

// Over the plot: each modifier key sets the cursor the keys held now ask for (none without
// Alt), going down and going up; outside the plot the cursor is left alone; other keys go
// on to other handlers. The graph stands away from the page's corner, where the mouse's
// place on the page is not its place in the frame.
TEST_F(VlPlotViewModifierKeys, PlotCursorFollowsTheModifierKeys)
{
    const qel_CPoint corner(240, 130);
    mFrame->SetCanvasLocation(corner);
    const qel_CRect plot = PlotView()->GetFrameInWindow();
    const qel_CPoint inside(corner.x + plot.GetCenter().x, corner.y + plot.GetCenter().y);
    const qel_CPoint outside(corner.x + plot.left - 5, inside.y);
    struct SRow {
        const char* name;
        uint8_t key;
        uint16_t modifiers;
        bool down;
        qel_CPoint where;
        bool handled;
        std::vector<int32_t> cursors;
    };
    const SRow rows[] = {
        {"Alt down", kKeyOption, kOptionKey, true, inside, true, {kZoomIn}},
        {"Shift down with Alt", kKeyShift, kOptionKey | kShiftKey, true, inside, true, {kZoomOut}},
        {"Shift up, Alt held", kKeyShift, kOptionKey, false, inside, true, {kZoomIn}},
        {"Alt up", kKeyOption, 0, false, inside, true, {}},
        {"control down with Alt", kKeyControl, kOptionKey | kControlKey, true, inside, true, {kZoomIn}},
        {"Alt down outside", kKeyOption, kOptionKey, true, outside, true, {}},
        {"Return", kKeyReturn, kOptionKey, true, inside, false, {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Press(*PlotView(), row.key, row.modifiers, row.where, row.down), row.handled);
        EXPECT_EQ(events.cursors, row.cursors);
    }
}

// Over the numeric axis the zoom cursors follow Alt too.
TEST_F(VlPlotViewModifierKeys, AxisCursorFollowsTheOptionKey)
{
    auto* axis = dynamic_cast<vl_CCellLinearAxisView*>(Main().GetAxisWrapper(0)->GetAxisView());
    ASSERT_NE(axis, nullptr);
    const qel_CPoint inside = axis->GetFrameInWindow().GetCenter();
    EXPECT_TRUE(Press(*axis, kKeyOption, kOptionKey, inside));
    EXPECT_EQ(events.cursors, std::vector<int32_t>{kZoomIn});
    // Away from the page's corner, the same place in the frame.
    mFrame->SetCanvasLocation(qel_CPoint(240, 130));
    const qel_CPoint onPage(inside.x + 240, inside.y + 130);
    EXPECT_TRUE(Press(*axis, kKeyOption, kOptionKey, onPage));
    EXPECT_EQ(events.cursors, std::vector<int32_t>{kZoomIn});
    EXPECT_TRUE(Press(*axis, kKeyShift, kOptionKey | kShiftKey, onPage));
    EXPECT_EQ(events.cursors, std::vector<int32_t>{kZoomOut});
}

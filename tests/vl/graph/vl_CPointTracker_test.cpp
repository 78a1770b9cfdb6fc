// Points of a scatter plot dragged in a graph frame on a window in memory: both values
// follow the mouse, Shift keeps the drag to its larger direction, several selected points
// move together, and each drag is one undo step named for the number of points.
#include "vl_CPointTracker.h"

#include "qel_CUndoHistory.h"
#include "qel_UEventServices.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CScatterView.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A scatter plot of y = 10, 30, 20 against x = 1, 2, 3.
class VlPointDrag : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeFrame({1, 2, 3}, {10, 30, 20});
        ASSERT_TRUE(DropOn(0, X()));
        ASSERT_TRUE(DropOn(1, Cases().y));
        ASSERT_NE(View(), nullptr);
        Draw();
    }
    vl_CScatterView* View() const { return dynamic_cast<vl_CScatterView*>(PlotView()); }
    vl_CCellLinearAxisView& Axis(int32_t index) const
    {
        return *dynamic_cast<vl_CCellLinearAxisView*>(View()->GetSpace().GetAxisView(index));
    }
    // The canvas point of a case's point, in whole pixels as events carry them.
    qel_CPoint CanvasOfCase(int32_t caseIndex) const
    {
        const double x = Cases().source.GetNumber(caseIndex, X());
        const double y = Cases().source.GetNumber(caseIndex, Cases().y);
        const qel_CPoint canvas = View()->LocalToCanvas(qel_CPoint(Axis(0).ValueToPixel(x), Axis(1).ValueToPixel(y)));
        return qel_CPoint(std::round(canvas.x), std::round(canvas.y));
    }
    // The change of value along the axis from one canvas pixel to another.
    double Change(int32_t axis, double from, double to) const
    {
        return Axis(axis).PixelToValue(to) - Axis(axis).PixelToValue(from);
    }
    bool Drag(const qel_CPoint& from, const qel_CPoint& to, uint16_t modifiers = 0)
    {
        CTestEventServices keys;
        keys.modifiers = modifiers;
        CScriptedMouse mouse({from, qel_CPoint(from.x + 4, from.y + 4), to, to});
        return View()->HandleMouseDown(Press(from, modifiers));
    }
    double XOf(int32_t caseIndex) const { return Cases().source.GetNumber(caseIndex, X()); }
    double YOf(int32_t caseIndex) const { return Cases().source.GetNumber(caseIndex, Cases().y); }
};

} // namespace

// A point dragged 12 pixels right and 6 down changes x and y by the values those pixels
// span; Shift with a larger horizontal move changes only x, with a larger vertical move
// only y. Each is "&Undo Drag Point", undone and redone.
TEST_F(VlPointDrag, ValuesFollowTheMouse)
{
    struct SRow {
        const char* name;
        double dx;
        double dy;
        uint16_t modifiers;
        bool movesX;
        bool movesY;
    };
    const SRow rows[] = {
        {"free", 12, 6, 0, true, true},
        {"shift, mostly across", 12, 6, kShiftKey, true, false},
        {"shift, mostly down", 5, 14, kShiftKey, false, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Cases().source.ClearSelection();
        const qel_CPoint start = CanvasOfCase(1);
        const qel_CPoint local = View()->CanvasToLocal(start);
        ASSERT_TRUE(Drag(start, qel_CPoint(start.x + row.dx, start.y + row.dy), row.modifiers));
        const double expectedX = 2 + (row.movesX ? Change(0, local.x, local.x + row.dx) : 0.0);
        const double expectedY = 30 + (row.movesY ? Change(1, local.y, local.y + row.dy) : 0.0);
        EXPECT_NEAR(XOf(1), expectedX, 1e-9);
        EXPECT_NEAR(YOf(1), expectedY, 1e-9);
        EXPECT_EQ(XOf(0), 1.0) << "an unselected case stays";
        EXPECT_EQ(UndoText(), "&Undo Drag Point");
        History().Undo();
        EXPECT_NEAR(XOf(1), 2.0, 1e-9);
        EXPECT_NEAR(YOf(1), 30.0, 1e-9);
        History().Redo();
        EXPECT_NEAR(XOf(1), expectedX, 1e-9);
        History().Undo();
    }
}

// With two cases selected, dragging one of them moves both by the same amounts and the
// step reads "&Undo Drag Points"; undo puts both back.
TEST_F(VlPointDrag, SelectedPointsMoveTogether)
{
    Cases().source.SelectCases(0, true, 1);
    Cases().source.SelectCases(2, true, 1);
    const qel_CPoint start = CanvasOfCase(2);
    ASSERT_TRUE(Drag(start, qel_CPoint(start.x - 10, start.y - 8)));
    const double dx = XOf(2) - 3;
    const double dy = YOf(2) - 20;
    EXPECT_LT(dx, 0.0);
    EXPECT_GT(dy, 0.0);
    EXPECT_NEAR(XOf(0) - 1, dx, 1e-9);
    EXPECT_NEAR(YOf(0) - 10, dy, 1e-9);
    EXPECT_EQ(XOf(1), 2.0);
    EXPECT_EQ(UndoText(), "&Undo Drag Points");
    History().Undo();
    EXPECT_NEAR(XOf(0), 1.0, 1e-9);
    EXPECT_NEAR(YOf(2), 20.0, 1e-9);
}

// A press on a point that does not move selects it and leaves no step; so does a drag
// back to where it started.
TEST_F(VlPointDrag, DragBackToTheStartLeavesNoStep)
{
    const std::string before = UndoText();
    const qel_CPoint start = CanvasOfCase(0);
    {
        CScriptedMouse mouse({start, qel_CPoint(start.x + 6, start.y), start, start});
        EXPECT_TRUE(View()->HandleMouseDown(Press(start)));
    }
    EXPECT_TRUE(Cases().source.IsSelected(0));
    EXPECT_NEAR(XOf(0), 1.0, 1e-9);
    EXPECT_EQ(UndoText(), before);
}

// A point dragged past the right end of the horizontal axis: the axis keeps its scale while
// the mouse moves on (the value under the mouse is read at the scale the drag began with),
// and when the drag ends it grows to show the point.
TEST_F(VlPointDrag, AxisGrowsToAPointDraggedPastItsEndWhenTheDragEnds)
{
    const qel_CPoint start = CanvasOfCase(1);
    const qel_CPoint local = View()->CanvasToLocal(start);
    const double right = View()->LocalToCanvas(qel_CPoint(Axis(0).ValueToPixel(Axis(0).GetUpperBound()), 0)).x;
    const qel_CPoint past(right + 40, start.y);
    const qel_CPoint further(right + 80, start.y);
    const double expectedX = 2 + Change(0, local.x, local.x + (further.x - start.x));
    const double upperBefore = Axis(0).GetUpperBound();
    {
        CScriptedMouse mouse({start, qel_CPoint(start.x + 4, start.y), past, further, further});
        ASSERT_TRUE(View()->HandleMouseDown(Press(start)));
    }
    EXPECT_NEAR(XOf(1), expectedX, 1e-9);
    EXPECT_GT(XOf(1), upperBefore);
    EXPECT_GE(Axis(0).GetUpperBound(), XOf(1)) << "the axis shows the dragged point";
    EXPECT_EQ(UndoText(), "&Undo Drag Point");
}

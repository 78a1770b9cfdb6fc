// Zooming a plot with Option in a graph frame on a window in memory: a click zooms in or
// out about the clicked value, a rectangle zooms to itself; a dot plot zooms its value
// axis, a scatter plot both axes, and each zoom undoes as one step.
#include "vl_UPlotZoom.h"

#include "qel_UEventServices.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class VlPlotZoom : public vl_CGraphFrameTest {
protected:
    vl_CCellLinearAxisView& AxisView(int32_t axis) const
    {
        auto* view = dynamic_cast<vl_CCellLinearAxisView*>(Main().GetAxisWrapper(axis)->GetAxisView());
        EXPECT_NE(view, nullptr);
        return *view;
    }
    vl_CCellLinearAxis& Axis(int32_t axis) const { return *AxisView(axis).GetLinearAxis(); }
    void SetBounds(int32_t axis, double lower, double upper)
    {
        Axis(axis).SetLowerBound(lower);
        Axis(axis).SetUpperBound(upper);
        ASSERT_DOUBLE_EQ(Axis(axis).GetLowerBound(), lower);
        ASSERT_DOUBLE_EQ(Axis(axis).GetUpperBound(), upper);
    }
    // The plot's point in whole canvas pixels, as events carry them.
    qel_CPoint CanvasOf(const qel_CPoint& local) const
    {
        const qel_CPoint canvas = PlotView()->LocalToCanvas(local);
        return qel_CPoint(std::round(canvas.x), std::round(canvas.y));
    }
    // The value along an axis under a canvas point.
    double ValueAt(int32_t axis, const qel_CPoint& canvas) const
    {
        const qel_CPoint local = PlotView()->CanvasToLocal(canvas);
        vl_CCellLinearAxisView& view = AxisView(axis);
        const double pixel = view.GetOrientation() == vl_CAxisView::kHorizontal ? local.x : local.y;
        return view.PixelToValueInCell(0, pixel);
    }
    // The plot pixel of a value along an axis.
    double PixelOf(int32_t axis, double value) const { return AxisView(axis).ValueToPixelInCell(0, value); }
    // Runs the press with the mouse going through the points and released at the last.
    bool Gesture(const qel_CPoint& press, const std::vector<qel_CPoint>& path, uint16_t modifiers)
    {
        CScriptedMouse mouse(path);
        return PlotView()->HandleMouseDown(Press(press, modifiers));
    }
};

} // namespace

// A dot plot of x = 4, 7, 8 on 0 ... 10: Option-click at 7 halves the range with 7 in its
// middle (4.5 ... 9.5), Option-Shift-click doubles it (-3 ... 17); the dot of 7 is drawn
// in the middle of the plot; undo puts 0 ... 10 back.
TEST_F(VlPlotZoom, ClickOnADotPlotZoomsItsValueAxis)
{
    MakeFrame({4, 7, 8});
    ASSERT_TRUE(DropOn(0, X()));
    struct SRow {
        const char* name;
        uint16_t modifiers;
        double lower;
        double upper;
        const char* undo;
    };
    const SRow rows[] = {
        {"zoom in", kOptionKey, 4.5, 9.5, "&Undo Zoom In"},
        {"zoom out", kOptionKey | kShiftKey, -3, 17, "&Undo Zoom Out"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SetBounds(0, 0, 10);
        const qel_CPoint at = CanvasOf(qel_CPoint(PixelOf(0, 7), PlotView()->GetSize().y / 2));
        const double clicked = ValueAt(0, at);
        ASSERT_NEAR(clicked, 7, 0.05);
        EXPECT_TRUE(Gesture(at, {at, at}, row.modifiers));
        const vl_CCellLinearAxis& axis = Axis(0);
        EXPECT_NEAR(axis.GetUpperBound() - axis.GetLowerBound(), row.upper - row.lower, 1e-9);
        EXPECT_NEAR((axis.GetLowerBound() + axis.GetUpperBound()) / 2, clicked, 1e-9) << "the click is the middle";
        EXPECT_NEAR(axis.GetLowerBound(), row.lower, 0.05);
        EXPECT_EQ(UndoText(), row.undo);
        Draw();
        const double middle = PlotView()->GetSize().x / 2;
        bool dotInMiddle = false;
        for (double y = 2; y < PlotView()->GetSize().y - 2; ++y)
            dotInMiddle = dotInMiddle || IsColourNear(PlotView()->LocalToCanvas(qel_CPoint(middle, y)), kDotGrey);
        EXPECT_TRUE(dotInMiddle) << "the dot of 7 sits in the middle";
        History().Undo();
        EXPECT_DOUBLE_EQ(Axis(0).GetLowerBound(), 0);
        EXPECT_DOUBLE_EQ(Axis(0).GetUpperBound(), 10);
    }
}

// A scatter plot: an Option-click halves both axes about the clicked point, and one undo
// restores both; a rectangle over the left quarter of the width and half the height zooms
// x to a quarter of its range and y to half, centred on the rectangle's centre.
TEST_F(VlPlotZoom, ScatterPlotZoomsBothAxes)
{
    MakeFrame({1, 2, 3}, {10, 30, 20});
    ASSERT_TRUE(DropOn(0, X()));
    ASSERT_TRUE(DropOn(1, Cases().y));
    SetBounds(0, 0, 10);
    SetBounds(1, 0, 100);
    const qel_CPoint size = PlotView()->GetSize();
    const qel_CPoint at = CanvasOf(qel_CPoint(PixelOf(0, 6), PixelOf(1, 40)));
    const double x = ValueAt(0, at);
    const double y = ValueAt(1, at);
    const std::string before = UndoText();
    EXPECT_TRUE(Gesture(at, {at, at}, kOptionKey));
    EXPECT_NEAR(Axis(0).GetUpperBound() - Axis(0).GetLowerBound(), 5, 1e-9);
    EXPECT_NEAR(Axis(1).GetUpperBound() - Axis(1).GetLowerBound(), 50, 1e-9);
    EXPECT_NEAR((Axis(0).GetLowerBound() + Axis(0).GetUpperBound()) / 2, x, 1e-9);
    EXPECT_NEAR((Axis(1).GetLowerBound() + Axis(1).GetUpperBound()) / 2, y, 1e-9);
    EXPECT_EQ(UndoText(), "&Undo Zoom In");
    History().Undo();
    EXPECT_DOUBLE_EQ(Axis(0).GetLowerBound(), 0);
    EXPECT_DOUBLE_EQ(Axis(0).GetUpperBound(), 10);
    EXPECT_DOUBLE_EQ(Axis(1).GetLowerBound(), 0);
    EXPECT_DOUBLE_EQ(Axis(1).GetUpperBound(), 100);
    EXPECT_EQ(UndoText(), before) << "both axes in one step";

    // The rectangle from the top-left corner over a quarter of the width, half the height;
    // the marquee is exact to two pixels.
    const qel_CPoint from = CanvasOf(qel_CPoint(0, 0));
    const qel_CPoint to = CanvasOf(qel_CPoint(size.x / 4, size.y / 2));
    const double xMiddle = ValueAt(0, CanvasOf(qel_CPoint(size.x / 8, 0)));
    const double yMiddle = ValueAt(1, CanvasOf(qel_CPoint(0, size.y / 4)));
    const double xPixel = 10 / size.x;
    const double yPixel = 100 / size.y;
    EXPECT_TRUE(Gesture(from, {CanvasOf(qel_CPoint(10, 10)), to, to}, kOptionKey));
    EXPECT_NEAR(Axis(0).GetUpperBound() - Axis(0).GetLowerBound(), 2.5, 2 * xPixel);
    EXPECT_NEAR(Axis(1).GetUpperBound() - Axis(1).GetLowerBound(), 50, 2 * yPixel);
    EXPECT_NEAR((Axis(0).GetLowerBound() + Axis(0).GetUpperBound()) / 2, xMiddle, 2 * xPixel);
    EXPECT_NEAR((Axis(1).GetLowerBound() + Axis(1).GetUpperBound()) / 2, yMiddle, 2 * yPixel);
    EXPECT_NEAR(Axis(0).GetLowerBound(), 0, 2 * xPixel);
    EXPECT_NEAR(Axis(1).GetUpperBound(), 100, 2 * yPixel);
}

// A rectangle without width along a dot plot's value axis has no point to zoom about: the
// axis stays and no undo step is left; without Option the press is the selection's.
TEST_F(VlPlotZoom, FlatRectangleZoomsNothing)
{
    MakeFrame({4, 7, 8});
    ASSERT_TRUE(DropOn(0, X()));
    SetBounds(0, 0, 10);
    const std::string before = UndoText();
    const qel_CPoint from = CanvasOf(qel_CPoint(50, 10));
    const qel_CPoint to = CanvasOf(qel_CPoint(50, 60));
    EXPECT_TRUE(Gesture(from, {to, to}, kOptionKey));
    EXPECT_DOUBLE_EQ(Axis(0).GetLowerBound(), 0);
    EXPECT_DOUBLE_EQ(Axis(0).GetUpperBound(), 10);
    EXPECT_EQ(UndoText(), before);
    EXPECT_TRUE(Gesture(from, {to, to}, 0));
    EXPECT_DOUBLE_EQ(Axis(0).GetLowerBound(), 0);
    EXPECT_EQ(UndoText(), before);
}

// Parameters dragged on plots in a graph frame on a window in memory: a histogram's bin
// bound, an n-tigram's number of bins stepped by its edges and a descriptive plot's
// movable value, each one undo step that puts the plot back.
#include "vl_CDistBoundTracker.h"

#include "qel_CUndoHistory.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CDescAnalysisEngine.h"
#include "vl_CDescPlot.h"
#include "vl_CDescPlotView.h"
#include "vl_CDistPlotView.h"
#include "vl_CDistributionPlot.h"
#include "vl_CGraph.h"
#include "vl_CNtigramAnalysisEngine.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct SBin {
    double lower;
    double upper;
    double height;
    bool operator==(const SBin&) const = default;
};

class CCollectBins : public vl_CDoToEachDistBinFunc {
public:
    void operator()(int32_t, int32_t, double lower, double upper, double height, double) override
    {
        bins.push_back({lower, upper, height});
    }
    std::vector<SBin> bins;
};

// x = 1, 2, 2, 3, 3, 3, 4, 4, 9 drawn as the plot kind named.
class VlBinDrags : public vl_CGraphFrameTest {
protected:
    void Make(const char* kind)
    {
        Cases().source.InsertCases(3, 6, 0);
        MakeFrame({1, 2, 2, 3, 3, 3, 4, 4, 9});
        ASSERT_TRUE(DropOn(0, X()));
        Content().GetGraph().ChangePlotByName(qel_CString(kind));
        ASSERT_NE(View(), nullptr);
        Draw();
    }
    vl_CDistPlotView* View() const { return dynamic_cast<vl_CDistPlotView*>(PlotView()); }
    vl_CDistributionPlot& Plot() const { return *dynamic_cast<vl_CDistributionPlot*>(View()->GetPlot()); }
    vl_CCellLinearAxisView& Axis(int32_t index) const
    {
        return *dynamic_cast<vl_CCellLinearAxisView*>(Main().GetAxisWrapper(index)->GetAxisView());
    }
    std::vector<SBin> Bins() const
    {
        CCollectBins collect;
        if (auto* histogram = dynamic_cast<vl_CHistogram*>(&Plot()))
            histogram->DoToEachBin(collect);
        else
            dynamic_cast<vl_CNtigram&>(Plot()).DoToEachBin(collect);
        return collect.bins;
    }
    // The canvas point on a bar's edge (1 lower, 2 upper) half way up the bar.
    qel_CPoint EdgeOf(const SBin& bin, int32_t edge) const
    {
        const double x = edge == 1 ? Axis(0).ValueToPixel(bin.lower) : Axis(0).ValueToPixel(bin.upper) + 1.0;
        const double y = Axis(1).ValueToPixelInCell(0, bin.height / 2);
        const qel_CPoint canvas = View()->LocalToCanvas(qel_CPoint(x, y));
        return qel_CPoint(std::round(canvas.x), std::round(canvas.y));
    }
    // Presses at the point and moves right by each step in turn before releasing.
    bool DragRight(const qel_CPoint& from, const std::vector<double>& steps)
    {
        std::vector<qel_CPoint> points{from};
        double x = from.x;
        for (double step : steps) {
            x += step;
            points.emplace_back(x, from.y);
        }
        points.push_back(points.back());
        CScriptedMouse mouse(points);
        return View()->HandleMouseDown(Press(from));
    }
};

} // namespace

// Dragging the lower edge of the first bar to the right moves that bound to the value
// under the mouse; "&Undo Histogram Drag" puts the bins back, redo brings the drag back.
TEST_F(VlBinDrags, HistogramBoundFollowsTheMouse)
{
    Make("Histogram");
    const std::vector<SBin> before = Bins();
    ASSERT_GE(before.size(), 2u);
    const qel_CPoint start = EdgeOf(before[0], 1);
    int32_t cell = -1;
    int32_t edge = 0;
    int32_t bin = -1;
    ASSERT_TRUE(View()->FindBarEdgeAt(View()->CanvasToLocal(start), cell, edge, bin));
    ASSERT_EQ(edge, 1);
    ASSERT_TRUE(DragRight(start, {3, 3}));
    const std::vector<SBin> after = Bins();
    EXPECT_NE(after, before);
    const double released = Axis(0).PixelToValueInCell(0, View()->CanvasToLocal(qel_CPoint(start.x + 6, start.y)).x);
    bool found = false;
    for (const SBin& b : after)
        found = found || std::fabs(b.lower - released) < 1e-9;
    EXPECT_TRUE(found) << "a bin starts where the mouse was released";
    EXPECT_EQ(UndoText(), "&Undo Histogram Drag");
    History().Undo();
    EXPECT_EQ(Bins(), before);
    History().Redo();
    EXPECT_EQ(Bins(), after);
}

// Each move of an n-tigram's edge steps the number of bins by one, however far it went:
// the lower edge dragged right adds bins, the upper edge dragged right takes bins away.
TEST_F(VlBinDrags, NtigramEdgeStepsTheBinCount)
{
    Make("Ntigram");
    auto count = [this] {
        return dynamic_cast<vl_CNtigramAnalysisEngine*>(Plot().GetAnalysisEngine())->GetGroupCount();
    };
    struct SRow {
        const char* name;
        bool lowerEdge;
        std::vector<double> steps;
        int32_t change;
    };
    const SRow rows[] = {
        {"lower edge, three moves right", true, {2, 2, 40}, 3},
        {"upper edge, two moves right", false, {1, 30}, -2},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const int32_t before = count();
        ASSERT_GT(before, 2);
        const std::vector<SBin> bins = Bins();
        const qel_CPoint start = row.lowerEdge ? EdgeOf(bins.front(), 1) : EdgeOf(bins.back(), 2);
        int32_t cell = -1;
        int32_t edge = 0;
        int32_t bin = -1;
        ASSERT_TRUE(View()->FindBarEdgeAt(View()->CanvasToLocal(start), cell, edge, bin));
        ASSERT_EQ(edge, row.lowerEdge ? 1 : 2);
        ASSERT_TRUE(DragRight(start, row.steps));
        EXPECT_EQ(count(), before + row.change);
        EXPECT_EQ(UndoText(), "&Undo Ntigram Drag");
        History().Undo();
        EXPECT_EQ(count(), before);
        Draw();
    }
}

// The steps of the n-tigram's edges by direction, for the two edges and any other.
TEST(VlNtigramBoundTracker, StepsByEdgeAndDirection)
{
    struct SRow {
        int32_t edge;
        double p;
        double q;
        int32_t step;
    };
    const SRow rows[] = {
        {1, 1, 2, 1}, {1, 2, 1, -1}, {1, 2, 2, 0}, {2, 1, 2, -1}, {2, 2, 1, 1}, {2, 2, 2, 0}, {0, 1, 2, 0}, {3, 2, 1, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.edge << ": " << row.p << " to " << row.q);
        EXPECT_EQ(vl_CNtigramBoundTracker::StepFor(row.edge, row.p, row.q), row.step);
    }
}

namespace {

// The dot plot of x = 1, 2, 3 with its descriptive plot's movable value shown.
class VlMovableValueDrag : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeFrame({1, 2, 3});
        ASSERT_TRUE(DropOn(0, X()));
        ASSERT_NE(View(), nullptr);
        auto* show = new vl_CDescMenuCommand(View()->GetCommandOwner(), vl_CDescMenuCommand::kToggleMovableValue,
                                             Content().GetLayout());
        ASSERT_TRUE(show->Do(true));
        ASSERT_TRUE(View()->GetDescPlot()->ShowsMovableLine());
        Draw();
    }
    vl_CDescPlotView* View() const { return dynamic_cast<vl_CDescPlotView*>(Main().GetPlotWrapper()->GetPlotView(1)); }
    double Value() const { return View()->GetDescPlot()->GetMovableValue(); }
};

} // namespace

// The movable value follows the mouse along the value axis; the drag is one step,
// "&Undo Drag Movable Line", and undo and redo swap the values. A press beside the line
// is not the descriptive view's.
TEST_F(VlMovableValueDrag, ValueFollowsTheMouse)
{
    auto& axis = *dynamic_cast<vl_CCellLinearAxisView*>(View()->GetAxisViewAtPosition(0));
    const double before = Value();
    const qel_CPoint canvas = View()->LocalToCanvas(qel_CPoint(axis.ValueToPixel(before), View()->GetSize().y / 2));
    const qel_CPoint start(std::round(canvas.x), std::round(canvas.y));
    const qel_CPoint end(start.x + 20, start.y + 3);
    {
        CScriptedMouse mouse({start, qel_CPoint(start.x + 10, start.y), end, end});
        ASSERT_TRUE(View()->HandleMouseDown(Press(start)));
    }
    const double expected = axis.PixelToValueInCell(0, View()->CanvasToLocal(end).x);
    EXPECT_NEAR(Value(), expected, 1e-9);
    EXPECT_GT(Value(), before);
    EXPECT_EQ(UndoText(), "&Undo Drag Movable Line");
    History().Undo();
    EXPECT_DOUBLE_EQ(Value(), before);
    History().Redo();
    EXPECT_NEAR(Value(), expected, 1e-9);

    const qel_CPoint beside(end.x + 30, end.y);
    CScriptedMouse mouse({beside, qel_CPoint(beside.x + 5, beside.y)});
    EXPECT_FALSE(View()->HandleMouseDown(Press(beside)));
    EXPECT_NEAR(Value(), expected, 1e-9);
}

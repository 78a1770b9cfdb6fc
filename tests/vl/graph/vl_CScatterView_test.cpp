// The scatter view in its graph frame on a window in memory: every line over the points
// comes from the view's adornments (least-squares, median-median, plotted function and
// value, movable line) in its colour with its residual squares; the pointer moving over
// the window names and highlights what lies under it; a movable line is grabbed and
// dragged through the same list.
#include "vl_CScatterView.h"

#include "qel_CStatusBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CGraph.h"
#include "vl_CMovableLine.h"
#include "vl_CPlotSpec.h"
#include "vl_CScatterPlot.h"
#include "vl_CScatterPlotMenuH.h"
#include "vl_UAdornment.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

const qel_CColor kTeal = qel_CColor::From8Bit(0, 128, 128);
const qel_CColor kPurple = qel_CColor::From8Bit(128, 0, 128);
const qel_CColor kBrown = qel_CColor::From8Bit(128, 64, 0);
const qel_CColor kRed = qel_CColor::From8Bit(255, 0, 0);

// Cursor numbers of the graph's cursors.
constexpr int32_t kCaseDragCursor = 4102;
constexpr int32_t kFirstRotateCursor = 4108;
constexpr int32_t kLastRotateCursor = 4111;
constexpr int32_t kSlideCursor = 4112;
constexpr int32_t kCrosshairCursor = 4113;

// Keeps the last text shown in the status bar while it lives.
class CStatusText : public qel_CStatusBar {
public:
    CStatusText() { mPrevious = Install(this); }
    ~CStatusText() override { Install(mPrevious); }
    void SetText(qel_CHostWindow*, const char* text) override { shown = text; }
    std::string shown;

private:
    qel_CStatusBar* mPrevious = nullptr;
};

// The scatter plot of (1, 10), (2, 30), (3, 20): least squares y = 5x + 10 (R:
// coef(lm(c(10,30,20) ~ c(1,2,3))) gives 10, 5), and the median-median line through its
// three one-case groups is the same line.
class VlScatterView : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeFrame({1, 2, 3}, {10, 30, 20});
        ASSERT_TRUE(DropOn(0, X()));
        ASSERT_TRUE(DropOn(1, Cases().y));
        ASSERT_NE(View(), nullptr);
        ASSERT_NE(Plot(), nullptr);
    }

public:
    // Looked up at each use: a menu command's undo makes the plot and its views anew.
    vl_CScatterView* View() const { return dynamic_cast<vl_CScatterView*>(PlotView()); }
    vl_CScatterPlot* Plot() const { return dynamic_cast<vl_CScatterPlot*>(Content().GetGraph().GetPlotAt(0)); }
    vl_CScatterPlotMenuH& Menu() const { return *View()->GetMenuHandler(); }
    vl_CCellLinearAxisView* H() const { return dynamic_cast<vl_CCellLinearAxisView*>(View()->GetSpace().GetAxisView(0)); }
    vl_CCellLinearAxisView* V() const { return dynamic_cast<vl_CCellLinearAxisView*>(View()->GetSpace().GetAxisView(1)); }
    // The canvas point, in whole pixels as events carry them, of the values.
    qel_CPoint CanvasOf(double x, double y) const
    {
        double h = NAN;
        double v = NAN;
        View()->GetSpace().ValuesToPoint(x, y, h, v);
        const qel_CPoint canvas = View()->LocalToCanvas(qel_CPoint(h, v));
        return qel_CPoint(std::round(canvas.x), std::round(canvas.y));
    }
    void AddFormula(qel_FourCC kind, const char* text)
    {
        Plot()->SetNewFormulaKind(kind);
        int16_t index = 0;
        ASSERT_NE(Plot()->AddFormula(index), nullptr);
        vl_CFormula typed;
        typed.TypeText(text);
        Plot()->SetFormula(index, typed, false);
    }
    // The mouse moves to the canvas point through the window, as the platform sends it.
    void MoveTo(const qel_CPoint& canvas)
    {
        mWindow->DispatchEvent(kEventMouseMoved,
                               MouseRecord(static_cast<int16_t>(canvas.x), static_cast<int16_t>(canvas.y)));
    }
    // The pixel exactly at the canvas point.
    qel_CColor PixelAt(const qel_CPoint& canvas)
    {
        return mWindow->Port().GetPixel(static_cast<int32_t>(canvas.x), static_cast<int32_t>(canvas.y));
    }
};

// One line kind shown over the scatter plot: how it is switched on, its colour and its
// line as the plot has it then.
struct SLineRow {
    const char* name;
    std::function<void(VlScatterView&)> show;
    qel_CColor colour;
    std::function<void(VlScatterView&, double&, double&)> line;
};

void PrintTo(const SLineRow& row, std::ostream* out) { *out << row.name; }

class VlScatterViewLines : public VlScatterView, public ::testing::WithParamInterface<SLineRow> {};

} // namespace

// Each line kind is drawn in its colour along its line and nowhere off it; with the
// squares shown the case at (2, 30), which lies above each of these lines, gets its
// residual square framed in the line's colour to its left: its right edge runs down from
// the point to the line. (The scatter view drew no squares about a plotted function
// before its lines were adornments.)
TEST_P(VlScatterViewLines, LineIsDrawnWithItsSquares)
{
    const SLineRow& row = GetParam();
    row.show(*this);
    double slope = NAN;
    double intercept = NAN;
    row.line(*this, slope, intercept);
    ASSERT_TRUE(std::isfinite(slope) && std::isfinite(intercept));
    Draw();
    for (double x : {1.5, 2.0, 2.5})
        EXPECT_TRUE(IsColourNear(CanvasOf(x, slope * x + intercept), row.colour)) << x;
    EXPECT_FALSE(IsColourNear(CanvasOf(2.5, slope * 2.5 + intercept + 5), row.colour));

    const auto square = [&](bool left) {
        const qel_CPoint point = CanvasOf(2, 30);
        const qel_CPoint predicted = CanvasOf(2, slope * 2 + intercept);
        const double side = predicted.y - point.y;
        return qel_CPoint(std::round(left ? point.x - side : point.x), std::round((point.y + predicted.y) / 2));
    };
    EXPECT_FALSE(IsColourNear(square(true), row.colour)) << "no squares yet";
    ASSERT_TRUE(Menu().DoCommand(kGraphShowSquares));
    Draw();
    EXPECT_TRUE(IsColourNear(square(true), row.colour)) << "left edge";
    EXPECT_TRUE(IsColourNear(square(false), row.colour)) << "right edge, through the point";
}

// Rows: each kind of adornment the scatter view makes.
INSTANTIATE_TEST_SUITE_P(
    EachKind, VlScatterViewLines,
    ::testing::Values(
        SLineRow{"LeastSquares", [](VlScatterView& t) { ASSERT_TRUE(t.Menu().DoCommand(kGraphLeastSquares)); }, kTeal,
                 [](VlScatterView& t, double& slope, double& intercept) {
                     t.Plot()->GetLeastSquaresLine(0, slope, intercept);
                 }},
        SLineRow{"MedianMedian", [](VlScatterView& t) { ASSERT_TRUE(t.Menu().DoCommand(kGraphMedianMedian)); },
                 kPurple,
                 [](VlScatterView& t, double& slope, double& intercept) {
                     t.Plot()->GetMedianMedianLine(0, slope, intercept);
                 }},
        SLineRow{"PlottedFunction", [](VlScatterView& t) { t.AddFormula(kFormulaKeyPlottedFunction, "5*x + 12"); },
                 vl_CPlotSpec::GetShared().GetCategoryColour(0),
                 [](VlScatterView&, double& slope, double& intercept) {
                     slope = 5;
                     intercept = 12;
                 }},
        SLineRow{"MovableLine",
                 [](VlScatterView& t) {
                     ASSERT_TRUE(t.Menu().DoCommand(kGraphAddMovableLine));
                     t.Plot()->GetFirstLine()->SetParams(5, 15);
                 },
                 kBrown,
                 [](VlScatterView& t, double& slope, double& intercept) {
                     t.Plot()->GetFirstLine()->GetParams(slope, intercept);
                 }}),
    [](const ::testing::TestParamInfo<SLineRow>& info) { return std::string(info.param.name); });

// The pointer moving over the window: over a point the case-drag cursor and the case's
// values; over the least-squares line the crosshair, the line's point in the status bar
// and the red dot on the line; over a movable line a turning or sliding cursor (the
// frame used to put the arrow over it); over nothing the arrow and the coordinates, and
// the dot is gone.
TEST_F(VlScatterView, HoverNamesAndHighlightsWhatIsUnderThePointer)
{
    CNumberedCursorServices cursors;
    CTestEventServices events;
    CStatusText status;
    ASSERT_TRUE(Menu().DoCommand(kGraphLeastSquares));
    Draw();

    MoveTo(CanvasOf(3, 20));
    ASSERT_FALSE(cursors.set.empty());
    EXPECT_EQ(cursors.set.back(), kCaseDragCursor);
    EXPECT_EQ(status.shown, vl_UAdornment::MakeCaseValuesText(2, vl_UAdornment::SReadoutValue::Of(3, ""),
                                                              vl_UAdornment::SReadoutValue::Of(20, ""),
                                                              vl_UAdornment::SReadoutValue(), Plot()));

    // On the line y = 5x + 10 at x = 1.5, away from every point.
    const qel_CPoint onLine = CanvasOf(1.5, 17.5);
    MoveTo(onLine);
    EXPECT_EQ(cursors.set.back(), kCrosshairCursor);
    const double x = H()->PixelToValue(View()->CanvasToLocal(onLine).x);
    EXPECT_EQ(status.shown, vl_UAdornment::MakeCaseValuesText(-1, vl_UAdornment::SReadoutValue::Of(x, ""),
                                                              vl_UAdornment::SReadoutValue::Of(5 * x + 10, ""),
                                                              vl_UAdornment::SReadoutValue(), Plot()));
    mWindow->UpdateNow();
    EXPECT_EQ(PixelAt(onLine), kRed) << "the trace dot";

    const qel_CPoint empty = CanvasOf(2.6, 30);
    MoveTo(empty);
    EXPECT_EQ(events.cursors.back(), kArrowCursor);
    const qel_CPoint local = View()->CanvasToLocal(empty);
    EXPECT_EQ(status.shown, vl_UAdornment::MakeCaseValuesText(
                                -1, vl_UAdornment::SReadoutValue::Of(H()->PixelToValue(local.x), ""),
                                vl_UAdornment::SReadoutValue::Of(V()->PixelToValue(local.y), ""),
                                vl_UAdornment::SReadoutValue(), Plot()));
    mWindow->UpdateNow();
    EXPECT_NE(PixelAt(onLine), kRed) << "the dot went with the pointer";

    ASSERT_TRUE(Menu().DoCommand(kGraphAddMovableLine));
    Plot()->GetFirstLine()->SetParams(-5, 35);
    Draw();
    const size_t arrows = events.cursors.size();
    for (double along : {1.2, 1.6, 2.0}) {
        SCOPED_TRACE(along);
        MoveTo(CanvasOf(along, -5 * along + 35));
        const int32_t cursor = cursors.set.back();
        EXPECT_TRUE((cursor >= kFirstRotateCursor && cursor <= kLastRotateCursor) || cursor == kSlideCursor)
            << cursor;
    }
    EXPECT_EQ(events.cursors.size(), arrows) << "no arrow over the line";
}

// A press on the movable line's middle third slides it through the pointer, a drag that
// leaves one undo step; a press on the least-squares line selects it alone and one on a
// point selects that case instead.
TEST_F(VlScatterView, PressesReachTheLinesAndThePoints)
{
    ASSERT_TRUE(Menu().DoCommand(kGraphLeastSquares));
    ASSERT_TRUE(Menu().DoCommand(kGraphAddMovableLine));
    Plot()->GetFirstLine()->SetParams(-5, 35);
    Draw();
    // The middle of the line between its handles, its visible ends.
    vl_CMovableLineAdornment& adornment = *View()->GetMovableLineAdornment(0);
    adornment.UpdateHandles();
    const double mid = (adornment.GetHandle1().x + adornment.GetHandle2().x) / 2;
    const qel_CPoint grab = CanvasOf(mid, -5 * mid + 35);
    const qel_CPoint to = CanvasOf(mid, -5 * mid + 40);
    {
        CScriptedMouse mouse({grab, to, to});
        ASSERT_TRUE(View()->HandleMouseDown(Press(grab)));
    }
    double slope = NAN;
    double intercept = NAN;
    Plot()->GetFirstLine()->GetParams(slope, intercept);
    EXPECT_NEAR(slope, -5, 1e-9) << "a slide keeps the slope";
    const qel_CPoint local = View()->CanvasToLocal(to);
    EXPECT_NEAR(slope * H()->PixelToValue(local.x) + intercept, V()->PixelToValue(local.y), 1e-9);
    EXPECT_EQ(UndoText(), "&Undo Drag Movable Line");
    History().Undo();
    Plot()->GetFirstLine()->GetParams(slope, intercept);
    EXPECT_DOUBLE_EQ(intercept, 35);

    {
        const qel_CPoint onLine = CanvasOf(2.8, 24);
        CScriptedMouse mouse({onLine});
        mouse.moves = false;
        ASSERT_TRUE(View()->HandleMouseDown(Press(onLine)));
    }
    EXPECT_TRUE(Plot()->IsLeastSquaresLineSelected(0));
    EXPECT_FALSE(Plot()->GetFirstLine()->IsSelected());
    {
        const qel_CPoint point = CanvasOf(1, 10);
        CScriptedMouse mouse({point});
        mouse.moves = false;
        ASSERT_TRUE(View()->HandleMouseDown(Press(point)));
    }
    EXPECT_FALSE(Plot()->IsLeastSquaresLineSelected(0));
    ASSERT_NE(View()->GetCaseDataNode(), nullptr);
    EXPECT_TRUE(View()->GetCaseDataNode()->IsSelected(0));
}

// A drag from beside every point and line still selects the cases it encloses (the
// adorned base's own marquee selects none).
TEST_F(VlScatterView, MarqueeSelectsTheEnclosedCases)
{
    ASSERT_TRUE(Menu().DoCommand(kGraphLeastSquares));
    Draw();
    const qel_CPoint from = CanvasOf(0.95, 32);
    const qel_CPoint to = CanvasOf(2.2, 9);
    {
        CScriptedMouse mouse({from, CanvasOf(1.5, 20), to, to});
        ASSERT_TRUE(View()->HandleMouseDown(Press(from)));
    }
    vl_CCaseDataNode* node = View()->GetCaseDataNode();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->IsSelected(0));
    EXPECT_TRUE(node->IsSelected(1));
    EXPECT_FALSE(node->IsSelected(2));
}

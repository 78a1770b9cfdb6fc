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
#include "vl_CDataElement.h"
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

namespace {

const qel_CColor kBlack = qel_CColor::From8Bit(0, 0, 0);

// The scatter plot with error-bar lengths: (1, 10) with both bars, (2, 30) selected with
// both, (3, 20) with a vertical bar only.
class VlScatterViewErrorBars : public VlScatterView {
protected:
    void SetUp() override
    {
        VlScatterView::SetUp();
        if (HasFatalFailure())
            return;
        vl_CCaseDataNode& node = Cases().source;
        const vl_CAttributeReference& ex = Plot()->GetDisplayAttribute(vl_CScatterPlot::kXErrorBar);
        const vl_CAttributeReference& ey = Plot()->GetDisplayAttribute(vl_CScatterPlot::kYErrorBar);
        ASSERT_TRUE(ex.IsBound());
        ASSERT_TRUE(ey.IsBound());
        node.SetNumber(0, ex, 0.25);
        node.SetNumber(0, ey, 4);
        node.SetNumber(1, ex, 0.25);
        node.SetNumber(1, ey, 4);
        node.SetNumber(2, ey, 4);
        ASSERT_NE(View()->GetCaseDataNode(), nullptr);
        View()->GetCaseDataNode()->SelectCases(1, true, 1);
        Draw();
    }

public:
    // The last pixel of the colour met walking from the canvas point by (dx, dy) a pixel
    // at a time; the walk starts on whichever of the three pixels across the walk has the
    // colour (a bar lies on a fractional position). The start itself when none has it.
    qel_CPoint EndOfRun(const qel_CPoint& start, int dx, int dy, const qel_CColor& colour)
    {
        qel_CPoint at = start;
        for (int across : {0, -1, 1}) {
            const qel_CPoint tried(start.x + across * dy, start.y + across * dx);
            if (PixelAt(tried) == colour) {
                at = tried;
                break;
            }
        }
        if (PixelAt(at) != colour)
            return start;
        for (int step = 0; step < 400 && PixelAt(qel_CPoint(at.x + dx, at.y + dy)) == colour; ++step)
            at = qel_CPoint(at.x + dx, at.y + dy);
        return at;
    }
};

// One case's bars: its point, its lengths, and the colour its bars must have.
struct SBarRow {
    const char* name;
    double x;
    double y;
    double ex;
    double ey;
    qel_CColor colour;
};

} // namespace

// Each bar runs from x - ex to x + ex (y - ey to y + ey) through its point, to the pixel:
// walking out from the middle of each arm its colour ends at the value's pixel. The
// unselected case's bars are black, the selected case's red.
TEST_F(VlScatterViewErrorBars, BarsSpanTheirLengthsInTheirColour)
{
    // Rows: an unselected and a selected case with both lengths.
    const SBarRow rows[] = {
        {"Unselected", 1, 10, 0.25, 4, kBlack},
        {"Selected", 2, 30, 0.25, 4, kRed},
    };
    for (const SBarRow& row : rows) {
        SCOPED_TRACE(row.name);
        struct SArm {
            const char* name;
            double x;
            double y;
            int dx;
            int dy;
        };
        const SArm arms[] = {
            {"left", row.x - row.ex, row.y, -1, 0},
            {"right", row.x + row.ex, row.y, 1, 0},
            {"top", row.x, row.y + row.ey, 0, -1},
            {"bottom", row.x, row.y - row.ey, 0, 1},
        };
        for (const SArm& arm : arms) {
            SCOPED_TRACE(arm.name);
            // Halfway between the point and the arm's end, clear of the point symbol.
            const qel_CPoint middle = CanvasOf((row.x + arm.x) / 2, (row.y + arm.y) / 2);
            const qel_CPoint end = CanvasOf(arm.x, arm.y);
            ASSERT_EQ(PixelAt(EndOfRun(middle, arm.dx, arm.dy, row.colour)), row.colour) << "the arm is drawn";
            const qel_CPoint reached = EndOfRun(middle, arm.dx, arm.dy, row.colour);
            // Within 2 pixels: the bar lies on whole pixels and, as every straight line,
            // stops a pen's side short of the point it is drawn to.
            EXPECT_NEAR(reached.x, end.x, 2.0);
            EXPECT_NEAR(reached.y, end.y, 2.0);
        }
    }
}

// A missing length draws no bar on its axis; with both lengths missing a case gets no bar
// at all. (3, 20) has only a vertical bar.
TEST_F(VlScatterViewErrorBars, MissingLengthDrawsNoBar)
{
    const qel_CPoint above = CanvasOf(3, 22);
    EXPECT_EQ(PixelAt(EndOfRun(above, 0, -1, kBlack)), kBlack) << "the vertical bar";
    for (double x : {2.8, 2.9, 3.1, 3.2}) {
        SCOPED_TRACE(x);
        EXPECT_FALSE(IsColourNear(CanvasOf(x, 20), kBlack)) << "no horizontal bar";
    }

    Cases().source.SetValue(2, Plot()->GetDisplayAttribute(vl_CScatterPlot::kYErrorBar), vl_CDataElement());
    Draw();
    for (double y : {18.0, 19.0, 21.0, 22.0}) {
        SCOPED_TRACE(y);
        EXPECT_FALSE(IsColourNear(CanvasOf(3, y), kBlack));
    }
    EXPECT_EQ(PixelAt(EndOfRun(CanvasOf(1, 12), 0, -1, kBlack)), kBlack) << "the other cases keep theirs";
}

// The unselected cases' bars lie under every point and the selected cases' red bars over
// the unselected points: a selected bar crossing an unselected point is red on it, and an
// unselected case's point covers the middle of its own black bars.
TEST_F(VlScatterViewErrorBars, SelectedBarsLieOverUnselectedPoints)
{
    const qel_CColor ownPoint = PixelAt(CanvasOf(1, 10));
    EXPECT_NE(ownPoint, kBlack) << "the point lies over its own bars";

    // The selected case's vertical bar grows to 20 .. 40 and the unselected case 2 moves
    // under it, to (2, 20).
    Cases().source.SetNumber(1, Plot()->GetDisplayAttribute(vl_CScatterPlot::kYErrorBar), 10);
    Cases().source.SetNumber(2, X(), 2);
    Draw();
    EXPECT_EQ(PixelAt(CanvasOf(2, 20)), kRed) << "the selected bar over the unselected point";
}

// Undoing a line's showing puts the graph's state back, its node's attributes made anew
// from the stream: the plot finds its error-bar lengths again by name (it used to follow
// the freed attributes) and the bars are drawn as before.
TEST_F(VlScatterViewErrorBars, BarsSurviveTheGraphStateComingBack)
{
    ASSERT_TRUE(Menu().DoCommand(kGraphLeastSquares));
    History().Undo();
    Draw();
    ASSERT_NE(Plot(), nullptr);
    EXPECT_TRUE(Plot()->HasErrorBars());
    EXPECT_DOUBLE_EQ(Plot()->GetXErrorBar(0), 0.25);
    EXPECT_EQ(PixelAt(EndOfRun(CanvasOf(1, 12), 0, -1, kBlack)), kBlack);
    EXPECT_EQ(PixelAt(EndOfRun(CanvasOf(0.875, 10), -1, 0, kBlack)), kBlack);
}

// Movable lines on a function plot in its graph frame on a window in memory: added from the
// graph menu and placed over the axes, drawn in brown, turned about the far handle,
// slid parallel through the mouse, snapped to 45 degrees, turned about the origin while
// locked, and each drag undone and redone as one step.
#include "vl_CMovableLineAdornment.h"

#include "qel_CStatusBar.h"
#include "qel_CUndoHistory.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CFunctionPlotView.h"
#include "vl_CGraph.h"
#include "vl_CMovableLine.h"
#include "vl_CMovableLinePlot.h"
#include "vl_CPlotSpec.h"
#include "vl_CScatterPlotMenuH.h"
#include "vl_UAdornment.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const qel_CColor kBrown = qel_CColor::From8Bit(128, 64, 0);

// A function plot on 0 ... 10 both ways with one movable line added from the menu, which
// places it from the lower left corner to the middle of the top edge: y = 2x.
class VlMovableLines : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeFrame({});
        Content().GetGraph().ChangePlotByName(qel_CString("Function Plot"));
        ASSERT_NE(View(), nullptr);
        ASSERT_NE(LinePlot(), nullptr);
        ASSERT_NE(H(), nullptr);
        ASSERT_NE(V(), nullptr);
        for (vl_CCellLinearAxisView* axis : {H(), V()}) {
            axis->GetLinearAxis()->SetLowerBound(0);
            axis->GetLinearAxis()->SetUpperBound(10);
        }
        ASSERT_NE(View()->GetMenuHandler(), nullptr);
        ASSERT_TRUE(View()->GetMenuHandler()->DoCommand(kGraphAddMovableLine));
        ASSERT_EQ(LinePlot()->GetLineCount(), 1);
        Draw();
    }

    // Looked up at each use: an undo that puts back the graph's state makes the plot and
    // its views anew.
    vl_CFunctionPlotView* View() const { return dynamic_cast<vl_CFunctionPlotView*>(PlotView()); }
    vl_CMovableLinePlot* LinePlot() const { return dynamic_cast<vl_CMovableLinePlot*>(View()->GetPlot()); }
    vl_CCellLinearAxisView* H() const
    {
        return dynamic_cast<vl_CCellLinearAxisView*>(Main().GetAxisWrapper(0)->GetAxisView());
    }
    vl_CCellLinearAxisView* V() const
    {
        return dynamic_cast<vl_CCellLinearAxisView*>(Main().GetAxisWrapper(1)->GetAxisView());
    }

    vl_CMovableLine& Line() const { return *LinePlot()->GetFirstLine(); }
    void Params(double& slope, double& intercept) const { Line().GetParams(slope, intercept); }
    // The canvas point, in whole pixels as events carry them, of the values.
    qel_CPoint CanvasOf(double x, double y) const
    {
        const qel_CPoint canvas = View()->LocalToCanvas(qel_CPoint(H()->ValueToPixel(x), V()->ValueToPixel(y)));
        return qel_CPoint(std::round(canvas.x), std::round(canvas.y));
    }
    // The values under a canvas point.
    qel_CPoint ValuesAt(const qel_CPoint& canvas) const
    {
        const qel_CPoint local = View()->CanvasToLocal(canvas);
        return qel_CPoint(H()->PixelToValue(local.x), V()->PixelToValue(local.y));
    }
    // Presses at the first point, moves through the others and releases at the last.
    bool Drag(const qel_CPoint& from, const qel_CPoint& to)
    {
        CScriptedMouse mouse({from, qel_CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), to, to});
        return View()->HandleMouseDown(Press(from));
    }
};

} // namespace

// The added line runs from (0, 0) to (5, 10), brown along its length and nowhere beside;
// the step reads "&Undo Add Movable Line" and undoing it takes the line away.
TEST_F(VlMovableLines, AddedLineIsPlacedAndDrawn)
{
    double slope = NAN;
    double intercept = NAN;
    Params(slope, intercept);
    EXPECT_DOUBLE_EQ(slope, 2.0);
    EXPECT_DOUBLE_EQ(intercept, 0.0);
    EXPECT_EQ(UndoText(), "&Undo Add Movable Line");
    for (double x : {1.0, 2.5, 4.0})
        EXPECT_TRUE(IsColourNear(CanvasOf(x, 2 * x), kBrown)) << x;
    EXPECT_FALSE(IsColourNear(CanvasOf(4.0, 2.0), kBrown));
    EXPECT_FALSE(IsColourNear(CanvasOf(7.0, 9.0), kBrown)) << "the line ends at the top edge";

    History().Undo();
    EXPECT_EQ(LinePlot()->GetLineCount(), 0);
    Draw();
    EXPECT_FALSE(IsColourNear(CanvasOf(2.5, 5.0), kBrown));
    History().Redo();
    EXPECT_EQ(LinePlot()->GetLineCount(), 1);
}

// Grabbing the first or last third turns the line about the far visible end, the middle
// third slides it through the mouse; each drag is one step that undoes to y = 2x and
// redoes to the dragged line.
TEST_F(VlMovableLines, TurnsAboutTheFarEndAndSlidesInTheMiddle)
{
    struct SRow {
        const char* name;
        double grabX;
        double toX;
        double toY;
        bool slides;
        double pivotX;
        double pivotY;
    };
    // The ends are (0, 0) and (5, 10); the rows grab near each end and in the middle.
    const SRow rows[] = {
        {"near the left end", 0.6, 1.0, 3.5, false, 5.0, 10.0},
        {"near the right end", 4.4, 7.5, 7.0, false, 0.0, 0.0},
        {"in the middle", 2.5, 2.5, 3.0, true, NAN, NAN},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CPoint to = CanvasOf(row.toX, row.toY);
        ASSERT_TRUE(Drag(CanvasOf(row.grabX, 2 * row.grabX), to));
        const qel_CPoint mouse = ValuesAt(to);
        double slope = NAN;
        double intercept = NAN;
        Params(slope, intercept);
        if (row.slides) {
            EXPECT_DOUBLE_EQ(slope, 2.0);
        } else {
            EXPECT_NEAR(slope, (mouse.y - row.pivotY) / (mouse.x - row.pivotX), 1e-9);
            EXPECT_NEAR(slope * row.pivotX + intercept, row.pivotY, 1e-9) << "the pivot stays on the line";
        }
        EXPECT_NEAR(slope * mouse.x + intercept, mouse.y, 1e-9) << "the line follows the mouse";
        EXPECT_EQ(UndoText(), "&Undo Drag Movable Line");
        History().Undo();
        double undone = NAN;
        double undoneIntercept = NAN;
        Params(undone, undoneIntercept);
        EXPECT_DOUBLE_EQ(undone, 2.0);
        EXPECT_DOUBLE_EQ(undoneIntercept, 0.0);
        History().Redo();
        double redone = NAN;
        double redoneIntercept = NAN;
        Params(redone, redoneIntercept);
        EXPECT_DOUBLE_EQ(redone, slope);
        EXPECT_DOUBLE_EQ(redoneIntercept, intercept);
        History().Undo();
    }
}

// After a turn the dragged handle stays where the mouse was released: the next grab near
// it turns the line about the same far end again. A slide resets the handles to the
// visible ends.
TEST_F(VlMovableLines, ReleasedHandleStaysForTheNextTurn)
{
    const qel_CPoint first = CanvasOf(1.0, 3.5);
    ASSERT_TRUE(Drag(CanvasOf(0.6, 1.2), first));
    const qel_CPoint released = ValuesAt(first);
    ASSERT_TRUE(Drag(first, CanvasOf(2.0, 3.0)));
    double slope = NAN;
    double intercept = NAN;
    Params(slope, intercept);
    EXPECT_NEAR(slope * 5.0 + intercept, 10.0, 1e-9) << "still turning about (5, 10)";
    auto& adornment = *View()->GetMovableLineAdornment(0);
    EXPECT_NEAR(adornment.GetHandle1().x, 5.0, 1e-9);
    EXPECT_NE(adornment.GetHandle2().x, released.x) << "the handle followed the second release";

    // A slide puts the handles back on the visible ends.
    const double midX = (adornment.GetHandle1().x + adornment.GetHandle2().x) / 2;
    ASSERT_TRUE(Drag(CanvasOf(midX, slope * midX + intercept), CanvasOf(midX, slope * midX + intercept - 1.0)));
    adornment.UpdateHandles();
    Params(slope, intercept);
    qel_CPoint low;
    qel_CPoint high;
    vl_UAdornment::ClipLineToAxes(slope, intercept, qel_CRect(0, 0, 10, 10), low, high);
    EXPECT_DOUBLE_EQ(adornment.GetHandle1().x, low.x);
    EXPECT_DOUBLE_EQ(adornment.GetHandle2().x, high.x);
}

// A turn that ends with the mouse on the diagonal through the pivot gives a slope of
// exactly 1 (or -1), with the intercept through the pivot; a mouse a few pixels off the
// diagonal keeps its exact slope.
TEST_F(VlMovableLines, TurnSnapsToFortyFiveDegrees)
{
    struct SRow {
        const char* name;
        double toX;
        double toY;
        bool snaps;
    };
    // The pivot is (5, 10) after grabbing near (0, 0).
    const SRow rows[] = {
        {"on the rising diagonal", 1.0, 6.0, true},
        {"on the falling diagonal", 8.0, 7.0, true},
        {"half a unit off", 1.0, 6.5, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Whole pixels rarely fall on the diagonal: a snapping row ends on the pixel
        // nearest to it among those around the point, as a user aiming at it would.
        qel_CPoint to = CanvasOf(row.toX, row.toY);
        if (row.snaps) {
            const qel_CPoint aimed = to;
            double best = INFINITY;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const qel_CPoint candidate(aimed.x + dx, aimed.y + dy);
                    const qel_CPoint values = ValuesAt(candidate);
                    const double off = std::fabs(1.0 - std::fabs((values.y - 10.0) / (values.x - 5.0)));
                    if (off < best) {
                        best = off;
                        to = candidate;
                    }
                }
        }
        ASSERT_TRUE(Drag(CanvasOf(0.6, 1.2), to));
        double slope = NAN;
        double intercept = NAN;
        Params(slope, intercept);
        const qel_CPoint mouse = ValuesAt(to);
        const double exact = (mouse.y - 10.0) / (mouse.x - 5.0);
        if (row.snaps) {
            EXPECT_NE(exact, std::round(exact)) << "the mouse's own slope is not whole";
            EXPECT_EQ(std::fabs(slope), 1.0);
            EXPECT_DOUBLE_EQ(slope * 5.0 + intercept, 10.0);
        } else {
            EXPECT_NEAR(slope, exact, 1e-9);
        }
        History().Undo();
    }
}

// With the intercept locked at zero every drag turns the line about the origin, wherever
// it is grabbed, and the line keeps passing through (0, 0).
TEST_F(VlMovableLines, LockedLineTurnsAboutTheOrigin)
{
    Line().LockIntercept(true);
    for (double grab : {1.0, 2.5, 4.5}) {
        SCOPED_TRACE(grab);
        double slope = NAN;
        double intercept = NAN;
        Params(slope, intercept);
        const qel_CPoint to = CanvasOf(grab + 2.0, slope * grab);
        ASSERT_TRUE(Drag(CanvasOf(grab, slope * grab), to));
        const qel_CPoint mouse = ValuesAt(to);
        Params(slope, intercept);
        EXPECT_EQ(intercept, 0.0);
        EXPECT_NEAR(slope, mouse.y / mouse.x, 1e-9);
    }
}

// A press beside the line, a double click on it and a press that never moves leave the
// line and the undo history as they were.
TEST_F(VlMovableLines, PressesThatDoNotDragChangeNothing)
{
    const std::string before = UndoText();
    {
        CScriptedMouse mouse({CanvasOf(5.0, 2.0), CanvasOf(6.0, 2.0)});
        EXPECT_TRUE(View()->HandleMouseDown(Press(CanvasOf(5.0, 2.0))));
    }
    {
        CScriptedMouse mouse({CanvasOf(2.5, 5.0)});
        mouse.moves = false;
        EXPECT_TRUE(View()->HandleMouseDown(Press(CanvasOf(2.5, 5.0))));
    }
    qel_CMouseEvent twice(kEventMouseDown, MouseRecord(static_cast<int16_t>(CanvasOf(2.5, 5.0).x),
                                                       static_cast<int16_t>(CanvasOf(2.5, 5.0).y)),
                          mWindow.get(), 2);
    EXPECT_FALSE(View()->GetMovableLineAdornment(0)->HandleMouseDown(twice));
    double slope = NAN;
    double intercept = NAN;
    Params(slope, intercept);
    EXPECT_DOUBLE_EQ(slope, 2.0);
    EXPECT_DOUBLE_EQ(intercept, 0.0);
    EXPECT_EQ(UndoText(), before);
}

// Removing the only line from the menu is one step, which brings the line back.
TEST_F(VlMovableLines, RemoveMovableLineUndoes)
{
    // The handler is looked up anew after each undo, which makes the views anew.
    auto menu = [this]() -> vl_CFunctionPlotMenuH& { return *View()->GetMenuHandler(); };
    EXPECT_TRUE(menu().IsCommandEnabled(kGraphRemoveMovableLine));
    ASSERT_TRUE(menu().DoCommand(kGraphAddMovableLine));
    EXPECT_FALSE(menu().IsCommandEnabled(kGraphRemoveMovableLine)) << "two lines and none selected";
    History().Undo();
    ASSERT_TRUE(menu().DoCommand(kGraphRemoveMovableLine));
    EXPECT_EQ(LinePlot()->GetLineCount(), 0);
    EXPECT_EQ(UndoText(), "&Undo Remove Movable Line");
    EXPECT_FALSE(menu().IsCommandEnabled(kGraphRemoveMovableLine));
    History().Undo();
    ASSERT_EQ(LinePlot()->GetLineCount(), 1);
    double slope = NAN;
    double intercept = NAN;
    Params(slope, intercept);
    EXPECT_DOUBLE_EQ(slope, 2.0);
}

namespace {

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

} // namespace

// Over the line the status bar shows the point of the line at the mouse's x, also when the
// mouse is a pixel or two off it; beside the line the line does not take the mouse.
TEST_F(VlMovableLines, HoverShowsThePointOfTheLine)
{
    CStatusText status;
    const qel_CPoint onLine = View()->CanvasToLocal(CanvasOf(2.5, 5.0));
    const qel_CPoint off(onLine.x, onLine.y + 2);
    ASSERT_TRUE(View()->GetAdornments().AdornmentsAdjustCursor(off));
    const double x = H()->PixelToValue(off.x);
    const std::string expected = vl_UAdornment::MakeCaseValuesText(
        -1, vl_UAdornment::SReadoutValue::Of(x, ""), vl_UAdornment::SReadoutValue::Of(2 * x, ""),
        vl_UAdornment::SReadoutValue(), LinePlot());
    EXPECT_EQ(status.shown, expected);
    const std::string pointer = vl_UAdornment::MakeCaseValuesText(
        -1, vl_UAdornment::SReadoutValue::Of(x, ""), vl_UAdornment::SReadoutValue::Of(V()->PixelToValue(off.y), ""),
        vl_UAdornment::SReadoutValue(), LinePlot());
    EXPECT_NE(status.shown, pointer) << "the line's y, not the pointer's";
    status.shown.clear();
    EXPECT_FALSE(View()->GetAdornments().AdornmentsAdjustCursor(qel_CPoint(onLine.x + 40, onLine.y)));
    EXPECT_EQ(status.shown, "");
}

// The pointer moving through the window over the function plot: over the movable line a
// turning or sliding cursor stays (the frame used to put the arrow over it), over the
// curve of 0.5x + 1 the crosshair and the curve's point; a press on the curve selects
// its formula alone and draws the lighter lines beside it.
TEST_F(VlMovableLines, PointerOverLinesAndCurvesThroughTheWindow)
{
    CNumberedCursorServices cursors;
    CTestEventServices events;
    CStatusText status;
    LinePlot()->SetNewFormulaKind(kFormulaKeyPlottedFunction);
    int16_t index = 0;
    ASSERT_NE(LinePlot()->AddFormula(index), nullptr);
    vl_CFormula typed;
    typed.TypeText("0.5*x + 1");
    LinePlot()->SetFormula(index, typed, false);
    Draw();
    const auto moveTo = [this](const qel_CPoint& canvas) {
        mWindow->DispatchEvent(kEventMouseMoved,
                               MouseRecord(static_cast<int16_t>(canvas.x), static_cast<int16_t>(canvas.y)));
    };

    moveTo(CanvasOf(1.5, 3.0));
    ASSERT_FALSE(cursors.set.empty());
    const int32_t onLine = cursors.set.back();
    EXPECT_TRUE(onLine >= 4108 && onLine <= 4112) << onLine;
    EXPECT_TRUE(events.cursors.empty()) << "no arrow over the line";

    const qel_CPoint onCurve = CanvasOf(8.0, 5.0);
    moveTo(onCurve);
    EXPECT_EQ(cursors.set.back(), 4113) << "the crosshair";
    const double x = H()->PixelToValue(View()->CanvasToLocal(onCurve).x);
    EXPECT_EQ(status.shown, vl_UAdornment::MakeCaseValuesText(-1, vl_UAdornment::SReadoutValue::Of(x, ""),
                                                              vl_UAdornment::SReadoutValue::Of(x / 2 + 1, ""),
                                                              vl_UAdornment::SReadoutValue(), LinePlot()));

    moveTo(CanvasOf(8.0, 8.0));
    ASSERT_FALSE(events.cursors.empty());
    EXPECT_EQ(events.cursors.back(), kArrowCursor) << "beside everything";

    Line().SetSelected(true);
    {
        CScriptedMouse mouse({onCurve});
        mouse.moves = false;
        ASSERT_TRUE(View()->HandleMouseDown(Press(onCurve)));
    }
    EXPECT_TRUE(LinePlot()->IsFormulaSelected(index));
    EXPECT_FALSE(Line().IsSelected());
    Draw();
    const qel_CColor colour = vl_CPlotSpec::GetShared().GetCategoryColour(index);
    const auto lighter = [](int c) { return 255 - (255 - c) / 2; };
    const qel_CColor halo =
        qel_CColor::From8Bit(lighter(colour.GetRed8()), lighter(colour.GetGreen8()), lighter(colour.GetBlue8()));
    EXPECT_TRUE(IsColourNear(CanvasOf(6.0, 4.0), colour));
    EXPECT_TRUE(IsColourNear(CanvasOf(6.0, 4.0), halo));
}

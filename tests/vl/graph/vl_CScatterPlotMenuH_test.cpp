// The graph menu of a scatter plot and of a histogram in a graph frame on a window in
// memory: which items are enabled, marked and how they read as lines come and go, the
// least-squares line drawn with its squares, the intercept lock, the residual plot made
// and removed, movable lines added and removed, the histogram's scale; each change one
// undo step named for what it did.
#include "vl_CScatterPlotMenuH.h"

#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CUndoHistory.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CDistributionPlot.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CGraph.h"
#include "vl_CPlotSpec.h"
#include "vl_CGraphLayout.h"
#include "vl_CScatterPlot.h"
#include "vl_CScatterView.h"
#include "vl_UAdornment.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const qel_CColor kTeal = qel_CColor::From8Bit(0, 128, 128);

// One item of the graph menu as the handler left it.
struct SItem {
    std::string text;
    bool enabled;
    bool marked;
    bool operator==(const SItem&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SItem& item)
{
    return out << '"' << item.text << '"' << (item.enabled ? " on" : " off") << (item.marked ? " marked" : "");
}

// A graph menu holding the scatter plot's items, each first named by its command number.
class CScatterMenu {
public:
    CScatterMenu()
    {
        auto menu = std::make_unique<qel_CMenu>(3072, qel_CString("Graph"));
        for (int32_t command : kCommands)
            menu->AppendItem(qel_CString(std::to_string(command)), command);
        mMenu = menu.get();
        bar.AppendMenu(std::move(menu));
    }
    SItem Item(int32_t command) const
    {
        for (int32_t i = 0; i < mMenu->CountItems(); ++i) {
            if (mMenu->GetItemCommand(i) != command)
                continue;
            qel_CString text;
            mMenu->GetItemText(i, text);
            return {text, mMenu->IsItemEnabled(i), mMenu->IsItemMarked(i)};
        }
        return {};
    }

    static constexpr int32_t kCommands[] = {kGraphLeastSquares,     kGraphMedianMedian,  kGraphShowSquares,
                                            kGraphMakeResidualPlot, kGraphLockIntercept, kGraphPlotValue,
                                            kGraphPlotFunction,     kGraphAddMovableLine, kGraphRemoveMovableLine};
    qel_CMenuBar bar;

private:
    qel_CMenu* mMenu;
};

// A scatter plot of y = 10, 30, 20 against x = 1, 2, 3: its least-squares line is
// y = 5x + 10 (R: coef(lm(c(10, 30, 20) ~ c(1, 2, 3)))).
class VlScatterMenu : public vl_CGraphFrameTest {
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
    // Looked up at each use: undoing a menu command puts back the graph's state and makes
    // the plot and its views anew.
    vl_CScatterView* View() const { return dynamic_cast<vl_CScatterView*>(PlotView()); }
    vl_CScatterPlot* Plot() const { return dynamic_cast<vl_CScatterPlot*>(Content().GetGraph().GetPlotAt(0)); }
    vl_CScatterPlotMenuH& Menu() const { return *View()->GetMenuHandler(); }
    SItem Updated(int32_t command)
    {
        CScatterMenu menu;
        Menu().UpdateMenus(&menu.bar, true);
        return menu.Item(command);
    }
    // The canvas point of the values on the plot as the axes stand now.
    qel_CPoint CanvasOf(double x, double y) const
    {
        const vl_CPlotViewSpace& space = View()->GetSpace();
        double h = NAN;
        double v = NAN;
        space.ValuesToPoint(x, y, h, v);
        return View()->LocalToCanvas(qel_CPoint(h, v));
    }
};

} // namespace

// Without lines the line items are off; showing the least-squares line marks its item and
// turns on the lock, the residual plot and the squares. Each toggle is one step named for
// what it did, and undo puts the items back.
TEST_F(VlScatterMenu, ItemsFollowTheShownLines)
{
    EXPECT_EQ(Updated(kGraphLeastSquares), (SItem{"Least-Squares Line", true, false}));
    EXPECT_EQ(Updated(kGraphMedianMedian), (SItem{"Median-Median Line", true, false}));
    EXPECT_EQ(Updated(kGraphLockIntercept), (SItem{"Lock Intercept At Zero", false, false}));
    EXPECT_EQ(Updated(kGraphMakeResidualPlot), (SItem{"Make Residual Plot", false, false}));
    EXPECT_EQ(Updated(kGraphShowSquares), (SItem{"Show Squares", false, false}));
    EXPECT_EQ(Updated(kGraphPlotValue), (SItem{"Plot Value", true, false}));
    EXPECT_EQ(Updated(kGraphPlotFunction), (SItem{"Plot Function", true, false}));
    EXPECT_FALSE(Updated(kGraphRemoveMovableLine).enabled);
    EXPECT_FALSE(Menu().DoCommand(kGraphLockIntercept)) << "a disabled item is not obeyed";

    struct SRow {
        int32_t command;
        const char* undo;
    };
    const SRow rows[] = {
        {kGraphLeastSquares, "&Undo Show Least Squares Line"},
        {kGraphMedianMedian, "&Undo Show Median-Median Line"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.undo);
        ASSERT_TRUE(Menu().DoCommand(row.command));
        EXPECT_EQ(UndoText(), row.undo);
        EXPECT_TRUE(Updated(row.command).marked);
        EXPECT_TRUE(Updated(kGraphLockIntercept).enabled);
        EXPECT_TRUE(Updated(kGraphMakeResidualPlot).enabled);
        EXPECT_TRUE(Updated(kGraphShowSquares).enabled);
        History().Undo();
        EXPECT_FALSE(Updated(row.command).marked);
        EXPECT_FALSE(Updated(kGraphLockIntercept).enabled);
        History().Redo();
        EXPECT_TRUE(Updated(row.command).marked);
        History().Undo();
    }
    ASSERT_TRUE(Menu().DoCommand(kGraphLeastSquares));
    ASSERT_TRUE(Menu().DoCommand(kGraphLeastSquares));
    EXPECT_EQ(UndoText(), "&Undo Hide Least Squares Line");
    EXPECT_FALSE(Plot()->IsLeastSquaresShown());
}

// The least-squares line is drawn in teal along y = 5x + 10; with the squares shown each
// case's residual square is framed beside its point; hiding the squares takes them away.
TEST_F(VlScatterMenu, LeastSquaresLineAndSquaresAreDrawn)
{
    ASSERT_TRUE(Menu().DoCommand(kGraphLeastSquares));
    double slope = NAN;
    double intercept = NAN;
    Plot()->GetLeastSquaresLine(0, slope, intercept);
    EXPECT_NEAR(slope, 5.0, 1e-12);
    EXPECT_NEAR(intercept, 10.0, 1e-12);
    Draw();
    for (double x : {1.5, 2.0, 2.5})
        EXPECT_TRUE(IsColourNear(CanvasOf(x, 5 * x + 10), kTeal)) << x;

    // The case at (2, 30) lies 10 above the line: its square stands left of the point.
    // The sum of squares adds a line to the equation under the plot, which makes the plot
    // shorter: the edge is found again on each drawing.
    const auto leftEdge = [this] {
        const qel_CPoint point = CanvasOf(2, 30);
        const qel_CPoint predicted = CanvasOf(2, 20);
        const double side = predicted.y - point.y;
        return qel_CPoint(std::round(point.x - side), std::round((point.y + predicted.y) / 2));
    };
    EXPECT_FALSE(IsColourNear(leftEdge(), kTeal));
    ASSERT_TRUE(Menu().DoCommand(kGraphShowSquares));
    EXPECT_EQ(UndoText(), "&Undo Show Squares");
    Draw();
    EXPECT_TRUE(IsColourNear(leftEdge(), kTeal));
    ASSERT_TRUE(Menu().DoCommand(kGraphShowSquares));
    EXPECT_EQ(UndoText(), "&Undo Hide Squares");
    Draw();
    EXPECT_FALSE(IsColourNear(leftEdge(), kTeal));
}

// Locking the intercept puts the least-squares line through the origin and marks the item;
// unlocking brings the free line back; both steps read "&Undo Lock Intercept".
TEST_F(VlScatterMenu, InterceptLockFitsThroughTheOrigin)
{
    ASSERT_TRUE(Menu().DoCommand(kGraphLeastSquares));
    ASSERT_TRUE(Menu().DoCommand(kGraphLockIntercept));
    EXPECT_EQ(UndoText(), "&Undo Lock Intercept");
    EXPECT_TRUE(Updated(kGraphLockIntercept).marked);
    double slope = NAN;
    double intercept = NAN;
    Plot()->GetLeastSquaresLine(0, slope, intercept);
    // R: coef(lm(c(10, 30, 20) ~ c(1, 2, 3) + 0)) = 130 / 14
    EXPECT_NEAR(slope, 130.0 / 14.0, 1e-12);
    EXPECT_EQ(intercept, 0.0);
    ASSERT_TRUE(Menu().DoCommand(kGraphLockIntercept));
    EXPECT_EQ(UndoText(), "&Undo Lock Intercept");
    EXPECT_FALSE(Updated(kGraphLockIntercept).marked);
    Plot()->GetLeastSquaresLine(0, slope, intercept);
    EXPECT_NEAR(intercept, 10.0, 1e-12);
    History().Undo();
    EXPECT_TRUE(Updated(kGraphLockIntercept).marked);
}

// "Make Residual Plot" makes the residual graph of the shown line and then stays named so,
// marked; choosing it again removes the residual plot. Undo brings each state back.
TEST_F(VlScatterMenu, ResidualPlotIsMadeAndRemoved)
{
    ASSERT_TRUE(Menu().DoCommand(kGraphLeastSquares));
    ASSERT_TRUE(Menu().DoCommand(kGraphMakeResidualPlot));
    EXPECT_EQ(UndoText(), "&Undo Make Residual Plot");
    EXPECT_TRUE(Content().GetLayout().HasResidualGraph());
    EXPECT_TRUE(Plot()->HasResidualPlot());
    EXPECT_EQ(Updated(kGraphMakeResidualPlot), (SItem{"Make Residual Plot", true, true}));

    ASSERT_TRUE(Menu().DoCommand(kGraphMakeResidualPlot));
    EXPECT_EQ(UndoText(), "&Undo Remove Residual Plot");
    EXPECT_FALSE(Plot()->HasResidualPlot());
    EXPECT_FALSE(Updated(kGraphMakeResidualPlot).marked);
    History().Undo();
    EXPECT_TRUE(Plot()->HasResidualPlot());
    History().Undo();
    EXPECT_FALSE(Plot()->HasResidualPlot());
}

// A movable line added to the scatter plot crosses the axes from the lower left corner to
// the middle of the top edge and has its expression; with a second line and none
// selected "Remove Movable Line" is off; removing the only line is one step.
TEST_F(VlScatterMenu, MovableLinesAreAddedAndRemoved)
{
    ASSERT_TRUE(Menu().DoCommand(kGraphAddMovableLine));
    EXPECT_EQ(UndoText(), "&Undo Add Movable Line");
    ASSERT_EQ(Plot()->vl_MMovableLineOwner::GetLineCount(), 1);
    auto* x = dynamic_cast<vl_CCellLinearAxisView*>(View()->GetSpace().GetAxisView(0));
    auto* y = dynamic_cast<vl_CCellLinearAxisView*>(View()->GetSpace().GetAxisView(1));
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    double slope = NAN;
    double intercept = NAN;
    Plot()->GetFirstLine()->GetParams(slope, intercept);
    EXPECT_NEAR(slope * x->GetLowerBound() + intercept, y->GetLowerBound(), 1e-9);
    EXPECT_NEAR(slope * (x->GetLowerBound() + x->GetUpperBound()) / 2 + intercept, y->GetUpperBound(), 1e-9);
    EXPECT_TRUE(Updated(kGraphRemoveMovableLine).enabled);
    EXPECT_TRUE(Updated(kGraphLockIntercept).enabled);
    EXPECT_TRUE(Updated(kGraphShowSquares).enabled);
    EXPECT_TRUE(Updated(kGraphMakeResidualPlot).enabled);

    ASSERT_TRUE(Menu().DoCommand(kGraphAddMovableLine));
    EXPECT_FALSE(Updated(kGraphRemoveMovableLine).enabled);
    EXPECT_FALSE(Menu().DoCommand(kGraphRemoveMovableLine));
    History().Undo();
    ASSERT_TRUE(Menu().DoCommand(kGraphRemoveMovableLine));
    EXPECT_EQ(UndoText(), "&Undo Remove Movable Line");
    EXPECT_EQ(Plot()->vl_MMovableLineOwner::GetLineCount(), 0);
    History().Undo();
    EXPECT_EQ(Plot()->vl_MMovableLineOwner::GetLineCount(), 1);
}

// A press on the least-squares line selects it (drawn with a lighter line beside it); one
// on a plotted value's line (mean(x) = 2) or on a plotted function's curve (10x) selects
// that formula alone; a press beside every line and point clears the selection.
TEST_F(VlScatterMenu, PressesSelectLinesAndPlottedFormulas)
{
    ASSERT_TRUE(Menu().DoCommand(kGraphLeastSquares));
    auto addFormula = [this](qel_FourCC kind, const char* text) {
        Plot()->SetNewFormulaKind(kind);
        int16_t index = 0;
        ASSERT_NE(Plot()->AddFormula(index), nullptr);
        vl_CFormula typed;
        typed.TypeText(text);
        Plot()->SetFormula(index, typed, false);
    };
    addFormula(kFormulaKeyPlottedValue, "mean(x)");
    addFormula(kFormulaKeyPlottedFunction, "10*x");
    Draw();
    const qel_CColor valueColour = vl_CPlotSpec::GetShared().GetCategoryColour(0);
    EXPECT_TRUE(IsColourNear(CanvasOf(2, 13), valueColour)) << "the value's line at x = 2";
    auto press = [this](double x, double y) {
        const qel_CPoint at = CanvasOf(x, y);
        CScriptedMouse mouse({at});
        mouse.moves = false;
        return View()->HandleMouseDown(Press(qel_CPoint(std::round(at.x), std::round(at.y))));
    };
    ASSERT_TRUE(press(1.3, 5 * 1.3 + 10));
    EXPECT_TRUE(Plot()->IsLeastSquaresLineSelected(0));
    EXPECT_FALSE(Plot()->IsFormulaSelected(0));
    Draw();
    // Away from the trace's red dot, which stays where the pointer rests on the line.
    const qel_CColor lightTeal = qel_CColor::From8Bit(128, 192, 192);
    EXPECT_TRUE(IsColourNear(CanvasOf(1.7, 5 * 1.7 + 10), lightTeal));
    EXPECT_TRUE(IsColourNear(CanvasOf(1.3, 5 * 1.3 + 10), qel_CColor::From8Bit(255, 0, 0)));

    ASSERT_TRUE(press(2, 13));
    EXPECT_TRUE(Plot()->IsFormulaSelected(0));
    EXPECT_FALSE(Plot()->IsLeastSquaresLineSelected(0));
    ASSERT_TRUE(press(2.6, 26));
    EXPECT_TRUE(Plot()->IsFormulaSelected(1));
    EXPECT_FALSE(Plot()->IsFormulaSelected(0));
    ASSERT_TRUE(press(2.9, 12));
    EXPECT_FALSE(Plot()->IsFormulaSelected(1));
    EXPECT_FALSE(Plot()->IsLeastSquaresLineSelected(0));
}

namespace {

// A histogram of x = 1, 2, 3.
class VlHistogramMenu : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeFrame({1, 2, 3});
        ASSERT_TRUE(DropOn(0, X()));
        Content().GetGraph().ChangePlotByName(qel_CString("Histogram"));
        ASSERT_NE(Histogram(), nullptr);
    }
    vl_CHistogram* Histogram() const { return dynamic_cast<vl_CHistogram*>(Content().GetGraph().GetPlotAt(0)); }
};

} // namespace

// Each scale item sets its scale as one step, marked in the menu; the scale shown already
// is not handled and leaves the history alone; undo and redo swap the scales.
TEST_F(VlHistogramMenu, ScaleItemsSetTheScale)
{
    vl_CHistogramMenuH menu(*PlotView(), Content().GetLayout());
    struct SRow {
        int32_t command;
        int32_t scale;
    };
    const SRow rows[] = {
        {kGraphScaleRelativeFrequency, vl_CHistogram::kRelativeFrequency},
        {kGraphScaleDensity, vl_CHistogram::kDensity},
        {kGraphScaleRelativePercentage, vl_CHistogram::kRelativePercentage},
        {kGraphScaleFrequency, vl_CHistogram::kCount},
    };
    int32_t previous = Histogram()->GetScale();
    ASSERT_EQ(previous, vl_CHistogram::kCount);
    const std::string before = UndoText();
    EXPECT_FALSE(menu.DoCommand(kGraphScaleFrequency)) << "the scale shown already";
    EXPECT_EQ(UndoText(), before);
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.command);
        ASSERT_TRUE(menu.DoCommand(row.command));
        EXPECT_EQ(Histogram()->GetScale(), row.scale);
        EXPECT_EQ(UndoText(), "&Undo Scale Change");
        qel_CMenuBar bar;
        auto items = std::make_unique<qel_CMenu>(3072, qel_CString("Graph"));
        for (int32_t command : {kGraphScaleFrequency, kGraphScaleRelativeFrequency, kGraphScaleDensity,
                                kGraphScaleRelativePercentage})
            items->AppendItem(qel_CString("scale"), command);
        qel_CMenu& shown = *items;
        bar.AppendMenu(std::move(items));
        menu.UpdateMenus(&bar, true);
        for (int32_t i = 0; i < shown.CountItems(); ++i)
            EXPECT_EQ(shown.IsItemMarked(i), shown.GetItemCommand(i) == row.command) << shown.GetItemCommand(i);
        History().Undo();
        EXPECT_EQ(Histogram()->GetScale(), previous);
        History().Redo();
        previous = row.scale;
    }
}

// The frame's graph menu reaches the scatter plot's items: updating the bar names and
// enables them, and choosing one shows the least-squares line as one step.
TEST_F(VlScatterMenu, FrameMenuReachesThePlotItems)
{
    CScatterMenu menu;
    DeliverUpdateMenus(mFrame, &menu.bar, true);
    EXPECT_EQ(menu.Item(kGraphLeastSquares), (SItem{"Least-Squares Line", true, false}));
    EXPECT_EQ(menu.Item(kGraphLockIntercept), (SItem{"Lock Intercept At Zero", false, false}));
    EXPECT_TRUE(DeliverCommand(mFrame, qel_CMenuEvent(kGraphLeastSquares, 0, 0, mWindow.get())));
    EXPECT_TRUE(Plot()->IsLeastSquaresShown());
    EXPECT_EQ(UndoText(), "&Undo Show Least Squares Line");
    CScatterMenu after;
    DeliverUpdateMenus(mFrame, &after.bar, true);
    EXPECT_EQ(after.Item(kGraphLeastSquares), (SItem{"Least-Squares Line", true, true}));
}

// The frame's graph menu hangs the four scales from the histogram's "Scale" item; the
// menu update marks the scale shown there, and choosing another through the frame sets it.
TEST_F(VlHistogramMenu, ScaleSubmenuHangsFromTheGraphMenu)
{
    const qel_CMenu& graphMenu = mFrame->GetGraphMenu();
    int32_t index = -1;
    ASSERT_TRUE(graphMenu.FindCommand(kGraphScaleMenu, index));
    qel_CMenu* scales = graphMenu.GetSubmenuOfItem(index);
    ASSERT_NE(scales, nullptr);
    std::vector<std::string> names;
    for (int32_t i = 0; i < scales->CountItems(); ++i) {
        qel_CString text;
        scales->GetItemText(i, text);
        names.push_back(text);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Frequency", "Relative Frequency", "Relative Percentage", "Density"}));

    qel_CMenuBar bar;
    auto copy = std::make_unique<qel_CMenu>(3072, qel_CString("Graph"));
    const int32_t item = copy->AppendItem(qel_CString("Scale"), kGraphScaleMenu);
    copy->AttachSubmenuFromResource(item, 3074);
    qel_CMenu* shown = copy->GetSubmenuOfItem(item);
    bar.AppendMenu(std::move(copy));
    ASSERT_TRUE(DeliverCommand(mFrame, qel_CMenuEvent(kGraphScaleDensity, 0, 0, mWindow.get())));
    EXPECT_EQ(Histogram()->GetScale(), vl_CHistogram::kDensity);
    DeliverUpdateMenus(mFrame, &bar, true);
    for (int32_t i = 0; i < shown->CountItems(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(shown->IsItemEnabled(i));
        EXPECT_EQ(shown->IsItemMarked(i), shown->GetItemCommand(i) == kGraphScaleDensity);
    }
}

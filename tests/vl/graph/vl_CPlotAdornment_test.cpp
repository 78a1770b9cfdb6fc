// The adornments of a scatter plot's view in its graph frame on a window in memory: the
// order a view's list holds them in, lines that are hidden, the trace dot and the trace
// of a press, plotted values, and the squares of residuals drawn on the window's pixels.
#include "vl_CPlotAdornment.h"

#include "qel_CCanvas.h"
#include "qel_CViewContext.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CFunctionEvaluator.h"
#include "vl_CGraph.h"
#include "vl_CPlot.h"
#include "vl_CPlotView.h"
#include "vl_CScatterPlot.h"
#include "vl_UAdornment.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const qel_CColor kTeal = qel_CColor::From8Bit(0, 128, 128);
// A colour nothing else in the window is drawn in.
const qel_CColor kProbe = qel_CColor::From8Bit(0, 255, 0);

// A scatter plot of y = 10, 30, 20 against x = 1, 2, 3 (least-squares line y = 5x + 10;
// R: coef(lm(c(10, 30, 20) ~ c(1, 2, 3)))).
class VlPlotAdornments : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeFrame({1, 2, 3}, {10, 30, 20});
        ASSERT_TRUE(DropOn(0, X()));
        ASSERT_TRUE(DropOn(1, Cases().y));
        ASSERT_NE(Scatter(), nullptr);
        ASSERT_NE(H(), nullptr);
        ASSERT_NE(V(), nullptr);
    }
    vl_CScatterPlot* Scatter() const { return dynamic_cast<vl_CScatterPlot*>(PlotView()->GetPlot()); }
    vl_CCellLinearAxisView* H() const
    {
        return dynamic_cast<vl_CCellLinearAxisView*>(PlotView()->GetSpace().GetAxisView(0));
    }
    vl_CCellLinearAxisView* V() const
    {
        return dynamic_cast<vl_CCellLinearAxisView*>(PlotView()->GetSpace().GetAxisView(1));
    }
    // The view's local point of the values.
    qel_CPoint Local(double x, double y) const { return qel_CPoint(H()->ValueToPixel(x), V()->ValueToPixel(y)); }
    void AddFormula(qel_FourCC kind, const char* text)
    {
        Scatter()->SetNewFormulaKind(kind);
        int16_t index = 0;
        ASSERT_NE(Scatter()->AddFormula(index), nullptr);
        vl_CFormula typed;
        typed.TypeText(text);
        Scatter()->SetFormula(index, typed, false);
    }
    // Draws on the window's pixels in the plot view's coordinates.
    template <class Paint>
    void DrawOnView(Paint paint)
    {
        qel_CWindowCanvas canvas(*mWindow);
        qel_CViewContext context(canvas, *PlotView());
        paint(static_cast<qel_CGraphicsContext&>(context));
    }
    bool ShowsAt(const qel_CPoint& local, const qel_CColor& colour)
    {
        const qel_CPoint canvas = PlotView()->LocalToCanvas(local);
        return IsColourNear(qel_CPoint(std::round(canvas.x), std::round(canvas.y)), colour);
    }
    int CountPixels(const qel_CColor& colour)
    {
        int count = 0;
        for (int y = 0; y < 260; ++y)
            for (int x = 0; x < 320; ++x)
                count += mWindow->Port().GetPixel(x, y) == colour ? 1 : 0;
        return count;
    }
};

std::string KindOf(const vl_CPlotAdornment* adornment)
{
    if (auto* f = dynamic_cast<const vl_CFunctionAdornment*>(adornment))
        return "function " + std::to_string(f->GetFormulaIndex());
    if (auto* v = dynamic_cast<const vl_CValueAdornment*>(adornment))
        return "value " + std::to_string(v->GetFormulaIndex());
    if (auto* l = dynamic_cast<const vl_CLeastSquaresAdornment*>(adornment))
        return "least squares " + std::to_string(l->GetLineIndex());
    if (auto* m = dynamic_cast<const vl_CMedianMedianAdornment*>(adornment))
        return "median-median " + std::to_string(m->GetLineIndex());
    return "other";
}

} // namespace

// Formulas first, in formula order (a value, then a function), then the least-squares
// and the median-median adornments of the plot's one line; clearing empties the list.
TEST_F(VlPlotAdornments, ListHoldsFormulasThenLines)
{
    AddFormula(kFormulaKeyPlottedValue, "mean(x)");
    AddFormula(kFormulaKeyPlottedFunction, "x*x");
    vl_CPlotAdornmentList list;
    vl_MakeFormulaAdornments(list, *PlotView(), PlotView()->GetGraphLayout(), *Scatter());
    vl_MakeLineAdornments(list, *PlotView(), PlotView()->GetGraphLayout(), *Scatter());
    std::vector<std::string> kinds;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        kinds.push_back(KindOf(list.GetAt(i)));
    EXPECT_EQ(kinds, (std::vector<std::string>{"value 0", "function 1", "least squares 0", "median-median 0"}));
    list.ClearAdornments();
    EXPECT_EQ(list.GetCount(), 0);
}

// A hidden least-squares line neither draws, nor takes the cursor, nor hits; shown, it
// takes the pointer on the line (the dot sits on the line at the pointer's column) and
// lets it go 10 pixels beside it, where the dot goes too.
TEST_F(VlPlotAdornments, LineTakesThePointerOnlyWhileShown)
{
    vl_CLeastSquaresAdornment line(*PlotView(), PlotView()->GetGraphLayout(), 0);
    qel_CPoint onLine = Local(1.5, 17.5);
    EXPECT_FALSE(line.HitTest(onLine));
    EXPECT_FALSE(line.AdjustCursor(onLine));
    Draw();
    DrawOnView([&](qel_CGraphicsContext& context) { line.Draw(context); });
    EXPECT_FALSE(ShowsAt(onLine, kTeal));

    // The line's equation is listed under the plot, which gives up that height: the
    // points are taken again once it shows.
    Scatter()->ToggleLeastSquares();
    onLine = Local(1.5, 17.5);
    const qel_CPoint beside(onLine.x, onLine.y - 10);
    EXPECT_TRUE(line.HitTest(onLine));
    EXPECT_FALSE(line.HitTest(beside));
    ASSERT_TRUE(line.AdjustCursor(qel_CPoint(onLine.x, onLine.y - 2)));
    const vl_UAdornment::SRect dot = line.GetHighlight();
    const vl_UAdornment::SRect expected = vl_UAdornment::TraceDot(onLine.x, V()->ValueToPixel(5 * 1.5 + 10));
    EXPECT_DOUBLE_EQ(dot.left, expected.left);
    EXPECT_DOUBLE_EQ(dot.top, expected.top);
    EXPECT_DOUBLE_EQ(dot.right - dot.left, 7);
    EXPECT_FALSE(line.AdjustCursor(beside));
    EXPECT_TRUE(line.GetHighlight().IsEmpty());
    DrawOnView([&](qel_CGraphicsContext& context) { line.Draw(context); });
    EXPECT_TRUE(ShowsAt(onLine, kTeal));
}

// A press on the line selects it and traces it: the label is shown only while the button
// is held, and the trace ends at the line's point under the release. A double click is
// passed on.
TEST_F(VlPlotAdornments, PressTracesTheLine)
{
    Scatter()->ToggleLeastSquares();
    vl_CLeastSquaresAdornment line(*PlotView(), PlotView()->GetGraphLayout(), 0);
    const qel_CPoint from = PlotView()->LocalToCanvas(Local(1.5, 17.5));
    const qel_CPoint to = PlotView()->LocalToCanvas(Local(2.5, 22.5));
    const qel_CPoint start(std::round(from.x), std::round(from.y));
    const qel_CPoint end(std::round(to.x), std::round(to.y));
    {
        CScriptedMouse mouse({start, end, end});
        ASSERT_TRUE(line.HandleMouseDown(Press(start)));
    }
    EXPECT_TRUE(Scatter()->IsLeastSquaresLineSelected(0));
    EXPECT_FALSE(line.IsLabelShown()) << "the label goes with the button";
    EXPECT_FALSE(line.GetLabel().IsEmpty());
    const double x = H()->PixelToValue(PlotView()->CanvasToLocal(end).x);
    EXPECT_DOUBLE_EQ(line.GetTraceX(), x);
    EXPECT_NEAR(line.GetTraceY(), 5 * x + 10, 1e-9);
    EXPECT_EQ(line.GetLabelText(),
              vl_UAdornment::MakeCaseValuesText(-1, vl_UAdornment::SReadoutValue::Of(x, ""),
                                                vl_UAdornment::SReadoutValue::Of(line.GetTraceY(), ""),
                                                vl_UAdornment::SReadoutValue(), Scatter()));

    const qel_CMouseEvent twice(kEventMouseDown,
                                MouseRecord(static_cast<int16_t>(start.x), static_cast<int16_t>(start.y), 0, 0),
                                mWindow.get(), 2);
    EXPECT_FALSE(line.HandleMouseDown(twice));
}

// A plotted value is a vertical line at its value: it takes the pointer within 1.5 line
// widths, and its trace keeps to the line at the pointer's height.
TEST_F(VlPlotAdornments, ValueLineTracesAtThePointersHeight)
{
    AddFormula(kFormulaKeyPlottedValue, "mean(x)");
    vl_CValueAdornment value(*PlotView(), PlotView()->GetGraphLayout(), 0);
    EXPECT_DOUBLE_EQ(value.GetValue(), 2.0);
    const qel_CPoint on = Local(2, 20);
    EXPECT_TRUE(value.HitTest(qel_CPoint(on.x + 1.5, on.y)));
    EXPECT_FALSE(value.HitTest(qel_CPoint(on.x + 3, on.y)));
    const qel_CPoint traced = value.GetTracePoint(qel_CPoint(on.x + 1, on.y));
    EXPECT_DOUBLE_EQ(traced.x, on.x);
    EXPECT_DOUBLE_EQ(traced.y, on.y);
    EXPECT_DOUBLE_EQ(value.GetTraceX(), 2.0);
    value.SetHighlight(qel_CPoint(on.x + 1, on.y));
    EXPECT_DOUBLE_EQ(value.GetHighlight().left, on.x - 3);
    EXPECT_EQ(value.GetLabelText(), vl_UAdornment::MakeCaseValuesText(-1, vl_UAdornment::SReadoutValue::Of(2.0, ""),
                                                                     vl_UAdornment::SReadoutValue(),
                                                                     vl_UAdornment::SReadoutValue(), Scatter()));
}

// The square of a residual about y = 20, on the window's pixels: its side is the residual
// in pixels, left of a point above the line and right of one below it; a pair without y,
// or without a prediction, draws nothing.
TEST_F(VlPlotAdornments, ResidualSquaresLieBesideTheirPoints)
{
    struct SRow {
        const char* name;
        double x, y, slope;
        bool drawn;
        bool left;
    };
    const SRow rows[] = {
        {"a point above the line", 2, 30, 0, true, true},
        {"a point below the line", 2, 12, 0, true, false},
        {"a missing y", 2, NAN, 0, false, false},
        {"no prediction", 2, 30, NAN, false, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Draw();
        qel_CPenColors paint = vl_CTraceableAdornment::OnWhite(kProbe);
        DrawOnView([&](qel_CGraphicsContext& context) {
            vl_UAdornment::PlotALinearResidual squares(context, *H(), *V(), paint, row.slope, 20);
            squares(row.x, row.y, 0, 0, 0, false);
        });
        if (!row.drawn) {
            EXPECT_EQ(CountPixels(kProbe), 0);
            continue;
        }
        const qel_CPoint point = Local(row.x, row.y);
        const double side = std::fabs(V()->ValueToPixel(20) - point.y);
        const double middle = (point.y + V()->ValueToPixel(20)) / 2;
        const double far = row.left ? point.x - side : point.x + side;
        EXPECT_TRUE(ShowsAt(qel_CPoint(point.x, middle), kProbe)) << "the edge through the point";
        EXPECT_TRUE(ShowsAt(qel_CPoint(far, middle), kProbe)) << "the far edge";
        EXPECT_FALSE(ShowsAt(qel_CPoint((point.x + far) / 2, middle), kProbe)) << "only the edges";
        EXPECT_FALSE(ShowsAt(qel_CPoint(row.left ? point.x + side : point.x - side, middle), kProbe))
            << "on the side it belongs to";
    }
}

// A plotted function's curve takes the pointer within 3 pixels of it; its trace label sits
// right of the dot, and near the right edge of the plot it flips to the left of the dot.
TEST_F(VlPlotAdornments, FunctionTraceLabelStaysInsideThePlot)
{
    AddFormula(kFormulaKeyPlottedFunction, "x*x");
    vl_CFunctionAdornment curve(*PlotView(), PlotView()->GetGraphLayout(), 0);
    const qel_CPoint on = Local(1.5, 2.25);
    EXPECT_DOUBLE_EQ(curve.Evaluate(1.5), 2.25);
    EXPECT_TRUE(curve.HitTest(qel_CPoint(on.x, on.y + 2)));
    EXPECT_FALSE(curve.HitTest(qel_CPoint(on.x, on.y + 6)));

    curve.UpdateLabel(on);
    ASSERT_FALSE(curve.GetLabel().IsEmpty());
    EXPECT_DOUBLE_EQ(curve.GetLabel().left, on.x + 7) << "right of the dot";
    const qel_CRect bounds = PlotView()->GetLocalBounds();
    const double nearRight = bounds.right - 3;
    const double x = H()->PixelToValue(nearRight);
    ASSERT_TRUE(std::isfinite(V()->ValueToPixel(x * x)));
    curve.UpdateLabel(qel_CPoint(nearRight, on.y));
    ASSERT_FALSE(curve.GetLabel().IsEmpty());
    EXPECT_LT(curve.GetLabel().right, nearRight) << "flipped to the left of the dot";
    EXPECT_LE(curve.GetLabel().right, bounds.right);
}

// The squares about a plotted function: y = x*x + 15 predicts 19 at x = 2, so the case
// (2, 30) lies 11 above the curve and its square lies left of it.
TEST_F(VlPlotAdornments, FunctionResidualSquareUsesTheCurvesValue)
{
    AddFormula(kFormulaKeyPlottedFunction, "x*x + 15");
    vl_CFormula* formula = Scatter()->GetCompiledFormulaAt(0);
    ASSERT_NE(formula, nullptr);
    vl_CFunctionEvaluator evaluator(formula, PlotView()->GetAxisUnit(0), PlotView()->GetAxisUnit(1));
    evaluator.Prepare();
    Draw();
    DrawOnView([&](qel_CGraphicsContext& context) {
        vl_UAdornment::PlotAFunctionResidual squares(context, *H(), *V(), vl_CTraceableAdornment::OnWhite(kProbe),
                                                     evaluator);
        squares(2, 30, 0, 0, 0, false);
    });
    const qel_CPoint point = Local(2, 30);
    const double curve = V()->ValueToPixel(19);
    const double side = curve - point.y;
    ASSERT_GT(side, 4);
    const double middle = (point.y + curve) / 2;
    EXPECT_TRUE(ShowsAt(qel_CPoint(point.x, middle), kProbe));
    EXPECT_TRUE(ShowsAt(qel_CPoint(point.x - side, middle), kProbe)) << "left of a point above the curve";
    EXPECT_FALSE(ShowsAt(qel_CPoint(point.x + side, middle), kProbe));
}

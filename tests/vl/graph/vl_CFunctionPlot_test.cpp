// The function plot and, through it, the movable line plot it is built on.
#include "vl_CFunctionPlot.h"

#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCoordinateSpace.h"
#include "vl_CExpressionList.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CFunctionEvaluator.h"
#include "vl_CFunctionPlotView.h"
#include "vl_CDescPlot.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_CPlotFunctionNamespace.h"
#include "vl_MNamespaceSource.h"
#include "vl_CMovableLineExpression.h"
#include "vl_GraphTestSupport.h"
#include "vl_PlotLayerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gives each test an empty plot that has an analysis engine and reports its lines to an expression
// list. Tests that need a second plot build it without such a list.
class VlFunctionPlot : public vl_CPlotTest {
protected:
    void SetUp() override
    {
        vl_CPlotTest::SetUp();
        // A plot built in memory gets its engine by this call; one that was read has an engine
        // without it, as ShortLayersReadQuietlyOrFail checks.
        plot.AttachAnalysisEngine();
    }
    // The ids of the plot's lines in order.
    static std::vector<int32_t> IDs(const vl_MMovableLineOwner& owner)
    {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < owner.GetLineCount(); ++i)
            ids.push_back(owner.GetLineAt(i)->GetID());
        return ids;
    }

    // Declared before the plot, which is given its address, so the list is constructed first and
    // destroyed last.
    vl_CExpressionList expressions;
    vl_CFunctionPlot plot{nullptr, nullptr, &expressions};
};

TEST_F(VlFunctionPlot, NamesItsAxesXAndYAndNeedsNoCases)
{
    EXPECT_TRUE(plot.IsReady());
    qel_CString text;
    plot.GetAxisLabel(0, text);
    EXPECT_EQ(std::string(text.c_str()), "x");
    plot.GetAxisLabel(1, text);
    EXPECT_EQ(std::string(text.c_str()), "y");
    // Movable lines read their equations in the same names.
    vl_MMovableLineOwner& owner = plot;
    owner.GetAxisAttributeName(1, text);
    EXPECT_EQ(std::string(text.c_str()), "y");
    vl_CMenuItems menu;
    plot.InstallMenuItems(menu);
    EXPECT_EQ(menu.items, (std::vector<std::string>{"Lock Graph Background to Axes 9475", "Add Movable Line 9452",
                                                    "Remove Movable Line 9473", "Plot Value 9451",
                                                    "Plot Function 9461"}));
    // The kind is chosen first and AddFormula then adds a formula of that kind, handing its
    // position back through index. A plotted function is labelled with the name of the y axis.
    plot.SetNewFormulaKind(kFormulaKeyPlottedFunction);
    int16_t index = 0;
    plot.AddFormula(index);
    plot.GetFormulaValueLabel(index, text);
    EXPECT_EQ(std::string(text.c_str()), "y");
}

TEST_F(VlFunctionPlot, PlottedFunctionIsAFunctionOfX)
{
    const int16_t index = vl_AddPlottedFunction(plot, "x*x - 1");
    vl_CFunctionEvaluator evaluator(plot.GetCompiledFormulaAt(index), 0, 0);
    // Hand-worked: 3*3 - 1, 0.5*0.5 - 1.
    EXPECT_DOUBLE_EQ(evaluator.Evaluate(3, evaluator.CheckAt(3)), 8);
    // The call before passes on what CheckAt found at the same x; this one passes 0 directly, and
    // plain arithmetic must come out right both ways.
    EXPECT_DOUBLE_EQ(evaluator.Evaluate(0.5, 0), -0.75);
}

TEST_F(VlFunctionPlot, AxesStartAtTenEachWayOnceAndReadPlotsKeepTheirScales)
{
    vl_CCoordinateSpace space;
    std::unique_ptr<vl_CAxis> x = std::make_unique<vl_CCellLinearAxis>(0);
    std::unique_ptr<vl_CAxis> y = std::make_unique<vl_CCellLinearAxis>(1);
    space.AdoptAxis(0, x);
    space.AdoptAxis(1, y);
    // AdoptAxis takes the unique_ptr by reference, so x and y are left alone from here on and the
    // axes are reached through the space.
    auto& xAxis = static_cast<vl_CCellLinearAxis&>(*space.GetAxis(0));
    plot.SetCoordinateSpace(&space);
    plot.RescaleAxis(0, true, false);
    EXPECT_DOUBLE_EQ(xAxis.GetLowerBound(), -10);
    EXPECT_DOUBLE_EQ(xAxis.GetUpperBound(), 10);
    // A lower bound unlike the starting one shows whether the second rescale does anything: -3
    // must survive, where a repeated start would bring back -10.
    xAxis.SetLowerBound(-3);
    plot.RescaleAxis(0, true, false);
    EXPECT_DOUBLE_EQ(xAxis.GetLowerBound(), -3) << "only the first time";
    // The mark is kept per axis, and only axis 0 has been rescaled so far.
    EXPECT_FALSE(plot.IsAxisInitialized(1));

    // The plot is written while its axis 1 is still unmarked, yet the read plot reports both axes
    // as initialized. Reading itself therefore sets the marks, and a rescale leaves the bounds -2
    // and 4 alone.
    vl_CFunctionPlot read(nullptr, nullptr, nullptr);
    qel_ReadObject(read, qel_WrittenBytes(plot));
    EXPECT_TRUE(read.IsAxisInitialized(0));
    EXPECT_TRUE(read.IsAxisInitialized(1));
    auto& yAxis = static_cast<vl_CCellLinearAxis&>(*space.GetAxis(1));
    yAxis.SetLowerBound(-2);
    yAxis.SetUpperBound(4);
    read.SetCoordinateSpace(&space);
    read.RescaleAxis(1, true, false);
    EXPECT_DOUBLE_EQ(yAxis.GetLowerBound(), -2) << "the read plot keeps the scale it finds";
    EXPECT_DOUBLE_EQ(yAxis.GetUpperBound(), 4);
    read.SetCoordinateSpace(nullptr);
    // The space is local to this test while the plot belongs to the fixture and outlives it, so
    // the plot must let go of it here.
    plot.SetCoordinateSpace(nullptr);
}

// A new line goes through the lower left corner and the middle of the top edge.
TEST_F(VlFunctionPlot, NewLineIsPlacedAcrossTheAxes)
{
    vl_CCellLinearAxis x(0), y(1);
    x.SetLowerBound(0);
    x.SetUpperBound(10);
    y.SetLowerBound(0);
    y.SetUpperBound(20);
    const int32_t id = plot.AddMovableLine();
    vl_CMovableLine* line = plot.FindLine(id);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->NeedsPlacement(x, y));
    line->Place(x, y);
    double slope = 0, intercept = 0;
    line->GetParams(slope, intercept);
    // From the corner (0, 0) to the middle of the top edge (5, 20) the slope is 20 / 5 = 4.
    EXPECT_DOUBLE_EQ(slope, 4);
    EXPECT_DOUBLE_EQ(intercept, 0);
    EXPECT_FALSE(line->NeedsPlacement(x, y)) << "it crosses the rectangle";

    // Locked, only the slope moves.
    y.SetLowerBound(5);
    // The slope is still worked out from the corner, now (0, 5), to (5, 20), which gives 15 / 5 =
    // 3. The kept intercept of 0 plays no part in it; a line from (0, 0) through the same top
    // point would have slope 4.
    line->LockIntercept(true);
    line->Place(x, y);
    line->GetParams(slope, intercept);
    EXPECT_DOUBLE_EQ(slope, 3);
    EXPECT_DOUBLE_EQ(intercept, 0);
    line->SetParams(2, 7);
    line->GetParams(slope, intercept);
    EXPECT_DOUBLE_EQ(intercept, 0) << "dragging keeps a locked intercept";

    // Moved out of the rectangle, it waits to be placed again.
    line->SetParams(0, 100);
    line->LockIntercept(false);
    // The same values are set again because the call made under the lock could not move the
    // intercept. Now it becomes 100, far above the y range of 5 to 20.
    line->SetParams(0, 100);
    EXPECT_TRUE(line->NeedsPlacement(x, y));
    EXPECT_TRUE(line->NeedsPlacement());
}

// The crossing test of y = a x + b against [0, 10] x [0, 10].
TEST_F(VlFunctionPlot, CrossingTest)
{
    struct SRow {
        const char* name;
        double slope, intercept;
        bool crosses;
    };
    // A line crosses when it meets an edge strictly between two corners. For example y = x + 1
    // meets the left edge at y = 1 and the top at x = 9, and y = 100x - 500 meets the bottom at x
    // = 5, whereas y = -x reaches the square only at (0, 0). A NaN slope must give false too.
    const SRow rows[] = {
        {"diagonal through two corners", 1, 0, false}, // meets the edges only at the corners
        {"diagonal shifted up", 1, 1, true},
        {"horizontal inside", 0, 5, true},
        {"horizontal on the top edge", 0, 10, false},
        {"horizontal above", 0, 11, false},
        {"steep through the bottom edge", 100, -500, true},
        {"below the corner", 1, -10, false},
        {"touching the corner", -1, 0, false},
        {"NaN", NAN, 0, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(vl_CMovableLine::Crosses(row.slope, row.intercept, 0, 10, 0, 10), row.crosses);
    }
}

TEST_F(VlFunctionPlot, LinesGetIDsNoLineHasAndRemoveByChoice)
{
    // Lines read with ids 0 and 2: the next ones are 1, then 3.
    vl_CFunctionPlot stored(nullptr, nullptr, nullptr);
    stored.AttachAnalysisEngine();
    stored.AddMovableLine();
    stored.AddMovableLine();
    // The two lines were added with ids 0 and 1; renumbering the second to 2 leaves a gap for the
    // read plot to fill.
    stored.GetLineAt(1)->SetID(2);
    vl_CFunctionPlot read(nullptr, nullptr, nullptr);
    qel_ReadObject(read, qel_WrittenBytes(stored));
    EXPECT_EQ(IDs(read), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(read.AddMovableLine(), 1);
    EXPECT_EQ(read.AddMovableLine(), 3);

    plot.AddMovableLine();
    plot.AddMovableLine();

    // Each added line comes with its expression; with two lines and none selected there
    // is nothing to remove.
    EXPECT_EQ(expressions.GetCount(), 2);
    EXPECT_FALSE(plot.CanRemoveMovableLine());
    // The recorder starts after both lines were added, so its log holds the two removals and no
    // additions.
    vl_CNotificationRecorder recorder(&plot, {"WNwa", "WNwr"});
    // The selection is made on the expression, not on the line: the second expression stands for
    // the line with id 1, and the plot must find that line through it.
    expressions.GetAt(1)->SetSelected(true);
    ASSERT_TRUE(plot.CanRemoveMovableLine());
    EXPECT_EQ(plot.GetSelectedMovableLineID(), 1);
    plot.RemoveMovableLine();
    EXPECT_EQ(IDs(plot), (std::vector<int32_t>{0}));
    EXPECT_EQ(expressions.GetCount(), 1);
    // One line goes even when nothing is selected.
    expressions.DeselectAll();
    EXPECT_TRUE(plot.CanRemoveMovableLine());
    plot.RemoveMovableLine();
    EXPECT_EQ(plot.GetLineCount(), 0);
    EXPECT_EQ(expressions.GetCount(), 0);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"WNwr", "WNwr"}));
    EXPECT_FALSE(plot.CanRemoveMovableLine());
}

TEST_F(VlFunctionPlot, NewLineFollowsTheLockAndAChangedLineRedraws)
{
    const int32_t first = plot.AddMovableLine();
    plot.ToggleInterceptLock();
    EXPECT_TRUE(plot.IsInterceptLocked());
    const int32_t second = plot.AddMovableLine();
    EXPECT_TRUE(plot.FindLine(second)->IsInterceptLocked());
    // Listening starts only after the lines were added and the lock was switched, so the single
    // entry belongs to SetParams.
    vl_CNotificationRecorder recorder(&plot, {"PWch"});
    plot.FindLine(first)->SetParams(3, 0);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"PWch"}));
}

TEST_F(VlFunctionPlot, TakesOverTheLinesOfAnotherLinePlot)
{
    // Ids given in the order 1, 0: each copy must land on its own line.
    plot.AddMovableLine();
    plot.AddMovableLine();
    // Until the other line is renumbered two lines share id 1, so they are addressed by position
    // here and not through FindLine.
    plot.GetLineAt(0)->SetID(1);
    plot.GetLineAt(0)->SetParams(2, 3);
    plot.GetLineAt(1)->SetID(0);
    plot.GetLineAt(1)->SetParams(5, 6);
    plot.GetLineAt(1)->SetSelected(true);
    vl_CFunctionPlot next(nullptr, nullptr, nullptr);
    next.AttachAnalysisEngine();
    next.TakeOverFrom(plot);
    ASSERT_EQ(IDs(next), (std::vector<int32_t>{1, 0}));
    double slope = 0, intercept = 0;
    // GetLineParams looks a line up by id, not by position: id 1 is the first line, with slope 2
    // and intercept 3. Had the values been matched by position against ids 0 and 1, the two lines
    // would have been swapped.
    next.GetLineParams(1, slope, intercept);
    EXPECT_EQ(slope, 2);
    EXPECT_EQ(intercept, 3);
    next.GetLineParams(0, slope, intercept);
    EXPECT_EQ(slope, 5);
    EXPECT_TRUE(next.FindLine(0)->IsSelected());
    EXPECT_EQ(next.AddMovableLine(), 2);
}

// 'MLPl': the line count and the lines; 'plfn': the first line again, or a placeholder
// whose present flag is clear.
TEST_F(VlFunctionPlot, LayerBytesAndRoundTrip)
{
    const qel_Bytes empty = qel_WrittenBytes(plot);
    const vl_SLayerSpot lines = vl_FindLayer(empty, "MLPl");
    // Without lines the layer holds just the 4 bytes of the count.
    EXPECT_EQ(lines.length, 4u);
    const vl_SLayerSpot own = vl_FindLayer(empty, "plfn");
    // The placeholder object: one layer 'MvLn' of 23 bytes, present 0, slope 1.0,
    // intercept 0.0, unlocked, needs placement, id 0.
    EXPECT_EQ(qel_Bytes(empty.begin() + static_cast<long>(own.bodyAt),
                        empty.begin() + static_cast<long>(own.bodyAt + own.length)),
              qel_HexBytes("0000 0001 'MvLn' 0017  00 3FF0000000000000 0000000000000000 00 01 00000000"));
    vl_CFunctionPlot read(nullptr, nullptr, nullptr);
    qel_ReadObject(read, empty);
    EXPECT_EQ(read.GetLineCount(), 0) << "a placeholder adds no line";

    plot.AddMovableLine();
    plot.GetFirstLine()->SetParams(-0.5, 2);
    const qel_Bytes bytes = qel_WrittenBytes(plot);
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CFunctionPlot again(nullptr, nullptr, nullptr);
        // The read must return the full size, so no byte is left over. The values -0.5 and 2 have
        // exact binary forms and can be compared with EXPECT_EQ.
        EXPECT_EQ(qel_ReadObject(again, bytes, variant), static_cast<int32_t>(bytes.size()));
        // The one line is stored in both layers but must come back once; writing it again then
        // gives identical bytes.
        ASSERT_EQ(again.GetLineCount(), 1);
        double slope = 0, intercept = 0;
        again.GetFirstLine()->GetParams(slope, intercept);
        EXPECT_EQ(slope, -0.5);
        EXPECT_EQ(intercept, 2);
        EXPECT_EQ(qel_WrittenBytes(again), bytes);
    }
}

TEST_F(VlFunctionPlot, ShortLayersReadQuietlyOrFail)
{
    plot.AddMovableLine();
    plot.GetFirstLine()->SetParams(2, 3);
    const qel_Bytes bytes = qel_WrittenBytes(plot);
    // Both helpers go with each cut layer: make supplies the plot to read into, and check looks at
    // a plot afterwards. The cast in check relies on make building nothing but vl_CFunctionPlot
    // objects.
    const auto make = [] { return std::make_unique<vl_CFunctionPlot>(nullptr, nullptr, nullptr); };
    const auto check = [](qel_MStreamable& object, size_t) {
        EXPECT_NE(static_cast<vl_CFunctionPlot&>(object).GetAnalysisEngine(), nullptr);
    };
    vl_ExpectShortLayersHandled(bytes, "MLPl", make, check);
    vl_ExpectShortLayersHandled(bytes, "plfn", make, check);

    // A line whose layer ends after the intercept: unlocked, waiting to be placed, id 0.
    vl_CMovableLine line(7);
    line.SetParams(2, 3);
    line.SetInterceptLocked(true);
    // 17 bytes are the present flag (1), the slope (8) and the intercept (8). The line was written
    // locked and with id 7, so the unlocked state and id 0 expected below cannot have come from
    // its bytes.
    const qel_Bytes lineBytes = vl_CutLayer(qel_WrittenBytes(line), "MvLn", 17);
    vl_CMovableLine read;
    qel_ReadObject(read, lineBytes);
    double slope = 0, intercept = 0;
    read.GetParams(slope, intercept);
    EXPECT_EQ(slope, 2);
    EXPECT_EQ(intercept, 3);
    EXPECT_FALSE(read.IsInterceptLocked());
    EXPECT_TRUE(read.NeedsPlacement());
    EXPECT_EQ(read.GetID(), 0);
}

TEST_F(VlFunctionPlot, LineCountBeyondTheBytesIsAFormatError)
{
    qel_Bytes bytes = qel_WrittenBytes(plot);
    const vl_SLayerSpot lines = vl_FindLayer(bytes, "MLPl");
    // The count is stored with its highest byte first at the start of the layer, so index 3 is its
    // lowest byte and 0x40 makes it 64.
    bytes[lines.bodyAt + 3] = 0x40; // 64 lines in 4 bytes
    vl_CFunctionPlot read(nullptr, nullptr, nullptr);
    QEL_EXPECT_THROW_MSG(qel_ReadObject(read, bytes), qel_XFormatError,
                         "vl_CMovableLinePlot: line count 64 is negative or exceeds the bytes left");
}

} // namespace

namespace {

// Namespaces over one operand, df = 5, as a test's graph gives its plot.
class COperandNamespaces : public vl_MNamespaceSource {
public:
    COperandNamespaces() { operands.Add(df); }
    std::unique_ptr<vl_CNamespace> MakeNamespace() override
    {
        ++made;
        // The namespace is given the address of a member, so this object must exist for as long as
        // formulas use the namespaces it made.
        return std::make_unique<vl_CPlotFunctionNamespace>(nullptr, nullptr, &operands);
    }

    // The list refers to this operand rather than to a copy, which is why a later SetNumericValue
    // reaches the formulas. Declared first, the operand is also destroyed after the list.
    vl_COperand df{"df", "df", 5};
    vl_COperandList operands{false};
    int made = 0;
};

} // namespace

TEST_F(VlFunctionPlot, FormulasCompileInTheNamespacesOfItsProvider)
{
    const int16_t index = vl_AddPlottedFunction(plot, "x");
    vl_CFormula* bound = plot.GetStoredFormulaOfKind(kFormulaKeyUpperBound, index, true);
    ASSERT_NE(bound, nullptr);
    bound->TypeText("df + 1");
    // The compiled formula is fetched anew at each call, so no pointer is held across a change of
    // provider.
    const auto value = [&] { return plot.GetCompiledFormulaOfKind(kFormulaKeyUpperBound, index, false)->EvaluateReal(-1); };
    EXPECT_TRUE(std::isnan(value())) << "the plot alone does not know df";

    COperandNamespaces provider;
    // The bound was typed before the provider was known and is not typed again. Setting the
    // provider must be enough to make df + 1 resolve, to 5 + 1 = 6.
    plot.SetNamespaceProvider(&provider);
    EXPECT_EQ(plot.GetNamespaceProvider(), &provider);
    EXPECT_GT(provider.made, 0);
    EXPECT_DOUBLE_EQ(value(), 6);
    // The operand is read at every evaluation.
    provider.df.SetNumericValue(7);
    EXPECT_DOUBLE_EQ(value(), 8);

    // Back to the plot's own namespaces.
    plot.SetNamespaceProvider(nullptr);
    EXPECT_TRUE(std::isnan(value()));
}

TEST_F(VlFunctionPlot, ItsViewShadesWhereTheBoundsAndSwitchesSay)
{
    const int16_t index = vl_AddPlottedFunction(plot, "1");
    vl_CFunctionPlotView view;
    view.SetPlot(&plot);
    // Each row: the texts of the lower and upper bounds and of the two switches ("" leaves
    // a formula empty), and the ranges shaded along an axis from -4 to 4.
    struct SRow {
        const char* name;
        const char* lower;
        const char* upper;
        const char* below;
        const char* above;
        std::vector<std::pair<double, double>> ranges;
    };
    // The two bounds are put in order before shading, so 2 and -2 give the same tails as -2 and 2.
    // Ranges are cut to the axis: an upper bound of 5 leaves nothing above it, and a lower bound
    // of 6 shades all of -4 to 4. A tail whose bound or switch is empty is not shaded, and 1 and 0
    // serve as switches like true and false.
    const SRow rows[] = {
        {"both tails", "-2", "2", "true", "true", {{-4, -2}, {2, 4}}},
        {"upper tail", "-2", "2", "false", "true", {{2, 4}}},
        {"lower tail", "-1.5", "1.5", "1", "0", {{-4, -1.5}}},
        {"bounds in the wrong order", "2", "-2", "true", "true", {{-4, -2}, {2, 4}}},
        {"no lower bound", "", "2", "true", "true", {{2, 4}}},
        {"upper bound past the axis", "-2", "5", "false", "true", {}},
        {"lower bound past the axis", "6", "7", "true", "false", {{-4, 4}}},
        {"no switches", "-2", "2", "", "", {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::pair<qel_FourCC, const char*> formulas[] = {{kFormulaKeyLowerBound, row.lower},
                                                               {kFormulaKeyUpperBound, row.upper},
                                                               {kFormulaKeyShadeBelow, row.below},
                                                               {kFormulaKeyShadeAbove, row.above}};
        for (const auto& [code, text] : formulas) {
            vl_CFormula* formula = plot.GetStoredFormulaOfKind(code, index, true);
            ASSERT_NE(formula, nullptr);
            // The rows share one plot, so a formula that should be empty has to be cleared, or it
            // would keep the text of the row before.
            if (*text == 0)
                formula->MakeEmpty();
            else
                formula->TypeText(text);
        }
        // The texts were changed on the stored formulas themselves, so the plot is told to drop
        // what it derived from them before the view asks for ranges.
        plot.InvalidateFormulas();
        std::vector<std::pair<double, double>> ranges;
        view.GetShadedRanges(index, -4, 4, ranges);
        EXPECT_EQ(ranges, row.ranges);
    }
}

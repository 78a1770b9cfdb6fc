/*
 * Checks a descriptive plot from its stored flags and movable line to its formulas, menu and cell
 * node, working on the plot directly without a view. The movable line's value is the engine's test
 * value: cases set it on the engine and read it back through the plot. Formula cases choose a
 * kind, add a formula and then fill it. The last cases tie the plot to an expression list, whose
 * movable value expression follows the plot and outlives it.
 */
#include "vl_CDescPlot.h"

#include "qel_ObjectTestSupport.h"
#include "vl_CAttributePlacement.h"
#include "vl_CCellAxis.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CDescAnalysisEngine.h"
#include "vl_CFormula.h"
#include "vl_CExpressionList.h"
#include "vl_CFormulaSet.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CMovableValueExpression.h"
#include "vl_GraphTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gives each case a plot with an engine and one numeric axis in role 0; role 1 stays empty until a
// case fills it.
class VlDescPlot : public vl_CPlotTest {
protected:
    void SetUp() override
    {
        vl_CPlotTest::SetUp();
        plot.AttachAnalysisEngine();
        std::unique_ptr<vl_CAxis> axis = std::make_unique<vl_CCellLinearAxis>(0);
        // The raw pointer is taken before AdoptAxis, which receives the unique_ptr by reference
        // and so can take the axis out of it.
        numeric = static_cast<vl_CCellLinearAxis*>(axis.get());
        space.AdoptAxis(0, axis);
        numeric->SetBoundsSilently(0, 10);
        plot.SetCoordinateSpace(&space);
    }
    // The cast is unchecked, so it relies on the engine that SetUp attaches.
    vl_CDescAnalysisEngine& Engine() { return *static_cast<vl_CDescAnalysisEngine*>(plot.GetAnalysisEngine()); }

    vl_CDescPlot plot{nullptr, nullptr, nullptr};
    vl_CCoordinateSpace space;
    vl_CCellLinearAxis* numeric = nullptr;
};

TEST_F(VlDescPlot, FlagsTravelInAFourByteLayer)
{
    EXPECT_FALSE(plot.ShowsMovableLine());
    EXPECT_FALSE(plot.ShowsSquares());
    EXPECT_EQ(plot.GetAnalysisEngine()->GetClassID(), qel_FourChar("ands"));
    EXPECT_EQ(plot.GetCompanionPlotKind(), qel_FourChar("dsnc"));
    qel_Bytes bytes = qel_WrittenBytes(plot);
    const qel_Bytes entries = qel_HexBytes("0000 0003 'Ptop'");
    ASSERT_TRUE(std::equal(entries.begin(), entries.end(), bytes.begin()));
    // The flags are the last four bytes of the stream, so they are addressed from the end,
    // whatever the length of the layers before them.
    EXPECT_EQ(qel_Bytes(bytes.end() - 4, bytes.end()), qel_HexBytes("00 00 00 00"));

    plot.SetShowMovableLine(true);
    plot.SetShowSquares(true);
    bytes = qel_WrittenBytes(plot);
    // Bytes 0 and 2 of the layer hold the two flags; bytes 1 and 3 are the reserved ones
    // overwritten below.
    EXPECT_EQ(qel_Bytes(bytes.end() - 4, bytes.end()), qel_HexBytes("01 00 01 00"));
    // The reserved bytes are read and ignored.
    bytes[bytes.size() - 3] = 7;
    bytes[bytes.size() - 1] = 9;
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        // No engine is attached by hand, so the one checked below has to come from reading.
        vl_CDescPlot read(nullptr, nullptr, nullptr);
        qel_ReadObject(read, bytes, variant);
        EXPECT_TRUE(read.ShowsMovableLine());
        EXPECT_TRUE(read.ShowsSquares());
        EXPECT_EQ(read.GetAnalysisEngine()->GetClassID(), qel_FourChar("ands"));
        // The read plot has no axis to take a middle from; 5 is the middle of the written plot's
        // axis, where showing the line had put the value.
        EXPECT_DOUBLE_EQ(read.GetMovableValue(), 5) << "the engine's test value was read with it";
    }
}

TEST_F(VlDescPlot, ShowingTheLineBringsAnOutlyingValueToTheMiddle)
{
    // Covers: at the lower bound, within a twentieth of either end, just inside, and past
    // the upper bound; the axis spans 0 ... 10, so the margin is 0.5.
    struct SRow {
        const char* name;
        double value;
        double shown;
    };
    const SRow rows[] = {
        {"at the lower bound", 0, 5},   {"within the lower margin", 0.4, 5}, {"just inside", 0.5, 0.5},
        {"at 30 %", 3, 3},              {"within the upper margin", 9.6, 5}, {"past the upper bound", 12, 5},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Hiding the line first makes the next call a real change, and the recorder is created
        // afterwards so that it hears the showing alone.
        plot.SetShowMovableLine(false);
        Engine().SetTestValue(row.value);
        vl_CNotificationRecorder recorder(&plot, {"Dmot", "Dsqt"});
        plot.SetShowMovableLine(true);
        plot.SetShowMovableLine(true);
        // The limits are 0.5 and 9.5: 0.4 and 9.6 go to 5, while 0.5 itself stays, so a value
        // exactly on the lower limit counts as inside.
        EXPECT_DOUBLE_EQ(plot.GetMovableValue(), row.shown);
        EXPECT_EQ(recorder.log, (std::vector<std::string>{"Dmot"}));
    }
    vl_CNotificationRecorder recorder(&plot, {"Dsqt"});
    plot.SetShowSquares(true);
    plot.SetShowSquares(true);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"Dsqt"}));
}

TEST_F(VlDescPlot, SquaresAboutTheMovableValue)
{
    // Both results start at -1, so the zeros expected without a node show that GetSquares wrote
    // them.
    double sum = -1, squares = -1;
    plot.GetSquares(sum, squares);
    EXPECT_EQ(sum, 0) << "no node";
    EXPECT_EQ(squares, 0);

    vl_CPlotCases cases({1, 2, 6}, {"a", "b", "a"});
    cases.Place(plot);
    Engine().SetTestValue(2);
    // Differences from 2 are taken over the cases of both categories, a and b; the first result
    // adds them with their signs, the second adds their squares.
    plot.GetSquares(sum, squares);
    EXPECT_DOUBLE_EQ(sum, 3);      // -1 + 0 + 4
    EXPECT_DOUBLE_EQ(squares, 17); // 1 + 0 + 16
}

TEST_F(VlDescPlot, ReadyWithAFormulaOrTheLine)
{
    EXPECT_FALSE(plot.IsReady());
    plot.SetShowMovableLine(true);
    EXPECT_TRUE(plot.IsReady());
    // With the line hidden again, readiness can come from the added formula alone.
    plot.SetShowMovableLine(false);
    plot.SetNewFormulaKind(kFormulaKeyPlottedValue);
    int16_t index = 0;
    plot.AddFormula(index);
    EXPECT_TRUE(plot.IsReady()) << "a plotted value without attributes";
}

TEST_F(VlDescPlot, ClearingTestRegionsTurnsShadingOff)
{
    vl_CNotificationRecorder recorder(&plot, {"PLch"});
    plot.ClearTestRegions();
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"PLch"})) << "no test regions: only a redraw";

    plot.SetNewFormulaKind(kFormulaKeyPlottedValue);
    int16_t index = 0;
    plot.AddFormula(index);
    plot.GetStoredFormulaOfKind(kFormulaKeyShadeBelow, 0, true)->TypeText("true");
    // Shading has to be on before the clearing, or the false result afterwards would prove
    // nothing.
    ASSERT_TRUE(plot.GetCompiledFormulaOfKind(kFormulaKeyShadeBelow, 0, false)->EvaluateCondition(-1));
    plot.ClearTestRegions();
    EXPECT_FALSE(plot.GetCompiledFormulaOfKind(kFormulaKeyShadeBelow, 0, false)->EvaluateCondition(-1));
    // Clearing makes the condition false but leaves the formula in place, so the plot still
    // reports test regions.
    EXPECT_TRUE(plot.HasTestRegions());
}

TEST_F(VlDescPlot, PlottedFunctionsNeedTwoNumericAxes)
{
    EXPECT_FALSE(plot.SupportsPlottedFunctions()) << "one axis";
    std::unique_ptr<vl_CAxis> categorical = std::make_unique<vl_CCellAxis>(1);
    space.AdoptAxis(1, categorical);
    EXPECT_FALSE(plot.SupportsPlottedFunctions());
    std::unique_ptr<vl_CAxis> second = std::make_unique<vl_CCellLinearAxis>(1);
    // Adopting a second axis for role 1 replaces the categorical one, which was not enough for
    // plotted functions.
    space.AdoptAxis(1, second);
    EXPECT_TRUE(plot.SupportsPlottedFunctions());

    vl_CCoordinateSpaceDescrip description;
    plot.DescribeCoordinateSpace(vl_CAttributePlacement(), description);
    // The space holds two axes by now, yet the description for a default placement names a single
    // one.
    EXPECT_EQ(description.GetCount(), 1);
    EXPECT_EQ(description.GetKind(0), kAxisKindCellLinear);
}

TEST_F(VlDescPlot, MenuItemsAndTheCellNode)
{
    vl_CMenuItems menu;
    plot.InstallMenuItems(menu);
    EXPECT_EQ(menu.items, (std::vector<std::string>{"Plot Value 9451", "Plot Function 9461", "Add Movable Line 9452", "-",
                                                    "Show Squares 9449", "Sort By Plotted Value 9468"}));
    vl_CDescAnalysisNode* node = plot.GetDescNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(plot.GetDescNode(), node) << "made once";
    // Attaching again replaces the engine, so the node is fetched afresh instead of reusing the
    // earlier pointer.
    plot.AttachAnalysisEngine();
    EXPECT_NE(plot.GetAnalysisEngine(), nullptr);
    EXPECT_NE(plot.GetDescNode(), nullptr) << "a new node for the new engine";
}

TEST_F(VlDescPlot, PlottedValueIsComputedOverTheCellNode)
{
    vl_CPlotCases cases({1, 2, 6}, {"a", "b", "a"});
    cases.Place(plot);
    plot.SetNewFormulaKind(kFormulaKeyPlottedValue);
    int16_t index = 0;
    plot.AddFormula(index);
    vl_CFormula typed;
    typed.TypeText("mean(x)");
    plot.SetFormula(index, typed, false);
    vl_CFormula* compiled = plot.GetCompiledFormulaAt(index);
    ASSERT_NE(compiled, nullptr);
    // (1 + 2 + 6) / 3 = 3: the mean runs over the cases of both categories.
    EXPECT_DOUBLE_EQ(compiled->EvaluateReal(-1), 3);
}

// The cases' attribute is named x: the plotted value reads it, the plotted function (and the
// residuals taken from it) reads its own variable.
TEST_F(VlDescPlot, PlottedFunctionOfXIsNotTheAttributeX)
{
    vl_CPlotCases cases({1, 2, 6}, {"a", "b", "a"});
    cases.Place(plot);
    vl_CFormula typed;
    int16_t value = 0;
    plot.SetNewFormulaKind(kFormulaKeyPlottedValue);
    plot.AddFormula(value);
    typed.TypeText("mean(x)");
    plot.SetFormula(value, typed, false);
    int16_t function = 0;
    plot.SetNewFormulaKind(kFormulaKeyPlottedFunction);
    plot.AddFormula(function);
    // The same formula object is typed over for the second formula; the first must keep its mean,
    // as the last check shows.
    typed.TypeText("x*2");
    plot.SetFormula(function, typed, false);

    vl_CFormula* compiled = plot.GetCompiledFormulaAt(function);
    ASSERT_NE(compiled, nullptr);
    // The compiled function's namespace is itself the binding of its variable, which is how a
    // value is supplied without any case.
    auto* variable = dynamic_cast<vl_MDummyBinding*>(&compiled->GetNamespace());
    ASSERT_NE(variable, nullptr);
    variable->SetValue(5, 0);
    // 5 * 2 = 10, a result that none of the attribute's values 1, 2 and 6 could give.
    EXPECT_DOUBLE_EQ(compiled->EvaluateReal(-1), 10);
    EXPECT_EQ(std::string(variable->GetClaimedName().c_str()), "x");
    EXPECT_DOUBLE_EQ(plot.GetCompiledFormulaAt(value)->EvaluateReal(-1), 3);
}

TEST_F(VlDescPlot, KeepsOneMovableValueExpression)
{
    // Declared outside the inner block so that the list outlives the plot and its expression can
    // be examined afterwards.
    vl_CExpressionList expressions;
    {
        vl_CDescPlot desc(nullptr, nullptr, &expressions);
        desc.AttachAnalysisEngine();
        ASSERT_EQ(expressions.GetCount(), 1);
        auto* value = dynamic_cast<vl_CMovableValueExpression*>(expressions.GetAt(0));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetSource(), &desc);

        // The refresh cycle keeps it; a new engine is heard as well.
        expressions.MarkAllUnused();
        desc.AttachAnalysisEngine();
        desc.UpdateExpressions();
        // UpdateExpressions has to run between marking and removing: it claims the expression
        // again, which would otherwise be dropped as unused.
        expressions.RemoveUnused();
        ASSERT_EQ(expressions.GetCount(), 1);
        EXPECT_EQ(expressions.GetAt(0), value);

        vl_CNotificationRecorder recorder(value, {"MvVC", "ESUp"});
        static_cast<vl_CDescAnalysisEngine*>(desc.GetAnalysisEngine())->SetTestValue(4);
        desc.SetShowMovableLine(true);
        desc.SetShowSquares(true);
        EXPECT_EQ(recorder.log, (std::vector<std::string>{"MvVC", "MvVC", "ESUp"}));
        // This plot has no coordinate space, so showing the line leaves the value at 4 and does
        // not move it to a middle.
        EXPECT_DOUBLE_EQ(value->GetValue(), 4);
        EXPECT_TRUE(value->IsShown());
        EXPECT_TRUE(value->ShowsSquares());

        vl_CPlotCases cases({1, 2, std::numeric_limits<double>::quiet_NaN(), 6}, {"a", "b", "a", "a"});
        cases.Place(desc);
        EXPECT_DOUBLE_EQ(value->GetSumOfSquares(), 9 + 4 + 4) << "the missing value is left out";
    }
    ASSERT_EQ(expressions.GetCount(), 1);
    auto* orphan = static_cast<vl_CMovableValueExpression*>(expressions.GetAt(0));
    EXPECT_EQ(orphan->GetSource(), nullptr) << "the plot is gone";
    // Without a source the expression answers 0, no longer the 4 it gave while the plot existed.
    EXPECT_EQ(orphan->GetValue(), 0);
}

TEST_F(VlDescPlot, ReadMovableValueIsReattached)
{
    vl_CExpressionList expressions;
    std::unique_ptr<vl_CExpression> stored = vl_CMovableValueExpression::Create(nullptr);
    vl_CExpression* kept = stored.get();
    expressions.Add(stored);
    // The 'Expr' body of 0014, or 20, bytes is the nested second row; the 'MVEx' layer is empty,
    // so no link to a plot is stored.
    EXPECT_EQ(qel_WrittenBytes(*kept), qel_HexBytes("0000 0002 'Expr' 0014 'MVEx' 0000"
                                                    "0000 0002 'PrLs' 0000 'SPrL' 0004 00000000"));
    // Given a list that already holds such an expression, the plot takes it over and adds no
    // second one.
    plot.SetExpressionList(&expressions);
    ASSERT_EQ(expressions.GetCount(), 1);
    EXPECT_EQ(static_cast<vl_CMovableValueExpression*>(kept)->GetSource(), &plot);
}

} // namespace

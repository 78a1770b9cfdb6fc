// Changing the formula of a plotted function or plotted value as one undo step, on the
// scatter plot of a graph frame: do, undo and redo store the right formula of the right
// kind at the right place, the plot computes with it, and undo leaves the graph's stored
// state as it was.
#include "vl_CChangePlotFunctionCmd.h"

#include "qel_ObjectTestSupport.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CFunctionEvaluator.h"
#include "vl_CGraph.h"
#include "vl_CPlot.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SFormula {
    qel_FourCC kind;
    std::string text;
    bool operator==(const SFormula& other) const { return kind == other.kind && text == other.text; }
};

std::ostream& operator<<(std::ostream& out, const SFormula& formula)
{
    return out << qel_FourCharText(formula.kind) << ":" << formula.text;
}

class VlChangePlotFunctionCmd : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeScatterFrame();
    }
    vl_CGraph& Graph() const { return Content().GetGraph(); }
    vl_CPlot* Plot() const { return Graph().GetFirstPlot(); }
    static vl_CFormula Typed(const std::string& text)
    {
        vl_CFormula formula;
        if (!text.empty())
            formula.TypeText(text);
        return formula;
    }
    // Adds a plotted formula of the kind straight to the plot, as a read document holds it.
    void Add(qel_FourCC kind, const std::string& text)
    {
        Plot()->SetNewFormulaKind(kind);
        int16_t index = 0;
        Plot()->AddFormula(index);
        Plot()->SetFormula(index, Typed(text), false);
    }
    // The formulas as typed, in the form the plot stores them.
    static std::vector<SFormula> Stored(std::vector<SFormula> formulas)
    {
        for (SFormula& formula : formulas)
            formula.text = Typed(formula.text).GetText().c_str();
        return formulas;
    }
    std::vector<SFormula> Formulas() const
    {
        std::vector<SFormula> formulas;
        for (int16_t i = 0; i < Plot()->GetFormulaCount(); ++i)
            formulas.push_back({Plot()->GetFormulaKind(i), Plot()->GetFormulaAt(i)->GetText().c_str()});
        return formulas;
    }
    bool Change(int16_t index, const std::string& text, int32_t command)
    {
        return (new vl_CChangePlotFunctionCmd(mGraph, Graph(), 0, index, Typed(text), command))->Do(true);
    }
    // The plot's compiled function at x.
    double FunctionAt(int16_t index, double x) const
    {
        vl_CFunctionEvaluator evaluator(Plot()->GetCompiledFormulaAt(index), 0, 0);
        return evaluator.Evaluate(x, evaluator.CheckAt(x));
    }
    std::string RedoText()
    {
        qel_CString undo;
        qel_CString redo;
        History().GetUndoRedoTexts(undo, redo);
        return redo;
    }

    static constexpr qel_FourCC kFun = kFormulaKeyPlottedFunction;
    static constexpr qel_FourCC kVal = kFormulaKeyPlottedValue;
};

} // namespace

TEST_F(VlChangePlotFunctionCmd, NewFunctionIsPlottedAndUndoneToTheGraphItWas)
{
    Plot()->SetNewFormulaKind(kFun);
    const qel_Bytes before = qel_WrittenBytes(Graph());
    auto* command = new vl_CChangePlotFunctionCmd(mGraph, Graph(), 0, -1, Typed("2*x"), 7164);
    EXPECT_EQ(command->GetExpressionKind(), kFun);
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(Formulas(), Stored({{kFun, "2*x"}}));
    EXPECT_DOUBLE_EQ(FunctionAt(0, 3), 6);
    EXPECT_EQ(UndoText(), "&Undo Formula Change");

    History().Undo();
    EXPECT_TRUE(Formulas().empty());
    EXPECT_EQ(qel_WrittenBytes(Graph()), before);
    EXPECT_EQ(RedoText(), "&Redo Formula Change");

    // Another kind pending in between (Plot Value chosen and abandoned): the redone
    // formula is a function all the same.
    Plot()->SetNewFormulaKind(kVal);
    History().Redo();
    EXPECT_EQ(Formulas(), Stored({{kFun, "2*x"}}));
    EXPECT_DOUBLE_EQ(FunctionAt(0, 5), 10);
}

TEST_F(VlChangePlotFunctionCmd, EachFormulaCommandChangesAndRestoresWithItsTexts)
{
    // Editing, cutting, pasting and clearing the middle one of three plotted formulas of
    // both kinds; a cut or clear removes it, and its undo puts it back at its place with
    // its kind although another kind is pending.
    struct SRow {
        const char* name;
        int32_t command;
        const char* text;
        std::vector<SFormula> after;
        const char* undo;
        const char* redo;
    };
    const std::vector<SFormula> start{{kFun, "x"}, {kVal, "mean(y)"}, {kFun, "3*x"}};
    const SRow rows[] = {
        {"edit", 7164, "max(y)", {{kFun, "x"}, {kVal, "max(y)"}, {kFun, "3*x"}}, "&Undo Formula Change",
         "&Redo Formula Change"},
        {"cut", 7165, "", {{kFun, "x"}, {kFun, "3*x"}}, "&Undo Cut Formula", "&Redo Cut Formula"},
        {"paste", 7166, "min(y)", {{kFun, "x"}, {kVal, "min(y)"}, {kFun, "3*x"}}, "&Undo Paste Formula",
         "&Redo Paste Formula"},
        {"clear", 7167, "", {{kFun, "x"}, {kFun, "3*x"}}, "&Undo Clear Formula", "&Redo Clear Formula"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        while (Plot()->GetFormulaCount() > 0)
            Plot()->SetFormula(0, vl_CFormula(), true);
        for (const SFormula& formula : start)
            Add(formula.kind, formula.text);
        Plot()->SetNewFormulaKind(kFun);
        const qel_Bytes before = qel_WrittenBytes(Graph());

        ASSERT_TRUE(Change(1, row.text, row.command));
        EXPECT_EQ(Formulas(), Stored(row.after));
        EXPECT_EQ(UndoText(), row.undo);
        History().Undo();
        EXPECT_EQ(Formulas(), Stored(start));
        EXPECT_EQ(RedoText(), row.redo);
        History().Redo();
        EXPECT_EQ(Formulas(), Stored(row.after));
        History().Undo();
        EXPECT_EQ(qel_WrittenBytes(Graph()), before);
        // The third function still computes from its own formula.
        EXPECT_DOUBLE_EQ(FunctionAt(2, 2), 6);
    }
}

TEST_F(VlChangePlotFunctionCmd, FormulaAppliedByTheEditorIsNotStoredTwice)
{
    // The editor added the function and stored it while it was open; the command then
    // only enters the history, and undo removes the one function.
    Plot()->SetNewFormulaKind(kFun);
    auto* command = new vl_CChangePlotFunctionCmd(mGraph, Graph(), 0, -1, vl_CFormula(), 7164);
    Add(kFun, "x^2");
    command->SetNewFormula(Typed("x^2"));
    command->SetFormulaIndex(0);
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(Formulas(), Stored({{kFun, "x^2"}}));
    History().Undo();
    EXPECT_TRUE(Formulas().empty());
    History().Redo();
    EXPECT_EQ(Formulas(), Stored({{kFun, "x^2"}}));
    EXPECT_DOUBLE_EQ(FunctionAt(0, 3), 9);
}

TEST_F(VlChangePlotFunctionCmd, StepForAPlotTheGraphDoesNotHaveChangesNothing)
{
    Add(kFun, "x");
    ASSERT_TRUE(Change(0, "4*x", 7164));
    // The graph has one plot: do, undo and redo of a step for its fourth find nothing to
    // change, and the steps before it undo as they should.
    auto* command = new vl_CChangePlotFunctionCmd(mGraph, Graph(), 3, 0, Typed("5*x"), 7164);
    EXPECT_EQ(command->GetExpressionKind(), 0u);
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(Formulas(), Stored({{kFun, "4*x"}}));
    History().Undo();
    EXPECT_EQ(Formulas(), Stored({{kFun, "4*x"}}));
    History().Redo();
    EXPECT_EQ(Formulas(), Stored({{kFun, "4*x"}}));
    History().Undo();
    History().Undo();
    EXPECT_EQ(Formulas(), Stored({{kFun, "x"}}));
}

// Editing a graph's plotted values and functions through the formula items, in a graph
// frame on a window in memory with a scripted formula editor: Plot Function and Plot Value
// open the editor for a new formula once the menu command is over, a selected formula is
// edited in place, a plotted value refuses case attributes outside aggregates, and every
// change is one undo step.
#include "vl_CGrEditFormulaHandler.h"

#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_UDeferredCalls.h"
#include "vl_CExpressionBaseView.h"
#include "vl_CExpressionList.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CFunctionEvaluator.h"
#include "vl_CGraph.h"
#include "vl_CPlot.h"
#include "vl_CPlottedFormulaExprView.h"
#include "vl_CPlottedFormulaExpression.h"
#include "vl_CScatterPlotMenuH.h"
#include "vl_CScatterView.h"
#include "vl_GraphFrameTestSupport.h"
#include "vl_TestClipboard.h"

#include "../formulaeditor/views/vl_ScriptedFormulaEditor.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using Step = CScriptedFormulaEditor::Step;

// A scatter plot of y = 10, 30, 20 against x = 1, 2, 3.
class VlGrEditFormulaHandler : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeScatterFrame();
    }
    vl_CGraph& Graph() const { return Content().GetGraph(); }
    vl_CPlot* Plot() const { return Graph().GetFirstPlot(); }
    bool Choose(int32_t command) { return DeliverCommand(mFrame, qel_CMenuEvent(command, 0, 0, mWindow.get())); }
    // A graph menu command of the scatter plot (Plot Function, Plot Value), then what it
    // leaves to do once it is over.
    void ChooseAndRunDeferred(int32_t command)
    {
        const size_t runs = editor.runs.size();
        ASSERT_TRUE(Choose(command));
        EXPECT_EQ(editor.runs.size(), runs) << "the editor opens after the menu command";
        RunDeferredCallbacks();
        EXPECT_EQ(editor.runs.size(), runs + 1);
    }
    static std::string Stored(const std::string& typed)
    {
        vl_CFormula formula;
        formula.TypeText(typed);
        return formula.GetText().c_str();
    }
    // The plot's formulas as kind:text.
    std::vector<std::string> Formulas() const
    {
        std::vector<std::string> formulas;
        for (int16_t i = 0; i < Plot()->GetFormulaCount(); ++i)
            formulas.push_back(qel_FourCharText(Plot()->GetFormulaKind(i)) + ":" +
                               Plot()->GetFormulaAt(i)->GetText().c_str());
        return formulas;
    }
    double FunctionAt(int16_t index, double x) const
    {
        vl_CFunctionEvaluator evaluator(Plot()->GetCompiledFormulaAt(index), 0, 0);
        return evaluator.Evaluate(x, evaluator.CheckAt(x));
    }
    void SelectExpressionOf(int16_t formulaIndex)
    {
        vl_CExpressionList& list = *Graph().GetExpressionList();
        list.DeselectAll();
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            auto* plotted = dynamic_cast<vl_CPlottedFormulaExpression*>(list.GetAt(i));
            if (plotted != nullptr && plotted->GetFormulaIndex() == formulaIndex)
                plotted->SetSelected(true);
        }
    }
    // Which of the five formula items the frame's handlers enable.
    std::vector<bool> Enabled()
    {
        qel_CMenuBar bar;
        auto menu = std::make_unique<qel_CMenu>(129, qel_CString("Edit"));
        for (int32_t command = 7164; command <= 7168; ++command)
            menu->AppendItem("item", command);
        qel_CMenu* edit = menu.get();
        bar.AppendMenu(std::move(menu));
        mWindow->UpdateMenuBar(&bar);
        std::vector<bool> enabled;
        for (int32_t i = 0; i < edit->CountItems(); ++i)
            enabled.push_back(edit->IsItemEnabled(i));
        return enabled;
    }

    CScriptedFormulaEditor editor;
    CTestClipboard clipboard;
    CAlertRecorder alerts;
};

} // namespace

// Plot Function: the editor opens for a new function, titled for a function; OK adds it to
// the plot, where it computes, as one step "&Undo Formula Change" that undo removes and
// redo brings back. Plot Value does the same for a value.
TEST_F(VlGrEditFormulaHandler, PlotFunctionAndPlotValueAddANewFormulaInOneStep)
{
    struct SRow {
        const char* name;
        int32_t command;
        const char* typed;
        const char* title;
        const char* kind;
    };
    const SRow rows[] = {
        {"Plot Function", kGraphPlotFunction, "2*x", "Expression for function", "pfun"},
        {"Plot Value", kGraphPlotValue, "mean(y)", "Expression for value", "pval"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        editor.runs.clear();
        editor.script = {Step::Type(row.typed), Step::OK()};
        ChooseAndRunDeferred(row.command);
        ASSERT_EQ(editor.runs.size(), 1u);
        EXPECT_EQ(editor.runs[0].title, row.title);
        EXPECT_EQ(editor.runs[0].prompt, "");
        EXPECT_EQ(editor.runs[0].openedText, "");
        EXPECT_EQ(editor.runs[0].owner, mWindow.get());
        EXPECT_EQ(Formulas(), (std::vector<std::string>{std::string(row.kind) + ":" + Stored(row.typed)}));
        EXPECT_EQ(UndoText(), "&Undo Formula Change");
        History().Undo();
        EXPECT_TRUE(Formulas().empty());
        History().Redo();
        EXPECT_EQ(Formulas(), (std::vector<std::string>{std::string(row.kind) + ":" + Stored(row.typed)}));
        History().Undo();
    }
    editor.script = {Step::Type("2*x"), Step::OK()};
    ChooseAndRunDeferred(kGraphPlotFunction);
    EXPECT_DOUBLE_EQ(FunctionAt(0, 4), 8);
    EXPECT_TRUE(alerts.alerts.empty());
}

// A new formula left empty, or cancelled, leaves the plot as it was and the history too;
// Apply then Cancel keeps the applied function as one step.
TEST_F(VlGrEditFormulaHandler, AbandonedNewFormulaLeavesNothing)
{
    const std::string before = UndoText();
    struct SRow {
        const char* name;
        std::deque<Step> script;
        std::vector<std::string> after;
    };
    const SRow rows[] = {
        {"OK without typing", {Step::OK()}, {}},
        {"typed and cancelled", {Step::Type("x^2"), Step::Cancel()}, {}},
        {"applied, emptied, OK", {Step::Type("x^2"), Step::Apply(), Step::Type(""), Step::OK()}, {}},
        {"applied and cancelled", {Step::Type("x^2"), Step::Apply(), Step::Cancel()}, {"pfun:" + Stored("x^2")}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        editor.script = row.script;
        ChooseAndRunDeferred(kGraphPlotFunction);
        EXPECT_EQ(Formulas(), row.after);
        EXPECT_EQ(UndoText(), row.after.empty() ? before : "&Undo Formula Change");
    }
    History().Undo();
    EXPECT_TRUE(Formulas().empty());
}

// A selected plotted function is edited in place: the editor opens on it with the prompt
// "y =", and the change undoes to the old function. Cut and Clear take it out as their own
// steps; Paste puts a copied formula in.
TEST_F(VlGrEditFormulaHandler, SelectedFormulaIsEditedCutAndPastedInPlace)
{
    editor.script = {Step::Type("x"), Step::OK()};
    ChooseAndRunDeferred(kGraphPlotFunction);
    editor.script = {Step::Type("3*x"), Step::OK()};
    ChooseAndRunDeferred(kGraphPlotFunction);
    ASSERT_EQ(Formulas(), (std::vector<std::string>{"pfun:" + Stored("x"), "pfun:" + Stored("3*x")}));

    SelectExpressionOf(0);
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, false, true, true}))
        << "edit, cut, clear and copy; nothing to paste";
    editor.runs.clear();
    editor.script = {Step::Type("x+1"), Step::OK()};
    ASSERT_TRUE(Choose(7164));
    ASSERT_EQ(editor.runs.size(), 1u);
    EXPECT_EQ(editor.runs[0].prompt, "y =");
    EXPECT_EQ(editor.runs[0].openedText, Stored("x"));
    EXPECT_EQ(Formulas(), (std::vector<std::string>{"pfun:" + Stored("x+1"), "pfun:" + Stored("3*x")}));
    History().Undo();
    EXPECT_EQ(Formulas(), (std::vector<std::string>{"pfun:" + Stored("x"), "pfun:" + Stored("3*x")}));

    SelectExpressionOf(0);
    ASSERT_TRUE(Choose(7165));
    EXPECT_EQ(UndoText(), "&Undo Cut Formula");
    EXPECT_EQ(Formulas(), (std::vector<std::string>{"pfun:" + Stored("3*x")}));
    SelectExpressionOf(0);
    ASSERT_TRUE(Choose(7166));
    EXPECT_EQ(UndoText(), "&Undo Paste Formula");
    EXPECT_EQ(Formulas(), (std::vector<std::string>{"pfun:" + Stored("x")}));
    History().Undo();
    History().Undo();
    EXPECT_EQ(Formulas(), (std::vector<std::string>{"pfun:" + Stored("x"), "pfun:" + Stored("3*x")}));
    SelectExpressionOf(1);
    ASSERT_TRUE(Choose(7167));
    EXPECT_EQ(UndoText(), "&Undo Clear Formula");
    EXPECT_EQ(Formulas(), (std::vector<std::string>{"pfun:" + Stored("x")}));
}

// A plotted value is one number: a case attribute outside an aggregate function is refused
// with text 21506 and keeps the editor open; a function may use x freely.
TEST_F(VlGrEditFormulaHandler, PlottedValueRefusesCaseAttributesOutsideAggregates)
{
    editor.script = {Step::Type("y"), Step::OK(), Step::Type("max(y)"), Step::OK()};
    ChooseAndRunDeferred(kGraphPlotValue);
    EXPECT_EQ(editor.refusals,
              (std::vector<std::string>{"Case attributes here must occur inside \nfunctions such as max or mean."}));
    EXPECT_EQ(Formulas(), (std::vector<std::string>{"pval:" + Stored("max(y)")}));

    editor.refusals.clear();
    editor.script = {Step::Type("y*x"), Step::OK()};
    ChooseAndRunDeferred(kGraphPlotFunction);
    EXPECT_TRUE(editor.refusals.empty());
    EXPECT_EQ(Formulas().size(), 2u);
}

// Without a plot waiting for a new formula and with nothing selected, or with a selected
// expression that is no plotted formula, there is no target: every item is disabled and
// Edit Formula is not obeyed.
TEST_F(VlGrEditFormulaHandler, NoTargetDisablesEveryItem)
{
    EXPECT_EQ(Enabled(), (std::vector<bool>(5, false)));
    EXPECT_FALSE(Choose(7164));
    EXPECT_TRUE(editor.runs.empty());

    ASSERT_TRUE(dynamic_cast<vl_CScatterView*>(PlotView())->GetMenuHandler()->DoCommand(kGraphLeastSquares));
    vl_CExpressionList& list = *Graph().GetExpressionList();
    ASSERT_GT(list.GetCount(), 0);
    list.GetAt(0)->SetSelected(true);
    ASSERT_EQ(dynamic_cast<vl_CPlottedFormulaExpression*>(list.GetSelected()), nullptr);
    EXPECT_EQ(Enabled(), (std::vector<bool>(5, false)));
    EXPECT_FALSE(Choose(7164));
    EXPECT_TRUE(editor.runs.empty());
}

// A double click on a plotted formula's expression view opens the editor on that formula
// once the click is over.
TEST_F(VlGrEditFormulaHandler, DoubleClickOnAPlottedFormulaEditsIt)
{
    editor.script = {Step::Type("x^2"), Step::OK()};
    ChooseAndRunDeferred(kGraphPlotFunction);
    vl_CExpressionList& list = *Graph().GetExpressionList();
    vl_CPlottedFormulaExpression* expression = nullptr;
    for (int32_t i = 0; i < list.GetCount() && expression == nullptr; ++i)
        expression = dynamic_cast<vl_CPlottedFormulaExpression*>(list.GetAt(i));
    ASSERT_NE(expression, nullptr);
    auto* view =
        dynamic_cast<vl_CPlottedFormulaExprView*>(vl_MakeExpressionView(mFrame, *expression, Graph(), &Main()));
    ASSERT_NE(view, nullptr);
    view->SetFrame(qel_CRect(0, 200, 300, 240));
    const qel_CPoint inside = view->GetFrameInCanvas().GetCenter();
    ASSERT_TRUE(view->HandleMouseDown(Press(inside)));
    editor.runs.clear();
    editor.script = {Step::Type("x^3"), Step::OK()};
    ASSERT_TRUE(view->HandleMouseDown(qel_CMouseEvent(
        kEventMouseDown, MouseRecord(static_cast<int16_t>(inside.x), static_cast<int16_t>(inside.y), 0, 0),
        mWindow.get(), 2)));
    EXPECT_TRUE(editor.runs.empty());
    RunDeferredCallbacks();
    ASSERT_EQ(editor.runs.size(), 1u);
    EXPECT_EQ(editor.runs[0].openedText, Stored("x^2"));
    EXPECT_EQ(Formulas(), (std::vector<std::string>{"pfun:" + Stored("x^3")}));
}

namespace {

// A dot plot of x alone, with the descriptive statistics plot beside it.
class VlGrEditFormulaOnDotPlot : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeFrame({1, 2, 6});
        ASSERT_TRUE(DropOn(0, X()));
        ASSERT_EQ(Content().GetGraph().GetFirstPlot()->GetClassID(), kPlotKindDot);
        ASSERT_NE(Content().GetGraph().GetPlotAt(1), nullptr);
    }

    CScriptedFormulaEditor editor;
    CTestClipboard clipboard;
    CAlertRecorder alerts;
};

} // namespace

// On a dot plot, Plot Value waits in the descriptive plot beside it: the new value goes
// there, not into the dot plot, and undoes from there.
TEST_F(VlGrEditFormulaOnDotPlot, PlotValueGoesToTheCompanionPlot)
{
    editor.script = {Step::Type("mean(x)"), Step::OK()};
    ASSERT_TRUE(DeliverCommand(mFrame, qel_CMenuEvent(kGraphPlotValue, 0, 0, mWindow.get())));
    RunDeferredCallbacks();
    ASSERT_EQ(editor.runs.size(), 1u);
    EXPECT_EQ(editor.runs[0].title, "Expression for value");
    vl_CGraph& graph = Content().GetGraph();
    EXPECT_EQ(graph.GetFirstPlot()->GetFormulaCount(), 0);
    vl_CPlot& companion = *graph.GetPlotAt(1);
    ASSERT_EQ(companion.GetFormulaCount(), 1);
    EXPECT_EQ(companion.GetFormulaKind(0), kFormulaKeyPlottedValue);
    EXPECT_DOUBLE_EQ(companion.GetCompiledFormulaAt(0)->EvaluateReal(0), 3);
    History().Undo();
    EXPECT_EQ(companion.GetFormulaCount(), 0);
}

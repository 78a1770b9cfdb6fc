/*
 * Points the formula editor's commands at one plotted formula of a graph, either an existing one
 * or one about to be made. PrepareTarget stores the choice as two indexes, a plot and a formula
 * within it, and the methods that need the plot look it up again from them, so it has to run
 * first. A formula index of -1 with a valid plot stands for a new formula; SetTargetFormula turns
 * it into a real index on the first version that is not empty. While EditFormula runs, a flag
 * keeps PrepareTarget from choosing anew.
 */
#include "vl_CGrEditFormulaHandler.h"

#include "qel_CCommand.h"
#include "qel_UStringLists.h"
#include "vl_CChangePlotFunctionCmd.h"
#include "vl_CExpressionList.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CGraph.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphFrame.h"
#include "vl_CNamespace.h"
#include "vl_CPlot.h"
#include "vl_CPlottedFormulaExpression.h"

namespace {

// The editor's title by the kind of formula (items of kTitleList).
int32_t TitleItemOf(qel_FourCC kind)
{
    switch (kind) {
    case kFormulaKeyPlottedValue:
        return 1;
    case kFormulaKeyPlottedFunction:
        return 2;
    case kFormulaKeyBarChart:
        return 3;
    default:
        // No list item: GetEditorTitle then falls back on the formula's own name.
        return -1;
    }
}

} // namespace

vl_CGrEditFormulaHandler::vl_CGrEditFormulaHandler(vl_CGraphFrame& frame)
    : vl_CEditFormulaHandler(0), mFrame(frame), mNewFormula(std::make_unique<vl_CFormula>())
{
}

vl_CGrEditFormulaHandler::~vl_CGrEditFormulaHandler() = default;

vl_CGraph* vl_CGrEditFormulaHandler::GetGraph() const
{
    vl_CGraphContent* content = mFrame.GetGraphContent();
    return content != nullptr ? &content->GetGraph() : nullptr;
}

// The stored index is passed on as it is, -1 included, and callers read a null answer as having no
// target.
vl_CPlot* vl_CGrEditFormulaHandler::GetTargetPlot() const
{
    vl_CGraph* graph = GetGraph();
    return graph != nullptr ? graph->GetPlotAt(mPlotIndex) : nullptr;
}

void vl_CGrEditFormulaHandler::PrepareTarget()
{
    // A menu update while the editor is open must not move the edit elsewhere: the new
    // formula it added is selected by then.
    if (mEditing)
        return;
    // Reset first, so that an early return leaves no target instead of the one from an earlier
    // call.
    mPlotIndex = -1;
    mFormulaIndex = -1;
    vl_CGraph* graph = GetGraph();
    if (graph == nullptr)
        return;
    const vl_CExpressionList* expressions = graph->GetExpressionList();
    if (const vl_CExpression* selected = expressions != nullptr ? expressions->GetSelected() : nullptr) {
        const auto* plotted = dynamic_cast<const vl_CPlottedFormulaExpression*>(selected);
        // Another kind of selected expression ends the search here. Falling through would start a
        // new formula while, say, a movable line is selected.
        if (plotted == nullptr || plotted->GetFormula() == nullptr)
            return;
        mPlotIndex = graph->IndexOfFormulaList(plotted->GetFormulaList());
        // If the graph does not know the expression's formula list, both indexes stay negative and
        // there is no target.
        mFormulaIndex = mPlotIndex >= 0 ? static_cast<int16_t>(plotted->GetFormulaIndex()) : -1;
        return;
    }
    // The lowest index wins: if plot 0 has no pending kind and plots 1 and 2 both wait, mPlotIndex
    // becomes 1 while mFormulaIndex stays -1.
    for (int32_t i = 0; i < graph->GetPlotCount(); ++i) {
        const vl_CPlot* plot = graph->GetPlotAt(i);
        if (plot != nullptr && plot->IsNoneSelected() && plot->GetNewFormulaKind() != 0) {
            mPlotIndex = i;
            break;
        }
    }
    // GetFormula hands mNewFormula to the editor for a new formula, so it must know the names of
    // the plot it will enter.
    if (vl_CPlot* plot = GetTargetPlot())
        mNewFormula->SetNamespace(plot->MakeNamespace());
}

qel_FourCC vl_CGrEditFormulaHandler::GetTargetKind() const
{
    const vl_CPlot* plot = GetTargetPlot();
    if (plot == nullptr)
        return 0;
    return mFormulaIndex == -1 ? plot->GetNewFormulaKind() : plot->GetFormulaKind(mFormulaIndex);
}

bool vl_CGrEditFormulaHandler::CanEditFormula()
{
    const vl_CPlot* plot = GetTargetPlot();
    if (plot == nullptr)
        return false;
    // A new formula can be edited only while the plot's list still has nothing selected; an
    // existing one needs only its plot.
    return mFormulaIndex != -1 || plot->IsNoneSelected();
}

void vl_CGrEditFormulaHandler::EditFormula()
{
    // Cleared again however the edit ends.
    struct SEditing {
        explicit SEditing(bool& flag) : editing(flag) { editing = true; }
        ~SEditing() { editing = false; }
        bool& editing;
    } editing(mEditing);
    vl_CEditFormulaHandler::EditFormula();
}

// Formulas of the other kinds pass at once, and the message is left untouched.
bool vl_CGrEditFormulaHandler::CheckFormula(vl_CFormula& formula, qel_CString& message)
{
    // A plotted value is one number for the whole plot: its case attributes must stand
    // inside functions that sum them up.
    if (GetTargetKind() == kFormulaKeyPlottedValue)
        return ValidateFormula(formula, message, true);
    return true;
}

qel_CHostWindow* vl_CGrEditFormulaHandler::GetOwnerWindow()
{
    return mFrame.GetPlatformWindow();
}

qel_MCommandOwner* vl_CGrEditFormulaHandler::GetCommandTarget()
{
    return mFrame.GetCommandOwner();
}

// The pointer is borrowed. Once SetTargetFormula has added a new formula, the answer changes from
// mNewFormula to the plot's own formula.
const vl_CFormula* vl_CGrEditFormulaHandler::GetFormula()
{
    const vl_CPlot* plot = GetTargetPlot();
    if (plot == nullptr)
        return nullptr;
    if (mFormulaIndex == -1)
        return mNewFormula.get();
    return plot->GetFormula(mFormulaIndex);
}

void vl_CGrEditFormulaHandler::SetTargetFormula(const vl_CFormula& formula, bool final)
{
    vl_CPlot* plot = GetTargetPlot();
    if (plot == nullptr)
        return;
    // Only the first version with content adds a formula. If the editor applies an empty version,
    // then A, then B, the first does nothing, A adds the formula and sets it, and B overwrites it
    // at the same index.
    if (mFormulaIndex == -1) {
        // A new formula enters the plot with its first version that says something.
        if (formula.IsEmpty())
            return;
        int16_t index = 0;
        if (plot->AddFormula(index) == nullptr)
            return;
        mFormulaIndex = index;
        // A command that MakeChangeCommand built before the formula existed carries index -1, so
        // it has to be told the real one.
        if (auto* pending = dynamic_cast<vl_CChangePlotFunctionCmd*>(GetPendingCommand()))
            pending->SetFormulaIndex(index);
    }
    plot->SetFormula(mFormulaIndex, formula, final);
}

std::unique_ptr<vl_CNamespace> vl_CGrEditFormulaHandler::GetNamespace()
{
    vl_CPlot* plot = GetTargetPlot();
    // Without a target the first plot supplies the names, so a namespace is still available.
    if (plot == nullptr)
        if (vl_CGraph* graph = GetGraph())
            plot = graph->GetFirstPlot();
    return plot != nullptr ? plot->MakeNamespace() : nullptr;
}

void vl_CGrEditFormulaHandler::GetEditorTitle(qel_CString& title)
{
    title.clear();
    const int32_t item = TitleItemOf(GetTargetKind());
    if (item >= 0)
        LoadIndexedString(title, kTitleList, item);
    if (title.empty())
        if (const vl_CPlot* plot = GetTargetPlot())
            plot->GetFormulaName(mFormulaIndex, title);
}

void vl_CGrEditFormulaHandler::GetEditorPrompt(qel_CString& prompt)
{
    prompt.clear();
    const vl_CPlot* plot = GetTargetPlot();
    if (plot == nullptr || mFormulaIndex == -1)
        return;
    plot->GetFormulaValueLabel(mFormulaIndex, prompt);
    if (!prompt.empty())
        prompt += " =";
}

std::unique_ptr<qel_CCommand> vl_CGrEditFormulaHandler::MakeChangeCommand(int32_t commandNumber,
                                                                          qel_MCommandOwner* target,
                                                                          const vl_CFormula&,
                                                                          const vl_CFormula& newFormula)
{
    vl_CGraph* graph = GetGraph();
    if (graph == nullptr || GetTargetPlot() == nullptr)
        return nullptr;
    // The command gets the plot and formula as indexes. The formula index is still -1 when the new
    // formula has not yet entered the plot.
    return std::make_unique<vl_CChangePlotFunctionCmd>(target, *graph, mPlotIndex, mFormulaIndex, newFormula,
                                                       commandNumber);
}

void vl_CGrEditFormulaHandler::EditAbandoned(bool wasEmpty)
{
    // An edit that began and ended empty leaves no empty formula behind: a new one the
    // editor put in the plot goes again, as does an existing empty one.
    vl_CPlot* plot = GetTargetPlot();
    // An index below 0 means the new formula never reached the plot, so there is nothing to take
    // out.
    if (!wasEmpty || plot == nullptr || mFormulaIndex < 0)
        return;
    vl_CFormula empty(plot->MakeNamespace());
    // Setting an empty formula as final is how the removal is requested; there is no separate
    // remove call.
    plot->SetFormula(mFormulaIndex, empty, true);
}

#include "vl_CChangePlotFunctionCmd.h"

#include "vl_CRescaleAxesCommand.h"

#include "vl_CFormula.h"
#include "vl_CGraph.h"
#include "vl_CNamespace.h"
#include "vl_CPlot.h"

vl_CChangePlotFunctionCmd::vl_CChangePlotFunctionCmd(qel_MCommandOwner* target, vl_CGraph& graph, int32_t plotIndex,
                                                     int16_t formulaIndex, const vl_CFormula& formula, int32_t command)
    : vl_CChangeFormulaCommand(target, true, true), mGraph(graph), mPlotIndex(plotIndex), mFormulaIndex(formulaIndex),
      mOldFormula(std::make_unique<vl_CFormula>()),
      mAxes(std::make_unique<vl_CSavedGraphAxes>(
          [&graph](bool residual) { return residual ? graph.GetResidualGraph() : &graph; }))
{
    *mNewFormula = formula;
    if (command >= kEditFormulaCommand && command <= kClearFormulaCommand)
        SetUndoRedoTextsByKind(kTextList, kFirstTextItem, kEditFormulaCommand, command);
    const vl_CPlot* plot = graph.GetPlotAt(plotIndex);
    if (plot == nullptr)
        return;
    if (formulaIndex == -1) {
        mKind = plot->GetNewFormulaKind();
        return;
    }
    if (const vl_CFormula* old = plot->GetFormulaAt(formulaIndex)) {
        *mOldFormula = *old;
        mPresent = true;
        mKind = plot->GetFormulaKind(formulaIndex);
    }
}

vl_CChangePlotFunctionCmd::~vl_CChangePlotFunctionCmd() = default;

void vl_CChangePlotFunctionCmd::SetFormulaIndex(int16_t index)
{
    mFormulaIndex = index;
    mPresent = index >= 0;
}

vl_CPlot* vl_CChangePlotFunctionCmd::PreparePlot() const
{
    vl_CPlot* plot = mGraph.GetPlotAt(mPlotIndex);
    if (plot != nullptr && mKind != 0)
        plot->SetNewFormulaKind(mKind);
    return plot;
}

void vl_CChangePlotFunctionCmd::Store(vl_CPlot& plot, const vl_CFormula& formula)
{
    const int32_t count = plot.GetFormulaCount();
    if (mPresent && mFormulaIndex >= 0 && mFormulaIndex < count) {
        plot.SetFormula(mFormulaIndex, formula, true);
        // An empty formula takes its set with it; the next run inserts it again there.
        mPresent = plot.GetFormulaCount() == count;
        return;
    }
    if (formula.IsEmpty())
        return;
    // A new formula, or one an earlier run removed: it goes back at its place, so that the
    // formulas after it keep their indices as the later commands of the history know them.
    const int32_t position = mFormulaIndex >= 0 && mFormulaIndex <= count ? mFormulaIndex : count;
    plot.InsertFormula(static_cast<int16_t>(position), formula);
    mFormulaIndex = static_cast<int16_t>(position);
    mPresent = true;
}

void vl_CChangePlotFunctionCmd::DoIt()
{
    vl_CPlot* plot = PreparePlot();
    if (plot == nullptr)
        return;
    if (mAlreadyApplied)
        mPresent = mFormulaIndex >= 0 && mFormulaIndex < plot->GetFormulaCount();
    else
        Store(*plot, *mNewFormula);
    // Grown only: the data's span is inside the axes already, the plotted values may not be.
    mGraph.RescaleAxes(false, false);
}

void vl_CChangePlotFunctionCmd::UndoIt()
{
    if (vl_CPlot* plot = PreparePlot())
        Store(*plot, *mOldFormula);
    mAxes->Swap();
}

void vl_CChangePlotFunctionCmd::RedoIt()
{
    if (vl_CPlot* plot = PreparePlot())
        Store(*plot, *mNewFormula);
    mAxes->Swap();
}

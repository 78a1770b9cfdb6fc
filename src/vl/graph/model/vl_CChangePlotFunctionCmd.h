// vl_CChangePlotFunctionCmd: the undoable change of the formula of a plotted value or a
// plotted function.
#pragma once

#include "qel_FourCharCode.h"
#include "vl_CChangeOperandFormulaCmd.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>

class vl_CFormula;
class vl_CGraph;
class vl_CPlot;
class vl_CSavedGraphAxes;

// Gives formula `index` of the graph's plot at `plotIndex` a new formula; index -1 adds a
// new plotted formula of the plot's pending kind (vl_CPlot::GetNewFormulaKind), whose index
// the command keeps from then on. The kind of expression the formula stands for ('pval',
// 'pfun', 'bcfn') is taken when the command is made and given to the plot as its pending
// kind before every run, so that a formula removed by one run comes back as the same kind
// of line by the next. An empty new formula removes the plotted formula; undo puts the old
// one back at its place. The texts follow the command number (7164 "&Undo Formula Change",
// 7165 Cut, 7166 Paste, 7167 Clear; other numbers leave them empty).
//
// The graph is borrowed and must outlive the command; the plot is looked up by index at each
// run, and a run finds nothing to do when the graph has no plot there any more. With the
// already-applied flag set (the editor stored the formula while it was open) the first Do
// leaves the plot alone. Do then grows the graph's axes to hold the plotted values (a
// value beyond an end would draw nothing); undo gives the axes back as they were when the
// command was made, redo as Do left them. Undoable, changes its target. Main thread only.
class vl_CChangePlotFunctionCmd : public vl_CChangeFormulaCommand {
public:
    static constexpr int32_t kEditFormulaCommand = vl_UCommands::kEditFormula;
    static constexpr int32_t kClearFormulaCommand = vl_UCommands::kClearFormula;
    static constexpr int16_t kTextList = vl_UResourceIDs::kComponentUndoList;
    static constexpr int32_t kFirstTextItem = 23;

    // Copies the formula and the plot's formula at the index (none for -1 or an index the
    // plot does not have).
    vl_CChangePlotFunctionCmd(qel_MCommandOwner* target, vl_CGraph& graph, int32_t plotIndex, int16_t formulaIndex,
                              const vl_CFormula& formula, int32_t command);
    ~vl_CChangePlotFunctionCmd() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

    int32_t GetPlotIndex() const { return mPlotIndex; }
    int16_t GetFormulaIndex() const { return mFormulaIndex; }
    // The editor that added the new formula while it was open says where it went.
    void SetFormulaIndex(int16_t index);
    qel_FourCC GetExpressionKind() const { return mKind; }
    const vl_CFormula& GetOldFormula() const { return *mOldFormula; }

private:
    // The plot at the stored index with the expression kind as its pending kind; null when
    // the graph has none there.
    vl_CPlot* PreparePlot() const;
    void Store(vl_CPlot& plot, const vl_CFormula& formula);

    vl_CGraph& mGraph;
    int32_t mPlotIndex;
    int16_t mFormulaIndex;
    // Whether the plot holds the formula at the index: false for a new formula not yet
    // added and after a run that removed it.
    bool mPresent = false;
    std::unique_ptr<vl_CFormula> mOldFormula;
    qel_FourCC mKind = 0;
    std::unique_ptr<vl_CSavedGraphAxes> mAxes;
};

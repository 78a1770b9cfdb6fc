// vl_CSortPlottedValuesCmd: the undoable sort of a graph's categories by the plotted value
// its descriptive plot shows in each of them.
#pragma once

#include "vl_CDragAxisCommand.h"
#include "vl_UCommands.h"

#include <cstdint>

class vl_CDescPlot;
class vl_CGraph;

// Puts the cells of the descriptive plot's category axis (its role 1) in the order of
// the plotted value in each, ascending, a value that is not a number last, ties in their
// natural order (vl_UPlotSorter). The plotted value is the selected plotted-value
// expression's formula, else the plot's first plotted value. The categories are first
// put back in their natural order. The axis and its order are recorded when the command
// is made, so undo and redo swap them ("&Undo Sort by Plotted Value"). Nothing changes
// when the graph's plot 1 is no descriptive plot or it has no plotted value. The graph is
// not owned and outlives the command.
class vl_CSortPlottedValuesCmd : public vl_CDragAxisCommand {
public:
    static constexpr int32_t kCommand = vl_UCommands::kSortPlottedValues;
    static constexpr int32_t kUndoItem = 10;
    static constexpr int32_t kRedoItem = 11;

    vl_CSortPlottedValuesCmd(qel_MCommandOwner* target, vl_CGraph& graph);
    void DoIt() override;

    // The graph's plot 1 when it is a descriptive plot, or null.
    static vl_CDescPlot* FindDescPlot(const vl_CGraph& graph);
    // The formula index of the plotted value the sort uses; -1 when there is none.
    static int32_t FindSortFormula(const vl_CDescPlot& plot);
    // At least two cells, and exactly one plotted value or a selected one.
    static bool CanSort(const vl_CGraph& graph);

private:
    vl_CGraph& mGraph;
};

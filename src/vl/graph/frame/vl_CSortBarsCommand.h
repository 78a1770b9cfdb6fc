// vl_CSortBarsCommand: the undoable sort of a bar chart's bars by their lengths, and
// vl_CBarChartMenuH, the graph frame's handler of the graph menu's "Sort Bars".
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_CDragAxisCommand.h"
#include "vl_UCommands.h"

#include <cstdint>
#include <vector>

class vl_CBarChart;
class vl_CGraph;
class vl_CGraphFrame;

// Puts the bars of the graph's first plot, a bar chart, in the order of their totals: the
// sum over each bar's cells of the bar formula's value, ascending, a NaN total last, ties
// in their natural order (vl_UPlotSorter). The categories are first put back in their
// natural order. The bar axis (the plot's role 1) and its category order are recorded
// when the command is made, so undo and redo swap them back and forth ("&Undo Sort
// Bars"), also when the bars were in order already. Nothing changes when the graph shows
// no bar chart. A failing reorder leaves the axis as it was. The graph is not owned and
// outlives the command (when it goes first, undo and redo do nothing).
class vl_CSortBarsCommand : public vl_CDragAxisCommand {
public:
    static constexpr int32_t kUndoItem = 12;
    static constexpr int32_t kRedoItem = 13;

    vl_CSortBarsCommand(qel_MCommandOwner* target, vl_CGraph& graph);
    void DoIt() override;

    // The graph's first plot when it is a bar chart (not a ribbon chart), or null.
    static vl_CBarChart* FindBarChart(const vl_CGraph& graph);

private:
    vl_CGraph& mGraph;
};

// Puts the ribbons of the graph's first plot, a ribbon chart, in the order of their case
// counts, ascending, ties in their natural order; the categories are first put back in
// their natural order. The order of the breakdown's rows is recorded when the command is
// made and found again through the graph at each undo and redo, which swap it back and
// forth ("&Undo Sort Bars"). Nothing changes when the graph shows no ribbon chart. The
// graph is not owned and outlives the command.
class vl_CSortRibbonsCommand : public qel_CCommand {
public:
    vl_CSortRibbonsCommand(qel_MCommandOwner* target, vl_CGraph& graph);
    void DoIt() override;
    void UndoIt() override { Swap(); }
    void RedoIt() override { Swap(); }

    // The graph's first plot when it is a ribbon chart, or null.
    static vl_CBarChart* FindRibbonChart(const vl_CGraph& graph);

private:
    void Swap();

    vl_CGraph& mGraph;
    std::vector<uint8_t> mOrder;
};

// Command 9469, "Sort Bars": enabled while the main graph shows a bar chart that can be
// sorted (not two-way, no layers) or a ribbon chart; choosing it does a
// vl_CSortBarsCommand or a vl_CSortRibbonsCommand for the graph component. The frame is
// not owned and outlives the handler (it owns it).
class vl_CBarChartMenuH : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kSortBarsCommand = vl_UCommands::kSortBars;

    explicit vl_CBarChartMenuH(vl_CGraphFrame& frame);
    bool IsItemEnabled() override;
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    vl_CGraphFrame& mFrame;
};

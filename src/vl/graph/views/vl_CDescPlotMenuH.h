// vl_CDescPlotMenuH: the graph menu commands of a graph's descriptive plot: Plot Value,
// Plot Function, the movable line and the squares.
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"

#include <cstdint>

class qel_CView;
class vl_CGraphLayout;

// Installed on the descriptive plot's view, which gives the undo target and the window;
// the view and the layout are borrowed and outlive the handler. Commands, on the graph's
// plot 1 when it is a descriptive plot (otherwise none is enabled or obeyed):
//   9451 Plot Value: always; prepares a plotted value and asks for its formula (7164 to
//        the view's window);
//   9461 Plot Function: when the plot can show functions; the same with a plotted
//        function;
//   9452 Add/Remove Movable Line: always, named by whether the line is shown;
//   9449 Show/Hide Squares: while the movable line or the squares are shown;
//   9468 Sort By Plotted Value: with two cells or more and one plotted value or a
//        selected one (vl_CSortPlottedValuesCmd).
// The menu update answers false so that later handlers update their items too. Main thread.
class vl_CDescPlotMenuH : public qel_CMenuHandler {
public:
    enum ECommand : int32_t {
        kShowSquares = vl_UCommands::kShowSquares,
        kPlotValue = vl_UCommands::kPlotValue,
        kMovableLine = vl_UCommands::kAddMovableLine,
        kPlotFunction = vl_UCommands::kPlotFunction,
        kSortByPlottedValue = vl_UCommands::kSortPlottedValues,
        kEditFormula = vl_UCommands::kEditFormula,
    };

    vl_CDescPlotMenuH(qel_CView& view, vl_CGraphLayout& layout);

    // False for a command this handler does not answer.
    bool IsCommandEnabled(int32_t command) const;
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    // The command's work; false when it is not one of this handler's or not enabled.
    bool DoCommand(int32_t command);

private:
    qel_CView& mView;
    vl_CGraphLayout& mLayout;
};

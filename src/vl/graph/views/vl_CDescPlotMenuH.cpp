/*
 * Serves the graph menu's commands for the descriptive plot at index 1 of the layout's graph. The
 * plot is looked up again on each call, so a plot that is replaced or removed is noticed at the
 * next one. IsCommandEnabled decides for both paths: UpdateMenus enables items by it and DoCommand
 * refuses whatever it refuses. Sorting and the two toggles run as command objects, while the
 * formula commands only prepare the plot and post kEditFormula to the view's window.
 */
#include "vl_CDescPlotMenuH.h"

#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CView.h"
#include "qel_UDeferredCommands.h"
#include "vl_CDescPlot.h"
#include "vl_CDescPlotView.h"
#include "vl_CExpressionList.h"
#include "vl_CFormulaSet.h"
#include "vl_CGraph.h"
#include "vl_CGraphLayout.h"
#include "vl_CSortPlottedValuesCmd.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kGraphMenuList = vl_UResourceIDs::kGraphMenuList;
// Items of the graph menu's texts.
constexpr int32_t kPlotValueItem = 6;
constexpr int32_t kAddMovableLineItem = 7;
constexpr int32_t kRemoveMovableLineItem = 8;
constexpr int32_t kShowSquaresItem = 11;
constexpr int32_t kHideSquaresItem = 12;
constexpr int32_t kPlotFunctionItem = 32;
constexpr int32_t kSortByPlottedValueItem = 13;

// Null when plot 1 is of another kind, so a caller has to test the result or have passed
// IsCommandEnabled first.
vl_CDescPlot* DescPlotOf(vl_CGraphLayout& layout)
{
    return dynamic_cast<vl_CDescPlot*>(layout.GetGraph().GetPlotAt(1));
}

} // namespace

vl_CDescPlotMenuH::vl_CDescPlotMenuH(qel_CView& view, vl_CGraphLayout& layout) : mView(view), mLayout(layout) {}

bool vl_CDescPlotMenuH::IsCommandEnabled(int32_t command) const
{
    vl_CDescPlot* plot = DescPlotOf(mLayout);
    if (plot == nullptr)
        return false;
    switch (command) {
    case kPlotValue:
    case kMovableLine:
        return true;
    case kPlotFunction:
        return plot->SupportsPlottedFunctions();
    case kShowSquares:
        // Squares that are showing keep the command enabled even without the line, so they can
        // still be hidden.
        return plot->ShowsMovableLine() || plot->ShowsSquares();
    case kSortByPlottedValue:
        return vl_CSortPlottedValuesCmd::CanSort(mLayout.GetGraph());
    default:
        return false;
    }
}

bool vl_CDescPlotMenuH::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    vl_CDescPlot* plot = DescPlotOf(mLayout);
    if (!update || menuBar == nullptr || plot == nullptr)
        return false;
    // The two toggles keep one command number and change only their text. With the line shown and
    // no squares, for example, the items read are 8 and 11.
    const struct {
        int32_t command;
        int32_t item;
    } items[] = {
        {kPlotValue, kPlotValueItem},
        {kPlotFunction, kPlotFunctionItem},
        {kMovableLine, plot->ShowsMovableLine() ? kRemoveMovableLineItem : kAddMovableLineItem},
        {kShowSquares, plot->ShowsSquares() ? kHideSquaresItem : kShowSquaresItem},
        {kSortByPlottedValue, kSortByPlottedValueItem},
    };
    for (const auto& item : items) {
        menuBar->SetCommandTextFromResource(item.command, kGraphMenuList, item.item);
        menuBar->EnableCommand(item.command, IsCommandEnabled(item.command));
    }
    return false;
}

bool vl_CDescPlotMenuH::ObeyCommand(const qel_CMenuEvent& event) { return DoCommand(event.GetCommand()); }

bool vl_CDescPlotMenuH::DoCommand(int32_t command)
{
    if (!IsCommandEnabled(command))
        return false;
    // Not null here, because IsCommandEnabled answers false for every command when there is no
    // descriptive plot.
    vl_CDescPlot* plot = DescPlotOf(mLayout);
    if (command == kSortByPlottedValue) {
        (new vl_CSortPlottedValuesCmd(mView.GetCommandOwner(), mLayout.GetGraph()))->Do(true);
        return true;
    }
    if (command == kShowSquares || command == kMovableLine) {
        (new vl_CDescMenuCommand(mView.GetCommandOwner(), command, mLayout))->Do(true);
        return true;
    }
    // Plot Value and Plot Function: a fresh formula of the kind, edited next.
    if (vl_CExpressionList* expressions = mLayout.GetGraph().GetExpressionList())
        expressions->DeselectAll();
    // The selection is cleared and the kind set before kEditFormula is posted, since the posted
    // command carries neither.
    plot->SetIndex(vl_MFormulaList::kNoneSelected);
    plot->SetNewFormulaKind(command == kPlotValue ? kFormulaKeyPlottedValue : kFormulaKeyPlottedFunction);
    if (const qel_CHostWindow* window = mView.GetPlatformWindow())
        qel_UDeferredCommands::PostCommandForWindow(*window, kEditFormula);
    return true;
}

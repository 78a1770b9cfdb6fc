/*
 * Orders a bar chart's bars by their totals and offers that as a menu command. DoIt first restores
 * the natural order, then totals each row and hands the sorted rows to the cell axis. The menu
 * handler finds its chart with the same FindBarChart as the command, so the two agree on which
 * charts qualify.
 */
#include "vl_CSortBarsCommand.h"

#include "vl_CBarChart.h"
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CCellAxis.h"
#include "vl_CGraph.h"
#include "vl_CGraphComponent.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphFrame.h"
#include "vl_UPlotSorter.h"

#include <algorithm>

namespace {

// The bar axis shows the plot's role 1.
constexpr int32_t kBarRole = 1;

// Gives -1 when the graph has no axis in that role.
int32_t BarAxisIndex(vl_CGraph& graph)
{
    const vl_CAxis* axis = graph.GetAxisForRole(kBarRole);
    return axis != nullptr ? axis->GetAxisIndex() : -1;
}

} // namespace

// ---- vl_CSortBarsCommand

vl_CSortBarsCommand::vl_CSortBarsCommand(qel_MCommandOwner* target, vl_CGraph& graph)
    : vl_CDragAxisCommand(target, &graph, BarAxisIndex(graph), kUndoItem, kRedoItem), mGraph(graph)
{
}

vl_CBarChart* vl_CSortBarsCommand::FindBarChart(const vl_CGraph& graph)
{
    // A ribbon chart is a bar chart too, but its ribbons sort by other values.
    vl_CPlot* plot = graph.GetPlotAt(0);
    // Only the first plot is considered, and its class ID must match exactly, because the cast
    // alone would also accept derived charts.
    return plot != nullptr && plot->GetClassID() == kPlotKindBarChart ? dynamic_cast<vl_CBarChart*>(plot) : nullptr;
}

void vl_CSortBarsCommand::DoIt()
{
    vl_CBarChart* chart = FindBarChart(mGraph);
    auto* axis = dynamic_cast<vl_CCellAxis*>(FindAxis());
    auto* engine = chart != nullptr ? dynamic_cast<vl_CBreakdownAnalysisEngine*>(chart->GetAnalysisEngine()) : nullptr;
    if (axis == nullptr || engine == nullptr)
        return;
    // The order is reset and the engine updated before any count or value is read, so that the row
    // numbers collected below refer to the natural order.
    chart->ResetBarOrder();
    engine->Update();
    std::vector<vl_UPlotSorter::SValue> totals;
    const int32_t rows = engine->GetRowCount();
    const int32_t columns = std::max(1, engine->GetColumnCount());
    for (int32_t row = 0; row < rows; ++row) {
        double total = 0.0;
        // A row with 3 and 4 in two columns totals 7. An engine without columns still has column 0
        // read.
        for (int32_t column = 0; column < columns; ++column)
            total += chart->GetCellValue(row, column, 0);
        totals.emplace_back(total, row);
    }
    try {
        axis->SetCellOrder(vl_UPlotSorter::SortedOrder(std::move(totals)));
    } catch (...) {
        // The natural order put in place above goes back as well.
        UndoIt();
        throw;
    }
}

// ---- vl_CBarChartMenuH

vl_CBarChartMenuH::vl_CBarChartMenuH(vl_CGraphFrame& frame) : qel_CMenuItemHandler(kSortBarsCommand), mFrame(frame) {}

bool vl_CBarChartMenuH::IsItemEnabled()
{
    const vl_CGraphContent* content = mFrame.GetGraphContent();
    const vl_CBarChart* chart = content != nullptr ? vl_CSortBarsCommand::FindBarChart(content->GetGraph()) : nullptr;
    return chart != nullptr && chart->CanSortBars();
}

bool vl_CBarChartMenuH::DoCommand(const qel_CMenuEvent&)
{
    vl_CGraphContent* content = mFrame.GetGraphContent();
    auto* component = dynamic_cast<vl_CGraphComponent*>(mFrame.GetComponent());
    // Reports the command as not handled when there is no content or component to act on.
    if (content == nullptr || component == nullptr)
        return false;
    (new vl_CSortBarsCommand(component, content->GetGraph()))->Do(true);
    return true;
}

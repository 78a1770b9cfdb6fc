/*
 * Sorts the bars of a bar chart or the ribbons of a ribbon chart as undoable commands, and lets
 * one menu item choose between the two. Both sorts take the same path: reset the bar order, update
 * the breakdown engine, collect a (value, row) pair for each row, and pass the pairs to
 * vl_UPlotSorter. The result goes to the cell axis for bars and to the breakdown engine for
 * ribbons. The order to return to is recorded in the constructors, so a command must be made
 * before anything is reordered.
 */
#include "vl_CSortBarsCommand.h"

#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CUndoAction.h"
#include "qel_CWriteStream.h"
#include "vl_CBarChart.h"
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CCellAxis.h"
#include "vl_CGraph.h"
#include "vl_CGraphComponent.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphFrame.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_UPlotSorter.h"

#include <algorithm>

namespace {

// The bar axis shows the plot's role 1.
constexpr int32_t kBarRole = 1;

// Runs in the initializer of the sort command's base class, so it takes the graph as an argument
// and uses no member; -1 stands for a missing axis.
int32_t BarAxisIndex(vl_CGraph& graph)
{
    const vl_CAxis* axis = graph.GetAxisForRole(kBarRole);
    return axis != nullptr ? axis->GetAxisIndex() : -1;
}

// The engine of the breakdown's rows, the ribbons of a ribbon chart; null without one.
vl_CNominalAnalysisEngine* RibbonEngine(const vl_CGraph& graph)
{
    vl_CBarChart* chart = vl_CSortRibbonsCommand::FindRibbonChart(graph);
    auto* engine = chart != nullptr ? dynamic_cast<vl_CBreakdownAnalysisEngine*>(chart->GetAnalysisEngine()) : nullptr;
    return engine != nullptr ? engine->GetCategoryEngine(1) : nullptr;
}

// The buffer is sized from GetLayerSize, with a negative size taken as 0, then cut to the length
// really written, so the result holds no unused tail.
std::vector<uint8_t> SaveOrder(const vl_CNominalAnalysisEngine& engine)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(0, engine.GetLayerSize())));
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
    qel_CWriteStream stream(sink, false);
    engine.WriteLayer(stream);
    bytes.resize(static_cast<size_t>(sink.GetLength()));
    return bytes;
}

void ReadOrder(vl_CNominalAnalysisEngine& engine, std::vector<uint8_t>& bytes)
{
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, false);
    engine.ReadLayer(stream);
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
    return plot != nullptr && plot->GetClassID() == kPlotKindBarChart ? dynamic_cast<vl_CBarChart*>(plot) : nullptr;
}

void vl_CSortBarsCommand::DoIt()
{
    vl_CBarChart* chart = FindBarChart(mGraph);
    auto* axis = dynamic_cast<vl_CCellAxis*>(FindAxis());
    auto* engine = chart != nullptr ? dynamic_cast<vl_CBreakdownAnalysisEngine*>(chart->GetAnalysisEngine()) : nullptr;
    // Tested before the reset below, so a graph without a sortable chart keeps its order.
    if (axis == nullptr || engine == nullptr)
        return;
    // Must come before the totals are read: the row numbers paired with them then count in the
    // natural order, which also settles ties.
    chart->ResetBarOrder();
    engine->Update();
    std::vector<vl_UPlotSorter::SValue> totals;
    const int32_t rows = engine->GetRowCount();
    // A column count of 0 is raised to 1, so that column 0 is still read and the bar gets its
    // value.
    const int32_t columns = std::max(1, engine->GetColumnCount());
    for (int32_t row = 0; row < rows; ++row) {
        double total = 0.0;
        for (int32_t column = 0; column < columns; ++column)
            total += chart->GetCellValue(row, column, 0);
        // If row 2 has cells of 3 and 4, the pair (7, 2) is added.
        totals.emplace_back(total, row);
    }
    try {
        // Totals of 5, 2 and 9 for rows 0, 1 and 2 give the order 1, 0, 2.
        axis->SetCellOrder(vl_UPlotSorter::SortedOrder(std::move(totals)));
    } catch (...) {
        // The natural order put in place above goes back as well.
        UndoIt();
        throw;
    }
}

// ---- vl_CSortRibbonsCommand

vl_CSortRibbonsCommand::vl_CSortRibbonsCommand(qel_MCommandOwner* target, vl_CGraph& graph)
    : qel_CCommand(target, kUndoSingleAction, true, true), mGraph(graph)
{
    SetUndoRedoNames(vl_CDragAxisCommand::kTextList, vl_CSortBarsCommand::kUndoItem, vl_CSortBarsCommand::kRedoItem);
    // Without a ribbon engine mOrder stays empty, and Swap then does nothing.
    if (const vl_CNominalAnalysisEngine* engine = RibbonEngine(mGraph))
        mOrder = SaveOrder(*engine);
}

vl_CBarChart* vl_CSortRibbonsCommand::FindRibbonChart(const vl_CGraph& graph)
{
    vl_CPlot* plot = graph.GetPlotAt(0);
    return plot != nullptr && plot->GetClassID() == kPlotKindRibbon ? dynamic_cast<vl_CBarChart*>(plot) : nullptr;
}

void vl_CSortRibbonsCommand::DoIt()
{
    vl_CBarChart* chart = FindRibbonChart(mGraph);
    auto* engine = chart != nullptr ? dynamic_cast<vl_CBreakdownAnalysisEngine*>(chart->GetAnalysisEngine()) : nullptr;
    if (engine == nullptr || RibbonEngine(mGraph) == nullptr)
        return;
    chart->ResetBarOrder();
    engine->Update();
    std::vector<vl_UPlotSorter::SValue> counts;
    for (int32_t row = 0; row < engine->GetRowCount(); ++row)
        counts.emplace_back(chart->GetRowCount(row), row);
    try {
        // Unlike the bars, the ribbons are reordered in the breakdown engine and no axis is
        // touched.
        engine->SetRowCategoryOrder(vl_UPlotSorter::SortedOrder(std::move(counts)));
    } catch (...) {
        UndoIt();
        throw;
    }
}

// Exchanges the engine's order with mOrder, so one method serves both directions. With A recorded
// and B shown, undo shows A and keeps B; redo shows B and keeps A.
void vl_CSortRibbonsCommand::Swap()
{
    vl_CNominalAnalysisEngine* engine = RibbonEngine(mGraph);
    if (engine == nullptr || mOrder.empty())
        return;
    std::vector<uint8_t> now = SaveOrder(*engine);
    try {
        ReadOrder(*engine, mOrder);
    } catch (...) {
        // A failed read may have changed part of the engine, so the order saved just before is
        // read back. mOrder still holds its old bytes, because it is replaced only after success.
        ReadOrder(*engine, now);
        throw;
    }
    mOrder = std::move(now);
}

// ---- vl_CBarChartMenuH

vl_CBarChartMenuH::vl_CBarChartMenuH(vl_CGraphFrame& frame) : qel_CMenuItemHandler(kSortBarsCommand), mFrame(frame) {}

bool vl_CBarChartMenuH::IsItemEnabled()
{
    const vl_CGraphContent* content = mFrame.GetGraphContent();
    if (content == nullptr)
        return false;
    const vl_CBarChart* chart = vl_CSortBarsCommand::FindBarChart(content->GetGraph());
    return (chart != nullptr && chart->CanSortBars()) ||
           vl_CSortRibbonsCommand::FindRibbonChart(content->GetGraph()) != nullptr;
}

bool vl_CBarChartMenuH::DoCommand(const qel_CMenuEvent&)
{
    vl_CGraphContent* content = mFrame.GetGraphContent();
    auto* component = dynamic_cast<vl_CGraphComponent*>(mFrame.GetComponent());
    if (content == nullptr || component == nullptr)
        return false;
    // The ribbon chart is looked for first; in every other case the bar command is made, whose
    // DoIt does nothing without a bar chart.
    if (vl_CSortRibbonsCommand::FindRibbonChart(content->GetGraph()) != nullptr)
        (new vl_CSortRibbonsCommand(component, content->GetGraph()))->Do(true);
    else
        (new vl_CSortBarsCommand(component, content->GetGraph()))->Do(true);
    return true;
}

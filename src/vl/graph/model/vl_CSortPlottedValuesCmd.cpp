/*
 * Sorts a category axis by evaluating one plotted formula in each cell and handing the values to
 * the sorter. The base command gets the axis index at construction, and DoIt finds the axis again
 * through the base. The base's undo also serves as the way back when an evaluation throws.
 */
#include "vl_CSortPlottedValuesCmd.h"

#include "vl_CAnalysisEngine.h"
#include "vl_CCellAxis.h"
#include "vl_CCoordinateSpace.h"
#include "vl_CDataElement.h"
#include "vl_CDescAnalysisEngine.h"
#include "vl_CDescPlot.h"
#include "vl_CExpressionList.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CGraph.h"
#include "vl_CPlottedFormulaExpression.h"
#include "vl_UPlotSorter.h"

#include <numeric>

namespace {

// The category axis shows the descriptive plot's role 1.
constexpr int32_t kCategoryRole = 1;

// The answer is -1 when the plot, its space or the axis for the role is missing.
int32_t CategoryAxisIndex(const vl_CGraph& graph)
{
    vl_CDescPlot* plot = vl_CSortPlottedValuesCmd::FindDescPlot(graph);
    vl_CCoordinateSpace* space = plot != nullptr ? plot->GetCoordinateSpace() : nullptr;
    const vl_CAxis* axis = space != nullptr ? space->GetAxisForRole(kCategoryRole) : nullptr;
    return axis != nullptr ? axis->GetAxisIndex() : -1;
}

} // namespace

vl_CSortPlottedValuesCmd::vl_CSortPlottedValuesCmd(qel_MCommandOwner* target, vl_CGraph& graph)
    : vl_CDragAxisCommand(target, &graph, CategoryAxisIndex(graph), kUndoItem, kRedoItem), mGraph(graph)
{
}

vl_CDescPlot* vl_CSortPlottedValuesCmd::FindDescPlot(const vl_CGraph& graph)
{
    return dynamic_cast<vl_CDescPlot*>(graph.GetPlotAt(1));
}

int32_t vl_CSortPlottedValuesCmd::FindSortFormula(const vl_CDescPlot& plot)
{
    const vl_CExpressionList* list = plot.GetExpressionList();
    const auto* selected =
        list != nullptr ? dynamic_cast<const vl_CPlottedFormulaExpression*>(list->GetSelected()) : nullptr;
    if (selected != nullptr && plot.GetFormulaKind(selected->GetFormulaIndex()) == kFormulaKeyPlottedValue)
        return selected->GetFormulaIndex();
    return plot.FindFirstFormulaOfKind(kFormulaKeyPlottedValue);
}

bool vl_CSortPlottedValuesCmd::CanSort(const vl_CGraph& graph)
{
    const vl_CDescPlot* plot = FindDescPlot(graph);
    if (plot == nullptr || plot->GetCategoryCount() < 2)
        return false;
    const vl_CExpressionList* list = plot->GetExpressionList();
    const auto* selected =
        list != nullptr ? dynamic_cast<const vl_CPlottedFormulaExpression*>(list->GetSelected()) : nullptr;
    // Stricter than FindSortFormula: with two plotted values and neither selected this is false,
    // although that method would still name the first.
    return plot->CountFormulasOfKind(kFormulaKeyPlottedValue) == 1 ||
           (selected != nullptr && plot->GetFormulaKind(selected->GetFormulaIndex()) == kFormulaKeyPlottedValue);
}

void vl_CSortPlottedValuesCmd::DoIt()
{
    vl_CDescPlot* plot = FindDescPlot(mGraph);
    auto* axis = dynamic_cast<vl_CCellAxis*>(FindAxis());
    vl_CDescAnalysisNode* node = plot != nullptr ? plot->GetDescNode() : nullptr;
    const int32_t index = plot != nullptr ? FindSortFormula(*plot) : -1;
    vl_CFormula* formula = index >= 0 ? plot->GetCompiledFormula(index) : nullptr;
    // Nothing has been touched up to here, so a missing part leaves the axis as it was.
    if (axis == nullptr || node == nullptr || formula == nullptr)
        return;
    const int32_t cells = axis->GetCellCount();
    std::vector<int32_t> natural(static_cast<size_t>(cells));
    std::iota(natural.begin(), natural.end(), 0);
    // One unit serves for all the cells, so that the numbers handed to the sorter can be compared.
    const uint16_t unit = plot->GetAnalysisEngine() != nullptr ? plot->GetAnalysisEngine()->GetAttributeUnit(0) : 0;
    try {
        // In the natural order each cell's position is its category.
        axis->SetCellOrder(natural);
        std::vector<vl_UPlotSorter::SValue> values;
        for (int32_t cell = 0; cell < cells; ++cell) {
            node->SetCell(cell);
            // The formula may still hold the value of the cell before, which would then be sorted
            // under this cell's number.
            formula->ClearCachedValues();
            vl_CDataElement result;
            formula->EvaluateTo(result, -1);
            // The cell number travels with its value, so that the sorted values give an order of
            // cells: 5, 2 and 9 in cells 0, 1 and 2 give the order 1, 0, 2.
            values.emplace_back(result.GetRealInUnit(unit), cell);
        }
        axis->SetCellOrder(vl_UPlotSorter::SortedOrder(std::move(values)));
    } catch (...) {
        // The natural order put in place above goes back as well.
        UndoIt();
        throw;
    }
}

/*
 * Delegates the whole grid of cells to a breakdown engine, which each cell call finds by a dynamic
 * cast from the plot's general engine. With an engine of another type, or none, the visit does
 * nothing and the queries give 0, -1 or null. Case values bypass the grid and come straight from
 * the engine's case data node.
 */
#include "vl_CBreakdownPlot.h"

#include "vl_CAxis.h"
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CCaseDataNode.h"
#include "vl_CDataElement.h"
#include "vl_COperandList.h"
#include "vl_MGraphDisplayOperands.h"

std::unique_ptr<vl_CPlot> vl_CBreakdownPlot::Create(const void* context)
{
    return std::make_unique<vl_CBreakdownPlot>(context, nullptr, nullptr);
}

std::unique_ptr<vl_CAnalysisEngine> vl_CBreakdownPlot::MakeAnalysisEngine()
{
    return std::make_unique<vl_CBreakdownAnalysisEngine>(GetContext());
}

void vl_CBreakdownPlot::DescribeCoordinateSpace(const vl_CAttributePlacement& /*placement*/,
                                                vl_CCoordinateSpaceDescrip& description)
{
    description.SetKind(0, kAxisKindCell);
    description.SetKind(1, kAxisKindCell);
}

bool vl_CBreakdownPlot::IsReady()
{
    // The base test runs first; the count is then read from the engine without a null check of its
    // own.
    return vl_CPlot::IsReady() && GetAnalysisEngine()->CountAssignedAttributes() > 1;
}

vl_CNominalAnalysisEngine* vl_CBreakdownPlot::GetSecondaryCategoryEngine() const
{
    const auto* engine = dynamic_cast<const vl_CBreakdownAnalysisEngine*>(GetAnalysisEngine());
    return engine != nullptr ? engine->GetCategoryEngine(2) : nullptr;
}

void vl_CBreakdownPlot::SetOperandList(vl_COperandList* list)
{
    vl_CPlot::SetOperandList(list);
    if (list != nullptr && GetGraphSpec() != nullptr)
        list->AddOperandIfMissing(GetGraphSpec()->GetPointSizeOperand());
}

int32_t vl_CBreakdownPlot::GetMaxCellCount()
{
    auto* engine = dynamic_cast<vl_CBreakdownAnalysisEngine*>(GetAnalysisEngine());
    if (engine == nullptr)
        return 0;
    // The update must come before the count is read, or the view would scale its dots by an
    // outdated grid.
    engine->Update();
    return engine->GetMaxCellCount();
}

void vl_CBreakdownPlot::DoToEachCell(vl_UBreakdown::vl_CDoToCellFunc& func)
{
    if (auto* engine = dynamic_cast<vl_CBreakdownAnalysisEngine*>(GetAnalysisEngine()))
        engine->DoToEachCell(func);
}

int32_t vl_CBreakdownPlot::FindCell(vl_UBreakdown::CTestCellFunc& test, int32_t& row, int32_t& column)
{
    // Both outputs are set before the engine is looked up, so the early return leaves them at -1
    // too. The layer of the match is dropped.
    row = -1;
    column = -1;
    auto* engine = dynamic_cast<vl_CBreakdownAnalysisEngine*>(GetAnalysisEngine());
    if (engine == nullptr)
        return -1;
    int32_t layer = -1;
    return engine->FindCell(test, row, column, layer);
}

void vl_CBreakdownPlot::GetCaseValues(int32_t caseIndex, vl_CDataElement& x, vl_CDataElement& y,
                                      vl_CDataElement& legend)
{
    vl_CAnalysisEngine* engine = GetAnalysisEngine();
    vl_CCaseDataNode* node = engine != nullptr ? engine->GetCaseDataNode() : nullptr;
    if (node == nullptr)
        return;
    struct SOut {
        int32_t role;
        vl_CDataElement* value;
    };
    // The order matters because roles 2 and 4 write to the same output. With both bound, role 2's
    // value is stored first and role 4's then overwrites it; with only role 2 bound, its value
    // stays.
    for (const SOut& out : {SOut{0, &x}, SOut{1, &y}, SOut{2, &legend}, SOut{4, &legend}}) {
        if (engine->GetAttributeCount(out.role) == 0)
            continue;
        vl_CAttributeReference reference;
        engine->GetAttribute(out.role, reference);
        if (!reference.IsNull())
            node->GetValue(caseIndex, reference, *out.value, 0);
    }
}

// vl_CBreakdownPlot: two categorical attributes against each other, a grid of cells of
// cases.
#pragma once

#include "vl_CPlot.h"

#include <cstdint>

class vl_CDataElement;
namespace vl_UBreakdown {
class vl_CDoToCellFunc;
class CTestCellFunc;
}

// One cell per pair of a horizontal (role 0, the engine's columns) and a vertical (role
// 1, rows) category, each holding the cases that have both; the breakdown engine holds
// the grid. The view scales the dots of every cell by the fullest cell. Layer 'plbd':
// empty. Main thread only.
class vl_CBreakdownPlot : public vl_CPlot {
public:
    static constexpr qel_FourCC kClassID = kPlotKindBreakdown;
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CBreakdownPlot, vl_CPlot>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using vl_CPlot::vl_CPlot;
    static std::unique_ptr<vl_CPlot> Create(const void* context);

    qel_FourCC GetClassID() const override { return kClassID; }
    // Categorical axes on roles 0 and 1.
    void DescribeCoordinateSpace(const vl_CAttributePlacement& placement, vl_CCoordinateSpaceDescrip& description) override;
    // The base test and more than one attribute.
    bool IsReady() override;
    // The engine's alternate column engine (selector 2).
    vl_CNominalAnalysisEngine* GetSecondaryCategoryEngine() const override;
    // The base operands and the point-size multiplier.
    void SetOperandList(vl_COperandList* list) override;
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;

    // The most cases in one cell of the first layer (the grid is brought up to date
    // first); 0 without an engine.
    int32_t GetMaxCellCount();
    // Every cell of the first layer, rows outer, with its row and column.
    void DoToEachCell(vl_UBreakdown::vl_CDoToCellFunc& func);
    // The first cell, row by row, column by column, layer by layer, that the test accepts:
    // its row and column and the value the test stored (each -1 when none).
    int32_t FindCell(vl_UBreakdown::CTestCellFunc& test, int32_t& row, int32_t& column);
    // The case's values of the attributes of roles 0, 1 and 2 (role 4's replaces the
    // legend value when it is bound); an output whose role holds no attribute is left.
    void GetCaseValues(int32_t caseIndex, vl_CDataElement& x, vl_CDataElement& y, vl_CDataElement& legend);

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};

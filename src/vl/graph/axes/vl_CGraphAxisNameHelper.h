// vl_CGraphAxisNameHelper: the names a graph gives the operands of its numeric axes.
#pragma once

#include "vl_CCellLinearAxis.h"
#include "vl_UResourceIDs.h"

#include <cstdint>

// Names Lower, Upper, AutoRescale and ReverseScale from four pairs of string list 714
// (name, then internal name) that start at a base item, for the axis indices the helper
// serves; other indices keep their names. The list: x items 1 to 8, y 9 to 16, residual
// 17 to 24, legend 25 to 32.
class vl_CGraphAxisNameHelper : public vl_CAxisOperandNameHelper {
public:
    static constexpr int16_t kNameList = vl_UResourceIDs::kGraphAxisNamesList;

    void NameOperands(int32_t axisIndex, vl_COperand& lower, vl_COperand& upper, vl_COperand& autoRescale,
                      vl_COperand& reverseScale) override;

protected:
    // The first item of the axis index's names; 0 for an index the helper does not serve.
    virtual int32_t GetBaseItem(int32_t axisIndex) const = 0;
};

// "xLower" ... on the horizontal axis, "yLower" ... on the vertical axis.
class vl_XYAxisNameHelper : public vl_CGraphAxisNameHelper {
protected:
    int32_t GetBaseItem(int32_t axisIndex) const override { return axisIndex == 0 ? 1 : axisIndex == 1 ? 9 : 0; }
};

// "residualLower" ... on the vertical axis of a residual graph.
class vl_CResidAxisNameHelper : public vl_CGraphAxisNameHelper {
protected:
    int32_t GetBaseItem(int32_t axisIndex) const override { return axisIndex == 1 ? 17 : 0; }
};

// "legendLower" ... on the legend axis.
class vl_CLegendAxisNameHelper : public vl_CGraphAxisNameHelper {
protected:
    int32_t GetBaseItem(int32_t axisIndex) const override { return axisIndex == 2 ? 25 : 0; }
};

// vl_CPercentilePlot and vl_CNormalQuantilePlot: each value of a numeric attribute against
// its plotting position within its cell, as a percentile or as a normal quantile.
#pragma once

#include "vl_CCellPlot.h"
#include "vl_MQuantileLineSource.h"

namespace vl_UAnalysis {
class CTestEachPairedValueFunc;
}

// The "Percentile Plot": within a cell of n values sorted ascending (equal values take
// consecutive ranks), the value of rank i sits at percentile 100 (i - 0.5) / n. The
// percent engine sorts and ranks; the plot picks numeric axes for both roles and labels
// role 1 "Percentile". A descriptive statistics plot goes beside it. Layer 'plpr': empty.
class vl_CPercentilePlot : public vl_CCellPlot {
public:
    static constexpr qel_FourCC kClassID = kPlotKindPercentile;
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CPercentilePlot, vl_CCellPlot>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using vl_CCellPlot::vl_CCellPlot;
    static std::unique_ptr<vl_CPlot> Create(const void* context);

    qel_FourCC GetClassID() const override { return kClassID; }
    void GetAxisLabel(int32_t role, qel_CString& text) override;
    void GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label) override;
    // Role 0: the engine's range of the values; any other role 0 to 100.
    void GetValueRange(int32_t role, double& minimum, double& maximum) override;
    void DescribeCoordinateSpace(const vl_CAttributePlacement& placement, vl_CCoordinateSpaceDescrip& description) override;
    // The base test, and the engine holds an attribute.
    bool IsReady() override;
    qel_FourCC GetCompanionPlotKind() const override { return kPlotKindDescriptive; }
    // The base's, then the point-size operand joins the list.
    void SetOperandList(vl_COperandList* list) override;
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;

    // The names of the role's attributes; for role 0 of stacked attributes, the stacked
    // attributes' names in stack order, joined by " : ".
    virtual void GetRoleAttributeNames(int32_t role, qel_CString& text);

    // Cell by cell, each value in rank order: (value, percentile, cell, category of the
    // case, case, selected).
    void DoToEachPercentilePoint(vl_UAnalysis::CDoToEachPairedValueFunc& func);
    // The case of the first point, in the same order, the test accepts; -1 when none.
    int32_t FindPercentilePoint(vl_UAnalysis::CTestEachPairedValueFunc& test);

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

protected:
    // Role 1 labelled with the item; other roles as the cell plot.
    void LabelRole(int32_t role, int32_t item, qel_CString& text);
    void LabelRole(int32_t role, int32_t item, vl_SStyledLabel& label);
};

// The "Normal Quantile Plot": the same positions as standard normal quantiles, with one
// quantile line per cell, shown by a quantile-line expression each (the line's parameters
// and label come from here). Layer 'plnq': empty.
class vl_CNormalQuantilePlot : public vl_CPercentilePlot, public vl_MQuantileLineSource {
public:
    static constexpr qel_FourCC kClassID = kPlotKindNormalQuantile;
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CNormalQuantilePlot, vl_CPercentilePlot>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using vl_CPercentilePlot::vl_CPercentilePlot;
    static std::unique_ptr<vl_CPlot> Create(const void* context);

    qel_FourCC GetClassID() const override { return kClassID; }
    void GetAxisLabel(int32_t role, qel_CString& text) override;
    void GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label) override;
    // Role 1: the smallest first and largest last quantile over the cells whose two end
    // quantiles are finite, widened by 1 each way when they (nearly) coincide, and -1 to 1
    // when no cell has values. Role 0 as the percentile plot; other roles untouched.
    void GetValueRange(int32_t role, double& minimum, double& maximum) override;

    // An axis whose role is not 0: "Normal Quantile (category)"; role 0 of stacked
    // attributes: the stacked attribute of the cell; otherwise the axis's attribute name.
    void GetQuantileLineLabel(int32_t axisIndex, int32_t cell, qel_CString& text) override;
    // Mean and sample standard deviation of the cell's values (NaN when there are too few),
    // computed in two passes.
    void GetQuantileLineParameters(int32_t cell, double& mean, double& standardDeviation) override;

    qel_MNotifier* GetLineNotifier() override { return this; }
    // The base's, then one quantile-line expression per cell of the engine, re-attached
    // when the list holds one for the cell, else made.
    void UpdateExpressions() override;

    // As the percentile plot's visits, with the normal quantile in place of the percentile.
    void DoToEachQuantilePoint(vl_UAnalysis::CDoToEachPairedValueFunc& func);
    int32_t FindQuantilePoint(vl_UAnalysis::CTestEachPairedValueFunc& test);

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};

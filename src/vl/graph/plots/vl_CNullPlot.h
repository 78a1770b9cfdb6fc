// vl_CNullPlot: the empty plot a graph shows before any attribute is placed on it.
#pragma once

#include "vl_CPlot.h"

// Asks for null axes, is always ready, and labels its horizontal axis "Drop an attribute
// here.". Its engine is a plain analysis engine. Also the plot that a stored plot of an
// unknown kind is read as. Layer 'plnl': empty.
class vl_CNullPlot : public vl_CPlot {
public:
    static constexpr qel_FourCC kClassID = kPlotKindNull;
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CNullPlot, vl_CPlot>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CNullPlot(const void* context, vl_MGraphDisplayOperands* display, vl_CExpressionList* expressions)
        : vl_CPlot(context, display, expressions)
    {
    }
    // A plot for the archiver: no display operands or expression list yet.
    static std::unique_ptr<vl_CPlot> Create(const void* context);

    qel_FourCC GetClassID() const override { return kClassID; }
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;
    void DescribeCoordinateSpace(const vl_CAttributePlacement& placement, vl_CCoordinateSpaceDescrip& description) override;
    bool IsReady() override { return true; }
    void GetAxisLabel(int32_t role, qel_CString& text) override;
    void GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label) override;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};

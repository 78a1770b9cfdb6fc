// vl_COrderedDotPlot: the "Line Plot", the values of a numeric attribute against their
// index within their cell.
#pragma once

#include "vl_CDotPlot.h"

// A dot plot whose other axis is numeric: the view gives the k-th finite value of a cell
// the index k and joins the dots of a cell in case order. Only the axes and the label and
// range of role 1 differ from the dot plot. Layer 'plod': empty.
class vl_COrderedDotPlot : public vl_CDotPlot {
public:
    static constexpr qel_FourCC kClassID = kPlotKindLine;
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_COrderedDotPlot, vl_CDotPlot>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using vl_CDotPlot::vl_CDotPlot;
    // A plot for the archiver: no display operands or expression list yet.
    static std::unique_ptr<vl_CPlot> Create(const void* context);

    qel_FourCC GetClassID() const override { return kClassID; }
    // Role 1 reads "Index" whatever the attributes; other roles as the base.
    void GetAxisLabel(int32_t role, qel_CString& text) override;
    void GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label) override;
    // Role 1: 1 to the largest number of cases in a cell (1 to 0 without cases); other
    // roles the engine's range.
    void GetValueRange(int32_t role, double& minimum, double& maximum) override;
    // The cell plot's description with both roles numeric.
    void DescribeCoordinateSpace(const vl_CAttributePlacement& placement, vl_CCoordinateSpaceDescrip& description) override;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};

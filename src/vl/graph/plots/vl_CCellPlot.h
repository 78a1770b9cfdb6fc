// vl_CCellPlot: the base of the plots that split the cases into cells by the categories on
// their axes.
#pragma once

#include "vl_CPlot.h"

#include <cstdint>

namespace vl_UAnalysis {
class CDoToEachValueFunc;
class CDoToEachPairedValueFunc;
}
namespace vl_UNominal {
class CDoToEachCategoryFunc;
class CTestCategoryFunc;
}

// Adds to the plot base the split into cells (the cell engine's primary and legend
// category engines, handed in by the graph), the fitting of axes to the values, the
// primary attribute filled into the empty placeholders of compiled plotted formulas, and
// the visits through which plot views draw values, cells and cases. Abstract: each kind
// gives its class id and makes an engine of the cell family. Layer 'Pcel': empty.
class vl_CCellPlot : public vl_CPlot {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Pcel");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CCellPlot, vl_CPlot>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // Called for each case DoToEachCase hands over; true stops the visit.
    class CDoToEachCaseFunc {
    public:
        virtual ~CDoToEachCaseFunc() = default;
        virtual bool operator()(double value, int32_t cell, int32_t caseIndex, bool selected) = 0;
    };

    using vl_CPlot::vl_CPlot;

    // The base answer, else the axis's plain label.
    void GetAxisAttributeName(int32_t axisIndex, qel_CString& text) override;
    // The engine's range of the role; min stays above max without values.
    void GetValueRange(int32_t role, double& minimum, double& maximum) override;
    vl_CFormula* GetCompiledFormulaAt(int32_t index) override;
    vl_CFormula* GetCompiledFormulaOfKind(qel_FourCC kind, int32_t index, bool create) override;
    // Role 0 numeric (a cell linear axis), role 1 categorical; swapped when the vertical
    // place's first attribute is numeric.
    void DescribeCoordinateSpace(const vl_CAttributePlacement& placement, vl_CCoordinateSpaceDescrip& description) override;
    vl_CNominalAnalysisEngine* GetSecondaryCategoryEngine() const override;
    // Fits the axis of the index to the values of its role.
    void RescaleAxis(int32_t axisIndex, bool replace, bool overrideLock) override;
    // The primary (numeric) axis takes further attributes, but not as categorical ones.
    bool CanAddAttributeOnAxis(int32_t axisIndex) override;
    bool CanAddAttributeOnAxisAs(int32_t axisIndex, int32_t categoricalHint) override;

    // The engine's visits; nothing without a univariate-family engine.
    virtual void DoToEachValue(vl_UAnalysis::CDoToEachValueFunc& func);
    virtual void DoToEachValueWithLegend(vl_UAnalysis::CDoToEachPairedValueFunc& func);
    virtual void DoToEachCell(vl_UNominal::CDoToEachCategoryFunc& func);
    // -1 for the plain cell engines.
    virtual int32_t FindCategoryCell(vl_UNominal::CTestCategoryFunc& test);

    // Each case with a finite value of the first role-0 attribute (in its own unit), a
    // cell and a legend category, in the node's order; answers the case where the functor
    // stopped, or -1. Nothing without an active node.
    int32_t DoToEachCase(CDoToEachCaseFunc& func);
    void ResetCategoryOrder();
    // 0 without a primary category engine.
    int32_t GetCategoryCount() const;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

private:
    // Puts the primary attribute's name into the compiled formula's empty placeholders.
    void FillPrimaryAttribute(vl_CFormula* compiled) const;
};

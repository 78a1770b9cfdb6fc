// vl_CDescPlot: the descriptive statistics plot kept beside univariate plots.
#pragma once

#include "vl_CCellPlot.h"

class vl_CDescAnalysisNode;

// Codes of the descriptive statistics plot: the movable line or the squares were shown or
// hidden.
inline constexpr qel_FourCC kNotifyMovableLineShown = qel_FourChar("Dmot");
inline constexpr qel_FourCC kNotifySquaresShown = qel_FourChar("Dsqt");

// Test-region formula kinds hypothesis-test graphs keep beside the plotted formulas.
inline constexpr qel_FourCC kFormulaKeyLowerBound = qel_FourChar("vlwr");
inline constexpr qel_FourCC kFormulaKeyUpperBound = qel_FourChar("vupr");
inline constexpr qel_FourCC kFormulaKeyShadeBelow = qel_FourChar("bsbl");
inline constexpr qel_FourCC kFormulaKeyShadeBetween = qel_FourChar("bsmd");
inline constexpr qel_FourCC kFormulaKeyShadeAbove = qel_FourChar("bsav");

// Carries what the user adds over the main plot: plotted values and functions evaluated
// over the cases of each cell (through a descriptive analysis node the plot owns, made on
// first need), a movable line at a value of the numeric axis with the squares of the
// deviations from it, and the regions hypothesis-test graphs shade. Its engine is the
// descriptive engine, which keeps the movable value.
//
// Layer 'plds': showMovableLine, a reserved 0, showSquares, a reserved 0 (one byte each).
class vl_CDescPlot : public vl_CCellPlot {
public:
    static constexpr qel_FourCC kClassID = kPlotKindDescriptive;
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CDescPlot, vl_CCellPlot>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CDescPlot(const void* context, vl_MGraphDisplayOperands* display, vl_CExpressionList* expressions);
    ~vl_CDescPlot() override;
    // A plot for the archiver: no display operands or expression list yet.
    static std::unique_ptr<vl_CPlot> Create(const void* context);

    qel_FourCC GetClassID() const override { return kClassID; }
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;
    // The base's, then EnsureMovableValueExpression.
    void AttachAnalysisEngine() override;
    void UpdateExpressions() override;
    // The plain labels of the axes of roles 0 and 1; untouched without a coordinate space.
    void GetAxisAttributeNames(qel_CString& xText, qel_CString& yText) override;
    // "Plot Value", "Plot Function", "Add Movable Line", a separator, "Show Squares",
    // "Sort By Plotted Value"; not the base item.
    void InstallMenuItems(vl_MPlotMenuInstaller& installer) override;
    bool HasTestRegions() const override { return true; }
    // Every 'bsbl' formula present becomes "false"; then 'PLch'.
    void ClearTestRegions() override;
    // A plotted function is labelled by the vertical axis.
    void GetFormulaValueLabel(int16_t index, qel_CString& text) const override;
    // Role 0 only, a cell linear axis.
    void DescribeCoordinateSpace(const vl_CAttributePlacement& placement, vl_CCoordinateSpaceDescrip& description) override;
    // With an attribute, a formula or the movable line shown.
    bool IsReady() override;
    // Over the descriptive node (the cases of one cell at a time) with the graph's
    // operands; the base namespace without a node.
    std::unique_ptr<vl_CNamespace> MakeNamespace() override;
    // The main plot labels the axes.
    void UpdateAxisLabel(qel_CNotification& /*notification*/) override {}
    // The numeric axis grows to hold every plotted value of every cell (a value beyond
    // its ends would draw no line); values that are not finite count for nothing.
    void WidenAxesToFormulas(bool overrideLock) override;
    // The smallest and largest plotted value over the cells, in the unit of the numeric
    // attribute; false when no plotted value has a finite value.
    bool GetPlottedValueRange(double& minimum, double& maximum);
    virtual bool SupportsPlottedFunctions() { return BothAxesNumeric(); }

    bool ShowsMovableLine() const { return mShowMovableLine; }
    bool ShowsSquares() const { return mShowSquares; }
    // 'Dsqt' when it changes.
    void SetShowSquares(bool show);
    // 'Dmot' when it changes. Shown near or beyond an end of the numeric axis (within a
    // twentieth of its span), the movable value moves to the middle.
    void SetShowMovableLine(bool show);
    double GetMovableValue() const;
    // The sums of (x - v) and (x - v)^2 about the movable value v; both 0 without an
    // active node.
    void GetSquares(double& sum, double& sumOfSquares) const;
    // Axes for roles 0 and 1, both numeric.
    bool BothAxesNumeric() const;
    // Made on first call; null without a descriptive engine.
    vl_CDescAnalysisNode* GetDescNode();
    // With an expression list: re-attaches its movable value expression and marks it in
    // use, or adds one.
    void EnsureMovableValueExpression();

    int32_t GetLayerSize() const { return 4; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    // The descriptive node belongs to the engine that goes.
    void EngineChanging() override;

private:
    bool mShowMovableLine = false;
    bool mShowSquares = false;
    std::unique_ptr<vl_CDescAnalysisNode> mDescNode;
};

// vl_CBarChart and vl_CRibbonChart: bars and ribbons over the categories of a breakdown.
#pragma once

#include "vl_CCellPlot.h"

#include <cstdint>
#include <memory>

class qel_CIndexSet;
class vl_CBreakdownAnalysisEngine;
class vl_CPlotBarFormatter;
namespace vl_UBreakdown {
class vl_CDoToMinorCellFunc;
class vl_CDoToRowFunc;
class vl_CTestRowFunc;
class CTestCellFunc;
}

// One bar per category of the bar axis (role 1, the breakdown's rows), split into stacked
// segments by the categories that divide the value axis (role 0) or, without one, by the
// legend (role 2, the breakdown's columns either way); a second attribute on the bar axis
// (role 3) gives the layers. A bar's length is the number of its cases or, when the user
// gives a bar formula, that formula's value over the cases of the bar. The breakdown
// engine owns the grid and evaluates the formula per cell; the plot keeps the formula as
// its one plotted formula (kind 'bcfn') and hands it to the engine as cell formula 0.
//
// Owns its bar formatter. Sends 'PLch' when the formatter changes and 'FLfc' when the bar
// formula changes, besides what a plot sends. Main thread only.
//
// Layer 'plbc', 9 bytes: the bar factor (double), then 1 when the bar formula is the
// count and 0 otherwise (written for other readers; ignored on reading).
class vl_CBarChart : public vl_CCellPlot {
public:
    static constexpr qel_FourCC kClassID = kPlotKindBarChart;
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CBarChart, vl_CCellPlot>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    static std::unique_ptr<vl_CPlot> Create(const void* context);

    // The text every empty bar formula becomes.
    static constexpr const char* kCountFormulaText = "count()";

    vl_CBarChart(const void* context, vl_MGraphDisplayOperands* display, vl_CExpressionList* expressions);
    ~vl_CBarChart() override;

    qel_FourCC GetClassID() const override { return kClassID; }
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;
    // The base's, then the bar formula is made sure of.
    void AttachAnalysisEngine() override;
    void RebindFormulas() override;
    // An empty formula becomes "count()"; formula 0 is also the engine's cell formula.
    void SetFormula(int16_t index, const vl_CFormula& source, bool removeEmpty) override;
    // A bar chart has one formula: inserting replaces it.
    void InsertFormula(int16_t position, const vl_CFormula& source) override;
    void GetAxisAttribute(int32_t axisIndex, vl_CAttributeReference& reference) override;
    // The value axis (role 0): "Frequency of <names>" ("Frequency" for hidden names) while
    // the bars count, else the unit of the bar formula's values. Other roles: the names,
    // and " : " with the names of role 3 when it has any.
    void GetAxisLabel(int32_t role, qel_CString& text) override;
    void GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label) override;
    uint16_t GetAxisUnit(int32_t role) override;
    // The base item, then "Sort Bars" (9469).
    void InstallMenuItems(vl_MPlotMenuInstaller& installer) override;
    // Role 0 only. Counting: 0 to the fullest cell (two-way) or the longest bar. Another
    // formula: the range of the finite cell values, or of the running sums along each bar
    // unless two-way, always including 0.
    void GetValueRange(int32_t role, double& minimum, double& maximum) override;
    void SetCategoryEngine(int32_t role, vl_CNominalAnalysisEngine* engine) override;
    vl_CNominalAnalysisEngine* GetSecondaryCategoryEngine() const override;
    // The base test and at least one attribute.
    bool IsReady() override;
    // The breakdown engine's namespace (its cell operands resolve in it).
    std::unique_ptr<vl_CNamespace> MakeNamespace() override;
    // Role 0 a cell linear axis, role 1 a cell axis; see the .cpp for the swap.
    void DescribeCoordinateSpace(const vl_CAttributePlacement& placement, vl_CCoordinateSpaceDescrip& description) override;
    // The bar axis takes a second (categorical) attribute while role 3 is empty.
    bool CanAddAttributeOnAxis(int32_t axisIndex) override;
    bool CanAddAttributeOnAxisAs(int32_t axisIndex, int32_t categoricalHint) override;
    bool ShouldAcceptAttributeOnAxis(int32_t axisIndex, bool numeric, const vl_CAttributeReference& ref) override;
    // A categorical attribute dropped on the bar axis while it holds a second attribute
    // either swaps the two (when it is one of them) or becomes the second; one dropped on
    // the value axis while a legend is there takes the legend's place. False otherwise.
    bool PlaceDroppedAttribute(int32_t axisIndex, int32_t addMode, bool numeric, const vl_CAttributeReference& ref,
                               vl_CAttributePlacement& placement) override;
    // Two-way charts are written as a breakdown plot first, for readers without bar charts.
    int32_t GetSubstituteSize() const override;
    bool WriteSubstitute(qel_CWriteStream& stream) const override;

    // A bar chart's single formula always counts as selected.
    virtual bool IsNothingSelected() const { return false; }
    // Nothing unless the engine's node reaches a case source.
    virtual void SelectCellCases(int32_t row, int32_t column, int32_t layer);
    virtual void DeselectCellCases(int32_t row, int32_t column, int32_t layer);
    virtual void ToggleCellCases(int32_t row, int32_t column, int32_t layer);
    // Adds the cell's case indices to the set; answers the cell's count.
    virtual int32_t AddCellCasesTo(int32_t row, int32_t column, int32_t layer, qel_CIndexSet& set);

    // Counts (row -1 or column -1 read as 0; 0 outside the grid or without an engine).
    int32_t GetCellCount(int32_t row, int32_t column, int32_t layer);
    int32_t GetBarCount(int32_t row, int32_t layer);
    int32_t GetRowCount(int32_t row);
    int32_t GetTotalCount();
    // The bar formula's value of the cell; the missing value without an engine.
    double GetCellValue(int32_t row, int32_t column, int32_t layer);
    int32_t FindCell(vl_UBreakdown::CTestCellFunc& test, int32_t& row, int32_t& column, int32_t& layer);
    void DoToEachMinorCell(vl_UBreakdown::vl_CDoToMinorCellFunc& func);
    void DoToEachRow(vl_UBreakdown::vl_CDoToRowFunc& func);
    void GetCellNames(int32_t row, int32_t column, int32_t layer, qel_CString& rowName, qel_CString& columnName,
                      qel_CString& layerName);
    void ResetBarOrder();
    // No bar formula yet, or the formula is the count.
    bool IsCountFormula() const;
    // Gives the plot and the engine the count formula when the plot has no formula, and
    // hands an existing formula to the engine.
    void EnsureBarFormula();
    // The description template of the cell (string list 1474).
    void GetDescriptionTemplate(int32_t row, int32_t column, int32_t layer, qel_CString& text);
    // Replaces the templates used while the bars are not the count.
    void SetDescriptionTemplates(int16_t list, int16_t indexOne, int16_t indexMany);
    // Takes ownership; sends 'PLch'.
    void SetBarFormatter(std::unique_ptr<vl_CPlotBarFormatter> formatter);
    vl_CPlotBarFormatter* GetBarFormatter() const;
    double GetBarFactor() const { return mBarFactor; }
    void SetBarFactor(double factor) { mBarFactor = factor; }
    // Exactly one attribute on each of roles 0 and 1.
    bool TwoWay() const;
    bool CanSortBars() const;

    int32_t GetLayerSize() const { return 9; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    vl_CBreakdownAnalysisEngine* GetBreakdownEngine() const;
    // Gives the categorical axis of the role the engine and, when given, the nominal engine.
    void GiveAxisTheEngine(int32_t role, vl_CNominalAnalysisEngine* nominal);

private:
    // The engine's cell formula 0 takes the text of the plot's formula 0.
    void PassFormulaToEngine();

    double mBarFactor = 1.0;
    mutable qel_CString mDefaultFormulaText;
    std::unique_ptr<vl_CPlotBarFormatter> mFormatter;
    int16_t mCountTextList = 1474;
    int16_t mCountTextOne = 11;
    int16_t mCountTextMany = 10;
    int16_t mValueTextList = 1474;
    int16_t mValueTextOne = 13;
    int16_t mValueTextMany = 12;
};

// The same breakdown drawn as ribbons of percentages (0 to 100) along a proportional axis;
// its bar formula has no expression. Layer 'plrb': empty.
class vl_CRibbonChart : public vl_CBarChart {
public:
    static constexpr qel_FourCC kClassID = kPlotKindRibbon;
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CRibbonChart, vl_CBarChart>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    static std::unique_ptr<vl_CPlot> Create(const void* context);

    using vl_CBarChart::vl_CBarChart;

    qel_FourCC GetClassID() const override { return kClassID; }
    // The plot base's labels, not the bar chart's.
    void GetAxisLabel(int32_t role, qel_CString& text) override;
    void GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label) override;
    // Role 1: 0 to 100; other roles are left.
    void GetValueRange(int32_t role, double& minimum, double& maximum) override;
    // Role 0 a cell axis, role 1 a proportional axis; swapped for one horizontal attribute.
    void DescribeCoordinateSpace(const vl_CAttributePlacement& placement, vl_CCoordinateSpaceDescrip& description) override;
    void EnsureExpressionFor(int32_t index) override;
    bool CanAddAttributeOnAxis(int32_t /*axisIndex*/) override { return false; }
    bool ShouldAcceptAttributeOnAxis(int32_t, bool, const vl_CAttributeReference&) override { return false; }
    void SetCategoryEngine(int32_t role, vl_CNominalAnalysisEngine* engine) override;
    void RebindFormulas() override;

    // The bar formula's value over every case.
    double GetOverallValue();
    bool FindRow(vl_UBreakdown::vl_CTestRowFunc& test);

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

private:
    // The value axis groups its cells when the legend splits the ribbons.
    void UpdateGroupOption();
};

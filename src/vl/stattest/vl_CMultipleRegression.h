// vl_CMultipleRegression: the linear model of one response on any number of predictors,
// with its coefficient grid, equations and display flags.
#pragma once

#include "vl_CPlotSpec.h"
#include "vl_CStatTest.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class vl_CBarChart;
class vl_CCollection;
class vl_CGraphLayout;
class vl_CMultipleRegression;
class vl_CDataElement;
class vl_CFormula;
class vl_CMultivariateAE;
class qel_CPropertyList;

// One result of the fit that a named operand of the model shows: the operand (owned), the
// placeholder of the result templates it fills (-1 for none) and the engine's model
// result (vl_CMultivariateAE::EModelStatistic) that sets it.
class vl_CRegressionOperandOwner {
public:
    vl_CRegressionOperandOwner(std::unique_ptr<vl_COperand> operand, int32_t placeholder, int32_t modelResult);
    ~vl_CRegressionOperandOwner();
    vl_CRegressionOperandOwner(const vl_CRegressionOperandOwner&) = delete;
    vl_CRegressionOperandOwner& operator=(const vl_CRegressionOperandOwner&) = delete;

    vl_COperand& GetOperand() const { return *mOperand; }
    int32_t GetPlaceholder() const { return mPlaceholder; }
    int32_t GetModelResult() const { return mModelResult; }
    // The operand takes the engine's result, notifying when it changes; without an engine
    // the result is the empty value.
    void UpdateFromEngine(vl_CMultivariateAE* engine);

private:
    std::unique_ptr<vl_COperand> mOperand;
    int32_t mPlaceholder;
    int32_t mModelResult;
};

// The fills of the sequential contributions chart: each predictor's ribbon in the colour
// of its place (bar index j for predictor j), the "Residual" ribbon after them white with a
// one-point black outline. Borrows the model, which owns the chart and so outlives it.
class CRegressionBarFormatter : public vl_CPlotSpec::CBarCellFormatter {
public:
    explicit CRegressionBarFormatter(const vl_CMultipleRegression& model);
    vl_SPaint GetBarPaint(int32_t cellIndex, int32_t rowIndex) const override;
    qel_CPen GetBarPen(int32_t cellIndex, int32_t rowIndex) const override;

private:
    bool IsResidual(int32_t bar) const;
    const vl_CMultipleRegression& mModel;
};

// The test object's "Multiple Regression" (kind 2): the response is engine role 1 (the
// only row of the attribute panel), the predictors engine role 0 in their order (dropped
// on the model's tables); the fitting is the multivariate engine's (minimum-norm
// coefficients for collinear predictors, sequential sums of squares in predictor order,
// adjusted R-squared never below 0).
//
// Owns four result operands ("df", "sampleStdDev", "RSquared", "adjustedRSquared", each
// -1 until computed) and the coefficient grid: one row per coefficient (row 0 the
// constant, row i predictor i) and seven columns with the engine's coefficient results
// 0, 1, 3, 5, 6, 15, 16 (coefficient, standard error, t, its P-value, the R-squared
// change, the sequential P-value and the sequential R-squared change). Grid operands are
// named "<row label>_<column heading>" made a legal identifier (Constant_Coefficient,
// height_Std_Error); the test's operand list (which does not own its operands) holds the
// live ones, the first of each name: columns 5 and 6 share their names with columns 3 and
// 4 and stay off the list.
//
// The full equation (15 digits) and the display equation (4 digits) are formulas of the
// fit's right-hand side, rebuilt after each computation.
//
// Sends 'MRlc' when a display flag changes and 'MRec' when the results were rebuilt, with
// what the base sends. Main thread only.
//
// Layer 'MlRg', 3 bytes: chart hidden, ANOVA hidden, predictors shown in the ANOVA table.
// A shorter layer leaves the flags it lacks 0.
class vl_CMultipleRegression : public vl_CStatTest {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MlRg");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CMultipleRegression, vl_CStatTest>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    static constexpr qel_FourCC kNotifyLayoutChanged = qel_FourChar("MRlc");
    static constexpr qel_FourCC kNotifyResultsChanged = qel_FourChar("MRec");
    // The grid's columns and the engine's coefficient results they hold.
    static constexpr int32_t kGridColumns = 7;
    static constexpr int32_t kGridKinds[kGridColumns] = {0, 1, 3, 5, 6, 15, 16};

    vl_CMultipleRegression();
    ~vl_CMultipleRegression() override;

    qel_FourCC GetClassID() const override { return kClassID; }
    // 'Tanc' (an attribute was renamed: the row labels and operand names follow) besides
    // the base's codes.
    bool IsDataChangeCode(uint32_t code) const override;
    int32_t GetMenuNameIndex() const override { return 23; }
    int32_t GetRoleCount() const override { return 2; }
    // Role 0 takes any number of predictors.
    int32_t GetRoleCapacity(int32_t role) const override;
    // "Predictor attributes" (list 857 item 10) and "Response attribute" (item 9); other
    // roles leave the item as it is.
    void GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const override;
    // The panel's rows against the engine's roles: row i shows engine role i + 1.
    static int32_t MapRoleToEngine(int32_t role) { return role + 1; }
    static int32_t MapEngineToRole(int32_t role) { return role - 1; }
    // The panel shows the response alone: the predictors are dropped on the tables.
    int32_t GetPanelRowCount() const override { return MapEngineToRole(GetRoleCount()); }
    int32_t GetRoleOfPanelRow(int32_t row) const override { return MapRoleToEngine(row); }
    int32_t GetPanelRowOfRole(int32_t role) const override { return MapEngineToRole(role); }
    // A separator, then "Hide Sequential Contributions Chart" (10988), "Hide ANOVA Table"
    // (10989) and "Show Predictors In ANOVA Table" (10990), list 845 items 9, 11 and 12.
    void AddMenuItems(qel_CMenu& menu) const override;
    bool IsWrittenFirst() const override { return false; }
    // 0 with data and a bound response; else 1.
    int32_t GetIncompleteReason() const override;
    int32_t GetHintTextID() const override { return 13358; }
    // Predictors (role 0) are inserted at the index, a negative index or one past the end
    // appending; one already present moves there. Other roles as the base.
    void SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t categorical,
                      int32_t index) override;
    // The object's local attributes gain the predicted value, the residual and the
    // standardized residual of each case ("_<response>_Predicted_", "_<response>_Residual_",
    // "_<response>_StdResidual_"; flags 0x13, made by the test), defined by formulas that
    // each computation rewrites. Without a shared model or its local attributes nothing
    // is added.
    void SetSharedModel(vl_CStatSharedModel* shared) override;
    // Removes every local attribute a test made (flag 0x10).
    void ReleaseTestAttributes() override;
    // ReleaseTestAttributes, then the three attributes afresh; true when they were added.
    bool ReattachSharedModel() override;
    // The derived attribute of the index (0 predicted, 1 residual, 2 standardized
    // residual); unbound before they exist.
    const vl_CAttributeReference& GetDerivedAttribute(int32_t index) const;
    // The cases of the results: one per predictor, then the residual, each with its
    // "Sequential Contributions" label and "_DeltaVariance_" share of the variance. Their
    // case selection is the selection of predictor rows in both tables; the model keeps
    // it in step with the predictors selected in the shared model's role 0 (the residual
    // case never stays selected).
    vl_CCollection& GetResultsNode() const;
    const vl_CAttributeReference& GetContributionsAttribute() const;
    const vl_CAttributeReference& GetDeltaVarianceAttribute() const;
    // 'Tslc' from the results and 'SMsc' from the shared model: the selections follow
    // each other; then the base's.
    void ReceiveNotification(qel_CNotification& notification) override;
    // Unless the drop extends a selection (a later attribute of one drop), the results
    // selection is cleared; then the cases of the reference's name are selected.
    void AttributeAssigned(const vl_CAttributeReference& reference, int32_t role, int32_t index,
                           int32_t order) override;
    // The base's, then RebuildStructure (attributes or data changed).
    void UpdateNuggetEditability() override;

    // The engine's predictor count; 0 without an engine.
    int32_t GetPredictorCount() const;
    vl_CMultivariateAE* GetEngine() const;
    // The grid's rows (coefficients) and the operand at (row, column); asserted in range.
    int32_t GetGridRowCount() const;
    vl_COperand& GetGridOperand(int32_t row, int32_t column) const;
    vl_COperand& GetResultOperand(int32_t index) const;
    vl_CFormula& GetFullEquation() const;
    vl_CFormula& GetDisplayEquation() const;
    // The "Sequential Contributions" chart: a ribbon chart over the results, one ribbon
    // per predictor and one for the residual, each as long as its "_DeltaVariance_"
    // (its sequential share of the variance); its bars take CRegressionBarFormatter's
    // fills and describe themselves with list 1474 item 19. The layout is made on first
    // use and lives as long as the model; the chart is null where no ribbon chart can be
    // made (plot kinds not registered).
    vl_CGraphLayout& GetChartLayout() const;
    vl_CBarChart* GetContributionsChart() const;

    bool IsChartHidden() const;
    bool IsAnovaHidden() const;
    bool ShowsPredictorsInAnova() const;
    // Each stores the flag and posts 'MRlc'; the predictors flag only when update is true.
    void SetChartHidden(bool hidden);
    void SetAnovaHidden(bool hidden);
    void SetShowPredictorsInAnova(bool shown, bool update);

    // The response's name when its reference is bound; else empty.
    qel_CString GetResponseName() const;
    // Row 2 "Constant", rows 3 to k + 2 the predictors' names, row k + 3 "Residual"; other
    // rows empty.
    qel_CString GetRowLabel(int32_t row) const;
    // The heading of a column of coefficient result `kind`: row 0 the upper word (verbose
    // only), row 1 the lower word when verbose, else the one-line heading that also names
    // the grid's operands. Empty for a kind without heading.
    static qel_CString GetColumnHeading(int32_t kind, int32_t row, bool verbose);
    // The number format (notation, digits) that the regression table shows column c + 1
    // (grid column c, c < 5) in, chosen from the column's largest magnitude at the last
    // computation.
    void GetColumnFormat(int32_t column, qel_FourCC& notation, int32_t& digits) const;

    // --- The cells of the two tables, as their layouts show them. Cells are (column, row)
    // from 0; rows 0 and 1 are headings.
    //
    // Regression table: k + 3 rows (4 without predictors) and 6 columns: the row label,
    // then grid columns 0 to 4.
    int32_t GetRegressionRowCount() const;
    // Empty without an engine. Headings in rows 0 and 1 ("Predictor" over the labels);
    // from row 2 the label in column 0 and the grid value in the column's number format,
    // except the constant's R-squared change, which is always empty.
    qel_CString GetRegressionCellText(int32_t column, int32_t row) const;
    // ANOVA table: source rows from row 2 (one per predictor when predictors are shown,
    // else one "Regression" row), then the residual and the total row; 7 columns: label,
    // DF, SS, MS, F, P, R-squared.
    int32_t GetAnovaSourceCount() const;
    int32_t GetAnovaRowCount() const { return GetAnovaSourceCount() + 4; }
    // The predictor's name when predictors are shown, else "Regression".
    qel_CString GetAnovaSourceLabel(int32_t source) const;
    // "Residual".
    static qel_CString GetAnovaErrorLabel();
    // The engine's results: the model's df, SS, MS, F, P and R-squared on the "Regression"
    // row (empty without predictors), each predictor's sequential df, SS, mean square, F,
    // P and R-squared change on its row, the residual's df, SS and MS, the total's df and
    // SS. Labels, headings and every other cell are empty.
    void GetAnovaCellValue(int32_t column, int32_t row, vl_CDataElement& out) const;

    // The grid sized to the engine's coefficients (new operands 0), the full equation's
    // namespace over the test's cases.
    void RebuildStructure();
    // Grid values, names and column formats; the live operands on the list; the equations.
    void UpdateResults();
    // The right-hand side of the fit as formula text, the coefficients formatted by the
    // property list, typed into the formula (empty without data). Coefficients that are
    // not finite numbers are left out; a predictor's coefficient of 1 or -1 shows as its
    // sign alone; an exponent is written with a capital E and no plus sign.
    void BuildEquationText(const qel_CPropertyList& format, vl_CFormula& formula);
    // The equation's text before it is typed: each coefficient followed by five caret
    // moves (character 11) out of the number.
    qel_CString MakeEquationText(const qel_CPropertyList& format) const;

    int32_t GetLayerSize() const { return 3; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;
    void Compute() override;
    // "R-Squared", "Adjusted R-Squared" and "Standard Deviation of the Error" (texts 13334
    // and 13335) with live nuggets on the result operands.
    void BuildVerboseText() override;
    void BuildTerseText() override;

private:
    static constexpr int16_t kChartTextList = vl_UResourceIDs::kReadoutList;
    static constexpr int16_t kChartTextItem = 19;
    // The chart layout over the results: a ribbon chart of "Sequential Contributions".
    void SetUpChart() const;
    void BuildText(qel_CTableControlText& text, int32_t textID);
    // Names and formulas of the derived attributes after a computation.
    void UpdateDerivedAttributes();
    // The name and the formula text of derived attribute i for the response y.
    qel_CString GetDerivedName(int32_t index, const qel_CString& y) const;
    qel_CString GetDerivedFormulaText(int32_t index, const qel_CString& y) const;
    bool AddDerivedAttributes();
    // The predictor of slot j of the engine's role 0.
    vl_CAttributeReference GetPredictor(int32_t j) const;
    void ResultsSelectionChanged();
    void SharedSelectionChanged();

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

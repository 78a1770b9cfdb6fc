// vl_CEstimateRegression: the simple regression model: the least-squares line of a
// response on a predictor, with a t interval for the slope and a prediction interval.
#pragma once

#include "qel_LNotifyingValue.h"
#include "vl_CStatEstimate.h"

struct vl_SBivariateStats;

// The results of a simple regression from the sums of its pairs; every field starts as
// the missing value.
struct vl_SSimpleRegression {
    double slope;
    double seSlope;
    double intercept;
    double correlation;
    double rSquared;
    double slopeHalfWidth;
    double predicted;
    double predictionHalfWidth;

    // Two pairs give the line, r and the prediction; three or more also the standard
    // error of the slope and, with the two-sided t critical value for n - 2 degrees of
    // freedom at the confidence level (percent), both half-widths. A constant predictor
    // gives the non-finite line the formulas give; a confidence outside 0 to 100 (100
    // excluded) makes both half-widths the domain error.
    static vl_SSimpleRegression Fit(const vl_SBivariateStats& sums, double x0, double confidence);
};

// Needs data: the predictor in role 0 and the response in role 1 of a bivariate engine
// (the attribute panel lists the response first). Of the base's operands only the sample
// count (the number of pairs) stays in use; the confidence level is kept off the list for
// the base's layer, the interval operands are dropped. Four notifying texts show the
// equation and r-squared: the intercept's size with the response unit, its sign, r-squared
// and its percentage, each set only when it changes. Main thread only.
//
// Layer 'LnRg': the confidence level of slope and prediction, then the predictor value
// (formula values); reading runs in a change batch.
class vl_CEstimateRegression : public vl_CStatEstimate {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("LnRg");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CEstimateRegression, vl_CStatEstimate>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CEstimateRegression();

    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetMenuNameIndex() const override { return 22; }
    int32_t GetRoleCount() const override { return 2; }
    // "Predictor attribute", "Response attribute" (list 857 items 8 and 9).
    void GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const override
    {
        list = 857;
        item = role == 0 ? 8 : 9;
    }
    // Listens to the confidence level and the predictor value.
    void WatchFormulaValues(qel_MReceiver& receiver) override;
    // 0 with data and both roles bound; else 1.
    int32_t GetIncompleteReason() const override;
    int32_t GetHintTextID() const override { return 13357; }
    // Swap roles 0 and 1.
    static int32_t MapRoleToEngine(int32_t role);
    // The response's row above the predictor's.
    int32_t GetRoleOfPanelRow(int32_t row) const override { return MapRoleToEngine(row); }
    int32_t GetPanelRowOfRole(int32_t role) const override { return MapRoleToEngine(role); }

    vl_COperand& GetSlopeConfidence() const { return *mSlopeConfidence; }
    vl_COperand& GetPredictorValue() const { return *mPredictorValue; }
    const qel_CString& GetInterceptText() const { return mInterceptText.Get(); }
    const qel_CString& GetInterceptSign() const { return mInterceptSign.Get(); }
    const qel_CString& GetRSquaredText() const { return mRSquaredText.Get(); }
    const qel_CString& GetPercentText() const { return mPercentText.Get(); }

    // Stores the fit of the sums into the operands and texts: the slope and its spread in
    // the response unit per predictor unit, the intercept, prediction and its half-width
    // in the response unit.
    void StoreFit(const vl_SBivariateStats& sums, uint16_t xUnit, uint16_t yUnit);
    // The equation's intercept texts: |intercept| with five significant digits (a whole
    // number in full), then a blank and the unit's name when it has one; the sign "-" or
    // "+". Both empty for an intercept that is not a finite number.
    static void FormatIntercept(double intercept, uint16_t yUnit, qel_CString& text, qel_CString& sign);

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;
    void Compute() override;
    // Texts 13350 and 13351 (from placeholder 3 on): the equation with the sign and the
    // intercept texts, r and the r-squared texts, the slope interval and the prediction
    // at the typed predictor value; the confidence level and the predictor value always
    // the user's, the names, count and r locked while data give them.
    void BuildVerboseText() override;
    void BuildTerseText() override;

private:
    vl_COperand* mPredictor = nullptr;
    vl_COperand* mResponse = nullptr;
    vl_COperand* mSlope = nullptr;
    vl_COperand* mSESlope = nullptr;
    vl_COperand* mIntercept = nullptr;
    vl_COperand* mCorrelation = nullptr;
    vl_COperand* mSlopeConfidence = nullptr;
    vl_COperand* mSlopeHalfWidth = nullptr;
    vl_COperand* mPredictorValue = nullptr;
    vl_COperand* mPredicted = nullptr;
    vl_COperand* mPredictionHalfWidth = nullptr;
    qel_LNotifyingValue<qel_CString> mInterceptText;
    qel_LNotifyingValue<qel_CString> mInterceptSign;
    qel_LNotifyingValue<qel_CString> mRSquaredText;
    qel_LNotifyingValue<qel_CString> mPercentText;
};

/*
 * Fits a least-squares line to paired data and shows its equation, r-squared, a slope interval and
 * a prediction interval in two texts. Compute collects the pair sums and units from the bivariate
 * engine and hands them to StoreFit, which calls the purely numeric Fit and spreads the results
 * over operands and notifying strings. The user supplies only the confidence level and the
 * predictor value, so these two alone are watched and stored in the layer; the rest is computed
 * again from the data.
 */
#include "vl_CEstimateRegression.h"

#include "qel_CNotifyingValueNugget.h"
#include "qel_CTableControlText.h"

#include "vl_CBivariateAE.h"
#include "vl_CFormulaValue.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CTextTemplate.h"
#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_SUnivariateStats.h"
#include "vl_UStatTestFunctions.h"

#include <cmath>
#include <cstdio>

// For the pairs (1,2), (2,3), (3,5), Sxx = 2 and Sxy = 3, so the slope is 1.5 and the intercept
// 3.333 - 2 * 1.5 = 0.333. The residual sum is 0.1667, s is 0.408 and the slope's standard error
// 0.289. At 95 percent with 1 degree of freedom t is 12.706, giving a slope half-width of 3.67; at
// x0 = 4 the prediction is 6.33 with half-width 9.47.
vl_SSimpleRegression vl_SSimpleRegression::Fit(const vl_SBivariateStats& sums, double x0, double confidence)
{
    // Both early returns rely on this: a field not reached stays the missing value instead of
    // holding garbage.
    vl_SSimpleRegression fit{kMissingReal, kMissingReal, kMissingReal, kMissingReal,
                             kMissingReal, kMissingReal, kMissingReal, kMissingReal};
    const int32_t n = sums.mX.mCount;
    if (n < 2)
        return fit;
    const double sxx = sums.mX.mSumSquaredDeviations;
    const double sxy = sums.mSumCrossProducts;
    fit.slope = sxy / sxx;
    fit.intercept = sums.mY.GetMean() - sums.mX.GetMean() * fit.slope;
    fit.correlation = sums.GetCorrelation();
    fit.rSquared = sums.GetRSquared();
    fit.predicted = fit.slope * x0 + fit.intercept;
    // Two pairs lie exactly on their line and leave n - 2 = 0 degrees of freedom, so the spread
    // below would divide by zero.
    if (n < 3)
        return fit;
    // Syy - b Sxy from the centred sums, never below 0.
    const double sse = sums.GetResidualSumSquares();
    const double s = std::sqrt(sse / (n - 2.0));
    fit.seSlope = s / std::sqrt(sxx);
    const double critical = vl_UStatTestFunctions::TQuantile(n - 2.0, confidence / 100.0);
    fit.slopeHalfWidth = critical * fit.seSlope;
    const double dx = x0 - sums.mX.GetMean();
    // The 1.0 inside the root is the scatter of a single new response; without it this would be
    // the narrower interval of the mean response. The dx term widens the interval as x0 moves away
    // from the predictor's mean.
    fit.predictionHalfWidth = critical * s * std::sqrt(1.0 / n + 1.0 + dx * dx / sxx);
    return fit;
}

namespace {

// Five significant digits without trailing zeros, as the equation and r-squared show
// them; a whole number in full.
qel_CString FiveDigits(double x)
{
    // Whole numbers take their own path because "%.5g" would show 1234567 as 1.2346e+06. The limit
    // of 1e15 keeps that path to at most 15 digits, well within the buffer; 0.9642857 takes the
    // other path and gives 0.96429.
    char buffer[64];
    if (std::floor(x) == x && std::fabs(x) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%.0f", x);
    else
        std::snprintf(buffer, sizeof buffer, "%.5g", x);
    return qel_CString(buffer);
}

} // namespace

vl_CEstimateRegression::vl_CEstimateRegression()
    : vl_CStatEstimate(kStatLinearModel), mInterceptText(kNotifyValueChanged, qel_CString()),
      mInterceptSign(kNotifyValueChanged, qel_CString()), mRSquaredText(kNotifyValueChanged, qel_CString()),
      mPercentText(kNotifyValueChanged, qel_CString())
{
    // The model has several intervals of its own, so the base's interval operands go before the
    // new ones are added.
    DropIntervalOperands();
    mPredictor = &AddOperand(MakeNamedStringOperand(4, "X", 5, true), true);
    mResponse = &AddOperand(MakeNamedStringOperand(5, "Y", 5, true), true);
    mSlope = &AddOperand(MakeNamedRealOperand(51, kMissingReal, 0, true), true);
    mSESlope = &AddOperand(MakeNamedRealOperand(52, kMissingReal, 2, true), true);
    mIntercept = &AddOperand(MakeNamedRealOperand(53, kMissingReal, 0, true), true);
    mCorrelation = &AddOperand(MakeNamedRealOperand(54, kMissingReal, 0, true), true);
    // Confidence and predictor value are formula values with usable defaults, 95 and 0, because
    // the user enters them; the results start as missing until StoreFit fills them.
    mSlopeConfidence = &AddOperand(MakeNamedFormulaValue(56, MakeTestNamespace(), 95.0, 3), true);
    mSlopeHalfWidth = &AddOperand(MakeNamedRealOperand(57, kMissingReal, 2, true), true);
    mPredictorValue = &AddOperand(MakeNamedFormulaValue(58, MakeTestNamespace(), 0.0, 2), true);
    mPredicted = &AddOperand(MakeNamedRealOperand(59, kMissingReal, 1, true), true);
    mPredictionHalfWidth = &AddOperand(MakeNamedRealOperand(61, kMissingReal, 2, true), true);
}

namespace {

// A live text of the fit (the equation's sign and intercept, the r-squared texts).
void PlaceFitText(vl_CTextTemplate& text, int32_t placeholder, qel_LNotifyingValue<qel_CString>& value)
{
    // The nugget is given the address of a member of the estimate, not a copy, so a later Set
    // reaches the text without building it again.
    text.PlaceNugget(placeholder, std::make_unique<qel_CNotifyingStringNugget>(&value, false));
}

} // namespace

void vl_CEstimateRegression::BuildVerboseText()
{
    // The place numbers belong to this template alone. Quantities that occur several times, such
    // as the slope at 5 and 14, get one nugget per place, all on the same operand.
    vl_CTextTemplate text(GetTemplateText(13350), GetVerboseTextAsIs());
    MakeOperandNugget(3, GetSampleCount(), text, true, false);
    for (const int32_t place : {4, 12, 20})
        MakeOperandNugget(place, *mResponse, text, true, false);
    for (const int32_t place : {5, 14})
        MakeOperandNugget(place, *mSlope, text, false, true);
    for (const int32_t place : {6, 13, 18})
        MakeOperandNugget(place, *mPredictor, text, true, false);
    PlaceFitText(text, 7, mInterceptSign);
    PlaceFitText(text, 8, mInterceptText);
    MakeOperandNugget(9, *mCorrelation, text, true, false);
    PlaceFitText(text, 10, mRSquaredText);
    PlaceFitText(text, 11, mPercentText);
    MakeOperandNugget(15, *mSlopeHalfWidth, text, false, true);
    // The last argument is false, unlike for the counts of a proportion: this input stays editable
    // even though the model always works from data.
    MakeInputNugget(16, *mSlopeConfidence, text, false);
    MakeOperandNugget(17, *mSESlope, text, false, true);
    MakeInputNugget(19, *mPredictorValue, text, false);
    MakeOperandNugget(21, *mPredicted, text, false, true);
    MakeOperandNugget(22, *mPredictionHalfWidth, text, false, true);
}

void vl_CEstimateRegression::BuildTerseText()
{
    // The short template numbers its places differently, with the confidence at 14 instead of 16,
    // and has no place for the percentage text.
    vl_CTextTemplate text(GetTemplateText(13351), GetTerseTextAsIs());
    MakeOperandNugget(3, GetSampleCount(), text, true, false);
    for (const int32_t place : {4, 17})
        MakeOperandNugget(place, *mResponse, text, true, false);
    for (const int32_t place : {5, 11})
        MakeOperandNugget(place, *mSlope, text, false, true);
    for (const int32_t place : {6, 15})
        MakeOperandNugget(place, *mPredictor, text, true, false);
    PlaceFitText(text, 7, mInterceptSign);
    PlaceFitText(text, 8, mInterceptText);
    MakeOperandNugget(9, *mCorrelation, text, true, false);
    PlaceFitText(text, 10, mRSquaredText);
    MakeOperandNugget(12, *mSlopeHalfWidth, text, false, true);
    MakeOperandNugget(13, *mSESlope, text, false, true);
    MakeInputNugget(14, *mSlopeConfidence, text, false);
    MakeInputNugget(16, *mPredictorValue, text, false);
    MakeOperandNugget(18, *mPredicted, text, false, true);
    MakeOperandNugget(19, *mPredictionHalfWidth, text, false, true);
}

void vl_CEstimateRegression::WatchFormulaValues(qel_MReceiver& receiver)
{
    // Only the two inputs are watched. The other operands are written by StoreFit itself, so
    // reacting to them would answer the estimate's own output.
    receiver.ListenTo(mSlopeConfidence, qel_FourChar("NSdc"));
    receiver.ListenTo(mPredictorValue, qel_FourChar("NSdc"));
}

int32_t vl_CEstimateRegression::GetIncompleteReason() const
{
    // The count of 2 rules out extra attributes, and the two role tests rule out both attributes
    // sitting in one role with the other empty.
    return HasData() && CountAssignedAttributes() == 2 && HasAttribute(0, 0) && HasAttribute(1, 0) ? 0 : 1;
}

int32_t vl_CEstimateRegression::MapRoleToEngine(int32_t role)
{
    // The swap is its own inverse, so one function serves both directions between panel row and
    // role: row 0 is role 1, and role 1 is row 0. Other values pass unchanged. Compute does not
    // use it; there, slot 0 is the predictor directly.
    return role == 0 ? 1 : (role == 1 ? 0 : role);
}

std::unique_ptr<vl_CAnalysisEngine> vl_CEstimateRegression::MakeAnalysisEngine()
{
    return std::make_unique<vl_CBivariateAE>(this);
}

void vl_CEstimateRegression::Compute()
{
    SetOperandToAttributeName(0, *mPredictor);
    SetOperandToAttributeName(1, *mResponse);
    vl_SBivariateStats sums;
    uint16_t xUnit = 0;
    uint16_t yUnit = 0;
    // Without a bivariate engine the sums keep their initial state and both units stay 0. StoreFit
    // runs all the same, so results of an earlier fit do not linger.
    if (auto* engine = dynamic_cast<vl_CBivariateAE*>(GetAnalysisEngine())) {
        engine->ComputeStats(sums);
        // Only the units are wanted from these calls; the statistics and the integer flag are
        // required arguments whose results are dropped.
        vl_SUnivariateStats ignored;
        bool allIntegers = true;
        engine->GetSlotStats(0, 0, ignored, xUnit, allIntegers);
        engine->GetSlotStats(1, 0, ignored, yUnit, allIntegers);
    }
    StoreFit(sums, xUnit, yUnit);
}

void vl_CEstimateRegression::StoreFit(const vl_SBivariateStats& sums, uint16_t xUnit, uint16_t yUnit)
{
    const double confidence = mSlopeConfidence->GetNumericValue();
    // The typed value is brought into the predictor's unit because Fit compares it with a mean in
    // that unit: 2 m against data in cm has to enter as 200.
    const double x0 = mPredictorValue->GetNumericValueInUnit(xUnit, true);
    const vl_SSimpleRegression fit = vl_SSimpleRegression::Fit(sums, x0, confidence);

    double factor = 1.0;
    uint16_t slopeUnit = 0;
    if (xUnit != 0 || yUnit != 0)
        slopeUnit = vl_CUnitRegistry::Instance().FindCompoundUnit(1.0, -1.0, yUnit, xUnit, factor);
    GetSampleCount().SetNumericValueWithUnit(sums.mX.mCount, 0);
    // Slope, standard error and half-width need the same factor, or the interval would no longer
    // fit its slope. Intercept and prediction are already in the response unit and are stored
    // unscaled.
    mSlope->SetNumericValueWithUnit(fit.slope * factor, slopeUnit);
    mSESlope->SetNumericValueWithUnit(fit.seSlope * factor, slopeUnit);
    mSlopeHalfWidth->SetNumericValueWithUnit(fit.slopeHalfWidth * factor, slopeUnit);
    mCorrelation->SetNumericValueWithUnit(fit.correlation, 0);
    mPredicted->SetNumericValueWithUnit(fit.predicted, yUnit);
    mIntercept->SetNumericValueWithUnit(fit.intercept, yUnit);
    mPredictionHalfWidth->SetNumericValueWithUnit(fit.predictionHalfWidth, yUnit);

    qel_CString interceptText;
    qel_CString interceptSign;
    // The strings are built completely in locals and then set, so a listener never sees a number
    // without its unit.
    FormatIntercept(fit.intercept, yUnit, interceptText, interceptSign);
    mInterceptText.Set(interceptText);
    mInterceptSign.Set(interceptSign);
    // Without a finite correlation there is no r-squared to show, and both texts are emptied so
    // that no old figure remains.
    if (std::isfinite(fit.correlation)) {
        mRSquaredText.Set(FiveDigits(fit.rSquared));
        mPercentText.Set(FiveDigits(100.0 * fit.rSquared));
    } else {
        mRSquaredText.Set(qel_CString());
        mPercentText.Set(qel_CString());
    }
    // The texts lay themselves out again around the new numbers.
    NotifyTexts(qel_FourChar("CTac"));
}

void vl_CEstimateRegression::FormatIntercept(double intercept, uint16_t yUnit, qel_CString& text, qel_CString& sign)
{
    // Cleared before the test, so a non-finite intercept leaves both outputs empty whatever the
    // caller passed in.
    text.clear();
    sign.clear();
    if (!std::isfinite(intercept))
        return;
    // The size is written without its sign because the template has a separate place for it: -3.25
    // gives "3.25" and "-", so the equation subtracts 3.25 instead of adding -3.25.
    text = FiveDigits(std::fabs(intercept));
    if (yUnit != 0) {
        const qel_CString& unitName = vl_CUnitRegistry::Instance().GetUnitRecord(yUnit).GetName(std::fabs(intercept));
        if (!unitName.empty()) {
            text.append(" ");
            text.append(unitName);
        }
    }
    // Zero counts as positive, and so does negative zero, whose minus fabs has already removed
    // from the number.
    sign.assign(intercept < 0.0 ? "-" : "+");
}

int32_t vl_CEstimateRegression::GetLayerSize() const
{
    // Has to match WriteLayer: two complete formula values and nothing of the fit.
    return mSlopeConfidence->GetStreamedSize() + mPredictorValue->GetStreamedSize();
}

void vl_CEstimateRegression::WriteLayer(qel_CWriteStream& stream) const
{
    // Confidence first, then predictor value. Both are formula values, so a reversed order in
    // ReadLayer could load them into each other without any sign of it.
    mSlopeConfidence->Write(stream);
    mPredictorValue->Write(stream);
}

void vl_CEstimateRegression::ReadLayer(qel_CReadStream& stream)
{
    // The batch opens before the first read, so both inputs change as one step and not as a new
    // confidence paired with an old predictor value.
    qel_CChangeBatchScope batch(this);
    mSlopeConfidence->Read(stream);
    mPredictorValue->Read(stream);
}

/*
 * Tests whether the slope of a simple regression line is zero, using the attributes in roles 0 and
 * 1. Compute gathers the paired sums and the units from the bivariate engine and hands them to
 * StoreFit, which fits the line and stores the operands and the intercept strings. Both texts are
 * built over those same values.
 */
#include "vl_CTestSlope.h"

#include "qel_CNotifyingValueNugget.h"
#include "qel_CTableControlText.h"
#include "vl_CBivariateAE.h"
#include "vl_CEstimateRegression.h"
#include "vl_COperand.h"
#include "vl_CTextTemplate.h"
#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_SUnivariateStats.h"

#include <cmath>

vl_CTestSlope::vl_CTestSlope()
    : mInterceptText(kNotifyValueChanged, qel_CString()), mInterceptSign(kNotifyValueChanged, qel_CString())
{
    mPredictor = &AddOperand(MakeNamedStringOperand(4, "X", 5, true), true);
    mResponse = &AddOperand(MakeNamedStringOperand(5, "Y", 5, true), true);
    mSampleCount = &AddOperand(MakeNamedRealOperand(8, kMissingReal, 3, true), true);
    mSlope = &AddOperand(MakeNamedRealOperand(51, kMissingReal, 0, true), true);
    mIntercept = &AddOperand(MakeNamedRealOperand(53, kMissingReal, 0, true), true);
}

int32_t vl_CTestSlope::GetIncompleteReason() const
{
    // The count alone is not enough: two attributes must be assigned and each role must have one
    // of them.
    return HasData() && CountAssignedAttributes() == 2 && HasAttribute(0, 0) && HasAttribute(1, 0) ? 0 : 1;
}

std::unique_ptr<vl_CAnalysisEngine> vl_CTestSlope::MakeAnalysisEngine()
{
    return std::make_unique<vl_CBivariateAE>(this);
}

void vl_CTestSlope::BuildVerboseText()
{
    vl_CTextTemplate text(GetTemplateText(13332), GetVerboseTextAsIs());
    PlaceEquation(text);
    MakeAlternativeNugget(9, text, false);
    MakeOperandNugget(10, GetTValue(), text, false, true, 4);
    MakeOperandNugget(11, GetDF(), text, false, true);
    MakeAlternativeNugget(12, text, true);
    MakePValueNugget(13, GetPValue(), text, false, true);
}

void vl_CTestSlope::BuildTerseText()
{
    vl_CTextTemplate text(GetTemplateText(13333), GetTerseTextAsIs());
    PlaceEquation(text);
    MakeAlternativeNugget(9, text, false);
    MakeOperandNugget(10, GetTValue(), text, false, true, 4);
    MakeOperandNugget(11, GetDF(), text, false, true);
    MakePValueNugget(12, GetPValue(), text, false, true);
}

// Shared by both texts, so places 3 to 8 must mean the same in templates 13332 and 13333; what
// differs between them starts at place 9.
void vl_CTestSlope::PlaceEquation(vl_CTextTemplate& text)
{
    MakeOperandNugget(3, *mSampleCount, text, true, false);
    MakeOperandNugget(4, *mResponse, text, true, false);
    MakeOperandNugget(5, *mSlope, text, false, true);
    MakeOperandNugget(6, *mPredictor, text, true, false);
    text.PlaceNugget(7, std::make_unique<qel_CNotifyingStringNugget>(&mInterceptSign, false));
    text.PlaceNugget(8, std::make_unique<qel_CNotifyingStringNugget>(&mInterceptText, false));
}

void vl_CTestSlope::Compute()
{
    SetOperandToAttributeName(0, *mPredictor);
    SetOperandToAttributeName(1, *mResponse);
    vl_SBivariateStats sums;
    uint16_t xUnit = 0;
    uint16_t yUnit = 0;
    // Without a bivariate engine the sums stay as constructed and the units 0, and StoreFit still
    // runs on them.
    if (auto* engine = dynamic_cast<vl_CBivariateAE*>(GetAnalysisEngine())) {
        engine->ComputeStats(sums);
        vl_SUnivariateStats ignored;
        bool allIntegers = true;
        engine->GetSlotStats(0, 0, ignored, xUnit, allIntegers);
        engine->GetSlotStats(1, 0, ignored, yUnit, allIntegers);
    }
    StoreFit(sums, xUnit, yUnit);
}

void vl_CTestSlope::StoreFit(const vl_SBivariateStats& sums, uint16_t xUnit, uint16_t yUnit)
{
    // The simple regression's line: slope and intercept from two pairs, and from three the
    // standard error s / sqrt(Sxx) with s^2 = SSE / (n - 2).
    const vl_SSimpleRegression fit = vl_SSimpleRegression::Fit(sums, 0.0, 95.0);
    const int32_t n = sums.mX.mCount;
    mSampleCount->SetNumericValueWithUnit(n, 0);
    mDF->SetNumericValueWithUnit(n - 2.0, 0);

    double factor = 1.0;
    uint16_t slopeUnit = 0;
    // The slope's unit is y to the power 1 times x to the power -1. The factor converts the fitted
    // slope to the unit found, so it must be applied wherever slopeUnit is shown.
    if (xUnit != 0 || yUnit != 0)
        slopeUnit = vl_CUnitRegistry::Instance().FindCompoundUnit(1.0, -1.0, yUnit, xUnit, factor);
    mSlope->SetNumericValueWithUnit(fit.slope * factor, std::isnan(fit.slope) ? 0 : slopeUnit);
    mIntercept->SetNumericValueWithUnit(fit.intercept, std::isnan(fit.intercept) ? 0 : yUnit);
    // Slope and standard error are both unconverted here, so the factor cancels out: 1.5 / 0.5
    // gives t = 3 in whatever unit. With two pairs there are 0 degrees of freedom and no standard
    // error, so t is missing.
    mTValue->SetNumericValueWithUnit(n > 2 ? fit.slope / fit.seSlope : kMissingReal, 0);

    qel_CString interceptText;
    qel_CString interceptSign;
    vl_CEstimateRegression::FormatIntercept(fit.intercept, yUnit, interceptText, interceptSign);
    mInterceptText.Set(interceptText);
    mInterceptSign.Set(interceptSign);
    // Comes last because a t P-value depends on both the statistic and the degrees of freedom
    // stored above.
    ComputeTPValue();
}

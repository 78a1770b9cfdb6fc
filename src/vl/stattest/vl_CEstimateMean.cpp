/*
 * Computes the t confidence interval for one population mean, fills its texts and describes the
 * curve of the statistic for plotting. With data, Compute first copies the attribute's statistics
 * into the count, mean and standard deviation operands; from there typed and measured samples take
 * the same path. The standard error, degrees of freedom, bounds and half width are derived from
 * those operands, and the plot functions read the mean and standard error back. The layer stores
 * inputs only.
 */
#include "vl_CEstimateMean.h"

#include "qel_CTableControlText.h"
#include "vl_CFormulaValue.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CTextTemplate.h"
#include "vl_EngineConstants.h"
#include "vl_SUnivariateStats.h"
#include "vl_UMeanSamples.h"
#include "vl_UStatTestFunctions.h"

#include <cmath>
#include <limits>

vl_CEstimateMean::vl_CEstimateMean() : vl_CStatEstimate(kStatEstimate)
{
    mDF = &AddOperand(MakeNamedOperand(0, -1, 3, true), true);
    mAttribute = &AddOperand(MakeNamedStringOperand(3, "AttributeName", 5, true), true);
    mSampleMean = &AddOperand(MakeNamedFormulaValue(11, MakeTestNamespace(), 0.5, 0), true);
    mSampleStdDev = &AddOperand(MakeNamedFormulaValue(15, MakeTestNamespace(), 1.0, 2), true);
    mStdError = &AddOperand(MakeNamedRealOperand(18, kMissingReal, 2, true), true);
}

void vl_CEstimateMean::GetStatisticDensityFormula(qel_CString& formula) const
{
    // The curve is centred on the sample mean and scaled by the standard error, so an x one
    // standard error above the mean is drawn at the height tDensity(1, df).
    formula.assign("tDensity((x-sampleMean)/stdError,df)");
}

void vl_CEstimateMean::GetStatisticAxis(double& low, double& high) const
{
    const double mean = mSampleMean->GetNumericValue();
    const double se = mStdError->GetNumericValue();
    // The axis reaches four standard errors to each side: a mean of 10 with a standard error of
    // 0.5 gives 8 to 12.
    low = mean - 4.0 * se;
    high = mean + 4.0 * se;
}

void vl_CEstimateMean::GetDensityAxis(double& low, double& high) const
{
    low = 0.0;
    // A t density peaks below 0.3989, the peak of the standard normal, for any degrees of freedom.
    // The formula does not divide by the standard error, so this fixed top fits every sample.
    high = 0.4;
}

int32_t vl_CEstimateMean::GetIncompleteReason() const
{
    // Only a test with data can be incomplete; typed summaries need no attribute.
    return HasData() && !HasAttribute(0, 0) ? 1 : 0;
}

int32_t vl_CEstimateMean::GetHintTextID() const
{
    // This reads the stored reason and does not work it out again, so the hint follows the last
    // stored state.
    return GetStoredIncompleteReason() == 1 ? 13352 : -1;
}

void vl_CEstimateMean::BuildVerboseText()
{
    vl_CTextTemplate text(GetTemplateText(13340), GetVerboseTextAsIs());
    MakeOperandNugget(1, *mAttribute, text, true, false);
    MakeInputNugget(2, GetSampleCount(), text, true);
    MakeInputNugget(3, *mSampleMean, text, true);
    MakeInputNugget(4, *mSampleStdDev, text, true);
    MakeOperandNugget(5, *mStdError, text, false, true);
    MakeFixedFormulaValueNugget(6, GetConfidence(), text);
    MakeOperandNugget(7, *mAttribute, text, true, false);
    MakeInputNugget(8, *mSampleMean, text, true);
    MakeOperandNugget(9, *mWidth, text, false, true);
    MakeOperandNugget(10, *mLowerBound, text, false, true);
    MakeOperandNugget(11, *mUpperBound, text, false, true);
    MakeFixedFormulaValueNugget(12, GetConfidence(), text);
}

void vl_CEstimateMean::BuildTerseText()
{
    vl_CTextTemplate text(GetTemplateText(13341), GetTerseTextAsIs());
    MakeOperandNugget(1, *mAttribute, text, true, false);
    MakeInputNugget(2, GetSampleCount(), text, true);
    MakeInputNugget(3, *mSampleMean, text, true);
    MakeInputNugget(4, *mSampleStdDev, text, true);
    MakeOperandNugget(5, *mStdError, text, false, true);
    MakeFixedFormulaValueNugget(6, GetConfidence(), text);
    MakeInputNugget(7, *mSampleMean, text, true);
    MakeOperandNugget(8, *mWidth, text, false, true);
    MakeOperandNugget(9, *mLowerBound, text, false, true);
    MakeOperandNugget(10, *mUpperBound, text, false, true);
}

void vl_CEstimateMean::Compute()
{
    const vl_UMeanSamples::SSampleOperands operands{&GetSampleCount(), mSampleMean, mSampleStdDev};
    // Typed summaries take the unit of the mean, and all results below are given in it.
    uint16_t unit = mSampleMean->GetUnit();
    if (HasData()) {
        SetOperandToAttributeName(0, *mAttribute);
        if (GetAnalysisEngine() != nullptr) {
            vl_SUnivariateStats stats;
            vl_UMeanSamples::GetRoleStats(*GetAnalysisEngine(), 0, stats, unit);
            // The statistics must be stored before the lines below, which read them back from the
            // operands. Without an engine the operands keep their present values and the interval
            // is computed from those.
            vl_UMeanSamples::StoreStats(stats, unit, unit, operands);
        }
    }
    const double n = vl_UStatTestFunctions::CheckCount(GetSampleCount().GetNumericValue());
    const double mean = mSampleMean->GetNumericValue();
    // The standard deviation may have been typed in another unit than the mean, so it is converted
    // before the two are combined.
    const double sd = vl_UStatTestFunctions::CheckNonNegative(mSampleStdDev->GetNumericValueInUnit(unit, true));
    const double se = vl_UStatTestFunctions::StdErrorOfMean(sd, n);
    mStdError->SetNumericValueWithUnit(se, unit);
    // A count that is no number hands its error on to the degrees of freedom; a typed
    // count too large for a whole number keeps its degrees of freedom as a number rather
    // than overflowing the conversion.
    if (std::isnan(n) || n - 1.0 > std::numeric_limits<int32_t>::max())
        mDF->SetNumericValueWithUnit(n - 1.0, 0);
    else
        mDF->SetIntegerValue(static_cast<int32_t>(n - 1.0));
    const double confidence = GetConfidence().GetNumericValue() / 100.0;
    // A standard deviation of 10 with a count of 25 gives a standard error of 2 and 24 degrees of
    // freedom. At 95 percent the critical value is about 2.064, so h is about 4.13, and a mean of
    // 50 gives 45.87 to 54.13.
    const double h = se * vl_UStatTestFunctions::TQuantile(n - 1.0, confidence);
    mLowerBound->SetNumericValueWithUnit(mean - h, unit);
    mUpperBound->SetNumericValueWithUnit(mean + h, unit);
    mWidth->SetNumericValueWithUnit(h, unit);
}

int32_t vl_CEstimateMean::GetLayerSize() const
{
    // These three terms must match what WriteLayer writes. The results are left out, as Compute
    // derives them.
    return mAttribute->GetOperandStreamSize() + mSampleMean->GetStreamedSize() + mSampleStdDev->GetStreamedSize();
}

void vl_CEstimateMean::WriteLayer(qel_CWriteStream& stream) const
{
    mAttribute->WriteOperand(stream);
    mSampleMean->Write(stream);
    mSampleStdDev->Write(stream);
}

void vl_CEstimateMean::ReadLayer(qel_CReadStream& stream)
{
    // The values are read in the order in which WriteLayer writes them: attribute, mean, standard
    // deviation.
    mAttribute->ReadOperand(stream);
    mSampleMean->Read(stream);
    mSampleStdDev->Read(stream);
}

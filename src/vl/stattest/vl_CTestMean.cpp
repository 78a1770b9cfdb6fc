/*
 * Tests one sample mean against a null mean with Student's t. Compute fills the sample operands
 * from the data, or leaves the typed ones, brings the values to one unit, and derives the standard
 * error, df and t before the base class works out the P-value. The text builders present these
 * operands, and the layer methods stream the inputs but not the derived figures.
 */
#include "vl_CTestMean.h"

#include "qel_CReadStream.h"
#include "qel_CTableControlText.h"
#include "qel_CWriteStream.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CFormulaValue.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CTextTemplate.h"
#include "vl_SUnivariateStats.h"
#include "vl_UMeanSamples.h"
#include "vl_UStatTestFunctions.h"

vl_CTestMean::vl_CTestMean()
{
    // The starting values give df 19 and, with a standard error of 1 / sqrt(20), or about 0.224, a
    // t of 0.5 / 0.224, about 2.24.
    mSampleCount = &AddOperandAndKeep(MakeNamedFormulaValue(8, MakeTestNamespace(), 20.0, 3), true);
    mAttribute = &AddOperand(MakeNamedStringOperand(3, "AttributeName", 5, true), true);
    mSampleMean = &AddOperandAndKeep(MakeNamedFormulaValue(11, MakeTestNamespace(), 0.5, 1), true);
    mSampleStdDev = &AddOperandAndKeep(MakeNamedFormulaValue(15, MakeTestNamespace(), 1.0, 1), true);
    // A plain operand and not a formula value, since Compute overwrites it on each run.
    mStdError = &AddOperand(MakeNamedOperand(18, 1, 2, true), true);
    mNullMean = &AddOperandAndKeep(MakeNamedFormulaValue(36, MakeTestNamespace(), 0.0, 3), true);
}

void vl_CTestMean::WatchFormulaValues(qel_MReceiver& receiver)
{
    // The null mean is the one formula value that Compute reads but never replaces from data.
    receiver.ListenTo(mNullMean, qel_FourChar("NSdc"));
}

int32_t vl_CTestMean::GetIncompleteReason() const
{
    // A test without data is never incomplete, as its values are typed.
    return HasData() && !HasAttribute(0, 0) ? 1 : 0;
}

int32_t vl_CTestMean::GetHintTextID() const
{
    // Goes by the stored reason and does not work it out again; -1 stands for no hint.
    return GetStoredIncompleteReason() == 1 ? 13352 : -1;
}

void vl_CTestMean::BuildVerboseText()
{
    vl_CTextTemplate text(GetTemplateText(13316), GetVerboseTextAsIs());
    for (const int32_t place : {1, 6, 11})
        MakeOperandNugget(place, *mAttribute, text, true, false);
    MakeFormulaValueNugget(2, *mSampleCount, text, true, false);
    MakeFormulaValueNugget(3, *mSampleMean, text, true, false);
    MakeFormulaValueNugget(4, *mSampleStdDev, text, true, false);
    MakeOperandNugget(5, *mStdError, text, false, true);
    MakeAlternativeNugget(7, text, false);
    // Passes false where the sample figures pass true: data supply the name, count, mean and
    // deviation, but the null mean stays an input. Place 12 shows the same value again.
    MakeFormulaValueNugget(8, *mNullMean, text, false, false);
    MakeOperandNugget(9, GetTValue(), text, false, true, 4);
    MakeOperandNugget(10, GetDF(), text, false, true);
    MakeFormulaValueNugget(12, *mNullMean, text, false, false);
    MakeAlternativeNugget(13, text, true);
    MakePValueNugget(14, GetPValue(), text, false, true);
}

void vl_CTestMean::BuildTerseText()
{
    vl_CTextTemplate text(GetTemplateText(13317), GetTerseTextAsIs());
    MakeOperandNugget(1, *mAttribute, text, true, false);
    MakeFormulaValueNugget(2, *mNullMean, text, false, false);
    MakeOperandNugget(3, *mAttribute, text, true, false);
    MakeAlternativeNugget(4, text, false);
    MakeFormulaValueNugget(5, *mNullMean, text, false, false);
    MakeFormulaValueNugget(6, *mSampleCount, text, true, false);
    MakeFormulaValueNugget(7, *mSampleMean, text, true, false);
    MakeFormulaValueNugget(8, *mSampleStdDev, text, true, false);
    MakeOperandNugget(9, *mStdError, text, false, true);
    MakeOperandNugget(10, GetTValue(), text, false, true, 4);
    MakeOperandNugget(11, GetDF(), text, false, true);
    MakePValueNugget(12, GetPValue(), text, false, true);
}

void vl_CTestMean::Compute()
{
    const vl_UMeanSamples::SSampleOperands operands{mSampleCount, mSampleMean, mSampleStdDev};
    // Without data, the unit of the typed mean is the one handed on to the steps below.
    uint16_t unit = mSampleMean->GetUnit();
    if (HasData()) {
        SetOperandToAttributeName(0, *mAttribute);
        vl_SUnivariateStats stats;
        // Without an engine nothing is stored, and the test goes on with the values the operands
        // already hold.
        if (GetAnalysisEngine() != nullptr) {
            vl_UMeanSamples::GetRoleStats(*GetAnalysisEngine(), 0, stats, unit);
            vl_UMeanSamples::StoreStats(stats, unit, unit, operands);
        }
    }
    const vl_UMeanSamples::SSample sample = vl_UMeanSamples::ReadSample(operands, unit);
    // Both means must be in one unit before they are subtracted: a null mean of 1.4 m has to count
    // as 140 against a sample mean of 150 cm.
    const double nullMean = mNullMean->GetNumericValueInUnit(unit, true);
    const double se = vl_UStatTestFunctions::StdErrorOfMean(sample.stdDev, sample.count);
    mStdError->SetNumericValueWithUnit(se, unit);
    // A count of 1 gives df 0, for which ComputeTPValue leaves the P-value missing unless t is
    // itself an error value.
    mDF->SetNumericValueWithUnit(sample.count - 1.0, 0);
    // Difference and standard error share a unit that cancels out, so t is stored with unit 0,
    // while the standard error keeps the sample's unit.
    mTValue->SetNumericValueWithUnit((sample.mean - nullMean) / se, 0);
    ComputeTPValue();
}

int32_t vl_CTestMean::GetLayerSize() const
{
    return mAttribute->GetOperandStreamSize() + mSampleCount->GetStreamedSize() + mSampleMean->GetStreamedSize() +
           mSampleStdDev->GetStreamedSize() + mNullMean->GetStreamedSize();
}

void vl_CTestMean::WriteLayer(qel_CWriteStream& stream) const
{
    // The attribute comes first in the stream although the constructor adds the count first.
    // ReadLayer depends on this order, not on that of the operand list.
    mAttribute->WriteOperand(stream);
    mSampleCount->Write(stream);
    mSampleMean->Write(stream);
    mSampleStdDev->Write(stream);
    mNullMean->Write(stream);
}

void vl_CTestMean::ReadLayer(qel_CReadStream& stream)
{
    ClearIncompleteReason();
    // Holds the changes of the five operands together until the scope ends, so that a half-read
    // mix of old and new inputs is not taken for a finished change.
    qel_CChangeBatchScope batch(this);
    mAttribute->ReadOperand(stream);
    mSampleCount->Read(stream);
    mSampleMean->Read(stream);
    mSampleStdDev->Read(stream);
    mNullMean->Read(stream);
}

/*
 * Tests whether two paired attributes are correlated, by turning a count and a correlation
 * coefficient into Student's t. Compute first overwrites these two inputs from the engine's sums
 * when there is data, then ComputeT derives df and t, and the base class takes the P-value from
 * the stored operands. The text builders show the same operands, and the layer methods stream just
 * the inputs.
 */
#include "vl_CTestCorrelation.h"

#include "qel_CReadStream.h"
#include "qel_CTableControlText.h"
#include "qel_CWriteStream.h"
#include "vl_CBivariateAE.h"
#include "vl_CFormulaValue.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CTextTemplate.h"
#include "vl_EngineConstants.h"
#include "vl_SUnivariateStats.h"
#include "vl_UStatTestFunctions.h"

#include <algorithm>
#include <cmath>

vl_CTestCorrelation::vl_CTestCorrelation()
{
    mFirstAttribute = &AddOperand(MakeNamedStringOperand(4, "X", 5, true), true);
    mSecondAttribute = &AddOperand(MakeNamedStringOperand(5, "Y", 5, true), true);
    // The starting values 20 and 0 give df 18 and t 0, so a new test without data already has a
    // complete result.
    mSampleCount = &AddOperandAndKeep(MakeNamedFormulaValue(8, MakeTestNamespace(), 20.0, 3), true);
    mCorrelation = &AddOperandAndKeep(MakeNamedFormulaValue(54, MakeTestNamespace(), 0.0, 3), true);
}

int32_t vl_CTestCorrelation::GetIncompleteReason() const
{
    if (!HasData())
        return 0;
    const int32_t bound = (HasAttribute(0, 0) ? 1 : 0) + (HasAttribute(1, 0) ? 1 : 0);
    // Which role is bound makes no difference: the second alone gives 2, just as the first alone
    // does.
    return bound == 0 ? 1 : (bound == 1 ? 2 : 0);
}

std::unique_ptr<vl_CAnalysisEngine> vl_CTestCorrelation::MakeAnalysisEngine()
{
    return std::make_unique<vl_CBivariateAE>(this);
}

// For n = 20 and r = 0.5, df is 18 and t is sqrt(18) * 0.5 / sqrt(0.75), about 2.449.
void vl_CTestCorrelation::ComputeT(double n, double r, double& df, double& t)
{
    n = vl_UStatTestFunctions::CheckCount(n);
    r = vl_UStatTestFunctions::CheckCorrelation(r);
    df = n - 2.0;
    // This test has to come before the range test below, which a NaN would also meet, and a
    // missing count would then turn into the domain error.
    if (std::isnan(df)) {
        t = df;
        return;
    }
    // Keeps a negative df away from the square root; n = 2 gives df 0 and ends here too. A NaN r
    // passes this point and makes t NaN while df stays a number.
    if (!(df > 0.0)) {
        df = kNaN7;
        t = kNaN7;
        return;
    }
    // A perfect correlation leaves nothing for the denominator: the statistic is as large
    // as it gets, with the sign of r.
    if (std::fabs(r) == 1.0)
        t = r * kPositiveInfinity;
    else
        t = std::sqrt(df) * r / std::sqrt(1.0 - r * r);
}

void vl_CTestCorrelation::BuildVerboseText()
{
    vl_CTextTemplate text(GetTemplateText(13336), GetVerboseTextAsIs());
    MakeInputNugget(1, *mSampleCount, text, true);
    for (const int32_t place : {2, 8})
        MakeOperandNugget(place, *mFirstAttribute, text, true, false);
    for (const int32_t place : {3, 9})
        MakeOperandNugget(place, *mSecondAttribute, text, true, false);
    MakeInputNugget(4, *mCorrelation, text, true);
    MakeAlternativeNugget(5, text, false);
    MakeOperandNugget(6, GetTValue(), text, false, true, 4);
    MakeOperandNugget(7, GetDF(), text, false, true);
    MakeAlternativeNugget(10, text, true);
    MakePValueNugget(11, GetPValue(), text, false, true);
}

// The place numbers belong to this template alone: the count is place 4 here but place 1 in the
// verbose text.
void vl_CTestCorrelation::BuildTerseText()
{
    vl_CTextTemplate text(GetTemplateText(13337), GetTerseTextAsIs());
    MakeOperandNugget(1, *mFirstAttribute, text, true, false);
    MakeOperandNugget(2, *mSecondAttribute, text, true, false);
    MakeAlternativeNugget(3, text, false);
    MakeInputNugget(4, *mSampleCount, text, true);
    MakeInputNugget(5, *mCorrelation, text, true);
    MakeOperandNugget(6, GetTValue(), text, false, true, 4);
    MakeOperandNugget(7, GetDF(), text, false, true);
    MakePValueNugget(8, GetPValue(), text, false, true);
}

void vl_CTestCorrelation::Compute()
{
    if (HasData()) {
        SetOperandToAttributeName(0, *mFirstAttribute);
        SetOperandToAttributeName(1, *mSecondAttribute);
        vl_SBivariateStats sums;
        if (auto* engine = dynamic_cast<vl_CBivariateAE*>(GetAnalysisEngine()))
            engine->ComputeStats(sums);
        // With no pairs r is missing and the count is stored as 0. ComputeT then gets df = -2 and
        // reports the domain error for df and t.
        double r = sums.mX.mCount > 0 ? sums.GetCorrelation() : kMissingReal;
        // Rounding in the sums can put a perfect correlation a hair beyond 1, which the
        // range check would turn into an error.
        if (!std::isnan(r))
            r = std::clamp(r, -1.0, 1.0);
        mSampleCount->SetNumericValueWithUnit(sums.mX.mCount, 0);
        mCorrelation->SetNumericValueWithUnit(r, 0);
    }
    double df = 0.0;
    double t = 0.0;
    // Reading back from the operands lets typed and computed inputs take the same path.
    ComputeT(mSampleCount->GetNumericValue(), mCorrelation->GetNumericValue(), df, t);
    mDF->SetNumericValueWithUnit(df, 0);
    mTValue->SetNumericValueWithUnit(t, 0);
    // Must follow the two stores above, because it reads df and t from their operands.
    ComputeTPValue();
}

// Has to add up the same four items that WriteLayer writes; change them together with ReadLayer.
int32_t vl_CTestCorrelation::GetLayerSize() const
{
    return mFirstAttribute->GetOperandStreamSize() + mSecondAttribute->GetOperandStreamSize() +
           mSampleCount->GetStreamedSize() + mCorrelation->GetStreamedSize();
}

void vl_CTestCorrelation::WriteLayer(qel_CWriteStream& stream) const
{
    mFirstAttribute->WriteOperand(stream);
    mSecondAttribute->WriteOperand(stream);
    mSampleCount->Write(stream);
    mCorrelation->Write(stream);
}

void vl_CTestCorrelation::ReadLayer(qel_CReadStream& stream)
{
    ClearIncompleteReason();
    // The four operands are listened to, so the batch holds their changes together while some are
    // new and others still old.
    qel_CChangeBatchScope batch(this);
    mFirstAttribute->ReadOperand(stream);
    mSecondAttribute->ReadOperand(stream);
    mSampleCount->Read(stream);
    mCorrelation->Read(stream);
}

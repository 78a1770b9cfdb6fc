/*
 * Computes the t confidence interval for the difference of two means and fills the texts that show
 * it. Compute reads both samples, gets the variance and degrees of freedom for the pooling choice,
 * and stores the difference, the bounds, the half width and the pooled standard deviation as
 * operands. The two text builders bind those operands to the places of a template chosen by
 * whether the data are grouped. Streaming goes through the shared two-sample layer, which leaves
 * the results to be computed again.
 */
#include "vl_CEstimateDiffMeans.h"

#include "qel_CTableControlText.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CFormulaValue.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CTextTemplate.h"
#include "vl_UResourceIDs.h"
#include "vl_UStatTestFunctions.h"

#include <array>
#include <cmath>

namespace {

constexpr int16_t kTestPhraseList = vl_UResourceIDs::kStatTestLabelsList;
constexpr int32_t kPoolingWords = 24;
constexpr int32_t kPooledNotes = 28;

} // namespace

vl_CEstimateDiffMeans::vl_CEstimateDiffMeans() : vl_LTwoSampleMeans(kStatEstimate)
{
    AddSampleOperands();
    mDifference = &AddFormulaValue(14, 0.0, 3);
    AddPooledStdDevOperand();
}

void vl_CEstimateDiffMeans::BuildVerboseText()
{
    const bool grouped = IsGrouped();
    vl_CTextTemplate text(GetTemplateText(grouped ? 13344 : 13342), GetVerboseTextAsIs());
    // Places of count 1, count 2, mean 1, mean 2, sd 1, sd 2, SE 1, SE 2, the pooling
    // choice, the confidence level (twice), the difference, the width, the bounds, the
    // pooled note and the pooled standard deviation.
    std::array<int32_t, 17> at{};
    if (grouped) {
        MakeNameNuggets(*mSamples.attribute1, {1, 11, 15, 19, 23, 27, 31, 37, 40}, text);
        MakeNameNuggets(*mSamples.attribute2, {2, 5, 8, 12, 16, 20, 24, 28, 32, 38, 41}, text);
        MakeNameNuggets(*mGroupName1, {3, 6, 13, 21, 29, 39}, text);
        MakeNameNuggets(*mGroupName2, {4, 9, 17, 25, 33, 42}, text);
        // The entries follow the order listed above, not the order in the text: the second
        // confidence place, 47, stands before the difference at 43. Names and entries together
        // fill places 1 to 49 once each, and 1 to 29 in the other layout.
        at = {7, 10, 14, 18, 22, 26, 30, 34, 35, 36, 47, 43, 44, 45, 46, 48, 49};
    } else {
        MakeNameNuggets(*mSamples.attribute1, {1, 3, 7, 11, 15, 21}, text);
        MakeNameNuggets(*mSamples.attribute2, {2, 5, 9, 13, 17, 22}, text);
        at = {4, 6, 8, 10, 12, 14, 16, 18, 19, 20, 27, 23, 24, 25, 26, 28, 29};
    }
    MakeSampleNuggets(at, text);
    MakeChoiceNugget(at[8], *mPooling, text, kTestPhraseList, kPoolingWords, 2);
    MakeFixedFormulaValueNugget(at[9], GetConfidence(), text);
    // The confidence level is one operand shown at two places, so both show the same value.
    MakeFixedFormulaValueNugget(at[10], GetConfidence(), text);
    MakeOperandNugget(at[11], *mDifference, text, false, true);
    MakeOperandNugget(at[12], *mWidth, text, false, true);
    MakeOperandNugget(at[13], *mLowerBound, text, false, true);
    MakeOperandNugget(at[14], *mUpperBound, text, false, true);
    MakeShownChoiceNugget(at[15], *mPooling, text, kTestPhraseList, kPooledNotes, 2);
    MakeOperandNugget(at[16], *mSamples.pooledStdDev, text, false, true);
}

void vl_CEstimateDiffMeans::BuildTerseText()
{
    const bool grouped = IsGrouped();
    vl_CTextTemplate text(GetTemplateText(grouped ? 13345 : 13343), GetTerseTextAsIs());
    // As in the verbose text, with the confidence level once.
    std::array<int32_t, 16> at{};
    if (grouped) {
        MakeNameNuggets(*mSamples.attribute1, {1}, text);
        MakeNameNuggets(*mSamples.attribute2, {2, 4}, text);
        MakeNameNuggets(*mGroupName1, {3, 6}, text);
        MakeNameNuggets(*mGroupName2, {5, 7}, text);
        // The confidence level comes just before the pooling choice in this text, hence 17 ahead
        // of 16 here and 14 ahead of 13 below. Swapping them would put each control in the other's
        // place.
        at = {8, 9, 10, 11, 12, 13, 14, 15, 17, 16, 18, 19, 20, 21, 22, 23};
    } else {
        MakeNameNuggets(*mSamples.attribute1, {1, 3}, text);
        MakeNameNuggets(*mSamples.attribute2, {2, 4}, text);
        at = {5, 6, 7, 8, 9, 10, 11, 12, 14, 13, 15, 16, 17, 18, 19, 20};
    }
    MakeSampleNuggets(at, text);
    MakeChoiceNugget(at[8], *mPooling, text, kTestPhraseList, kPoolingWords, 2);
    MakeFixedFormulaValueNugget(at[9], GetConfidence(), text);
    MakeOperandNugget(at[10], *mDifference, text, false, true);
    MakeOperandNugget(at[11], *mWidth, text, false, true);
    MakeOperandNugget(at[12], *mLowerBound, text, false, true);
    MakeOperandNugget(at[13], *mUpperBound, text, false, true);
    MakeShownChoiceNugget(at[14], *mPooling, text, kTestPhraseList, kPooledNotes, 2);
    MakeOperandNugget(at[15], *mSamples.pooledStdDev, text, false, true);
}

void vl_CEstimateDiffMeans::Compute()
{
    uint16_t unit = 0;
    const vl_UMeanSamples::STwoSamples samples = ReadSamples(unit);
    const vl_UMeanSamples::SDifference difference =
        vl_UMeanSamples::DifferenceOf(samples.first, samples.second, mPooling->GetIntegerValue());
    const double d = samples.first.mean - samples.second.mean;
    // The operand holds a percentage and the quantile takes a fraction: 95 becomes 0.95.
    const double confidence = GetConfidence().GetNumericValue() / 100.0;
    // With a variance of 0.25 and a critical value of 2, h is 0.5 * 2 = 1. For means of 10 and 8
    // the interval then runs from 1 to 3.
    const double h = std::sqrt(difference.variance) * vl_UStatTestFunctions::TQuantile(difference.df, confidence);
    mDifference->SetNumericValueWithUnit(d, unit);
    mLowerBound->SetNumericValueWithUnit(d - h, unit);
    mUpperBound->SetNumericValueWithUnit(d + h, unit);
    // The width operand holds h, the distance from the difference to either bound, and not the
    // full length of the interval.
    mWidth->SetNumericValueWithUnit(h, unit);
    vl_UMeanSamples::StorePooledStdDev(*mSamples.pooledStdDev, difference.pooledStdDev, unit);
}

int32_t vl_CEstimateDiffMeans::GetLayerSize() const
{
    // Size, writing and reading all go to the same base layer, so a change to what is stored there
    // must be made in all three and also reaches the two-sample test.
    return GetSampleLayerSize();
}

void vl_CEstimateDiffMeans::WriteLayer(qel_CWriteStream& stream) const
{
    WriteSampleLayer(stream);
}

void vl_CEstimateDiffMeans::ReadLayer(qel_CReadStream& stream)
{
    ReadSampleLayer(stream);
}

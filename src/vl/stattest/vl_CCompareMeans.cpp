/*
 * Computes the two-sample t statistic and fills the verbose and terse texts that report it.
 * Compute reads both samples, takes the variance and degrees of freedom for the pooling choice,
 * stores them as operands with t, and then has the P value worked out. Each text builder picks a
 * template by whether the second attribute groups the first, then binds operands to its numbered
 * places through a table, so the code after the branch serves both layouts. Streaming is left to
 * the shared two-sample base.
 */
#include "vl_CCompareMeans.h"

#include "qel_CTableControlText.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CFormulaValue.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CTextTemplate.h"
#include "vl_EngineConstants.h"
#include "vl_UResourceIDs.h"

#include <array>
#include <cmath>

vl_CCompareMeans::vl_CCompareMeans()
{
    AddSampleOperands();
    AddPooledStdDevOperand();
}

namespace {

constexpr int16_t kTestPhraseList = vl_UResourceIDs::kStatTestLabelsList;
// Each of these three constants starts a run of two list items, one per pooling choice: 24 and 25,
// 26 and 27, 28 and 29.
constexpr int32_t kPoolingWords = 24;
constexpr int32_t kPoolingPhrases = 26;
constexpr int32_t kPooledNotes = 28;

} // namespace

void vl_CCompareMeans::BuildVerboseText()
{
    const bool grouped = IsGrouped();
    vl_CTextTemplate text(GetTemplateText(grouped ? 13320 : 13318), GetVerboseTextAsIs());
    // Places of count 1, count 2, mean 1, mean 2, sd 1, sd 2, SE 1, SE 2, the alternative,
    // the pooling choice, t, df, the pooling phrase, the tail phrase, P, the pooled note and
    // the pooled standard deviation.
    std::array<int32_t, 17> at{};
    if (grouped) {
        MakeNameNuggets(*mSamples.attribute1, {7, 11, 15, 19, 23, 27, 31, 41, 44}, text);
        MakeNameNuggets(*mSamples.attribute2, {1, 4, 8, 12, 16, 20, 24, 28, 32, 35, 42, 45}, text);
        MakeNameNuggets(*mGroupName1, {2, 9, 17, 25, 33, 43}, text);
        MakeNameNuggets(*mGroupName2, {5, 13, 21, 29, 36, 46}, text);
        // Names and table together must use every template place once: here 33 name places and 17
        // table entries make 50, in the other layout 12 and 17 make 29. The order of the entries
        // is fixed by the indexes used below, not by the text.
        at = {3, 6, 10, 14, 18, 22, 26, 30, 34, 37, 38, 39, 40, 47, 48, 49, 50};
    } else {
        MakeNameNuggets(*mSamples.attribute1, {1, 5, 9, 13, 17, 24}, text);
        MakeNameNuggets(*mSamples.attribute2, {3, 7, 11, 15, 19, 25}, text);
        at = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 21, 22, 23, 26, 27, 28, 29};
    }
    MakeSampleNuggets(at, text);
    MakeAlternativeNugget(at[8], text, false);
    MakeChoiceNugget(at[9], *mPooling, text, kTestPhraseList, kPoolingWords, 2);
    MakeOperandNugget(at[10], GetTValue(), text, false, true, 4);
    MakeOperandNugget(at[11], GetDF(), text, false, true);
    MakeShownChoiceNugget(at[12], *mPooling, text, kTestPhraseList, kPoolingPhrases, 2);
    MakeAlternativeNugget(at[13], text, true);
    MakePValueNugget(at[14], GetPValue(), text, false, true);
    MakeShownChoiceNugget(at[15], *mPooling, text, kTestPhraseList, kPooledNotes, 2);
    MakeOperandNugget(at[16], *mSamples.pooledStdDev, text, false, true);
}

void vl_CCompareMeans::BuildTerseText()
{
    const bool grouped = IsGrouped();
    vl_CTextTemplate text(GetTemplateText(grouped ? 13321 : 13319), GetTerseTextAsIs());
    // Places as in the verbose text, without the phrases that follow the statistics.
    std::array<int32_t, 14> at{};
    if (grouped) {
        MakeNameNuggets(*mSamples.attribute1, {1, 4}, text);
        MakeNameNuggets(*mGroupName1, {2, 5, 8}, text);
        MakeNameNuggets(*mGroupName2, {3, 7, 9}, text);
        // The alternative (at[8]) sits at place 6, among the names and ahead of the sample
        // numbers, so the run from 10 to 22 skips over it.
        at = {10, 11, 12, 13, 14, 15, 16, 17, 6, 18, 19, 20, 21, 22};
    } else {
        MakeNameNuggets(*mSamples.attribute1, {1, 3, 6}, text);
        MakeNameNuggets(*mSamples.attribute2, {2, 5, 7}, text);
        at = {8, 9, 10, 11, 12, 13, 14, 15, 4, 16, 17, 18, 19, 20};
    }
    MakeSampleNuggets(at, text);
    MakeAlternativeNugget(at[8], text, false);
    MakeChoiceNugget(at[9], *mPooling, text, kTestPhraseList, kPoolingWords, 2);
    MakeOperandNugget(at[10], GetTValue(), text, false, true, 4);
    MakeOperandNugget(at[11], GetDF(), text, false, true);
    MakePValueNugget(at[12], GetPValue(), text, false, true);
    MakeShownChoiceNugget(at[13], *mPooling, text, kTestPhraseList, kPooledNotes, 2);
    // The table ends with the pooled note, and the pooled standard deviation takes the place right
    // after it: 23 when grouped, 21 otherwise. A template that separates the two needs an entry of
    // its own here.
    MakeOperandNugget(at[13] + 1, *mSamples.pooledStdDev, text, false, true);
}

void vl_CCompareMeans::Compute()
{
    uint16_t unit = 0;
    const vl_UMeanSamples::STwoSamples samples = ReadSamples(unit);
    const int32_t pooling = mPooling->GetIntegerValue();
    const vl_UMeanSamples::SDifference difference =
        vl_UMeanSamples::DifferenceOf(samples.first, samples.second, pooling);
    const bool known = pooling == vl_UMeanSamples::kPooled || pooling == vl_UMeanSamples::kUnpooled;
    // Means of 10 and 8 with a variance of 0.25 give t = 2 / 0.5 = 4. Any pooling value other than
    // the two known ones makes t missing.
    const double t =
        known ? (samples.first.mean - samples.second.mean) / std::sqrt(difference.variance) : kMissingReal;
    mDF->SetNumericValueWithUnit(difference.df, 0);
    vl_UMeanSamples::StorePooledStdDev(*mSamples.pooledStdDev, difference.pooledStdDev, unit);
    mTValue->SetNumericValue(t);
    // This call takes no arguments, so t and the degrees of freedom must already be in their
    // operands.
    ComputeTPValue();
}

int32_t vl_CCompareMeans::GetLayerSize() const
{
    return GetSampleLayerSize();
}

void vl_CCompareMeans::WriteLayer(qel_CWriteStream& stream) const
{
    WriteSampleLayer(stream);
}

void vl_CCompareMeans::ReadLayer(qel_CReadStream& stream)
{
    qel_CChangeBatchScope batch(this);
    // The preset has to come before the read, or it would overwrite the choice just read.
    mPooling->SetIntegerValue(vl_UMeanSamples::kPooled);
    ReadSampleLayer(stream);
}

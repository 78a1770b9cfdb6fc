#include "vl_CEstimateDiffMeans.h"

#include "qel_CTableControlText.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CFormulaValue.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CTextTemplate.h"
#include "vl_UStatTestFunctions.h"

#include <array>
#include <cmath>

namespace {

constexpr int16_t kTestPhraseList = 843;
constexpr int32_t kPoolingWords = 24;
constexpr int32_t kPooledNotes = 28;

} // namespace

vl_CEstimateDiffMeans::vl_CEstimateDiffMeans() : vl_LTwoSampleMeans(kStatEstimate)
{
    mSamples.attribute1 = &AddOperand(MakeNamedStringOperand(4, "FirstAttribute", 5, true), true);
    mSamples.attribute2 = &AddOperand(MakeNamedStringOperand(5, "SecondAttribute", 5, true), true);
    mGroupName1 = &AddOperand(MakeNamedStringOperand(68, "", 5, true), true);
    mGroupName2 = &AddOperand(MakeNamedStringOperand(69, "", 5, true), true);
    mSamples.first.count = &AddOperand(MakeNamedFormulaValue(9, MakeTestNamespace(), 20.0, 3), true);
    mSamples.second.count = &AddOperand(MakeNamedFormulaValue(10, MakeTestNamespace(), 20.0, 3), true);
    mSamples.first.mean = &AddOperand(MakeNamedFormulaValue(12, MakeTestNamespace(), 100.0, 1), true);
    mSamples.second.mean = &AddOperand(MakeNamedFormulaValue(13, MakeTestNamespace(), 110.0, 1), true);
    mSamples.first.stdDev = &AddOperand(MakeNamedFormulaValue(16, MakeTestNamespace(), 10.0, 2), true);
    mSamples.second.stdDev = &AddOperand(MakeNamedFormulaValue(17, MakeTestNamespace(), 15.0, 2), true);
    mSamples.stdError1 = &AddOperand(MakeNamedStringOperand(19, "", 2, true), true);
    mSamples.stdError2 = &AddOperand(MakeNamedStringOperand(20, "", 2, true), true);
    mPooling = &AddOperand(MakeNamedOperand(77, vl_UMeanSamples::kUnpooled, 5, true), true);
    mDifference = &AddOperand(MakeNamedFormulaValue(14, MakeTestNamespace(), 0.0, 3), true);
    mSamples.pooledStdDev = &AddOperand(MakeNamedStringOperand(21, "", 2, true), true);
}

void vl_CEstimateDiffMeans::BuildVerboseText()
{
    const vl_UMeanSamples::STwoSampleOperands& s = mSamples;
    const bool grouped = IsGrouped();
    vl_CTextTemplate text(GetTemplateText(grouped ? 13344 : 13342), GetVerboseTextAsIs());
    const auto name = [&](vl_COperand& operand, std::initializer_list<int32_t> places) {
        for (const int32_t place : places)
            MakeOperandNugget(place, operand, text, true, false);
    };
    // Places of count 1, count 2, mean 1, mean 2, sd 1, sd 2, SE 1, SE 2, the pooling
    // choice, the confidence level (twice), the difference, the width, the bounds, the
    // pooled note and the pooled standard deviation.
    std::array<int32_t, 17> at{};
    if (grouped) {
        name(*s.attribute1, {1, 11, 15, 19, 23, 27, 31, 37, 40});
        name(*s.attribute2, {2, 5, 8, 12, 16, 20, 24, 28, 32, 38, 41});
        name(*mGroupName1, {3, 6, 13, 21, 29, 39});
        name(*mGroupName2, {4, 9, 17, 25, 33, 42});
        at = {7, 10, 14, 18, 22, 26, 30, 34, 35, 36, 47, 43, 44, 45, 46, 48, 49};
    } else {
        name(*s.attribute1, {1, 3, 7, 11, 15, 21});
        name(*s.attribute2, {2, 5, 9, 13, 17, 22});
        at = {4, 6, 8, 10, 12, 14, 16, 18, 19, 20, 27, 23, 24, 25, 26, 28, 29};
    }
    MakeInputNugget(at[0], *s.first.count, text, true);
    MakeInputNugget(at[1], *s.second.count, text, true);
    MakeInputNugget(at[2], *s.first.mean, text, true);
    MakeInputNugget(at[3], *s.second.mean, text, true);
    MakeInputNugget(at[4], *s.first.stdDev, text, true);
    MakeInputNugget(at[5], *s.second.stdDev, text, true);
    MakeOperandNugget(at[6], *s.stdError1, text, false, true);
    MakeOperandNugget(at[7], *s.stdError2, text, false, true);
    MakeChoiceNugget(at[8], *mPooling, text, kTestPhraseList, kPoolingWords, 2);
    MakeFixedFormulaValueNugget(at[9], GetConfidence(), text);
    MakeFixedFormulaValueNugget(at[10], GetConfidence(), text);
    MakeOperandNugget(at[11], *mDifference, text, false, true);
    MakeOperandNugget(at[12], *mWidth, text, false, true);
    MakeOperandNugget(at[13], *mLowerBound, text, false, true);
    MakeOperandNugget(at[14], *mUpperBound, text, false, true);
    MakeShownChoiceNugget(at[15], *mPooling, text, kTestPhraseList, kPooledNotes, 2);
    MakeOperandNugget(at[16], *s.pooledStdDev, text, false, true);
}

void vl_CEstimateDiffMeans::BuildTerseText()
{
    const vl_UMeanSamples::STwoSampleOperands& s = mSamples;
    const bool grouped = IsGrouped();
    vl_CTextTemplate text(GetTemplateText(grouped ? 13345 : 13343), GetTerseTextAsIs());
    const auto name = [&](vl_COperand& operand, std::initializer_list<int32_t> places) {
        for (const int32_t place : places)
            MakeOperandNugget(place, operand, text, true, false);
    };
    // As in the verbose text, with the confidence level once.
    std::array<int32_t, 16> at{};
    if (grouped) {
        name(*s.attribute1, {1});
        name(*s.attribute2, {2, 4});
        name(*mGroupName1, {3, 6});
        name(*mGroupName2, {5, 7});
        at = {8, 9, 10, 11, 12, 13, 14, 15, 17, 16, 18, 19, 20, 21, 22, 23};
    } else {
        name(*s.attribute1, {1, 3});
        name(*s.attribute2, {2, 4});
        at = {5, 6, 7, 8, 9, 10, 11, 12, 14, 13, 15, 16, 17, 18, 19, 20};
    }
    MakeInputNugget(at[0], *s.first.count, text, true);
    MakeInputNugget(at[1], *s.second.count, text, true);
    MakeInputNugget(at[2], *s.first.mean, text, true);
    MakeInputNugget(at[3], *s.second.mean, text, true);
    MakeInputNugget(at[4], *s.first.stdDev, text, true);
    MakeInputNugget(at[5], *s.second.stdDev, text, true);
    MakeOperandNugget(at[6], *s.stdError1, text, false, true);
    MakeOperandNugget(at[7], *s.stdError2, text, false, true);
    MakeChoiceNugget(at[8], *mPooling, text, kTestPhraseList, kPoolingWords, 2);
    MakeFixedFormulaValueNugget(at[9], GetConfidence(), text);
    MakeOperandNugget(at[10], *mDifference, text, false, true);
    MakeOperandNugget(at[11], *mWidth, text, false, true);
    MakeOperandNugget(at[12], *mLowerBound, text, false, true);
    MakeOperandNugget(at[13], *mUpperBound, text, false, true);
    MakeShownChoiceNugget(at[14], *mPooling, text, kTestPhraseList, kPooledNotes, 2);
    MakeOperandNugget(at[15], *s.pooledStdDev, text, false, true);
}

void vl_CEstimateDiffMeans::Compute()
{
    uint16_t unit = mSamples.first.mean->GetUnit();
    if (HasData()) {
        SetOperandToAttributeName(0, *mSamples.attribute1);
        SetOperandToAttributeName(1, *mSamples.attribute2);
        if (GetAnalysisEngine() != nullptr)
            unit = mGroups.StoreSamples(*GetAnalysisEngine(), mSamples, *mGroupName1, *mGroupName2);
    }
    const vl_UMeanSamples::STwoSamples samples = vl_UMeanSamples::ReadTwoSamples(mSamples, unit);
    const vl_UMeanSamples::SDifference difference =
        vl_UMeanSamples::DifferenceOf(samples.first, samples.second, mPooling->GetIntegerValue());
    const double d = samples.first.mean - samples.second.mean;
    const double confidence = GetConfidence().GetNumericValue() / 100.0;
    const double h = std::sqrt(difference.variance) * vl_UStatTestFunctions::TQuantile(difference.df, confidence);
    mDifference->SetNumericValueWithUnit(d, unit);
    mLowerBound->SetNumericValueWithUnit(d - h, unit);
    mUpperBound->SetNumericValueWithUnit(d + h, unit);
    mWidth->SetNumericValueWithUnit(h, unit);
    vl_UMeanSamples::StorePooledStdDev(*mSamples.pooledStdDev, difference.pooledStdDev, unit);
}

int32_t vl_CEstimateDiffMeans::GetLayerSize() const
{
    return vl_UMeanSamples::GetTwoSampleLayerSize(mSamples, *mPooling);
}

void vl_CEstimateDiffMeans::WriteLayer(qel_CWriteStream& stream) const
{
    vl_UMeanSamples::WriteTwoSampleLayer(stream, mSamples, *mPooling);
}

void vl_CEstimateDiffMeans::ReadLayer(qel_CReadStream& stream)
{
    vl_UMeanSamples::ReadTwoSampleLayer(stream, mSamples, *mPooling);
}

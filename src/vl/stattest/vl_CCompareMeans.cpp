#include "vl_CCompareMeans.h"

#include "qel_CTableControlText.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CFormulaValue.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CTextTemplate.h"
#include "vl_EngineConstants.h"

#include <array>
#include <cmath>

vl_CCompareMeans::vl_CCompareMeans()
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
    mSamples.pooledStdDev = &AddOperand(MakeNamedStringOperand(21, "", 2, true), true);
}

namespace {

constexpr int16_t kTestPhraseList = 843;
constexpr int32_t kPoolingWords = 24;
constexpr int32_t kPoolingPhrases = 26;
constexpr int32_t kPooledNotes = 28;

} // namespace

void vl_CCompareMeans::BuildVerboseText()
{
    const vl_UMeanSamples::STwoSampleOperands& s = mSamples;
    const bool grouped = IsGrouped();
    vl_CTextTemplate text(GetTemplateText(grouped ? 13320 : 13318), GetVerboseTextAsIs());
    const auto name = [&](vl_COperand& operand, std::initializer_list<int32_t> places) {
        for (const int32_t place : places)
            MakeOperandNugget(place, operand, text, true, false);
    };
    // Places of count 1, count 2, mean 1, mean 2, sd 1, sd 2, SE 1, SE 2, the alternative,
    // the pooling choice, t, df, the pooling phrase, the tail phrase, P, the pooled note and
    // the pooled standard deviation.
    std::array<int32_t, 17> at{};
    if (grouped) {
        name(*s.attribute1, {7, 11, 15, 19, 23, 27, 31, 41, 44});
        name(*s.attribute2, {1, 4, 8, 12, 16, 20, 24, 28, 32, 35, 42, 45});
        name(*mGroupName1, {2, 9, 17, 25, 33, 43});
        name(*mGroupName2, {5, 13, 21, 29, 36, 46});
        at = {3, 6, 10, 14, 18, 22, 26, 30, 34, 37, 38, 39, 40, 47, 48, 49, 50};
    } else {
        name(*s.attribute1, {1, 5, 9, 13, 17, 24});
        name(*s.attribute2, {3, 7, 11, 15, 19, 25});
        at = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 21, 22, 23, 26, 27, 28, 29};
    }
    MakeInputNugget(at[0], *s.first.count, text, true);
    MakeInputNugget(at[1], *s.second.count, text, true);
    MakeInputNugget(at[2], *s.first.mean, text, true);
    MakeInputNugget(at[3], *s.second.mean, text, true);
    MakeInputNugget(at[4], *s.first.stdDev, text, true);
    MakeInputNugget(at[5], *s.second.stdDev, text, true);
    MakeOperandNugget(at[6], *s.stdError1, text, false, true);
    MakeOperandNugget(at[7], *s.stdError2, text, false, true);
    MakeAlternativeNugget(at[8], text, false);
    MakeChoiceNugget(at[9], *mPooling, text, kTestPhraseList, kPoolingWords, 2);
    MakeOperandNugget(at[10], GetTValue(), text, false, true, 4);
    MakeOperandNugget(at[11], GetDF(), text, false, true);
    MakeShownChoiceNugget(at[12], *mPooling, text, kTestPhraseList, kPoolingPhrases, 2);
    MakeAlternativeNugget(at[13], text, true);
    MakePValueNugget(at[14], GetPValue(), text, false, true);
    MakeShownChoiceNugget(at[15], *mPooling, text, kTestPhraseList, kPooledNotes, 2);
    MakeOperandNugget(at[16], *s.pooledStdDev, text, false, true);
}

void vl_CCompareMeans::BuildTerseText()
{
    const vl_UMeanSamples::STwoSampleOperands& s = mSamples;
    const bool grouped = IsGrouped();
    vl_CTextTemplate text(GetTemplateText(grouped ? 13321 : 13319), GetTerseTextAsIs());
    const auto name = [&](vl_COperand& operand, std::initializer_list<int32_t> places) {
        for (const int32_t place : places)
            MakeOperandNugget(place, operand, text, true, false);
    };
    // Places as in the verbose text, without the phrases that follow the statistics.
    std::array<int32_t, 14> at{};
    if (grouped) {
        name(*s.attribute1, {1, 4});
        name(*mGroupName1, {2, 5, 8});
        name(*mGroupName2, {3, 7, 9});
        at = {10, 11, 12, 13, 14, 15, 16, 17, 6, 18, 19, 20, 21, 22};
    } else {
        name(*s.attribute1, {1, 3, 6});
        name(*s.attribute2, {2, 5, 7});
        at = {8, 9, 10, 11, 12, 13, 14, 15, 4, 16, 17, 18, 19, 20};
    }
    MakeInputNugget(at[0], *s.first.count, text, true);
    MakeInputNugget(at[1], *s.second.count, text, true);
    MakeInputNugget(at[2], *s.first.mean, text, true);
    MakeInputNugget(at[3], *s.second.mean, text, true);
    MakeInputNugget(at[4], *s.first.stdDev, text, true);
    MakeInputNugget(at[5], *s.second.stdDev, text, true);
    MakeOperandNugget(at[6], *s.stdError1, text, false, true);
    MakeOperandNugget(at[7], *s.stdError2, text, false, true);
    MakeAlternativeNugget(at[8], text, false);
    MakeChoiceNugget(at[9], *mPooling, text, kTestPhraseList, kPoolingWords, 2);
    MakeOperandNugget(at[10], GetTValue(), text, false, true, 4);
    MakeOperandNugget(at[11], GetDF(), text, false, true);
    MakePValueNugget(at[12], GetPValue(), text, false, true);
    MakeShownChoiceNugget(at[13], *mPooling, text, kTestPhraseList, kPooledNotes, 2);
    MakeOperandNugget(at[13] + 1, *s.pooledStdDev, text, false, true);
}

void vl_CCompareMeans::Compute()
{
    uint16_t unit = mSamples.first.mean->GetUnit();
    if (HasData()) {
        SetOperandToAttributeName(0, *mSamples.attribute1);
        SetOperandToAttributeName(1, *mSamples.attribute2);
        if (GetAnalysisEngine() != nullptr)
            unit = mGroups.StoreSamples(*GetAnalysisEngine(), mSamples, *mGroupName1, *mGroupName2);
    }
    const vl_UMeanSamples::STwoSamples samples = vl_UMeanSamples::ReadTwoSamples(mSamples, unit);
    const int32_t pooling = mPooling->GetIntegerValue();
    const vl_UMeanSamples::SDifference difference =
        vl_UMeanSamples::DifferenceOf(samples.first, samples.second, pooling);
    const bool known = pooling == vl_UMeanSamples::kPooled || pooling == vl_UMeanSamples::kUnpooled;
    const double t =
        known ? (samples.first.mean - samples.second.mean) / std::sqrt(difference.variance) : kMissingReal;
    mDF->SetNumericValueWithUnit(difference.df, 0);
    vl_UMeanSamples::StorePooledStdDev(*mSamples.pooledStdDev, difference.pooledStdDev, unit);
    mTValue->SetNumericValue(t);
    ComputeTPValue();
}

int32_t vl_CCompareMeans::GetLayerSize() const
{
    return vl_UMeanSamples::GetTwoSampleLayerSize(mSamples, *mPooling);
}

void vl_CCompareMeans::WriteLayer(qel_CWriteStream& stream) const
{
    vl_UMeanSamples::WriteTwoSampleLayer(stream, mSamples, *mPooling);
}

void vl_CCompareMeans::ReadLayer(qel_CReadStream& stream)
{
    qel_CChangeBatchScope batch(this);
    mPooling->SetIntegerValue(vl_UMeanSamples::kPooled);
    vl_UMeanSamples::ReadTwoSampleLayer(stream, mSamples, *mPooling);
}

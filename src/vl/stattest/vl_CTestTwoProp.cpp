/*
 * Turns the counts of two samples into a z statistic, a P-value and shading limits, and lays out
 * the two result texts that show them. Compute takes both counts in one go, decides whether the
 * normal approximation holds, and writes its results into operands. The text builders bind nuggets
 * to those same operands. The constructor must therefore have created the operands before either
 * Compute or a builder runs.
 */
#include "vl_CTestTwoProp.h"

#include "qel_CTableControlText.h"
#include "qel_UStringLists.h"
#include "vl_EngineConstants.h"
#include "vl_UResourceIDs.h"
#include "vl_USpecialFunctions.h"
#include "vl_UStatTestFunctions.h"

#include <cmath>

namespace {

constexpr int16_t kTestWordsList = vl_UResourceIDs::kStatTestLabelsList;
constexpr int32_t kZNameItem = 8;
constexpr int32_t kTooFewItem = 18;

} // namespace

// The members are plain pointers to operands handed to the list by AddOperand; Compute and the
// text builders dereference them without a null check, so all four must be set here.
vl_CTestTwoProp::vl_CTestTwoProp()
{
    mStatName = &AddOperand(MakeNamedStringOperand(38, "z", 2, true), false);
    mStatValue = &AddOperand(MakeNamedRealOperand(39, kMissingReal, 0, true), true);
    mUsingNormal = &AddOperand(MakeNamedOperand(64, 1, 2, true), false);
    mWarning = &AddOperand(MakeNamedStringOperand(76, "", 2, true), false);
}

void vl_CTestTwoProp::ResetTexts()
{
    vl_LTwoProportions<vl_CStatTestHypothesis>::ResetTexts();
    // Runs last so that the stored group's population texts win over what the base wrote. Without
    // both attributes it does nothing and the base's texts stay.
    GetStats().ApplyStoredGroup();
}

void vl_CTestTwoProp::WatchFormulaValues(qel_MReceiver& receiver)
{
    // z depends on two sizes and two success counts, and these four registrations cover them. The
    // alternative is not among them.
    for (const bool first : {true, false}) {
        receiver.ListenTo(&GetSize(first), qel_FourChar("NSdc"));
        receiver.ListenTo(&GetSuccesses(first), qel_FourChar("NSdc"));
    }
}

void vl_CTestTwoProp::GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const
{
    list = 855;
    // For any other role the list is set but the item keeps the caller's value.
    if (role == 0 || role == 1)
        item = 17;
}

void vl_CTestTwoProp::GetStatisticDensityFormula(qel_CString& formula) const
{
    formula = qel_CStringListItem(841, 6).GetString();
}

void vl_CTestTwoProp::GetStatisticAxis(double& low, double& high) const
{
    low = -4.0;
    high = 4.0;
}

void vl_CTestTwoProp::GetStatisticAxisLabel(int16_t& list, int32_t& item) const
{
    list = 855;
    item = 7;
}

void vl_CTestTwoProp::GetDensityAxis(double& low, double& high) const
{
    vl_LTwoProportions<vl_CStatTestHypothesis>::GetDensityAxis(low, high);
    // The standard normal density peaks at about 0.399, so 0.4 just holds the curve. The low end
    // stays as the base gave it.
    high = 0.4;
}

void vl_CTestTwoProp::BuildVerboseText()
{
    // The template comes first: its constructor appends the literal runs that the nuggets below
    // are inserted between. The place numbers belong to text 13328, and a number without an anchor
    // there would put its nugget at the end of the text.
    vl_CTextTemplate text(GetTemplateText(13328), GetVerboseTextAsIs());
    for (const int32_t place : {1, 12})
        PlacePopulation(text, place, true);
    for (const int32_t place : {6, 15})
        PlacePopulation(text, place, false);
    for (const int32_t place : {5, 11})
        PlaceCategory(text, place, true);
    for (const int32_t place : {10, 14})
        PlaceCategory(text, place, false);
    PlaceSample(text, true, 2, 3, 4);
    PlaceSample(text, false, 7, 8, 9);
    MakeAlternativeNugget(13, text, false);
    for (const int32_t place : {16, 18})
        MakeOperandNugget(place, *mStatName, text, false, true);
    MakeOperandNugget(17, *mStatValue, text, false, true, 4);
    MakeAlternativeNugget(19, text, true);
    MakePValueNugget(20, GetPValue(), text, false, true);
    MakeOperandNugget(21, *mWarning, text, false, true);
}

void vl_CTestTwoProp::BuildTerseText()
{
    // Text 13329 numbers its places differently from the verbose text (sample 1 stands at 10 to 12
    // here, at 2 to 4 there), so the two lists of places cannot be shared.
    vl_CTextTemplate text(GetTemplateText(13329), GetTerseTextAsIs());
    for (const int32_t place : {1, 5, 14})
        PlaceCategory(text, place, true);
    for (const int32_t place : {3, 8, 19})
        PlaceCategory(text, place, false);
    for (const int32_t place : {2, 6, 13})
        PlacePopulation(text, place, true);
    for (const int32_t place : {4, 9, 18})
        PlacePopulation(text, place, false);
    MakeAlternativeNugget(7, text, false);
    PlaceSample(text, true, 10, 11, 12);
    PlaceSample(text, false, 15, 16, 17);
    MakeOperandNugget(20, *mStatName, text, false, true);
    MakeOperandNugget(21, *mStatValue, text, false, true, 4);
    MakePValueNugget(22, GetPValue(), text, false, true);
    MakeOperandNugget(23, *mWarning, text, false, true);
}

void vl_CTestTwoProp::Compute()
{
    const SCounts counts = ComputeCounts();
    const double x1 = counts.first.count;
    const double n1 = counts.first.total;
    const double x2 = counts.second.count;
    const double n2 = counts.second.total;
    const bool normal = vl_UStatTestFunctions::IsLargeTwoSamples(x1, n1, x2, n2);
    mUsingNormal->SetBooleanValue(normal);
    const int32_t alternative = mChoice->GetIntegerValue();
    double z = kMissingReal;
    double pValue = kMissingReal;
    if (normal) {
        mWarning->SetStringValue("");
        z = vl_UProportions::TwoProportionZ(x1, n1, x2, n2);
        // Both tails from z itself: a small upper tail is not 1 minus a number near 1.
        pValue = vl_UProportions::TailPValue(alternative, vl_USpecialFunctions::ndtr(z),
                                             vl_USpecialFunctions::ndtr(-z));
        switch (alternative) {
        case kNotEqual:
            // z may be negative, so the absolute value keeps the lower limit at or below the upper
            // one: z = -2 also gives -2 and 2.
            mLower->SetNumericValue(-std::fabs(z));
            mUpper->SetNumericValue(std::fabs(z));
            break;
        case kGreaterThan:
            mLower->SetNumericValue(kMissingReal);
            mUpper->SetNumericValue(z);
            break;
        case kLessThan:
            mLower->SetNumericValue(z);
            mUpper->SetNumericValue(kMissingReal);
            break;
        default:
            break;
        }
    } else {
        // Clears the limits an earlier run may have left, since the operands keep their values
        // between runs.
        mLower->SetNumericValue(kMissingReal);
        mUpper->SetNumericValue(kMissingReal);
        mWarning->SetStringValue(qel_CStringListItem(kTestWordsList, kTooFewItem).GetString());
    }
    // Reached on both paths: when the samples are too small, z and pValue still hold kMissingReal
    // and so clear the earlier results.
    mStatValue->SetNumericValue(z);
    mStatName->SetStringValue(qel_CStringListItem(kTestWordsList, kZNameItem).GetString());
    // The flags follow the alternative alone and are set even when the limits are missing.
    switch (alternative) {
    case kNotEqual:
        mShadeLower->SetBooleanValue(true);
        mShadeUpper->SetBooleanValue(true);
        break;
    case kGreaterThan:
        mShadeLower->SetBooleanValue(false);
        mShadeUpper->SetBooleanValue(true);
        break;
    case kLessThan:
        mShadeLower->SetBooleanValue(true);
        mShadeUpper->SetBooleanValue(false);
        break;
    default:
        break;
    }
    mPValue->SetNumericValue(pValue);
}

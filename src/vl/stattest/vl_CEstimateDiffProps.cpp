/*
 * Computes the confidence interval for the difference of two proportions and fills the texts that
 * show it. Compute takes the counts from the two-proportion base, checks whether they are large
 * enough for the normal interval, and sets either the interval or a warning. The difference itself
 * is stored in both cases. The text builders bind populations, categories, counts and results to
 * fixed places of one template each, since there is no grouped layout here.
 */
#include "vl_CEstimateDiffProps.h"

#include "qel_CTableControlText.h"
#include "qel_UStringLists.h"
#include "vl_EngineConstants.h"
#include "vl_UResourceIDs.h"
#include "vl_UStatTestFunctions.h"

#include <cmath>

namespace {

constexpr int16_t kTestWordsList = vl_UResourceIDs::kStatTestLabelsList;
constexpr int32_t kTooFewItem = 19;

} // namespace

vl_CEstimateDiffProps::vl_CEstimateDiffProps() : vl_LTwoProportions<vl_CStatEstimate>(kStatEstimate)
{
    mEstimate = &AddOperand(MakeNamedRealOperand(39, kMissingReal, 0, true), true);
    mUsingNormal = &AddOperand(MakeNamedOperand(64, 1, 2, true), false);
    mWarning = &AddOperand(MakeNamedStringOperand(76, "", 2, true), false);
}

void vl_CEstimateDiffProps::GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const
{
    list = 857;
    // Role 0 gives item 4 and role 1 gives item 5; for another role the caller's item stays as it
    // was, though the list is still set.
    if (role == 0 || role == 1)
        item = 4 + role;
}

void vl_CEstimateDiffProps::BuildVerboseText()
{
    vl_CTextTemplate text(GetTemplateText(13348), GetVerboseTextAsIs());
    for (const int32_t place : {1, 8})
        PlacePopulation(text, place, true);
    for (const int32_t place : {3, 13})
        PlacePopulation(text, place, false);
    for (const int32_t place : {2, 9})
        PlaceCategory(text, place, true);
    for (const int32_t place : {4, 14})
        PlaceCategory(text, place, false);
    PlaceSample(text, true, 5, 6, 7);
    PlaceSample(text, false, 10, 11, 12);
    // The warning stands before the interval in this text, but at the last place, 16, in the terse
    // one.
    MakeOperandNugget(15, *mWarning, text, false, true);
    MakeFixedFormulaValueNugget(16, GetConfidence(), text);
    MakeOperandNugget(17, *mEstimate, text, false, true);
    MakeOperandNugget(18, *mWidth, text, false, true);
    MakeOperandNugget(19, *mLowerBound, text, false, true);
    MakeOperandNugget(20, *mUpperBound, text, false, true);
    MakeFixedFormulaValueNugget(21, GetConfidence(), text);
}

void vl_CEstimateDiffProps::BuildTerseText()
{
    vl_CTextTemplate text(GetTemplateText(13349), GetTerseTextAsIs());
    PlaceSample(text, true, 1, 2, 3);
    PlacePopulation(text, 4, true);
    PlaceCategory(text, 5, true);
    PlaceSample(text, false, 6, 7, 8);
    PlacePopulation(text, 9, false);
    PlaceCategory(text, 10, false);
    MakeFixedFormulaValueNugget(11, GetConfidence(), text);
    MakeOperandNugget(12, *mEstimate, text, false, true);
    MakeOperandNugget(13, *mWidth, text, false, true);
    MakeOperandNugget(14, *mLowerBound, text, false, true);
    MakeOperandNugget(15, *mUpperBound, text, false, true);
    MakeOperandNugget(16, *mWarning, text, false, true);
}

void vl_CEstimateDiffProps::Compute()
{
    const SCounts counts = ComputeCounts();
    const double x1 = counts.first.count;
    const double n1 = counts.first.total;
    const double x2 = counts.second.count;
    const double n2 = counts.second.total;
    const double confidence = GetConfidence().GetNumericValue() / 100.0;
    const bool normal = vl_UStatTestFunctions::IsLargeTwoSamples(x1, n1, x2, n2);
    mUsingNormal->SetBooleanValue(normal);
    // The bounds start as missing and stay so when a sample is too small, for instance with 3
    // successes out of 50.
    vl_UProportions::SInterval interval{kMissingReal, kMissingReal};
    if (normal) {
        mWarning->SetStringValue("");
        interval = vl_UProportions::DifferenceInterval(x1, n1, x2, n2, confidence);
    } else {
        // Both branches set the warning, so the text of an earlier computation does not linger
        // after the counts change.
        mWarning->SetStringValue(qel_CStringListItem(kTestWordsList, kTooFewItem).GetString());
    }
    mEstimate->SetNumericValue(counts.first.proportion - counts.second.proportion);
    // This is half the interval's length: bounds of 0.10 and 0.30 give 0.10. When the lower bound
    // is no number it is passed on itself, so the width shows the same missing value or error as
    // the bound.
    const double width = std::isnan(interval.lower) ? interval.lower : (interval.upper - interval.lower) / 2.0;
    mWidth->SetNumericValue(width);
    mLowerBound->SetNumericValue(interval.lower);
    mUpperBound->SetNumericValue(interval.upper);
}

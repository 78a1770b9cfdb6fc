/*
 * Gives the hypothesis tests their shared operands and turns an observed statistic and its
 * cumulative probability into a P-value and shaded tails. SetTailsAndPValue, for derived tests to
 * call, reads the alternative from the choice operand and fills in the others from it. The choice
 * is also the one operand the layer stores; the rest are results, worked out again after reading.
 */
#include "vl_CStatTestHypothesis.h"

#include "qel_CMenu.h"
#include "qel_UStringLists.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_COperand.h"
#include "vl_COperandChoiceNugget.h"
#include "vl_CTextTemplate.h"
#include "vl_EngineConstants.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <cmath>

vl_CStatTestHypothesis::vl_CStatTestHypothesis() : vl_CStatTest(kStatHypothesisTest)
{
    mChoice = &AddOperand(MakeNamedOperand(34, kNotEqual, 5, true), true);
    // The shading operands and the ends of the region are for the statistic graph, not
    // for the attribute lists.
    mLower = &AddOperand(MakeNamedRealOperand(29, kMissingReal, 2, false), true);
    mUpper = &AddOperand(MakeNamedRealOperand(30, kMissingReal, 2, false), true);
    mShadeLower = &AddOperand(MakeNamedOperand(31, 0, 5, false), true);
    mShadeUpper = &AddOperand(MakeNamedOperand(32, 0, 5, false), true);
    mPValue = &AddOperand(MakeNamedRealOperand(2, kMissingReal, 0, true), true);
}

qel_FourCC vl_CStatTestHypothesis::GetStatGraphClassID() const
{
    return qel_FourChar("SGst");
}

void vl_CStatTestHypothesis::SetTailsAndPValue(double statistic, double p)
{
    double pValue = kMissingReal;
    switch (mChoice->GetIntegerValue()) {
    // mLower is the inner edge of the lower tail, so it holds the statistic here although the
    // shading runs below it; mUpper, the edge of the upper tail, has no value.
    case kLessThan:
        mLower->SetNumericValue(statistic);
        mUpper->SetNumericValue(kMissingReal);
        mShadeLower->SetBooleanValue(true);
        mShadeUpper->SetBooleanValue(false);
        pValue = p;
        break;
    // A statistic of -2 with p = 0.03 gives the edges -2 and 2 and the P-value 0.06; a statistic
    // of 2 with p = 0.97 gives the same.
    case kNotEqual: {
        // A missing statistic stays the missing value: negating a NaN would turn it into
        // the general evaluation error.
        const double size = std::isnan(statistic) ? statistic : std::fabs(statistic);
        mLower->SetNumericValue(std::isnan(size) ? size : -size);
        mUpper->SetNumericValue(size);
        mShadeLower->SetBooleanValue(true);
        mShadeUpper->SetBooleanValue(true);
        // The smaller tail doubled; p = 0.5 exactly gives 1.
        pValue = 2.0 * (p > 0.5 ? 1.0 - p : p);
        break;
    }
    case kGreaterThan:
        mLower->SetNumericValue(kMissingReal);
        mUpper->SetNumericValue(statistic);
        mShadeLower->SetBooleanValue(false);
        mShadeUpper->SetBooleanValue(true);
        pValue = 1.0 - p;
        break;
    default:
        break;
    }
    // A NaN p replaces whatever the switch worked out, so the particular missing or error value it
    // carries reaches the operand untouched by the arithmetic above.
    mPValue->SetNumericValue(std::isnan(p) ? p : pValue);
}

int32_t vl_CStatTestHypothesis::GetLayerSize() const
{
    // Has to agree with what WriteLayer puts out, so both go through the same operand.
    return mChoice->GetOperandStreamSize();
}

void vl_CStatTestHypothesis::WriteLayer(qel_CWriteStream& stream) const
{
    mChoice->WriteOperand(stream);
}

void vl_CStatTestHypothesis::ReadLayer(qel_CReadStream& stream)
{
    // The scope outlasts the read, so the recomputation at its end finds the choice completely
    // restored.
    qel_CChangeBatchScope batch(this);
    mChoice->ReadOperand(stream);
}

void vl_CStatTestHypothesis::AddMenuItems(qel_CMenu& menu) const
{
    menu.AppendSeparator();
    menu.AppendItem(qel_CStringListItem(845, 3).GetString(), vl_UCommands::kShowDistribution);
}

vl_CResourceChoiceNugget& vl_CStatTestHypothesis::MakeAlternativeNugget(int32_t placeholder, vl_CTextTemplate& text,
                                                                        bool tailPhrases)
{
    constexpr int16_t kTestWordsList = vl_UResourceIDs::kHypothesisWordsList;
    constexpr int32_t kRelationWords = 2;
    constexpr int32_t kTailPhrases = 5;
    auto made = std::make_unique<vl_CResourceChoiceNugget>(mChoice, kTestWordsList,
                                                           tailPhrases ? kTailPhrases : kRelationWords, 3, true);
    // The cast brings back the type given up in the move and relies on PlaceNugget returning the
    // very nugget it was handed.
    return static_cast<vl_CResourceChoiceNugget&>(text.PlaceNugget(placeholder, std::move(made)));
}

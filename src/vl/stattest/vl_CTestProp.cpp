/*
 * Tests a population proportion and keeps the explanatory texts in step with the method used.
 * Compute takes the counts from the nominal engine or from typed values, picks the normal
 * approximation or the exact binomial, stores statistic, P-value and shading, and ends by showing
 * or hiding the words about the statistic. The text builders keep pointers to nuggets that the
 * texts own, and ReceiveNotification drops them when those nuggets die. Writing and reading the
 * layer must share one fixed order.
 */
#include "vl_CTestProp.h"

#include "qel_CNotifyingValueNugget.h"
#include "qel_CReadStream.h"
#include "qel_CTableControlText.h"
#include "qel_CTextResource.h"
#include "qel_CWriteStream.h"
#include "qel_UStringLists.h"
#include "vl_CAttributeReference.h"
#include "vl_CCategoryChoiceNugget.h"
#include "vl_CFormulaValue.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_COperand.h"
#include "vl_COperandChoiceNugget.h"
#include "vl_COperandNugget.h"
#include "vl_CTextTemplate.h"
#include "vl_EngineConstants.h"
#include "vl_UProportions.h"
#include "vl_UResourceIDs.h"
#include "vl_USpecialFunctions.h"
#include "vl_UStatTestCategories.h"
#include "vl_UStatTestFunctions.h"

#include <cmath>
#include <numbers>

namespace {

// Items of the test words list 843.
constexpr int16_t kTestWordsList = vl_UResourceIDs::kStatTestLabelsList;
constexpr int32_t kNormalMethodItem = 6;
constexpr int32_t kExactMethodItem = 7;
constexpr int32_t kZNameItem = 8;
constexpr int32_t kExactNameItem = 9;
constexpr int32_t kUndefinedNameItem = 10;
constexpr int32_t kDensityFormulaText = 13312;

qel_CString TestWord(int32_t item)
{
    return qel_CStringListItem(kTestWordsList, item).GetString();
}

} // namespace

// The members are plain pointers to operands held by the operand list. The starting values agree
// with each other: 10 out of 20 is the proportion 0.5, and a p0 of 0.5 expects 10 on each side,
// which just reaches normal mode, so the method text starts with the normal wording.
vl_CTestProp::vl_CTestProp() : mMethodText(kNotifyValueChanged, TestWord(kNormalMethodItem))
{
    mSampleCount = &AddOperandAndKeep(MakeNamedFormulaValue(8, MakeTestNamespace(), 20.0, 3), true);
    mCount = &AddOperandAndKeep(MakeNamedFormulaValue(62, MakeTestNamespace(), 10.0, 2), true);
    mAttribute = &AddOperand(MakeNamedStringOperand(3, "AttributeName", 5, true), true);
    mCategory = &AddOperand(MakeNamedStringOperand(25, "Category", 3, true), true);
    mCategoryIndex = &AddOperand(MakeNamedOperand(63, 0, 3, false), true);
    mProportion = &AddOperand(MakeNamedRealOperand(28, 0.5, 1, true), true);
    mNullProp = &AddOperandAndKeep(MakeNamedFormulaValue(37, MakeTestNamespace(), 0.5, 2), true);
    mStatName = &AddOperand(MakeNamedStringOperand(38, "z", 2, true), false);
    mStatValue = &AddOperand(MakeNamedRealOperand(39, kMissingReal, 0, true), true);
    mUsingNormal = &AddOperand(MakeNamedOperand(64, 1, 2, true), false);
    mNullStdDev = &AddOperand(MakeNamedRealOperand(15, kMissingReal, 3, true), false);
}

std::unique_ptr<vl_CAnalysisEngine> vl_CTestProp::MakeAnalysisEngine()
{
    auto engine = std::make_unique<vl_CNominalAnalysisEngine>(this);
    ListenTo(engine.get(), qel_FourChar("CStC"));
    return engine;
}

vl_CNominalAnalysisEngine* vl_CTestProp::GetNominalEngine() const
{
    // The only engine this test installs is the one MakeAnalysisEngine made.
    return static_cast<vl_CNominalAnalysisEngine*>(GetAnalysisEngine());
}

void vl_CTestProp::ReceiveNotification(qel_CNotification& notification)
{
    const qel_MNotifier* sender = notification.GetSender();
    if (notification.GetCode() == kNotifyNotifierDying) {
        // The sender is compared by address only, since a dying nugget must not be used for more.
        // Clearing the pointer keeps ShowStatisticText from walking on from a destroyed nugget:
        // with no start it returns at once.
        for (qel_CTextNugget** kept : {&mVerboseStart, &mVerboseEnd, &mTerseStart, &mTerseEnd}) {
            if (*kept != nullptr && sender == static_cast<const qel_MNotifier*>(*kept))
                *kept = nullptr;
        }
        if (mTailPhrase != nullptr && sender == static_cast<const qel_MNotifier*>(mTailPhrase))
            mTailPhrase = nullptr;
    }
    // A text laid out afresh has split its static text into nuggets of their own, shown;
    // the hidden stretch is hidden again.
    if (notification.GetCode() == kControlTextTablesLaidOut) {
        // A value that is not a Boolean counts as normal mode. This notification ends here and
        // does not reach the base.
        ShowStatisticText(!mUsingNormal->GetValue().IsBoolean() || mUsingNormal->GetValue().GetBoolean());
        return;
    }
    vl_CStatTestHypothesis::ReceiveNotification(notification);
    if (notification.GetCode() == qel_FourChar("Csin"))
        AttributesRestored();
}

// The numbers are places in template 13326 and must match it. The nuggets at places 8 and 10 bound
// the stretch that exact mode hides, which is why their pointers are kept.
void vl_CTestProp::BuildVerboseText()
{
    constexpr int32_t kTailPhraseItem = 5;
    qel_CTableControlText& verbose = GetVerboseTextAsIs();
    vl_CTextTemplate text(GetTemplateText(13326), verbose);
    MakeOperandNugget(1, *mAttribute, text, true, false);
    MakeInputNugget(2, *mCount, text, true);
    MakeInputNugget(3, *mSampleCount, text, true);
    MakeOperandNugget(4, *mProportion, text, false, true);
    for (const int32_t place : {5, 6, 11})
        text.PlaceNugget(place, std::make_unique<vl_CCategoryChoiceNugget>(GetNominalEngine(), mCategory));
    MakeAlternativeNugget(7, text, false);
    mVerboseStart = &MakeInputNugget(8, *mNullProp, text, false);
    for (const int32_t place : {9, 13})
        MakeOperandNugget(place, *mStatName, text, false, true);
    mVerboseEnd = &MakeOperandNugget(10, *mStatValue, text, false, true, 4);
    MakeInputNugget(12, *mNullProp, text, false);
    // Bound to mChoice, from which Compute also reads the alternative, so the phrase follows the
    // direction being tested.
    mTailPhrase = &static_cast<vl_CResourceChoiceNugget&>(text.PlaceNugget(
        14, std::make_unique<vl_CResourceChoiceNugget>(mChoice, 848, kTailPhraseItem, 3, true)));
    MakePValueNugget(15, GetPValue(), text, false, true);
    text.PlaceNugget(16, std::make_unique<qel_CNotifyingStringNugget>(&mMethodText, false));
    for (qel_CTextNugget* kept : {mVerboseStart, mVerboseEnd, static_cast<qel_CTextNugget*>(mTailPhrase)})
        ListenTo(kept, kNotifyNotifierDying);
    ListenTo(&verbose, kControlTextTablesLaidOut);
}

void vl_CTestProp::BuildTerseText()
{
    qel_CTableControlText& terse = GetTerseTextAsIs();
    vl_CTextTemplate text(GetTemplateText(13327), terse);
    for (const int32_t place : {1, 4})
        text.PlaceNugget(place, std::make_unique<vl_CCategoryChoiceNugget>(GetNominalEngine(), mCategory));
    // In this text the category at place 11 opens the stretch and the statistic at place 13 closes
    // it; the name at place 12 lies between.
    mTerseStart = &text.PlaceNugget(11, std::make_unique<vl_CCategoryChoiceNugget>(GetNominalEngine(), mCategory));
    for (const int32_t place : {2, 5})
        MakeOperandNugget(place, *mAttribute, text, true, false);
    for (const int32_t place : {3, 7})
        MakeInputNugget(place, *mNullProp, text, false);
    MakeAlternativeNugget(6, text, false);
    MakeInputNugget(8, *mCount, text, true);
    MakeInputNugget(9, *mSampleCount, text, true);
    MakeOperandNugget(10, *mProportion, text, false, true);
    MakeOperandNugget(12, *mStatName, text, false, true);
    mTerseEnd = &MakeOperandNugget(13, *mStatValue, text, false, true, 4);
    MakePValueNugget(14, GetPValue(), text, false, true);
    for (qel_CTextNugget* kept : {mTerseStart, mTerseEnd})
        ListenTo(kept, kNotifyNotifierDying);
    ListenTo(&terse, kControlTextTablesLaidOut);
}

// ShowStatisticText touches only the text on display, so the text switched to may still show the
// state of an earlier method and is brought up to date here.
void vl_CTestProp::VerboseChanged()
{
    ShowStatisticText(!mUsingNormal->GetValue().IsBoolean() || mUsingNormal->GetValue().GetBoolean());
}

void vl_CTestProp::ShowStatisticText(bool normal)
{
    constexpr int32_t kTailPhraseItem = 5;
    constexpr int32_t kExactTailItem = 8;
    const bool verbose = IsVerbose();
    qel_CTableControlText& text = verbose ? GetVerboseTextAsIs() : GetTerseTextAsIs();
    qel_CTextNugget* start = verbose ? mVerboseStart : mTerseStart;
    qel_CTextNugget* end = verbose ? mVerboseEnd : mTerseEnd;
    if (start == nullptr)
        return;
    bool changed = false;
    // The walk begins after the start nugget, which keeps its state in both modes, and includes
    // the end nugget, because the test for it follows the change. In the verbose text p0 at place
    // 8 stays as it is while the name and value at 9 and 10 are toggled.
    for (qel_CTextNugget* nugget = text.GetNextNugget(start); nugget != nullptr; nugget = text.GetNextNugget(nugget)) {
        if (nugget->IsShown() != normal) {
            nugget->SetShown(normal);
            changed = true;
        }
        if (nugget == end)
            break;
    }
    // Only the verbose text has this phrase. Exact mode moves it to the wording from item 8 and
    // locks it; normal mode goes back to item 5 and lets it be edited.
    if (verbose && mTailPhrase != nullptr) {
        mTailPhrase->SetFirstItem(normal ? kTailPhraseItem : kExactTailItem);
        if (normal)
            mTailPhrase->MakeEditable();
        else
            mTailPhrase->MakeReadOnly();
    }
    // Asked during a layout the view is about to take the runs anyway; otherwise it must
    // take them again.
    if (changed && text.IsLaidOut())
        text.Notify(kControlTextContentsChanged);
}

void vl_CTestProp::WatchFormulaValues(qel_MReceiver& receiver)
{
    for (vl_CFormulaValue* value : {mNullProp, mSampleCount, mCount})
        receiver.ListenTo(value, qel_FourChar("NSdc"));
}

void vl_CTestProp::SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t categorical,
                                int32_t index)
{
    if (role > 0)
        return;
    if (vl_CNominalAnalysisEngine* engine = GetNominalEngine())
        engine->SetAttribute(reference);
    vl_CStatTestHypothesis::SetAttribute(role, reference, categorical, index);
}

void vl_CTestProp::RemoveAttribute(int32_t role, int32_t /*index*/)
{
    if (vl_CNominalAnalysisEngine* engine = GetNominalEngine())
        engine->SetAttribute(vl_CAttributeReference());
    vl_CStatTestHypothesis::RemoveAttribute(role, 0);
}

void vl_CTestProp::AttributesRestored()
{
    if (HasData())
        vl_UStatTestCategories::ClearCategoryPlaceholder(*mCategory);
}

void vl_CTestProp::AttributeAssigned(const vl_CAttributeReference& /*reference*/, int32_t /*role*/,
                                     int32_t /*index*/, int32_t /*order*/)
{
    // A first drop would otherwise count the cases of a category named "Category".
    if (HasData())
        vl_UStatTestCategories::ClearCategoryPlaceholder(*mCategory);
}

void vl_CTestProp::GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const
{
    list = 855;
    if (role == 0)
        item = 17;
}

void vl_CTestProp::GetRoleKindLabel(int32_t /*role*/, int16_t& list, int32_t& item) const
{
    list = kTestWordsList;
    item = 12;
}

void vl_CTestProp::GetStatisticDensityFormula(qel_CString& formula) const
{
    formula = qel_CTextResource(kDensityFormulaText).GetText();
}

void vl_CTestProp::GetStatisticAxis(double& low, double& high) const
{
    low = 0.0;
    high = 1.0;
}

// The base's range is the fallback, and only its upper end is replaced. The mode test is the one
// Compute uses, so the axis fits the curve of the same mode. With n = 100 and p0 = 0.5 the
// deviation is 0.05 and the peak is 0.399 / 0.05, about 7.98.
void vl_CTestProp::GetDensityAxis(double& low, double& high) const
{
    vl_CStatTestHypothesis::GetDensityAxis(low, high);
    const double n = mSampleCount->GetNumericValue();
    const double p0 = mNullProp->GetNumericValue();
    const double sd = mNullStdDev->GetNumericValue();
    if (vl_UStatTestFunctions::IsLargeOneSample(n * p0, n)) {
        if (std::isfinite(p0) && std::isfinite(sd) && sd > 0.0)
            high = std::numbers::inv_sqrtpi / std::numbers::sqrt2 / sd;
    } else if (std::isfinite(n) && std::isfinite(p0) && p0 > 0.0) {
        // One count is 1/n wide on the proportion axis, so its probability times n is the density.
        // For n = 10 and p0 = 0.5 the likeliest count is 5 with probability 0.246, which gives a
        // peak of 2.46.
        const double peak = n * vl_UProportions::BinomialProbability(std::round(n * p0), n, p0);
        if (std::isfinite(peak) && peak > 0.0)
            high = peak;
    }
}

int32_t vl_CTestProp::GetIncompleteReason() const
{
    return HasData() && !HasAttribute(0, 0) ? 1 : 0;
}

// Writes the tallies into the same count operands that hold typed values when there is no data, so
// the rest of Compute reads both cases alike.
void vl_CTestProp::ComputeProportionFromData(vl_CNominalAnalysisEngine& engine)
{
    SetOperandToAttributeName(0, *mAttribute);
    int32_t index = 0;
    int32_t count = 0;
    int32_t total = 0;
    vl_UStatTestCategories::GetSuccessCounts(*mCategory, engine, index, count, total);
    mCategoryIndex->SetIntegerValue(index);
    mCount->SetIntegerValue(count);
    mSampleCount->SetIntegerValue(total);
}

// The deviation comes from p0, not from p, because the P-value is worked out as if the hypothesis
// held. With n = 100, p0 = 0.5 and p = 0.6, sd is 0.05 and z is 2, so the upper tail is 0.0228;
// the two-sided bounds are 0.4 and 0.6.
vl_CTestProp::SResult vl_CTestProp::ComputeNormalApproximation(int32_t alternative, double n, double p0, double p)
{
    const double sd = std::sqrt(p0 * (1.0 - p0) / n);
    const double z = (p - p0) / sd;
    // Both tails from the standardised statistic, so that a small upper tail keeps its
    // digits instead of being 1 minus a number near 1.
    const bool finite = std::isfinite(p0) && std::isfinite(sd) && std::isfinite(p);
    const double lowerTail = finite ? vl_USpecialFunctions::ndtr(z) : kNaN7;
    const double upperTail = finite ? vl_USpecialFunctions::ndtr(-z) : kNaN7;
    switch (alternative) {
    case kNotEqual: {
        const double distance = std::fabs(p - p0);
        mLower->SetNumericValue(p0 - distance);
        mUpper->SetNumericValue(p0 + distance);
        break;
    }
    case kGreaterThan:
        mLower->SetNumericValue(kMissingReal);
        mUpper->SetNumericValue(p);
        break;
    case kLessThan:
        mLower->SetNumericValue(p);
        mUpper->SetNumericValue(kMissingReal);
        break;
    default:
        break;
    }
    return {z, vl_UProportions::TailPValue(alternative, lowerTail, upperTail), TestWord(kZNameItem)};
}

vl_CTestProp::SResult vl_CTestProp::ComputeExactBinomial(int32_t alternative, double n, double p0, double p)
{
    SResult result{p - p0, kMissingReal, TestWord(kExactNameItem)};
    if (!std::isfinite(p0) || !std::isfinite(p)) {
        mLower->SetNumericValue(kNaN7);
        mUpper->SetNumericValue(kNaN7);
        result.pValue = kNaN7;
        return result;
    }
    using vl_UProportions::BinomialLowerTail;
    using vl_UProportions::BinomialUpperTail;
    // p was formed by a division, so multiplying back can miss the whole number slightly; rounding
    // recovers the count.
    const double k = std::round(p * n);
    const double mean = n * p0;
    switch (alternative) {
    case kNotEqual: {
        // The counts at least as far from the mean as the observed one, on both sides.
        const double d = std::fabs(k - mean);
        // With n = 10, p0 = 0.5 and k = 8 the mean is 5 and d is 3: counts 0 to 2 and 8 to 10 add
        // up to 112 / 1024, about 0.109. With d = 0 both tails would contain the mean's own count
        // and exceed 1 together, hence the fixed 1.0.
        result.pValue = d == 0.0 ? 1.0 : BinomialLowerTail(mean - d, n, p0) + BinomialUpperTail(mean + d, n, p0);
        // The bounds sit half a count nearer the mean than the observed distance, so the outermost
        // counts are shaded over their whole width: mean 5, d 3 and n 10 give 0.25 and 0.75.
        mLower->SetNumericValue((mean - d + 0.5) / n);
        mUpper->SetNumericValue((mean + d - 0.5) / n);
        break;
    }
    case kGreaterThan:
        result.pValue = BinomialUpperTail(k, n, p0);
        mLower->SetNumericValue(kMissingReal);
        mUpper->SetNumericValue(p - 0.5 / n);
        break;
    case kLessThan:
        result.pValue = BinomialLowerTail(k, n, p0);
        mLower->SetNumericValue(p + 0.5 / n);
        mUpper->SetNumericValue(kMissingReal);
        break;
    default:
        break;
    }
    return result;
}

// The order matters: data counts are stored before ReadCountAndTotal reads them back, and the
// display is adjusted last, once mode, name and statistic are in place.
void vl_CTestProp::Compute()
{
    vl_CNominalAnalysisEngine* engine = GetNominalEngine();
    if (HasData() && engine != nullptr)
        ComputeProportionFromData(*engine);
    const vl_UProportions::SCountAndTotal counts = vl_UProportions::ReadCountAndTotal(*mCount, *mSampleCount);
    const double n = counts.total;
    const double p = counts.proportion;
    mProportion->SetNumericValue(p);
    const double p0 = mNullProp->GetNumericValue();
    const bool normal = vl_UStatTestFunctions::IsLargeOneSample(n * p0, n);
    mUsingNormal->SetBooleanValue(normal);
    const int32_t alternative = mChoice->GetIntegerValue();
    SResult result{kMissingReal, kMissingReal, TestWord(kUndefinedNameItem)};
    // The negated form lets a NaN p0 through, since both comparisons are false for it, and the
    // methods treat it as non-finite. A p0 such as 1.2 keeps the undefined name and the missing
    // results.
    if (!(p0 < 0.0 || p0 > 1.0))
        result = normal ? ComputeNormalApproximation(alternative, n, p0, p)
                        : ComputeExactBinomial(alternative, n, p0, p);
    mMethodText.Set(TestWord(normal ? kNormalMethodItem : kExactMethodItem));
    mStatValue->SetNumericValue(result.statistic);
    mStatName->SetStringValue(result.name);
    const double variance = (1.0 - p0) * p0 / n;
    // Outside 0 to 1 the variance is negative, for example 1.2 * -0.2 / n, so its root is not
    // used.
    mNullStdDev->SetNumericValue(p0 < 0.0 || p0 > 1.0 ? kNaN7 : std::sqrt(variance));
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
    mPValue->SetNumericValue(result.pValue);
    ShowStatisticText(normal);
}

int32_t vl_CTestProp::GetLayerSize() const
{
    return mSampleCount->GetStreamedSize() + mAttribute->GetOperandStreamSize() +
           mCategory->GetOperandStreamSize() + mProportion->GetOperandStreamSize() + mNullProp->GetStreamedSize() +
           mCategoryIndex->GetOperandStreamSize() + mCount->GetStreamedSize();
}

// This order is the stored format, as ReadLayer takes the items back by position. An item added
// here must also be added there and in GetLayerSize.
void vl_CTestProp::WriteLayer(qel_CWriteStream& stream) const
{
    mSampleCount->Write(stream);
    mAttribute->WriteOperand(stream);
    mCategory->WriteOperand(stream);
    mProportion->WriteOperand(stream);
    mNullProp->Write(stream);
    mCategoryIndex->WriteOperand(stream);
    mCount->Write(stream);
}

void vl_CTestProp::ReadLayer(qel_CReadStream& stream)
{
    // Stays open until the function returns, so one batch covers all the reads.
    qel_CChangeBatchScope batch(this);
    mSampleCount->Read(stream);
    mAttribute->ReadOperand(stream);
    mCategory->ReadOperand(stream);
    mProportion->ReadOperand(stream);
    mNullProp->Read(stream);
    mCategoryIndex->ReadOperand(stream);
    mCount->Read(stream);
}

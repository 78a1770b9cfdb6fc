/*
 * Turns a success count and a total into a sample proportion and a confidence interval, and lays
 * both out in a long and a short text. Compute takes the count and total from the nominal engine
 * when data are bound, otherwise from the typed operands, and writes the results back into
 * operands that the texts and the density axis read. Attribute changes go to the engine as well as
 * to the base, which both need the same attribute. The layer methods depend on one shared operand
 * order.
 */
#include "vl_CEstimateProp.h"

#include "qel_CTableControlText.h"

#include "vl_CAttributeReference.h"
#include "vl_CCategoryChoiceNugget.h"
#include "vl_CFormulaValue.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_COperandList.h"
#include "vl_CTextTemplate.h"
#include "vl_UProportions.h"
#include "vl_UStatTestCategories.h"
#include "vl_UStatTestFunctions.h"

#include <cmath>

vl_CEstimateProp::vl_CEstimateProp() : vl_CStatEstimate(kStatEstimate)
{
    // The members are borrowed pointers into the operand list. Both strings start as placeholder
    // texts; "Category" has to be cleared once data arrive, because Compute would otherwise look
    // for a category of that name.
    mAttribute = &AddOperand(MakeNamedStringOperand(3, "AttributeName", 5, true), true);
    mCategory = &AddOperand(MakeNamedStringOperand(25, "Category", 3, true), true);
    mCategoryIndex = &AddOperand(MakeNamedOperand(63, 0, 3, false), true);
    mCount = &AddOperandAndKeep(MakeNamedFormulaValue(62, MakeTestNamespace(), 10.0, 1), true);
    mProportion = &AddOperand(MakeNamedRealOperand(28, 0.55, 1, true), true);
    // An interval of a proportion is not symmetric when exact: it has no width.
    StopListening(mWidth);
    // The list owns the operand, so listening ends before it leaves the list, and the inherited
    // pointer is cleared so that nothing reaches it afterwards.
    GetOperandList().StopListeningAndRemove(*mWidth);
    mWidth = nullptr;
}

std::unique_ptr<vl_CAnalysisEngine> vl_CEstimateProp::MakeAnalysisEngine()
{
    auto engine = std::make_unique<vl_CNominalAnalysisEngine>(this);
    // Listening is set up through the plain pointer here, before ownership passes to the caller
    // with the return.
    ListenTo(engine.get(), qel_FourChar("CStC"));
    return engine;
}

void vl_CEstimateProp::BuildVerboseText()
{
    vl_CTextTemplate text(GetTemplateText(13346), GetVerboseTextAsIs());
    // A nugget belongs to one place, so each place gets its own; all three work on the same
    // category operand and therefore show the same choice.
    for (const int32_t place : {1, 6, 8})
        text.PlaceNugget(place, std::make_unique<vl_CCategoryChoiceNugget>(GetNominalEngine(), mCategory));
    for (const int32_t place : {2, 9})
        MakeOperandNugget(place, *mAttribute, text, true, false);
    MakeInputNugget(3, *mCount, text, true);
    MakeInputNugget(4, GetSampleCount(), text, true);
    MakeOperandNugget(5, *mProportion, text, false, true);
    MakeFixedFormulaValueNugget(7, GetConfidence(), text);
    MakeOperandNugget(10, *mLowerBound, text, false, true, 4);
    MakeOperandNugget(11, *mUpperBound, text, false, true, 4);
    MakeFixedFormulaValueNugget(12, GetConfidence(), text);
}

void vl_CEstimateProp::BuildTerseText()
{
    vl_CTextTemplate text(GetTemplateText(13347), GetTerseTextAsIs());
    text.PlaceNugget(1, std::make_unique<vl_CCategoryChoiceNugget>(GetNominalEngine(), mCategory));
    MakeOperandNugget(2, *mAttribute, text, true, false);
    MakeInputNugget(3, *mCount, text, true);
    MakeInputNugget(4, GetSampleCount(), text, true);
    MakeOperandNugget(5, *mProportion, text, false, true);
    MakeFixedFormulaValueNugget(6, GetConfidence(), text);
    MakeOperandNugget(7, *mLowerBound, text, false, true, 4);
    MakeOperandNugget(8, *mUpperBound, text, false, true, 4);
}

// Gives null while no engine is installed, so callers test the result. The cast is unchecked: if
// MakeAnalysisEngine ever makes another engine type, this must change with it.
vl_CNominalAnalysisEngine* vl_CEstimateProp::GetNominalEngine() const
{
    // The only engine this estimate installs is the one MakeAnalysisEngine made.
    return static_cast<vl_CNominalAnalysisEngine*>(GetAnalysisEngine());
}

void vl_CEstimateProp::ReceiveNotification(qel_CNotification& notification)
{
    // The base handles the notification first; only then does 'Csin' start the category clean-up.
    vl_CStatEstimate::ReceiveNotification(notification);
    if (notification.GetCode() == qel_FourChar("Csin"))
        AttributesRestored();
}

void vl_CEstimateProp::SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t categorical,
                                    int32_t index)
{
    if (role > 0)
        return;
    // The engine receives the attribute before the base does, so whatever the base sets off
    // already finds the engine on the new attribute.
    if (vl_CNominalAnalysisEngine* engine = GetNominalEngine())
        engine->SetAttribute(reference);
    vl_CStatEstimate::SetAttribute(role, reference, categorical, index);
}

void vl_CEstimateProp::RemoveAttribute(int32_t role, int32_t index)
{
    // An empty reference unbinds the engine, again ahead of the base.
    if (vl_CNominalAnalysisEngine* engine = GetNominalEngine())
        engine->SetAttribute(vl_CAttributeReference());
    vl_CStatEstimate::RemoveAttribute(role, index);
}

void vl_CEstimateProp::AttributesRestored()
{
    // Clearing comes before the base call, so the base never works with the placeholder. Without
    // data the placeholder stays as the text to type over.
    if (HasData())
        vl_UStatTestCategories::ClearCategoryPlaceholder(*mCategory);
    vl_CStatEstimate::AttributesRestored();
}

void vl_CEstimateProp::AttributeAssigned(const vl_CAttributeReference& /*reference*/, int32_t /*role*/,
                                         int32_t /*index*/, int32_t /*order*/)
{
    // A first drop would otherwise count the cases of a category named "Category".
    if (HasData())
        vl_UStatTestCategories::ClearCategoryPlaceholder(*mCategory);
}

void vl_CEstimateProp::GetRoleLabel(int32_t /*role*/, int16_t& list, int32_t& item) const
{
    list = 857;
    item = 1;
}

void vl_CEstimateProp::GetRoleKindLabel(int32_t /*role*/, int16_t& list, int32_t& item) const
{
    list = 843;
    item = 12;
}

void vl_CEstimateProp::GetStatisticAxis(double& low, double& high) const
{
    low = 0.0;
    high = 1.0;
}

void vl_CEstimateProp::GetDensityAxis(double& low, double& high) const
{
    low = 0.0;
    // A typed total may have a fraction, but a binomial needs whole trials: 20.7 counts as 20.
    // With p = 0.55 the peak is taken at round(11.0) = 11, and P(X = 11) is about 0.177, which
    // becomes the top of the axis.
    const double n = std::trunc(GetSampleCount().GetNumericValue());
    const double p = mProportion->GetNumericValue();
    const double top = vl_UProportions::BinomialProbability(std::round(n * p), n, p);
    // A missing n or p can give NaN, and NaN fails both tests, so the axis falls back to 1 and
    // keeps a height.
    high = std::isfinite(top) && top > 0.0 ? top : 1.0;
}

int32_t vl_CEstimateProp::GetIncompleteReason() const
{
    // A typed count and total are complete by themselves; an attribute is required only when there
    // are data.
    return HasData() && !HasAttribute(0, 0) ? 1 : 0;
}

// Both branches fill the same count, total and proportion, so the interval is worked out one way
// for data and typed input. With 12 successes among 20 values the proportion is 0.6; only 8 are
// failures, fewer than 10, so the exact interval applies.
void vl_CEstimateProp::Compute()
{
    vl_UProportions::SCountAndTotal counts{};
    vl_CNominalAnalysisEngine* engine = GetNominalEngine();
    if (HasData() && engine != nullptr) {
        SetOperandToAttributeName(0, *mAttribute);
        int32_t index = 0;
        int32_t count = 0;
        int32_t total = 0;
        vl_UStatTestCategories::GetSuccessCounts(*mCategory, *engine, index, count, total);
        counts = {static_cast<double>(count), static_cast<double>(total),
                  vl_UStatTestFunctions::ProportionOf(count, total)};
        mCategoryIndex->SetIntegerValue(index);
        // The counted values replace the typed ones in the operands, so the locked places in the
        // texts show what the data gave.
        GetSampleCount().SetNumericValue(counts.total);
        mCount->SetNumericValue(counts.count);
    } else {
        // Also taken when there are data but no engine yet. The category index keeps its last
        // value here, since typed counts have no category list.
        counts = vl_UProportions::ReadCountAndTotal(*mCount, GetSampleCount());
    }
    // GetDensityAxis reads this operand and the sample count, so its peak follows the latest
    // Compute.
    mProportion->SetNumericValue(counts.proportion);
    const vl_UProportions::SInterval interval = vl_UProportions::ProportionInterval(
        counts.count, counts.total, counts.proportion, GetConfidence().GetNumericValue());
    mLowerBound->SetNumericValue(interval.lower);
    mUpperBound->SetNumericValue(interval.upper);
}

// Must add up the same five operands that WriteLayer writes; the count is measured as a complete
// formula value, the others as plain operands.
int32_t vl_CEstimateProp::GetLayerSize() const
{
    return mAttribute->GetOperandStreamSize() + mCategory->GetOperandStreamSize() +
           mProportion->GetOperandStreamSize() + mCategoryIndex->GetOperandStreamSize() + mCount->GetStreamedSize();
}

void vl_CEstimateProp::WriteLayer(qel_CWriteStream& stream) const
{
    // The stored order differs from the constructor's: the proportion comes before the category
    // index. ReadLayer repeats it exactly, and changing it in one place would misread existing
    // documents.
    mAttribute->WriteOperand(stream);
    mCategory->WriteOperand(stream);
    mProportion->WriteOperand(stream);
    mCategoryIndex->WriteOperand(stream);
    mCount->Write(stream);
}

void vl_CEstimateProp::ReadLayer(qel_CReadStream& stream)
{
    // Declared first so that the batch spans all five reads and ends only when the whole layer is
    // in.
    qel_CChangeBatchScope batch(this);
    mAttribute->ReadOperand(stream);
    mCategory->ReadOperand(stream);
    mProportion->ReadOperand(stream);
    mCategoryIndex->ReadOperand(stream);
    mCount->Read(stream);
}

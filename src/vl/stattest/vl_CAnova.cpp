/*
 * Computes a one-way analysis of variance and shows it as text and as a table. The descriptive
 * engine holds the response, and the groups engine in its category slot 1 splits the values into
 * cells. Attribute changes go to the groups engine and the base class, after which the split is
 * set again. Compute takes the engine's results and writes them into operands; the table keeps no
 * numbers of its own, as its layout looks up the operand for each cell. The same operands feed the
 * verbose and terse texts.
 */
#include "vl_CAnova.h"

#include "qel_CTableControlText.h"
#include "qel_CTableSelection.h"
#include "qel_CTextResource.h"
#include "vl_CAttributeReference.h"
#include "vl_CDescAnalysisEngine.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_COperand.h"
#include "vl_CTextTemplate.h"
#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_SUnivariateStats.h"
#include "vl_USpecialFunctions.h"

#include <cmath>

namespace {

// Both engines are listened to for this message: the groups engine from the constructor, the
// descriptive engine from the moment it is made.
constexpr qel_FourCC kEngineChanged = qel_FourChar("CStC");
constexpr qel_FourCC kCellsChanged = qel_FourChar("TBcc");

// P(F > f) for F with d1 and d2 degrees of freedom, as the complement of the incomplete
// beta function itself: 1 - P(F <= f) would lose every digit of a small P-value.
double UpperTailOfF(double f, double d1, double d2)
{
    // NaN has to be tested first: it compares false with everything, so it would slip past the
    // tests below into the beta function.
    if (std::isnan(f))
        return f;
    if (std::isinf(f))
        return 0.0;
    // No F lies below zero, so the whole distribution is above f. A negative f would also push the
    // beta function's argument past 1.
    if (f <= 0.0)
        return 1.0;
    // With d1 = 2, d2 = 12 and f = 4 the argument is 12 / (12 + 8) = 0.6 and the result is 0.6 to
    // the 6th power, about 0.047.
    return vl_USpecialFunctions::incbet(d2 / 2.0, d1 / 2.0, d2 / (d2 + d1 * f));
}

} // namespace

// Maps a table cell to the operand it shows, or null for a cell that stays blank. Rows are counted
// from below the two heading rows: sources first, then Error, then Total. Every source row gives
// the same treatments operands, as the row index does not choose between them.
vl_COperand* vl_CAnova::CAnovaTableLayout::GetCellOperand(const qel_STableCell& cell) const
{
    if (mAnova == nullptr)
        return nullptr;
    const int32_t sources = GetSourceRowCount();
    const int32_t row = cell.row - 2;
    if (row >= 0 && row < sources) {
        switch (cell.column) {
        case kDFColumn:
            return mAnova->mDFTreatments;
        case kSSColumn:
            return mAnova->mSSTreatments;
        case kMSColumn:
            return mAnova->mMSTreatments;
        case kFColumn:
            return mAnova->mF;
        case kPColumn:
            return &mAnova->GetPValue();
        default:
            return nullptr;
        }
    }
    // Error has no F or P of its own, and Total below has no mean square either, so those columns
    // give null.
    if (row == sources) {
        switch (cell.column) {
        case kDFColumn:
            return mAnova->mDFError;
        case kSSColumn:
            return mAnova->mSSError;
        case kMSColumn:
            return mAnova->mMSError;
        default:
            return nullptr;
        }
    }
    if (row == sources + 1) {
        switch (cell.column) {
        case kDFColumn:
            return mAnova->mDFTotal;
        case kSSColumn:
            return mAnova->mSSTotal;
        default:
            return nullptr;
        }
    }
    return nullptr;
}

// The member pointers are plain references to operands handed to AddOperand. The statistics start
// as missing, so that nothing reads as a computed zero before the first Compute.
vl_CAnova::vl_CAnova()
    : mGroups(std::make_unique<vl_CNominalAnalysisEngine>(this)),
      mTable(std::make_unique<vl_LAnovaTable<CAnovaTableLayout>>(std::make_unique<qel_CTableRangeSelection>(), this))
{
    mResponse = &AddOperand(MakeNamedStringOperand(41, "Response attribute", 5, true), true);
    mGroup = &AddOperand(MakeNamedStringOperand(40, "Grouping attribute", 5, true), true);
    mSampleCount = &AddOperand(MakeNamedRealOperand(8, kMissingReal, 2, true), true);
    mDFTreatments = &AddOperand(MakeNamedRealOperand(42, kMissingReal, 3, true), true);
    mDFError = &AddOperand(MakeNamedRealOperand(43, kMissingReal, 1, true), true);
    mDFTotal = &AddOperand(MakeNamedRealOperand(44, kMissingReal, 1, true), true);
    mSSTreatments = &AddOperand(MakeNamedRealOperand(45, kMissingReal, 1, true), true);
    mSSError = &AddOperand(MakeNamedRealOperand(46, kMissingReal, 1, true), true);
    mSSTotal = &AddOperand(MakeNamedRealOperand(47, kMissingReal, 1, true), true);
    mMSTreatments = &AddOperand(MakeNamedRealOperand(48, kMissingReal, 1, true), true);
    mMSError = &AddOperand(MakeNamedRealOperand(49, kMissingReal, 1, true), true);
    mF = &AddOperand(MakeNamedRealOperand(50, kMissingReal, 0, true), true);
    ListenTo(mGroups.get(), kEngineChanged);
}

vl_CAnova::~vl_CAnova()
{
    // The descriptive engine outlives this part of the test: it lets go of the groups
    // engine before that goes.
    if (vl_CAnalysisEngine* engine = GetAnalysisEngine())
        engine->SetCategoryEngine(1, nullptr);
}

vl_CAnovaTable& vl_CAnova::GetTable() const { return *mTable; }

void vl_CAnova::SetCaseDataNode(vl_MStatTestNode* node)
{
    vl_CStatTestHypothesis::SetCaseDataNode(node);
    // The groups engine is held by this class beside the descriptive engine and needs the same
    // cases, so it is given the data node separately; a null node is passed on as null.
    mGroups->SetCaseDataNode(node != nullptr ? node->GetCaseDataNode() : nullptr);
}

void vl_CAnova::GetStatisticDensityFormula(qel_CString& formula) const
{
    formula.assign("fDensity(x,df_treatments,df_error)");
}

// Any role but 0 counts as the grouping role. UpdateSplit has to come last, because it reads both
// attributes back from the descriptive engine after the base class has handled the change.
void vl_CAnova::SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t categorical,
                             int32_t index)
{
    if (role != 0)
        mGroups->SetAttribute(reference);
    vl_CStatTestHypothesis::SetAttribute(role, reference, categorical, index);
    UpdateSplit();
}

void vl_CAnova::RemoveAttribute(int32_t role, int32_t /*index*/)
{
    // A default-constructed reference takes the place of the old grouping attribute.
    if (role != 0)
        mGroups->SetAttribute(vl_CAttributeReference());
    vl_CStatTestHypothesis::RemoveAttribute(role, 0);
    UpdateSplit();
}

// The response's values split by the groups: role 1 is always the splitting role.
void vl_CAnova::UpdateSplit()
{
    // Without a descriptive engine there is nothing to split yet; MakeAnalysisEngine attaches the
    // groups engine itself when one is made.
    auto* engine = dynamic_cast<vl_CDescAnalysisEngine*>(GetAnalysisEngine());
    if (engine == nullptr)
        return;
    vl_CAttributeReference response;
    vl_CAttributeReference groups;
    engine->GetAttribute(0, response, 0);
    engine->GetAttribute(1, groups, 0);
    // Both attributes are read out before either is set, as this call hands over the two roles
    // together. The category engine is then put in slot 1 again.
    engine->SetAttributes({{0, response, false}, {1, groups, true}});
    engine->SetCategoryEngine(1, mGroups.get());
}

void vl_CAnova::GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const
{
    list = kTextsList;
    item = role == 0 ? 22 : 23;
}

void vl_CAnova::GetRoleKindLabel(int32_t role, int16_t& list, int32_t& item) const
{
    list = 843;
    item = role == 0 ? 11 : 12;
}

void vl_CAnova::GetStatisticAxis(double& low, double& high) const
{
    low = 0.0;
    high = 5.0;
}

void vl_CAnova::GetStatisticAxisLabel(int16_t& list, int32_t& item) const
{
    list = 855;
    item = 24;
}

void vl_CAnova::GetDensityAxis(double& low, double& high) const
{
    vl_CStatTestHypothesis::GetDensityAxis(low, high);
    low = 0.0;
    high = 2.0;
}

int32_t vl_CAnova::GetIncompleteReason() const
{
    // The count has to be exactly 2, and both roles are checked as well, since a count alone does
    // not tell which roles are filled.
    if (!HasData() || CountAssignedAttributes() != 2 || !HasAttribute(0, 0) || !HasAttribute(1, 0))
        return 1;
    return 0;
}

// Fills every operand on each run, also when the test is not ready: the locals start as missing
// and are then written out as they are, so no result of an earlier run survives.
void vl_CAnova::Compute()
{
    SetOperandToAttributeName(0, *mResponse);
    SetOperandToAttributeName(1, *mGroup);
    auto* engine = dynamic_cast<vl_CDescAnalysisEngine*>(GetAnalysisEngine());
    int32_t d1 = 0;
    int32_t d2 = 0;
    double s1 = kMissingReal;
    double s2 = kMissingReal;
    double f = kMissingReal;
    double p = kMissingReal;
    uint16_t unit = 0;
    double factor = 1.0;
    const bool ready = engine != nullptr && GetIncompleteReason() == 0;
    if (ready) {
        mSampleCount->SetIntegerValue(engine->GetCaseCount());
        engine->ComputeAnalysisOfVariance(d1, d2, s1, s2, f, p);
        // F is 0/0 when every value is equal: that NaN is no error of the user's, F and P
        // are simply missing.
        if (std::isnan(f))
            f = kMissingReal;
        // A missing F gives a missing P, because the function hands a NaN straight back.
        p = UpperTailOfF(f, d1, d2);
        vl_SUnivariateStats stats;
        uint16_t responseUnit = 0;
        bool allIntegers = true;
        // This call is made for the response's unit alone; the other results are not used.
        engine->GetSlotStats(0, 0, stats, responseUnit, allIntegers);
        // The sums of squares carry the square of the response's unit. Without a unit on the
        // response, unit stays 0 and factor 1, so the numbers go out unscaled.
        if (responseUnit != 0)
            unit = vl_CUnitRegistry::Instance().FindCompoundUnit(2, 0, responseUnit, 0, factor);
    } else {
        mSampleCount->SetNumericValue(kMissingReal);
    }
    // The degrees of freedom start at 0, which would look like a result, so an unready test writes
    // missing instead.
    const auto whole = [ready](vl_COperand& operand, int32_t n) {
        if (ready)
            operand.SetIntegerValue(n);
        else
            operand.SetNumericValue(kMissingReal);
    };
    whole(*mDFTreatments, d1);
    whole(*mDFError, d2);
    whole(*mDFTotal, d1 + d2);
    // A missing value is stored without a unit.
    const auto squares = [unit](vl_COperand& operand, double x) {
        operand.SetNumericValueWithUnit(x, std::isnan(x) ? 0 : unit);
    };
    squares(*mSSTreatments, factor * s1);
    squares(*mSSError, factor * s2);
    squares(*mSSTotal, factor * (s1 + s2));
    // The tests for a positive divisor keep a division by zero out of the mean squares. With d1 =
    // 2, d2 = 12, s1 = 40 and s2 = 60 the means are 20 and 5, F is 4, and the totals are 14 and
    // 100. F needs no factor, as it cancels in the ratio.
    squares(*mMSTreatments, ready && d1 > 0 ? factor * s1 / d1 : kMissingReal);
    squares(*mMSError, ready && d2 > 0 ? factor * s2 / d2 : kMissingReal);
    mF->SetNumericValue(f);
    mPValue->SetNumericValue(p);
    mUpper->SetNumericValue(f);
    mShadeUpper->SetBooleanValue(true);

    // The order matters: formats are chosen from the new values, widths are measured with those
    // formats, and only then are listeners told, so that they redraw with both in place.
    mTable->UpdateColumnFormats();
    mTable->FitColumnWidths();
    mTable->NotifyRangeChange(kCellsChanged, mTable->GetWholeRange());
}

void vl_CAnova::BuildVerboseText()
{
    // The response is passed twice, as 1 and as 12, so one operand feeds two nuggets.
    vl_CTextTemplate text(qel_CTextResource(kVerboseText).GetText(), GetVerboseTextAsIs());
    MakeOperandNugget(1, *mResponse, text, true, false);
    MakeOperandNugget(2, *mGroup, text, true, false);
    MakeOperandNugget(11, *mF, text, true, false);
    MakeOperandNugget(12, *mResponse, text, true, false);
    MakePValueNugget(13, *mPValue, text, true, false);
}

void vl_CAnova::BuildTerseText()
{
    vl_CTextTemplate text(qel_CTextResource(kTerseText).GetText(), GetTerseTextAsIs());
    MakeOperandNugget(1, *mResponse, text, true, false);
    MakeOperandNugget(2, *mGroup, text, true, false);
}

void vl_CAnova::VerboseChanged()
{
    // The flag changes headings, row height and widths, but no operand, so nothing is computed
    // again.
    mTable->SetVerbose(IsVerbose());
}

std::unique_ptr<vl_CAnalysisEngine> vl_CAnova::MakeAnalysisEngine()
{
    // UpdateSplit and Compute cast the engine to this type and do nothing useful with another. The
    // engine gets a plain pointer to the groups engine, which stays owned here; that is why the
    // destructor has to clear the slot.
    auto engine = std::make_unique<vl_CDescAnalysisEngine>(this);
    engine->SetCategoryEngine(1, mGroups.get());
    ListenTo(engine.get(), kEngineChanged);
    return engine;
}

/*
 * Computes two chi-square tests, goodness of fit for one attribute and independence of two, either
 * from case data through analysis engines or from counts typed into a table model. The base class
 * owns the table and turns what the derived GetDegreesOfFreedom and GetChiSquare return into the
 * statistic, the P-value and the shaded tail. Attributes set on a test go to its engines and to
 * its table, so both describe the same categories. Without data, Compute first pushes the typed
 * names and counts into the table and then reads the statistic from it. The table exists once
 * InstallAnalysisEngine has run; before that its getters return null.
 */
#include "vl_CChiSquare.h"

#include "qel_CReadStream.h"
#include "qel_CTableControlText.h"
#include "qel_CTextResource.h"
#include "qel_CWriteStream.h"
#include "qel_UNumberText.h"
#include "qel_UStringLists.h"
#include "vl_CAttributeReference.h"
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CChiSquareTableModel.h"
#include "vl_CDataElement.h"
#include "vl_CMTModel.h"
#include "vl_COperandNugget.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_COperand.h"
#include "vl_CTextTemplate.h"
#include "vl_EngineConstants.h"
#include "vl_USpecialFunctions.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr qel_FourCC kCellsChanged = qel_FourChar("TBcc");
constexpr qel_FourCC kEngineChanged = qel_FourChar("CStC");

// Puts the reference at position 0 of the table's list along the axis, replacing what is
// there, as a categorical attribute.
void PutTableAttribute(vl_CMTModel& model, int32_t axis, const vl_CAttributeReference& reference)
{
    vl_CMeasuresAnalysis* analysis = model.GetAnalysis();
    if (analysis == nullptr)
        return;
    // Position 0 can be replaced just when it is filled, so the first attribute is appended and
    // later ones take its place. Repeated calls therefore never make the list longer.
    if (analysis->GetAttributeCount(axis) == 0)
        model.AppendAttribute(reference, axis, 1);
    else
        model.ReplaceAttribute(reference, axis, 0, 1);
}

} // namespace

// --- Base

vl_CChiSquare::vl_CChiSquare()
{
    mDF = &AddOperand(MakeNamedOperand(0, -1, 3, true), true);
    mChiSquare = &AddOperand(MakeNamedRealOperand(1, kMissingReal, 0, true), false);
    // A chi-square test always shades the upper tail, above the observed statistic.
    mLower->SetNumericValueSilently(kMissingReal);
    vl_CDataElement no;
    no.SetBoolean(false);
    mShadeLower->StoreValue(no);
    vl_CDataElement yes;
    yes.SetBoolean(true);
    mShadeUpper->StoreValue(yes);
}

vl_CChiSquare::~vl_CChiSquare() = default;

void vl_CChiSquare::InstallAnalysisEngine()
{
    vl_CStatTestHypothesis::InstallAnalysisEngine();
    // The table is made once. A later call still goes through the base class but keeps the
    // existing table, its contents and its listener.
    if (mTableModel != nullptr)
        return;
    // MakeTableModel and PrepareTable are supplied by the derived tests, so this cannot be done in
    // the base constructor, where their overrides are not yet reachable.
    mTableModel = MakeTableModel();
    mTableModel->AttachAnalysis();
    if (GetCaseDataNode() != nullptr)
        mTableModel->SetCaseDataNode(GetCaseDataNode()->GetCaseDataNode());
    // Rebuilt and fitted as a stored table is after reading, so that a new test's table
    // writes what reads back.
    mTableModel->FinishRead();
    // Listening starts after the rebuild, so cell notices sent while the table is being built do
    // not reach the test.
    ListenTo(mTableModel.get(), kCellsChanged);
    PrepareTable(*mTableModel);
}

void vl_CChiSquare::SetCaseDataNode(vl_MStatTestNode* node)
{
    vl_CStatTestHypothesis::SetCaseDataNode(node);
    // The test's node is unwrapped to the case data node the table works on; a null node is passed
    // on as null, which detaches the table too.
    if (mTableModel != nullptr)
        mTableModel->SetCaseDataNode(node != nullptr ? node->GetCaseDataNode() : nullptr);
}

void vl_CChiSquare::ResetTexts()
{
    if (mTableModel != nullptr) {
        mTableModel->ResetLayout();
        // The recount leaves the headers one deep: the category rows and columns of an
        // attached table come back from its analysis.
        mTableModel->RebuildTables();
    }
    vl_CStatTestHypothesis::ResetTexts();
}

void vl_CChiSquare::GetStatisticDensityFormula(qel_CString& formula) const
{
    formula.assign("chiSquareDensity(x,df)");
}

void vl_CChiSquare::GetRoleKindLabel(int32_t /*role*/, int16_t& list, int32_t& item) const
{
    list = 843;
    item = 12;
}

void vl_CChiSquare::GetStatisticAxis(double& low, double& high) const
{
    // The range is fixed and does not follow the degrees of freedom. It starts at 0 because a
    // chi-square statistic is never negative.
    low = 0.0;
    high = 15.0;
}

void vl_CChiSquare::GetStatisticAxisLabel(int16_t& list, int32_t& item) const
{
    list = 855;
    item = 6;
}

void vl_CChiSquare::GetDensityAxis(double& low, double& high) const
{
    // The base class fills in both ends; just the upper one is replaced.
    vl_CStatTestHypothesis::GetDensityAxis(low, high);
    high = 0.35;
}

void vl_CChiSquare::AttributesAssigned()
{
    vl_CStatTestHypothesis::AttributesAssigned();
    if (mTableModel != nullptr && mTableModel->GetAnalysis() != nullptr)
        mTableModel->GetAnalysis()->UnbindAttributes();
}

vl_CMTSharedLayout* vl_CChiSquare::GetSharedLayout() const
{
    // Null until the table is made. vl_CChangeCellValueCmd takes a null layout as a reason to do
    // nothing.
    return mTableModel != nullptr ? &mTableModel->GetSharedLayout() : nullptr;
}

vl_CMTModel* vl_CChiSquare::GetTableModel() const { return mTableModel.get(); }

std::unique_ptr<vl_CAnalysisEngine> vl_CChiSquare::MakeAnalysisEngine()
{
    auto engine = std::make_unique<vl_CNominalAnalysisEngine>(this);
    // The listener is registered while the engine is still held here; handing the unique_ptr to
    // the caller does not move the engine itself, so the registration stays good. The independence
    // test overrides this method with a breakdown engine.
    ListenTo(engine.get(), kEngineChanged);
    return engine;
}

// Shared last step of both Compute methods. It asks the derived test for its numbers, so without
// data the table must already have received the typed names and counts.
void vl_CChiSquare::ComputeChiSquareResults()
{
    const int32_t df = GetDegreesOfFreedom();
    mDF->SetIntegerValue(df);
    double chiSquare = GetChiSquare();
    // A statistic the counts cannot give (all counts 0, say, whose shares are 0 / 0) is
    // shown as missing, not as an evaluation error.
    if (std::isnan(chiSquare))
        chiSquare = kMissingReal;
    mChiSquare->SetNumericValue(chiSquare);
    // The upper tail itself, Q(df/2, x/2): 1 - P would lose every digit of a small P-value.
    double p = kMissingReal;
    // With df = 2 and a statistic of 6 this is igamc(1, 3) = e^-3, about 0.0498. A statistic of 0
    // gives 1 without calling the function. Degrees of freedom of 0, or the -1 that stands for no
    // engine or table, leave the P-value missing.
    if (df > 0 && !std::isnan(chiSquare))
        p = chiSquare <= 0.0 ? 1.0 : vl_USpecialFunctions::igamc(df / 2.0, chiSquare / 2.0);
    mPValue->SetNumericValue(p);
    // The statistic is also the bound from which the upper tail is shaded, so it has to change
    // together with the P-value.
    mUpper->SetNumericValue(chiSquare);
}

int32_t vl_CChiSquare::TypedCategoryCount(const vl_COperand& operand)
{
    if (!operand.HasNumericValue())
        return 0;
    const double n = operand.GetNumericValue();
    // Written as a negation so that NaN is turned away along with 0 and negatives.
    if (!(n > 0))
        return 0;
    // Fractions are cut off: 3.9 gives 3 and 0.5 gives 0. The cap is applied while the number is
    // still a double, because converting one too large for int32_t is undefined.
    return static_cast<int32_t>(std::min(std::trunc(n), static_cast<double>(kMaxTypedCategories)));
}

// A test without a table writes a new empty one of its kind, rebuilt as a stored one
// reads back.
std::unique_ptr<vl_CMTModel> vl_CChiSquare::MakeEmptyTable() const
{
    // These are the steps of InstallAnalysisEngine without the data node and the listener, since
    // this table lives just long enough to be measured or written.
    std::unique_ptr<vl_CMTModel> empty = MakeTableModel();
    empty->AttachAnalysis();
    empty->FinishRead();
    PrepareTable(*empty);
    return empty;
}

int32_t vl_CChiSquare::GetLayerSize() const
{
    if (mTableModel != nullptr)
        return mTableModel->GetStreamedSize();
    // The size must match what WriteLayer puts out, so both fall back on the same kind of empty
    // table.
    const std::unique_ptr<vl_CMTModel> empty = MakeEmptyTable();
    return empty->GetStreamedSize();
}

void vl_CChiSquare::WriteLayer(qel_CWriteStream& stream) const
{
    if (mTableModel != nullptr) {
        mTableModel->Write(stream);
        return;
    }
    MakeEmptyTable()->Write(stream);
}

void vl_CChiSquare::ReadLayer(qel_CReadStream& stream)
{
    // Reading needs a table to read into, so a test that has none yet installs its engine and
    // table first.
    if (mTableModel == nullptr)
        InstallAnalysisEngine();
    mTableModel->Read(stream);
    mTableModel->FinishRead();
    // Applied after the read, so that the derived test's own setting replaces the one that came
    // from the stream.
    PrepareTable(*mTableModel);
}

// --- Goodness of fit

vl_CChiSquareGoodness::vl_CChiSquareGoodness()
{
    mAttribute = &AddOperand(MakeNamedStringOperand(3, "AttributeName", 3, true), true);
    mNumCategories = &AddOperand(MakeNamedOperand(65, 0, 1, true), true);
    mLikelihoodChoice = &AddOperand(MakeNamedOperand(78, 0, 5, true), true);
}

void vl_CChiSquareGoodness::ReceiveNotification(qel_CNotification& notification)
{
    // The table is switched before the base class sees the notice, so anything the base class sets
    // off already finds the new proportions.
    if (notification.GetCode() == kNotifyValueChanged && notification.GetSender() == mLikelihoodChoice)
        ApplyLikelihoodChoice();
    vl_CChiSquare::ReceiveNotification(notification);
}

void vl_CChiSquareGoodness::SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t categorical,
                                         int32_t index)
{
    // This test has one role, number 0; attributes offered for higher roles are ignored.
    if (role > 0)
        return;
    // Engine and table get the attribute before the base class is told, so that they are up to
    // date for whatever the base call sets off.
    SetCategoryAttribute(reference);
    vl_CChiSquare::SetAttribute(role, reference, categorical, index);
}

void vl_CChiSquareGoodness::AttributesRestored()
{
    if (GetAnalysisEngine() == nullptr)
        return;
    vl_CAttributeReference reference;
    // The engine is the source here: its own reference is handed back to it and, if bound, to the
    // table, which brings the table in line.
    GetAnalysisEngine()->GetAttribute(0, reference, 0);
    SetCategoryAttribute(reference);
}

void vl_CChiSquareGoodness::RemoveAttribute(int32_t /*role*/, int32_t /*index*/)
{
    // An unbound reference clears the engine's attribute; the engine itself stays in use.
    if (vl_CNominalAnalysisEngine* engine = GetNominalEngine())
        engine->SetAttribute(vl_CAttributeReference());
    // Position 0 may be removed just when the axis holds something. The arguments are ignored
    // because there is a single slot, role 0 at index 0.
    if (vl_CMTModel* model = GetTableModel(); model != nullptr && model->GetAnalysis() != nullptr &&
                                              model->GetAnalysis()->GetAttributeCount(1) > 0)
        model->RemoveAttribute(1, 0);
    vl_CChiSquare::RemoveAttribute(0, 0);
}

void vl_CChiSquareGoodness::GetRoleLabel(int32_t /*role*/, int16_t& list, int32_t& item) const
{
    list = 843;
    item = 2;
}

int32_t vl_CChiSquareGoodness::GetIncompleteReason() const
{
    // The attribute is required just when there is data; a test on typed counts is never
    // incomplete for lack of one.
    return HasData() && !HasAttribute(0, 0) ? 1 : 0;
}

vl_CChiSquareTableModel* vl_CChiSquareGoodness::GetChiSquareTableModel() const
{
    // The unchecked cast holds because MakeTableModel in this class creates exactly this type.
    // Returning another model type there would break every use of this getter.
    return static_cast<vl_CChiSquareTableModel*>(GetTableModel());
}

vl_CNominalAnalysisEngine* vl_CChiSquareGoodness::GetNominalEngine() const
{
    return dynamic_cast<vl_CNominalAnalysisEngine*>(GetAnalysisEngine());
}

void vl_CChiSquareGoodness::SetCategoryAttribute(const vl_CAttributeReference& reference)
{
    if (vl_CNominalAnalysisEngine* engine = GetNominalEngine())
        engine->SetAttribute(reference);
    // The engine also accepts an unbound reference, which clears it, while the table takes bound
    // ones alone. The categories lie along axis 1, the rows.
    if (vl_CMTModel* model = GetTableModel(); model != nullptr && reference.IsBound())
        PutTableAttribute(*model, 1, reference);
}

void vl_CChiSquareGoodness::PrepareTable(vl_CMTModel& model) const
{
    // Works on the model passed in, which may be the temporary table from MakeEmptyTable;
    // ApplyLikelihoodChoice does the same for the test's own table.
    if (auto* table = dynamic_cast<vl_CChiSquareTableModel*>(&model))
        table->SetEquallyLikely(mLikelihoodChoice->GetIntegerValue());
}

void vl_CChiSquareGoodness::ApplyLikelihoodChoice()
{
    if (vl_CChiSquareTableModel* model = GetChiSquareTableModel())
        model->SetEquallyLikely(mLikelihoodChoice->GetIntegerValue());
}

void vl_CChiSquareGoodness::Compute()
{
    vl_CChiSquareTableModel* model = GetChiSquareTableModel();
    // With data, name and count flow from the engine into the operands. Without data they flow
    // from the operands into the table, and this must come before the results, which are then read
    // from that table.
    if (HasData()) {
        SetOperandToAttributeName(0, *mAttribute);
        if (vl_CNominalAnalysisEngine* engine = GetNominalEngine())
            mNumCategories->SetIntegerValue(engine->GetCategoryCount());
    } else if (model != nullptr) {
        qel_CString name;
        mAttribute->GetValueString(name);
        model->SetEntryRowAxisName(name);
        model->SetEntryRowCount(TypedCategoryCount(*mNumCategories));
    }
    ComputeChiSquareResults();
}

void vl_CChiSquareGoodness::BuildVerboseText()
{
    vl_CTextTemplate text(qel_CTextResource(kVerboseText).GetText(), GetVerboseTextAsIs());
    // The attribute name stands at three places of the template; each gets its own nugget, all on
    // the same operand.
    for (const int32_t place : {1, 3, 7})
        MakeOperandNugget(place, *mAttribute, text, true, false);
    MakeOperandNugget(2, *mNumCategories, text, true, false);
    // Places 4 and 8 put the same choice operand into different words, so they cannot disagree.
    MakeChoiceNugget(4, *mLikelihoodChoice, text, kTextsList, kAlternativeItem, 2);
    MakeOperandNugget(5, *mChiSquare, text, false, true, 4).ShowMissingAsBlank();
    MakeOperandNugget(6, *mDF, text, false, true);
    MakeChoiceNugget(8, *mLikelihoodChoice, text, kTextsList, kSupposedItem, 2);
    MakePValueNugget(9, *mPValue, text, true, false).ShowMissingAsBlank();
}

void vl_CChiSquareGoodness::BuildTerseText()
{
    vl_CTextTemplate text(qel_CTextResource(kTerseText).GetText(), GetTerseTextAsIs());
    MakeOperandNugget(1, *mAttribute, text, true, false);
    MakeChoiceNugget(2, *mLikelihoodChoice, text, kTextsList, kNullItem, 2);
    MakeOperandNugget(3, *mNumCategories, text, true, false);
    MakeOperandNugget(4, *mChiSquare, text, false, true, 4).ShowMissingAsBlank();
    MakeOperandNugget(5, *mDF, text, false, true);
    MakePValueNugget(6, *mPValue, text, true, false).ShowMissingAsBlank();
}

std::unique_ptr<vl_CMTModel> vl_CChiSquareGoodness::MakeTableModel() const
{
    auto model = std::make_unique<vl_CChiSquareTableModel>(this);
    return model;
}

int32_t vl_CChiSquareGoodness::GetDegreesOfFreedom() const
{
    // With data, the last category index serves as the degrees of freedom: four categories have
    // indices 0 to 3, so df = 3. Without data the table gives the number.
    if (HasData()) {
        vl_CNominalAnalysisEngine* engine = GetNominalEngine();
        return engine != nullptr ? engine->GetLastCategoryIndex() : -1;
    }
    const vl_CMTModel* model = GetTableModel();
    return model != nullptr ? model->GetDegreesOfFreedom() : -1;
}

double vl_CChiSquareGoodness::GetChiSquare() const
{
    const vl_CChiSquareTableModel* model = GetChiSquareTableModel();
    if (!HasData())
        return model != nullptr ? model->GetChiSquareValue() : kMissingReal;
    vl_CNominalAnalysisEngine* engine = GetNominalEngine();
    if (engine == nullptr)
        return kMissingReal;
    // The counts in display order, which is the order of the table's rows and so of its
    // proportions. N is the cases that fall in a category: a case whose value is missing
    // counts in no cell and must not count in the expected ones either.
    const int32_t k = engine->GetCategoryCount();
    // Null proportions mean that all categories are expected equally often.
    const std::vector<double>* proportions = model != nullptr ? model->GetExpectedProportions() : nullptr;
    // Besides refusing fewer than two categories, this check keeps the indexing below in range: a
    // table that does not yet have one proportion per category gives a missing statistic.
    if (k < 2 || (proportions != nullptr && proportions->size() != static_cast<size_t>(k)))
        return kMissingReal;
    double total = 0.0;
    for (int32_t j = 0; j < k; ++j)
        total += engine->GetCount(j);
    double chiSquare = 0.0;
    for (int32_t j = 0; j < k; ++j) {
        // Counts of 10, 20 and 30 add up to 60, so equal shares expect 20 in each cell and the sum
        // is 100/20 + 0 + 100/20 = 10. With proportions 0.5, 0.25 and 0.25 the expected counts are
        // 30, 15 and 15, and the sum is 30.
        const double expected =
            proportions != nullptr ? total * (*proportions)[static_cast<size_t>(j)] : total / static_cast<double>(k);
        const double d = engine->GetCount(j) - expected;
        chiSquare += d * d / expected;
    }
    return chiSquare;
}

int32_t vl_CChiSquareGoodness::GetLayerSize() const
{
    return mAttribute->GetOperandStreamSize() + mNumCategories->GetOperandStreamSize() +
           mLikelihoodChoice->GetOperandStreamSize();
}

void vl_CChiSquareGoodness::WriteLayer(qel_CWriteStream& stream) const
{
    // The order is part of the stored form: ReadLayer reads these operands in the same sequence,
    // and GetLayerSize must add up the same ones. The table is not written here but in the base
    // class's layer.
    mAttribute->WriteOperand(stream);
    mNumCategories->WriteOperand(stream);
    mLikelihoodChoice->WriteOperand(stream);
}

void vl_CChiSquareGoodness::ReadLayer(qel_CReadStream& stream)
{
    qel_CChangeBatchScope batch(this);
    mAttribute->ReadOperand(stream);
    mNumCategories->ReadOperand(stream);
    mLikelihoodChoice->ReadOperand(stream);
    // PrepareTable used the choice that the operand held when it ran, so after a new one is read
    // the table has to be told again.
    ApplyLikelihoodChoice();
}

// --- Independence

vl_CChiSquareInd::vl_CChiSquareInd()
{
    mColumnAttribute = &AddOperand(MakeNamedStringOperand(6, "ColumnAttribute", 3, true), true);
    mRowAttribute = &AddOperand(MakeNamedStringOperand(7, "RowAttribute", 3, true), true);
    mColumnCount = &AddOperand(MakeNamedOperand(66, 0, 1, true), true);
    mRowCount = &AddOperand(MakeNamedOperand(67, 0, 1, true), true);
    // Not part of the stored layer, because ComputeExpectedWarning makes the text anew at each
    // Compute.
    mWarning = &AddOperand(MakeNamedStringOperand(76, "", 5, true), false);
}

vl_CChiSquareInd::~vl_CChiSquareInd()
{
    // The breakdown engine outlives this part of the test: it lets go of the category
    // engines before they go.
    if (vl_CAnalysisEngine* engine = GetAnalysisEngine()) {
        for (size_t role = 0; role < mCategoryEngines.size(); ++role)
            engine->SetCategoryEngine(static_cast<int32_t>(role), nullptr);
    }
    mCategoryEngines.clear();
}

void vl_CChiSquareInd::InstallAnalysisEngine()
{
    vl_CChiSquare::InstallAnalysisEngine();
    // A new breakdown engine splits by the category engines already made.
    if (vl_CAnalysisEngine* engine = GetAnalysisEngine()) {
        // Roles without a category engine are passed on as null, so the new engine matches the
        // list slot by slot.
        for (size_t role = 0; role < mCategoryEngines.size(); ++role)
            engine->SetCategoryEngine(static_cast<int32_t>(role), mCategoryEngines[role].get());
    }
}

void vl_CChiSquareInd::PrepareTable(vl_CMTModel& model) const
{
    model.SetShowExpectedCounts(true);
}

void vl_CChiSquareInd::SetCaseDataNode(vl_MStatTestNode* node)
{
    vl_CChiSquare::SetCaseDataNode(node);
    // The base class does not know the category engines, so each gets the node here. A slot is
    // null when a higher role was set before a lower one.
    for (const auto& engine : mCategoryEngines) {
        if (engine != nullptr)
            engine->SetCaseDataNode(node != nullptr ? node->GetCaseDataNode() : nullptr);
    }
}

void vl_CChiSquareInd::SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t categorical,
                                    int32_t index)
{
    // The category engine comes first, because the breakdown engine splits by it and should find
    // it in place when the base call hands over the attribute.
    EnsureCategoryEngine(role, reference);
    SyncTableAttribute(role, reference);
    vl_CChiSquare::SetAttribute(role, reference, categorical, index);
}

void vl_CChiSquareInd::AttributesRestored()
{
    // Needed just when an attribute came back without its category engine; if each assigned role
    // has one, nothing is touched.
    if (NeedsCategoryEngines())
        ResyncCategoryEngines();
}

void vl_CChiSquareInd::RemoveAttribute(int32_t role, int32_t /*index*/)
{
    // The category engine is emptied, not destroyed, since the breakdown engine still points to
    // it.
    if (vl_CNominalAnalysisEngine* engine = GetCategoryEngine(role))
        engine->SetAttribute(vl_CAttributeReference());
    // Role 0 is the column attribute on axis 0; any other role goes to the rows on axis 1.
    const int32_t axis = role == 0 ? 0 : 1;
    if (vl_CMTModel* model = GetTableModel(); model != nullptr && model->GetAnalysis() != nullptr &&
                                              model->GetAnalysis()->GetAttributeCount(axis) > 0)
        model->RemoveAttribute(axis, 0);
    vl_CChiSquare::RemoveAttribute(role, 0);
}

void vl_CChiSquareInd::GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const
{
    list = kTextsList;
    // For a role other than 0 or 1 the item keeps the value the caller gave it.
    if (role == 0)
        item = 4;
    else if (role == 1)
        item = 5;
}

int32_t vl_CChiSquareInd::GetIncompleteReason() const
{
    return HasData() && (!HasAttribute(0, 0) || !HasAttribute(1, 0)) ? 1 : 0;
}

vl_CNominalAnalysisEngine* vl_CChiSquareInd::GetCategoryEngine(int32_t role) const
{
    // Null for a negative role and for one beyond the list, so callers can ask before an attribute
    // was ever assigned.
    if (role < 0 || static_cast<size_t>(role) >= mCategoryEngines.size())
        return nullptr;
    return mCategoryEngines[static_cast<size_t>(role)].get();
}

void vl_CChiSquareInd::EnsureCategoryEngine(int32_t role, const vl_CAttributeReference& reference)
{
    if (role < 0)
        return;
    // Setting role 1 first makes two slots and leaves slot 0 null. Growing the vector moves the
    // owning pointers but not the engines, so the raw pointers held by the breakdown engine stay
    // valid.
    if (mCategoryEngines.size() < static_cast<size_t>(role) + 1)
        mCategoryEngines.resize(static_cast<size_t>(role) + 1);
    std::unique_ptr<vl_CNominalAnalysisEngine>& entry = mCategoryEngines[static_cast<size_t>(role)];
    // Listener, data node and link to the breakdown engine are set up once per role; later calls
    // just change the attribute.
    if (entry == nullptr) {
        entry = std::make_unique<vl_CNominalAnalysisEngine>(this);
        ListenTo(entry.get(), kEngineChanged);
        if (GetCaseDataNode() != nullptr)
            entry->SetCaseDataNode(GetCaseDataNode()->GetCaseDataNode());
        if (vl_CAnalysisEngine* engine = GetAnalysisEngine())
            engine->SetCategoryEngine(role, entry.get());
    }
    entry->SetAttribute(reference);
}

void vl_CChiSquareInd::SyncTableAttribute(int32_t role, const vl_CAttributeReference& reference)
{
    vl_CMTModel* model = GetTableModel();
    const int32_t axis = role == 0 ? 0 : 1;
    // An attribute already on the axis is left alone, so calling this again does not replace it.
    // Clearing the axis is the work of RemoveAttribute, which is why unbound references are
    // skipped.
    if (model == nullptr || !reference.IsBound() || model->AxisContainsAttribute(reference, axis))
        return;
    PutTableAttribute(*model, axis, reference);
}

bool vl_CChiSquareInd::NeedsCategoryEngines() const
{
    for (int32_t role = 0; role < 2; ++role) {
        if (HasAttribute(role, 0) && GetCategoryEngine(role) == nullptr)
            return true;
    }
    return false;
}

void vl_CChiSquareInd::ResyncCategoryEngines()
{
    vl_CAnalysisEngine* engine = GetAnalysisEngine();
    if (engine == nullptr)
        return;
    for (int32_t role = 0; role < 2; ++role) {
        vl_CAttributeReference reference;
        engine->GetAttribute(role, reference, 0);
        // An empty role gets no category engine, in keeping with NeedsCategoryEngines, which asks
        // for one just where an attribute is assigned.
        if (reference.IsBound()) {
            EnsureCategoryEngine(role, reference);
            SyncTableAttribute(role, reference);
        }
    }
}

void vl_CChiSquareInd::Compute()
{
    vl_CMTModel* model = GetTableModel();
    if (HasData()) {
        // Each role is handled by itself: while just one attribute is assigned, the name and count
        // operands of the other keep what they had.
        if (HasAttribute(0, 0)) {
            SetOperandToAttributeName(0, *mColumnAttribute);
            if (vl_CNominalAnalysisEngine* engine = GetCategoryEngine(0))
                mColumnCount->SetIntegerValue(engine->GetCategoryCount());
        }
        if (HasAttribute(1, 0)) {
            SetOperandToAttributeName(1, *mRowAttribute);
            if (vl_CNominalAnalysisEngine* engine = GetCategoryEngine(1))
                mRowCount->SetIntegerValue(engine->GetCategoryCount());
        }
    } else if (model != nullptr) {
        qel_CString name;
        mColumnAttribute->GetValueString(name);
        model->SetEntryColumnAxisName(name);
        mRowAttribute->GetValueString(name);
        model->SetEntryRowAxisName(name);
        // Both counts must reach the table before the results and the warning are computed, as
        // both are read from it when there is no data.
        model->SetEntryColumnCount(TypedCategoryCount(*mColumnCount));
        model->SetEntryRowCount(TypedCategoryCount(*mRowCount));
    }
    ComputeChiSquareResults();
    ComputeExpectedWarning();
}

void vl_CChiSquareInd::BuildVerboseText()
{
    vl_CTextTemplate text(qel_CTextResource(kVerboseText).GetText(), GetVerboseTextAsIs());
    for (const int32_t place : {1, 6, 10})
        MakeOperandNugget(place, *mColumnAttribute, text, true, false);
    for (const int32_t place : {3, 7, 11})
        MakeOperandNugget(place, *mRowAttribute, text, true, false);
    MakeOperandNugget(2, *mColumnCount, text, true, false);
    MakeOperandNugget(4, *mRowCount, text, true, false);
    MakeOperandNugget(5, *mWarning, text, false, true);
    MakeOperandNugget(8, *mChiSquare, text, false, true, 4).ShowMissingAsBlank();
    MakeOperandNugget(9, *mDF, text, false, true);
    MakePValueNugget(12, *mPValue, text, true, false).ShowMissingAsBlank();
}

// Place numbers belong to the template: the P-value is place 10 here but 12 in the verbose text,
// so a change to one template must not be carried over to the other method.
void vl_CChiSquareInd::BuildTerseText()
{
    vl_CTextTemplate text(qel_CTextResource(kTerseText).GetText(), GetTerseTextAsIs());
    for (const int32_t place : {1, 6})
        MakeOperandNugget(place, *mColumnAttribute, text, true, false);
    for (const int32_t place : {3, 7})
        MakeOperandNugget(place, *mRowAttribute, text, true, false);
    MakeOperandNugget(2, *mColumnCount, text, true, false);
    MakeOperandNugget(4, *mRowCount, text, true, false);
    MakeOperandNugget(5, *mWarning, text, false, true);
    MakeOperandNugget(8, *mChiSquare, text, false, true, 4).ShowMissingAsBlank();
    MakeOperandNugget(9, *mDF, text, false, true);
    MakePValueNugget(10, *mPValue, text, true, false).ShowMissingAsBlank();
}

std::unique_ptr<vl_CAnalysisEngine> vl_CChiSquareInd::MakeAnalysisEngine()
{
    auto engine = std::make_unique<vl_CBreakdownAnalysisEngine>(this);
    ListenTo(engine.get(), kEngineChanged);
    return engine;
}

std::unique_ptr<vl_CMTModel> vl_CChiSquareInd::MakeTableModel() const
{
    return std::make_unique<vl_CMTModel>(this, false);
}

int32_t vl_CChiSquareInd::GetDegreesOfFreedom() const
{
    if (HasData()) {
        auto* engine = dynamic_cast<vl_CBreakdownAnalysisEngine*>(GetAnalysisEngine());
        return engine != nullptr ? engine->GetDegreesOfFreedom() : -1;
    }
    const vl_CMTModel* model = GetTableModel();
    if (model == nullptr)
        return -1;
    // With no typed rows or columns the table is not asked; 0 makes ComputeChiSquareResults leave
    // the P-value missing, and GetChiSquare applies the same test to leave the statistic missing.
    return HasNoTypedCells() ? 0 : model->GetDegreesOfFreedom();
}

double vl_CChiSquareInd::GetChiSquare() const
{
    if (HasData()) {
        auto* engine = dynamic_cast<vl_CBreakdownAnalysisEngine*>(GetAnalysisEngine());
        return engine != nullptr ? engine->ComputeChiSquare(nullptr) : kMissingReal;
    }
    const vl_CMTModel* model = GetTableModel();
    return model != nullptr && !HasNoTypedCells() ? model->GetChiSquareValue() : kMissingReal;
}

bool vl_CChiSquareInd::HasNoTypedCells() const
{
    // A missing count and one below 1, such as 0.5, are taken as 0 as well.
    return TypedCategoryCount(*mColumnCount) == 0 || TypedCategoryCount(*mRowCount) == 0;
}

void vl_CChiSquareInd::ComputeExpectedWarning()
{
    // Both start at 0 because nothing may fill them: without an engine or a table the warning is
    // then cleared.
    int32_t small = 0;
    int32_t cells = 0;
    if (HasData()) {
        if (auto* engine = dynamic_cast<vl_CBreakdownAnalysisEngine*>(GetAnalysisEngine()))
            engine->CountSmallExpectedCounts(kSmallExpectedCount, small, cells);
    } else if (const vl_CMTModel* model = GetTableModel()) {
        model->CountSmallExpectedCounts(kSmallExpectedCount, small, cells);
    }
    if (small == 0) {
        // Setting an empty text also removes a warning left by an earlier Compute.
        mWarning->SetStringValue("");
        return;
    }
    std::string text = qel_CStringListItem(kTextsList, kWarningItem).GetString();
    std::string count;
    std::string total;
    qel_UNumberText::IntegerToString(small, count);
    qel_UNumberText::IntegerToString(cells, total);
    // With 2 small cells out of 6, "<1>" becomes "2" and "<2>" becomes "6". The 3 is the length of
    // a placeholder; a text that lacks one is used as it is.
    if (const size_t at = text.find("<1>"); at != std::string::npos)
        text.replace(at, 3, count);
    if (const size_t at = text.find("<2>"); at != std::string::npos)
        text.replace(at, 3, total);
    mWarning->SetStringValue(text);
}

int32_t vl_CChiSquareInd::GetLayerSize() const
{
    return mColumnAttribute->GetOperandStreamSize() + mRowAttribute->GetOperandStreamSize() +
           mColumnCount->GetOperandStreamSize() + mRowCount->GetOperandStreamSize();
}

void vl_CChiSquareInd::WriteLayer(qel_CWriteStream& stream) const
{
    // Names before counts, columns before rows: ReadLayer depends on this order, and GetLayerSize
    // on this set of operands.
    mColumnAttribute->WriteOperand(stream);
    mRowAttribute->WriteOperand(stream);
    mColumnCount->WriteOperand(stream);
    mRowCount->WriteOperand(stream);
}

void vl_CChiSquareInd::ReadLayer(qel_CReadStream& stream)
{
    // The scope lasts to the end of the method and so covers all four reads. The counts read here
    // reach the table at the next Compute without data.
    qel_CChangeBatchScope batch(this);
    mColumnAttribute->ReadOperand(stream);
    mRowAttribute->ReadOperand(stream);
    mColumnCount->ReadOperand(stream);
    mRowCount->ReadOperand(stream);
}

#include "vl_CCompareMeans.h"

#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCategorizationList.h"
#include "vl_CCellAnalysisEngine.h"
#include "vl_CComputeGroupStatsFunc.h"
#include "vl_CDataElement.h"
#include "vl_CFormulaValue.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_CFunctionNamespace.h"
#include "vl_EngineConstants.h"

#include <cmath>
#include <set>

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

vl_CCompareMeans::~vl_CCompareMeans() = default;

std::unique_ptr<vl_CAnalysisEngine> vl_CCompareMeans::MakeAnalysisEngine()
{
    auto engine = std::make_unique<vl_CUnivariateAE>(this);
    mCategoryEngine = std::make_unique<vl_CNominalAnalysisEngine>(this);
    if (GetCaseDataNode() != nullptr)
        mCategoryEngine->SetCaseDataNode(GetCaseDataNode()->GetCaseDataNode());
    ListenTo(mCategoryEngine.get(), qel_FourChar("CStC"));
    ListenTo(engine.get(), qel_FourChar("CStC"));
    return engine;
}

void vl_CCompareMeans::SetCaseDataNode(vl_MStatTestNode* node)
{
    vl_CStatTest::SetCaseDataNode(node);
    if (mCategoryEngine != nullptr)
        mCategoryEngine->SetCaseDataNode(node != nullptr ? node->GetCaseDataNode() : nullptr);
}

namespace {

// Numeric unless it has a category assignment or some case holds a value that is neither
// a number nor missing.
bool IsNumericAttribute(vl_CCaseDataNode& node, const vl_CAttributeReference& reference)
{
    vl_CCategoryReference categories;
    node.GetAttributeCategorization(reference, categories);
    if (categories.IsValid())
        return false;
    vl_CDataElement value;
    for (int32_t i = 0; i < node.GetCaseCount(); ++i) {
        node.GetValue(i, reference, value, kUnitModeAsStored);
        if (!value.IsEmpty() && !value.IsNumeric())
            return false;
    }
    return true;
}

} // namespace

void vl_CCompareMeans::SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t categorical,
                                    int32_t index)
{
    if (role == 1 && mCategoryEngine != nullptr) {
        bool grouped = categorical == 1;
        if (categorical == -1) {
            vl_CCaseDataNode* node = GetCaseDataNode() != nullptr ? GetCaseDataNode()->GetCaseDataNode() : nullptr;
            grouped = node != nullptr && reference.IsBound() && !IsNumericAttribute(*node, reference);
        }
        mCategoryEngine->SetAttribute(grouped ? reference : vl_CAttributeReference());
    }
    vl_CStatTest::SetAttribute(role, reference, categorical, index);
    UpdateSplit();
}

void vl_CCompareMeans::RemoveAttribute(int32_t role, int32_t index)
{
    if (role == 1 && mCategoryEngine != nullptr)
        mCategoryEngine->SetAttribute(vl_CAttributeReference());
    vl_CStatTest::RemoveAttribute(role, index);
    UpdateSplit();
}

void vl_CCompareMeans::UpdateSplit()
{
    auto* engine = dynamic_cast<vl_CCellAnalysisEngine*>(GetAnalysisEngine());
    if (engine == nullptr)
        return;
    vl_CAttributeReference first;
    vl_CAttributeReference second;
    engine->GetAttribute(0, first, 0);
    engine->GetAttribute(1, second, 0);
    // Role 1 is always the splitting role, by the category engine; with two numeric
    // attributes that engine holds none and the statistics of each role are read apart.
    engine->SetAttributes({{0, first, false}, {1, second, true}});
    engine->SetCategoryEngine(1, mCategoryEngine.get());
}

bool vl_CCompareMeans::IsGrouped() const
{
    if (mCategoryEngine == nullptr)
        return false;
    vl_CAttributeReference reference;
    mCategoryEngine->GetAttribute(0, reference, 0);
    return reference.IsBound();
}

int32_t vl_CCompareMeans::CountGroups() const
{
    auto* engine = dynamic_cast<vl_CUnivariateAE*>(GetAnalysisEngine());
    if (engine == nullptr)
        return 0;
    // The distinct cells of the visited values.
    struct CDistinctCells : vl_UAnalysis::CDoToEachValueFunc {
        void operator()(double, int32_t cell, int32_t, int32_t, bool) override { cells.insert(cell); }
        std::set<int32_t> cells;
    } distinct;
    engine->DoToEachValue(distinct);
    return static_cast<int32_t>(distinct.cells.size());
}

int32_t vl_CCompareMeans::GetIncompleteReason() const
{
    if (!HasData())
        return 0;
    const int32_t bound = (HasAttribute(0, 0) ? 1 : 0) + (HasAttribute(1, 0) ? 1 : 0);
    if (bound < 2)
        return bound == 0 ? 1 : 2;
    return IsGrouped() && CountGroups() != 2 ? 3 : 0;
}

int32_t vl_CCompareMeans::GetHintTextID() const
{
    const int32_t reason = GetStoredIncompleteReason();
    return reason >= 1 && reason <= 3 ? 13351 + reason : -1;
}

void vl_CCompareMeans::Compute()
{
    uint16_t unit = mSamples.first.mean->GetUnit();
    if (HasData()) {
        SetOperandToAttributeName(0, *mSamples.attribute1);
        SetOperandToAttributeName(1, *mSamples.attribute2);
        auto* engine = dynamic_cast<vl_CUnivariateAE*>(GetAnalysisEngine());
        if (engine != nullptr && IsGrouped()) {
            // The first attribute's values, split by the two smallest category positions
            // present among them.
            vl_SUnivariateStats ignored;
            vl_UMeanSamples::GetRoleStats(*engine, 0, ignored, unit);
            vl_CComputeGroupCountFunc counter;
            engine->DoToEachValue(counter);
            vl_CComputeGroupStatsFunc groups(counter.GetFirstGroup(), counter.GetSecondGroup());
            engine->DoToEachValue(groups);
            vl_SUnivariateStats first;
            vl_SUnivariateStats second;
            groups.ComputeGroupStats(first, second);
            vl_UMeanSamples::StoreStats(first, unit, unit, mSamples.first);
            vl_UMeanSamples::StoreStats(second, unit, unit, mSamples.second);
            qel_CString name;
            if (mCategoryEngine->IsValidCategoryIndex(counter.GetFirstGroup())) {
                mCategoryEngine->GetCategoryName(counter.GetFirstGroup(), name);
                mGroupName1->SetStringValue(name);
            }
            if (mCategoryEngine->IsValidCategoryIndex(counter.GetSecondGroup())) {
                mCategoryEngine->GetCategoryName(counter.GetSecondGroup(), name);
                mGroupName2->SetStringValue(name);
            }
        } else if (GetAnalysisEngine() != nullptr) {
            unit = vl_UMeanSamples::StoreRoleSamples(*GetAnalysisEngine(), mSamples);
        }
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

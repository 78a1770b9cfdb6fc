/*
 * Takes the samples for a test of two means either from two numeric attributes or from one
 * attribute split by a categorical second one. Which of the two applies is not stored as a flag:
 * it follows from whether the category engine, created in MakeEngines, holds a bound attribute.
 * AttributeEntering and AttributeLeaving set or clear that attribute, and UpdateSplit then hands
 * the engine to the owner's univariate engine as the splitter of role 1. StoreSamples, CountGroups
 * and CountCategories read the result, so they depend on those earlier calls.
 */
#include "vl_CMeanGroups.h"

#include "vl_CAttributeReference.h"
#include "vl_CCaseDataClient.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCategorizationList.h"
#include "vl_CCellAnalysisEngine.h"
#include "vl_CComputeGroupStatsFunc.h"
#include "vl_CDataElement.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_COperand.h"
#include "vl_SUnivariateStats.h"

#include <set>

namespace {

// Numeric unless it has a category assignment or some case holds a value that is neither
// a number nor missing.
bool IsNumericAttribute(vl_CCaseDataNode& node, const vl_CAttributeReference& reference)
{
    vl_CCategoryReference categories;
    node.GetAttributeCategorization(reference, categories);
    // A category assignment settles the question before the values are scanned, so numbers used as
    // category codes still count as categorical.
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

vl_CMeanGroups::vl_CMeanGroups() = default;

vl_CMeanGroups::~vl_CMeanGroups() = default;

std::unique_ptr<vl_CAnalysisEngine> vl_CMeanGroups::MakeEngines(const void* owner, vl_CCaseDataNode* node,
                                                                qel_MReceiver& receiver)
{
    auto engine = std::make_unique<vl_CUnivariateAE>(owner);
    // The category engine is kept here while the univariate engine goes to the caller. UpdateSplit
    // later passes on a raw pointer to the category engine, so this object must stay alive while
    // the univariate engine uses it.
    mCategoryEngine = std::make_unique<vl_CNominalAnalysisEngine>(owner);
    mCategoryEngine->SetCaseDataNode(node);
    receiver.ListenTo(mCategoryEngine.get(), qel_FourChar("CStC"));
    receiver.ListenTo(engine.get(), qel_FourChar("CStC"));
    return engine;
}

void vl_CMeanGroups::SetCaseDataNode(vl_CCaseDataNode* node)
{
    if (mCategoryEngine != nullptr)
        mCategoryEngine->SetCaseDataNode(node);
}

void vl_CMeanGroups::AttributeEntering(int32_t role, const vl_CAttributeReference& reference, int32_t categorical,
                                       vl_CCaseDataNode* node)
{
    if (role != 1 || mCategoryEngine == nullptr)
        return;
    bool grouped = categorical == 1;
    // Under -1, a missing node or an unbound reference leaves grouped false, so nothing is looked
    // up through them.
    if (categorical == -1)
        grouped = node != nullptr && reference.IsBound() && !IsNumericAttribute(*node, reference);
    // An ungrouped attribute is replaced by an unbound reference, which also clears a grouping
    // left by the previous attribute; otherwise IsGrouped would stay true.
    mCategoryEngine->SetAttribute(grouped ? reference : vl_CAttributeReference());
}

void vl_CMeanGroups::AttributeLeaving(int32_t role)
{
    if (role == 1 && mCategoryEngine != nullptr)
        mCategoryEngine->SetAttribute(vl_CAttributeReference());
}

void vl_CMeanGroups::UpdateSplit(vl_CAnalysisEngine* engine)
{
    auto* cells = dynamic_cast<vl_CCellAnalysisEngine*>(engine);
    if (cells == nullptr)
        return;
    vl_CAttributeReference first;
    vl_CAttributeReference second;
    // The current attributes are read back first because SetAttributes takes the whole set again,
    // this time with role 1 marked as the splitting role.
    cells->GetAttribute(0, first, 0);
    cells->GetAttribute(1, second, 0);
    // Role 1 is always the splitting role; with two numeric attributes the category
    // engine holds none and the statistics of each role are read apart.
    cells->SetAttributes({{0, first, false}, {1, second, true}});
    cells->SetCategoryEngine(1, mCategoryEngine.get());
}

bool vl_CMeanGroups::IsGrouped() const
{
    if (mCategoryEngine == nullptr)
        return false;
    vl_CAttributeReference reference;
    mCategoryEngine->GetAttribute(0, reference, 0);
    return reference.IsBound();
}

int32_t vl_CMeanGroups::CountGroups(vl_CAnalysisEngine* engine) const
{
    auto* values = dynamic_cast<vl_CUnivariateAE*>(engine);
    if (values == nullptr)
        return 0;
    // Collects cell numbers in a set, so repeats count once: values in cells 0, 0, 2 and 2 give 2
    // groups.
    struct CDistinctCells : vl_UAnalysis::CDoToEachValueFunc {
        void operator()(double, int32_t cell, int32_t, int32_t, bool) override { cells.insert(cell); }
        std::set<int32_t> cells;
    } distinct;
    values->DoToEachValue(distinct);
    return static_cast<int32_t>(distinct.cells.size());
}

int32_t vl_CMeanGroups::CountCategories() const
{
    if (!IsGrouped())
        return 0;
    // The engine sees the test's cases only, which a filter may have thinned to one
    // category: the categories are those of the cases the node takes its cases from.
    vl_CCaseDataNode* source = mCategoryEngine->GetCaseDataNode();
    // Climbs from client to client until a node has no upstream. If a filter leaves cases of one
    // category out of three, CountGroups sees 1 while this method still answers 3.
    while (auto* client = dynamic_cast<vl_CCaseDataClient*>(source)) {
        if (client->GetUpstream() == nullptr)
            break;
        source = client->GetUpstream();
    }
    if (source == mCategoryEngine->GetCaseDataNode())
        return mCategoryEngine->GetCategoryCount();
    vl_CAttributeReference grouping;
    mCategoryEngine->GetAttribute(0, grouping);
    // A temporary engine counts over the source node, so that mCategoryEngine keeps its own node
    // and the split stays as it is.
    vl_CNominalAnalysisEngine all(this);
    all.SetCaseDataNode(source);
    all.SetAttribute(0, grouping);
    return all.GetCategoryCount();
}

uint16_t vl_CMeanGroups::StoreSamples(vl_CAnalysisEngine& engine, const vl_UMeanSamples::STwoSampleOperands& samples,
                                      vl_COperand& groupName1, vl_COperand& groupName2)
{
    auto* values = dynamic_cast<vl_CUnivariateAE*>(&engine);
    if (values == nullptr || !IsGrouped())
        return vl_UMeanSamples::StoreRoleSamples(engine, samples);
    uint16_t unit = 0;
    vl_SUnivariateStats ignored;
    // Called for the unit alone; the statistics of the undivided role 0 are dropped.
    vl_UMeanSamples::GetRoleStats(engine, 0, ignored, unit);
    vl_CComputeGroupCountFunc counter;
    // Two passes are needed: the first finds which two positions to compare, the second gathers
    // statistics for just those. With positions 1, 3 and 4 present, the samples are 1 and 3.
    values->DoToEachValue(counter);
    vl_CComputeGroupStatsFunc groups(counter.GetFirstGroup(), counter.GetSecondGroup());
    values->DoToEachValue(groups);
    vl_SUnivariateStats first;
    vl_SUnivariateStats second;
    groups.ComputeGroupStats(first, second);
    // Both samples come from the one attribute in role 0, so its unit serves as source and working
    // unit for both.
    vl_UMeanSamples::StoreStats(first, unit, unit, samples.first);
    vl_UMeanSamples::StoreStats(second, unit, unit, samples.second);
    qel_CString name;
    if (mCategoryEngine->IsValidCategoryIndex(counter.GetFirstGroup())) {
        mCategoryEngine->GetCategoryName(counter.GetFirstGroup(), name);
        groupName1.SetStringValue(name);
    }
    if (mCategoryEngine->IsValidCategoryIndex(counter.GetSecondGroup())) {
        mCategoryEngine->GetCategoryName(counter.GetSecondGroup(), name);
        groupName2.SetStringValue(name);
    }
    return unit;
}

// vl_CMeanGroups: the two ways in which the comparison and the difference of two means
// take their samples from data: two numeric attributes, or one grouped by a categorical
// second attribute.
#pragma once

#include "vl_UMeanSamples.h"

#include <cstdint>
#include <memory>

class qel_MReceiver;
class vl_CAnalysisEngine;
class vl_CAttributeReference;
class vl_CCaseDataNode;
class vl_CNominalAnalysisEngine;
class vl_COperand;

// Owns the category engine that splits the owner's univariate engine by role 1 (the owner
// owns that engine). Grouped when the category engine holds a bound attribute. Main
// thread only.
class vl_CMeanGroups {
public:
    vl_CMeanGroups();
    ~vl_CMeanGroups();
    vl_CMeanGroups(const vl_CMeanGroups&) = delete;
    vl_CMeanGroups& operator=(const vl_CMeanGroups&) = delete;

    // A univariate engine for the owner and a new category engine over the node's cases;
    // the receiver hears 'CStC' of both.
    std::unique_ptr<vl_CAnalysisEngine> MakeEngines(const void* owner, vl_CCaseDataNode* node,
                                                    qel_MReceiver& receiver);
    void SetCaseDataNode(vl_CCaseDataNode* node);
    // Before an attribute enters role 1: categorical 1 groups by it, 0 takes it as the
    // second sample, -1 looks at it in the node (numeric when it has no category
    // assignment and every value is a number or missing).
    void AttributeEntering(int32_t role, const vl_CAttributeReference& reference, int32_t categorical,
                           vl_CCaseDataNode* node);
    // Before role 1 is emptied.
    void AttributeLeaving(int32_t role);
    // After the owner's engine changed its attributes: role 1 splits, by the category
    // engine.
    void UpdateSplit(vl_CAnalysisEngine* engine);
    bool IsGrouped() const;
    // The number of distinct categories among the values of the first attribute.
    int32_t CountGroups(vl_CAnalysisEngine* engine) const;
    // The number of categories the grouping attribute has, whether or not a case of the
    // test's holds a value in each (0 when not grouped).
    int32_t CountCategories() const;
    // The samples from the data, stored in the working unit (role 0's), which is answered;
    // grouped, the two smallest category positions present, whose names go into the two
    // name operands (left as they are for a position the engine does not have).
    uint16_t StoreSamples(vl_CAnalysisEngine& engine, const vl_UMeanSamples::STwoSampleOperands& samples,
                          vl_COperand& groupName1, vl_COperand& groupName2);

private:
    std::unique_ptr<vl_CNominalAnalysisEngine> mCategoryEngine;
};

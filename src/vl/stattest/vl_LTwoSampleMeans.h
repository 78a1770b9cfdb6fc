// vl_LTwoSampleMeans: the data side that the comparison and the difference of two means
// share, as a layer over their base (a t test or an estimate).
#pragma once

#include "vl_CAnalysisEngine.h"
#include "vl_CMeanGroups.h"
#include "vl_CStatTest.h"

#include <cstdint>
#include <memory>

// Roles 0 and 1; a univariate engine split by role 1 through the owned vl_CMeanGroups.
// Adds no stored layer. Main thread only.
template <class B>
class vl_LTwoSampleMeans : public B {
public:
    // The base's, and the category engine reads the same cases.
    void SetCaseDataNode(vl_MStatTestNode* node) override
    {
        B::SetCaseDataNode(node);
        mGroups.SetCaseDataNode(node != nullptr ? node->GetCaseDataNode() : nullptr);
    }
    // For role 1 the form is decided first (vl_CMeanGroups::AttributeEntering).
    void SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t categorical,
                      int32_t index) override
    {
        mGroups.AttributeEntering(role, reference, categorical, CasesOf(this->GetCaseDataNode()));
        B::SetAttribute(role, reference, categorical, index);
        mGroups.UpdateSplit(this->GetAnalysisEngine());
    }
    void RemoveAttribute(int32_t role, int32_t index) override
    {
        mGroups.AttributeLeaving(role);
        B::RemoveAttribute(role, index);
        mGroups.UpdateSplit(this->GetAnalysisEngine());
    }
    int32_t GetRoleCount() const override { return 2; }
    // With data: 1 without a bound attribute, 2 with one of the two, 3 when grouped by a
    // number of categories other than 2; else 0.
    int32_t GetIncompleteReason() const override
    {
        if (!this->HasData())
            return 0;
        const int32_t bound = (this->HasAttribute(0, 0) ? 1 : 0) + (this->HasAttribute(1, 0) ? 1 : 0);
        if (bound < 2)
            return bound == 0 ? 1 : 2;
        return mGroups.IsGrouped() && mGroups.CountGroups(this->GetAnalysisEngine()) != 2 ? 3 : 0;
    }
    // 13352 + reason - 1 for reasons 1-3, else -1.
    int32_t GetHintTextID() const override
    {
        const int32_t reason = this->GetStoredIncompleteReason();
        return reason >= 1 && reason <= 3 ? 13351 + reason : -1;
    }
    // The category engine holds a bound attribute.
    bool IsGrouped() const { return mGroups.IsGrouped(); }

protected:
    using B::B;

    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override
    {
        return mGroups.MakeEngines(this, CasesOf(this->GetCaseDataNode()), *this);
    }

    vl_CMeanGroups mGroups;

private:
    static vl_CCaseDataNode* CasesOf(vl_MStatTestNode* node) { return node != nullptr ? node->GetCaseDataNode() : nullptr; }
};

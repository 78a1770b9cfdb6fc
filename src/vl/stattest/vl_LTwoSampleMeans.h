// vl_LTwoSampleMeans: the data side that the comparison and the difference of two means
// share, as a layer over their base (a t test or an estimate).
#pragma once

#include "vl_CAnalysisEngine.h"
#include "vl_CFormulaValue.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CMeanGroups.h"
#include "vl_CStatTest.h"
#include "vl_CTextTemplate.h"
#include "vl_UMeanSamples.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

// Roles 0 and 1; a univariate engine split by role 1 through the owned vl_CMeanGroups.
// Holds the operands of the two samples (attribute names, group names, counts, means,
// standard deviations, standard errors, the pooling choice and the pooled standard
// deviation), which the operand list owns, and makes their nuggets and reads them for a
// computation. Adds no stored layer. Main thread only.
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
    // number of categories other than 2, 4 when the grouping attribute has two categories
    // or more but the cases hold values in fewer than two of them (a filter or missing
    // values left a group without cases); else 0.
    int32_t GetIncompleteReason() const override
    {
        if (!this->HasData())
            return 0;
        const int32_t bound = (this->HasAttribute(0, 0) ? 1 : 0) + (this->HasAttribute(1, 0) ? 1 : 0);
        if (bound < 2)
            return bound == 0 ? 1 : 2;
        if (!mGroups.IsGrouped())
            return 0;
        const int32_t groups = mGroups.CountGroups(this->GetAnalysisEngine());
        if (groups == 2)
            return 0;
        return groups < 2 && mGroups.CountCategories() >= 2 ? 4 : 3;
    }
    // 13352 + reason - 1 for reasons 1-3, 13364 (a group without cases) for 4, else -1.
    int32_t GetHintTextID() const override
    {
        const int32_t reason = this->GetStoredIncompleteReason();
        if (reason == 4)
            return 13364;
        return reason >= 1 && reason <= 3 ? 13351 + reason : -1;
    }
    // The category engine holds a bound attribute.
    bool IsGrouped() const { return mGroups.IsGrouped(); }

    const vl_UMeanSamples::STwoSampleOperands& GetSamples() const { return mSamples; }
    vl_COperand& GetPoolingChoice() const { return *mPooling; }

protected:
    using B::B;

    // The sample operands up to the pooling choice, in the order the list shows them:
    // the two attribute names, the two group names, the counts (20), means (100, 110) and
    // standard deviations (10, 15) as formula values, the two standard errors, then the
    // pooling choice (unpooled).
    void AddSampleOperands()
    {
        mSamples.attribute1 = &this->AddOperand(B::MakeNamedStringOperand(4, "FirstAttribute", 5, true), true);
        mSamples.attribute2 = &this->AddOperand(B::MakeNamedStringOperand(5, "SecondAttribute", 5, true), true);
        mGroupName1 = &this->AddOperand(B::MakeNamedStringOperand(68, "", 5, true), true);
        mGroupName2 = &this->AddOperand(B::MakeNamedStringOperand(69, "", 5, true), true);
        mSamples.first.count = &AddFormulaValue(9, 20.0, 3);
        mSamples.second.count = &AddFormulaValue(10, 20.0, 3);
        mSamples.first.mean = &AddFormulaValue(12, 100.0, 1);
        mSamples.second.mean = &AddFormulaValue(13, 110.0, 1);
        mSamples.first.stdDev = &AddFormulaValue(16, 10.0, 2);
        mSamples.second.stdDev = &AddFormulaValue(17, 15.0, 2);
        mSamples.stdError1 = &this->AddOperand(B::MakeNamedStringOperand(19, "", 2, true), true);
        mSamples.stdError2 = &this->AddOperand(B::MakeNamedStringOperand(20, "", 2, true), true);
        mPooling = &this->AddOperand(B::MakeNamedOperand(77, vl_UMeanSamples::kUnpooled, 5, true), true);
    }
    // The pooled standard deviation, after whatever operands a subclass lists before it.
    void AddPooledStdDevOperand()
    {
        mSamples.pooledStdDev = &this->AddOperand(B::MakeNamedStringOperand(21, "", 2, true), true);
    }
    vl_COperand& AddFormulaValue(int32_t name, double value, int32_t sortGroup)
    {
        return this->AddOperand(B::MakeNamedFormulaValue(name, this->MakeTestNamespace(), value, sortGroup), true);
    }

    // The operand's name at each of the places, locked.
    void MakeNameNuggets(vl_COperand& operand, std::initializer_list<int32_t> places, vl_CTextTemplate& text)
    {
        for (const int32_t place : places)
            this->MakeOperandNugget(place, operand, text, true, false);
    }
    // At places at[0] to at[7]: the two counts, means and standard deviations (typed
    // unless the data give them), then the two standard errors.
    template <class A>
    void MakeSampleNuggets(const A& at, vl_CTextTemplate& text)
    {
        this->MakeInputNugget(at[0], *mSamples.first.count, text, true);
        this->MakeInputNugget(at[1], *mSamples.second.count, text, true);
        this->MakeInputNugget(at[2], *mSamples.first.mean, text, true);
        this->MakeInputNugget(at[3], *mSamples.second.mean, text, true);
        this->MakeInputNugget(at[4], *mSamples.first.stdDev, text, true);
        this->MakeInputNugget(at[5], *mSamples.second.stdDev, text, true);
        this->MakeOperandNugget(at[6], *mSamples.stdError1, text, false, true);
        this->MakeOperandNugget(at[7], *mSamples.stdError2, text, false, true);
    }

    // With data, the attribute names and the samples' statistics (with the groups' names
    // when grouped) are stored in the operands first; then the two samples as the
    // operands hold them, in the unit of the means (the data's when they give it).
    vl_UMeanSamples::STwoSamples ReadSamples(uint16_t& unit)
    {
        unit = mSamples.first.mean->GetUnit();
        if (this->HasData()) {
            this->SetOperandToAttributeName(0, *mSamples.attribute1);
            this->SetOperandToAttributeName(1, *mSamples.attribute2);
            if (this->GetAnalysisEngine() != nullptr)
                unit = mGroups.StoreSamples(*this->GetAnalysisEngine(), mSamples, *mGroupName1, *mGroupName2);
        }
        return vl_UMeanSamples::ReadTwoSamples(mSamples, unit);
    }

    int32_t GetSampleLayerSize() const { return vl_UMeanSamples::GetTwoSampleLayerSize(mSamples, *mPooling); }
    void WriteSampleLayer(qel_CWriteStream& stream) const
    {
        vl_UMeanSamples::WriteTwoSampleLayer(stream, mSamples, *mPooling);
    }
    void ReadSampleLayer(qel_CReadStream& stream) { vl_UMeanSamples::ReadTwoSampleLayer(stream, mSamples, *mPooling); }

    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override
    {
        return mGroups.MakeEngines(this, CasesOf(this->GetCaseDataNode()), *this);
    }

    vl_CMeanGroups mGroups;
    vl_UMeanSamples::STwoSampleOperands mSamples{};
    vl_COperand* mGroupName1 = nullptr;
    vl_COperand* mGroupName2 = nullptr;
    vl_COperand* mPooling = nullptr;

private:
    static vl_CCaseDataNode* CasesOf(vl_MStatTestNode* node) { return node != nullptr ? node->GetCaseDataNode() : nullptr; }
};

// vl_LTwoProportions: the data side that the test and the estimate of two proportions
// share, as a layer over their base (a hypothesis test or an estimate).
#pragma once

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CAttributeReference.h"
#include "vl_CFormulaValue.h"
#include "vl_CFunctionNamespace.h"
#include "vl_COperand.h"
#include "vl_CTextTemplate.h"
#include "vl_CTwoPropNugget.h"
#include "vl_CTwoPropStats.h"
#include "vl_UProportions.h"
#include "vl_UStatTestCategories.h"

#include <cstdint>
#include <memory>

// Roles 0 (A) and 1 (B), both categorical; the populations, success categories, sizes n1
// and n2 and success counts x1 and x2 (formula values, typed without data), the category
// positions and the two sample proportions, made in that order after the base's operands
// and owned by the list. The statistics object (owned) counts with data. The layer's
// stream form (WriteTwoPropLayer) is the owner's own layer: n1, n2, population 1,
// population 2, category 1, the two positions, the two proportions, x1, x2, category 2,
// then the statistics object as a complete object; a stored layer that ends before
// category 2 leaves it equal to category 1. Main thread only.
template <class B>
class vl_LTwoProportions : public B {
public:
    void SetCaseDataNode(vl_MStatTestNode* node) override
    {
        B::SetCaseDataNode(node);
        mStats->SetCaseDataNode(node != nullptr ? node->GetCaseDataNode() : nullptr);
    }
    void ReceiveNotification(qel_CNotification& notification) override
    {
        B::ReceiveNotification(notification);
        if (notification.GetCode() == qel_FourChar("Csin"))
            AttributesRestored();
    }
    void SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t categorical,
                      int32_t index) override
    {
        mStats->SetRoleAttribute(role, reference);
        B::SetAttribute(role, reference, categorical, index);
    }
    void RemoveAttribute(int32_t role, int32_t /*index*/) override
    {
        mStats->SetRoleAttribute(role, vl_CAttributeReference());
        B::RemoveAttribute(role, 0);
    }
    // With data, the placeholder "Category" is cleared from both success categories, so
    // that the first categories are taken.
    void AttributesRestored() override
    {
        if (this->HasData()) {
            vl_UStatTestCategories::ClearCategoryPlaceholder(*mCategory1);
            vl_UStatTestCategories::ClearCategoryPlaceholder(*mCategory2);
        }
    }
    int32_t GetRoleCount() const override { return 2; }
    // "categorical", then "categorical or grouping" (list 843 items 12 and 13).
    void GetRoleKindLabel(int32_t role, int16_t& list, int32_t& item) const override
    {
        list = 843;
        item = role == 0 ? 12 : 13;
    }
    // 1 while the test has data and either role lacks a bound attribute; else 0.
    int32_t GetIncompleteReason() const override
    {
        return this->HasData() && (!this->HasAttribute(0, 0) || !this->HasAttribute(1, 0)) ? 1 : 0;
    }
    // 13361, the hint to drop categorical attributes.
    int32_t GetHintTextID() const override { return 13361; }

    vl_CTwoPropStats& GetStats() const { return *mStats; }
    vl_COperand& GetPopulation(bool first) const { return first ? *mPopulation1 : *mPopulation2; }
    vl_COperand& GetCategory(bool first) const { return first ? *mCategory1 : *mCategory2; }
    vl_CFormulaValue& GetSize(bool first) const { return first ? *mSize1 : *mSize2; }
    vl_CFormulaValue& GetSuccesses(bool first) const { return first ? *mSuccesses1 : *mSuccesses2; }
    vl_COperand& GetCategoryPosition(bool first) const { return first ? *mPosition1 : *mPosition2; }
    vl_COperand& GetProportion(bool first) const { return first ? *mProportion1 : *mProportion2; }

protected:
    template <class... A>
    explicit vl_LTwoProportions(A&&... args) : B(std::forward<A>(args)...)
    {
        mCategory2 = &this->AddOperand(this->MakeNamedStringOperand(27, "Category", 3, true), true);
        mCategory1 = &this->AddOperand(this->MakeNamedStringOperand(26, "Category", 3, true), true);
        mPopulation2 = &this->AddOperand(this->MakeNamedStringOperand(5, "SecondAttribute", 5, true), true);
        mPopulation1 = &this->AddOperand(this->MakeNamedStringOperand(4, "FirstAttribute", 5, true), true);
        mStats = std::make_unique<vl_CTwoPropStats>(this, *mPopulation1, *mPopulation2, *mCategory1, *mCategory2);
        mSize1 = &this->AddOperandAndKeep(this->MakeNamedFormulaValue(9, this->MakeTestNamespace(), 20.0, 2), true);
        mSize2 = &this->AddOperandAndKeep(this->MakeNamedFormulaValue(10, this->MakeTestNamespace(), 20.0, 2), true);
        mSuccesses1 =
            &this->AddOperandAndKeep(this->MakeNamedFormulaValue(74, this->MakeTestNamespace(), 10.0, 1), true);
        mSuccesses2 =
            &this->AddOperandAndKeep(this->MakeNamedFormulaValue(75, this->MakeTestNamespace(), 10.0, 1), true);
        mPosition1 = &this->AddOperand(this->MakeNamedOperand(70, 0, 3, false), true);
        mPosition2 = &this->AddOperand(this->MakeNamedOperand(71, 0, 3, false), true);
        mProportion1 = &this->AddOperand(this->MakeNamedRealOperand(72, 0.5, 1, true), true);
        mProportion2 = &this->AddOperand(this->MakeNamedRealOperand(73, 0.4, 1, true), true);
    }

    // The nuggets of the two-proportion texts: a population (its reading chosen while both
    // attributes are there), a success category, and a sample's x, n (locked while data
    // give them) and proportion (read-only).
    void PlacePopulation(vl_CTextTemplate& text, int32_t placeholder, bool first)
    {
        text.PlaceNugget(placeholder, std::make_unique<vl_CPopulationChoiceNugget>(*mStats, first));
    }
    void PlaceCategory(vl_CTextTemplate& text, int32_t placeholder, bool first)
    {
        text.PlaceNugget(placeholder, std::make_unique<vl_CGroupChoiceNugget>(*mStats, first));
    }
    void PlaceSample(vl_CTextTemplate& text, bool first, int32_t x, int32_t n, int32_t proportion)
    {
        this->MakeInputNugget(x, GetSuccesses(first), text, true);
        this->MakeInputNugget(n, GetSize(first), text, true);
        this->MakeOperandNugget(proportion, GetProportion(first), text, false, true);
    }

    struct SCounts {
        vl_UProportions::SCountAndTotal first;
        vl_UProportions::SCountAndTotal second;
    };
    // With data the populations are brought up to date and their counts written into the
    // positions, successes and sizes; then the counts are read back (typed ones without
    // data) and the sample proportions set.
    SCounts ComputeCounts()
    {
        if (this->HasData() && mStats->HasBothAttributes()) {
            mStats->UpdatePopulations();
            for (const bool first : {true, false}) {
                int32_t position = 0;
                int32_t x = 0;
                int32_t n = 0;
                mStats->GetCounts(first, position, x, n);
                GetCategoryPosition(first).SetIntegerValue(position);
                GetSuccesses(first).SetIntegerValue(x);
                GetSize(first).SetIntegerValue(n);
            }
        }
        const SCounts counts{vl_UProportions::ReadCountAndTotal(*mSuccesses1, *mSize1),
                             vl_UProportions::ReadCountAndTotal(*mSuccesses2, *mSize2)};
        mProportion1->SetNumericValue(counts.first.proportion);
        mProportion2->SetNumericValue(counts.second.proportion);
        return counts;
    }

    int32_t GetTwoPropLayerSize() const
    {
        return mSize1->GetStreamedSize() + mSize2->GetStreamedSize() + mPopulation1->GetOperandStreamSize() +
               mPopulation2->GetOperandStreamSize() + mCategory1->GetOperandStreamSize() +
               mPosition1->GetOperandStreamSize() + mPosition2->GetOperandStreamSize() +
               mProportion1->GetOperandStreamSize() + mProportion2->GetOperandStreamSize() +
               mSuccesses1->GetStreamedSize() + mSuccesses2->GetStreamedSize() + mCategory2->GetOperandStreamSize() +
               mStats->GetStreamedSize();
    }
    void WriteTwoPropLayer(qel_CWriteStream& stream) const
    {
        mSize1->Write(stream);
        mSize2->Write(stream);
        mPopulation1->WriteOperand(stream);
        mPopulation2->WriteOperand(stream);
        mCategory1->WriteOperand(stream);
        mPosition1->WriteOperand(stream);
        mPosition2->WriteOperand(stream);
        mProportion1->WriteOperand(stream);
        mProportion2->WriteOperand(stream);
        mSuccesses1->Write(stream);
        mSuccesses2->Write(stream);
        mCategory2->WriteOperand(stream);
        mStats->Write(stream);
    }
    // In a change batch of the owner, so that its end recomputes once.
    void ReadTwoPropLayer(qel_CReadStream& stream)
    {
        qel_CChangeBatchScope batch(this);
        mSize1->Read(stream);
        mSize2->Read(stream);
        mPopulation1->ReadOperand(stream);
        mPopulation2->ReadOperand(stream);
        mCategory1->ReadOperand(stream);
        // A layer written before the populations had categories of their own ends after
        // the counts: both populations then take category 1.
        mCategory2->SetValue(mCategory1->GetValue());
        mPosition1->ReadOperand(stream);
        mPosition2->ReadOperand(stream);
        mProportion1->ReadOperand(stream);
        mProportion2->ReadOperand(stream);
        mSuccesses1->Read(stream);
        mSuccesses2->Read(stream);
        if (stream.GetBytesLeft() > 0)
            mCategory2->ReadOperand(stream);
        if (stream.GetBytesLeft() > 0)
            mStats->Read(stream);
    }

private:
    vl_COperand* mCategory2 = nullptr;
    vl_COperand* mCategory1 = nullptr;
    vl_COperand* mPopulation2 = nullptr;
    vl_COperand* mPopulation1 = nullptr;
    std::unique_ptr<vl_CTwoPropStats> mStats;
    vl_CFormulaValue* mSize1 = nullptr;
    vl_CFormulaValue* mSize2 = nullptr;
    vl_CFormulaValue* mSuccesses1 = nullptr;
    vl_CFormulaValue* mSuccesses2 = nullptr;
    vl_COperand* mPosition1 = nullptr;
    vl_COperand* mPosition2 = nullptr;
    vl_COperand* mProportion1 = nullptr;
    vl_COperand* mProportion2 = nullptr;
};

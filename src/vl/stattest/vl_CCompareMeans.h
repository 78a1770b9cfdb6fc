// vl_CCompareMeans: the two-sample t test of the difference of two population means.
#pragma once

#include "vl_CTTest.h"
#include "vl_UMeanSamples.h"

#include <memory>

class vl_CNominalAnalysisEngine;

// Two numeric attributes (roles 0 and 1), a numeric attribute grouped by the categories of
// a categorical second one (the two smallest category positions present), or typed
// summary statistics of two samples; pooled or unpooled (Welch, the default) variances by
// "poolingChoice". Every operand is owned by the list and listened to; the category
// engine of the grouped form is owned by the test. Main thread only.
//
// Layer 'Tcpm': the two attribute texts, the two counts, means and standard deviations
// (formula values) and the pooling choice. Reading runs in a change batch and presets the
// pooled form, so a layer stored before the choice existed reads as pooled.
class vl_CCompareMeans : public vl_CTTest {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Tcpm");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CCompareMeans, vl_CTTest>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CCompareMeans();
    ~vl_CCompareMeans() override;

    // The base's, and the category engine reads the same cases.
    void SetCaseDataNode(vl_MStatTestNode* node) override;
    // For role 1 the form is decided first: categorical 1 groups the first attribute by
    // it, 0 takes it as the second sample, -1 looks at it (numeric when it has no category
    // assignment and every value is a number or missing).
    void SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t categorical,
                      int32_t index) override;
    void RemoveAttribute(int32_t role, int32_t index) override;
    // The category engine holds a bound attribute.
    bool IsGrouped() const;

    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetMenuNameIndex() const override { return 3; }
    int32_t GetRoleCount() const override { return 2; }
    // With data: 1 without a bound attribute, 2 with one of the two, 3 when grouped by a
    // number of categories other than 2; else 0.
    int32_t GetIncompleteReason() const override;
    // 13352 + reason - 1 for reasons 1-3, else -1.
    int32_t GetHintTextID() const override;

    const vl_UMeanSamples::STwoSampleOperands& GetSamples() const { return mSamples; }
    vl_COperand& GetPoolingChoice() const { return *mPooling; }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    void Compute() override;
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;

private:
    // The main engine learns which role splits its values, and by which engine.
    void UpdateSplit();
    // The number of distinct categories among the values of the first attribute.
    int32_t CountGroups() const;

    std::unique_ptr<vl_CNominalAnalysisEngine> mCategoryEngine;
    vl_UMeanSamples::STwoSampleOperands mSamples{};
    vl_COperand* mGroupName1 = nullptr;
    vl_COperand* mGroupName2 = nullptr;
    vl_COperand* mPooling = nullptr;
};

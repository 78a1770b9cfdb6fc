// vl_CEstimateProp: the confidence interval of the population proportion of one category.
#pragma once

#include "vl_CStatEstimate.h"

class vl_CNominalAnalysisEngine;

// The proportion of the success category among the values of a categorical attribute
// (role 0), or of a typed count out of the typed total ("sampleCount" of the base). With at
// least 10 successes and 10 failures the interval is the normal approximation, otherwise
// the exact binomial (Clopper-Pearson) one. The estimate has no width operand. Its engine
// is a nominal engine over the attribute, made by MakeAnalysisEngine and owned by the
// base; the operand list owns every operand. Main thread only.
//
// Layer 'EstP': the attribute, success category, sample proportion and category index
// operands, then the count in category (a complete formula value); the total and the
// confidence level travel in the base's layer. Reading runs in a change batch.
class vl_CEstimateProp : public vl_CStatEstimate {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("EstP");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CEstimateProp, vl_CStatEstimate>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CEstimateProp();

    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetMenuNameIndex() const override { return 18; }
    int32_t GetRoleCount() const override { return 1; }
    void ReceiveNotification(qel_CNotification& notification) override;
    // Role 0 only: the attribute goes to the nominal engine, then to the base; other roles
    // change nothing.
    void SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t categorical,
                      int32_t index) override;
    void RemoveAttribute(int32_t role, int32_t index) override;
    // With data, the placeholder "Category" is cleared, so that the first category is taken:
    // when stored attributes are handed back and when an attribute is dropped.
    void AttributesRestored() override;
    void AttributeAssigned(const vl_CAttributeReference& reference, int32_t role, int32_t index,
                           int32_t order) override;
    // "Attribute" (list 857 item 1).
    void GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const override;
    // "categorical" (list 843 item 12).
    void GetRoleKindLabel(int32_t role, int16_t& list, int32_t& item) const override;
    // 0 to 1: the proportion.
    void GetStatisticAxis(double& low, double& high) const override;
    // 0 to the binomial probability of the most likely count, P(X = round(n p)) for X
    // binomial (n, p) with the sample's proportion; 0 to 1 when that is no positive number.
    void GetDensityAxis(double& low, double& high) const override;
    // 1 while the estimate has data but no bound attribute; else 0.
    int32_t GetIncompleteReason() const override;
    // 13363, the hint to drop a categorical attribute.
    int32_t GetHintTextID() const override { return 13363; }

    vl_COperand& GetAttributeName() const { return *mAttribute; }
    vl_COperand& GetSuccessCategory() const { return *mCategory; }
    vl_COperand& GetCategoryIndex() const { return *mCategoryIndex; }
    vl_CFormulaValue& GetCountInCategory() const { return *mCount; }
    vl_COperand& GetSampleProportion() const { return *mProportion; }
    vl_COperand& GetLowerBound() const { return *mLowerBound; }
    vl_COperand& GetUpperBound() const { return *mUpperBound; }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    void Compute() override;
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;
    // Texts 13346 and 13347: the success category chosen among the attribute's categories
    // (or typed), the counts locked while data give them, the confidence level always the
    // user's, the proportion and the bounds (4 digits) read-only.
    void BuildVerboseText() override;
    void BuildTerseText() override;

private:
    vl_CNominalAnalysisEngine* GetNominalEngine() const;

    vl_COperand* mAttribute = nullptr;
    vl_COperand* mCategory = nullptr;
    vl_COperand* mCategoryIndex = nullptr;
    vl_CFormulaValue* mCount = nullptr;
    vl_COperand* mProportion = nullptr;
};

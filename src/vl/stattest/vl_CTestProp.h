// vl_CTestProp: the test of a population proportion against a hypothesised one.
#pragma once

#include "qel_CString.h"
#include "qel_LNotifyingValue.h"
#include "vl_CStatTestHypothesis.h"

class qel_CTextNugget;
class vl_CNominalAnalysisEngine;
class vl_CResourceChoiceNugget;

// The success category's proportion among the values of a categorical attribute (role 0),
// or a typed count out of a typed sample count, tested against "nullProp" (p0). When
// n p0 >= 10 and n - n p0 >= 10 the test is the z test of the normal approximation,
// otherwise an exact binomial computation whose statistic is p - p0 and whose statistic
// name is empty. The shaded region is in proportions (the statistic graph's axis is 0 to
// 1). A p0 outside [0, 1] names the statistic "Undefined" and leaves statistic and P-value
// missing. The engine is a nominal engine over the attribute (owned by the base); the
// operand list owns the operands, the test its method text, which posts 'NVvc' when it
// changes between "the normal approximation" and "an exact binomial computation". Main
// thread only.
//
// Layer 'TstP': the sample count (formula value), the attribute, success category and
// sample proportion operands, p0 (formula value), the category index operand, the count
// in category (formula value). Reading runs in a change batch; the rest is recomputed.
class vl_CTestProp : public vl_CStatTestHypothesis {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TstP");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CTestProp, vl_CStatTestHypothesis>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CTestProp();

    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetMenuNameIndex() const override { return 6; }
    int32_t GetRoleCount() const override { return 1; }
    void ReceiveNotification(qel_CNotification& notification) override;
    // The receiver hears 'NSdc' of p0, the sample count and the count in category.
    void WatchFormulaValues(qel_MReceiver& receiver) override;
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
    // "Attribute" (list 855 item 17).
    void GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const override;
    // "categorical" (list 843 item 12).
    void GetRoleKindLabel(int32_t role, int16_t& list, int32_t& item) const override;
    // The density of the sample proportion under p0: normal, or n times the binomial
    // probability of the nearest count (text resource 13312).
    void GetStatisticDensityFormula(qel_CString& formula) const override;
    // 0 to 1: the proportion.
    void GetStatisticAxis(double& low, double& high) const override;
    // From 0 to the peak of that density: 1 / (sqrt(2 pi) sd) in normal mode, n P(X =
    // round(n p0)) in exact mode; 0 to 1 when the peak cannot be formed.
    void GetDensityAxis(double& low, double& high) const override;
    // 1 while the test has data but no bound attribute; else 0.
    int32_t GetIncompleteReason() const override;
    // 13361, the hint to drop a categorical attribute.
    int32_t GetHintTextID() const override { return 13361; }

    vl_CFormulaValue& GetSampleCount() const { return *mSampleCount; }
    vl_CFormulaValue& GetCountInCategory() const { return *mCount; }
    vl_COperand& GetAttributeName() const { return *mAttribute; }
    vl_COperand& GetSuccessCategory() const { return *mCategory; }
    vl_COperand& GetCategoryIndex() const { return *mCategoryIndex; }
    vl_COperand& GetSampleProportion() const { return *mProportion; }
    vl_CFormulaValue& GetNullProp() const { return *mNullProp; }
    vl_COperand& GetStatisticName() const { return *mStatName; }
    vl_COperand& GetStatistic() const { return *mStatValue; }
    vl_COperand& GetUsingNormal() const { return *mUsingNormal; }
    vl_COperand& GetNullStdDev() const { return *mNullStdDev; }
    vl_COperand& GetLower() const { return *mLower; }
    vl_COperand& GetUpper() const { return *mUpper; }
    vl_COperand& GetShadeLower() const { return *mShadeLower; }
    vl_COperand& GetShadeUpper() const { return *mShadeUpper; }
    const qel_LNotifyingValue<qel_CString>& GetMethodText() const { return mMethodText; }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

    // In the text shown (verbose or terse), the stretch that names the statistic (from the
    // p0 nugget to the statistic in the verbose text, from the category to the statistic
    // in the terse one) shows only in normal mode; in the verbose text the tail phrase then
    // reads "at least this extreme" and cannot be picked. Nothing before a text is built.
    void ShowStatisticText(bool normal);

protected:
    void Compute() override;
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;
    // Texts 13326 and 13327: the success category as a category choice, the counts locked
    // while data give them, p0 and the alternative always the user's, the statistic and its
    // name, the P-value and the method read-only.
    void BuildVerboseText() override;
    void BuildTerseText() override;
    void VerboseChanged() override;

private:
    struct SResult {
        double statistic;
        double pValue;
        qel_CString name;
    };
    vl_CNominalAnalysisEngine* GetNominalEngine() const;
    void ComputeProportionFromData(vl_CNominalAnalysisEngine& engine);
    // Both set "lower" and "upper" by the alternative; another alternative leaves them and
    // the P-value missing.
    SResult ComputeNormalApproximation(int32_t alternative, double n, double p0, double p);
    SResult ComputeExactBinomial(int32_t alternative, double n, double p0, double p);

    vl_CFormulaValue* mSampleCount = nullptr;
    vl_CFormulaValue* mCount = nullptr;
    vl_COperand* mAttribute = nullptr;
    vl_COperand* mCategory = nullptr;
    vl_COperand* mCategoryIndex = nullptr;
    vl_COperand* mProportion = nullptr;
    vl_CFormulaValue* mNullProp = nullptr;
    vl_COperand* mStatName = nullptr;
    vl_COperand* mStatValue = nullptr;
    vl_COperand* mUsingNormal = nullptr;
    vl_COperand* mNullStdDev = nullptr;
    qel_LNotifyingValue<qel_CString> mMethodText;
    // The ends of the statistic stretch and the verbose tail phrase; owned by the texts and
    // forgotten on their -102.
    qel_CTextNugget* mVerboseStart = nullptr;
    qel_CTextNugget* mVerboseEnd = nullptr;
    vl_CResourceChoiceNugget* mTailPhrase = nullptr;
    qel_CTextNugget* mTerseStart = nullptr;
    qel_CTextNugget* mTerseEnd = nullptr;
};

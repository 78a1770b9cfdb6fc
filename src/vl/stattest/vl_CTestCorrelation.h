// vl_CTestCorrelation: Student's t test of a population correlation of 0.
#pragma once

#include "vl_CTTest.h"

// With data the count and the correlation coefficient come from the pairs of the two
// attributes (role 0 the first, role 1 the second value of each pair, through a bivariate
// engine); without, both are typed (formula values, initially 20 and 0). The attribute
// names are plain text operands ("X" and "Y" until attributes arrive). Every operand is
// owned by the list and listened to. Main thread only.
//
// Layer 'TsCo': the stream forms of the first and the second attribute, the sample count
// and the correlation coefficient. df, t and the P-value are recomputed, never stored.
// Reading runs in a change batch of the test.
class vl_CTestCorrelation : public vl_CTTest {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TsCo");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CTestCorrelation, vl_CTTest>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CTestCorrelation();

    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetMenuNameIndex() const override { return 12; }
    int32_t GetRoleCount() const override { return 2; }
    // "First Attribute", "Second Attribute" (list 855 items 25 and 26).
    void GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const override
    {
        list = 855;
        item = role == 0 ? 25 : 26;
    }
    // With data: 1 while neither role holds a bound attribute, 2 while only one does;
    // otherwise (and always without data) 0.
    int32_t GetIncompleteReason() const override;
    int32_t GetHintTextID() const override { return 13359; }

    vl_COperand& GetFirstAttribute() const { return *mFirstAttribute; }
    vl_COperand& GetSecondAttribute() const { return *mSecondAttribute; }
    vl_CFormulaValue& GetSampleCount() const { return *mSampleCount; }
    vl_CFormulaValue& GetCorrelation() const { return *mCorrelation; }

    // t = sqrt(n - 2) r / sqrt(1 - r^2), plus or minus infinity when |r| is 1. A count that
    // is not a whole number >= 0, or r outside [-1, 1], is the domain error (and so is t);
    // n <= 2 makes df and t the domain error; a missing n or r passes on as missing.
    static void ComputeT(double n, double r, double& df, double& t);

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;
    // With data the attribute names, count and r are taken from the pairs first (r is
    // Sxy / sqrt(Sxx Syy), the missing value when either sum is 0 or there are no pairs).
    void Compute() override;
    // Texts 13336 and 13337: the names, count and r locked while data give them, the
    // alternative always the user's, t (4 digits), df and P read-only.
    void BuildVerboseText() override;
    void BuildTerseText() override;

private:
    vl_COperand* mFirstAttribute = nullptr;
    vl_COperand* mSecondAttribute = nullptr;
    vl_CFormulaValue* mSampleCount = nullptr;
    vl_CFormulaValue* mCorrelation = nullptr;
};

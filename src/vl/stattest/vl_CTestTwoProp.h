// vl_CTestTwoProp: the pooled z test of the difference of two population proportions.
#pragma once

#include "vl_CStatTestHypothesis.h"
#include "vl_LTwoProportions.h"

// The populations and counts of vl_LTwoProportions. The test runs only when each sample
// has at least 5 successes and 5 failures; otherwise statistic, P-value and shaded region
// are missing and "warning" holds the text that there are too few observations. The
// operand list owns every operand. Main thread only.
//
// Layer 'Ts2P': the stream form of vl_LTwoProportions. The statistic, the P-value, the
// normal flag and the warning are recomputed after reading.
class vl_CTestTwoProp : public vl_LTwoProportions<vl_CStatTestHypothesis> {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Ts2P");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CTestTwoProp, vl_CStatTestHypothesis>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CTestTwoProp();

    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetMenuNameIndex() const override { return 7; }
    // The base's, then the population texts of the stored group position.
    void ResetTexts() override;
    // The receiver hears 'NSdc' of both sizes and both success counts.
    void WatchFormulaValues(qel_MReceiver& receiver) override;
    // "Attribute" (list 855 item 17) for both roles.
    void GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const override;
    // "normalDensity(z,0,1)" (list 841 item 6).
    void GetStatisticDensityFormula(qel_CString& formula) const override;
    // -4 to 4, and 0 to 0.4.
    void GetStatisticAxis(double& low, double& high) const override;
    // "z" (string list 855, item 7).
    void GetStatisticAxisLabel(int16_t& list, int32_t& item) const override;
    void GetDensityAxis(double& low, double& high) const override;

    vl_COperand& GetStatisticName() const { return *mStatName; }
    vl_COperand& GetStatistic() const { return *mStatValue; }
    vl_COperand& GetUsingNormal() const { return *mUsingNormal; }
    vl_COperand& GetWarning() const { return *mWarning; }
    vl_COperand& GetLower() const { return *mLower; }
    vl_COperand& GetUpper() const { return *mUpper; }
    vl_COperand& GetShadeLower() const { return *mShadeLower; }
    vl_COperand& GetShadeUpper() const { return *mShadeUpper; }

    int32_t GetLayerSize() const { return GetTwoPropLayerSize(); }
    void WriteLayer(qel_CWriteStream& stream) const { WriteTwoPropLayer(stream); }
    void ReadLayer(qel_CReadStream& stream) { ReadTwoPropLayer(stream); }

protected:
    // z = (p1 - p2) / sqrt(p (1 - p) (1/n1 + 1/n2)) with the pooled proportion p.
    void Compute() override;
    // Texts 13328 and 13329: the populations and success categories as their choices, the
    // counts locked while data give them, the alternative always the user's, the
    // statistic (4 digits), P and the warning read-only.
    void BuildVerboseText() override;
    void BuildTerseText() override;

private:
    vl_COperand* mStatName = nullptr;
    vl_COperand* mStatValue = nullptr;
    vl_COperand* mUsingNormal = nullptr;
    vl_COperand* mWarning = nullptr;
};

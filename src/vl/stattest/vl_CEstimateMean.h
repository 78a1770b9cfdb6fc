// vl_CEstimateMean: the t confidence interval of a population mean; vl_CEstimateNull: the
// empty estimate.
#pragma once

#include "vl_CStatEstimate.h"

// From the attribute of role 0 or from a typed count ("sampleCount" of the base), mean and
// standard deviation. The operand list owns every operand. Main thread only.
//
// Layer 'EstM': the attribute text, then the sample mean and standard deviation (formula
// values); the count and the confidence level travel in the base's layer.
class vl_CEstimateMean : public vl_CStatEstimate {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("EstM");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CEstimateMean, vl_CStatEstimate>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CEstimateMean();

    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetMenuNameIndex() const override { return 15; }
    int32_t GetRoleCount() const override { return 1; }
    // "Attribute" (list 855 item 0).
    void GetRoleLabel(int32_t /*role*/, int16_t& list, int32_t& item) const override
    {
        list = 855;
        item = 0;
    }
    // "tDensity((x-sampleMean)/stdError,df)".
    void GetStatisticDensityFormula(qel_CString& formula) const override;
    // The mean ± 4 standard errors.
    void GetStatisticAxis(double& low, double& high) const override;
    // 0 to 0.4.
    void GetDensityAxis(double& low, double& high) const override;
    int32_t GetIncompleteReason() const override;
    int32_t GetHintTextID() const override;

    vl_COperand& GetSampleMean() const { return *mSampleMean; }
    vl_COperand& GetSampleStdDev() const { return *mSampleStdDev; }
    vl_COperand& GetStdError() const { return *mStdError; }
    vl_COperand& GetDF() const { return *mDF; }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    // SE = s / sqrt(n); the interval mean ± SE times the two-sided t critical value with
    // n - 1 degrees of freedom at the confidence level, in the working unit.
    void Compute() override;
    // Texts 13340 and 13341: the summary locked while data give it, the confidence level
    // (one fixed decimal) always the user's, the interval read-only.
    void BuildVerboseText() override;
    void BuildTerseText() override;

private:
    vl_COperand* mDF = nullptr;
    vl_COperand* mAttribute = nullptr;
    vl_COperand* mSampleMean = nullptr;
    vl_COperand* mSampleStdDev = nullptr;
    vl_COperand* mStdError = nullptr;
};

// The estimate an estimate object holds before a kind is chosen. Layer 'EsNl': empty.
class vl_CEstimateNull : public vl_CStatTest {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("EsNl");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CEstimateNull, vl_CStatTest>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CEstimateNull() : vl_CStatTest(kStatEstimate) {}

    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetMenuNameIndex() const override { return 13; }
    int32_t GetRoleCount() const override { return 0; }
    bool IsRealTest() const override { return false; }

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}

protected:
    void Compute() override {}
    // Both texts: how to begin (text 13338).
    void BuildVerboseText() override { AppendTextResource(GetVerboseTextAsIs(), kEmptyEstimateText); }
    void BuildTerseText() override { AppendTextResource(GetTerseTextAsIs(), kEmptyEstimateText); }

private:
    static constexpr int32_t kEmptyEstimateText = 13338;
};

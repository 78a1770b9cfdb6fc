// vl_CTTest: the base of the tests whose statistic follows Student's t.
#pragma once

#include "vl_CStatTestHypothesis.h"

// Adds "df" (whole number, initially -1, listened to) and "tValue" (missing until
// computed). Concrete tests set both in Compute and finish with ComputeTPValue. Main
// thread only.
//
// Layer 'TTst': empty.
class vl_CTTest : public vl_CStatTestHypothesis {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TTst");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CTTest, vl_CStatTestHypothesis>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // "tDensity(x,df)".
    void GetStatisticDensityFormula(qel_CString& formula) const override;
    // -4 to 4 and 0 to 0.4.
    void GetStatisticAxis(double& low, double& high) const override;
    // "Student's t" (string list 855, item 1).
    void GetStatisticAxisLabel(int16_t& list, int32_t& item) const override;
    void GetDensityAxis(double& low, double& high) const override;

    vl_COperand& GetDF() const { return *mDF; }
    vl_COperand& GetTValue() const { return *mTValue; }

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}

protected:
    vl_CTTest();

    // From "df", "tValue" and "choice": the P-value of Student's t (fractional degrees of
    // freedom used as they are) and the shading operands. A df of 0 or less, or missing,
    // or a missing t, gives a missing P-value; an error value in t or df is passed on.
    void ComputeTPValue();

    vl_COperand* mDF = nullptr;
    vl_COperand* mTValue = nullptr;
};

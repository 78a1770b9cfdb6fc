// vl_CStatEstimate: the base of the interval estimates and the linear models.
#pragma once

#include "vl_CStatTest.h"

// Adds the typed sample count (20) and confidence level in percent (95), both formula
// values over the test's operands, and the interval's bounds and width (missing until
// computed). The operand list owns all five. Main thread only.
//
// Layer 'StEs': the sample count's and then the confidence's stream form (each a complete
// formula value object); reading runs in a change batch of the estimate, so its end
// recomputes.
class vl_CStatEstimate : public vl_CStatTest {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("StEs");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CStatEstimate, vl_CStatTest>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The receiver hears 'NSdc' of the confidence level.
    void WatchFormulaValues(qel_MReceiver& receiver) override;

    vl_CFormulaValue& GetSampleCount() const { return *mSampleCount; }
    vl_CFormulaValue& GetConfidence() const { return *mConfidence; }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    explicit vl_CStatEstimate(int32_t kind);

    // Null once a model took them off the list.
    vl_COperand* mLowerBound = nullptr;
    vl_COperand* mUpperBound = nullptr;
    vl_COperand* mWidth = nullptr;
    // Taken off the list, the confidence level is kept here: the layer still carries it.
    std::unique_ptr<vl_COperand> mDetachedConfidence;
    void DropIntervalOperands();

private:
    vl_CFormulaValue* mSampleCount = nullptr;
    vl_CFormulaValue* mConfidence = nullptr;
};

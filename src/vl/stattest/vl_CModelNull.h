// vl_CModelNull: the empty linear model, which a model object holds until the user picks a
// kind of model.
#pragma once

#include "vl_CStatTest.h"

// A linear model without roles or operands; both its texts say how to start (text 13339).
// It never stands first in the model's stream. Layer 'SMNl': empty. Main thread.
class vl_CModelNull : public vl_CStatTest {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SMNl");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CModelNull, vl_CStatTest>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CModelNull() : vl_CStatTest(kStatLinearModel) {}

    qel_FourCC GetClassID() const override { return kClassID; }
    // "Empty Model".
    int32_t GetMenuNameIndex() const override { return 20; }
    int32_t GetRoleCount() const override { return 0; }
    bool IsRealTest() const override { return false; }
    bool IsWrittenFirst() const override { return false; }

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) { ClearTexts(); }

protected:
    void Compute() override {}
    void BuildVerboseText() override;
    void BuildTerseText() override;
};

// vl_CEstimateDiffProps: the confidence interval of the difference of two population
// proportions.
#pragma once

#include "vl_CStatEstimate.h"
#include "vl_LTwoProportions.h"

// The populations and counts of vl_LTwoProportions; the estimate p1 - p2 and the
// unpooled normal interval, computed only when each sample has at least 5 successes and
// 5 failures (otherwise the bounds and width are missing and "warning" says that there
// are too few observations). The base's sample count is not used. The operand list owns
// every operand. Main thread only.
//
// Layer 'Es2P' (after the base's 'StEs', which holds the confidence level): the stream
// form of vl_LTwoProportions. Estimate, bounds, width, normal flag and warning are
// recomputed after reading.
class vl_CEstimateDiffProps : public vl_LTwoProportions<vl_CStatEstimate> {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Es2P");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CEstimateDiffProps, vl_CStatEstimate>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CEstimateDiffProps();

    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetMenuNameIndex() const override { return 19; }
    // "Attribute" (list 857 items 4 and 5).
    void GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const override;

    vl_COperand& GetEstimate() const { return *mEstimate; }
    vl_COperand& GetUsingNormal() const { return *mUsingNormal; }
    vl_COperand& GetWarning() const { return *mWarning; }
    vl_COperand& GetLowerBound() const { return *mLowerBound; }
    vl_COperand& GetUpperBound() const { return *mUpperBound; }
    vl_COperand& GetWidth() const { return *mWidth; }

    int32_t GetLayerSize() const { return GetTwoPropLayerSize(); }
    void WriteLayer(qel_CWriteStream& stream) const { WriteTwoPropLayer(stream); }
    void ReadLayer(qel_CReadStream& stream) { ReadTwoPropLayer(stream); }

protected:
    // p1 - p2 -/+ z sqrt(p1 (1 - p1) / n1 + p2 (1 - p2) / n2) at the confidence level; a
    // level outside 0 to 100 percent gives the domain error as bounds and width.
    void Compute() override;
    // Texts 13348 and 13349: the populations and success categories as their choices, the
    // counts locked while data give them, the confidence level always the user's, the
    // interval and the warning read-only.
    void BuildVerboseText() override;
    void BuildTerseText() override;

private:
    vl_COperand* mEstimate = nullptr;
    vl_COperand* mUsingNormal = nullptr;
    vl_COperand* mWarning = nullptr;
};

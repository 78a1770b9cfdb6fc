// vl_CSliderAxisNameHelper: the names of a value object's axis operands.
#pragma once

#include "vl_CCellLinearAxis.h"
#include "vl_UResourceIDs.h"

// Names the bounds and the reverse-scale flag of a slider's or meter's axis as the
// inspector shows them: "Lower_bound", "Upper_bound" and "Reverse_scale" (string list 900,
// items 2, 4 and 6), with the internal names of items 3, 5 and 7. The automatic-rescale
// flag keeps its name. Main thread.
class vl_CSliderAxisNameHelper : public vl_CAxisOperandNameHelper {
public:
    static constexpr int16_t kNameList = vl_UResourceIDs::kSliderOperandNamesList;

    void NameOperands(int32_t axisIndex, vl_COperand& lower, vl_COperand& upper, vl_COperand& autoRescale,
                      vl_COperand& reverseScale) override;
};

/*
 * Gives the bounds and the reverse-scale operand of an axis a shown name and an internal name from
 * one string list.
 */
#include "vl_CSliderAxisNameHelper.h"

#include "qel_UStringLists.h"
#include "vl_COperand.h"

namespace {

// Item is the shown name and item + 1 the internal one, so callers step by two: the lower bound
// uses 2 and 3.
void Name(vl_COperand& operand, int32_t item)
{
    operand.SetName(qel_CStringListItem(vl_CSliderAxisNameHelper::kNameList, item).GetString());
    operand.SetInternalName(qel_CStringListItem(vl_CSliderAxisNameHelper::kNameList, item + 1).GetString());
}

} // namespace

void vl_CSliderAxisNameHelper::NameOperands(int32_t /*axisIndex*/, vl_COperand& lower, vl_COperand& upper,
                                            vl_COperand& /*autoRescale*/, vl_COperand& reverseScale)
{
    Name(lower, 2);
    Name(upper, 4);
    Name(reverseScale, 6);
}

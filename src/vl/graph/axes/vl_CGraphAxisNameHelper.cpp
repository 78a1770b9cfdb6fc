/*
 * Names an axis's four operands from consecutive string list items, starting at the base item the
 * derived helper returns for the axis index.
 */
#include "vl_CGraphAxisNameHelper.h"

#include "qel_UStringLists.h"
#include "vl_COperand.h"

void vl_CGraphAxisNameHelper::NameOperands(int32_t axisIndex, vl_COperand& lower, vl_COperand& upper,
                                           vl_COperand& autoRescale, vl_COperand& reverseScale)
{
    const int32_t base = GetBaseItem(axisIndex);
    if (base <= 0)
        return;
    qel_CStringListReader reader = OpenStringListReader(kNameList);
    vl_COperand* operands[] = {&lower, &upper, &autoRescale, &reverseScale};
    for (int32_t i = 0; i < 4; ++i) {
        qel_CString name;
        qel_CString internal;
        // With base 9, the third operand (i = 2) reads its name from item 13 and its internal name
        // from item 14.
        TryReadStringListItem(reader, base + 2 * i, name);
        TryReadStringListItem(reader, base + 2 * i + 1, internal);
        operands[i]->SetName(name);
        operands[i]->SetInternalName(internal);
    }
}

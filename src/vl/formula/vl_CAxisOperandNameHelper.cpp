/*
 * Names an operand from two neighbouring string list items: the one at index gives the name, the
 * next one the internal name.
 */
#include "vl_CAxisOperandNameHelper.h"

#include "qel_UStringLists.h"
#include "vl_COperand.h"

void vl_CAxisOperandNameHelper::SetOperandNames(int16_t listId, int32_t index, vl_COperand& operand)
{
    qel_CStringListReader reader = OpenStringListReader(listId);
    qel_CString name;
    qel_CString second;
    TryReadStringListItem(reader, index, name);
    // At INT32_MAX, index + 1 would overflow, so the second read is skipped and the internal name
    // is set empty.
    if (index < INT32_MAX)
        TryReadStringListItem(reader, index + 1, second);
    operand.SetName(name);
    operand.SetInternalName(second);
}

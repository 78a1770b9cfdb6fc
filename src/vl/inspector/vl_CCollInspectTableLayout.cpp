/*
 * Withholds the new row and cell editing while the inspected thing's data is locked, asking
 * IsLocked() afresh on each call.
 */
#include "vl_CCollInspectTableLayout.h"

#include "vl_CThing.h"

vl_CCollInspectTableLayout::vl_CCollInspectTableLayout(qel_CTable* table, bool lockSensitive)
    : vl_CInspectorTableLayout(table), mLockSensitive(lockSensitive)
{
}

bool vl_CCollInspectTableLayout::IsLocked() const
{
    if (!mLockSensitive)
        return false;
    // A thing that is not a vl_CCase also casts to null and so counts as locked.
    const auto* thing = dynamic_cast<const vl_CCase*>(GetInspectedThing());
    return thing == nullptr || thing->IsLocked(kDataLockMask);
}

int32_t vl_CCollInspectTableLayout::GetNewRow() const
{
    return IsLocked() ? kTableNone : GetRowCount() - 1;
}

bool vl_CCollInspectTableLayout::CanEditCell(const qel_STableCell& cell) const
{
    return !IsLocked() && vl_CInspectorTableLayout::CanEditCell(cell);
}

/*
 * Builds and broadcasts the change messages of table helpers. The single-cell and range forms both
 * go through NotifyCellsChange, so an override of that one sees them too.
 */
#include "qel_CTableHelper.h"

#include "qel_LStreamableClass.h"

const qel_MStreamable::CClassNode& qel_CTableHelper::ClassNode()
{
    return qel_LStreamableClass<qel_CTableHelper, qel_MStreamable>::Instance();
}

const qel_MStreamable::CClassNode& qel_CTableStorage::ClassNode()
{
    return qel_LStreamableClass<qel_CTableStorage, qel_CTableHelper>::Instance();
}

void qel_CTableHelper::NotifyChange(uint32_t code, int32_t first, int32_t count)
{
    // The message lives on the stack for this call, so a listener that needs it later must copy
    // the fields.
    qel_CTableNotification notification(code, first, count, 0, {}, {});
    Broadcast(notification);
}

void qel_CTableHelper::NotifyCellChange(uint32_t code, const qel_STableCell& cell)
{
    // With both corners equal, the message's GetRange covers exactly this cell.
    NotifyCellsChange(code, cell, cell);
}

void qel_CTableHelper::NotifyCellsChange(uint32_t code, const qel_STableCell& firstCell, const qel_STableCell& lastCell)
{
    qel_CTableNotification notification(code, kTableNone, kTableNone, kTableNone, firstCell, lastCell);
    Broadcast(notification);
}

void qel_CTableHelper::NotifyRangeChange(uint32_t code, const qel_STableRange& range)
{
    NotifyCellsChange(code, range.GetFirstCell(), range.GetLastCell());
}

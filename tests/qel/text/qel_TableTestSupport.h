// Helpers for the table tests: a receiver that records table notifications, and tables
// built with the standard helpers.
#pragma once

#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableSelection.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// One recorded notification: the code and the table fields.
struct STableEvent {
    uint32_t code;
    int32_t first;
    int32_t count;
    int32_t third;
    qel_STableCell firstCell;
    qel_STableCell lastCell;
    qel_MNotifier* sender;
    bool operator==(const STableEvent&) const = default;
};

class CTableRecorder : public qel_MReceiver {
public:
    void Watch(qel_MNotifier* notifier, std::initializer_list<uint32_t> codes)
    {
        for (const uint32_t code : codes)
            ListenTo(notifier, code);
    }
    void WatchTable(qel_MNotifier* notifier)
    {
        Watch(notifier, {kTableColumnsInserted, kTableRowsInserted, kTableColumnsRemoved, kTableRowsRemoved,
                         kTableColumnsMoved, kTableRowsMoved, kTableColumnWidthsChanged, kTableRowHeightsChanged,
                         kTableSelectionChanged, kTableCellsChanged, kNotifyChangeBatchBegins, kNotifyChangeBatchEnds});
    }
    void ReceiveNotification(qel_CNotification& notification) override
    {
        if (auto* table = dynamic_cast<qel_CTableNotification*>(&notification))
            events.push_back({table->GetCode(), table->first, table->count, table->third, table->firstCell,
                              table->lastCell, table->GetSender()});
        else
            events.push_back({notification.GetCode(), 0, 0, 0, {}, {}, notification.GetSender()});
    }
    std::vector<STableEvent> events;
};

// A table with a hide/show geometry (defaults 60 by 20) and a range selection.
inline std::unique_ptr<qel_CTable> MakeStandardTable(int32_t columns, int32_t rows, double width = 60,
                                                     double height = 20)
{
    auto table = std::make_unique<qel_CTable>(std::make_unique<qel_CTableHideShowGeometry>(width, height),
                                              std::make_unique<qel_CTableRangeSelection>(), nullptr);
    table->AppendColumns(columns);
    table->AppendRows(rows);
    return table;
}

inline qel_CTableHideShowGeometry& HideShow(qel_CTable& table)
{
    return static_cast<qel_CTableHideShowGeometry&>(*table.GetGeometry());
}

inline qel_CTableRangeSelection& RangeSelection(qel_CTable& table)
{
    return static_cast<qel_CTableRangeSelection&>(*table.GetSelection());
}

// A block of per-index sizes moved as a table moves its rows: when to < from the block then
// starts at to; when to lies inside the block or past the end nothing happens; otherwise
// its last entry lands at to.
inline void MoveSizeBlock(std::vector<double>& sizes, int32_t from, int32_t to, int32_t count)
{
    const int64_t size = static_cast<int64_t>(sizes.size());
    if (count <= 0 || from < 0 || to < 0 || from + int64_t{count} > size)
        return;
    if (to < from)
        std::rotate(sizes.begin() + to, sizes.begin() + from, sizes.begin() + from + count);
    else if (to >= from + count && to < size)
        std::rotate(sizes.begin() + from, sizes.begin() + from + count, sizes.begin() + to + 1);
}

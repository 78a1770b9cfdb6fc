// qel_CTableNotification and qel_CTableHelper: the table change message, and the base of
// the geometry, selection and storage helpers a table owns.
#pragma once

#include "qel_MNotifier.h"
#include "qel_MStreamable.h"
#include "qel_STableCell.h"

class qel_CTable;

// Table notification codes. Column and row structure changes come from the table; the
// size, selection and contents codes from its helpers, which the table re-broadcasts.
inline constexpr qel_FourCC kTableColumnsInserted = qel_FourChar("TBci");
inline constexpr qel_FourCC kTableRowsInserted = qel_FourChar("TBri");
inline constexpr qel_FourCC kTableColumnsRemoved = qel_FourChar("TBcr");
inline constexpr qel_FourCC kTableRowsRemoved = qel_FourChar("TBrr");
inline constexpr qel_FourCC kTableColumnsMoved = qel_FourChar("TBcm");
inline constexpr qel_FourCC kTableRowsMoved = qel_FourChar("TBrm");
inline constexpr qel_FourCC kTableColumnWidthsChanged = qel_FourChar("TBcw");
inline constexpr qel_FourCC kTableRowHeightsChanged = qel_FourChar("TBrh");
inline constexpr qel_FourCC kTableSelectionChanged = qel_FourChar("TBsl");
inline constexpr qel_FourCC kTableCellsChanged = qel_FourChar("TBcc");

// A table change: for structure and size codes the first index and the count (and, for
// moves, the destination in third); for selection and contents codes the two corner
// cells. Unused fields hold none, except third, which is 0 in structure and helper
// notifications.
class qel_CTableNotification : public qel_CNotification {
public:
    qel_CTableNotification(uint32_t code, int32_t inFirst, int32_t inCount, int32_t inThird,
                           const qel_STableCell& inFirstCell, const qel_STableCell& inLastCell)
        : qel_CNotification(code), first(inFirst), count(inCount), third(inThird), firstCell(inFirstCell),
          lastCell(inLastCell) {}

    qel_STableRange GetRange() const { return {firstCell, lastCell}; }

    int32_t first;
    int32_t count;
    int32_t third;
    qel_STableCell firstCell;
    qel_STableCell lastCell;
};

// Base of the helpers a table owns. The table binds the helper (SetTable) and tells it of
// every structural change before its own counts change, so that during these calls the
// table still reports the old counts. A helper announces its own changes with table
// notifications; the table listens and re-broadcasts them. Its 'TbHl' layer is empty.
// Main thread only.
class qel_CTableHelper : public qel_MNotifier, public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TbHl");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    qel_CTableHelper() = default;
    ~qel_CTableHelper() override = default;

    // The owning table (not owned); null until bound.
    virtual void SetTable(qel_CTable* table) { mTable = table; }
    qel_CTable* GetTable() const { return mTable; }

    virtual void InsertColumns(int32_t at, int32_t count) = 0;
    virtual void InsertRows(int32_t at, int32_t count) = 0;
    virtual void RemoveColumns(int32_t at, int32_t count) = 0;
    virtual void RemoveRows(int32_t at, int32_t count) = 0;
    virtual void MoveColumns(int32_t from, int32_t to, int32_t count) = 0;
    virtual void MoveRows(int32_t from, int32_t to, int32_t count) = 0;

    // Broadcasts with first and count as given, third 0, both cells none.
    virtual void NotifyChange(uint32_t code, int32_t first, int32_t count);
    // first, count and third none; both cells the cell.
    virtual void NotifyCellChange(uint32_t code, const qel_STableCell& cell);
    virtual void NotifyCellsChange(uint32_t code, const qel_STableCell& firstCell, const qel_STableCell& lastCell);
    virtual void NotifyRangeChange(uint32_t code, const qel_STableRange& range);

private:
    qel_CTable* mTable = nullptr;
};

// The cell contents of a table. The framework defines no concrete storage: owners supply
// one that keeps texts their way. Announces content changes with 'TBcc'; its 'TbSt' layer
// is empty.
class qel_CTableStorage : public qel_CTableHelper {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TbSt");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    virtual qel_CString GetCellText(const qel_STableCell& cell) const = 0;
    virtual void SetCellText(const qel_STableCell& cell, const qel_CString& text) = 0;
};

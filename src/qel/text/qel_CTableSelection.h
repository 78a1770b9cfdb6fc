// qel_CTableSelection and qel_CTableRangeSelection: which cells of a table are selected.
#pragma once

#include "qel_CTableHelper.h"

// The selection interface. Announces every change with 'TBsl' carrying the corners of the
// cells to redraw; follows inserted, removed and moved columns and rows without a
// notification of its own (the table's makes views redraw). Its 'TbSl' layer is empty.
class qel_CTableSelection : public qel_CTableHelper {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TbSl");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    virtual bool IsEmpty() const = 0;
    virtual bool Contains(const qel_STableCell& cell) const = 0;
    // Visit the selected cells row by row, left to right; false (cell none) past the end.
    virtual bool GetFirstCell(qel_STableCell& cell) const = 0;
    virtual bool GetNextCell(qel_STableCell& cell) const = 0;
    // Visit the selected ranges; false (range none) past the last.
    virtual bool GetFirstRange(qel_STableRange& range) const = 0;
    virtual bool GetNextRange(qel_STableRange& range) const = 0;
    virtual void SelectAll() = 0;
    virtual void DeselectAll() = 0;
    // Extends the selection towards the cell, as a shift-click does.
    virtual void ExtendTo(const qel_STableCell& cell) = 0;
    virtual void DeselectCell(const qel_STableCell& cell) = 0;
    virtual void Select(const qel_STableRange& range) = 0;
    virtual void Deselect(const qel_STableRange& range) = 0;
};

// One rectangular range; empty means nothing is selected. Select unites (a selection can
// only grow through it: call DeselectAll first to select exactly one range). Its 'TbRS'
// layer is the range, four int32 values, read as they are, unchecked and unannounced.
class qel_CTableRangeSelection : public qel_CTableSelection {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TbRS");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const { return 16; }

    const qel_STableRange& GetRange() const { return mRange; }

    bool IsEmpty() const override { return mRange.IsEmpty(); }
    bool Contains(const qel_STableCell& cell) const override { return mRange.Contains(cell); }
    bool GetFirstCell(qel_STableCell& cell) const override;
    bool GetNextCell(qel_STableCell& cell) const override;
    bool GetFirstRange(qel_STableRange& range) const override;
    bool GetNextRange(qel_STableRange& range) const override;
    // The whole table; 'TBsl' with the new range when it differs.
    void SelectAll() override;
    // Deselect(the whole table) unless empty.
    void DeselectAll() override;
    void ExtendTo(const qel_STableCell& cell) override;
    void DeselectCell(const qel_STableCell& cell) override { Deselect(qel_STableRange(cell, cell)); }
    // Nothing for the current range; else unites and sends 'TBsl' with the result, also
    // when the union left the range as it was.
    void Select(const qel_STableRange& range) override;
    // Removes the part of the range that the rectangle subtraction can remove; when that
    // changed the range, sends 'TBsl' with the previous range.
    void Deselect(const qel_STableRange& range) override;

    void InsertColumns(int32_t at, int32_t count) override;
    void InsertRows(int32_t at, int32_t count) override;
    void RemoveColumns(int32_t at, int32_t count) override;
    void RemoveRows(int32_t at, int32_t count) override;
    void MoveColumns(int32_t from, int32_t to, int32_t count) override;
    void MoveRows(int32_t from, int32_t to, int32_t count) override;

    // The bound-keeping rules on one dimension (first and last bound of the range).
    static void InsertInto(int32_t& first, int32_t& last, int32_t at, int32_t count);
    static bool RemoveFrom(int32_t& first, int32_t& last, int32_t at, int32_t count);
    static bool MoveIn(int32_t& first, int32_t& last, int32_t from, int32_t to, int32_t count);

protected:
    qel_STableRange mRange;

private:
    void AfterRemove(bool emptied);
};

// Registered for streams only ('TbSS': one cell, column then row); the program makes no
// instance.
class qel_CTableSingleSelection {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TbSS");
    static const qel_MStreamable::CClassNode& ClassNode();
};

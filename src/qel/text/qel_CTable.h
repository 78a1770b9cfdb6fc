// qel_CTable: the framework's model of a grid of cells, the model behind every table the
// program shows.
#pragma once

#include "qel_CTableHelper.h"

#include <memory>

class qel_CTableGeometry;
class qel_CTableSelection;

// A table knows only its column and row counts; sizes, selection and contents live in
// three optional helpers it owns (geometry, selection, storage; each may be null). Every
// structural change goes through the table, which tells the geometry, then the selection,
// then the storage, updates its counts and broadcasts 'TBci', 'TBri', 'TBcr', 'TBrr',
// 'TBcm' or 'TBrm'. The helpers' own notifications ('TBcw', 'TBrh', 'TBsl', 'TBcc') are
// re-broadcast by the table as its own, so views listen to the table alone. The table
// listens to the preferences notifier (SetPreferencesNotifier) for 'apch' and rescales its
// geometry with the standard text size.
//
// Its 'Tabl' layer: column count and row count (int32 each); the geometry as a nested
// object when there is one; a marker byte (1 when the selection is saved) and then the
// selection; the storage as a nested object when there is one. Nested helpers carry no
// presence marker, so a stream is readable only by a table built with the same helpers.
// Main thread only.
class qel_CTable : public qel_MStreamable, public qel_MNotifier, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Tabl");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The most columns or rows a table read from a stream may have: larger counts are
    // refused before any helper allocates for them.
    static constexpr int32_t kMaxStreamedCount = 1 << 24;
    // Nothing is stored for a column or a row but the counts (their sizes come as runs), so
    // the columns and rows one read may bring, over all its tables, are bounded apart from
    // the bytes: the helpers allocate for each, and every query and write walks them.
    static constexpr int64_t kMaxLinesWithoutBytes = int64_t{1} << 20;

    // Takes ownership of the helpers (each may be null) and binds them. When binding
    // throws, all three are deleted before the exception leaves.
    qel_CTable(std::unique_ptr<qel_CTableGeometry> geometry, std::unique_ptr<qel_CTableSelection> selection,
               std::unique_ptr<qel_CTableStorage> storage);
    qel_CTable();
    // Deletes the storage, then the selection, then the geometry.
    ~qel_CTable() override;

    int32_t GetColumnCount() const { return mColumnCount; }
    int32_t GetRowCount() const { return mRowCount; }
    qel_CTableGeometry* GetGeometry() const { return mGeometry.get(); }
    qel_CTableSelection* GetSelection() const { return mSelection.get(); }
    qel_CTableStorage* GetStorage() const { return mStorage.get(); }

    bool IsValidColumn(int32_t column) const { return column >= 0 && column < mColumnCount; }
    bool IsValidRow(int32_t row) const { return row >= 0 && row < mRowCount; }
    bool IsValidCell(const qel_STableCell& cell) const { return IsValidColumn(cell.column) && IsValidRow(cell.row); }
    bool IsValidRange(const qel_STableRange& range) const;
    // (0, 0, columns - 1, rows - 1): empty for a table without columns or rows.
    qel_STableRange GetWholeRange() const;

    // When set, the selection is written with the table (and reading sets it from the
    // stream's marker).
    bool GetSaveSelection() const { return mSaveSelection; }
    void SetSaveSelection(bool save) { mSaveSelection = save; }

    void AppendColumns(int32_t count) { InsertColumns(mColumnCount, count); }
    void AppendRows(int32_t count) { InsertRows(mRowCount, count); }
    // Inserts at the end or removes from the end. Throw std::out_of_range for a negative n.
    void SetColumnCount(int32_t n);
    void SetRowCount(int32_t n);

    // Nothing for a count of 0. Throw std::out_of_range, changing nothing, for a negative
    // count, for at outside 0..count, or when the new count would pass INT32_MAX.
    virtual void InsertColumns(int32_t at, int32_t count);
    virtual void InsertRows(int32_t at, int32_t count);
    // Nothing for a count of 0; a count reaching past the end is cut back to the columns
    // that exist, and 'TBcr' reports the cut count. Throw std::out_of_range, changing
    // nothing, for a negative count or an index outside the table (at or past the end).
    virtual void RemoveColumns(int32_t at, int32_t count);
    virtual void RemoveRows(int32_t at, int32_t count);
    // Nothing when from equals to or count is 0; the helpers decide where the block lands
    // (see qel_CTableHeteroGeometry). The counts do not change.
    virtual void MoveColumns(int32_t from, int32_t to, int32_t count);
    virtual void MoveRows(int32_t from, int32_t to, int32_t count);

    // Broadcast a table notification from the table (cells none, or the cell, or the
    // range's corners, with first, count and third none).
    virtual void NotifyChange(uint32_t code, int32_t first, int32_t count, int32_t third);
    virtual void NotifyCellChange(uint32_t code, const qel_STableCell& cell);
    virtual void NotifyRangeChange(uint32_t code, const qel_STableRange& range);

    // A table notification from a helper is copied and re-broadcast by the table; 'apch'
    // updates the text-size scale; anything else is ignored.
    void ReceiveNotification(qel_CNotification& notification) override;
    // Gives the geometry the standard proportional style's size over 11.
    void UpdateTextScale();

    // The notifier whose 'apch' tells tables that a preference changed (the application's
    // preferences object). Tables made afterwards listen to it; null by default.
    static void SetPreferencesNotifier(qel_MNotifier* notifier);
    static qel_MNotifier* GetPreferencesNotifier();

    void WriteLayer(qel_CWriteStream& stream) const;
    // Brings the counts to the values read (notifying as usual), then reads the helpers
    // the table has. Throws qel_XFormatError for a negative count, one above
    // kMaxStreamedCount, or counts that take the read past kMaxLinesWithoutBytes, before
    // anything changes.
    void ReadLayer(qel_CReadStream& stream);

private:
    void Bind();
    static void CheckCount(int32_t count, const char* what);

    std::unique_ptr<qel_CTableGeometry> mGeometry;
    std::unique_ptr<qel_CTableSelection> mSelection;
    std::unique_ptr<qel_CTableStorage> mStorage;
    int32_t mColumnCount = 0;
    int32_t mRowCount = 0;
    bool mSaveSelection = false;
};

// Registers the class nodes of the table, its helpers, geometries and selections.
// Calling it again changes nothing.
void qel_RegisterTableClasses();

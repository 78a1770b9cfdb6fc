/*
 * Holds a table's column and row counts and keeps up to three owned helpers, for geometry,
 * selection and storage, in step with them. An insertion or removal checks its range, goes to the
 * helpers in that order, then changes the count and is broadcast, so listeners hear of it once all
 * agree. Table notifications from the helpers arrive in ReceiveNotification and are sent on, which
 * lets a listener follow the table alone. Streams carry the counts first, so that reading sizes
 * the helpers before they read their own data.
 */
#include "qel_CTable.h"

#include "qel_CStdFonts.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableSelection.h"
#include "qel_Exceptions.h"
#include "qel_LStreamableClass.h"
#include "qel_UClassRegistry.h"

#include <stdexcept>
#include <string>

namespace {

constexpr qel_FourCC kPreferenceChanged = qel_FourChar("apch");
constexpr double kNominalTextSize = 11.0;

qel_MNotifier*& PreferencesNotifier()
{
    static qel_MNotifier* notifier = nullptr;
    return notifier;
}

// Gives, for example, "qel_CTable: cannot insert 3 columns at 9 of a table with 5".
std::string Describe(const char* operation, const char* what, int32_t at, int32_t count, int32_t size)
{
    return std::string("qel_CTable: cannot ") + operation + " " + std::to_string(count) + " " + what + " at " +
           std::to_string(at) + " of a table with " + std::to_string(size);
}

} // namespace

const qel_MStreamable::CClassNode& qel_CTable::ClassNode()
{
    return qel_LStreamableClass<qel_CTable, qel_MStreamable>::Instance();
}

// The notifier is shared by all tables and not owned. Bind picks it up while a table is built, so
// it has to be set before the tables that should follow it.
void qel_CTable::SetPreferencesNotifier(qel_MNotifier* notifier)
{
    PreferencesNotifier() = notifier;
}

qel_MNotifier* qel_CTable::GetPreferencesNotifier()
{
    return PreferencesNotifier();
}

qel_CTable::qel_CTable(std::unique_ptr<qel_CTableGeometry> geometry, std::unique_ptr<qel_CTableSelection> selection,
                       std::unique_ptr<qel_CTableStorage> storage)
    : mGeometry(std::move(geometry)), mSelection(std::move(selection)), mStorage(std::move(storage))
{
    // The members own the helpers, so a throw from Bind deletes all three.
    Bind();
}

// With no helpers Bind has nothing to connect, and the table just keeps counts and announces
// changes.
qel_CTable::qel_CTable() : qel_CTable(nullptr, nullptr, nullptr) {}

// The helpers were given a pointer to this table, so they go while its other members still exist,
// and in this fixed order whatever the order of declaration.
qel_CTable::~qel_CTable()
{
    mStorage.reset();
    mSelection.reset();
    mGeometry.reset();
}

void qel_CTable::Bind()
{
    if (mGeometry) {
        mGeometry->SetTable(this);
        ListenTo(mGeometry.get(), kTableColumnWidthsChanged);
        ListenTo(mGeometry.get(), kTableRowHeightsChanged);
        // Preferences matter to the text scale alone, so a table without a geometry does not
        // listen. The scale is also set at once, because a notice comes only with a later change.
        ListenTo(PreferencesNotifier(), kPreferenceChanged);
        UpdateTextScale();
    }
    if (mSelection) {
        mSelection->SetTable(this);
        ListenTo(mSelection.get(), kTableSelectionChanged);
    }
    if (mStorage) {
        mStorage->SetTable(this);
        ListenTo(mStorage.get(), kTableCellsChanged);
    }
}

void qel_CTable::UpdateTextScale()
{
    if (mGeometry)
        mGeometry->SetTextScale(GetStandardFonts().GetProportionalStyle().GetSize(), kNominalTextSize);
}

// Testing the two corners is enough, since the cells between them are inside the table when both
// corners are.
bool qel_CTable::IsValidRange(const qel_STableRange& range) const
{
    return IsValidCell(range.GetFirstCell()) && IsValidCell(range.GetLastCell());
}

// Both ends are inclusive: 3 columns and 5 rows give {0, 0, 2, 4}. A table without columns or rows
// gets -1 as the last index, which callers have to allow for.
qel_STableRange qel_CTable::GetWholeRange() const
{
    return {0, 0, mColumnCount - 1, mRowCount - 1};
}

// Changes the end of the table through the insert and remove methods, so helpers and listeners
// hear of it: from 5, a count of 8 inserts 3 at 5, and a count of 3 removes 2 at 3.
void qel_CTable::SetColumnCount(int32_t n)
{
    if (n < 0)
        throw std::out_of_range("qel_CTable: cannot set a column count of " + std::to_string(n));
    if (n > mColumnCount)
        InsertColumns(mColumnCount, n - mColumnCount);
    else if (n < mColumnCount)
        RemoveColumns(n, mColumnCount - n);
}

void qel_CTable::SetRowCount(int32_t n)
{
    if (n < 0)
        throw std::out_of_range("qel_CTable: cannot set a row count of " + std::to_string(n));
    if (n > mRowCount)
        InsertRows(mRowCount, n - mRowCount);
    else if (n < mRowCount)
        RemoveRows(n, mRowCount - n);
}

void qel_CTable::InsertColumns(int32_t at, int32_t count)
{
    if (count == 0)
        return;
    // An at equal to the count is allowed and appends. The limit is tested by subtraction because
    // mColumnCount + count could itself overflow.
    if (count < 0 || at < 0 || at > mColumnCount || count > INT32_MAX - mColumnCount)
        throw std::out_of_range(Describe("insert", "columns", at, count, mColumnCount));
    if (mGeometry)
        mGeometry->InsertColumns(at, count);
    if (mSelection)
        mSelection->InsertColumns(at, count);
    if (mStorage)
        mStorage->InsertColumns(at, count);
    // Raised after the helpers have grown, so the table still holds the old count while they work.
    mColumnCount += count;
    NotifyChange(kTableColumnsInserted, at, count, 0);
}

void qel_CTable::InsertRows(int32_t at, int32_t count)
{
    if (count == 0)
        return;
    if (count < 0 || at < 0 || at > mRowCount || count > INT32_MAX - mRowCount)
        throw std::out_of_range(Describe("insert", "rows", at, count, mRowCount));
    if (mGeometry)
        mGeometry->InsertRows(at, count);
    if (mSelection)
        mSelection->InsertRows(at, count);
    if (mStorage)
        mStorage->InsertRows(at, count);
    mRowCount += count;
    NotifyChange(kTableRowsInserted, at, count, 0);
}

void qel_CTable::RemoveColumns(int32_t at, int32_t count)
{
    if (count == 0)
        return;
    if (count < 0 || at < 0 || at >= mColumnCount)
        throw std::out_of_range(Describe("remove", "columns", at, count, mColumnCount));
    // Cuts an excessive count to what is there: with 5 columns, removing 10 at 3 removes 2.
    // Helpers and listeners get the cut count.
    if (count > mColumnCount - at)
        count = mColumnCount - at;
    if (mGeometry)
        mGeometry->RemoveColumns(at, count);
    if (mSelection)
        mSelection->RemoveColumns(at, count);
    if (mStorage)
        mStorage->RemoveColumns(at, count);
    mColumnCount -= count;
    NotifyChange(kTableColumnsRemoved, at, count, 0);
}

void qel_CTable::RemoveRows(int32_t at, int32_t count)
{
    if (count == 0)
        return;
    if (count < 0 || at < 0 || at >= mRowCount)
        throw std::out_of_range(Describe("remove", "rows", at, count, mRowCount));
    if (count > mRowCount - at)
        count = mRowCount - at;
    if (mGeometry)
        mGeometry->RemoveRows(at, count);
    if (mSelection)
        mSelection->RemoveRows(at, count);
    if (mStorage)
        mStorage->RemoveRows(at, count);
    mRowCount -= count;
    NotifyChange(kTableRowsRemoved, at, count, 0);
}

// The caller answers for the indices, which go to the helpers as given. No count changes, and the
// destination travels as the notification's third number, which is 0 for insertions and removals.
void qel_CTable::MoveColumns(int32_t from, int32_t to, int32_t count)
{
    if (from == to || count == 0)
        return;
    if (mGeometry)
        mGeometry->MoveColumns(from, to, count);
    if (mSelection)
        mSelection->MoveColumns(from, to, count);
    if (mStorage)
        mStorage->MoveColumns(from, to, count);
    NotifyChange(kTableColumnsMoved, from, count, to);
}

void qel_CTable::MoveRows(int32_t from, int32_t to, int32_t count)
{
    if (from == to || count == 0)
        return;
    if (mGeometry)
        mGeometry->MoveRows(from, to, count);
    if (mSelection)
        mSelection->MoveRows(from, to, count);
    if (mStorage)
        mStorage->MoveRows(from, to, count);
    NotifyChange(kTableRowsMoved, from, count, to);
}

void qel_CTable::NotifyChange(uint32_t code, int32_t first, int32_t count, int32_t third)
{
    qel_CTableNotification notification(code, first, count, third, {}, {});
    Broadcast(notification);
}

// The cell goes in as both first and last, so a listener can treat it as a range of one.
void qel_CTable::NotifyCellChange(uint32_t code, const qel_STableCell& cell)
{
    qel_CTableNotification notification(code, kTableNone, kTableNone, kTableNone, cell, cell);
    Broadcast(notification);
}

void qel_CTable::NotifyRangeChange(uint32_t code, const qel_STableRange& range)
{
    qel_CTableNotification notification(code, kTableNone, kTableNone, kTableNone, range.GetFirstCell(),
                                        range.GetLastCell());
    Broadcast(notification);
}

void qel_CTable::ReceiveNotification(qel_CNotification& notification)
{
    // Told apart by type rather than code, so table notifications with any code are passed on. A
    // new object with the same fields is broadcast, leaving the helper's own notification as it
    // was.
    if (auto* table = dynamic_cast<qel_CTableNotification*>(&notification)) {
        qel_CTableNotification copy(table->GetCode(), table->first, table->count, table->third, table->firstCell,
                                    table->lastCell);
        Broadcast(copy);
    } else if (notification.GetCode() == kPreferenceChanged) {
        UpdateTextScale();
    }
}

void qel_CTable::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(mColumnCount);
    stream.WriteInt32(mRowCount);
    if (mGeometry)
        mGeometry->Write(stream);
    const bool saveSelection = mSelection && mSaveSelection;
    // The marker is written even without a selection, so the reader knows whether selection data
    // follows. Geometry and storage have no such marker, so the reading table needs the same ones
    // present as the writing table.
    stream.WriteUInt8(saveSelection ? 1 : 0);
    if (saveSelection)
        mSelection->Write(stream);
    if (mStorage)
        mStorage->Write(stream);
}

void qel_CTable::CheckCount(int32_t count, const char* what)
{
    if (count < 0 || count > kMaxStreamedCount)
        throw qel_XFormatError(std::string("qel_CTable: a ") + what + " count of " + std::to_string(count) +
                               " is outside 0.." + std::to_string(kMaxStreamedCount));
}

void qel_CTable::ReadLayer(qel_CReadStream& stream)
{
    const int32_t position = stream.GetSink().GetPosition();
    const int32_t columns = stream.ReadInt32();
    const int32_t rows = stream.ReadInt32();
    CheckCount(columns, "column");
    CheckCount(rows, "row");
    const int64_t lines = int64_t{columns} + rows;
    // Eight bytes can claim a great many columns and rows, so they are added to a running total
    // for the read. The limit is tested before the counts are set, so a refused claim never makes
    // the helpers grow.
    const int64_t total = AddItemsWithoutBytes(lines);
    if (total > kMaxLinesWithoutBytes) {
        throw qel_XFormatError("qel_CTable: " + std::to_string(columns) + " columns and " + std::to_string(rows) +
                               " rows claimed at byte " + std::to_string(position) + " bring the read to " +
                               std::to_string(total) + " columns and rows without stored bytes, more than the " +
                               std::to_string(kMaxLinesWithoutBytes) + " allowed");
    }
    // Has to come before the helpers read, as it brings them to the size their data was written
    // for.
    SetColumnCount(columns);
    SetRowCount(rows);
    if (mGeometry)
        mGeometry->Read(stream);
    const uint8_t marker = stream.ReadUInt8();
    // Keeps the choice found in the stream, so the table is written the same way next time. A zero
    // marker leaves the present selection as it is.
    mSaveSelection = marker != 0;
    if (marker != 0 && mSelection)
        mSelection->Read(stream);
    if (mStorage)
        mStorage->Read(stream);
}

// A helper class added later needs its own line here to be registered by this call.
void qel_RegisterTableClasses()
{
    using qel_UClassRegistry::RegisterClassNode;
    RegisterClassNode(qel_CTable::ClassNode());
    RegisterClassNode(qel_CTableHelper::ClassNode());
    RegisterClassNode(qel_CTableGeometry::ClassNode());
    RegisterClassNode(qel_CTableHeteroGeometry::ClassNode());
    RegisterClassNode(qel_CTableHomoGeometry::ClassNode());
    RegisterClassNode(qel_CTableHideShowGeometry::ClassNode());
    RegisterClassNode(qel_CTableSelection::ClassNode());
    RegisterClassNode(qel_CTableRangeSelection::ClassNode());
    RegisterClassNode(qel_CTableSingleSelection::ClassNode());
    RegisterClassNode(qel_CTableStorage::ClassNode());
}

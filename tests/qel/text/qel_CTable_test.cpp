/*
 * Checks a table that announces its structural changes, the limits put on those changes, and the
 * passing on of news from its helpers. The fixture builds a table and attaches a recorder before
 * each test body, so the bodies compare lists of events, order and sender included, or check that
 * none arrived. The last two tests build tables of their own, one to control which preferences
 * notifier is installed during construction and one to hand over the helpers directly.
 */
#include "qel_CTable.h"

#include "qel_CStdFonts.h"
#include "qel_TableTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Stands in the two cell fields of expected events that speak of columns or rows; among these
// tests only the selection event carries real cells.
const qel_STableCell kNone;

class QelTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Columns come before rows: four columns and three rows, the numbers that the indices and
        // messages below depend on.
        table = MakeStandardTable(4, 3);
        recorder.WatchTable(table.get());
    }
    std::unique_ptr<qel_CTable> table;
    // Declared after the table, so it is destroyed first, while the table it watches still exists.
    CTableRecorder recorder;
};

TEST_F(QelTable, StructureChangesNotifyAfterTheCountsChange)
{
    // A receiver sees the new counts: the helpers were told before the counts changed.
    table->InsertColumns(1, 2);
    // Appending to three rows is reported as an insertion of 5 at index 3, the old row count.
    table->AppendRows(5);
    table->RemoveColumns(0, 1);
    // The call takes start, destination and count, but the event stores start, count and
    // destination, so 0, 3, 2 comes back as 0, 2, 3 in the last expected entry.
    table->MoveRows(0, 3, 2);
    // 4 + 2 - 1 columns and 3 + 5 rows; the move changes neither count.
    EXPECT_EQ(table->GetColumnCount(), 5);
    EXPECT_EQ(table->GetRowCount(), 8);
    const std::vector<STableEvent> expected = {
        {kTableColumnsInserted, 1, 2, 0, kNone, kNone, table.get()},
        {kTableRowsInserted, 3, 5, 0, kNone, kNone, table.get()},
        {kTableColumnsRemoved, 0, 1, 0, kNone, kNone, table.get()},
        {kTableRowsMoved, 0, 2, 3, kNone, kNone, table.get()},
    };
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(QelTable, ZeroCountsAndMovesOntoThemselvesSendNothing)
{
    table->InsertColumns(2, 0);
    table->InsertRows(0, 0);
    table->RemoveColumns(1, 0);
    table->RemoveRows(1, 0);
    // This move has a count of 1 but ends where it starts, while the next has another destination
    // but a count of 0. Either condition alone is enough to send nothing.
    table->MoveColumns(2, 2, 1);
    table->MoveRows(0, 2, 0);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(table->GetColumnCount(), 4);
}

TEST_F(QelTable, RemovingPastTheEndIsClampedAndReported)
{
    // Only rows 1 and 2 exist from index 1 on, so the 10 is cut to 3 - 1 = 2. The event carries
    // the cut count, which lets a receiver adjust its own data by the real change.
    table->RemoveRows(1, 10);
    EXPECT_EQ(table->GetRowCount(), 1);
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].code, kTableRowsRemoved);
    EXPECT_EQ(recorder.events[0].count, 2);
}

TEST_F(QelTable, RefusesRemovingAtOrPastTheCountAndNegativeCounts)
{
    // Rows: operation, expected message. None of them changes the table or notifies.
    struct Row {
        const char* name;
        std::function<void()> call;
        const char* message;
    };
    // A removal is refused as soon as its index reaches the count, as with column 4 of 4; a count
    // that is merely too long from a valid index is clamped instead, as in the test before. The
    // INT32_MAX row has a valid index and fails on its size, since 3 + 2147483647 does not fit in
    // 32 bits.
    const std::vector<Row> rows = {
        {"remove columns at the count", [&] { table->RemoveColumns(4, 1); },
         "qel_CTable: cannot remove 1 columns at 4 of a table with 4"},
        {"remove rows past the count", [&] { table->RemoveRows(7, 2); },
         "qel_CTable: cannot remove 2 rows at 7 of a table with 3"},
        {"remove a negative count", [&] { table->RemoveRows(0, -2); },
         "qel_CTable: cannot remove -2 rows at 0 of a table with 3"},
        {"remove at a negative index", [&] { table->RemoveColumns(-1, 1); },
         "qel_CTable: cannot remove 1 columns at -1 of a table with 4"},
        {"insert a negative count", [&] { table->InsertColumns(0, -3); },
         "qel_CTable: cannot insert -3 columns at 0 of a table with 4"},
        {"insert past the end", [&] { table->InsertRows(4, 1); },
         "qel_CTable: cannot insert 1 rows at 4 of a table with 3"},
        {"insert beyond INT32_MAX", [&] { table->InsertRows(0, INT32_MAX); },
         "qel_CTable: cannot insert 2147483647 rows at 0 of a table with 3"},
        {"a negative count", [&] { table->SetColumnCount(-1); }, "qel_CTable: cannot set a column count of -1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            row.call();
            // Records a failure without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), row.message);
        }
        // The rows share one table, so a change that slipped through here would also alter the
        // counts quoted in later messages.
        EXPECT_EQ(table->GetColumnCount(), 4);
        EXPECT_EQ(table->GetRowCount(), 3);
        EXPECT_TRUE(recorder.events.empty());
    }
}

TEST_F(QelTable, SetCountsGrowAndShrinkFromTheEnd)
{
    // Growing from 4 to 6 inserts 2 columns at index 4, and shrinking from 3 rows to 1 removes 2
    // at index 1, so the leading columns and rows stay in place.
    table->SetColumnCount(6);
    table->SetRowCount(1);
    const std::vector<STableEvent> expected = {
        {kTableColumnsInserted, 4, 2, 0, kNone, kNone, table.get()},
        {kTableRowsRemoved, 1, 2, 0, kNone, kNone, table.get()},
    };
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(QelTable, ValidityAndWholeRange)
{
    // A range names its first and last cell, both included and column before row, so four columns
    // by three rows end at 3, 2.
    EXPECT_EQ(table->GetWholeRange(), qel_STableRange(0, 0, 3, 2));
    EXPECT_TRUE(table->IsValidCell({3, 2}));
    EXPECT_FALSE(table->IsValidCell({4, 2}));
    EXPECT_FALSE(table->IsValidCell({0, kTableNone}));
    EXPECT_TRUE(table->IsValidRange({0, 0, 3, 2}));
    EXPECT_FALSE(table->IsValidRange({0, 0, 3, 3}));
    // With no rows left the range is empty even though four columns remain, and cell 0, 0 is no
    // longer valid.
    table->SetRowCount(0);
    EXPECT_TRUE(table->GetWholeRange().IsEmpty());
    EXPECT_FALSE(table->IsValidCell({0, 0}));
}

TEST_F(QelTable, RebroadcastsHelperNotificationsAsItsOwn)
{
    // The recorder watches the table alone, so the expected events can only arrive if the table
    // sends them on with itself as sender. Hiding a row is announced as a height change of that
    // row.
    RangeSelection(*table).Select({1, 1, 2, 2});
    table->GetGeometry()->SetColumnWidth(0, 80);
    HideShow(*table).SetRowHidden(1, true);
    const std::vector<STableEvent> expected = {
        {kTableSelectionChanged, kTableNone, kTableNone, kTableNone, {1, 1}, {2, 2}, table.get()},
        {kTableColumnWidthsChanged, 0, 1, 0, kNone, kNone, table.get()},
        {kTableRowHeightsChanged, 1, 1, 0, kNone, kNone, table.get()},
    };
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(QelTable, PreferenceChangeRescalesOnlyWhenTheSizeChanged)
{
    qel_MNotifier preferences;
    // The setter is static and receives the address of a local, so it is set back to null once the
    // table is built. The table still reacts to the notifier afterwards, so it must be attached
    // during construction.
    qel_CTable::SetPreferencesNotifier(&preferences);
    auto scaled = MakeStandardTable(2, 3);
    qel_CTable::SetPreferencesNotifier(nullptr);
    CTableRecorder watch;
    watch.WatchTable(scaled.get());

    preferences.Notify(qel_FourChar("apch"));
    EXPECT_TRUE(watch.events.empty());

    qel_CStdFonts& fonts = GetStandardFonts();
    const double before = fonts.GetProportionalStyle().GetSize();
    // The new size has no effect on the table until the notification below arrives. The old size
    // is put back before the expectations, so that a failed one cannot leave 16.5 behind.
    fonts.SetSize(16.5);
    preferences.Notify(qel_FourChar("apch"));
    fonts.SetSize(before);
    const std::vector<STableEvent> expected = {
        {kTableColumnWidthsChanged, 0, 2, 0, kNone, kNone, scaled.get()},
        {kTableRowHeightsChanged, 0, 3, 0, kNone, kNone, scaled.get()},
    };
    EXPECT_EQ(watch.events, expected);
    EXPECT_EQ(scaled->GetGeometry()->GetColumnWidth(0), 87); // round(54 * 1.5 + 6)
}

TEST(QelTableHelpers, ConstructionBindsEachHelper)
{
    auto geometry = std::make_unique<qel_CTableHeteroGeometry>(60, 20);
    auto selection = std::make_unique<qel_CTableRangeSelection>();
    // Taken before the moves below, which leave both unique pointers null.
    qel_CTableGeometry* g = geometry.get();
    qel_CTableSelection* s = selection.get();
    qel_CTable table(std::move(geometry), std::move(selection), nullptr);
    EXPECT_EQ(g->GetTable(), &table);
    EXPECT_EQ(s->GetTable(), &table);
    EXPECT_EQ(table.GetStorage(), nullptr);
    EXPECT_FALSE(table.GetSaveSelection());
}

} // namespace

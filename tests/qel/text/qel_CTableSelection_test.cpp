/*
 * Checks how a table's rectangular cell selection grows, shrinks, is walked and follows column and
 * row edits. Each test starts from a fresh table of 10 columns by 6 rows, sets a known range, acts
 * on it, then compares the resulting range and the recorded change events. Ranges are written
 * first column, first row, last column, last row, and cells column before row.
 */
#include "qel_CTableSelection.h"

#include "qel_TableTestSupport.h"

#include <gtest/gtest.h>

namespace {

class QelTableRangeSelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        table = MakeStandardTable(10, 6);
        // Only selection changes announced by the selection object are recorded, so an empty event
        // list says nothing about the table's own notifications.
        recorder.Watch(&RangeSelection(*table), {kTableSelectionChanged});
    }
    qel_CTableRangeSelection& Selection() { return RangeSelection(*table); }
    void SelectOnly(const qel_STableRange& range)
    {
        // Select unites with what is already selected, so the old range must go first. Clearing
        // the events afterwards leaves just those the test itself causes.
        Selection().DeselectAll();
        Selection().Select(range);
        recorder.events.clear();
    }
    // Needs at least one recorded event, since back() on an empty vector is undefined.
    qel_STableRange LastNotified() const { return {recorder.events.back().firstCell, recorder.events.back().lastCell}; }

    // Declared before the recorder, so the recorder is destroyed first, while the table it watches
    // still exists.
    std::unique_ptr<qel_CTable> table;
    CTableRecorder recorder;
};

TEST_F(QelTableRangeSelection, SelectUnitesAndAlwaysAnnounces)
{
    SelectOnly({0, 0, 4, 3});
    // Selecting exactly the current range is the silent case.
    Selection().Select({0, 0, 4, 3});
    EXPECT_TRUE(recorder.events.empty());
    Selection().Select({1, 1, 2, 2}); // inside: unchanged, but announced
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(LastNotified(), qel_STableRange(0, 0, 4, 3));
    // The union is the bounding rectangle: adding the lone cell (6, 5) also takes in columns 5 and
    // 6 of every row.
    Selection().Select({6, 5, 6, 5});
    EXPECT_EQ(Selection().GetRange(), qel_STableRange(0, 0, 6, 5));
}

TEST_F(QelTableRangeSelection, DeselectCutsWholeSidesOnly)
{
    SelectOnly({0, 2, 4, 3});
    Selection().Deselect({7, 0, 8, 1}); // does not meet it
    Selection().DeselectCell({0, 2});   // a corner
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(Selection().GetRange(), qel_STableRange(0, 2, 4, 3));
    // Columns 0..1 are covered over the full height of rows 2..3, so that side can go and columns
    // 2..4 remain.
    Selection().Deselect({0, 0, 1, 5});
    EXPECT_EQ(Selection().GetRange(), qel_STableRange(2, 2, 4, 3));
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(LastNotified(), qel_STableRange(0, 2, 4, 3)); // the old range, to redraw
    Selection().DeselectAll();
    EXPECT_TRUE(Selection().IsEmpty());
    EXPECT_EQ(LastNotified(), qel_STableRange(2, 2, 4, 3));
    recorder.events.clear();
    Selection().DeselectAll();
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(QelTableRangeSelection, ExtendToMovesTheNearerBounds)
{
    SelectOnly({0, 0, 1, 1});
    Selection().ExtendTo({3, 1});
    EXPECT_EQ(Selection().GetRange(), qel_STableRange(0, 0, 3, 1));
    Selection().ExtendTo({1, 0}); // the union restores the cut side
    EXPECT_EQ(Selection().GetRange(), qel_STableRange(0, 0, 3, 1));
    SelectOnly({2, 2, 2, 2});
    // Column 4 lies right of the range and row 0 above it, so the last column and the first row
    // move.
    Selection().ExtendTo({4, 0});
    EXPECT_EQ(Selection().GetRange(), qel_STableRange(2, 0, 4, 2));
    Selection().DeselectAll();
    Selection().ExtendTo({5, 5});
    EXPECT_EQ(Selection().GetRange(), qel_STableRange(5, 5, 5, 5));
}

TEST_F(QelTableRangeSelection, VisitsCellsAndOneRange)
{
    SelectOnly({1, 1, 2, 2});
    std::vector<qel_STableCell> cells;
    qel_STableCell cell;
    // The cell is both the position and the result; columns run fastest within a row.
    for (bool more = Selection().GetFirstCell(cell); more; more = Selection().GetNextCell(cell))
        cells.push_back(cell);
    EXPECT_EQ(cells, (std::vector<qel_STableCell>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    qel_STableRange range;
    EXPECT_TRUE(Selection().GetFirstRange(range));
    EXPECT_FALSE(Selection().GetNextRange(range));
    EXPECT_TRUE(range.IsEmpty());
    cell = {2, 2};
    EXPECT_FALSE(Selection().GetNextCell(cell));
}

TEST_F(QelTableRangeSelection, SelectAllOfATableWithoutRows)
{
    // With no rows the last row becomes count - 1 = -1, which makes the range empty.
    table->SetRowCount(0);
    Selection().SelectAll();
    EXPECT_EQ(Selection().GetRange().lastRow, -1);
    EXPECT_TRUE(Selection().IsEmpty());
}

TEST_F(QelTableRangeSelection, FollowsStructureEdits)
{
    // Rows: the selected columns before, the operation, the columns after (none: empty).
    struct Row {
        const char* name;
        int32_t first, last;
        std::function<void(qel_CTable&)> edit;
        int32_t newFirst, newLast;
    };
    // Removing 2..3 from 3..6 drops column 3, and the surviving 4..6 shift down by two to 2..4.
    const std::vector<Row> rows = {
        {"insert 2 at 3 into 1..4", 1, 4, [](qel_CTable& t) { t.InsertColumns(3, 2); }, 1, 6},
        {"insert 2 at 5 into 1..4", 1, 4, [](qel_CTable& t) { t.InsertColumns(5, 2); }, 1, 4},
        {"insert 2 at 1 into 1..4", 1, 4, [](qel_CTable& t) { t.InsertColumns(1, 2); }, 3, 6},
        {"remove 2..3 from 3..6", 3, 6, [](qel_CTable& t) { t.RemoveColumns(2, 2); }, 2, 4},
        {"remove 2..3 from 1..2", 1, 2, [](qel_CTable& t) { t.RemoveColumns(2, 2); }, 1, 1},
        {"remove 2..3 from 2..3", 2, 3, [](qel_CTable& t) { t.RemoveColumns(2, 2); }, kTableNone, kTableNone},
        {"remove 2..3 from 1..5", 1, 5, [](qel_CTable& t) { t.RemoveColumns(2, 2); }, 1, 3},
        {"remove 7..8 from 1..5", 1, 5, [](qel_CTable& t) { t.RemoveColumns(7, 2); }, 1, 5},
        {"remove 0..0 from 1..5", 1, 5, [](qel_CTable& t) { t.RemoveColumns(0, 1); }, 0, 4},
        {"move the selected column 2 to 6", 2, 3, [](qel_CTable& t) { t.MoveColumns(2, 6, 1); }, 6, 7},
        {"move 8 to 1 into 2..4", 2, 4, [](qel_CTable& t) { t.MoveColumns(8, 3, 1); }, 2, 5},
        {"move 0 to 6 out of 2..4", 2, 4, [](qel_CTable& t) { t.MoveColumns(0, 6, 1); }, 1, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SelectOnly({row.first, 1, row.last, 2});
        row.edit(*table);
        if (row.newFirst == kTableNone) {
            EXPECT_TRUE(Selection().IsEmpty());
        } else {
            EXPECT_EQ(Selection().GetRange(), qel_STableRange(row.newFirst, 1, row.newLast, 2));
        }
        EXPECT_TRUE(recorder.events.empty()); // the table's own notification redraws
        // Inserts and removals change the column count; each case must start from ten.
        table->SetColumnCount(10);
    }
    // Rows follow the same rules.
    SelectOnly({0, 1, 0, 3});
    // Row 2 lies inside 1..3, so the two new rows join the selection.
    table->InsertRows(2, 2);
    EXPECT_EQ(Selection().GetRange(), qel_STableRange(0, 1, 0, 5));
}

} // namespace

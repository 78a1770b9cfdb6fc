// The case table selections: cells, ranges and containment read from the collection's case
// selection and the shared layout's attribute flags, and the row header's case clicks.
#include "vl_CCaseTableSelection.h"

#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CCaseTableLayout.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CaseTableTestSupport.h"
#include "vl_NotificationRecorder.h"

#include <string>
#include <vector>

namespace {

// Gives column,row of the first cell, a dash, then column,row of the last, both ends inclusive:
// columns 0 to 3 of rows 2 to 4 read "0,2-3,4".
std::string Text(const qel_STableRange& range)
{
    return std::to_string(range.firstColumn) + "," + std::to_string(range.firstRow) + "-" +
           std::to_string(range.lastColumn) + "," + std::to_string(range.lastRow);
}

// Four attributes and ten cases put the data in columns 0 to 3 and rows 0 to 9, which leaves
// column 4 for the new attribute and row 10 for the new case. The ranges and cell counts expected
// below all rest on these sizes.
class VlCaseTableSelection : public CCaseTableFixture {
protected:
    void SetUp() override
    {
        CCaseTableFixture::SetUp();
        Fill({"a", "b", "c", "d"}, 10);
        model.SetCaseDataNode(&collection);
    }

    std::vector<std::string> Ranges() const
    {
        std::vector<std::string> out;
        qel_STableRange range;
        // The range just returned goes back in to get the one after it, so the loop must not alter
        // it. With nothing selected the first call returns false and the list stays empty.
        for (bool more = Selection().GetFirstRange(range); more; more = Selection().GetNextRange(range))
            out.push_back(Text(range));
        return out;
    }
    std::vector<std::string> Cells() const
    {
        std::vector<std::string> out;
        qel_STableCell cell;
        for (bool more = Selection().GetFirstCell(cell); more; more = Selection().GetNextCell(cell))
            out.push_back(std::to_string(cell.column) + "," + std::to_string(cell.row));
        return out;
    }
    // Reads the collection directly instead of the selection object, and lists cases in ascending
    // order whatever order they were clicked in.
    std::vector<int32_t> SelectedCases() const
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < collection.GetCaseCount(); ++i)
            if (collection.IsSelected(i))
                out.push_back(i);
        return out;
    }
    const qel_CTableSelection& Selection() const { return *model.GetBodyTable().GetSelection(); }
    qel_CTableSelection& Selection() { return *model.GetBodyTable().GetSelection(); }

    // Declared in the derived fixture, so it is destroyed before the base fixture's members, and
    // the collection it is attached to outlives it.
    vl_CCaseTableModel model;
};

TEST_F(VlCaseTableSelection, CasesGiveOneRangePerRun)
{
    EXPECT_TRUE(Selection().IsEmpty());
    // Cases 2, 3 and 4 touch and merge into one range, while 7 stands alone. Four cases by four
    // columns make 16 cells, walked along each row: index 3 ends row 2 and index 4 starts row 3.
    for (int32_t i : {2, 3, 4, 7})
        collection.SelectCases(i, true, 1);
    EXPECT_FALSE(Selection().IsEmpty()) << "selected in the collection, not through this object";
    EXPECT_EQ(Ranges(), (std::vector<std::string>{"0,2-3,4", "0,7-3,7"}));
    const std::vector<std::string> cells = Cells();
    ASSERT_EQ(cells.size(), 16u);
    EXPECT_EQ(cells[3], "3,2");
    EXPECT_EQ(cells[4], "0,3") << "past the last column to the next selected case";
    EXPECT_EQ(cells.back(), "3,7");
    EXPECT_TRUE(Selection().Contains(qel_STableCell(1, 7)));
    EXPECT_FALSE(Selection().Contains(qel_STableCell(1, 5)));
    EXPECT_FALSE(Selection().Contains(qel_STableCell(4, 7))) << "never the new-attribute column";
}

TEST_F(VlCaseTableSelection, AttributesGiveOneRangePerRunOfColumns)
{
    vl_CCaseTableSharedLayout& shared = model.GetSharedLayout();
    // Column 2 stays unselected, so 0 and 1 share a range and 3 gets its own. Cells are walked
    // down each column here, not along the rows: indexes 0 to 10 are column 0, 11 to 21 column 1
    // and 22 to 32 column 3.
    for (int32_t c : {0, 1, 3})
        shared.SetAttributeSelected(c, true);
    EXPECT_EQ(Ranges(), (std::vector<std::string>{"0,0-1,10", "3,0-3,10"}));
    const std::vector<std::string> cells = Cells();
    ASSERT_EQ(cells.size(), 33u) << "three columns of 11 rows, new-case row included";
    EXPECT_EQ(cells[10], "0,10");
    EXPECT_EQ(cells[11], "1,0");
    EXPECT_EQ(cells[22], "3,0");
    EXPECT_TRUE(Selection().Contains(qel_STableCell(3, 9)));
    // Containment is narrower than the ranges: this cell lies inside "3,0-3,10" and is visited by
    // the cell walk, yet Contains denies it, so one can't stand in for the other.
    EXPECT_FALSE(Selection().Contains(qel_STableCell(3, 10))) << "never the new-case row";
    EXPECT_FALSE(Selection().Contains(qel_STableCell(2, 4)));
}

TEST_F(VlCaseTableSelection, SelectingBodyCellsOnlyEntersCellMode)
{
    model.GetSharedLayout().SetAttributeSelected(1, true);
    Selection().SelectAll();
    EXPECT_TRUE(Selection().IsEmpty());
    EXPECT_EQ(model.GetSharedLayout().GetSelectionMode(), vl_CCaseTableSharedLayout::kSelectCells);
    // Starts again in case mode with a case selected, so that the empty selection after ExtendTo
    // shows the case was let go.
    collection.SelectCases(0, true, 1);
    model.GetSharedLayout().SetSelectionMode(vl_CCaseTableSharedLayout::kSelectCases);
    Selection().ExtendTo(qel_STableCell(1, 1));
    EXPECT_TRUE(Selection().IsEmpty()) << "cell mode deselects the cases";
}

TEST_F(VlCaseTableSelection, AttributeChangeRedrawsTheWholeTable)
{
    // The cast relies on the recorder being given only the table's selection notification.
    vl_CNotificationRecorder log(&model.GetBodyTable(), {"TBsl"}, [](const qel_CNotification& n) {
        return " " + Text(static_cast<const qel_CTableNotification&>(n).GetRange());
    });
    model.GetSharedLayout().SetAttributeSelected(2, true);
    // Only column 2 changed, yet the range covers every column and row. Comparing the whole log
    // also pins the count to a single notification.
    EXPECT_EQ(log.log, (std::vector<std::string>{"TBsl 0,0-3,10"}));
}

TEST_F(VlCaseTableSelection, RowHeaderClicksSelectCases)
{
    vl_CCaseTableRowHeaderLayout& rows = model.GetRowHeaderLayout();
    // Rows: the clicked row with command and shift, then the selected cases.
    struct SRow {
        const char* name;
        int32_t row;
        bool command;
        bool shift;
        // Also the state the next row starts from: the selection is not cleared between rows, so
        // their order matters. For example, shift on 8 with {2, 5} selected fills 2 to 8, and
        // shift on 0 with {2, 3, 6, 7, 8} adds only 0 and 1.
        std::vector<int32_t> selected;
    };
    const std::vector<SRow> table = {
        {"plain click", 2, false, false, {2}},
        {"command adds", 5, true, false, {2, 5}},
        {"shift extends from the first selected case", 8, false, true, {2, 3, 4, 5, 6, 7, 8}},
        {"command removes only that case", 5, true, false, {2, 3, 4, 6, 7, 8}},
        {"plain click inside keeps the selection", 3, false, false, {2, 3, 4, 6, 7, 8}},
        {"shift on a selected case toggles it off", 4, false, true, {2, 3, 6, 7, 8}},
        {"shift above the first selected case", 0, false, true, {0, 1, 2, 3, 6, 7, 8}},
        {"plain click outside replaces", 9, false, false, {9}},
        {"shift on the new-case row changes nothing", 10, false, true, {9}},
        {"a plain click on the new-case row clears", 10, false, false, {}},
        {"shift with nothing selected selects one", 4, false, true, {4}},
    };
    for (const SRow& row : table) {
        SCOPED_TRACE(row.name);
        rows.ClickCase(qel_STableCell(0, row.row), row.command, row.shift);
        EXPECT_EQ(SelectedCases(), row.selected);
    }
    EXPECT_EQ(model.GetSharedLayout().GetSelectionMode(), vl_CCaseTableSharedLayout::kSelectCases);
}

TEST_F(VlCaseTableSelection, StreamsOnlyTheEmptyFrameworkRange)
{
    // Nothing of the case or attribute selection is streamed: the layers of the helper,
    // the selection and the range selection (the range, here none), and two empty layers.
    collection.SelectCases(1, true, 2);
    // The selected cases must leave no trace in these bytes; the four equal words at the end are
    // the bounds of the empty range.
    EXPECT_EQ(qel_WrittenBytes(Selection()),
              qel_HexBytes("0000 0005 'TbHl' 0000 'TbSl' 0000 'TbRS' 0010 'CDTS' 0000 'CTsl' 0000"
                           " 80000000 80000000 80000000 80000000"));
}

TEST(VlCaseDataTableSelection, RowOffsetShiftsCasesBelowTheHeaderRows)
{
    vl_CCollection collection;
    collection.InsertCases(0, 4, 0);
    vl_CCaseDataTableSelection selection(&collection, 3);
    qel_CTable table(nullptr, nullptr, nullptr);
    table.InsertColumns(0, 2);
    // Three header rows and four cases: case i sits on row i + 3, so rows 3 to 6 hold cases. Row 2
    // lies above them and row 7 would be case 4, which doesn't exist, so both give -1.
    table.InsertRows(0, 7);
    selection.SetTable(&table);
    EXPECT_EQ(selection.RowToCaseIndex(3), 0);
    EXPECT_EQ(selection.RowToCaseIndex(2), -1);
    EXPECT_EQ(selection.RowToCaseIndex(7), -1);
    EXPECT_EQ(selection.CaseIndexToRow(4), kTableNone);
    collection.SelectCases(1, true, 1);
    collection.SelectCases(3, true, 1);
    qel_STableCell cell;
    ASSERT_TRUE(selection.GetFirstCell(cell));
    EXPECT_EQ(cell, qel_STableCell(0, 4));
    ASSERT_TRUE(selection.GetNextCell(cell));
    // With two columns the walk goes 0,4 then 1,4 then 0,6 then 1,6: this step finishes the row of
    // case 1 and the next jumps over unselected case 2.
    ASSERT_TRUE(selection.GetNextCell(cell));
    EXPECT_EQ(cell, qel_STableCell(0, 6)) << "the next selected case's row, offset included";
    ASSERT_TRUE(selection.GetNextCell(cell));
    EXPECT_FALSE(selection.GetNextCell(cell));
    // Locals are destroyed in reverse order, so the table goes before the selection; detaching
    // here keeps the selection from holding a pointer to a destroyed table.
    selection.SetTable(nullptr);
}

} // namespace

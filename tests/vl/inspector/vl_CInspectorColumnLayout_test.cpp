// The inspector's column headers: titles from a string list, and column widths dragged on
// the header's boundaries.
#include "vl_CInspectorColumnLayout.h"

#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableSelection.h"
#include "qel_CUndoHistory.h"
#include "qel_UDeferredCalls.h"
#include "vl_InspectorTableTestSupport.h"

#include <string>
#include <vector>

namespace {

class VlInspectorColumnLayout : public CInspectorTableFixture {
protected:
    void SetUp() override
    {
        CInspectorTableFixture::SetUp();
        table = std::make_unique<qel_CTable>(std::make_unique<qel_CTableHeteroGeometry>(60, 20), nullptr, nullptr);
        table->AppendColumns(3);
        table->AppendRows(1);
    }
    void TearDown() override
    {
        window.reset();
        table.reset();
        CInspectorTableFixture::TearDown();
    }
    std::string Titles(const vl_CInspectorColumnLayout& layout) const
    {
        std::string titles;
        for (int32_t column = 0; column < 4; ++column)
            titles += std::string(column == 0 ? "" : "|") + layout.GetCellText(qel_STableCell(column, 0)).c_str();
        return titles;
    }

    std::unique_ptr<qel_CTable> table;
};

} // namespace

// The titles of the program's tables, by their items of list 1088; a column without an
// item (-1) and a column past the third have none, and a fourth item is never kept.
TEST_F(VlInspectorColumnLayout, TakesItsTitlesFromTheStringList)
{
    struct SRow {
        const char* name;
        int32_t items[3];
        const char* titles;
    };
    const std::vector<SRow> rows = {
        {"cases", {7, 9, 10}, "Attribute|Value|Formula|"},
        {"measures", {8, 9, 10}, "Measure|Value|Formula|"},
        {"categories", {12, 13, -1}, "Set|Categories||"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CInspectorColumnLayout layout(table.get(), 1088, row.items[0], row.items[1], row.items[2]);
        EXPECT_EQ(Titles(layout), row.titles);
        EXPECT_EQ(layout.GetItems().size(), 3u);
    }
    vl_CInspectorColumnLayout layout(table.get(), 1088, 7, 9, 10);
    layout.SetHeaderTexts(1088, 8, 9, 12);
    EXPECT_EQ(Titles(layout), "Measure|Value|Set|");
}

// A press on a boundary ends the window's text editing first and drags that column's width
// in one undoable step; a press inside a cell is left to the page.
TEST_F(VlInspectorColumnLayout, DragsColumnWidthsOnItsBoundaries)
{
    vl_CInspectorColumnLayout layout(table.get(), 1088, 7, 9, 10);
    auto* header = new vl_CInspectorColHeaderView(page, qel_CRect(0, 0, 300, 20), qel_FourChar("colv"));
    header->SetTable(table.get());
    header->SetLayout(&layout, false);
    RunDeferredCallbacks();

    EXPECT_FALSE(Click(*header, qel_CPoint(30, 10))) << "inside the first title";
    EXPECT_EQ(CountDeferredCallbacks(), 0u);

    EXPECT_TRUE(Drag(*header, qel_CPoint(58, 10), {{10, 0}, {25, 0}}));
    EXPECT_EQ(table->GetGeometry()->GetColumnWidth(0), 85);
    EXPECT_EQ(table->GetGeometry()->GetColumnWidth(1), 60);
    EXPECT_EQ(CountDeferredCallbacks(), 1u) << "the end of text editing, queued for the window";
    RunDeferredCallbacks();
    owner.history.Undo();
    EXPECT_EQ(table->GetGeometry()->GetColumnWidth(0), 60);

    EXPECT_TRUE(Drag(*header, qel_CPoint(119, 10), {{-30, 0}}));
    EXPECT_EQ(table->GetGeometry()->GetColumnWidth(1), 30) << "the second column's right edge";
    RunDeferredCallbacks();
    window.reset();
}

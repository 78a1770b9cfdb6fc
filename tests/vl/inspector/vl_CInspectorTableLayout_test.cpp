// The inspector tables' common layout: selection by clicks on names, what starts an edit,
// the name editor, committing typed text, where keys move, and the cell backgrounds and
// grid lines.
#include "vl_CInspectorTableLayout.h"

#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CEditView.h"
#include "qel_CGraphicsContext.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableSelection.h"
#include "qel_UDeferredCalls.h"
#include "vl_CThing.h"
#include "vl_InspectorTableTestSupport.h"
#include "vl_NotificationRecorder.h"

#include <string>
#include <vector>

namespace {

// A layout over a list of names and values, with a new row after them unless told not to,
// the way the attribute layouts list their rows. Typed text is recorded.
class CListLayout : public vl_CInspectorTableLayout {
public:
    explicit CListLayout(qel_CTable* table) : vl_CInspectorTableLayout(table) {}

    qel_CString GetCellText(const qel_STableCell& cell) const override
    {
        if (IsNewRow(cell.row))
            return cell.column == 0 ? qel_CString("<new>") : qel_CString();
        if (cell.row < 0 || cell.row >= static_cast<int32_t>(names.size()))
            return {};
        return cell.column == 0 ? names[static_cast<size_t>(cell.row)]
                                : cell.column == 1 ? values[static_cast<size_t>(cell.row)] : qel_CString();
    }
    void SetCellText(const qel_STableCell& cell, const qel_CString& text) override
    {
        typed.push_back(cell.GetDefaultText() + "=" + text + (IsInChangeBatch() ? " in a batch" : ""));
    }
    int32_t GetRowCount() const override { return static_cast<int32_t>(names.size()) + (hasNewRow ? 1 : 0); }
    int32_t GetNewRow() const override { return hasNewRow ? static_cast<int32_t>(names.size()) : kTableNone; }
    int32_t GetFormulaColumn() const override { return 2; }
    int32_t GetColumnCount() const override { return 3; }
    int32_t GetLastRow() const override { return static_cast<int32_t>(names.size()) - 1; }
    int32_t GetMaxNameLength() const override { return 63; }

    std::vector<qel_CString> names{"height", "weight", "age"};
    std::vector<qel_CString> values{"1.8", "", "40"};
    bool hasNewRow = true;
    std::vector<std::string> typed;
};

class VlInspectorTableLayout : public CInspectorTableFixture {
protected:
    void SetUp() override
    {
        CInspectorTableFixture::SetUp();
        table = std::make_unique<qel_CTable>(std::make_unique<qel_CTableHeteroGeometry>(60, 20),
                                             std::make_unique<qel_CTableRangeSelection>(), nullptr);
        layout = std::make_unique<CListLayout>(table.get());
        table->AppendColumns(3);
        table->AppendRows(layout->GetRowCount());
        view = new vl_CInspectorTableView(page, qel_CRect(0, 0, 300, 200), qel_FourChar("tabl"));
        view->SetTable(table.get());
        view->SetLayout(layout.get(), false);
    }
    void TearDown() override
    {
        window.reset();
        layout.reset();
        table.reset();
        CInspectorTableFixture::TearDown();
    }
    // The selected rows as "0 2", or "none".
    std::string SelectedRows() const
    {
        std::string rows;
        for (int32_t row = 0; row < table->GetRowCount(); ++row)
            if (layout->IsRowSelected(row))
                rows += (rows.empty() ? "" : " ") + std::to_string(row);
        return rows.empty() ? "none" : rows;
    }

    std::unique_ptr<qel_CTable> table;
    std::unique_ptr<CListLayout> layout;
    vl_CInspectorTableView* view = nullptr;
};

} // namespace

// Clicks on names: the selection they leave and what they start editing. Rows 0..2 are
// names, row 3 the new row; "before" is the selection the click meets.
TEST_F(VlInspectorTableLayout, ClicksOnNamesSelectRowsAndEditOnlyWhereAsked)
{
    struct SRow {
        const char* name;
        std::vector<int32_t> before;
        qel_STableCell cell;
        uint16_t clicks;
        uint16_t modifiers;
        const char* selected;
        const char* edited;
    };
    const uint16_t shift = 0x0200;
    const uint16_t command = 0x0100;
    const std::vector<SRow> rows = {
        {"a plain click selects its row alone", {0, 1}, {0, 2}, 1, 0, "2", "none"},
        {"a plain click on a selected row keeps the selection", {0, 1}, {0, 1}, 1, 0, "0 1", "none"},
        {"shift adds a row", {0}, {0, 1}, 1, shift, "0 1", "none"},
        {"command on a selected row removes it alone", {0, 1}, {0, 1}, 1, command, "0", "none"},
        {"a double click edits the name", {0}, {0, 1}, 2, 0, "none", "0,1"},
        {"one click on the new row edits it", {1}, {0, 3}, 1, 0, "none", "0,3"},
        {"a value click edits the value", {0}, {1, 2}, 1, 0, "none", "1,2"},
        {"the new row's value is not edited", {0}, {1, 3}, 1, 0, "0", "none"},
        {"one click in the formula column does nothing", {0}, {2, 1}, 1, 0, "0", "none"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        view->FinishEditing(0);
        table->GetSelection()->DeselectAll();
        for (const int32_t r : row.before)
            layout->SelectRow(r);
        EXPECT_TRUE(Click(*view, Middle(*view, row.cell), row.clicks, row.modifiers));
        EXPECT_EQ(SelectedRows(), row.selected);
        EXPECT_EQ(Edited(*view), row.edited);
        EXPECT_EQ(layout->GetCurrentCell(), row.cell);
        EXPECT_EQ(layout->GetTableView(), view);
    }
}

// A double click in the formula column of a row with an attribute selects the row and asks
// for the formula editor; nothing happens on the new row.
TEST_F(VlInspectorTableLayout, DoubleClickInTheFormulaColumnAsksForTheEditor)
{
    class CAttributeRows : public CListLayout {
    public:
        using CListLayout::CListLayout;
        vl_CAttributeReference GetAttributeAt(int32_t row) const override { return row == 1 ? bound : vl_CAttributeReference(); }
        vl_CAttributeReference bound;
    };
    Fill({"x"}, 2);
    auto rows = std::make_unique<CAttributeRows>(table.get());
    rows->bound = Attribute("x");
    rows->SetInspectedThing(nullptr);
    view->SetLayout(rows.get(), false);
    vl_CCase thing(&collection, 0, false);
    rows->SetInspectedThing(&thing);
    RunDeferredCallbacks();
    Click(*view, Middle(*view, {2, 3}), 2);
    Click(*view, Middle(*view, {2, 0}), 2);
    EXPECT_EQ(CountDeferredCallbacks(), 0u) << "neither the new row nor a row without an attribute";
    Click(*view, Middle(*view, {2, 1}), 2);
    EXPECT_TRUE(rows->IsRowSelected(1));
    EXPECT_EQ(RunDeferredCallbacks(), 1u) << "the Edit Formula command, queued for the window";
    view->SetLayout(layout.get(), false);
}

// Every change of the selection the layout makes announces 'insc'.
TEST_F(VlInspectorTableLayout, AnnouncesItsSelectionChanges)
{
    vl_CNotificationRecorder log(layout.get(), {"insc"});
    layout->SelectRow(0);
    layout->SelectRow(1);
    layout->DeselectRow(0);
    layout->ClearSelection();
    EXPECT_EQ(log.log.size(), 4u);
    EXPECT_EQ(SelectedRows(), "none");
    Click(*view, Middle(*view, {0, 2}));
    EXPECT_EQ(log.log.size(), 6u) << "a click clears, then selects";
}

// The name editor: its own view id, empty on the new row, the layout's name length; the
// text typed goes to the layout once, inside a change batch, and not at all while a batch
// of the layout is already open.
TEST_F(VlInspectorTableLayout, NamesAreEditedInTheirOwnEditor)
{
    Click(*view, Middle(*view, {0, 3}));
    qel_CEditView* editor = view->GetEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetViewID(), vl_CInspectorTableLayout::kNameEditorID);
    EXPECT_EQ(editor->GetText(), "") << "the new row starts empty";
    EXPECT_EQ(editor->GetMaxLength(), 63);
    editor->SetText("speed");
    view->FinishEditing(0);
    EXPECT_EQ(layout->typed, (std::vector<std::string>{"0,3=speed in a batch"}));

    Click(*view, Middle(*view, {0, 1}), 2);
    ASSERT_NE(view->GetEditor(), nullptr);
    EXPECT_EQ(view->GetEditor()->GetText(), "weight") << "a name starts as it is";
    layout->BeginChangeBatch();
    view->GetEditor()->SetText("mass");
    view->FinishEditing(0);
    layout->EndChangeBatch();
    EXPECT_EQ(layout->typed.size(), 1u) << "the layout's own change ended the edit";

    Click(*view, Middle(*view, {1, 0}));
    ASSERT_NE(view->GetEditor(), nullptr);
    view->GetEditor()->SetText("1.9");
    EXPECT_NE(view->GetEditor()->GetViewID(), vl_CInspectorTableLayout::kNameEditorID) << "values take the plain editor";
    layout->EndEditing();
    EXPECT_EQ(Edited(*view), "none");
    EXPECT_EQ(layout->typed.back(), "1,0=1.9 in a batch");
    layout->EndEditing(*view);
    EXPECT_EQ(view->FindSubviewByID(vl_CInspectorTableLayout::kNameEditorID), nullptr);
}

// Keys move within the whole table, and only down the value column from a value cell.
TEST_F(VlInspectorTableLayout, KeysMoveWithinTheClickRange)
{
    EXPECT_EQ(layout->GetClickRange({0, 1}), qel_STableRange(0, 0, 2, 3));
    EXPECT_EQ(layout->GetClickRange({1, 1}), qel_STableRange(1, 0, 1, 3));
    EXPECT_EQ(layout->GetClickRange({1, 9}), qel_STableRange(0, 0, 2, 3)) << "a cell outside the table";
    EXPECT_EQ(vl_CInspectorTableLayout::GetColumnIndex(2), 2);
    EXPECT_EQ(vl_CInspectorTableLayout::GetColumnIndex(3), -1);
}

// The layout forgets a view that goes away.
TEST_F(VlInspectorTableLayout, ForgetsAViewThatGoes)
{
    Click(*view, Middle(*view, {0, 0}));
    ASSERT_EQ(layout->GetTableView(), view);
    delete view;
    view = nullptr;
    EXPECT_EQ(layout->GetTableView(), nullptr);
    layout->EndEditing();
}

// Backgrounds: the name column in the layout's colour, a value light yellow when empty, white
// otherwise, the formula column and the new row white; the grid black at the name column's
// edges and under names, grey elsewhere; the new row has no line below it. Selected names take
// the selection shade, unless printing.
TEST_F(VlInspectorTableLayout, DrawsCellsByTheirContent)
{
    const qel_CColor shade = qel_CColor::From8Bit(205, 221, 232);
    const qel_CColor dark = qel_CColor::From8Bit(120, 140, 160);
    const qel_CColor white = qel_CColor::From8Bit(255, 255, 255);
    const qel_CColor black = qel_CColor::From8Bit(0, 0, 0);
    const qel_CColor grey = qel_CColor::From8Bit(160, 160, 164);
    layout->SetColors(shade, dark);
    layout->SetGridLines(true, true);
    qel_COffscreenBitmap bitmap(qel_CRect(0, 0, 200, 100), 32);
    qel_CDeviceBitmapCanvas port(bitmap);
    qel_CGraphicsContext context(port);
    context.DrawRect(qel_CRect(0, 0, 200, 100), 2);
    layout->EraseRange(context, table->GetWholeRange());
    layout->DrawGrid(context, table->GetWholeRange());
    struct SPixel {
        const char* name;
        int32_t h, v;
        qel_CColor colour;
    };
    const std::vector<SPixel> pixels = {
        {"a name", 30, 10, shade},
        {"a value", 90, 10, white},
        {"an empty value", 90, 30, qel_CColor::From8Bit(255, 255, 228)},
        {"a formula cell", 150, 10, white},
        {"the new row's name", 30, 70, white},
        {"the line between names", 30, 19, black},
        {"the line between values", 90, 19, grey},
        {"the name column's right edge", 59, 10, black},
        {"the value column's right edge", 119, 10, grey},
        {"no line below the new row", 90, 79, white},
    };
    for (const SPixel& pixel : pixels) {
        SCOPED_TRACE(pixel.name);
        EXPECT_EQ(port.GetPixel(pixel.h, pixel.v), pixel.colour);
    }

    layout->SelectRow(1);
    layout->DrawCellBackground(context, {0, 1});
    EXPECT_EQ(port.GetPixel(30, 30), dark) << "a selected name";
    qel_CColor first, second;
    EXPECT_TRUE(layout->GetHighlightColors(context, {0, 1}, first, second));
    EXPECT_EQ(second, white);
    EXPECT_FALSE(layout->GetHighlightColors(context, {0, 0}, first, second)) << "a cell not selected";
}

// A table without a new row draws a line below its last row.
TEST_F(VlInspectorTableLayout, DrawsALineBelowALastOrdinaryRow)
{
    layout->hasNewRow = false;
    table->SetRowCount(layout->GetRowCount());
    layout->SetGridLines(true, true);
    qel_COffscreenBitmap bitmap(qel_CRect(0, 0, 200, 100), 32);
    qel_CDeviceBitmapCanvas port(bitmap);
    qel_CGraphicsContext context(port);
    layout->DrawGrid(context, table->GetWholeRange());
    EXPECT_EQ(port.GetPixel(90, 59), qel_CColor::From8Bit(160, 160, 164));
}

// The cursor over each part of the table: text over the new row's name and editable cells, the
// row-resize cursor on a name's bottom edge once a view is bound, the arrow elsewhere.
TEST_F(VlInspectorTableLayout, ShowsTheCursorOfWhatAClickWouldDo)
{
    struct SRow {
        const char* name;
        qel_CPoint point;
        int32_t cursor; // as the numbered cursor services record it: -n framework, n application
    };
    const std::vector<SRow> rows = {
        {"a name", {30, 10}, 0},
        {"a name's bottom edge", {30, 18}, 138},
        {"the new row's name", {30, 70}, -1},
        {"a value", {90, 10}, -1},
        {"the new row's value", {90, 70}, 0},
    };
    Click(*view, Middle(*view, {0, 0}));
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        cursors.set.clear();
        EXPECT_TRUE(view->AdjustCursor(row.point));
        ASSERT_EQ(cursors.set.size(), 1u);
        EXPECT_EQ(cursors.set[0], row.cursor);
    }
}

// Dragging a name's bottom edge changes that row's height in one undoable step.
TEST_F(VlInspectorTableLayout, DragsRowHeightsOnNameEdges)
{
    EXPECT_TRUE(Drag(*view, qel_CPoint(30, 18), {{0, 5}, {0, 12}}));
    EXPECT_EQ(table->GetGeometry()->GetRowHeight(0), 32);
    EXPECT_EQ(SelectedRows(), "none") << "the drag selects nothing";
    owner.history.Undo();
    EXPECT_EQ(table->GetGeometry()->GetRowHeight(0), 20);
}

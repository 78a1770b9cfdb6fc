#include "vl_CCaseTableRowHeaderView.h"

#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CUndoHistory.h"
#include "vl_CCaseTableLayout.h"
#include "vl_CCaseTableTrackers.h"
#include "vl_CaseTableViewTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class VlCaseTableRowsAndBody : public CTableViewFixture {
protected:
    std::string Selected() const
    {
        std::string cases;
        for (int32_t i = 0; i < collection.GetCaseCount(); ++i)
            if (collection.IsSelected(i))
                cases += (cases.empty() ? "" : " ") + std::to_string(i);
        return cases;
    }
    qel_CPoint RowMiddle(int32_t row) const { return Middle(Rows(), qel_STableCell(0, row)); }
    std::string Value(int32_t column, int32_t row) const
    {
        return model->GetBodyLayout().GetCellText(qel_STableCell(column, row)).c_str();
    }
};

} // namespace

// The marquee covers the rows between its press and the mouse: plainly it selects them and
// lets go of those it leaves; with Command it flips what each case was when the drag began.
// The new-case row counts as the last case.
TEST_F(VlCaseTableRowsAndBody, RowMarqueeSelectsTheCasesItCovers)
{
    struct SRow {
        const char* name;
        int32_t pressRow;
        std::vector<int32_t> dragRows;
        uint16_t modifiers;
        std::vector<int32_t> before;
        const char* after;
    };
    const SRow rows[] = {
        {"down over three rows", 1, {2, 3}, 0, {}, "1 2 3"},
        {"down and back up", 1, {3, 2}, 0, {}, "1 2"},
        {"up from the new-case row", 5, {3}, 0, {}, "3 4"},
        {"a click alone", 2, {}, 0, {0}, "2"},
        {"command over selected cases", 1, {2, 3}, kCommandKey, {2, 3}, "1"},
    };
    Show({"a"}, 5);
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        collection.ClearSelection();
        for (const int32_t i : row.before)
            collection.SelectCases(i, true, 1);
        std::vector<qel_CPoint> points;
        for (const int32_t r : row.dragRows)
            points.push_back(Rows().LocalToCanvas(RowMiddle(r)));
        CScriptedMouse mouse(points);
        EXPECT_TRUE(Click(Rows(), RowMiddle(row.pressRow), 1, row.modifiers));
        EXPECT_EQ(Selected(), row.after);
        EXPECT_EQ(Edited(Rows()), "none");
    }
}

// The cases of a band of rows: the row under its top down to the row under its bottom, the
// last case standing in for the new-case row and anything below it.
TEST_F(VlCaseTableRowsAndBody, RowMarqueeCollectsTheRowsOfItsBand)
{
    struct SRow {
        const char* name;
        double top;
        double bottom;
        int32_t first;
        int32_t last;
    };
    Show({"a"}, 4);
    const double h = model->GetRowHeaderGeometry().GetRowHeight(0);
    const SRow rows[] = {
        {"one row", 1, h - 1, 0, 0},
        {"above the table", -30, h + 1, 0, 1},
        {"into the new-case row", h + 1, 4 * h + 1, 1, 3},
        {"below the whole table", h * 2 + 1, 1000, 2, 3},
        {"only the new-case row", 4 * h + 1, 4 * h + 2, -1, -1},
    };
    vl_CCaseTableRowMarquee marquee(Rows(), *model, false);
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CIndexSet cases;
        marquee.CollectCasesIn(row.top, row.bottom, cases);
        if (row.first < 0) {
            EXPECT_TRUE(cases.IsEmpty());
            continue;
        }
        ASSERT_FALSE(cases.IsEmpty());
        EXPECT_EQ(cases.GetFirst(), row.first);
        EXPECT_EQ(cases.GetLast(), row.last);
        EXPECT_EQ(cases.GetCount(), row.last - row.first + 1);
    }
}

// Values typed with Tab and Return: Tab moves along the row, Return on the new-case row
// makes the case and edits the next new-case row (with nothing typed it stops); elsewhere
// Return moves down a row. Every value is one undo step.
TEST_F(VlCaseTableRowsAndBody, TypesValuesWithTabAndReturn)
{
    Show({"a", "b"}, 2);
    ASSERT_TRUE(TableView().BeginTyping());
    ASSERT_EQ(Edited(Body()), "0,2");
    EXPECT_EQ(Shared().GetSelectionMode(), vl_CCaseTableSharedLayout::kSelectCells) << "the edited cell is selected";
    Type(Body(), "7");
    EXPECT_TRUE(Key(Body(), kKeyTab));
    EXPECT_EQ(collection.GetCaseCount(), 3);
    EXPECT_EQ(Value(0, 2), "7");
    EXPECT_EQ(Edited(Body()), "1,2");
    Type(Body(), "8");
    EXPECT_TRUE(Key(Body(), kKeyReturn));
    EXPECT_EQ(Value(1, 2), "8");
    EXPECT_EQ(Edited(Body()), "1,3") << "down to the new-case row";
    Type(Body(), "9");
    EXPECT_TRUE(Key(Body(), kKeyReturn));
    EXPECT_EQ(collection.GetCaseCount(), 4);
    EXPECT_EQ(Value(1, 3), "9");
    EXPECT_EQ(Edited(Body()), "1,4") << "Return on the new-case row edits the next one";
    EXPECT_TRUE(Key(Body(), kKeyReturn));
    EXPECT_EQ(collection.GetCaseCount(), 4) << "Return with nothing typed makes no case";
    EXPECT_EQ(Edited(Body()), "none") << "and stops";

    // Escape gives the edit up.
    Body().BeginEditing(qel_STableCell(0, 0));
    Type(Body(), "55");
    Key(Body(), kKeyEscape);
    EXPECT_EQ(Edited(Body()), "none");
    EXPECT_EQ(Value(0, 0), "10");

    document.GetUndoHistory().Undo();
    EXPECT_EQ(collection.GetCaseCount(), 3);
    document.GetUndoHistory().Undo();
    EXPECT_EQ(Value(1, 2), "");
    document.GetUndoHistory().Redo();
    EXPECT_EQ(Value(1, 2), "8");
}

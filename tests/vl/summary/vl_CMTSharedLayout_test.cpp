// The summary table's attribute selection: the shared layout's flags and kinds, the
// selections that report it to the tables, and the clicks of the layouts that set it or
// select cases.
#include "vl_CMTSharedLayout.h"

#include "qel_CTable.h"
#include "qel_CGraphicsContext.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CTableSelection.h"
#include "qel_CTableView.h"
#include "vl_CMTHeaderLayout.h"
#include "vl_CMTLayout.h"
#include "vl_CMTModel.h"
#include "vl_CMTSelection.h"
#include "vl_CMTSummaryLayout.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_NotificationRecorder.h"
#include "vl_SummaryTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
constexpr int32_t kColumns = 0;
constexpr int32_t kRows = 1;

// Every range a selection reports, as "c1,r1-c2,r2".
Strings Ranges(const qel_CTableSelection& selection)
{
    Strings out;
    qel_STableRange range;
    for (bool more = selection.GetFirstRange(range); more; more = selection.GetNextRange(range))
        out.push_back(std::to_string(range.firstColumn) + "," + std::to_string(range.firstRow) + "-" +
                      std::to_string(range.lastColumn) + "," + std::to_string(range.lastRow));
    return out;
}

// Every cell a selection visits, as "c,r".
Strings Cells(const qel_CTableSelection& selection)
{
    Strings out;
    qel_STableCell cell;
    for (bool more = selection.GetFirstCell(cell); more; more = selection.GetNextCell(cell))
        out.push_back(std::to_string(cell.column) + "," + std::to_string(cell.row));
    return out;
}

// Sex (F, M) and Eyes (blue, brown, green) on the columns, Smoker (no, yes) on the rows.
class VlMTSharedLayout : public vl_CSummaryTest {
protected:
    void SetUp() override
    {
        vl_CSummaryTest::SetUp();
        sex = source.AddTexts("Sex", {"F", "M", "F", "M", "F"});
        eyes = source.AddTexts("Eyes", {"blue", "brown", "green", "blue", "brown"});
        smoker = source.AddTexts("Smoker", {"no", "yes", "yes", "no", "no"});
        model.AttachAnalysis();
        model.SourceNodeChanged(&source);
        model.AppendAttribute(sex, kColumns, 1);
        model.AppendAttribute(eyes, kColumns, 1);
        model.AppendAttribute(smoker, kRows, 1);
    }
    vl_CMTSharedLayout& Shared() { return model.GetSharedLayout(); }
    // A plain click (modifiers 0) or one with the modifier bits.
    static qel_CMouseEvent Click(uint16_t modifiers = 0) { return qel_CMouseEvent(1, MouseRecord(0, 0, 0, modifiers), nullptr, 1); }

    vl_CSummarySource source{std::vector<double>{1, 2, 3, 4, 5}};
    vl_CAttributeReference sex, eyes, smoker;
    vl_CMTModel model{nullptr, true};
    qel_CTableView view{nullptr, qel_CRect(0, 0, 100, 100), qel_FourChar("test")};
};

}  // namespace

TEST_F(VlMTSharedLayout, KindsClearTheFlagsOfTheOtherAxisAndPostOnceEach)
{
    vl_CNotificationRecorder recorder(&Shared(), {"ATsc", "ATcs", "ATrs"});
    Shared().SetSelectionKind(1);
    Shared().SetAttributeFlag(1, kColumns, true);
    Shared().SetAttributeFlag(0, kRows, true);
    // The same flag again, a position past the flags and an axis that does not exist:
    // nothing.
    Shared().SetAttributeFlag(1, kColumns, true);
    Shared().SetAttributeFlag(2, kColumns, true);
    Shared().SetAttributeFlag(0, 2, true);
    EXPECT_EQ(recorder.log, (Strings{"ATsc", "ATcs", "ATrs"}));
    int32_t axis = -2, position = 0;
    model.GetSelectedAttribute(axis, position);
    EXPECT_EQ(axis, kColumns);
    EXPECT_EQ(position, 1);

    // Kind 1 keeps the column flags and clears the row flags; setting it twice posts once.
    Shared().SetSelectionKind(2);
    Shared().SetSelectionKind(1);
    Shared().SetSelectionKind(1);
    EXPECT_TRUE(Shared().AreColumnFlagsClear()) << "kind 2 cleared them";
    EXPECT_TRUE(Shared().AreRowFlagsClear()) << "kind 1 cleared them";
    EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "ATsc"), 3);
    model.GetSelectedAttribute(axis, position);
    EXPECT_EQ(axis, -1);
    EXPECT_TRUE(model.IsAttributeSelectionEmpty());
}

TEST_F(VlMTSharedLayout, SelectionsReportTheSelectedAttributesColumnsAndRows)
{
    // The columns: F, M (Sex) then blue, brown, green (Eyes); the rows: no, yes.
    ASSERT_EQ(model.GetCellTable().GetColumnCount(), 5);
    ASSERT_EQ(model.GetCellTable().GetRowCount(), 2);
    const qel_CTableSelection& body = *model.GetCellTable().GetSelection();
    const qel_CTableSelection& columns = *model.GetColumnHeaderTable().GetSelection();
    const qel_CTableSelection& rows = *model.GetRowHeaderTable().GetSelection();
    vl_CNotificationRecorder bodyLog(&model.GetCellTable(), {"TBsl"});
    EXPECT_TRUE(body.IsEmpty());

    Shared().SetSelectionKind(1);
    Shared().SetAttributeFlag(1, kColumns, true);
    // Eyes: three one-column ranges, in column order, through both header rows.
    EXPECT_EQ(Ranges(body), (Strings{"2,0-2,1", "3,0-3,1", "4,0-4,1"}));
    EXPECT_EQ(Ranges(columns), (Strings{"2,0-2,1", "3,0-3,1", "4,0-4,1"}));
    EXPECT_TRUE(rows.IsEmpty());
    EXPECT_EQ(Cells(body), (Strings{"2,0", "2,1", "3,0", "3,1", "4,0", "4,1"}));
    EXPECT_TRUE(body.Contains(qel_STableCell(3, 1)));
    EXPECT_FALSE(body.Contains(qel_STableCell(1, 1)));
    EXPECT_EQ(bodyLog.log, (Strings{"TBsl"})) << "the whole body redraws its selection";

    // A row header after a column header: the column report goes, the rows come.
    Shared().SetSelectionKind(2);
    Shared().SetAttributeFlag(0, kRows, true);
    EXPECT_TRUE(columns.IsEmpty());
    EXPECT_EQ(Ranges(rows), (Strings{"0,0-1,0", "0,1-1,1"}));
    EXPECT_EQ(Ranges(body), (Strings{"0,0-4,0", "0,1-4,1"}));

    // Their own ranges can only be cleared.
    auto& own = const_cast<qel_CTableSelection&>(body);
    own.SelectAll();
    own.Select(qel_STableRange(0, 0, 1, 1));
    EXPECT_EQ(Ranges(body), (Strings{"0,0-4,0", "0,1-4,1"}));
}

TEST_F(VlMTSharedLayout, HeaderClicksSelectOneAttributeAndBodyClicksSelectCases)
{
    // A click on a category cell of the column header selects its whole attribute.
    model.GetColumnHeaderLayout().ClickCell(view, Click(), qel_CPoint(), qel_STableCell(3, 1));
    EXPECT_EQ(Shared().GetSelectionKind(), 1);
    EXPECT_TRUE(Shared().IsColumnAttributeSelected(4));
    EXPECT_FALSE(Shared().IsColumnAttributeSelected(1));
    EXPECT_TRUE(model.GetCellLayout().IsBodyCellSelected(qel_STableCell(2, 1)));
    EXPECT_TRUE(model.GetColumnSummaryLayout().IsSummaryCellSelected(qel_STableCell(2, 0)));
    qel_CColor background, text;
    ASSERT_TRUE(model.GetColumnHeaderLayout().GetCellColors(qel_STableCell(3, 1), background, text));
    EXPECT_EQ(background, vl_CMTHeaderLayout::kDarkShadeSelected);
    ASSERT_TRUE(model.GetColumnHeaderLayout().GetCellColors(qel_STableCell(0, 0), background, text));
    EXPECT_EQ(background, vl_CMTHeaderLayout::kLightShade);

    // A body cell's click selects its cases and the cell shows as selected; a cell
    // without cases never does.
    model.GetCellLayout().ClickCell(view, Click(), qel_CPoint(), qel_STableCell(0, 0));
    EXPECT_EQ(Shared().GetSelectionKind(), 3);
    EXPECT_TRUE(Shared().AreColumnFlagsClear());
    // F and not a smoker: cases 1 and 5.
    EXPECT_EQ(model.GetAnalysis()->GetSelectedCount(), 2);
    EXPECT_TRUE(model.GetCellLayout().IsBodyCellSelected(qel_STableCell(0, 0)));
    EXPECT_FALSE(model.GetCellLayout().IsBodyCellSelected(qel_STableCell(1, 0)));
    EXPECT_FALSE(model.GetGrandTotalLayout().IsGrandTotalSelected());

    // The grand total selects every case; a row summary its row's.
    model.GetGrandTotalLayout().ClickCell(view, Click(), qel_CPoint(), qel_STableCell(0, 0));
    EXPECT_EQ(model.GetAnalysis()->GetSelectedCount(), 5);
    EXPECT_TRUE(model.GetGrandTotalLayout().IsGrandTotalSelected());
    model.ClearSelection();
    EXPECT_EQ(model.GetAnalysis()->GetSelectedCount(), 0);
    EXPECT_EQ(Shared().GetSelectionKind(), 0);
}

TEST_F(VlMTSharedLayout, AttributeSpansCoverTheirCategoriesOnBothLevels)
{
    // Table: axis, attribute position, the header cells it covers.
    struct SRow {
        const char* name;
        int32_t axis, position;
        qel_STableRange span;
    };
    const SRow rows[] = {{"Sex, first on the columns", kColumns, 0, {0, 0, 1, 1}},
                         {"Eyes, after Sex's two", kColumns, 1, {2, 0, 4, 1}},
                         {"Smoker on the rows", kRows, 0, {0, 0, 1, 1}}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Shared().GetAttributeSpan(row.axis, row.position), row.span);
    }
    // The name of Eyes spans its three columns; the cells after the first draw nothing.
    const vl_CMTColHeaderLayout& header = model.GetColumnHeaderLayout();
    qel_STableRange span;
    ASSERT_TRUE(header.GetCellSpan(qel_STableCell(3, 0), span));
    EXPECT_EQ(span, qel_STableRange(2, 0, 4, 0));
    EXPECT_TRUE(header.IsSpanStart(qel_STableCell(2, 0)));
    EXPECT_FALSE(header.IsSpanStart(qel_STableCell(3, 0)));
    EXPECT_TRUE(header.IsSpanStart(qel_STableCell(3, 1)));
    EXPECT_TRUE(header.GetAttributeRect(vl_CMTHeaderLayout::kNoPosition).IsEmpty());
    EXPECT_FALSE(header.GetAttributeRect(1).IsEmpty());
    // Group starts: the first category of each attribute.
    const std::vector<bool> starts{true, false, true, false, false, false};
    for (int32_t c = 0; c <= 5; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(Shared().IsColumnGroupStart(c), starts[static_cast<size_t>(c)]);
    }
}

TEST_F(VlMTSharedLayout, CellsMeasureTheirStackedLinesAndNamesShareTheirSpan)
{
    // The memory surfaces measure 6 pixels a byte; h is one line's height.
    const auto measure = [](const std::string& text) {
        return qel_CGraphicsContext::MeasureStringOffscreen(text, GetDefaultTextFont());
    };
    const double h = measure("100").y;
    // count() in each cell: one line.
    ASSERT_EQ(model.GetAnalysis()->GetFormulaCount(), 1);
    const qel_CPoint one = model.GetCellLayout().MeasureCellText(qel_STableCell(0, 0));
    qel_CString text;
    model.GetAnalysis()->GetCellText(qel_STableCell(0, 0), 0, text);
    EXPECT_EQ(one.x, 6 + measure(text).x);
    EXPECT_EQ(one.y, 3 + h + 3);
    qel_CString first;
    model.GetAnalysis()->GetSummaryText(qel_STableCell(0, 0), 0, 0, first);
    EXPECT_EQ(model.GetColumnSummaryLayout().MeasureCellText(qel_STableCell(0, 0)).x, 6 + measure(first).x);
    // The name of Eyes shares its width out over its three columns; a category cell and
    // Smoker's name in the row header (shared over two rows, in height) measure whole.
    EXPECT_EQ(model.GetColumnHeaderLayout().MeasureCellText(qel_STableCell(2, 0)).x, measure("Eyes").x / 3);
    EXPECT_EQ(model.GetColumnHeaderLayout().MeasureCellText(qel_STableCell(2, 1)).x, measure("blue").x);
    EXPECT_EQ(model.GetRowHeaderLayout().MeasureCellText(qel_STableCell(0, 0)).y, measure("Smoker").y / 2);
    EXPECT_EQ(model.GetRowHeaderLayout().MeasureCellText(qel_STableCell(0, 0)).x, measure("Smoker").x);
    // Without formulas a cell, and a summary, has room for one line "100".
    model.GetAnalysis()->ClearFormulas();
    ASSERT_EQ(model.GetAnalysis()->GetFormulaCount(), 0);
    for (const qel_CTableLayoutHelper* layout :
         {static_cast<const qel_CTableLayoutHelper*>(&model.GetCellLayout()),
          static_cast<const qel_CTableLayoutHelper*>(&model.GetColumnSummaryLayout())}) {
        const qel_CPoint empty = layout->MeasureCellText(qel_STableCell(0, 0));
        EXPECT_EQ(empty.x, 6 + measure("100").x);
        EXPECT_EQ(empty.y, 3 + h + 3);
    }
}

#include "qel_CDragReference.h"
#include "ViewTestSupport.h"
#include "vl_CMTHeaderView.h"

namespace {

// Notes the cursor current when a drag runs.
class CCursorAtDrag : public qel_MDragTracker {
public:
    explicit CCursorAtDrag(const CNumberedCursorServices& cursors) : mCursors(cursors) {}
    void TrackDrag(const qel_CDragReference&, const qel_CMouseEvent&) override
    {
        during = mCursors.set.empty() ? 0 : mCursors.set.back();
    }
    int32_t during = 0;

private:
    const CNumberedCursorServices& mCursors;
    qel_StInstalled<qel_MDragTracker> mInstalled{this};
};

} // namespace

// The cursor each pane shows: 128 where a click selects cases or an attribute can be
// dragged out, the text cursor (framework 1) over a typed-in count, and none (the
// default) over a header's category cells or the attribute cell of an empty axis.
TEST_F(VlMTSharedLayout, EachPaneShowsTheCursorOfWhatAClickThereDoes)
{
    CNumberedCursorServices cursors;
    vl_CMTModel typed{nullptr, true};
    typed.AttachAnalysis();
    typed.GetAnalysis()->SetEntryColumnCount(2);
    typed.GetAnalysis()->SetEntryRowCount(2);
    vl_CMTModel empty{nullptr, true};
    empty.AttachAnalysis();
    empty.SourceNodeChanged(&source);
    struct SRow {
        const char* name;
        qel_CTableLayoutHelper* layout;
        qel_STableCell cell;
        bool handled;
        std::vector<int32_t> set;
    };
    // Every pane of the table, each header's two kinds of cells, both body cell kinds.
    const SRow rows[] = {
        {"a body cell", &model.GetCellLayout(), qel_STableCell(1, 1), true, {128}},
        {"a typed-in count", &typed.GetCellLayout(), qel_STableCell(0, 0), true, {-1}},
        {"a column attribute's name", &model.GetColumnHeaderLayout(), qel_STableCell(0, 0), true, {128}},
        {"a column category", &model.GetColumnHeaderLayout(), qel_STableCell(1, 1), false, {}},
        {"a row attribute's name", &model.GetRowHeaderLayout(), qel_STableCell(0, 0), true, {128}},
        {"a row category", &model.GetRowHeaderLayout(), qel_STableCell(1, 1), false, {}},
        {"the name cell of an empty axis", &empty.GetColumnHeaderLayout(), qel_STableCell(0, 0), false, {}},
        {"a column summary", &model.GetColumnSummaryLayout(), qel_STableCell(0, 0), true, {128}},
        {"a row summary", &model.GetRowSummaryLayout(), qel_STableCell(0, 0), true, {128}},
        {"the grand total", &model.GetGrandTotalLayout(), qel_STableCell(0, 0), true, {128}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        cursors.set.clear();
        EXPECT_EQ(row.layout->AdjustCursor(qel_CPoint(), row.cell), row.handled);
        EXPECT_EQ(cursors.set, row.set);
    }
}

// An attribute dragged out of a header shows cursor 129 while the drag runs and 128 once
// it is over.
TEST_F(VlMTSharedLayout, HeaderDragsShowTheDragCursorWhileTheyRun)
{
    CNumberedCursorServices cursors;
    CCursorAtDrag tracker(cursors);
    vl_CMTDragDropHeaderView header(nullptr, qel_CRect(0, 0, 200, 60), qel_FourChar("VTch"), model, nullptr);
    header.SetTable(&model.GetColumnHeaderTable());
    header.SetLayout(&model.GetColumnHeaderLayout(), false);
    CScriptedMouse mouse({qel_CPoint(5, 5), qel_CPoint(25, 5)});
    mouse.moves = true;
    ASSERT_TRUE(header.ClickCell(Click(), qel_CPoint(5, 5), qel_STableCell(0, 0)));
    EXPECT_EQ(tracker.during, 129);
    ASSERT_FALSE(cursors.set.empty());
    EXPECT_EQ(cursors.set.back(), 128);
}

#include "qel_CEditView.h"
#include "qel_CStdFonts.h"
#include "qel_HistoryOwner.h"
#include "qel_PlainTextEngine.h"

namespace {

// An in-place editor whose frame answers a command owner.
class COwnedEditor : public qel_CSimpleEditView {
public:
    COwnedEditor(qel_MCommandOwner* owner, const qel_CString& text)
        : qel_CSimpleEditView(nullptr, qel_CRect(0, 0, 80, 16), text, GetDefaultTextFont(), 0, qel_FourChar("edit"),
                              255, 0),
          mOwner(owner)
    {
    }
    qel_MCommandOwner* GetCommandOwner() const override { return mOwner; }

private:
    qel_MCommandOwner* mOwner;
};

} // namespace

// A number typed into a count of a typed-in table is one undo step of the editor's owner;
// text that is no number changes nothing and records nothing; a negative count is refused.
TEST_F(VlMTSharedLayout, ACountTypedIntoTheBodyIsOneUndoStep)
{
    vl_CMTModel typed{nullptr, true};
    typed.AttachAnalysis();
    typed.GetAnalysis()->SetEntryColumnCount(2);
    typed.GetAnalysis()->SetEntryRowCount(2);
    const qel_STableCell cell(1, 0);
    CPlainEngine editing;
    CHistoryOwner owner;
    CAlertRecorder alerts;
    struct SRow {
        const char* name;
        const char* text;
        double count;
        bool undoable;
    };
    // A count, a word, an empty text, a negative count.
    const SRow rows[] = {
        {"a count", "12", 12, true},
        {"a word", "many", 0, false},
        {"nothing", "", 0, false},
        {"a negative count", "-4", 0, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        owner.history.Clear();
        COwnedEditor editor(&owner, row.text);
        typed.GetCellLayout().CommitEditor(cell, editor);
        EXPECT_EQ(typed.GetAnalysis()->GetCellNumber(cell), row.count);
        EXPECT_EQ(owner.history.CanUndo(), row.undoable);
        if (row.undoable) {
            owner.history.Undo();
            EXPECT_EQ(typed.GetAnalysis()->GetCellNumber(cell), 0);
        }
    }
    EXPECT_EQ(alerts.alerts, Strings{"note: Use numbers greater than or equal to zero."});
}

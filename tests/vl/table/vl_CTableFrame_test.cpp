#include "vl_CTableFrame.h"

#include "ViewTestSupport.h"
#include "bdl_CFrameArchiver.h"
#include "qel_CCollapsedView.h"
#include "qel_CComponentRefFormat.h"
#include "qel_CDequeSink.h"
#include "qel_CEditView.h"
#include "qel_CIndexSet.h"
#include "qel_CMenu.h"
#include "qel_CMemorySink.h"
#include "qel_CMenuBar.h"
#include "qel_CScrollerView.h"
#include "qel_CStatusBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CTableView.h"
#include "qel_PlainTextEngine.h"
#include "qel_CReadStream.h"
#include "qel_CUndoHistory.h"
#include "qel_CWriteStream.h"
#include "qel_MDroppable.h"
#include "qel_SDragSourceRecord.h"
#include "vl_CCaseTableColHeaderLayout.h"
#include "vl_CCaseTableColHeaderView.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCaseTableView.h"
#include "vl_CTableContent.h"
#include "vl_CTitleBarView.h"
#include "vl_TableComponentTestSupport.h"
#include "vl_TestClipboard.h"
#include "vl_UCaseClipboard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {
// Keeps the last text shown, while installed.
class CStatusLine : public qel_CStatusBar {
public:
    CStatusLine() : mPrevious(qel_CStatusBar::Install(this)) {}
    ~CStatusLine() override { qel_CStatusBar::Install(mPrevious); }
    void SetText(qel_CHostWindow*, const char* value) override { text = value; }
    std::string text;

private:
    qel_CStatusBar* mPrevious;
};

class VlTableFrame : public CTableDocumentFixture {
protected:
    void TearDown() override
    {
        window.reset();
        CTableDocumentFixture::TearDown();
    }
    // The frame the registered creator makes for the table, 300 x 245 at (0, 0).
    vl_CTableFrame& MakeFrame(vl_CTableComponent& table)
    {
        const bdl_CFrameCreator* creator = GetFrameCreator(table.GetFrameClassID());
        EXPECT_NE(creator, nullptr);
        const qel_CPoint size = creator->GetDefaultSize();
        std::unique_ptr<bdl_CComponentFrame> frame =
            creator->CreateFrame(&table, window.get(), qel_CRect(0, 0, size.x, size.y));
        auto* made = dynamic_cast<vl_CTableFrame*>(frame.get());
        EXPECT_NE(made, nullptr);
        window->AdoptFrameView(std::unique_ptr<qel_CFrameView>(frame.release()));
        return *made;
    }

    CPlainEngine engine;
    std::unique_ptr<CTestWindow> window = std::make_unique<CTestWindow>(320, 260);
};
}  // namespace

// The registered creator builds the title bar along the top, the scroller in the content
// rectangle and the table view inside the scroller, all bound to the component.
TEST_F(VlTableFrame, CreatorBuildsTheTitleBarScrollerAndTableView)
{
    Fill({"a", "b"}, 2);
    vl_CTableComponent& table = AddTable();
    table.SetSourceDirect(Ref(AddSource()));
    vl_CTableFrame& frame = MakeFrame(table);
    EXPECT_EQ(GetFrameCreator(vl_CTableFrame::kClassID)->GetDefaultSize().x, 300);
    EXPECT_EQ(GetFrameCreator(vl_CTableFrame::kClassID)->GetDefaultSize().y, 245);
    ASSERT_NE(frame.GetTitleBar(), nullptr);
    ASSERT_NE(frame.GetScrollerView(), nullptr);
    ASSERT_NE(frame.GetTableView(), nullptr);
    EXPECT_EQ(frame.FindSubviewByID(vl_CTableFrame::kTitleBarID), frame.GetTitleBar());
    EXPECT_EQ(frame.FindSubviewByID(vl_CTableFrame::kScrollerID), frame.GetScrollerView());
    EXPECT_EQ(frame.GetScrollerView()->GetScrolledView(), frame.GetTableView());
    EXPECT_EQ(&frame.GetTableView()->GetContent(), &table.GetTableContent());
    EXPECT_EQ(frame.GetFilter(), &table.GetTableContent().GetFilterNode());

    const double title = vl_CTitleBarView::GetStdHeight();
    const qel_CRect content = frame.GetContentRect();
    EXPECT_EQ(content.left, 1);
    EXPECT_EQ(content.top, title);
    EXPECT_EQ(content.right, 299);
    EXPECT_EQ(content.bottom, 244) << "no filter bar: only the border pixel below";
    EXPECT_EQ(frame.GetTitleBar()->GetFrameInSuper().bottom, title);
    EXPECT_EQ(frame.GetScrollerView()->GetFrameInSuper().top, title);
}

// Tab starts typing (here in the new-case row under the first attribute); deactivating
// the frame ends the edit.
TEST_F(VlTableFrame, TabBeginsTypingAndDeactivationEndsIt)
{
    Fill({"a"}, 3);
    vl_CTableComponent& table = AddTable();
    table.SetSourceDirect(Ref(AddSource()));
    vl_CTableFrame& frame = MakeFrame(table);
    const qel_CVirtualKeyEvent tab(kEventVirtualKeyDown, KeyRecord(48, '\t'), window.get());
    EXPECT_TRUE(frame.HandleVirtualKeyDown(tab));
    qel_STableCell cell;
    ASSERT_TRUE(frame.GetTableView()->GetBodyView()->GetEditedCell(cell));
    EXPECT_EQ(cell.column, 0);
    EXPECT_EQ(cell.row, 3);
    const qel_CVirtualKeyEvent other(kEventVirtualKeyDown, KeyRecord(36, '\r'), window.get());
    EXPECT_FALSE(frame.HandleVirtualKeyDown(other));
    frame.Deactivate();
    EXPECT_FALSE(frame.GetTableView()->GetBodyView()->GetEditedCell(cell));
}

// The frame outlines its table below the title bar: both side columns and the bottom row.
TEST_F(VlTableFrame, OutlinesTheTableBelowTheTitleBar)
{
    vl_CTableComponent& table = AddTable();
    vl_CTableFrame& frame = MakeFrame(table);
    window->UpdateNow();
    const int32_t middle = static_cast<int32_t>(vl_CTitleBarView::GetStdHeight()) + 40;
    EXPECT_EQ(Picture(window->Port(), 0, middle, 1, middle + 1), "#\n") << "left edge";
    EXPECT_EQ(Picture(window->Port(), 299, middle, 300, middle + 1), "#\n") << "right edge";
    EXPECT_EQ(Picture(window->Port(), 150, 244, 151, 245), "#\n") << "bottom edge";
    EXPECT_EQ(frame.GetContentRect().bottom, 244);
}

TEST_F(VlTableFrame, ShowsTheStatusLineOfItsTable)
{
    Fill({"a", "b", "c"}, 6);
    vl_CTableComponent& table = AddTable();
    table.SetSourceDirect(Ref(AddSource()));
    vl_CTableFrame& frame = MakeFrame(table);
    table.GetTableContent().GetModel().HideAttribute(0);
    CStatusLine status;
    frame.ShowStatusLine();
    EXPECT_EQ(status.text, "Cases: 6    Selected: 0    Attributes: 2    Selected: 0    Hidden: 1");
}

// While the mouse is over the table, its status line follows what the user does there
// (an attribute added from the <new> column, and its undo); with the mouse elsewhere the
// line is left to what is under it. The frame stands away from the page's corner: the
// mouse is on the page, the frame's bounds are its own.
TEST_F(VlTableFrame, StatusLineFollowsTheTableWhileTheMouseIsOverIt)
{
    Fill({"a", "b"}, 2);
    vl_CTableComponent& table = AddTable();
    table.SetSourceDirect(Ref(AddSource()));
    vl_CTableFrame& frame = MakeFrame(table);
    frame.SetCanvasLocation(qel_CPoint(200, 100));
    CScriptedMouse mouse({qel_CPoint(450, 300), qel_CPoint(150, 90)});
    ASSERT_TRUE(mouse.StillDown());
    CStatusLine status;
    frame.ShowStatusLine();
    EXPECT_EQ(status.text, "Cases: 2    Selected: 0    Attributes: 2    Selected: 0    Hidden: 0");
    // Typed into the <new> column's name cell.
    vl_CCaseTableModel& model = table.GetTableContent().GetModel();
    ASSERT_TRUE(model.GetColumnHeaderLayout().CommitHeaderText(&table, qel_STableCell{2, 0}, "c"));
    EXPECT_EQ(status.text, "Cases: 2    Selected: 0    Attributes: 3    Selected: 0    Hidden: 0");
    table.GetUndoHistory().Undo();
    EXPECT_EQ(status.text, "Cases: 2    Selected: 0    Attributes: 2    Selected: 0    Hidden: 0");
    // The mouse has gone above and left of the frame.
    ASSERT_TRUE(mouse.StillDown());
    table.GetUndoHistory().Redo();
    EXPECT_EQ(status.text, "Cases: 2    Selected: 0    Attributes: 2    Selected: 0    Hidden: 0");
}

// The context menu follows the selection mode: 2817 with nothing or a cell selected, 2818
// with attributes, 2819 with cases.
TEST_F(VlTableFrame, ContextMenuFollowsTheSelectionMode)
{
    struct SRow {
        const char* name;
        int32_t mode;
        int16_t menu;
    };
    const SRow rows[] = {
        {"nothing", vl_CCaseTableSharedLayout::kSelectNone, 2817},
        {"cells", vl_CCaseTableSharedLayout::kSelectCells, 2817},
        {"attributes", vl_CCaseTableSharedLayout::kSelectAttributes, 2818},
        {"cases", vl_CCaseTableSharedLayout::kSelectCases, 2819},
    };
    Fill({"a", "b"}, 2);
    vl_CTableComponent& table = AddTable();
    table.SetSourceDirect(Ref(AddSource()));
    vl_CTableFrame& frame = MakeFrame(table);
    vl_CCaseTableSharedLayout& shared = table.GetTableContent().GetModel().GetSharedLayout();
    const qel_CMouseEvent click(kEventMouseDown, MouseRecord(150, 150), window.get(), 1);
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        shared.SetSelectionMode(row.mode);
        std::unique_ptr<qel_CPopupMenu> menu = frame.CreateContextMenu(click);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetMenuID(), row.menu);
    }
}

// The Table menu stands in the menu bar while the frame is selected, and leaves it with
// the frame's selection or the frame itself.
TEST_F(VlTableFrame, InstallsTheTableMenuWhileSelected)
{
    qel_CMenuBar bar;
    window->GetDispatcher().SetMenuBar(&bar);
    vl_CTableComponent& table = AddTable();
    vl_CTableFrame& frame = MakeFrame(table);
    ASSERT_NE(frame.GetTableMenu(), nullptr);
    EXPECT_EQ(frame.GetTableMenu()->GetTitle(), "Table");
    frame.SelectHook();
    ASSERT_EQ(bar.FindMenu(vl_CTableFrame::kTableMenuID), frame.GetTableMenu());
    frame.DeselectHook();
    EXPECT_EQ(bar.FindMenu(vl_CTableFrame::kTableMenuID), nullptr);
    EXPECT_NE(frame.GetTableMenu(), nullptr) << "the frame has it back";
    frame.SelectHook();
    window.reset();
    EXPECT_EQ(bar.FindMenu(vl_CTableFrame::kTableMenuID), nullptr) << "a closed frame takes its menu along";
}

// Command 7170, which follows a new attribute, starts typing in that column's first row;
// inside an open undo group it waits. A click on the frame outside the table's views clears
// the table's selection.
TEST_F(VlTableFrame, BeginsTheNewAttributesValueOnCommand7170)
{
    Fill({"a", "b"}, 3);
    vl_CTableComponent& table = AddTable();
    table.SetSourceDirect(Ref(AddSource()));
    vl_CTableFrame& frame = MakeFrame(table);
    vl_CCaseTableSharedLayout& shared = table.GetTableContent().GetModel().GetSharedLayout();
    const qel_CMenuEvent command(7170, 0, 0, window.get());

    shared.SetCurrentCell(qel_STableCell(1, 0));
    document.GetUndoHistory().BeginGroup(&document);
    EXPECT_FALSE(frame.ObeyCommand(command));
    document.GetUndoHistory().EndGroup(&document, qel_CString(), qel_CString());
    EXPECT_TRUE(frame.ObeyCommand(command));
    qel_STableCell cell;
    ASSERT_TRUE(frame.GetTableView()->GetBodyView()->GetEditedCell(cell));
    EXPECT_EQ(cell.column, 1);
    EXPECT_EQ(cell.row, 0);
    EXPECT_FALSE(shared.GetCurrentCell().IsValid());

    shared.SetAttributeSelected(0, true);
    const qel_CMouseEvent outside(kEventMouseDown, MouseRecord(100 + 150, 50 + 5), window.get(), 1);
    EXPECT_FALSE(frame.HandleMouseDown(outside));
    EXPECT_EQ(shared.GetSelectionMode(), vl_CCaseTableSharedLayout::kSelectNone);
}

// Attributes dragged out of the column header name their document in the drag's record,
// as a graph axis or another view of the document checks before it takes them.
TEST_F(VlTableFrame, HeaderDragsNameTheDocument)
{
    Fill({"a", "b"}, 2);
    vl_CTableComponent& table = AddTable();
    table.SetSourceDirect(Ref(AddSource()));
    vl_CTableFrame& frame = MakeFrame(table);
    auto& header = dynamic_cast<vl_CCaseTableColHeaderView&>(*frame.GetTableView()->GetColumnHeaderView());
    const qel_CMouseEvent press(kEventMouseDown, MouseRecord(150, 150), window.get(), 1);
    qel_SDragSourceRecord record;
    header.GetDragSourceRecord(press, record);
    ASSERT_NE(document.GetOwnerID(), 0u);
    EXPECT_EQ(record.component, document.GetOwnerID());
    qel_SDragSourceRecord target;
    target.component = document.GetOwnerID();
    EXPECT_TRUE(record.IsSameOwner(target));
    target.component = document.GetOwnerID() + 1;
    EXPECT_FALSE(record.IsSameOwner(target)) << "another document";
}

// Paste while a value is being typed into the new-case row: cases copied from another
// collection (their text is on the clipboard too) go in as cases after the typed one, not
// as their text in the edited cell, and the edit ends; plain text is left to the editor
// (the cell stays in edit) and makes no case.
TEST_F(VlTableFrame, PasteWhileTypingTakesCopiedCasesWholeAndLeavesTextToTheCell)
{
    CTestClipboard clipboard;
    struct SRow {
        const char* name;
        bool copiedCases;
        std::vector<double> valuesAfter;
        bool stillEdited;
    };
    const SRow rows[] = {
        {"copied cases", true, {10, 11, 12, 5, 10, 11}, false},
        {"text alone", false, {10, 11, 12}, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCollection cases;
        Fill(cases, {"a"}, 3);
        clipboard.formatsHeld.clear();
        if (row.copiedCases) {
            vl_CCollection other;
            Fill(other, {"a"}, 2);
            qel_CIndexSet both;
            both.AddRange(0, 1);
            // As Copy leaves them: the cases and their text.
            vl_UCaseClipboard::PutOnClipboard({{vl_UCaseClipboard::kCasesFormat, vl_UCaseClipboard::MakeCasesData(other, both)},
                                               {vl_UCaseClipboard::kTextFormat, vl_UCaseClipboard::MakeCaseText(other, both)}});
            ASSERT_EQ(clipboard.formatsHeld.size(), 2u);
        } else {
            clipboard.formatsHeld[vl_UCaseClipboard::kTextFormat] = "7\t8";
        }
        vl_CTableComponent& table = AddTable();
        table.SetSourceDirect(Ref(AddSource(cases)));
        vl_CTableFrame& frame = MakeFrame(table);
        qel_CTableView& body = *frame.GetTableView()->GetBodyView();
        ASSERT_TRUE(frame.GetTableView()->BeginTyping());
        ASSERT_NE(body.GetEditor(), nullptr);
        body.GetEditor()->SetText("5");
        EXPECT_TRUE(DeliverCommand(body.GetEditor(), qel_CMenuEvent(kCommandPaste, 0, 0, window.get())));

        vl_CAttributeReference a;
        ASSERT_TRUE(cases.FindAttribute("a", a, false));
        std::vector<double> values;
        for (int32_t i = 0; i < cases.GetCaseCount(); ++i)
            values.push_back(cases.GetNumber(i, a));
        EXPECT_EQ(values, row.valuesAfter);
        qel_STableCell edited;
        EXPECT_EQ(body.GetEditedCell(edited), row.stillEdited);
        if (row.stillEdited) {
            EXPECT_EQ(edited.row, 3) << "the new-case row";
        }
        window = std::make_unique<CTestWindow>(320, 260);
        table.SetSourceDirect(bdl_CComponentReference());
    }
}

// A collection dropped on the collapsed table becomes its source as on the open table, one
// undoable step; a drag out of the table itself is refused.
TEST_F(VlTableFrame, ACollapsedTableTakesADroppedSource)
{
    Fill({"a"}, 2);
    CSourceComponent& source = AddSource();
    vl_CTableComponent& table = AddTable();
    vl_CTableFrame& frame = MakeFrame(table);
    frame.Collapse();
    ASSERT_TRUE(frame.IsCollapsed());
    auto* collapsed = dynamic_cast<qel_MDroppableView*>(frame.GetCollapsedView());
    ASSERT_NE(collapsed, nullptr) << "the collapsed view takes drops";
    std::vector<qel_FourCC> formats;
    collapsed->GetAcceptableFormats(formats);
    EXPECT_EQ(formats, std::vector<qel_FourCC>{qel_FourChar("DCrf")});

    bdl_CComponentReference reference = Ref(source);
    qel_CDequeSink written;
    qel_CWriteStream out(written, true);
    qel_CComponentRefFormat::ForWriting(reference).Write(out);
    std::string bytes(written.GetBytes().begin(), written.GetBytes().end());
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    qel_CReadStream in(sink, true);
    EXPECT_EQ(collapsed->MakeDropCommand(in, qel_FourChar("DCrf")), nullptr) << "the content does the command";
    EXPECT_EQ(table.GetSourceNode(), &collection);
    document.GetUndoHistory().Undo();
    EXPECT_EQ(table.GetSourceNode(), nullptr);
    document.GetUndoHistory().Redo();
    EXPECT_EQ(table.GetSourceNode(), &collection);
}

// Cases that come or go while a value is typed move what the edited row means; the edit
// ends, and its text goes where it was meant: a value typed into the new-case row makes a
// new case after those that came, and one typed over a case that went is dropped.
TEST_F(VlTableFrame, CasesComingOrGoingWhileTypingLeaveOtherCasesAlone)
{
    struct SRow {
        const char* name;
        int32_t editedRow;
        int32_t added;   // appended while typing
        int32_t removed; // taken from the end while typing
        const char* valuesAfter;
    };
    const SRow rows[] = {
        {"new-case row, two cases come", 3, 2, 0, "10 11 12 - - 5"},
        {"last case, it goes", 2, 0, 1, "10 11"},
        {"first case, the last goes", 0, 0, 1, "5 11"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCollection cases;
        Fill(cases, {"a"}, 3);
        vl_CTableComponent& table = AddTable();
        table.SetSourceDirect(Ref(AddSource(cases)));
        vl_CTableFrame& frame = MakeFrame(table);
        qel_CTableView& body = *frame.GetTableView()->GetBodyView();
        body.BeginEditing(qel_STableCell(0, row.editedRow));
        ASSERT_NE(body.GetEditor(), nullptr);
        body.GetEditor()->SetText("5");
        if (row.added > 0)
            cases.AppendCases(row.added, 0);
        if (row.removed > 0)
            cases.RemoveCases(cases.GetCaseCount() - row.removed, row.removed);
        qel_STableCell edited;
        EXPECT_FALSE(body.GetEditedCell(edited)) << "the edit ended";

        vl_CAttributeReference a;
        ASSERT_TRUE(cases.FindAttribute("a", a, false));
        std::string values;
        for (int32_t i = 0; i < cases.GetCaseCount(); ++i) {
            const double x = cases.GetNumber(i, a);
            values += (i == 0 ? "" : " ") + (std::isnan(x) ? std::string("-") : std::to_string(static_cast<int>(x)));
        }
        EXPECT_EQ(values, row.valuesAfter);
        window = std::make_unique<CTestWindow>(320, 260);
        table.SetSourceDirect(bdl_CComponentReference());
    }
}

#include "vl_CCaseTableScrollerView.h"

#include "ViewTestSupport.h"
#include "bdl_CFrameArchiver.h"
#include "qel_CEditView.h"
#include "qel_CSystemEvent.h"
#include "qel_PlainTextEngine.h"
#include "qel_CScrollBar.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableView.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableView.h"
#include "vl_CTableContent.h"
#include "vl_CTableFrame.h"
#include "vl_TableComponentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A table of 12 attributes and 30 cases in a frame of the creator's default size, far too
// small for it.
class VlCaseTableScrollerView : public CTableDocumentFixture {
protected:
    virtual int32_t CaseCount() const { return 30; }
    void SetUp() override
    {
        CTableDocumentFixture::SetUp();
        std::vector<std::string> names;
        for (int k = 1; k <= 12; ++k)
            names.push_back("n" + std::to_string(k));
        Fill(names, CaseCount());
        vl_CTableComponent& table = AddTable();
        table.SetSourceDirect(Ref(AddSource()));
        const bdl_CFrameCreator* creator = GetFrameCreator(table.GetFrameClassID());
        ASSERT_NE(creator, nullptr);
        const qel_CPoint size = creator->GetDefaultSize();
        std::unique_ptr<bdl_CComponentFrame> made =
            creator->CreateFrame(&table, window.get(), qel_CRect(0, 0, size.x, size.y));
        frame = dynamic_cast<vl_CTableFrame*>(made.get());
        ASSERT_NE(frame, nullptr);
        window->AdoptFrameView(std::unique_ptr<qel_CFrameView>(made.release()));
        scroller = dynamic_cast<vl_CCaseTableScrollerView*>(frame->GetScrollerView());
        ASSERT_NE(scroller, nullptr);
        ASSERT_NE(scroller->GetScroller(), nullptr);
        model = &table.GetTableContent().GetModel();
    }
    void TearDown() override
    {
        window.reset();
        CTableDocumentFixture::TearDown();
    }

    static qel_CPoint Position(const qel_CView& view)
    {
        const qel_CCoordMapping& mapping = const_cast<qel_CView&>(view).GetContentMapping();
        return qel_CPoint(-mapping.xOrigin, -mapping.yOrigin);
    }
    qel_CTableView& Body() const { return *frame->GetTableView()->GetBodyView(); }
    qel_CTableView& Columns() const { return *frame->GetTableView()->GetColumnHeaderView(); }
    qel_CTableView& Rows() const { return *frame->GetTableView()->GetRowHeaderView(); }
    double RowsHeight() const { return model->GetRowHeaderTable().GetGeometry()->GetTotalHeight(); }
    double ColumnsWidth() const { return model->GetColumnHeaderTable().GetGeometry()->GetTotalWidth(); }

    // The headers sit where the body's scrolling puts them: the column header at the
    // body's x and never scrolled down, the row header at the body's y and never scrolled
    // sideways; the case table view itself and its corner never move.
    void ExpectInStep() const
    {
        const qel_CPoint body = Position(Body());
        EXPECT_EQ(Position(Columns()).x, body.x);
        EXPECT_EQ(Position(Columns()).y, 0);
        EXPECT_EQ(Position(Rows()).y, body.y);
        EXPECT_EQ(Position(Rows()).x, 0);
        EXPECT_EQ(Position(*frame->GetTableView()).x, 0);
        EXPECT_EQ(Position(*frame->GetTableView()).y, 0);
        EXPECT_EQ(Position(*frame->GetTableView()->GetCornerView()).y, 0);
        // A bar's value has 32767 steps: its position is within one of the body's.
        EXPECT_NEAR(scroller->GetHorizontalBar()->GetPosition(), body.x, 0.05);
        EXPECT_NEAR(scroller->GetVerticalBar()->GetPosition(), body.y, 0.05);
    }

    CPlainEngine engine;
    std::unique_ptr<CTestWindow> window = std::make_unique<CTestWindow>(320, 260);
    vl_CTableFrame* frame = nullptr;
    vl_CCaseTableScrollerView* scroller = nullptr;
    vl_CCaseTableModel* model = nullptr;
};

}  // namespace

// Both bars show for a table larger than the frame, with the ranges of the headers: the
// column header's width (new-attribute column included) and the row header's height.
TEST_F(VlCaseTableScrollerView, BarsSpanTheHeadersExtents)
{
    ASSERT_TRUE(scroller->HasHorizontalScrollBar());
    ASSERT_TRUE(scroller->HasVerticalScrollBar());
    EXPECT_EQ(scroller->GetHorizontalBar()->GetMaximum(), ColumnsWidth());
    EXPECT_EQ(scroller->GetVerticalBar()->GetMaximum(), RowsHeight());
    EXPECT_EQ(scroller->GetVerticalBar()->GetPageSize(), Body().GetSize().y);
    EXPECT_EQ(Body().GetSize().y, Rows().GetSize().y);
    EXPECT_EQ(Body().GetSize().x, Columns().GetSize().x);
    ExpectInStep();
}

// Each way of scrolling moves the headers with the body; scrolling to the far ends shows
// the last row and the new-attribute column whole.
TEST_F(VlCaseTableScrollerView, ScrollingMovesTheHeadersWithTheBody)
{
    struct SRow {
        const char* name;
        void (*scroll)(vl_CCaseTableScrollerView&);
    };
    const SRow rows[] = {
        {"a line down by the bar",
         [](vl_CCaseTableScrollerView& s) { s.GetVerticalBar()->Scrolled(kScrollPartLineForward, 0); }},
        {"a page right by the bar",
         [](vl_CCaseTableScrollerView& s) { s.GetHorizontalBar()->Scrolled(kScrollPartPageForward, 0); }},
        {"the thumbs half way",
         [](vl_CCaseTableScrollerView& s) {
             s.GetHorizontalBar()->Scrolled(kScrollPartThumb, 16000);
             s.GetVerticalBar()->Scrolled(kScrollPartThumb, 16000);
         }},
        {"by the scroller, both ways", [](vl_CCaseTableScrollerView& s) { s.GetScroller()->ScrollBy(qel_CPoint(50, 40)); }},
        {"back a line each way",
         [](vl_CCaseTableScrollerView& s) {
             s.GetHorizontalBar()->Scrolled(kScrollPartLineBack, 0);
             s.GetVerticalBar()->Scrolled(kScrollPartLineBack, 0);
         }},
        {"far past both ends", [](vl_CCaseTableScrollerView& s) { s.GetScroller()->ScrollTo(qel_CPoint(1e6, 1e6)); }},
    };
    qel_CPoint last = Position(Body());
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        row.scroll(*scroller);
        const qel_CPoint now = Position(Body());
        EXPECT_TRUE(now.x != last.x || now.y != last.y) << "the body scrolled";
        ExpectInStep();
        last = now;
    }
    EXPECT_EQ(last.x, ColumnsWidth() - Columns().GetSize().x) << "the new-attribute column shows whole";
    EXPECT_EQ(last.y, RowsHeight() - Rows().GetSize().y) << "the new-case row shows whole";
}

// Moving the edited cell down with the arrow key past the frame's bottom scrolls it into
// view, and the row header with it.
TEST_F(VlCaseTableScrollerView, EditingKeepsTheEditedCellInView)
{
    qel_CTableView& body = Body();
    body.BeginEditing(qel_STableCell(2, 0));
    const double room = body.GetSize().y;
    for (int32_t row = 1; row <= 25; ++row) {
        ASSERT_NE(body.GetEditor(), nullptr);
        const qel_CVirtualKeyEvent down(kEventVirtualKeyDown, KeyRecord(kKeyDownArrow, 0), window.get());
        DeliverVirtualKeyDown(body.GetEditor(), down);
        qel_STableCell edited;
        ASSERT_TRUE(body.GetEditedCell(edited));
        ASSERT_EQ(edited.row, row);
        const qel_CRect cell = body.GetCellRect(edited);
        const double top = Position(body).y;
        EXPECT_GE(cell.top, top) << row;
        EXPECT_LE(cell.bottom, top + room) << row;
        ExpectInStep();
    }
    EXPECT_GT(Position(body).y, 0);
}

namespace {
enum EStart { kTop, kMiddle, kEnd };
struct SChangeRow {
    const char* name;
    EStart start;
    void (*change)(vl_CCollection&);
    EStart expected;
};
void AddAttribute(vl_CCollection& c)
{
    vl_CAttributeReference ref;
    c.AddAttribute(ref, "n13", 0);
}
// Covers both axes, each start, growing and shrinking by a little.
const SChangeRow kChangeRows[] = {
    {"cases appended while the last row shows", kEnd, [](vl_CCollection& c) { c.AppendCases(10, 0); }, kEnd},
    {"cases appended at the top", kTop, [](vl_CCollection& c) { c.AppendCases(10, 0); }, kTop},
    {"cases appended in the middle", kMiddle, [](vl_CCollection& c) { c.AppendCases(10, 0); }, kMiddle},
    {"one case removed while the last row shows", kEnd, [](vl_CCollection& c) { c.RemoveCases(0, 1); }, kEnd},
    {"an attribute added while the last column shows", kEnd, AddAttribute, kEnd},
    {"an attribute added in the middle", kMiddle, AddAttribute, kMiddle},
};

void PrintTo(const SChangeRow& row, std::ostream* out) { *out << row.name; }

class VlCaseTableScrollerChange : public VlCaseTableScrollerView, public ::testing::WithParamInterface<SChangeRow> {
protected:
    // The top left, a point inside, or the far end on both axes.
    qel_CPoint At(EStart where) const
    {
        const qel_CPoint room(Columns().GetSize().x, Rows().GetSize().y);
        const qel_CPoint end(ColumnsWidth() - room.x, RowsHeight() - room.y);
        return where == kTop ? qel_CPoint(0, 0) : where == kEnd ? end : qel_CPoint(60, 80);
    }
};
}  // namespace

// Cases and attributes that come and go: a header that showed its end keeps showing it, a
// position elsewhere stays, and the bars take the new extents.
TEST_P(VlCaseTableScrollerChange, KeepsTheEndInViewOrThePosition)
{
    const SChangeRow& row = GetParam();
    SCOPED_TRACE(row.name);
    scroller->GetScroller()->ScrollTo(At(row.start));
    ASSERT_EQ(Position(Body()).x, At(row.start).x);
    ASSERT_EQ(Position(Body()).y, At(row.start).y);
    const qel_CPoint before = Position(Body());
    row.change(collection);
    const qel_CPoint after = Position(Body());
    if (row.expected == kEnd) {
        // Raised to the new end when the table grew; a table that shrank a little is not
        // pulled back, its end still shows.
        EXPECT_EQ(after.x, std::max(At(kEnd).x, before.x));
        EXPECT_EQ(after.y, std::max(At(kEnd).y, before.y));
    } else {
        EXPECT_EQ(after.x, At(row.expected).x);
        EXPECT_EQ(after.y, At(row.expected).y);
    }
    EXPECT_EQ(scroller->GetVerticalBar()->GetMaximum(), std::max(RowsHeight(), after.y + Rows().GetSize().y))
        << "the bar follows the rows";
    EXPECT_EQ(scroller->GetHorizontalBar()->GetMaximum(), std::max(ColumnsWidth(), after.x + Columns().GetSize().x))
        << "the bar follows the columns";
    ExpectInStep();
}

INSTANTIATE_TEST_SUITE_P(Changes, VlCaseTableScrollerChange, ::testing::ValuesIn(kChangeRows));

// Most cases removed while the table shows its end: the position is pulled back so that
// cells fill at least half the body's room, rather than leaving an empty body.
TEST_F(VlCaseTableScrollerView, PullsBackWhenTheTableShrinksUnderThePosition)
{
    scroller->GetScroller()->ScrollTo(qel_CPoint(0, 1e6));
    const double before = Position(Body()).y;
    ASSERT_GT(before, 0);
    collection.RemoveCases(0, 25);
    const double room = Rows().GetSize().y;
    const double after = Position(Body()).y;
    EXPECT_LT(after, before);
    EXPECT_GE(RowsHeight() - after, room / 2) << "cells fill half the body";
    EXPECT_EQ(after, std::max(0.0, std::floor(RowsHeight() - room / 2))) << "and it goes back no further";
    ExpectInStep();

    // Every case removed: back at the top.
    collection.RemoveCases(0, 5);
    EXPECT_EQ(Position(Body()).y, 0);
    ExpectInStep();
}

namespace {
// The same table with one case, so that the rows typed fill the frame.
class VlCaseTableScrollerTyping : public VlCaseTableScrollerView {
protected:
    int32_t CaseCount() const override { return 1; }
};
}  // namespace

// Cases typed one after another into the new-case row, each started by Tab and ended by
// Return, which edits the next new-case row: the row passes the frame's bottom, the
// vertical bar appears in the middle of a commit (the editor was deleted under itself
// then), and the new-case row stays in view.
TEST_F(VlCaseTableScrollerTyping, TypingCasesPastTheBottomKeepsTheNewCaseRowInView)
{
    ASSERT_FALSE(scroller->HasVerticalScrollBar());
    qel_CTableView& body = Body();
    const auto key = [&](uint8_t code, uint8_t character) {
        return qel_CVirtualKeyEvent(kEventVirtualKeyDown, KeyRecord(code, character), window.get());
    };
    for (int32_t typed = 1; typed <= 20; ++typed) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(frame->HandleVirtualKeyDown(key(48, '\t')));
        qel_STableCell edited;
        ASSERT_TRUE(body.GetEditedCell(edited));
        ASSERT_EQ(edited.row, typed) << "the new-case row";
        body.GetEditor()->SetText(std::to_string(typed));
        DeliverVirtualKeyDown(body.GetEditor(), key(kKeyReturn, '\r'));
        ASSERT_EQ(collection.GetCaseCount(), typed + 1);
        ASSERT_TRUE(body.GetEditedCell(edited)) << "Return on the new-case row edits the next one";
        EXPECT_EQ(edited, qel_STableCell(0, typed + 1));
        const qel_CRect newCase = body.GetCellRect(qel_STableCell(0, typed + 1));
        const double top = Position(body).y;
        EXPECT_GE(newCase.top, top);
        EXPECT_LE(newCase.bottom, top + body.GetSize().y);
        ExpectInStep();
    }
    EXPECT_TRUE(scroller->HasVerticalScrollBar());
    EXPECT_GT(Position(body).y, 0);
}

namespace {

std::vector<qel_CColor> WindowPixels(CTestWindow& window)
{
    std::vector<qel_CColor> pixels;
    for (int32_t y = 0; y < 260; ++y)
        for (int32_t x = 0; x < 320; ++x)
            pixels.push_back(window.Port().GetPixel(x, y));
    return pixels;
}

}  // namespace

// Scrolled by the bars and by the scroller, the frame shows what a full redraw of it shows:
// the pixels moved with the body and its headers land where they are drawn.
TEST_F(VlCaseTableScrollerView, ScrolledPixelsEqualAFullRedraw)
{
    const std::vector<void (*)(vl_CCaseTableScrollerView&)> steps = {
        [](vl_CCaseTableScrollerView& s) { s.GetVerticalBar()->Scrolled(kScrollPartLineForward, 0); },
        [](vl_CCaseTableScrollerView& s) { s.GetVerticalBar()->Scrolled(kScrollPartLineForward, 0); },
        [](vl_CCaseTableScrollerView& s) { s.GetHorizontalBar()->Scrolled(kScrollPartLineForward, 0); },
        [](vl_CCaseTableScrollerView& s) { s.GetHorizontalBar()->Scrolled(kScrollPartPageForward, 0); },
        [](vl_CCaseTableScrollerView& s) { s.GetScroller()->ScrollBy(qel_CPoint(-30, 25)); },
        [](vl_CCaseTableScrollerView& s) { s.GetVerticalBar()->Scrolled(kScrollPartLineBack, 0); },
    };
    window->UpdateNow();
    int step = 0;
    for (const auto& scroll : steps) {
        SCOPED_TRACE(step++);
        scroll(*scroller);
        window->UpdateNow();
        const std::vector<qel_CColor> scrolled = WindowPixels(*window);
        window->GetFrameView()->Invalidate();
        window->UpdateNow();
        const std::vector<qel_CColor> full = WindowPixels(*window);
        size_t differ = 0;
        for (size_t i = 0; i < full.size(); ++i)
            differ += full[i] == scrolled[i] ? 0 : 1;
        EXPECT_EQ(differ, 0u);
    }
}

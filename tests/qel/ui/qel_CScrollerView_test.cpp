#include "qel_CScrollerView.h"

#include "ViewTestSupport.h"
#include "qel_CFrameView.h"
#include "qel_CStdColors.h"
#include "qel_CSystemEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string Text(const qel_CRect& r)
{
    return std::to_string(int(r.left)) + "," + std::to_string(int(r.top)) + "," + std::to_string(int(r.right)) + "," +
           std::to_string(int(r.bottom));
}

std::string Text(const qel_CPoint& p)
{
    return std::to_string(int(p.x)) + "x" + std::to_string(int(p.y));
}

class CContentView : public qel_CView, public qel_MScrollable {
public:
    CContentView(qel_CSuperView* super, const qel_CPoint& extent)
        : qel_CView(super, qel_CRect(0, 0, 10, 10), qel_FourChar("cont"))
    {
        SetPreferredSize(extent);
    }
};

// A 100 x 80 scroller view with both bars wanted, in a window, built.
class QelScrollerView : public ::testing::Test {
protected:
    QelScrollerView()
    {
        window.position = qel_CPoint(0, 0);
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 120, 100)));
        scrollerView = new qel_CCorneredScrollerView(window.GetFrameView(), qel_CRect(0, 0, 100, 80),
                                                     qel_FourChar("scrv"), kWantHorizontalBar | kWantVerticalBar);
        content = new CContentView(scrollerView, qel_CPoint(50, 50));
        scrollerView->SetScrolledView(content);
        scrollerView->BuildContents();
    }

    qel_CPoint Position() const { return scrollerView->GetScroller()->GetPositions(); }

    CTestWindow window{120, 100};
    qel_CCorneredScrollerView* scrollerView = nullptr;
    CContentView* content = nullptr;
};

} // namespace

TEST_F(QelScrollerView, MakesItsBarsAlongTheEdges)
{
    ASSERT_NE(scrollerView->GetHorizontalBar(), nullptr);
    ASSERT_NE(scrollerView->GetVerticalBar(), nullptr);
    EXPECT_EQ(scrollerView->GetHorizontalBar()->GetViewID(), kHorizontalScrollBarID);
    EXPECT_EQ(scrollerView->GetVerticalBar()->GetViewID(), kVerticalScrollBarID);
    EXPECT_EQ(Text(scrollerView->GetHorizontalBar()->GetFrameInSuper()), "0,69,89,80");
    EXPECT_EQ(Text(scrollerView->GetVerticalBar()->GetFrameInSuper()), "89,0,100,69");
    EXPECT_EQ(content->GetBinding(), 0x35);
}

// Which bars show for a content extent, and the size the content gets: each fits; one
// axis too long; exactly as wide and taller (the vertical bar takes room and the width no
// longer fits); one bar making the other needed; both too long.
TEST_F(QelScrollerView, ShowsTheBarsTheContentNeeds)
{
    struct SRow {
        const char* name;
        qel_CPoint extent;
        bool horizontal;
        bool vertical;
        const char* contentSize;
        const char* preferred;
    };
    const SRow rows[] = {
        {"fits", {50, 50}, false, false, "100x80", "50x50"},
        {"fits exactly", {100, 80}, false, false, "100x80", "100x80"},
        {"taller", {50, 200}, false, true, "89x80", "61x200"},
        {"exactly as wide and taller", {100, 200}, true, true, "89x69", "111x211"},
        {"wider", {150, 50}, true, false, "100x69", "150x61"},
        {"wider makes vertical needed", {150, 75}, true, true, "89x69", "161x86"},
        {"taller makes horizontal needed", {95, 120}, true, true, "89x69", "106x131"},
        {"both", {300, 300}, true, true, "89x69", "311x311"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        content->SetPreferredSize(row.extent);
        EXPECT_EQ(scrollerView->HasHorizontalScrollBar(), row.horizontal);
        EXPECT_EQ(scrollerView->HasVerticalScrollBar(), row.vertical);
        EXPECT_EQ(Text(content->GetSize()), row.contentSize);
        EXPECT_EQ(Text(scrollerView->GetPreferredSize()), row.preferred);
    }
}

// A bar stays while its axis is scrolled away from the origin, and the bars follow the
// scroll position.
TEST_F(QelScrollerView, KeepsABarWhileScrolledAndFollowsTheScroll)
{
    content->SetPreferredSize(qel_CPoint(50, 400));
    scrollerView->GetScroller()->ScrollBy(qel_CPoint(0, 100));
    EXPECT_EQ(Text(Position()), "0x100");
    const qel_CScrollBar& bar = *scrollerView->GetVerticalBar();
    EXPECT_EQ(bar.GetValue(), qel_UScrollMapping::PositionToValue(100, 0, 400));
    EXPECT_EQ(bar.GetPageSize(), 80);

    content->SetPreferredSize(qel_CPoint(50, 60));
    EXPECT_TRUE(scrollerView->HasVerticalScrollBar());
    scrollerView->GetScroller()->ScrollTo(qel_CPoint(0, 0));
    content->SetPreferredSize(qel_CPoint(50, 61));
    EXPECT_FALSE(scrollerView->HasVerticalScrollBar());
    EXPECT_EQ(Text(content->GetSize()), "100x80");
}

TEST_F(QelScrollerView, RelaysOutWhenResized)
{
    content->SetPreferredSize(qel_CPoint(150, 60));
    EXPECT_TRUE(scrollerView->HasHorizontalScrollBar());
    scrollerView->SetSize(qel_CPoint(200, 80));
    EXPECT_FALSE(scrollerView->HasHorizontalScrollBar());
    EXPECT_EQ(Text(content->GetSize()), "200x80");
    // The bars follow the edges.
    EXPECT_EQ(Text(scrollerView->GetVerticalBar()->GetFrameInSuper()), "189,0,200,69");
}

// The corner between the bars: the scheme's grey while active, white while not; empty
// when no bar shows.
TEST_F(QelScrollerView, FillsTheCornerBetweenTheBars)
{
    EXPECT_TRUE(scrollerView->GetCornerRect().IsEmpty());
    content->SetPreferredSize(qel_CPoint(300, 300));
    EXPECT_EQ(Text(scrollerView->GetCornerRect()), "89,69,100,80");
    window.UpdateNow();
    EXPECT_EQ(window.Port().GetPixel(95, 75), WhiteColor);
    scrollerView->Activate();
    window.UpdateNow();
    EXPECT_EQ(window.Port().GetPixel(95, 75), GetColorScheme().GetEntry(0));
    scrollerView->Deactivate();
    window.UpdateNow();
    EXPECT_EQ(window.Port().GetPixel(95, 75), WhiteColor);
}

namespace {

// Chunks of the given sizes in a view `visible` high.
class CLinesInfo : public qel_CChunkScrollInfo {
public:
    explicit CLinesInfo(std::vector<double> sizes) : qel_CChunkScrollInfo(kScrollVertical), mSizes(std::move(sizes)) {}
    int32_t GetChunkCount() const override { return static_cast<int32_t>(mSizes.size()); }
    double GetChunkSize(int32_t index) const override { return mSizes[static_cast<size_t>(index)]; }

private:
    std::vector<double> mSizes;
};

class QelChunkScrollInfo : public ::testing::Test {
protected:
    QelChunkScrollInfo()
    {
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 40, 100)));
        // Lines 10, 15, 20, 10.5, 12, 30, 8 tall: starts 0, 10, 25, 45, 55, 67, 97; end 105.
        view = new CContentView(window.GetFrameView(), qel_CPoint(40, 105));
        view->SetSize(qel_CPoint(40, 30));
        info.AddView(view);
    }

    void ScrollTo(double position) { info.ScrollViewsBy(position - info.GetPosition()); }

    CTestWindow window{40, 100};
    CContentView* view = nullptr;
    CLinesInfo info{{10, 15, 20, 10.5, 12, 30, 8}};
};

} // namespace

TEST_F(QelChunkScrollInfo, FindsChunksInWholeUnits)
{
    const qel_CChunkScrollInfo::SChunk third = info.GetChunkBounds(3);
    EXPECT_EQ(third.start, 45);
    EXPECT_EQ(third.end, 55);
    EXPECT_EQ(info.GetChunkBounds(4).start, 55);
    EXPECT_EQ(info.GetChunkBounds(-1).end, 0);
    struct SRow {
        const char* name;
        double position;
        int32_t index;
    };
    // Starts belong to their chunk, ends to the next; outside there is none.
    const SRow rows[] = {{"first", 0, 0}, {"inside", 24.9, 1}, {"start", 25, 2}, {"cut sum", 54.5, 3},
                         {"last", 104, 6}, {"past the end", 105, -1}, {"before", -1, -1}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto chunk = info.FindChunk(row.position);
        EXPECT_EQ(chunk ? chunk->index : -1, row.index);
    }
}

// Line steps reveal one whole chunk and move at least 3 units while a further chunk
// exists.
TEST_F(QelChunkScrollInfo, StepsByWholeLines)
{
    struct SRow {
        const char* name;
        double position;
        int32_t direction;
        double step;
    };
    const SRow rows[] = {
        // Bottom at 40, inside line 2 (25..45): to its end.
        {"forward to the end of the cut line", 10, kScrollForward, 5},
        // Bottom at 44, 1 above the end of line 2: to the end of line 3.
        {"forward past a nearly whole line", 14, kScrollForward, 11},
        // Bottom at 105 is past every line: the rest of the content.
        {"forward at the end", 75, kScrollForward, 0},
        {"back to the start of the line", 30, kScrollBackward, 5},
        // 2 below the start of line 2: back to the start of line 1.
        {"back past a nearly whole line", 27, kScrollBackward, 17},
        {"back at a line start", 25, kScrollBackward, 15},
        {"back in the first line", 2, kScrollBackward, 2},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ScrollTo(row.position);
        EXPECT_EQ(info.GetPosition(), row.position);
        EXPECT_EQ(info.GetLineStep(row.direction), row.step);
    }
}

// Page steps: forward, the line cut at the bottom edge comes to the top, or the line above
// it when that still lies below the top; back, the chunk at the top ends at the bottom.
TEST_F(QelChunkScrollInfo, PagesKeepingTheCutLineInView)
{
    struct SRow {
        const char* name;
        double position;
        int32_t direction;
        double step;
    };
    const SRow rows[] = {
        // Bottom 30 cuts line 2 (25..45); the line above (10..25) starts beyond 0.
        {"forward with a cut line", 0, kScrollForward, 10},
        // Bottom 55 is the start of line 4: no cut, line 4 to the top.
        {"forward on a line start", 25, kScrollForward, 30},
        // Bottom 40 cuts line 2; line 1 starts at 10, not beyond 10: line 2 to the top.
        {"forward when the line above is the top", 10, kScrollForward, 15},
        // Top 50 is inside line 3 (45..55), past its middle: line 4 (55..67) ends at the
        // bottom, position 37.
        {"back past the middle", 50, kScrollBackward, 13},
        // Top 46, before the middle of line 3: it ends at the bottom, position 25.
        {"back before the middle", 46, kScrollBackward, 21},
        // Top 12 in line 1 (10..25): its end minus 30 is not positive: to the start.
        {"back near the start", 12, kScrollBackward, 12},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ScrollTo(row.position);
        EXPECT_EQ(info.GetPageStep(row.direction), row.step);
    }
}

// The key handler runs the scroller's keys and leaves others.
TEST_F(QelScrollerView, ScrollsByKeysThroughTheKeyHandler)
{
    content->SetPreferredSize(qel_CPoint(50, 400));
    qel_CScrollKeyHandler handler(*scrollerView->GetScroller());
    const auto key = [this](uint8_t code) {
        return qel_CVirtualKeyEvent(kEventVirtualKeyDown, KeyRecord(code, 0), &window);
    };
    EXPECT_TRUE(handler.HandleVirtualKeyDown(key(kKeyPageDown)));
    EXPECT_EQ(Position().y, 68);
    EXPECT_TRUE(handler.HandleVirtualKeyDown(key(kKeyEnd)));
    EXPECT_EQ(Position().y, 320);
    EXPECT_TRUE(handler.HandleVirtualKeyDown(key(kKeyPageUp)));
    EXPECT_EQ(Position().y, 252);
    EXPECT_TRUE(handler.HandleVirtualKeyDown(key(kKeyHome)));
    EXPECT_EQ(Position().y, 0);
    EXPECT_FALSE(handler.HandleVirtualKeyDown(key(kKeyDownArrow)));
}

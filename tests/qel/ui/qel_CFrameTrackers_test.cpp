#include "qel_CFrameTrackers.h"

#include "ViewTestSupport.h"

#include "qel_CFrameView.h"
#include "qel_CMoveFrameCommand.h"
#include "qel_CResourceFile.h"
#include "qel_CUndoHistory.h"
#include "qel_CViewContext.h"
#include "qel_MFrameContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// A component's frame: its own root frame view, placed on the page's canvas; filled blue.
class CComponentFrame : public qel_CFrameView, public qel_MPlacedFrame {
public:
    CComponentFrame(qel_CHostWindow* window, const qel_CRect& rect, int32_t id)
        : qel_CFrameView(window, rect), mId(id)
    {
    }
    void Draw(qel_CCanvas& canvas) override
    {
        qel_CViewContext context(canvas, *this);
        context.DrawRect(GetLocalBounds(), 2, BluePenColors);
    }
    void GetSizeLimits(qel_CPoint& minimum, qel_CPoint& maximum) const override
    {
        minimum = qel_CPoint(10, 10);
        maximum = qel_CPoint(40, 40);
    }
    bool IsCollapsed() const override { return collapsed; }
    void Collapse() override { collapsed = true; }
    void Expand(const qel_CPoint&) override { collapsed = false; }
    int32_t GetFrameID() const override { return mId; }
    qel_CString GetDisplayName() const override { return "Graph"; }

    bool collapsed = false;

private:
    int32_t mId;
};

// The page: the window's root, which holds and draws the component frames and records
// their commands.
class CPage : public qel_CFrameView, public qel_MFrameContainer, public qel_MCommandOwner {
public:
    explicit CPage(qel_CHostWindow* window) : qel_CFrameView(window, qel_CRect(0, 0, 60, 50)) {}
    ~CPage() override { frames.clear(); }

    void DrawOverSubviews(qel_CCanvas& canvas) override
    {
        for (const auto& frame : frames) {
            frame->DrawTree(canvas);
        }
    }
    qel_CRect GetBoundsInCanvas() const override { return GetFrameInCanvas(); }
    qel_CPoint GetScrollPosition() const override { return scroll; }
    void MoveFrame(qel_CFrameView& frame, const qel_CPoint& topLeft) override { frame.SetCanvasLocation(topLeft); }
    qel_CPoint ResizeFrame(qel_CFrameView& frame, const qel_CPoint& size) override
    {
        const qel_CPoint clamped(std::clamp(size.x, 10.0, 40.0), std::clamp(size.y, 10.0, 40.0));
        frame.RequestSize(clamped);
        return clamped;
    }
    qel_CFrameView* FindFrame(int32_t id) override
    {
        for (const auto& frame : frames) {
            if (frame->GetFrameID() == id) {
                return frame.get();
            }
        }
        return nullptr;
    }
    qel_MCommandOwner* GetCommandOwner() override { return this; }
    void FrameChanged(qel_CFrameView&) override { ++changes; }
    qel_CUndoHistory& GetUndoHistory() override { return history; }

    qel_CUndoHistory history;
    std::vector<std::unique_ptr<CComponentFrame>> frames;
    qel_CPoint scroll;
    int changes = 0;
};

// Records the backing store before each mouse sample.
class CWatchingMouse : public CScriptedMouse {
public:
    CWatchingMouse(std::vector<qel_CPoint> points, CTestWindow& window)
        : CScriptedMouse(std::move(points)), mWindow(window)
    {
    }
    bool StillDown() override
    {
        pictures.push_back(Picture(mWindow.Port(), 0, 0, 60, 50));
        return CScriptedMouse::StillDown();
    }
    std::vector<std::string> pictures;

private:
    CTestWindow& mWindow;
};

constexpr std::string_view kList129[] = {
    "&Undo", "Can't &Undo", "&Redo", "Can't &Redo", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "&Undo Move <1>",
    "&Redo Move <1>", "&Undo Resize <1>", "&Redo Resize <1>",
};

class QelFrameTrackers : public ::testing::Test {
protected:
    QelFrameTrackers() : previous(qel_CResourceFile::Install(&resources))
    {
        window.position = qel_CPoint(0, 0);
        auto owned = std::make_unique<CPage>(&window);
        page = owned.get();
        window.AdoptFrameView(std::move(owned));
        page->frames.push_back(std::make_unique<CComponentFrame>(&window, qel_CRect(10, 10, 30, 25), 7));
        frame = page->frames.back().get();
        window.UpdateNow();
    }
    ~QelFrameTrackers() override { qel_CResourceFile::Install(previous); }

    std::string Shown() { return Picture(window.Port(), 0, 0, 60, 50); }
    // What a full redraw of the window shows now.
    std::string Redrawn()
    {
        page->Invalidate();
        window.UpdateNow();
        return Shown();
    }
    qel_CMouseEvent DownAt(int16_t x, int16_t y) { return qel_CMouseEvent(kEventMouseDown, MouseRecord(x, y), &window, 1); }

    const qel_SStringListTable lists[1] = {{129, kList129}};
    const qel_CResourceFile resources{lists, {}};
    const qel_CResourceFile* previous;
    CTestWindow window{60, 50};
    CPage* page = nullptr;
    CComponentFrame* frame = nullptr;
};

} // namespace

// An outline move: the outline shows while dragging, nothing of it stays, the frame lands
// on the grid, and the move undoes and redoes.
TEST_F(QelFrameTrackers, MovesAFrameWithoutTraceAndUndoably)
{
    const std::string initial = Shown();
    CTestEventServices services;
    qel_CFrameLocationTracker tracker(*page, *frame, false, false);
    CWatchingMouse mouse({{27, 23}, {33, 29}, {33, 29}}, window);
    EXPECT_TRUE(tracker.Track(DownAt(15, 15)));
    ASSERT_EQ(mouse.pictures.size(), 4u);
    EXPECT_NE(mouse.pictures[2], initial);
    // Grabbed at (5, 5): (33, 29) puts the top-left at (28, 24), snapped to (30, 25).
    EXPECT_TRUE(frame->GetFrameInCanvas().Equals(qel_CRect(30, 25, 50, 40)));
    const std::string moved = Shown();
    EXPECT_EQ(moved, Redrawn());
    EXPECT_EQ(services.cursors, (std::vector<int32_t>{139, kArrowCursor}));

    ASSERT_TRUE(page->history.CanUndo());
    qel_CString undo;
    qel_CString redo;
    page->history.GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(undo, "&Undo Move Graph");
    page->history.Undo();
    window.UpdateNow();
    EXPECT_TRUE(frame->GetFrameInCanvas().Equals(qel_CRect(10, 10, 30, 25)));
    EXPECT_EQ(Shown(), initial);
    page->history.Redo();
    window.UpdateNow();
    EXPECT_EQ(Shown(), moved);
    EXPECT_EQ(page->changes, 2);

    // Undone after the page scrolled by (0, 100): back to the same place on the page.
    page->scroll = qel_CPoint(0, 100);
    page->history.Undo();
    EXPECT_TRUE(frame->GetFrameInCanvas().Equals(qel_CRect(10, -90, 30, -75)));
}

// A collapsed frame moved and undone stays collapsed, however its size compares with
// any other frame's collapsed size: the command keeps the state itself.
TEST_F(QelFrameTrackers, UndoOfAMoveKeepsTheFrameCollapsed)
{
    frame->collapsed = true;
    qel_CFrameLocationTracker tracker(*page, *frame, false, false);
    CScriptedMouse mouse({{27, 23}, {33, 29}});
    EXPECT_TRUE(tracker.Track(DownAt(15, 15)));
    ASSERT_TRUE(page->history.CanUndo());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        page->history.Undo();
        EXPECT_TRUE(frame->GetFrameInCanvas().Equals(qel_CRect(10, 10, 30, 25)));
        EXPECT_TRUE(frame->collapsed);
        page->history.Redo();
        EXPECT_TRUE(frame->GetFrameInCanvas().Equals(qel_CRect(30, 25, 50, 40)));
        EXPECT_TRUE(frame->collapsed);
    }
}

TEST_F(QelFrameTrackers, LeavesNoOutlineWhenReleasedInPlace)
{
    const std::string initial = Shown();
    qel_CFrameLocationTracker tracker(*page, *frame, false, false);
    CScriptedMouse mouse({{17, 18}, {15, 15}});
    EXPECT_TRUE(tracker.Track(DownAt(15, 15)));
    EXPECT_EQ(Shown(), initial);
    EXPECT_FALSE(page->history.CanUndo());
    // Dragged above the page's top: it stops 5 below it.
    CScriptedMouse up({{15, -20}});
    tracker.Track(DownAt(15, 15));
    EXPECT_EQ(frame->GetFrameInCanvas().top, 5);
}

// Resizing by the bottom-right corner snaps a size of at least 48 to the grid and stays
// within the limits; reaching the minimum collapses, leaving it expands; undo restores.
TEST_F(QelFrameTrackers, ResizesAFrameWithinItsLimits)
{
    const std::string initial = Shown();
    bool moved = false;
    qel_CFrameResizeTracker corner(*page, *frame, 8, false, false);
    // (103, 77) local from the frame's top-left (10, 10).
    EXPECT_TRUE(corner.ComputeNewFrame(qel_CPoint(103, 77), moved).Equals(qel_CRect(10, 10, 50, 50)));
    EXPECT_FALSE(moved);
    // The top-left corner, dragged past the page's left edge, stops 4 inside it and keeps
    // the minimum width.
    qel_CFrameResizeTracker topLeft(*page, *frame, 2, false, false);
    EXPECT_TRUE(topLeft.ComputeNewFrame(qel_CPoint(-30, 0), moved).Equals(qel_CRect(5, 10, 30, 25)));
    EXPECT_TRUE(moved);
    EXPECT_TRUE(topLeft.ComputeNewFrame(qel_CPoint(18, 0), moved).Equals(qel_CRect(20, 10, 30, 25)));

    CScriptedMouse mouse({{22, 22}, {20, 20}});
    EXPECT_TRUE(corner.Track(DownAt(29, 24)));
    EXPECT_TRUE(frame->GetFrameInCanvas().Equals(qel_CRect(10, 10, 20, 20)));
    EXPECT_TRUE(frame->collapsed);
    EXPECT_EQ(Shown(), Redrawn());
    page->history.Undo();
    window.UpdateNow();
    EXPECT_TRUE(frame->GetFrameInCanvas().Equals(qel_CRect(10, 10, 30, 25)));
    EXPECT_EQ(Shown(), initial);
    EXPECT_FALSE(frame->collapsed);
    // Redone, the frame takes its smallest size and collapses again.
    page->history.Redo();
    EXPECT_TRUE(frame->GetFrameInCanvas().Equals(qel_CRect(10, 10, 20, 20)));
    EXPECT_TRUE(frame->collapsed);
    page->history.Undo();
    EXPECT_FALSE(frame->collapsed);
    CScriptedMouse grow({{35, 33}});
    corner.Track(DownAt(20, 20));
    EXPECT_FALSE(frame->collapsed);
}

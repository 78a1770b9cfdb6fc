#include "qel_CSplitViewTracker.h"

#include "ViewTestSupport.h"
#include "qel_CFrameView.h"
#include "qel_CStackingSuperView.h"
#include "qel_CSystemEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Photographs the backing store before each step.
class CProbeMouse : public CScriptedMouse {
public:
    CProbeMouse(std::vector<qel_CPoint> points, CTestWindow& window) : CScriptedMouse(std::move(points)), mWindow(window)
    {
    }
    bool StillDown() override
    {
        pictures.push_back(Picture(mWindow.Port(), 0, 0, 40, 30));
        return CScriptedMouse::StillDown();
    }
    std::vector<std::string> pictures;

private:
    CTestWindow& mWindow;
};

class QelSplitViewTracker : public ::testing::Test {
protected:
    QelSplitViewTracker()
    {
        window.position = qel_CPoint(0, 0);
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 40, 30)));
        view = new CPaintView(window.GetFrameView(), qel_CRect(0, 0, 40, 30), qel_FourChar("pane"),
                              qel_CColor::From8Bit(0, 0, 255));
        window.UpdateNow();
        before = Picture(window.Port(), 0, 0, 40, 30);
    }

    qel_CMouseEvent DownAt(int16_t x, int16_t y) { return qel_CMouseEvent(kEventMouseDown, MouseRecord(x, y), &window, 1); }

    // The columns of row y that differ from the untouched view.
    std::vector<int> ChangedColumns(const std::string& picture, int y) const
    {
        std::vector<int> columns;
        const size_t rowStart = size_t(y) * 41;
        for (int x = 0; x < 40; ++x)
            if (picture[rowStart + size_t(x)] != before[rowStart + size_t(x)])
                columns.push_back(x);
        return columns;
    }

    CTestWindow window{40, 30};
    CPaintView* view = nullptr;
    std::string before;
};

} // namespace

// A vertical divider limited to 10..30: dragged to 5 the line stands at 10, and the split
// point is 10; the line is gone afterwards.
TEST_F(QelSplitViewTracker, KeepsTheDividerWithinItsLimits)
{
    qel_CSplitViewTracker tracker(*view, qel_CSplitViewTracker::kMovesHorizontally);
    tracker.SetHorizontalLimits(10, 30);
    CProbeMouse mouse({{18, 12}, {5, 12}, {5, 20}}, window);
    EXPECT_TRUE(tracker.Track(DownAt(20, 12)));
    EXPECT_EQ(tracker.GetSplitPoint().x, 10);
    EXPECT_EQ(tracker.GetSplitPoint().y, 20);
    ASSERT_EQ(mouse.pictures.size(), 4u);
    // Each picture is taken before the next step: after the press nothing shows, then the
    // line at 18, then at the limit 10 while the mouse is at 5.
    EXPECT_TRUE(ChangedColumns(mouse.pictures[0], 5).empty());
    EXPECT_EQ(ChangedColumns(mouse.pictures[1], 5), (std::vector<int>{18}));
    EXPECT_EQ(ChangedColumns(mouse.pictures[2], 5), (std::vector<int>{10}));
    EXPECT_EQ(ChangedColumns(mouse.pictures[3], 25), (std::vector<int>{10}));
    EXPECT_EQ(Picture(window.Port(), 0, 0, 40, 30), before);
}

// Released at the start x, a horizontally moving divider did not move, however far the
// mouse went up or down; without limits the line follows the mouse anywhere.
TEST_F(QelSplitViewTracker, ReportsNoMoveAlongAnAxisItDoesNotTrack)
{
    qel_CSplitViewTracker tracker(*view, qel_CSplitViewTracker::kMovesHorizontally);
    CScriptedMouse mouse({{35, 12}, {20, 25}});
    EXPECT_FALSE(tracker.Track(DownAt(20, 12)));
    EXPECT_EQ(tracker.GetSplitPoint().x, 20);
    EXPECT_EQ(Picture(window.Port(), 0, 0, 40, 30), before);

    qel_CSplitViewTracker both(*view, qel_CSplitViewTracker::kMovesHorizontally | qel_CSplitViewTracker::kMovesVertically);
    CScriptedMouse again({{2, 28}});
    EXPECT_TRUE(both.Track(DownAt(20, 12)));
    EXPECT_EQ(both.GetSplitPoint().x, 2);
    EXPECT_EQ(both.GetSplitPoint().y, 28);
    // A maximum below the minimum wins.
    both.SetVerticalLimits(20, 15);
    EXPECT_EQ(both.Clamp(qel_CPoint(0, 25)).y, 15);
    EXPECT_EQ(both.Clamp(qel_CPoint(0, 0)).y, 15);
}

namespace {

class CSizedView : public qel_CView {
public:
    CSizedView(qel_CSuperView* super, const qel_CPoint& extent) : qel_CView(super, qel_CRect(0, 0, 1, 1), 0)
    {
        SetPreferredSize(extent);
    }
};

std::string Text(const qel_CRect& r)
{
    return std::to_string(int(r.left)) + "," + std::to_string(int(r.top)) + "," + std::to_string(int(r.right)) + "," +
           std::to_string(int(r.bottom));
}

} // namespace

// Top to bottom with the middle view hidden: the third sits right below the first, and
// the stack's extent is the first and third together.
TEST(QelStackingSuperView, StacksTheShownSubviews)
{
    CTestWindow window(100, 100);
    window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 100, 100)));
    auto* stack = new qel_CStackingSuperView(window.GetFrameView(), qel_CRect(0, 0, 60, 100), 0, false);
    auto* first = new CSizedView(stack, qel_CPoint(30, 20));
    auto* middle = new CSizedView(stack, qel_CPoint(50, 15));
    auto* third = new CSizedView(stack, qel_CPoint(40, 25));
    stack->BuildContents();
    EXPECT_EQ(Text(first->GetFrameInSuper()), "0,0,60,20");
    EXPECT_EQ(Text(middle->GetFrameInSuper()), "0,20,60,35");
    EXPECT_EQ(Text(third->GetFrameInSuper()), "0,35,60,60");
    EXPECT_EQ(stack->GetPreferredSize().y, 60);
    EXPECT_EQ(stack->GetPreferredSize().x, 50);

    middle->SetShown(false);
    EXPECT_EQ(Text(third->GetFrameInSuper()), "0,20,60,45");
    EXPECT_EQ(stack->GetPreferredSize().y, 45);
    EXPECT_EQ(stack->GetPreferredSize().x, 40);

    // An extent that grows pushes the views after it along.
    first->SetPreferredSize(qel_CPoint(30, 30));
    EXPECT_EQ(Text(third->GetFrameInSuper()), "0,30,60,55");
    EXPECT_EQ(first->GetBinding(), 0x35);
}

TEST(QelStackingSuperView, StacksLeftToRight)
{
    CTestWindow window(100, 100);
    window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 100, 100)));
    auto* stack = new qel_CStackingSuperView(window.GetFrameView(), qel_CRect(0, 0, 100, 40), 0, true);
    auto* a = new CSizedView(stack, qel_CPoint(30, 20));
    auto* b = new CSizedView(stack, qel_CPoint(25, 35));
    stack->BuildContents();
    EXPECT_EQ(Text(a->GetFrameInSuper()), "0,0,30,40");
    EXPECT_EQ(Text(b->GetFrameInSuper()), "30,0,55,40");
    EXPECT_EQ(stack->GetPreferredSize().x, 55);
    EXPECT_EQ(stack->GetPreferredSize().y, 35);
    stack->SetSize(qel_CPoint(100, 50));
    EXPECT_EQ(Text(b->GetFrameInSuper()), "30,0,55,50");
}

#include "qel_CTracker.h"

#include "ViewTestSupport.h"

#include "qel_CFeedbackTracker.h"
#include "qel_CFrameView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Logs its steps as "<name> begin x,y", "<name> move x,y", "<name> end x,y".
class CLogTracker : public qel_CCompoundTracker {
public:
    CLogTracker(qel_CHostWindow* window, std::vector<std::string>& log, std::string name, bool needsMovement)
        : qel_CCompoundTracker(window, needsMovement), mLog(log), mName(std::move(name))
    {
    }
    qel_CPoint OnBegin(const qel_CPoint& p) override
    {
        Note("begin", p);
        return p;
    }
    qel_CPoint OnMove(const qel_CPoint&, const qel_CPoint&, const qel_CPoint& p) override
    {
        Note("move", p);
        return p;
    }
    bool OnEnd(const qel_CPoint& s, const qel_CPoint& p) override
    {
        Note("end", p);
        return qel_CCompoundTracker::OnEnd(s, p);
    }

private:
    void Note(const char* what, const qel_CPoint& p)
    {
        mLog.push_back(mName + " " + what + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
    std::vector<std::string>& mLog;
    std::string mName;
};

qel_CMouseEvent DownAt(int16_t h, int16_t v)
{
    return qel_CMouseEvent(kEventMouseDown, MouseRecord(h, v), nullptr, 1);
}

class QelMarqueeTracker : public ::testing::Test {
protected:
    QelMarqueeTracker()
    {
        window.position = qel_CPoint(0, 0);
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 40, 30)));
        view = new CPaintView(window.GetFrameView(), qel_CRect(5, 5, 25, 20), qel_FourChar("marq"),
                              qel_CColor::From8Bit(0, 0, 255));
        window.UpdateNow();
        before = Picture(window.Port(), 0, 0, 40, 30);
    }

    qel_CMouseEvent DownInWindow(int16_t x, int16_t y)
    {
        return qel_CMouseEvent(kEventMouseDown, MouseRecord(x, y), &window, 1);
    }

    CTestWindow window{40, 30};
    CPaintView* view = nullptr;
    std::string before;
};

} // namespace

TEST(QelTracker, RunsItsStepsAndSubTrackersInOrder)
{
    std::vector<std::string> log;
    CTestWindow window(10, 10);
    CLogTracker tracker(&window, log, "main", false);
    std::unique_ptr<qel_CTracker> a = std::make_unique<CLogTracker>(&window, log, "a", false);
    std::unique_ptr<qel_CTracker> b = std::make_unique<CLogTracker>(&window, log, "b", false);
    tracker.AdoptSubTracker(a);
    tracker.AdoptSubTracker(b);
    CScriptedMouse mouse({{5, 6}, {7, 8}});
    EXPECT_TRUE(tracker.Track(DownAt(1, 2)));
    EXPECT_EQ(log, (std::vector<std::string>{"a begin 1,2", "b begin 1,2", "main begin 1,2", "a move 5,6",
                                             "b move 5,6", "main move 5,6", "a move 7,8", "b move 7,8",
                                             "main move 7,8", "a end 7,8", "b end 7,8", "main end 7,8"}));
    EXPECT_FALSE(tracker.IsTracking());
    EXPECT_FALSE(tracker.FinishTracking());

    // Released at once where it was pressed: begin and end at the start; no gesture.
    log.clear();
    CScriptedMouse still({});
    CLogTracker single(&window, log, "single", false);
    EXPECT_FALSE(single.Track(DownAt(3, 3)));
    EXPECT_EQ(log, (std::vector<std::string>{"single begin 3,3", "single end 3,3"}));
    // Needing movement, a click without movement starts nothing.
    log.clear();
    still.moves = false;
    CLogTracker threshold(&window, log, "threshold", true);
    EXPECT_FALSE(threshold.Track(DownAt(3, 3)));
    EXPECT_TRUE(log.empty());
}

// Dragged out of the view and back: the marquee is cut to the view's bounds, drawn
// inverted, and gone from the backing store when tracking ends.
TEST_F(QelMarqueeTracker, LeavesNoTraceAfterTracking)
{
    qel_CMarqueeTracker tracker(*view, false, true, true);
    struct SProbe : CScriptedMouse {
        SProbe(std::vector<qel_CPoint> points, CTestWindow& w) : CScriptedMouse(std::move(points)), window(w) {}
        bool StillDown() override
        {
            pictures.push_back(Picture(window.Port(), 0, 0, 40, 30));
            return CScriptedMouse::StillDown();
        }
        CTestWindow& window;
        std::vector<std::string> pictures;
    } mouse({{12, 10}, {39, 29}, {15, 14}, {15, 14}, {18, 16}}, window);
    EXPECT_TRUE(tracker.Track(DownInWindow(8, 8)));
    // In the view's local coordinates, from (3, 3) to (13, 11), cut at the view's edge when
    // the mouse was outside.
    EXPECT_TRUE(tracker.GetMarquee().Equals(qel_CRect(3, 3, 13, 11)));
    // While the mouse was out at (39, 29) the outline reached the view's far corner.
    ASSERT_EQ(mouse.pictures.size(), 6u);
    EXPECT_NE(mouse.pictures[2], before);
    const std::string outside = mouse.pictures[3];
    EXPECT_NE(outside.find('+'), std::string::npos);
    EXPECT_EQ(Picture(window.Port(), 0, 0, 40, 30), before);
    EXPECT_FALSE(tracker.IsFeedbackDrawn());
}

TEST_F(QelMarqueeTracker, TracksWithoutDrawingWhenFeedbackIsOff)
{
    qel_CMarqueeTracker tracker(*view, false, false, false);
    CScriptedMouse mouse({{12, 10}, {20, 18}});
    EXPECT_TRUE(tracker.Track(DownInWindow(8, 8)));
    EXPECT_TRUE(tracker.GetMarquee().Equals(qel_CRect(3, 3, 15, 13)));
    EXPECT_EQ(Picture(window.Port(), 0, 0, 40, 30), before);
    // Released where it was pressed: false.
    CScriptedMouse still({});
    EXPECT_FALSE(tracker.Track(DownInWindow(8, 8)));
}

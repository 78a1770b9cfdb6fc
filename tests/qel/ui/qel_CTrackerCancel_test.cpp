#include "qel_CTracker.h"

#include "ViewTestSupport.h"
#include "qel_CFeedbackTracker.h"
#include "qel_CFrameView.h"
#include "qel_CSystemEvent.h"
#include "qel_UClock.h"
#include "qel_UServices.h"
#include "qel_UUserCancel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class CManualClock : public qel_MClock {
public:
    double GetMilliseconds() const override { return now; }
    double now = 50000.0;

private:
    qel_StInstalled<qel_MClock> mInstalled{this};
};

// Holds the button along the points, 200 ms apart; the user presses Escape at step
// `cancelAt` (none: -1). Photographs the backing store before each step.
class CCancellingMouse : public CScriptedMouse {
public:
    CCancellingMouse(std::vector<qel_CPoint> points, CManualClock& clock, CTestWindow& window, int cancelAt)
        : CScriptedMouse(std::move(points)), mClock(clock), mWindow(window), mCancelAt(cancelAt)
    {
    }
    bool StillDown() override
    {
        pictures.push_back(Picture(mWindow.Port(), 0, 0, 40, 30));
        mClock.now += 200;
        if (mStep++ == mCancelAt)
            qel_UUserCancel::NoteUserCancel();
        return CScriptedMouse::StillDown();
    }
    std::vector<std::string> pictures;

private:
    CManualClock& mClock;
    CTestWindow& mWindow;
    int mCancelAt;
    int mStep = 0;
};

class QelTrackerCancel : public ::testing::Test {
protected:
    QelTrackerCancel()
    {
        qel_UUserCancel::ResetUserCancel();
        window.position = qel_CPoint(0, 0);
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 40, 30)));
        view = new CPaintView(window.GetFrameView(), qel_CRect(5, 5, 35, 25), qel_FourChar("marq"),
                              qel_CColor::From8Bit(0, 0, 255));
        window.UpdateNow();
        before = Picture(window.Port(), 0, 0, 40, 30);
    }
    ~QelTrackerCancel() override { qel_UUserCancel::ResetUserCancel(); }

    qel_CMouseEvent DownAt(int16_t x, int16_t y) { return qel_CMouseEvent(kEventMouseDown, MouseRecord(x, y), &window, 1); }

    CManualClock clock;
    CTestWindow window{40, 30};
    CPaintView* view = nullptr;
    std::string before;
};

} // namespace

// Escape during a drag ends it without its action: the marquee shown so far is erased,
// Track answers false and the rest of the drag is not followed.
TEST_F(QelTrackerCancel, EscapeEndsADragWithoutTrace)
{
    qel_CMarqueeTracker tracker(*view, false, false, true);
    tracker.SetCancellable(true);
    CCancellingMouse mouse({{12, 10}, {20, 18}, {25, 20}, {30, 22}}, clock, window, 2);
    EXPECT_FALSE(tracker.Track(DownAt(8, 8)));
    EXPECT_TRUE(tracker.WasCancelled());
    EXPECT_FALSE(tracker.IsTracking());
    ASSERT_EQ(mouse.pictures.size(), 3u);
    EXPECT_NE(mouse.pictures[2], before);
    EXPECT_EQ(Picture(window.Port(), 0, 0, 40, 30), before);
    EXPECT_FALSE(qel_UUserCancel::IsUserCancelNoted());
}

// A press noted before the gesture does not cancel it; a tracker that is not cancellable
// ignores Escape.
TEST_F(QelTrackerCancel, OnlyPressesDuringACancellableGestureCount)
{
    qel_UUserCancel::NoteUserCancel();
    qel_CMarqueeTracker tracker(*view, false, false, true);
    tracker.SetCancellable(true);
    CCancellingMouse mouse({{12, 10}, {20, 18}}, clock, window, -1);
    EXPECT_TRUE(tracker.Track(DownAt(8, 8)));
    EXPECT_FALSE(tracker.WasCancelled());

    qel_CMarqueeTracker plain(*view, false, false, true);
    CCancellingMouse again({{12, 10}, {20, 18}, {22, 20}}, clock, window, 0);
    EXPECT_TRUE(plain.Track(DownAt(8, 8)));
    EXPECT_FALSE(plain.WasCancelled());
    EXPECT_EQ(Picture(window.Port(), 0, 0, 40, 30), before);
}

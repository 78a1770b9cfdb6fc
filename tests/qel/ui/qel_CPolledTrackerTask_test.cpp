/*
 * Drives a polled tracker task by hand, with a clock and a mouse that move when the test says so.
 * The fixture paints a small window and keeps its picture as the baseline; each Tick advances the
 * clock and runs the idle task list once, which may step the tracker and redraw its outline.
 * Comparing later pictures with the baseline shows whether feedback is on the screen or has been
 * erased.
 */
#include "qel_CPolledTrackerTask.h"

#include "ViewTestSupport.h"
#include "qel_CFeedbackTracker.h"
#include "qel_CFrameView.h"
#include "qel_CIdleTaskList.h"
#include "qel_UClock.h"
#include "qel_UMouseSource.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class CManualClock : public qel_MClock {
public:
    double GetMilliseconds() const override { return now; }
    double now = 5000.0;

private:
    qel_StInstalled<qel_MClock> mInstalled{this};
};

// The mouse is wherever the test puts it; the button is never held.
class CPointedMouse : public qel_MMouseSource {
public:
    bool StillDown() override { return false; }
    qel_CPoint GetMouseInWindow(const qel_CHostWindow&) override { return where; }
    bool WaitMouseMoved(const qel_CPoint&) override { return false; }

    qel_CPoint where;

private:
    qel_StInstalled<qel_MMouseSource> mInstalled{this};
};

// The clock and mouse are declared before the window, so they are in place before it is built and
// outlast it.
class QelPolledTrackerTask : public ::testing::Test {
protected:
    QelPolledTrackerTask()
    {
        window.position = qel_CPoint(0, 0);
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 40, 30)));
        view = new CPaintView(window.GetFrameView(), qel_CRect(5, 5, 35, 25), qel_FourChar("page"),
                              qel_CColor::From8Bit(0, 0, 255));
        // The view has to be painted before the baseline is taken, or later pictures would differ
        // for reasons other than the tracker.
        window.UpdateNow();
        before = Screen();
    }

    std::unique_ptr<qel_CPolledTrackerTask> MakeTask()
    {
        auto tracker = std::make_unique<qel_CMarqueeTracker>(*view, false, false, true);
        return std::make_unique<qel_CPolledTrackerTask>(std::move(tracker));
    }

    void Tick(double ms)
    {
        clock.now += ms;
        qel_CIdleTaskList::Instance().RunTasks();
    }

    std::string Screen() { return Picture(window.Port(), 0, 0, 40, 30); }

    CManualClock clock;
    CPointedMouse mouse;
    CTestWindow window{40, 30};
    CPaintView* view = nullptr;
    std::string before;
};

} // namespace

// The timer steps the tracker at most every 4 ticks; the outline follows the mouse, and
// cancelling the task erases it.
TEST_F(QelPolledTrackerTask, StepsOnTheTimerAndErasesWhenFinished)
{
    auto task = MakeTask();
    // The list gets a raw pointer and the test keeps ownership, so the task is taken off the list
    // before it is deleted.
    qel_CIdleTaskList::Instance().AddTask(task.get());
    mouse.where = qel_CPoint(10, 10);
    // No time has passed, yet the first step runs: a fresh task is due at once.
    Tick(0);
    EXPECT_EQ(task->GetSteps(), 1);
    EXPECT_TRUE(task->GetTracker().IsTracking());
    mouse.where = qel_CPoint(20, 18);
    // 30 ms later the next step is not due; 70 ms after the first it is.
    Tick(30);
    EXPECT_EQ(task->GetSteps(), 1);
    Tick(40);
    EXPECT_EQ(task->GetSteps(), 2);
    const std::string during = Screen();
    EXPECT_NE(during, before);
    EXPECT_NE(during.find('+'), std::string::npos);

    EXPECT_TRUE(task->Cancel());
    EXPECT_FALSE(task->GetTracker().IsTracking());
    EXPECT_EQ(Screen(), before);
    qel_CIdleTaskList::Instance().RemoveTask(task.get());
}

// Deleting the task while it tracks erases the feedback too.
TEST_F(QelPolledTrackerTask, ErasesTheFeedbackWhenDeletedWhileTracking)
{
    auto task = MakeTask();
    qel_CIdleTaskList::Instance().AddTask(task.get());
    mouse.where = qel_CPoint(10, 10);
    Tick(0);
    mouse.where = qel_CPoint(30, 20);
    // Exactly one interval makes the second step due, so the outline is showing when the task is
    // deleted.
    Tick(qel_CPolledTrackerTask::kStepIntervalMs);
    EXPECT_NE(Screen(), before);
    qel_CIdleTaskList::Instance().RemoveTask(task.get());
    task.reset();
    EXPECT_EQ(Screen(), before);
}

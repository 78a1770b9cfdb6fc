#include "qel_CAnimationController.h"
#include "qel_CCanvas.h"
#include "qel_CIdleTaskList.h"
#include "qel_IconTestSupport.h"
#include "qel_StandardColors.h"
#include "qel_UClock.h"
#include "qel_UServices.h"
#include "qel_MemoryDrawingTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A clock the test sets, installed for the object's lifetime.
class CFakeClock : public qel_MClock {
public:
    CFakeClock() = default;
    CFakeClock(const CFakeClock&) = delete;
    CFakeClock& operator=(const CFakeClock&) = delete;

    double GetMilliseconds() const override { return now; }

    double now = 1000.0;

private:
    qel_StInstalled<qel_MClock> mInstalled{this};
};

// A window whose backing store is an image port painted with a pattern.
class CFakeWindow : public qel_MPlatformWindow {
public:
    CFakeWindow() : port(80, 40)
    {
        for (int v = 0; v < 40; ++v) {
            for (int h = 0; h < 80; ++h) {
                port.SetPixel(h, v, qel_CColor::From8Bit(static_cast<uint8_t>(h * 3), static_cast<uint8_t>(v * 6), 90));
            }
        }
        original = std::make_unique<CMemoryDrawingPort>(80, 40);
        original->CopyBits(port, port.GetBounds(), port.GetBounds(), 0);
    }

    qel_CGraphicsPort& GetWindowPort() override { return port; }
    bool Unchanged() const { return SamePixels(port, *original); }

    CMemoryDrawingPort port;
    std::unique_ptr<CMemoryDrawingPort> original;
};

class QelIconAnimation : public CDrawingTest {
protected:
    // An 16-pixel icon.
    qel_CIcon mIcon = qel_CIcon::FromPlatformIcon(std::make_shared<CSolidIcon>(0xFFFFFFFFu), 1, kIconSizeSmall);
    CFakeClock mClock;
    CFakeWindow mWindow;

    // The window shows the icon exactly on rect: white there, the pattern elsewhere.
    ::testing::AssertionResult ShowsIconAt(const qel_CRect& rect)
    {
        const qel_SPixelRect r = rect.ToMacRect();
        for (int v = 0; v < 40; ++v) {
            for (int h = 0; h < 80; ++h) {
                const bool inside = h >= r.left && h < r.right && v >= r.top && v < r.bottom;
                const qel_CColor expected = inside ? StdWhiteColor : mWindow.original->GetPixel(h, v);
                if (!(mWindow.port.GetPixel(h, v) == expected)) {
                    return ::testing::AssertionFailure() << "pixel (" << h << ", " << v << ")";
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
};

} // namespace

// Frames are at least the interval apart; a pass asked for sooner does nothing and
// returns at once.
TEST_F(QelIconAnimation, ControllerPacesItsFramesWithoutWaiting)
{
    qel_CAnimationController controller;
    auto* flight = new qel_CIconAnimationTask(mWindow, {0, 0}, {60, 0}, 20, mIcon);
    qel_CTask* adopted = flight;
    controller.AdoptTask(adopted);
    struct SRow {
        double at;
        int32_t framesAfter;
    };
    const SRow rows[] = {{1000, 1}, {1005, 1}, {1019.9, 1}, {1020, 2}, {1025, 2}, {1050, 3}, {1069, 3}, {1070, 4}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.at);
        mClock.now = row.at;
        controller.RunTasks();
        EXPECT_EQ(flight->GetFramesShown(), row.framesAfter);
    }
    controller.ResetPacing();
    EXPECT_TRUE(controller.IsFrameDue());
    controller.RunTasks();
    EXPECT_EQ(flight->GetFramesShown(), 5);
}

// Each frame shows the icon at start + (end - start) k / N with the window otherwise as
// it was; after N frames the task has finished and the window is as before.
TEST_F(QelIconAnimation, FlightShowsEachFrameAndLeavesTheWindowAsItWas)
{
    qel_CIconAnimationTask flight(mWindow, {0, 4}, {60, 20}, 20, mIcon);
    for (int32_t k = 0; k < 19; ++k) {
        SCOPED_TRACE(k);
        flight.RunIfDue();
        ASSERT_TRUE(ShowsIconAt(flight.GetFrameRect(k)));
        EXPECT_TRUE(flight.IsRunning());
    }
    EXPECT_TRUE(flight.GetFrameRect(10).Equals(qel_CRect(30, 12, 46, 28)));
    flight.RunIfDue();
    EXPECT_EQ(flight.GetFramesShown(), 20);
    EXPECT_EQ(flight.GetStatus(), qel_CTask::kFinished);
    EXPECT_TRUE(mWindow.Unchanged());
    flight.RunIfDue();
    EXPECT_EQ(flight.GetFramesShown(), 20) << "a finished flight does nothing";
}

TEST_F(QelIconAnimation, CancellingErasesTheIconWhereItWas)
{
    qel_CIconAnimationTask flight(mWindow, {0, 0}, {40, 0}, 10, mIcon);
    for (int i = 0; i < 4; ++i) {
        flight.RunIfDue();
    }
    ASSERT_TRUE(ShowsIconAt(qel_CRect(12, 0, 28, 16)));
    EXPECT_TRUE(flight.Cancel());
    EXPECT_EQ(flight.GetStatus(), qel_CTask::kCancelled);
    EXPECT_TRUE(mWindow.Unchanged());

    qel_CIconAnimationTask unseen(mWindow, {0, 0}, {40, 0}, 10, mIcon);
    EXPECT_TRUE(unseen.Cancel());
    EXPECT_TRUE(mWindow.Unchanged());
}

// The first frame launches an icon, the next follows 16 frames later; stopping cancels
// the flights and launches nothing, and after a restart the first frame launches again.
TEST_F(QelIconAnimation, StreamLaunchesEverySixteenFrames)
{
    qel_CIconStreamController stream;
    stream.SetIcon(mIcon);
    stream.SetStart(0, 10);
    stream.SetEnd(60, 10);
    stream.RunTasks();
    EXPECT_EQ(stream.CountTasks(), 0) << "no window, no flight";
    stream.SetWindow(&mWindow);
    std::vector<int> launches;
    int tasks = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        mClock.now += 20;
        stream.RunTasks();
        if (stream.CountTasks() > tasks) {
            launches.push_back(frame);
        }
        tasks = stream.CountTasks();
    }
    EXPECT_EQ(launches, (std::vector<int>{1, 17, 33}));

    stream.Stop();
    EXPECT_EQ(stream.CountTasks(), 0);
    EXPECT_TRUE(mWindow.Unchanged());
    for (int frame = 0; frame < 20; ++frame) {
        mClock.now += 20;
        stream.RunTasks();
    }
    EXPECT_EQ(stream.CountTasks(), 0);

    stream.Restart();
    mClock.now += 20;
    stream.RunTasks();
    EXPECT_EQ(stream.CountTasks(), 1);
    stream.Stop();
}

// Driven from the idle-task list: each idle pass asks for a frame, and frames keep their
// pace however often the list runs.
TEST_F(QelIconAnimation, IdleTaskListDrivesTheController)
{
    qel_CIdleTaskList& idle = qel_CIdleTaskList::Instance();
    const int before = idle.CountTasks();
    auto stream = std::make_unique<qel_CIconStreamController>();
    stream->SetIcon(mIcon);
    stream->SetWindow(&mWindow);
    stream->SetEnd(60, 0);
    stream->RunOnIdle();
    stream->RunOnIdle();
    EXPECT_EQ(idle.CountTasks(), before + 1);
    EXPECT_TRUE(stream->IsRunningOnIdle());

    idle.RunTasks();
    ASSERT_EQ(stream->CountTasks(), 1);
    for (int pass = 0; pass < 8; ++pass) {
        mClock.now += 5;
        idle.RunTasks();
    }
    // The first pass launched the flight; 40 ms of passes every 5 ms gave two frames, the
    // second 3 pixels on.
    EXPECT_TRUE(ShowsIconAt(qel_CRect(3, 0, 19, 16)));

    stream->StopRunningOnIdle();
    idle.RunTasks();
    EXPECT_EQ(idle.CountTasks(), before);
    mClock.now += 100;
    idle.RunTasks();
    EXPECT_TRUE(ShowsIconAt(qel_CRect(3, 0, 19, 16))) << "off the idle list, nothing moves";

    stream->RunOnIdle();
    stream.reset();
    idle.RunTasks();
    EXPECT_EQ(idle.CountTasks(), before) << "a destroyed controller leaves the idle list";
}

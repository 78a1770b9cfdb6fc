#include "qel_USplash.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_UClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CFakeClock : public qel_MClock {
public:
    double GetMilliseconds() const override { return milliseconds; }
    // Moves the clock half way into a tick (1/60 s).
    void SetTicks(double ticks) { milliseconds = (ticks + 0.5) * 1000.0 / 60.0; }
    double milliseconds = 0;
};

// A splash window covering a screen rectangle; closing it logs its name and takes it off
// the screen (a second close is a fault the log shows).
class CFakeSplash : public qel_USplash::MSplashWindow {
public:
    CFakeSplash(std::string name, std::vector<std::string>& log, double left = 100, double top = 100)
        : mName(std::move(name)), mLog(log), mLeft(left), mTop(top)
    {
        qel_USplash::AddSplashWindow(*this);
    }
    ~CFakeSplash() override { qel_USplash::RemoveSplashWindow(*this); }

    bool ContainsGlobalPoint(const qel_CPoint& p) const override
    {
        return p.x >= mLeft && p.x < mLeft + 500 && p.y >= mTop && p.y < mTop + 334;
    }
    void CloseWindow() override
    {
        mLog.push_back(mName);
        if (failClose)
            throw qel_XPlatformError(-1, "the window system refused");
    }

    bool failClose = false;

private:
    std::string mName;
    std::vector<std::string>& mLog;
    double mLeft;
    double mTop;
};

class QelSplashTerminator : public ::testing::Test {
protected:
    QelSplashTerminator() { mPrevious = qel_MClock::Install(&clock); }
    ~QelSplashTerminator() override
    {
        qel_USplash::CloseSplashWindows();
        qel_MClock::Install(mPrevious);
    }

    CFakeClock clock;
    std::vector<std::string> closed;

private:
    qel_MClock* mPrevious = nullptr;
};

using EEvent = qel_CSplashTerminator::EEvent;
using Strings = std::vector<std::string>;

} // namespace

// What takes the splash down: each row is a duration, a series of events (with the tick
// count each arrives at) and whether each one goes on to the dispatcher; the splash is
// down exactly from the row's closing step on (-1: never).
TEST_F(QelSplashTerminator, ClosesOnAClickAKeyOrTheDeadline)
{
    struct SStep {
        EEvent kind;
        double ticks;
        qel_CPoint where;
        bool goesOn;
    };
    struct SRow {
        const char* name;
        int32_t duration;
        std::vector<SStep> steps;
        int closingStep;
    };
    const qel_CPoint inside(300, 200), outside(20, 20);
    const SRow rows[] = {
        // 1000 ms is 60 ticks after the start at tick 1000.
        {"no timeout", 0, {{EEvent::kOther, 1000, {}, true}, {EEvent::kOther, 9e6, {}, true}}, -1},
        {"negative duration", -5, {{EEvent::kOther, 9e6, {}, true}}, -1},
        {"a tick before the deadline",
         1000,
         {{EEvent::kOther, 1059, {}, true}, {EEvent::kOther, 1060, {}, true}},
         1},
        {"long past the deadline", 1000, {{EEvent::kOther, 5000, {}, true}}, 0},
        {"a key at once", 0, {{EEvent::kKeyDown, 1000, {}, true}}, 0},
        {"a click inside goes on, the next event closes",
         0,
         {{EEvent::kMouseDown, 1000, inside, true}, {EEvent::kOther, 1000, {}, true}},
         1},
        {"a click outside is swallowed, the next event closes",
         0,
         {{EEvent::kMouseDown, 1000, outside, false}, {EEvent::kOther, 1000, {}, true}},
         1},
        {"a second click before anything else is swallowed too",
         0,
         {{EEvent::kMouseDown, 1000, outside, false}, {EEvent::kMouseDown, 1000, outside, false},
          {EEvent::kOther, 1000, {}, true}},
         2},
        {"after closing every event goes on",
         0,
         {{EEvent::kKeyDown, 1000, {}, true}, {EEvent::kMouseDown, 1000, outside, true}},
         0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        closed.clear();
        CFakeSplash splash("splash", closed);
        clock.SetTicks(1000);
        qel_CSplashTerminator terminator(row.duration);
        for (size_t i = 0; i < row.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const SStep& step = row.steps[i];
            clock.SetTicks(step.ticks);
            EXPECT_EQ(terminator.SeeEvent(step.kind, step.where), step.goesOn);
            const bool down = row.closingStep >= 0 && static_cast<int>(i) >= row.closingStep;
            EXPECT_EQ(terminator.IsFinished(), down);
            EXPECT_EQ(qel_USplash::CountSplashWindows(), down ? 0u : 1u);
        }
        // Closed once, however many events followed.
        EXPECT_EQ(closed.size(), row.closingStep >= 0 ? 1u : 0u);
    }
}

// The tick count wraps at 2^31; a deadline past the wrap is still ahead until it is reached.
TEST_F(QelSplashTerminator, FindsTheDeadlineAcrossTheTickWrap)
{
    CFakeSplash splash("splash", closed);
    clock.SetTicks(2147483647.0 - 10);
    qel_CSplashTerminator terminator(1000);
    EXPECT_EQ(terminator.GetDeadline(), 49);
    clock.SetTicks(2147483647.0 + 1 + 48);
    terminator.SeeEvent(EEvent::kOther);
    EXPECT_FALSE(terminator.IsFinished());
    clock.SetTicks(2147483647.0 + 1 + 49);
    terminator.SeeEvent(EEvent::kOther);
    EXPECT_TRUE(terminator.IsFinished());
}

// Only the first splash window lets a click through; windows close last opened first.
TEST_F(QelSplashTerminator, PassesClicksToTheFirstWindowAndClosesTheLastFirst)
{
    CFakeSplash first("first", closed, 100, 100);
    CFakeSplash second("second", closed, 700, 100);
    qel_CSplashTerminator terminator(0);
    EXPECT_FALSE(terminator.SeeEvent(EEvent::kMouseDown, qel_CPoint(800, 200)));
    EXPECT_TRUE(terminator.IsDismissed());
    terminator.SeeEvent(EEvent::kOther);
    EXPECT_EQ(closed, (Strings{"second", "first"}));
}

// A splash taken down by other means (before an error report) leaves nothing to dismiss:
// the next click goes on and the terminator is done.
TEST_F(QelSplashTerminator, FinishesWithoutSwallowingOnceTheSplashIsGone)
{
    CFakeSplash splash("splash", closed);
    qel_CSplashTerminator terminator(20000);
    qel_USplash::CloseSplashWindows();
    EXPECT_TRUE(terminator.SeeEvent(EEvent::kMouseDown, qel_CPoint(20, 20)));
    EXPECT_TRUE(terminator.IsFinished());
    EXPECT_EQ(closed, (Strings{"splash"}));
}

// The terminator's destructor takes down what is still up; a window that fails to close
// stops it there without an error, and the windows opened before stay listed.
TEST_F(QelSplashTerminator, ClosesWhatIsLeftWhenDeletedAndStopsAtAFailure)
{
    CFakeSplash first("first", closed);
    CFakeSplash second("second", closed);
    CFakeSplash third("third", closed);
    second.failClose = true;
    {
        qel_CSplashTerminator terminator(0);
    }
    EXPECT_EQ(closed, (Strings{"third", "second"}));
    EXPECT_EQ(qel_USplash::CountSplashWindows(), 1u);
    EXPECT_EQ(qel_USplash::GetFirstSplashWindow(), &first);

    // Called directly, the failure passes on.
    CFakeSplash fourth("fourth", closed);
    fourth.failClose = true;
    closed.clear();
    QEL_EXPECT_THROW_MSG(qel_USplash::CloseSplashWindows(), qel_XPlatformError, "the window system refused");
    EXPECT_EQ(closed, (Strings{"fourth"}));
    EXPECT_EQ(qel_USplash::CountSplashWindows(), 1u);
    qel_USplash::CloseSplashWindows();
    EXPECT_EQ(qel_USplash::CountSplashWindows(), 0u);
}

#include "qel_CClockThread.h"

#include "qel_CWorkingThread.h"
#include "qel_ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

// Periods are kept in whole milliseconds of an unsigned 32-bit range: each side of the
// range, truncation, and a NaN.
TEST(QelClockThread, ClampsPeriodToUnsigned32BitMilliseconds)
{
    struct SRow {
        const char* name;
        double period;
        uint32_t expected;
    };
    const SRow rows[] = {
        {"above range", 4294967296.5, 4294967295u},
        {"top of range", 4294967295.0, 4294967295u},
        {"negative", -3, 0},
        {"fraction truncated", 10.9, 10},
        {"zero", 0, 0},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 0},
    };
    qel_CWorkingThread worker;
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CClockThread clock(worker, row.period);
        EXPECT_EQ(clock.GetPeriod(), row.expected);
        qel_CClockThread changed(worker, 5);
        changed.SetPeriod(row.period);
        EXPECT_EQ(changed.GetPeriod(), row.expected);
    }
    EXPECT_FALSE(worker.HasThread());
}

namespace {

// Records each status it is given, as "remaining/missed".
class CStatusRecorder : public qel_CClockThread::CStatusTask {
public:
    void SetParameter(const qel_CClockThread::SClockStatus& status) override { mStatus = status; }
    void Run() override
    {
        trace += std::to_string(mStatus.remaining) + "/" + std::to_string(mStatus.missed) + " ";
        ticks.Add();
    }

    std::string trace;
    CEventCounter ticks;

private:
    qel_CClockThread::SClockStatus mStatus;
};

} // namespace

// Each tick runs the task and then the status task, which learns how many ticks remain.
TEST(QelClockThread, PerformsTaskAndStatusTaskForTheRepeatCount)
{
    qel_CWorkingThread worker;
    std::string trace;
    CStatusRecorder status;
    CFunctionTask first([&] { trace += 'a'; });
    {
        qel_CClockThread clock(worker, 0);
        clock.SetStatusTask(&status);
        clock.Start(&first, 3);
        status.ticks.WaitFor(3);
        // Destroying the clock joins its thread: no tick can follow.
    }
    worker.PerformSync(nullptr);
    EXPECT_EQ(trace, "aaa");
    EXPECT_EQ(status.trace, "2/0 1/0 0/0 ");
}

// The schedule of a tick: the periods missed and the next due time stay on the grid of
// the time the tick was due, however late it was performed. Rows: on time, late within
// one period, late by exactly one period, by more than two, the example of a tick due at
// 100 and performed at 250, a zero period, a huge lateness.
TEST(QelClockThread, PlansTicksOnTheGridOfTheirDueTime)
{
    struct SRow {
        const char* name;
        double due;
        double now;
        uint32_t period;
        int32_t missed;
        double next;
    };
    const SRow rows[] = {
        {"on time", 1000, 1000, 100, 0, 1100},
        {"a little late", 1000, 1099.5, 100, 0, 1100},
        {"one period late", 1000, 1100, 100, 1, 1200},
        {"over two periods late", 1000, 1250, 100, 2, 1300},
        {"second of three delayed", 100, 250, 100, 1, 300},
        {"zero period", 1000, 1234, 0, 0, 1234},
        {"missed clamped", 0, 1e300, 1, 2147483647, 1e300},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CClockThread::STickPlan plan = qel_CClockThread::PlanTick(row.due, row.now, row.period);
        EXPECT_EQ(plan.missed, row.missed);
        EXPECT_DOUBLE_EQ(plan.nextDueMs, row.next);
    }
}

TEST(QelClockThread, NonPositiveRepeatCountNeverTicks)
{
    qel_CWorkingThread worker;
    CEventCounter ticks;
    CFunctionTask task([&] { ticks.Add(); });
    qel_CClockThread clock(worker, 0);
    clock.Start(&task, 0);
    clock.Start(&task, 1);
    ticks.WaitFor(1);
    clock.Start(&task, -4);
    clock.Start(&task, 2);
    ticks.WaitFor(3);
    clock.Stop();
    worker.PerformSync(nullptr);
    EXPECT_FALSE(clock.IsRunning());
    EXPECT_EQ(ticks.Count(), 3);
}

// A task performed by the clock may stop and restart that clock from the working thread;
// the clock must not hold its lock while the working thread runs the task.
TEST(QelClockThread, TaskMayStopAndRestartItsOwnClock)
{
    qel_CWorkingThread worker;
    CEventCounter ticks;
    qel_CClockThread* clockSeen = nullptr;
    CFunctionTask task([&] {
        ticks.Add();
        if (ticks.Count() == 3)
            clockSeen->Stop();
        if (ticks.Count() == 4)
            clockSeen->SetPeriod(0);
    });
    auto clock = std::make_unique<qel_CClockThread>(worker, 0);
    clockSeen = clock.get();
    clock->Start(&task, qel_CClockThread::kRepeatForever);
    ticks.WaitFor(3);
    worker.PerformSync(nullptr);
    EXPECT_EQ(ticks.Count(), 3);

    clock->Start(&task, 2);
    ticks.WaitFor(5);
    clock.reset();
    EXPECT_EQ(ticks.Count(), 5);
}

TEST(QelClockThread, WaitsForTheRestOfThePeriod)
{
    qel_CWorkingThread worker;
    CEventCounter ticks;
    CFunctionTask task([&] { ticks.Add(); });
    qel_CClockThread clock(worker, 1e9);
    clock.Start(&task, qel_CClockThread::kRepeatForever);
    // The first tick is due at once; the next one not for a million seconds.
    ticks.WaitFor(1);
    // A new period starts the grid anew: the next tick is due at once.
    clock.SetPeriod(2e9);
    ticks.WaitFor(2);
    worker.PerformSync(nullptr);
    EXPECT_TRUE(clock.IsRunning());
    EXPECT_EQ(ticks.Count(), 2);
}

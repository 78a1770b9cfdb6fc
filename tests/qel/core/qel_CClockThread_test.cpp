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

TEST(QelClockThread, PerformsTaskAndSecondTaskForTheRepeatCount)
{
    qel_CWorkingThread worker;
    std::string trace;
    CEventCounter ticks;
    CFunctionTask first([&] { trace += 'a'; });
    CFunctionTask second([&] {
        trace += 'b';
        ticks.Add();
    });
    {
        qel_CClockThread clock(worker, 0);
        clock.SetSecondTask(&second);
        clock.Start(&first, 3);
        ticks.WaitFor(3);
        // Destroying the clock joins its thread: no tick can follow.
    }
    worker.PerformSync(nullptr);
    EXPECT_EQ(trace, "ababab");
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

// qel_CClockThread: a thread that performs a task on a working thread at a fixed period.
#pragma once

#include "qel_LThreadTask.h"

#include <cstdint>
#include <memory>

class qel_CThreadTask;
class qel_CWorkingThread;

// The core of a clock thread: while running, it performs its task (and then the status
// task, if any) synchronously on a working thread once per period, so that a tick waits
// until the working thread has run it. Ticks keep to a grid of whole periods from the
// first tick; a tick that comes late is performed once and the periods it missed are
// skipped, counted as missed and taken off the repeat count. The thread is started by
// the first Start.
//
// The working thread is borrowed and must outlive the clock; the tasks are borrowed and
// must stay alive as long as the clock. Any thread may call the operations, including
// the tasks themselves on the working thread: the clock never holds its lock while it
// waits for the working thread.
class qel_CClockThread {
public:
    static constexpr int32_t kRepeatForever = 2147483647;

    // What the status task is given on each tick: the ticks still allowed after this one
    // (the count before the tick, less the missed ticks, less one) and the ticks skipped
    // since the previous one because the clock fell behind. Without end, remaining counts
    // down from kRepeatForever all the same.
    struct SClockStatus {
        int32_t remaining = 0;
        int32_t missed = 0;
    };
    using CStatusTask = qel_LMutableThreadTask<SClockStatus>;

    // The schedule of one tick that was due at dueMs and is performed at nowMs (not
    // before dueMs): the whole periods that passed unserved, and when the next tick is
    // due, on the grid of dueMs. With a period of 0 nothing is missed and the next tick is
    // due at once. missed is clamped to the 32-bit range.
    struct STickPlan {
        int32_t missed = 0;
        double nextDueMs = 0;
    };
    static STickPlan PlanTick(double dueMs, double nowMs, uint32_t periodMs);

    // The period is stored in whole milliseconds: below 0 (and NaN) becomes 0, above
    // 4294967295 becomes 4294967295, others are truncated.
    qel_CClockThread(qel_CWorkingThread& worker, double periodMs);
    // Stops and joins the thread, after the tick in progress (if any) has been performed.
    // Never throws.
    ~qel_CClockThread();

    qel_CClockThread(const qel_CClockThread&) = delete;
    qel_CClockThread& operator=(const qel_CClockThread&) = delete;

    // Starts ticking with the task (null performs nothing but still paces the status
    // task) for repeatCount ticks, kRepeatForever for no end; a count of 0 or less ticks
    // never. The first tick is due at once. Restarts a clock that is running.
    void Start(qel_CThreadTask* task, int32_t repeatCount);
    // Stops ticking; a tick in progress is completed.
    void Stop();
    // Changes the period (clamped as at construction); when it differs, the grid starts
    // anew and the next tick is due at once.
    void SetPeriod(double periodMs);
    // The task performed right after the task of each tick, handed the tick's status
    // first; null for none.
    void SetStatusTask(CStatusTask* task);

    uint32_t GetPeriod() const;
    bool IsRunning() const;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

#include "qel_CClockThread.h"

#include "qel_CWorkingThread.h"
#include "qel_UClock.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

uint32_t ClampPeriod(double periodMs)
{
    if (!(periodMs > 0))
        return 0;
    if (periodMs >= 4294967295.0)
        return 4294967295u;
    return static_cast<uint32_t>(periodMs);
}

} // namespace

qel_CClockThread::STickPlan qel_CClockThread::PlanTick(double dueMs, double nowMs, uint32_t periodMs)
{
    STickPlan plan;
    if (periodMs == 0 || !(nowMs > dueMs)) {
        plan.nextDueMs = periodMs == 0 ? nowMs : dueMs + periodMs;
        return plan;
    }
    // Move to the first grid point after the time the tick was due; the grid points passed
    // on the way are the missed ticks.
    const double skipped = std::floor((nowMs - dueMs) / periodMs);
    plan.missed = skipped >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(skipped);
    plan.nextDueMs = dueMs + (skipped + 1) * periodMs;
    return plan;
}

struct qel_CClockThread::SImpl {
    explicit SImpl(qel_CWorkingThread& w, double periodMs) : worker(w), period(ClampPeriod(periodMs)) {}

    std::thread thread;
    qel_CWorkingThread& worker;

    // Guards everything below.
    mutable std::mutex lock;
    std::condition_variable condition;
    qel_CThreadTask* task = nullptr;
    CStatusTask* statusTask = nullptr;
    uint32_t period;
    int32_t repeatCount = 0;
    bool stop = false;
    bool running = false;
    double reference = -1;
    // Counts the restarts and period changes, so that a tick which was being performed
    // while one happened does not advance the new schedule.
    uint64_t generation = 0;

    void Loop()
    {
        std::unique_lock guard(lock);
        for (;;) {
            if (stop)
                return;
            if (running && repeatCount != kRepeatForever && repeatCount <= 0)
                running = false;
            if (!running) {
                condition.wait(guard);
                continue;
            }
            const double now = qel_UClock::GetSystemMilliseconds();
            if (reference < 0)
                reference = now;
            if (now < reference) {
                condition.wait_for(guard, std::chrono::duration<double, std::milli>(reference - now));
                continue;
            }

            const STickPlan plan = PlanTick(reference, now, period);
            // The missed ticks count against the repeat count, so that a run of a given
            // count covers the same time however far the clock fell behind.
            const int64_t used = static_cast<int64_t>(plan.missed) + 1;
            SClockStatus status;
            status.remaining = static_cast<int32_t>(std::max<int64_t>(repeatCount - used, INT32_MIN));
            status.missed = plan.missed;
            qel_CThreadTask* const first = task;
            CStatusTask* const report = statusTask;
            if (report != nullptr)
                report->SetParameter(status);
            const uint64_t tickGeneration = generation;
            // The working thread's tasks may call back into this clock, so the lock is
            // released while they run.
            guard.unlock();
            bool performed = true;
            try {
                worker.PerformSync(first);
                if (report != nullptr)
                    worker.PerformSync(report);
            } catch (...) {
                // The working thread is shutting down: nothing more can be performed.
                performed = false;
            }
            guard.lock();

            if (!performed)
                running = false;
            if (tickGeneration != generation)
                continue;
            reference = plan.nextDueMs;
            if (repeatCount != kRepeatForever) {
                if (repeatCount > used) {
                    repeatCount -= static_cast<int32_t>(used);
                } else {
                    repeatCount = 0;
                    running = false;
                }
            }
        }
    }
};

qel_CClockThread::qel_CClockThread(qel_CWorkingThread& worker, double periodMs)
    : mImpl(std::make_unique<SImpl>(worker, periodMs))
{
}

qel_CClockThread::~qel_CClockThread()
{
    {
        std::lock_guard guard(mImpl->lock);
        mImpl->stop = true;
        mImpl->condition.notify_all();
    }
    if (mImpl->thread.joinable() && mImpl->thread.get_id() != std::this_thread::get_id())
        mImpl->thread.join();
}

void qel_CClockThread::Start(qel_CThreadTask* task, int32_t repeatCount)
{
    std::lock_guard guard(mImpl->lock);
    mImpl->task = task;
    mImpl->repeatCount = repeatCount;
    mImpl->reference = -1;
    ++mImpl->generation;
    if (!mImpl->thread.joinable())
        mImpl->thread = std::thread([impl = mImpl.get()] { impl->Loop(); });
    mImpl->running = true;
    mImpl->condition.notify_all();
}

void qel_CClockThread::Stop()
{
    std::lock_guard guard(mImpl->lock);
    mImpl->running = false;
}

void qel_CClockThread::SetPeriod(double periodMs)
{
    const uint32_t period = ClampPeriod(periodMs);
    std::lock_guard guard(mImpl->lock);
    if (period == mImpl->period)
        return;
    mImpl->period = period;
    mImpl->reference = -1;
    ++mImpl->generation;
    mImpl->condition.notify_all();
}

void qel_CClockThread::SetStatusTask(CStatusTask* task)
{
    std::lock_guard guard(mImpl->lock);
    mImpl->statusTask = task;
}

uint32_t qel_CClockThread::GetPeriod() const
{
    std::lock_guard guard(mImpl->lock);
    return mImpl->period;
}

bool qel_CClockThread::IsRunning() const
{
    std::lock_guard guard(mImpl->lock);
    return mImpl->running;
}

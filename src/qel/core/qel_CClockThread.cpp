#include "qel_CClockThread.h"

#include "qel_CWorkingThread.h"
#include "qel_UClock.h"

#include <chrono>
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

struct qel_CClockThread::SImpl {
    explicit SImpl(qel_CWorkingThread& w, double periodMs) : worker(w), period(ClampPeriod(periodMs)) {}

    std::thread thread;
    qel_CWorkingThread& worker;

    // Guards everything below.
    mutable std::mutex lock;
    std::condition_variable condition;
    qel_CThreadTask* task = nullptr;
    qel_CThreadTask* secondTask = nullptr;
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

            qel_CThreadTask* const first = task;
            qel_CThreadTask* const second = secondTask;
            const uint64_t tickGeneration = generation;
            // The working thread's tasks may call back into this clock, so the lock is
            // released while they run.
            guard.unlock();
            bool performed = true;
            try {
                worker.PerformSync(first);
                if (second != nullptr)
                    worker.PerformSync(second);
            } catch (...) {
                // The working thread is shutting down: nothing more can be performed.
                performed = false;
            }
            guard.lock();

            if (!performed)
                running = false;
            if (tickGeneration != generation)
                continue;
            // Move to the first grid point after the time the tick was due, counting the
            // periods that were missed.
            if (period > 0)
                reference += (std::floor((now - reference) / period) + 1) * period;
            else
                reference = now;
            if (repeatCount != kRepeatForever && --repeatCount <= 0)
                running = false;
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

void qel_CClockThread::SetSecondTask(qel_CThreadTask* task)
{
    std::lock_guard guard(mImpl->lock);
    mImpl->secondTask = task;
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

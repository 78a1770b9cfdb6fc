// Helpers for the tests of the thread cores: a task made of a function, a counter that a
// test can wait on, and a deferred-call waker standing in for the platform's.
#pragma once

#include "qel_CThreadTask.h"
#include "qel_UDeferredCalls.h"
#include "qel_UServices.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

// Counts events from any thread; WaitFor blocks until the count reaches a number.
class CEventCounter {
public:
    void Add()
    {
        std::lock_guard lock(mLock);
        ++mCount;
        mCondition.notify_all();
    }
    int Count() const
    {
        std::lock_guard lock(mLock);
        return mCount;
    }
    void WaitFor(int count)
    {
        std::unique_lock lock(mLock);
        mCondition.wait(lock, [&] { return mCount >= count; });
    }

private:
    mutable std::mutex mLock;
    std::condition_variable mCondition;
    int mCount = 0;
};

// A task that runs a function; counts its destruction when given a counter.
class CFunctionTask : public qel_CThreadTask {
public:
    explicit CFunctionTask(std::function<void()> run, std::atomic<int>* destroyed = nullptr)
        : mRun(std::move(run)), mDestroyed(destroyed)
    {
    }
    ~CFunctionTask() override
    {
        if (mDestroyed != nullptr)
            ++*mDestroyed;
    }
    void Run() override { mRun(); }

private:
    std::function<void()> mRun;
    std::atomic<int>* mDestroyed;
};

// Installed for its lifetime in place of the platform's waker; counts the wake-ups. The
// test runs the deferred calls itself. Calls left queued by an earlier test are run
// first, so that each test starts from an empty queue.
class CCountingWaker : public qel_MDeferredCallWaker {
public:
    CCountingWaker() { RunDeferredCallbacks(); }
    CCountingWaker(const CCountingWaker&) = delete;
    CCountingWaker& operator=(const CCountingWaker&) = delete;

    void WakeMainThread() override { wakes.Add(); }

    CEventCounter wakes;

private:
    qel_StInstalled<qel_MDeferredCallWaker> mInstalled{this};
};

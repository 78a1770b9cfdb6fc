// Helpers for the tests of the thread cores: a task made of a function, and a counter
// that a test can wait on.
#pragma once

#include "qel_CThreadTask.h"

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

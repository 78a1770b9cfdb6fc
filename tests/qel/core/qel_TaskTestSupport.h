// Helpers for the tests of tasks and task lists: a clock the test sets, and a task whose
// step is a function.
#pragma once

#include "qel_CTask.h"
#include "qel_UClock.h"
#include "qel_UServices.h"

#include <functional>
#include <utility>

// Installed for its lifetime in place of the system clock.
class CFakeClock : public qel_MClock {
public:
    explicit CFakeClock(double now = 0) : mNow(now) {}
    CFakeClock(const CFakeClock&) = delete;
    CFakeClock& operator=(const CFakeClock&) = delete;

    double GetMilliseconds() const override { return mNow; }
    void Set(double now) { mNow = now; }
    void Advance(double ms) { mNow += ms; }

private:
    double mNow;
    qel_StInstalled<qel_MClock> mInstalled{this};
};

// Counts its steps, runs an optional function on each, and can be made cancellable;
// records its OnFinished calls and, through a flag, its deletion.
class CStepTask : public qel_CTask {
public:
    explicit CStepTask(double interval = 0, bool fixedRate = false, bool* deleted = nullptr)
        : qel_CTask(interval, fixedRate), mDeleted(deleted)
    {
    }
    ~CStepTask() override
    {
        if (mDeleted != nullptr)
            *mDeleted = true;
    }

    bool CanCancel() const override { return cancellable; }
    void Step() override
    {
        ++steps;
        if (onStep)
            onStep();
    }
    void OnFinished() override
    {
        ++finished;
        if (onFinished)
            onFinished();
    }
    using qel_CTask::SetMeasureFromStepEnd;

    int steps = 0;
    int finished = 0;
    bool cancellable = false;
    std::function<void()> onStep;
    std::function<void()> onFinished;

private:
    bool* mDeleted;
};

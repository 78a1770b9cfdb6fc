// qel_CTask: work done a little at a time from the main thread by a task list.
#pragma once

#include <cstdint>

// A task does one unit of work per Step and is stepped by a qel_CTaskList when it is due.
// It is running (status kRunning) from construction until Complete or Cancel; leaving
// that state happens once and calls OnFinished once. Times are milliseconds from
// qel_UClock::GetMilliseconds. Main thread only.
class qel_CTask {
public:
    static constexpr int32_t kRunning = -1;
    static constexpr int32_t kFinished = 0;
    static constexpr int32_t kFailed = 1;
    static constexpr int32_t kCancelled = 2;

    // The task is due at once. With fixedRate, its runs keep to a grid of intervals
    // from the first run; otherwise each next run is an interval after the last started.
    qel_CTask(double interval, bool fixedRate);
    virtual ~qel_CTask() = default;

    qel_CTask(const qel_CTask&) = delete;
    qel_CTask& operator=(const qel_CTask&) = delete;

    // Whether Cancel may stop the task from outside; false unless overridden.
    virtual bool CanCancel() const;
    // Steps the task, without regard to time, until it finishes; returns its status at
    // once when it has already finished. An exception from Step passes on.
    virtual int32_t WaitResult();
    // The interval to use for a requested one; the base keeps the request.
    virtual double NextInterval(double requested);
    // One unit of work; may call Complete.
    virtual void Step() = 0;
    // Called once, when the task leaves the running state.
    virtual void OnFinished();

    // Sets the interval through NextInterval and makes the task due at once.
    void SetInterval(double interval);
    // Stores the result as the status; the first time, calls OnFinished. On a task that
    // has finished already it only overwrites the result.
    void Complete(int32_t result);
    // Cancels a running task whose CanCancel is true (status kCancelled, OnFinished
    // called) and returns true; otherwise returns false and changes nothing.
    bool Cancel();
    // Steps the task when its next run time has come, and schedules the next run before
    // stepping. An exception from Step passes on.
    void RunIfDue();

    int32_t GetStatus() const { return mStatus; }
    bool IsRunning() const { return mStatus == kRunning; }
    bool IsInStep() const { return mInStep; }
    bool IsInFinish() const { return mInFinish; }
    double GetInterval() const { return mInterval; }
    // -1 until the first run is scheduled.
    double GetNextRunTime() const { return mNextRunTime; }

protected:
    // Measures the next run from the end of the step rather than from its start.
    void SetMeasureFromStepEnd(bool measure) { mMeasureFromStepEnd = measure; }

private:
    void StepGuarded();
    void Finish();

    int32_t mStatus = kRunning;
    bool mInStep = false;
    bool mInFinish = false;
    double mInterval;
    double mNextRunTime = -1;
    bool mFixedRate;
    bool mMeasureFromStepEnd = false;
};

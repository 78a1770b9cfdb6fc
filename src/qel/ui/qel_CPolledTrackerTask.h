// qel_CPolledTrackerTask: drives a tracker in polled mode from the idle task list, for
// tracking that follows the mouse without a mouse-down (the tool shelf's outline).
#pragma once

#include "qel_CTask.h"

#include <memory>

class qel_CTracker;

// An idle task (add it to qel_CIdleTaskList::Instance) that makes one polled step of its
// tracker (TrackStep) at most every kStepIntervalMs, on the main thread's timer. A step
// that answers false (tracking could not begin or ended) completes the task. Finishing
// the task, or deleting it while the tracker still tracks, runs FinishTracking, so that
// the tracker's feedback is erased. Owns the tracker. Main thread only.
class qel_CPolledTrackerTask : public qel_CTask {
public:
    // 4 ticks of 1/60 s.
    static constexpr double kStepIntervalMs = 4 * 1000.0 / 60.0;

    explicit qel_CPolledTrackerTask(std::unique_ptr<qel_CTracker> tracker);
    ~qel_CPolledTrackerTask() override;

    bool CanCancel() const override { return true; }
    void Step() override;
    void OnFinished() override;

    qel_CTracker& GetTracker() const { return *mTracker; }
    int32_t GetSteps() const { return mSteps; }

private:
    void Finish();

    std::unique_ptr<qel_CTracker> mTracker;
    int32_t mSteps = 0;
};

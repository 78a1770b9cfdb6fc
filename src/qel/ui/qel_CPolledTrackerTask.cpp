#include "qel_CPolledTrackerTask.h"

#include "qel_CTracker.h"

qel_CPolledTrackerTask::qel_CPolledTrackerTask(std::unique_ptr<qel_CTracker> tracker)
    : qel_CTask(kStepIntervalMs, false), mTracker(std::move(tracker))
{
}

qel_CPolledTrackerTask::~qel_CPolledTrackerTask()
{
    // A destructor must not throw: feedback that cannot be erased now is left to the next
    // update of the window.
    try {
        Finish();
    } catch (...) {
    }
}

void qel_CPolledTrackerTask::Step()
{
    ++mSteps;
    if (!mTracker->TrackStep())
        Complete(kFinished);
}

void qel_CPolledTrackerTask::OnFinished()
{
    Finish();
}

void qel_CPolledTrackerTask::Finish()
{
    if (mTracker && mTracker->IsTracking())
        mTracker->FinishTracking();
}

#include "qel_CTask.h"

#include "qel_CFlagScope.h"
#include "qel_UClock.h"

#include <cmath>

// The base's NextInterval applies here: a derived override cannot run during construction.
qel_CTask::qel_CTask(double interval, bool fixedRate) : mInterval(interval), mFixedRate(fixedRate) {}

bool qel_CTask::CanCancel() const
{
    return false;
}

int32_t qel_CTask::WaitResult()
{
    while (mStatus == kRunning)
        StepGuarded();
    return mStatus;
}

double qel_CTask::NextInterval(double requested)
{
    return requested;
}

void qel_CTask::OnFinished() {}

void qel_CTask::SetInterval(double interval)
{
    mInterval = NextInterval(interval);
    mNextRunTime = -1;
}

void qel_CTask::Complete(int32_t result)
{
    const bool wasRunning = mStatus == kRunning;
    mStatus = result;
    if (wasRunning)
        Finish();
}

bool qel_CTask::Cancel()
{
    if (mStatus != kRunning || !CanCancel())
        return false;
    mStatus = kCancelled;
    Finish();
    return true;
}

void qel_CTask::RunIfDue()
{
    const double now = qel_UClock::GetMilliseconds();
    if (mNextRunTime > now)
        return;
    if (mNextRunTime < 0)
        mNextRunTime = now;
    if (!mFixedRate) {
        mNextRunTime = now + mInterval;
    } else if (mInterval > 0 && now > mNextRunTime + mInterval) {
        // After a stall of several intervals, land on the last grid point not after now:
        // the task runs on this pass, is due again on the next one and then keeps to its
        // grid.
        mNextRunTime += (std::floor((now - (mNextRunTime + mInterval)) / mInterval) + 1) * mInterval;
    } else {
        mNextRunTime += mInterval;
    }
    StepGuarded();
    if (mMeasureFromStepEnd)
        mNextRunTime = qel_UClock::GetMilliseconds() + mInterval;
}

void qel_CTask::StepGuarded()
{
    qel_CFlagScope inStep(mInStep);
    Step();
}

void qel_CTask::Finish()
{
    qel_CFlagScope inFinish(mInFinish);
    OnFinished();
}

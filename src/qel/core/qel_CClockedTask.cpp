/*
 * Drives one borrowed task from a clock that posts to a private worker.
 */
#include "qel_CClockedTask.h"

#include "qel_CClockThread.h"
#include "qel_CWorkingThread.h"

qel_CClockedTask::qel_CClockedTask(qel_CThreadTask& task, double periodMs)
    : mTask(task),
      mWorker(std::make_unique<qel_CWorkingThread>()),
      mClock(std::make_unique<qel_CClockThread>(*mWorker, periodMs))
{
}

qel_CClockedTask::~qel_CClockedTask()
{
    // Joining the clock may wait on a PerformSync that still needs the worker.
    mClock.reset();
    mWorker.reset();
}

void qel_CClockedTask::Start(int32_t repeatCount)
{
    mClock->Start(&mTask, repeatCount);
}

#include "qel_CRepeatingTask.h"

#include "qel_ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands in for the platform's waker: counts the wake-ups a test can wait for.
class CCountingWaker : public qel_MMainThreadWaker {
public:
    CCountingWaker() : mPrevious(qel_CRepeatingTask::InstallWaker(this)) {}
    ~CCountingWaker() override { qel_CRepeatingTask::InstallWaker(mPrevious); }
    void WakeMainThread() override { wakes.Add(); }

    CEventCounter wakes;

private:
    qel_MMainThreadWaker* mPrevious;
};

void CountCall(void* userData)
{
    ++*static_cast<int*>(userData);
}

} // namespace

TEST(QelRepeatingTask, DrainCallsTheCallbackOncePerPendingWakeUp)
{
    CCountingWaker waker;
    int calls = 0;
    qel_CRepeatingTask task(&CountCall, &calls, 0);
    EXPECT_EQ(task.GetPeriod(), 0u);
    qel_CRepeatingTask::DrainPending();
    EXPECT_EQ(calls, 0);
    task.Start(1);
    waker.wakes.WaitFor(1);
    qel_CRepeatingTask::DrainPending();
    qel_CRepeatingTask::DrainPending();
    EXPECT_EQ(calls, 1);
    task.Start(1);
    waker.wakes.WaitFor(2);
    qel_CRepeatingTask::DrainPending();
    EXPECT_EQ(calls, 2);
}

// Ticks that come while a wake-up is pending are merged into it: a clock ticking without
// pause wakes the main thread once per drain.
TEST(QelRepeatingTask, MergesTicksWhileAWakeUpIsPending)
{
    CCountingWaker waker;
    int calls = 0;
    auto task = std::make_unique<qel_CRepeatingTask>(&CountCall, &calls, 0);
    task->Start(qel_CRepeatingTask::kRepeatForever);
    waker.wakes.WaitFor(1);
    qel_CRepeatingTask::DrainPending();
    waker.wakes.WaitFor(2);
    task.reset();
    EXPECT_EQ(waker.wakes.Count(), 2);
    EXPECT_EQ(calls, 1);
    // A deleted task's wake-up is dropped.
    qel_CRepeatingTask::DrainPending();
    EXPECT_EQ(calls, 1);
}

TEST(QelRepeatingTask, CallbackMayDeleteItsOwnTask)
{
    CCountingWaker waker;
    struct SState {
        std::unique_ptr<qel_CRepeatingTask> task;
        int calls = 0;
    } state;
    state.task = std::make_unique<qel_CRepeatingTask>(
        [](void* data) {
            auto* s = static_cast<SState*>(data);
            ++s->calls;
            s->task.reset();
        },
        &state, 0);
    state.task->Start(1);
    waker.wakes.WaitFor(1);
    qel_CRepeatingTask::DrainPending();
    EXPECT_EQ(state.calls, 1);
    EXPECT_EQ(state.task, nullptr);
}

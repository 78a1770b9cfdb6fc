#include "qel_CRepeatingTask.h"

#include "qel_ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

void CountCall(void* userData)
{
    ++*static_cast<int*>(userData);
}

} // namespace

// A tick reaches the main thread as one deferred call, which runs the callback there.
TEST(QelRepeatingTask, DeferredCallRunsTheCallbackOncePerTick)
{
    CCountingWaker waker;
    int calls = 0;
    qel_CRepeatingTask task(&CountCall, &calls, 0);
    EXPECT_EQ(task.GetPeriod(), 0u);
    RunDeferredCallbacks();
    EXPECT_EQ(calls, 0);
    task.Start(1);
    waker.wakes.WaitFor(1);
    EXPECT_EQ(RunDeferredCallbacks(), 1u);
    RunDeferredCallbacks();
    EXPECT_EQ(calls, 1);
    task.Start(1);
    waker.wakes.WaitFor(2);
    RunDeferredCallbacks();
    EXPECT_EQ(calls, 2);
}

// Ticks that come while a callback is pending add nothing: a clock ticking without pause,
// on a main thread that does not get round to it, still means one callback per run.
TEST(QelRepeatingTask, MergesTicksWhileACallbackIsPending)
{
    CCountingWaker waker;
    int calls = 0;
    auto task = std::make_unique<qel_CRepeatingTask>(&CountCall, &calls, 0);
    task->Start();
    waker.wakes.WaitFor(1);
    EXPECT_EQ(CountDeferredCallbacks(), 1u);
    RunDeferredCallbacks();
    EXPECT_EQ(calls, 1);
    waker.wakes.WaitFor(2);
    task.reset();
    EXPECT_EQ(waker.wakes.Count(), 2);
    // A deleted task's pending callback is dropped.
    RunDeferredCallbacks();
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
    RunDeferredCallbacks();
    EXPECT_EQ(state.calls, 1);
    EXPECT_EQ(state.task, nullptr);
}

#include "qel_CIdleTaskList.h"

#include "qel_CRepeatingTask.h"
#include "qel_TaskTestSupport.h"
#include "qel_ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs the process's idle list on a fake clock; the last pass counts as ended at 1000.
// The list is the process's own: other code may have left tasks of its own in it (the
// sound module adopts its reaper on the first sound played), so counts are taken against
// what the list held when the test began. Takes the tasks a test gave the list out again.
class QelIdleTaskList : public ::testing::Test {
protected:
    QelIdleTaskList() : mTasksBefore(list.CountTasks()) { qel_CIdleTaskList::ResetIdleClock(); }
    ~QelIdleTaskList() override
    {
        for (qel_CTask* task : mGiven)
            list.RemoveTask(task);
        EXPECT_EQ(list.CountTasks(), mTasksBefore) << "the test left entries in the list";
    }

    void Give(qel_CTask& task)
    {
        list.AddTask(&task);
        mGiven.push_back(&task);
    }
    // The entries the test's own tasks account for.
    int CountOwnEntries() const { return list.CountTasks() - mTasksBefore; }

    CFakeClock clock{1000};
    qel_CIdleTaskList& list = qel_CIdleTaskList::Instance();

private:
    const int mTasksBefore;
    std::vector<qel_CTask*> mGiven;
};

} // namespace

// Ticks within a millisecond of the end of the last pass run no pass; the gate is measured
// from the end of the pass, after the steps' own time.
TEST_F(QelIdleTaskList, RunsNoPassWithinAMillisecondOfTheLast)
{
    CStepTask task(0);
    task.onStep = [&] { clock.Advance(5); };
    Give(task);
    struct SRow {
        double now;
        int steps;
    };
    const SRow rows[] = {
        {1000.5, 0},  // 0.5 ms after the reset
        {1001, 1},    // a full millisecond: a pass, ending at 1006
        {1006.9, 1},
        {1007, 2},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.now);
        clock.Set(row.now);
        qel_CIdleTaskList::OnIdleTick(nullptr);
        EXPECT_EQ(task.steps, row.steps);
    }
    EXPECT_TRUE(list.HasTasks());
}

TEST_F(QelIdleTaskList, ResetIdleClockHoldsTheNextPassBack)
{
    CStepTask task(0);
    Give(task);
    clock.Set(2000);
    qel_CIdleTaskList::ResetIdleClock();
    clock.Set(2000.99);
    qel_CIdleTaskList::OnIdleTick(nullptr);
    EXPECT_EQ(task.steps, 0);
    clock.Set(2001);
    qel_CIdleTaskList::OnIdleTick(nullptr);
    EXPECT_EQ(task.steps, 1);
}

// Once started, the list's repeating task wakes the main thread every 10 ms; running the
// deferred call runs a pass. Nothing stops the repeating task again, and its wake-ups would
// reach the deferred calls of every test after this one, so the start runs in a process of
// its own (the thread-safe style starts the test program afresh for it).
TEST_F(QelIdleTaskList, StartWakesTheMainThreadToRunAPass)
{
    EXPECT_EQ(list.GetRepeatingTask().GetPeriod(), 10u);
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CCountingWaker waker;
            CStepTask task(0);
            Give(task);
            clock.Set(1010);
            list.Start();
            waker.wakes.WaitFor(1);
            RunDeferredCallbacks();
            list.RemoveTask(&task);
            std::exit(task.steps == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// The example of a fixed-rate task of interval 100 whose run was due at 1100 and which is
// only reached at 1450: it runs, is due again at once, and then keeps to its grid.
TEST_F(QelIdleTaskList, FixedRateTaskKeepsItsGridAfterAStall)
{
    CStepTask task(100, true);
    Give(task);
    clock.Set(1001);
    qel_CIdleTaskList::OnIdleTick(nullptr);
    ASSERT_EQ(task.GetNextRunTime(), 1101);
    struct SRow {
        double now;
        int steps;
        double next;
    };
    const SRow rows[] = {
        {1451, 2, 1401},
        {1452, 3, 1501},
        {1500, 3, 1501},
        {1501, 4, 1601},
        {1620, 5, 1701},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.now);
        clock.Set(row.now);
        qel_CIdleTaskList::OnIdleTick(nullptr);
        EXPECT_EQ(task.steps, row.steps);
        EXPECT_EQ(task.GetNextRunTime(), row.next);
    }
}

// During a pass a task cancels a second task and removes a third; the cancelled one is
// dropped at the end of the pass, the removed one is never stepped.
TEST_F(QelIdleTaskList, TaskCancelledOrRemovedDuringAPass)
{
    CStepTask first(0), cancelled(0), removed(0), last(0);
    cancelled.cancellable = true;
    first.onStep = [&] {
        EXPECT_TRUE(cancelled.Cancel());
        list.RemoveTask(&removed);
    };
    Give(first);
    Give(cancelled);
    Give(removed);
    Give(last);
    clock.Set(1001);
    qel_CIdleTaskList::OnIdleTick(nullptr);
    EXPECT_EQ(cancelled.steps, 0);
    EXPECT_EQ(cancelled.finished, 1);
    EXPECT_EQ(removed.steps, 0);
    EXPECT_EQ(last.steps, 1);
    EXPECT_FALSE(list.ContainsTask(&cancelled));
    EXPECT_FALSE(list.ContainsTask(&removed));
    EXPECT_TRUE(list.ContainsTask(&first));
    EXPECT_TRUE(list.ContainsTask(&last));
    EXPECT_EQ(CountOwnEntries(), 2);
}

TEST_F(QelIdleTaskList, CancelAllDuringAPassWaitsForItsEnd)
{
    CStepTask first(0), second(0), stubborn(0);
    first.cancellable = true;
    second.cancellable = true;
    first.onStep = [&] { list.CancelAll(); };
    Give(first);
    Give(second);
    Give(stubborn);
    clock.Set(1001);
    qel_CIdleTaskList::OnIdleTick(nullptr);
    EXPECT_EQ(second.steps, 1);
    EXPECT_EQ(stubborn.steps, 1);
    EXPECT_EQ(first.GetStatus(), qel_CTask::kCancelled);
    EXPECT_EQ(second.GetStatus(), qel_CTask::kCancelled);
    EXPECT_TRUE(stubborn.IsRunning());
    EXPECT_TRUE(list.ContainsTask(&stubborn));
    EXPECT_EQ(CountOwnEntries(), 1);
}

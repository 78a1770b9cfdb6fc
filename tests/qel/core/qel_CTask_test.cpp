/*
 * Checks when qel_CTask runs its step, how it finishes and how exceptions leave it. CStepTask
 * counts steps and finishes and can call a function from within either. The scheduling tests set a
 * CFakeClock by hand, call RunIfDue and read GetNextRunTime, where -1 means due at once, so every
 * due time is an exact number.
 */
#include "qel_CTask.h"

#include "qel_ExpectThrow.h"
#include "qel_TaskTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(QelTask, NewTaskIsDueAtOnceAndThenAfterItsInterval)
{
    CFakeClock clock(1000);
    CStepTask task(50);
    EXPECT_EQ(task.GetNextRunTime(), -1);
    task.RunIfDue();
    EXPECT_EQ(task.steps, 1);
    EXPECT_EQ(task.GetNextRunTime(), 1050);
    // Just short of the due time 1050, so this call must not step.
    clock.Set(1049.9);
    task.RunIfDue();
    EXPECT_EQ(task.steps, 1);
    // A late run schedules the next one an interval after this run, not after the last.
    clock.Set(1070);
    task.RunIfDue();
    EXPECT_EQ(task.steps, 2);
    EXPECT_EQ(task.GetNextRunTime(), 1120);
    task.SetInterval(500);
    // A new interval drops the pending time 1120 and makes the task due at once; the run at 1070
    // then gives 1070 + 500 = 1570.
    EXPECT_EQ(task.GetNextRunTime(), -1);
    task.RunIfDue();
    EXPECT_EQ(task.steps, 3);
    EXPECT_EQ(task.GetNextRunTime(), 1570);
}

TEST(QelTask, ZeroIntervalRunsEveryTime)
{
    CFakeClock clock(5);
    CStepTask task(0);
    for (int i = 0; i < 3; ++i)
        task.RunIfDue();
    EXPECT_EQ(task.steps, 3);
}

// After a stall a fixed-rate task steps once, is due again at once, then keeps its grid.
TEST(QelTask, FixedRateCatchesUpOnceAfterAStall)
{
    CFakeClock clock(0);
    CStepTask task(100, true);
    task.RunIfDue();
    EXPECT_EQ(task.GetNextRunTime(), 100);
    clock.Set(350);
    struct SRow {
        double now;
        int steps;
        double next;
    };
    // The rows share one task, so their order matters: each starts from the due time the row
    // before left. The run at 0 made 100 due. At 530 the task due at 500 moves on to 600, where
    // counting from the run would give 630.
    const SRow rows[] = {
        {350, 2, 300},  // stalled: lands on the last grid point not after now
        {350, 3, 400},  // due again on the following pass
        {399, 3, 400},
        {400, 4, 500},
        {530, 5, 600},  // a little late: the grid holds
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.now);
        clock.Set(row.now);
        task.RunIfDue();
        EXPECT_EQ(task.steps, row.steps);
        EXPECT_EQ(task.GetNextRunTime(), row.next);
    }
}

TEST(QelTask, MeasureFromStepEndSchedulesAfterTheStepReturns)
{
    CFakeClock clock(1000);
    CStepTask task(100);
    task.SetMeasureFromStepEnd(true);
    // The step itself takes 30, so the next run is due at 1000 + 30 + 100 = 1130; measured from
    // the step's start it would be 1100.
    task.onStep = [&] { clock.Advance(30); };
    task.RunIfDue();
    EXPECT_EQ(task.GetNextRunTime(), 1130);
}

TEST(QelTask, StepExceptionRestoresInStepAndPassesOn)
{
    CFakeClock clock(0);
    CStepTask task(10);
    task.onStep = [&] {
        EXPECT_TRUE(task.IsInStep());
        throw std::runtime_error("step failed");
    };
    QEL_EXPECT_THROW_MSG(task.RunIfDue(), std::runtime_error, "step failed");
    EXPECT_FALSE(task.IsInStep());
    QEL_EXPECT_THROW_MSG(task.WaitResult(), std::runtime_error, "step failed");
    EXPECT_FALSE(task.IsInStep());
}

TEST(QelTask, CompleteAndCancelFinishOnce)
{
    CStepTask plain;
    EXPECT_FALSE(plain.Cancel());
    EXPECT_TRUE(plain.IsRunning());
    plain.onFinished = [&] { EXPECT_TRUE(plain.IsInFinish()); };
    plain.Complete(qel_CTask::kFailed);
    EXPECT_FALSE(plain.IsInFinish());
    // A second Complete still replaces the status, but the finish handler does not run again.
    plain.Complete(7);
    EXPECT_EQ(plain.GetStatus(), 7);
    EXPECT_EQ(plain.finished, 1);

    CStepTask cancellable;
    cancellable.cancellable = true;
    EXPECT_TRUE(cancellable.Cancel());
    EXPECT_EQ(cancellable.GetStatus(), qel_CTask::kCancelled);
    EXPECT_FALSE(cancellable.Cancel());
    EXPECT_EQ(cancellable.finished, 1);
}

TEST(QelTask, WaitResultStepsUntilFinished)
{
    // The huge interval shows that WaitResult does not wait for due times between its steps.
    CStepTask task(1e9);
    task.onStep = [&] {
        if (task.steps == 4)
            task.Complete(qel_CTask::kFinished);
    };
    EXPECT_EQ(task.WaitResult(), qel_CTask::kFinished);
    EXPECT_EQ(task.steps, 4);
    // Already finished, so the stored status comes back without a fifth step.
    EXPECT_EQ(task.WaitResult(), qel_CTask::kFinished);
    EXPECT_EQ(task.steps, 4);
}

#include "qel_CTaskList.h"

#include "qel_TaskTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

class QelTaskList : public ::testing::Test {
protected:
    CFakeClock clock{100};
    qel_CTaskList list;
};

} // namespace

TEST_F(QelTaskList, EmptyListPassesDoNothing)
{
    list.RunTasks();
    list.RunUntilEmpty();
    list.CancelAll();
    EXPECT_EQ(list.CountTasks(), 0);
    EXPECT_FALSE(list.IsRunning());
}

TEST_F(QelTaskList, StepsDueTasksInOrderIncludingOnesAppendedDuringThePass)
{
    std::string trace;
    CStepTask a(0), late(0), b(1000);
    a.onStep = [&] {
        trace += 'a';
        if (a.steps == 1)
            list.AddTask(&late);
    };
    late.onStep = [&] { trace += 'l'; };
    b.onStep = [&] { trace += 'b'; };
    list.AddTask(&a);
    list.AddTask(&b);
    list.RunTasks();
    list.RunTasks();
    EXPECT_EQ(trace, "ablal");
    EXPECT_EQ(list.CountTasks(), 3);
}

TEST_F(QelTaskList, FinishedTasksAreDroppedInTheSamePassAndAdoptedOnesDeleted)
{
    bool adoptedDeleted = false;
    qel_CTask* adopted = new CStepTask(0, false, &adoptedDeleted);
    auto* adoptedView = static_cast<CStepTask*>(adopted);
    adoptedView->onStep = [adoptedView] { adoptedView->Complete(qel_CTask::kFinished); };
    CStepTask given(0);
    given.onStep = [&] { given.Complete(qel_CTask::kFailed); };
    CStepTask staying(0);
    list.AdoptTask(adopted);
    EXPECT_EQ(adopted, nullptr);
    list.AddTask(&given);
    list.AddTask(&staying);
    list.RunTasks();
    EXPECT_TRUE(adoptedDeleted);
    EXPECT_FALSE(list.ContainsTask(&given));
    EXPECT_EQ(given.finished, 1);
    EXPECT_EQ(list.CountTasks(), 1);
    EXPECT_TRUE(list.ContainsTask(&staying));
}

TEST_F(QelTaskList, FailingStepIsDroppedAndThePassGoesOn)
{
    CStepTask failing(0), after(0);
    failing.onStep = [] { throw std::runtime_error("step failed"); };
    list.AddTask(&failing);
    list.AddTask(&after);
    list.RunTasks();
    EXPECT_EQ(after.steps, 1);
    EXPECT_TRUE(list.ContainsTask(&failing));
    EXPECT_FALSE(failing.IsInStep());
    EXPECT_FALSE(list.IsRunning());
}

// A task may take another task out of the list while a pass runs: the removed task is
// not stepped, not deleted although adopted, and the pass still reaches the entries after.
TEST_F(QelTaskList, StepMayRemoveAnotherTask)
{
    bool removedDeleted = false;
    qel_CTask* owned = new CStepTask(0, false, &removedDeleted);
    std::unique_ptr<CStepTask> removed(static_cast<CStepTask*>(owned));
    CStepTask remover(0), last(0);
    remover.onStep = [&] { list.RemoveTask(removed.get()); };
    list.AddTask(&remover);
    list.AdoptTask(owned);
    list.AddTask(&last);
    list.RunTasks();
    EXPECT_EQ(removed->steps, 0);
    EXPECT_EQ(last.steps, 1);
    EXPECT_FALSE(removedDeleted);
    EXPECT_FALSE(list.ContainsTask(removed.get()));
    EXPECT_EQ(list.CountTasks(), 2);
}

TEST_F(QelTaskList, StepMayRemoveItself)
{
    CStepTask remover(0), last(0);
    remover.onStep = [&] { list.RemoveTask(&remover); };
    list.AddTask(&remover);
    list.AddTask(&last);
    list.RunTasks();
    EXPECT_EQ(last.steps, 1);
    EXPECT_FALSE(list.ContainsTask(&remover));
    EXPECT_EQ(list.CountTasks(), 1);
    list.RunTasks();
    EXPECT_EQ(remover.steps, 1);
}

TEST_F(QelTaskList, RemoveTaskOfAnAdoptedTaskLeavesItAlive)
{
    bool deleted = false;
    qel_CTask* task = new CStepTask(0, false, &deleted);
    qel_CTask* const kept = task;
    list.AdoptTask(task);
    list.RemoveTask(kept);
    list.RemoveTask(kept);
    EXPECT_EQ(list.CountTasks(), 0);
    EXPECT_FALSE(deleted);
    delete kept;
}

TEST_F(QelTaskList, CancelAllCancelsWhatItCanAndDropsIt)
{
    bool cancellableDeleted = false;
    qel_CTask* owned = new CStepTask(0, false, &cancellableDeleted);
    static_cast<CStepTask*>(owned)->cancellable = true;
    CStepTask stubborn(0);
    list.AdoptTask(owned);
    list.AddTask(&stubborn);
    list.CancelAll();
    EXPECT_TRUE(cancellableDeleted);
    EXPECT_EQ(list.CountTasks(), 1);
    EXPECT_TRUE(stubborn.IsRunning());
}

// CancelAll from inside a step waits for the pass to end: the tasks after the caller are
// still stepped once, then everything cancellable is cancelled.
TEST_F(QelTaskList, CancelAllDuringAPassTakesEffectWhenThePassEnds)
{
    CStepTask caller(0), later(0);
    caller.cancellable = true;
    later.cancellable = true;
    caller.onStep = [&] {
        list.CancelAll();
        EXPECT_TRUE(caller.IsRunning());
    };
    list.AddTask(&caller);
    list.AddTask(&later);
    list.RunTasks();
    EXPECT_EQ(later.steps, 1);
    EXPECT_EQ(caller.GetStatus(), qel_CTask::kCancelled);
    EXPECT_EQ(later.GetStatus(), qel_CTask::kCancelled);
    EXPECT_EQ(list.CountTasks(), 0);
}

// A step that runs the list again (a nested event loop) is not stepped again, and its task
// keeps its entry until the step has returned, even when it has finished meanwhile.
TEST_F(QelTaskList, NestedPassSkipsTheTaskInStep)
{
    bool outerDeleted = false;
    qel_CTask* owned = new CStepTask(0, false, &outerDeleted);
    auto* outer = static_cast<CStepTask*>(owned);
    CStepTask other(0);
    int outerSteps = 0;
    outer->onStep = [&] {
        ++outerSteps;
        outer->Complete(qel_CTask::kFinished);
        list.RunTasks();
        EXPECT_FALSE(outerDeleted);
        EXPECT_TRUE(list.IsRunning());
    };
    list.AdoptTask(owned);
    list.AddTask(&other);
    list.RunTasks();
    EXPECT_EQ(outerSteps, 1);
    EXPECT_TRUE(outerDeleted);
    EXPECT_EQ(other.steps, 2);
    EXPECT_EQ(list.CountTasks(), 1);
}

TEST_F(QelTaskList, RunUntilEmptyStepsUntilEveryTaskFinished)
{
    CStepTask a(0), b(0);
    a.onStep = [&] {
        if (a.steps == 2)
            a.Complete(qel_CTask::kFinished);
    };
    b.onStep = [&] {
        if (b.steps == 5)
            b.Complete(qel_CTask::kFinished);
    };
    list.AddTask(&a);
    list.AddTask(&b);
    list.RunUntilEmpty();
    EXPECT_EQ(a.steps, 2);
    EXPECT_EQ(b.steps, 5);
    EXPECT_EQ(list.CountTasks(), 0);
}

TEST_F(QelTaskList, DestructorDeletesAdoptedTasksOnly)
{
    bool adoptedDeleted = false;
    bool givenDeleted = false;
    auto given = std::make_unique<CStepTask>(0, false, &givenDeleted);
    {
        qel_CTaskList local;
        qel_CTask* adopted = new CStepTask(0, false, &adoptedDeleted);
        local.AdoptTask(adopted);
        local.AddTask(given.get());
    }
    EXPECT_TRUE(adoptedDeleted);
    EXPECT_FALSE(givenDeleted);
}

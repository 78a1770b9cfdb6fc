// qel_CClockedTask: a task with a working thread and a clock thread of its own.
#pragma once

#include <cstdint>
#include <memory>

class qel_CClockThread;
class qel_CThreadTask;
class qel_CWorkingThread;

// Runs one task once per period on a working thread that only it uses. The task is
// borrowed and must outlive the clocked task; the threads are owned. Nothing runs, and no
// thread exists, until Start. Create, start and delete on one thread (the main thread in
// the program), never from the task itself.
class qel_CClockedTask {
public:
    static constexpr int32_t kRepeatForever = 2147483647;

    // The period is clamped as a clock thread's is.
    qel_CClockedTask(qel_CThreadTask& task, double periodMs);
    // Stops the clock (after a run in progress), then ends the working thread.
    ~qel_CClockedTask();

    qel_CClockedTask(const qel_CClockedTask&) = delete;
    qel_CClockedTask& operator=(const qel_CClockedTask&) = delete;

    // Starts (or restarts) the runs: repeatCount of them, without end by default, the first
    // at once.
    void Start(int32_t repeatCount = kRepeatForever);

    qel_CClockThread& GetClock() { return *mClock; }
    const qel_CClockThread& GetClock() const { return *mClock; }
    qel_CWorkingThread& GetWorker() { return *mWorker; }

private:
    qel_CThreadTask& mTask;
    // Declared in this order so that the clock goes before the thread it posts to.
    std::unique_ptr<qel_CWorkingThread> mWorker;
    std::unique_ptr<qel_CClockThread> mClock;
};

// qel_CIdleTaskList: the process's task list for work done while the user interacts.
#pragma once

#include "qel_CTaskList.h"

#include <memory>

class qel_CRepeatingTask;

// The one idle task list of the process. Once started, a repeating task wakes the main
// thread every 10 ms and OnIdleTick runs a pass, but never within 1 ms of the end of the
// previous pass. Main thread only.
class qel_CIdleTaskList : public qel_CTaskList {
public:
    static constexpr int32_t kWakeUpPeriodMs = 10;

    // Built on first use; destroyed at process exit, its repeating task first.
    static qel_CIdleTaskList& Instance();

    // Starts the wake-ups; before this, OnIdleTick is never called. The application calls
    // it once it is ready.
    void Start();
    // The repeating task's callback (the user datum is unused): runs a pass of Instance
    // when at least 1 ms has passed since the end of the last pass.
    static void OnIdleTick(void* userData);
    bool HasTasks() const { return CountTasks() > 0; }
    // Counts the last pass as ending now, so that idle work does not follow a redraw
    // within the same millisecond.
    static void ResetIdleClock();

    const qel_CRepeatingTask& GetRepeatingTask() const { return *mRepeater; }

private:
    qel_CIdleTaskList();
    ~qel_CIdleTaskList() override;

    std::unique_ptr<qel_CRepeatingTask> mRepeater;
};

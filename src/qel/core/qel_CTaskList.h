// qel_CTaskList: an ordered list of tasks stepped in passes from the main thread.
#pragma once

#include <list>

class qel_CTask;

// Holds tasks in order; RunTasks steps each task that is due and drops the tasks that
// have finished. The list deletes the tasks it adopted when it drops them or is
// destroyed, and never deletes a task it was only given. Main thread only.
//
// Passes may nest: a step may run a nested event loop that runs the list again. A nested
// pass never steps a task whose step is on the stack, nor touches a task whose OnFinished
// is running. During a pass, RemoveTask only marks the entry, and the entries are freed
// when the outermost pass ends, so a task may remove any task, itself included.
class qel_CTaskList {
public:
    qel_CTaskList() = default;
    // Deletes every adopted task still listed.
    virtual ~qel_CTaskList();

    qel_CTaskList(const qel_CTaskList&) = delete;
    qel_CTaskList& operator=(const qel_CTaskList&) = delete;

    // One pass: steps every running task that is due, in order, including tasks appended
    // during the pass, and drops the finished ones. An exception from a task is dropped
    // and the pass goes on. A CancelAll requested during the pass runs at its end.
    virtual void RunTasks();
    // Runs passes without pause while the list has any entry.
    virtual void RunUntilEmpty();

    // Appends the task without taking it over.
    void AddTask(qel_CTask* task);
    // Appends the task, takes it over and sets the caller's pointer to null.
    void AdoptTask(qel_CTask*& task);
    // Takes the first entry of the task out of the list without deleting the task, adopted
    // or not; a task not in the list is ignored.
    void RemoveTask(qel_CTask* task);
    bool ContainsTask(const qel_CTask* task) const;
    // The entries, including those of finished or removed tasks not yet dropped.
    int CountTasks() const;

    // Cancels every task that can be cancelled and drops (and deletes, when adopted) the
    // tasks that are no longer running. During a pass it is deferred to the pass's end.
    void CancelAll();

    bool IsRunning() const { return mRunning; }

private:
    struct SEntry {
        qel_CTask* task;   // null once the entry is to be dropped
        bool owned;
    };

    // Deletes the task when the entry owns it, and clears the entry.
    static void Release(SEntry& entry);
    void DropClearedEntries();

    std::list<SEntry> mEntries;
    bool mRunning = false;
    bool mCancelRequested = false;
    // Depth of the walks over mEntries in progress (passes and CancelAll); entries are
    // only unlinked at depth 0, so no walk loses its place.
    int mWalkDepth = 0;
};

#include "qel_CTaskList.h"

#include "qel_CTask.h"

namespace {

class CDepthScope {
public:
    explicit CDepthScope(int& depth) : mDepth(depth) { ++mDepth; }
    ~CDepthScope() { --mDepth; }
    CDepthScope(const CDepthScope&) = delete;
    CDepthScope& operator=(const CDepthScope&) = delete;

private:
    int& mDepth;
};

} // namespace

qel_CTaskList::~qel_CTaskList()
{
    CDepthScope walking(mWalkDepth);
    for (SEntry& entry : mEntries) {
        try {
            Release(entry);
        } catch (...) {
            // A task's destructor failing must not keep the others alive.
        }
    }
}

void qel_CTaskList::Release(SEntry& entry)
{
    qel_CTask* const task = entry.task;
    entry.task = nullptr;
    if (entry.owned)
        delete task;
}

void qel_CTaskList::DropClearedEntries()
{
    if (mWalkDepth == 0)
        mEntries.remove_if([](const SEntry& entry) { return entry.task == nullptr; });
}

void qel_CTaskList::RunTasks()
{
    const bool wasRunning = mRunning;
    mRunning = true;
    {
        CDepthScope walking(mWalkDepth);
        // The end is read at each step, so that entries appended during the pass are
        // reached in the same pass.
        for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
            try {
                qel_CTask* const task = it->task;
                if (task == nullptr || task->IsInFinish())
                    continue;
                if (task->IsRunning() && !task->IsInStep())
                    task->RunIfDue();
                // A finished task whose step is still on the stack (this is a nested
                // pass) keeps its entry until that step has returned.
                if (it->task == task && !task->IsRunning() && !task->IsInStep())
                    Release(*it);
            } catch (...) {
                // One failing task must not stop the others; its entry stays as it is.
            }
        }
    }
    DropClearedEntries();
    mRunning = wasRunning;
    if (mCancelRequested)
        CancelAll();
}

void qel_CTaskList::RunUntilEmpty()
{
    while (!mEntries.empty())
        RunTasks();
}

void qel_CTaskList::AddTask(qel_CTask* task)
{
    mEntries.push_back(SEntry{task, false});
}

void qel_CTaskList::AdoptTask(qel_CTask*& task)
{
    mEntries.push_back(SEntry{task, true});
    task = nullptr;
}

void qel_CTaskList::RemoveTask(qel_CTask* task)
{
    if (task == nullptr)
        return;
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
        if (it->task != task)
            continue;
        if (mWalkDepth == 0) {
            mEntries.erase(it);
        } else {
            it->task = nullptr;
            it->owned = false;
        }
        return;
    }
}

bool qel_CTaskList::ContainsTask(const qel_CTask* task) const
{
    if (task == nullptr)
        return false;
    for (const SEntry& entry : mEntries)
        if (entry.task == task)
            return true;
    return false;
}

int qel_CTaskList::CountTasks() const
{
    return static_cast<int>(mEntries.size());
}

void qel_CTaskList::CancelAll()
{
    mCancelRequested = mRunning;
    if (mRunning)
        return;
    {
        CDepthScope walking(mWalkDepth);
        for (SEntry& entry : mEntries) {
            qel_CTask* const task = entry.task;
            if (task == nullptr)
                continue;
            task->Cancel();
            if (entry.task == task && !task->IsRunning() && !task->IsInStep())
                Release(entry);
        }
    }
    DropClearedEntries();
}

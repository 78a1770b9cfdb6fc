#include "qel_CWorkingThread.h"

#include "qel_CThreadTask.h"

#include <cassert>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace {

enum : int32_t {
    kQuit = 1,
    kRunAndDelete = 2,
    kRunAndSignal = 3,
};

// The completion of one synchronous call. It lives on the caller's stack; the working
// thread sets done and notifies under the core's completion lock, so the caller cannot
// return and destroy it between the two.
struct SCompletion {
    bool done = false;
    std::condition_variable condition;
};

struct SMessage {
    int32_t kind = 0;
    qel_CThreadTask* task = nullptr;      // owned by the message for kRunAndDelete
    SCompletion* completion = nullptr;    // kRunAndSignal only
    uint64_t serial = 0;
};

void RunDroppingExceptions(qel_CThreadTask* task)
{
    try {
        task->Run();
    } catch (...) {
        // Tasks report their results themselves; nothing on this thread could handle it.
    }
}

} // namespace

struct qel_CWorkingThread::SImpl {
    // Guards everything from here to completionLock.
    mutable std::mutex queueLock;
    std::condition_variable queueCondition;
    std::deque<SMessage> queue;
    std::thread thread;
    uint64_t nextSerial = 0;
    // Messages with a serial below this are skipped. CancelPending raises it to the serial
    // of its own message, so concurrent cancels cannot undo each other and nothing queued
    // after a cancel is ever skipped by it.
    uint64_t skipBefore = 0;
    // Set once the quit message is queued; later adds throw.
    bool canceled = false;

    std::mutex completionLock;

    ~SImpl()
    {
        for (const SMessage& message : queue)
            if (message.kind == kRunAndDelete)
                delete message.task;
    }

    void Add(int32_t kind, qel_CThreadTask* task, SCompletion* completion, bool skipEarlier)
    {
        std::lock_guard lock(queueLock);
        if (canceled)
            throw qel_XThreadCanceled();
        if (!thread.joinable())
            thread = std::thread([this] { Loop(); });
        // A synchronous call from the working thread would wait for itself.
        assert(kind != kRunAndSignal || thread.get_id() != std::this_thread::get_id());
        const uint64_t serial = nextSerial++;
        if (skipEarlier)
            skipBefore = serial;
        queue.push_back(SMessage{kind, task, completion, serial});
        if (kind == kQuit)
            canceled = true;
        queueCondition.notify_one();
    }

    void AddAndWait(qel_CThreadTask* task, bool skipEarlier)
    {
        SCompletion completion;
        Add(kRunAndSignal, task, &completion, skipEarlier);
        std::unique_lock lock(completionLock);
        completion.condition.wait(lock, [&] { return completion.done; });
    }

    // Read just before running, so that a cancel that comes after the message was taken
    // but before its task started still stops it.
    bool IsSkipped(const SMessage& message) const
    {
        std::lock_guard lock(queueLock);
        return message.serial < skipBefore;
    }

    void Loop()
    {
        for (;;) {
            SMessage message;
            {
                std::unique_lock lock(queueLock);
                queueCondition.wait(lock, [this] { return !queue.empty(); });
                message = queue.front();
                queue.pop_front();
            }
            switch (message.kind) {
            case kQuit:
                return;
            case kRunAndDelete:
                if (message.task != nullptr) {
                    if (!IsSkipped(message))
                        RunDroppingExceptions(message.task);
                    delete message.task;
                }
                break;
            case kRunAndSignal:
                if (message.task != nullptr && !IsSkipped(message))
                    RunDroppingExceptions(message.task);
                {
                    std::lock_guard lock(completionLock);
                    message.completion->done = true;
                    message.completion->condition.notify_one();
                }
                break;
            default:
                break;
            }
        }
    }
};

qel_CWorkingThread::qel_CWorkingThread() : mImpl(std::make_unique<SImpl>()) {}

qel_CWorkingThread::~qel_CWorkingThread()
{
    if (!HasThread())
        return;
    try {
        CancelPending();
        mImpl->Add(kQuit, nullptr, nullptr, false);
    } catch (...) {
        // Shutdown never throws; the join below still ends the thread if the quit
        // message went in.
    }
    // Joining can only fail when called from the working thread itself, which the class
    // forbids; the thread object then ends the program rather than run on freed memory.
    if (mImpl->thread.joinable() && mImpl->thread.get_id() != std::this_thread::get_id())
        mImpl->thread.join();
}

void qel_CWorkingThread::Post(std::unique_ptr<qel_CThreadTask> task)
{
    if (!task)
        return;
    mImpl->Add(kRunAndDelete, task.get(), nullptr, false);
    task.release();
}

void qel_CWorkingThread::PerformSync(qel_CThreadTask* task)
{
    mImpl->AddAndWait(task, false);
}

void qel_CWorkingThread::CancelPending()
{
    mImpl->AddAndWait(nullptr, true);
}

bool qel_CWorkingThread::HasThread() const
{
    std::lock_guard lock(mImpl->queueLock);
    return mImpl->thread.joinable();
}

size_t qel_CWorkingThread::CountQueued() const
{
    std::lock_guard lock(mImpl->queueLock);
    return mImpl->queue.size();
}

// qel_CWorkingThread: a thread that runs posted tasks one after another.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>

class qel_CThreadTask;

// Raised by a post to a working thread that is shutting down; its message is "Canceled".
class qel_XThreadCanceled : public std::runtime_error {
public:
    qel_XThreadCanceled() : std::runtime_error("Canceled") {}
};

// The core of a working thread: a first-in first-out queue of messages, each naming a
// task, that one thread takes and runs in order. The thread is started by the first post
// and lives until the object is destroyed; an object never posted to never starts one.
//
// Any thread may post, except that PerformSync and CancelPending must not be called from
// the working thread itself (they would wait for themselves), and the object must not be
// destroyed from it. Exceptions thrown by tasks are dropped on the working thread.
class qel_CWorkingThread {
public:
    qel_CWorkingThread();
    // Skips every task still queued (deleting the posted ones), waits for the task that
    // is running, then ends and joins the thread. Never throws.
    ~qel_CWorkingThread();

    qel_CWorkingThread(const qel_CWorkingThread&) = delete;
    qel_CWorkingThread& operator=(const qel_CWorkingThread&) = delete;

    // Queues the task to be run and then deleted on the working thread (a null task is
    // ignored). Throws qel_XThreadCanceled once shutdown has begun; the task is deleted.
    void Post(std::unique_ptr<qel_CThreadTask> task);

    // Queues the task (which stays the caller's; may be null) and returns once the working
    // thread has run it, or skipped it because of CancelPending. Each caller waits for its
    // own message only, so several threads may wait here at once. Throws
    // qel_XThreadCanceled once shutdown has begun.
    void PerformSync(qel_CThreadTask* task);

    // Every message queued before this call is taken off without running (posted tasks
    // are still deleted); returns once the task running at the time of the call, if any,
    // has ended. Tasks queued after the call run normally.
    void CancelPending();

    // Whether the thread has been started (by the first post).
    bool HasThread() const;

    // The number of messages queued and not yet taken by the working thread.
    size_t CountQueued() const;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

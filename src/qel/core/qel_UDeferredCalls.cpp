#include "qel_UDeferredCalls.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <utility>

namespace {

struct SCall {
    qel_DeferredCallback callback;
    void* data;
};

// A function-local static, so that calls posted while other statics are destroyed still
// find it.
struct SQueue {
    std::mutex lock;
    std::deque<SCall> calls;
};

SQueue& Queue()
{
    static SQueue queue;
    return queue;
}

std::atomic<qel_MDeferredCallWaker*> sWaker{nullptr};

void Wake()
{
    if (qel_MDeferredCallWaker* waker = sWaker.load(std::memory_order_acquire))
        waker->WakeMainThread();
}

} // namespace

bool PostDeferredCallback(qel_DeferredCallback callback, void* data)
{
    if (callback == nullptr)
        return false;
    SQueue& queue = Queue();
    bool wasEmpty = false;
    {
        std::lock_guard guard(queue.lock);
        wasEmpty = queue.calls.empty();
        queue.calls.push_back(SCall{callback, data});
    }
    // One wake-up per batch: while calls are queued, the main thread already has a run
    // coming.
    if (wasEmpty)
        Wake();
    return true;
}

size_t RunDeferredCallbacks()
{
    SQueue& queue = Queue();
    size_t due = 0;
    {
        std::lock_guard guard(queue.lock);
        due = queue.calls.size();
    }
    size_t done = 0;
    try {
        for (; done < due; ++done) {
            SCall call;
            {
                std::lock_guard guard(queue.lock);
                call = queue.calls.front();
                queue.calls.pop_front();
            }
            call.callback(call.data);
        }
    } catch (...) {
        // The call that threw is gone; the rest still need a run.
        if (CountDeferredCallbacks() > 0)
            Wake();
        throw;
    }
    // A call posted during the run may have found the queue not empty and woken no one.
    if (CountDeferredCallbacks() > 0)
        Wake();
    return done;
}

size_t CountDeferredCallbacks()
{
    SQueue& queue = Queue();
    std::lock_guard guard(queue.lock);
    return queue.calls.size();
}

qel_MDeferredCallWaker* InstallDeferredCallWaker(qel_MDeferredCallWaker* waker)
{
    return sWaker.exchange(waker, std::memory_order_acq_rel);
}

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

struct SQueue {
    std::mutex lock;
    std::deque<SCall> calls;
    // Set when the waker has been asked for a run that has not begun yet, so that the
    // main thread is woken once per run, however many calls are posted meanwhile.
    bool runAsked = false;
};

// Made on first use and never destroyed. Threads may still post while the process exits:
// the idle list's repeating task ticks until the list, a static itself, is destroyed, and
// a queue made after the list would be destroyed before it. Whatever order the statics
// were made in, a post during exit finds the queue whole.
SQueue& Queue()
{
    static SQueue* const queue = new SQueue;
    return *queue;
}

class CNoWaker : public qel_MDeferredCallWaker {
public:
    void WakeMainThread() override {}
};

std::atomic<qel_MDeferredCallWaker*> sWaker{nullptr};

void Wake()
{
    qel_MDeferredCallWaker::Get().WakeMainThread();
}

// Asks for a run when calls are queued and none is asked for; after a run that left calls
// behind.
void WakeForLeftovers()
{
    SQueue& queue = Queue();
    {
        std::lock_guard guard(queue.lock);
        if (queue.runAsked || queue.calls.empty())
            return;
        queue.runAsked = true;
    }
    Wake();
}

} // namespace

bool PostDeferredCallback(qel_DeferredCallback callback, void* data)
{
    if (callback == nullptr)
        return false;
    SQueue& queue = Queue();
    bool wake = false;
    {
        std::lock_guard guard(queue.lock);
        queue.calls.push_back(SCall{callback, data});
        wake = !queue.runAsked;
        queue.runAsked = true;
    }
    if (wake)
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
        // From here on, a post asks for the next run.
        queue.runAsked = false;
    }
    size_t done = 0;
    try {
        for (; done < due; ++done) {
            SCall call;
            {
                std::lock_guard guard(queue.lock);
                // A call may have run the queue itself (from a nested event loop).
                if (queue.calls.empty())
                    break;
                call = queue.calls.front();
                queue.calls.pop_front();
            }
            call.callback(call.data);
        }
    } catch (...) {
        // The call that threw is gone; the rest still need a run.
        WakeForLeftovers();
        throw;
    }
    return done;
}

size_t CountDeferredCallbacks()
{
    SQueue& queue = Queue();
    std::lock_guard guard(queue.lock);
    return queue.calls.size();
}

qel_MDeferredCallWaker& qel_MDeferredCallWaker::Get()
{
    // Never destroyed, for the reason the queue is not: threads may post during exit.
    static CNoWaker* const none = new CNoWaker;
    qel_MDeferredCallWaker* waker = sWaker.load(std::memory_order_acquire);
    return waker != nullptr ? *waker : *none;
}

qel_MDeferredCallWaker* qel_MDeferredCallWaker::Install(qel_MDeferredCallWaker* waker)
{
    return sWaker.exchange(waker, std::memory_order_acq_rel);
}

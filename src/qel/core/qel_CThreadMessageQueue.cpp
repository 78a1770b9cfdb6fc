#include "qel_CThreadMessageQueue.h"

#include "qel_UDeferredCalls.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The queues in order of construction, found again by serial: a handler may destroy any
// queue, so a pass never keeps a pointer across a Dispatch. Touched on the main thread
// only; the lock only keeps a misuse from corrupting the list.
struct SRegistry {
    std::mutex lock;
    std::vector<std::pair<uint64_t, qel_CThreadMessageQueue*>> queues;
    uint64_t nextSerial = 0;
};

SRegistry& Registry()
{
    static SRegistry registry;
    return registry;
}

std::mutex sRequestLock;
bool sRequested = false;

void DispatchCallback(void*)
{
    DispatchAllThreadMessageQueues();
}

} // namespace

qel_CThreadMessageQueue::qel_CThreadMessageQueue()
{
    SRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    mSerial = registry.nextSerial++;
    registry.queues.emplace_back(mSerial, this);
}

qel_CThreadMessageQueue::~qel_CThreadMessageQueue()
{
    SRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    std::erase_if(registry.queues, [this](const auto& entry) { return entry.second == this; });
}

void RequestThreadMessageDispatch()
{
    {
        std::lock_guard guard(sRequestLock);
        if (sRequested)
            return;
        sRequested = true;
    }
    bool posted = false;
    try {
        posted = PostDeferredCallback(&DispatchCallback, nullptr);
    } catch (...) {
        // Handled below: the request must not stay set with nothing queued.
    }
    if (!posted) {
        std::lock_guard guard(sRequestLock);
        sRequested = false;
    }
}

bool DispatchAllThreadMessageQueues()
{
    {
        std::lock_guard guard(sRequestLock);
        sRequested = false;
    }
    SRegistry& registry = Registry();
    std::vector<uint64_t> pending;
    {
        std::lock_guard guard(registry.lock);
        for (const auto& entry : registry.queues)
            pending.push_back(entry.first);
    }
    bool handled = false;
    for (const uint64_t serial : pending) {
        qel_CThreadMessageQueue* queue = nullptr;
        {
            std::lock_guard guard(registry.lock);
            auto it = std::find_if(registry.queues.begin(), registry.queues.end(),
                                   [serial](const auto& entry) { return entry.first == serial; });
            if (it == registry.queues.end())
                continue;
            queue = it->second;
        }
        try {
            if (queue->Dispatch())
                handled = true;
        } catch (...) {
            // What this pass leaves must not wait for a message that may never come.
            RequestThreadMessageDispatch();
            throw;
        }
    }
    return handled;
}

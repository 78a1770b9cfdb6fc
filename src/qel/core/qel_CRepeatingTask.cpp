#include "qel_CRepeatingTask.h"

#include "qel_CClockThread.h"
#include "qel_CThreadTask.h"
#include "qel_CWorkingThread.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

std::atomic<qel_MMainThreadWaker*> sWaker{nullptr};

} // namespace

struct qel_CRepeatingTask::SImpl {
    // The wake-up that the clock performs on the working thread each period.
    class CWakeUpTask : public qel_CThreadTask {
    public:
        explicit CWakeUpTask(SImpl& owner) : mOwner(owner) {}
        void Run() override { mOwner.PostWakeUp(); }

    private:
        SImpl& mOwner;
    };

    // Every repeating task that exists, with the wake-up flags, under one lock. A
    // function-local static, so it outlives the repeating tasks owned by other statics.
    struct SRegistry {
        std::mutex lock;
        std::vector<SImpl*> clients;
        uint64_t nextSerial = 0;
    };
    static SRegistry& Registry()
    {
        static SRegistry registry;
        return registry;
    }

    SImpl(Callback cb, void* data, int32_t periodMs)
        : callback(cb), userData(data), clock(worker, std::max(periodMs, 0))
    {
        SRegistry& registry = Registry();
        std::lock_guard guard(registry.lock);
        serial = registry.nextSerial++;
        registry.clients.push_back(this);
    }

    ~SImpl()
    {
        SRegistry& registry = Registry();
        std::lock_guard guard(registry.lock);
        std::erase(registry.clients, this);
    }

    void PostWakeUp()
    {
        {
            std::lock_guard guard(Registry().lock);
            if (pending)
                return;
            pending = true;
        }
        if (qel_MMainThreadWaker* waker = sWaker.load(std::memory_order_acquire))
            waker->WakeMainThread();
    }

    const Callback callback;
    void* const userData;
    uint64_t serial = 0;
    bool pending = false;  // guarded by the registry's lock
    // Declared in this order so that the clock stops before the task it performs and the
    // working thread it posts to go away.
    CWakeUpTask wakeUp{*this};
    qel_CWorkingThread worker;
    qel_CClockThread clock;
};

qel_CRepeatingTask::qel_CRepeatingTask(Callback callback, void* userData, int32_t periodMs)
    : mImpl(std::make_unique<SImpl>(callback, userData, periodMs))
{
}

qel_CRepeatingTask::~qel_CRepeatingTask() = default;

void qel_CRepeatingTask::Start(int32_t repeatCount)
{
    mImpl->clock.Start(&mImpl->wakeUp, repeatCount);
}

uint32_t qel_CRepeatingTask::GetPeriod() const
{
    return mImpl->clock.GetPeriod();
}

void qel_CRepeatingTask::DrainPending()
{
    SImpl::SRegistry& registry = SImpl::Registry();
    std::vector<uint64_t> serials;
    {
        std::lock_guard guard(registry.lock);
        for (const SImpl* client : registry.clients)
            serials.push_back(client->serial);
    }
    // A callback may delete repeating tasks, its own included, so each one is looked up
    // again by serial before its wake-up is taken.
    for (const uint64_t serial : serials) {
        Callback callback = nullptr;
        void* userData = nullptr;
        {
            std::lock_guard guard(registry.lock);
            auto it = std::find_if(registry.clients.begin(), registry.clients.end(),
                                   [serial](const SImpl* client) { return client->serial == serial; });
            if (it == registry.clients.end() || !(*it)->pending)
                continue;
            (*it)->pending = false;
            callback = (*it)->callback;
            userData = (*it)->userData;
        }
        if (callback != nullptr)
            callback(userData);
    }
}

qel_MMainThreadWaker* qel_CRepeatingTask::InstallWaker(qel_MMainThreadWaker* waker)
{
    return sWaker.exchange(waker, std::memory_order_acq_rel);
}

#include "qel_CRepeatingTask.h"

#include "qel_CClockThread.h"
#include "qel_CClockedTask.h"
#include "qel_LThreadMessageQueue.h"
#include "qel_LThreadTask.h"

#include <algorithm>

namespace {

// A tick's message carries nothing: that it is there is the news.
struct SDummyMessage {};

} // namespace

struct qel_CRepeatingTask::SImpl : public qel_LThreadClient<SDummyMessage> {
    SImpl(Callback cb, void* data, int32_t periodMs)
        : callback(cb), userData(data), clocked(tick, std::max(periodMs, 0))
    {
    }

    // Working thread, once per period. Only this thread adds to the queue, so a message
    // seen here is one the main thread has not taken yet.
    void Tick(SImpl*)
    {
        if (GetMessageQueue().Count() != 0)
            return;
        GetMessageQueue().Add(SDummyMessage{});
    }

    bool HandleMessage(SDummyMessage&) override
    {
        callback(userData);
        return false;
    }

    const Callback callback;
    void* const userData;
    qel_LThreadTask<SImpl, SImpl> tick{this, &SImpl::Tick, this};
    // Last, so that it is destroyed first: its clock and working thread end before the
    // tick task and the queue (in the base) that they use.
    qel_CClockedTask clocked;
};

qel_CRepeatingTask::qel_CRepeatingTask(Callback callback, void* userData, int32_t periodMs)
    : mImpl(std::make_unique<SImpl>(callback, userData, periodMs))
{
}

qel_CRepeatingTask::~qel_CRepeatingTask() = default;

void qel_CRepeatingTask::Start(int32_t repeatCount)
{
    mImpl->clocked.Start(repeatCount);
}

uint32_t qel_CRepeatingTask::GetPeriod() const
{
    return mImpl->clocked.GetClock().GetPeriod();
}

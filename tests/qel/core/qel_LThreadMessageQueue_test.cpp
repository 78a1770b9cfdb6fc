#include "qel_LThreadMessageQueue.h"

#include "qel_ExpectThrow.h"
#include "qel_ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records the messages it is handed; a test may give it a function to run on each.
class CIntClient : public qel_LThreadClient<int> {
public:
    bool HandleMessage(int& message) override
    {
        seen.push_back(message);
        if (onMessage)
            onMessage(message);
        return message < 0;
    }

    std::vector<int> seen;
    std::function<void(int)> onMessage;
};

// Counts the destruction of the messages that own something.
struct SOwned {
    explicit SOwned(int* destroyed) : mDestroyed(destroyed) {}
    ~SOwned() { ++*mDestroyed; }
    int* mDestroyed;
};

class COwningClient : public qel_LThreadClient<std::unique_ptr<SOwned>> {
public:
    bool HandleMessage(std::unique_ptr<SOwned>& message) override
    {
        if (kept.empty())
            kept.push_back(std::move(message));
        return false;
    }

    std::vector<std::unique_ptr<SOwned>> kept;
};

} // namespace

// Messages from several worker threads reach the main thread in each worker's order,
// through a single deferred call however many were added before it ran.
TEST(QelThreadMessageQueue, DeliversWorkersMessagesInOrderThroughOneDeferredCall)
{
    CCountingWaker waker;
    CIntClient client;
    constexpr int kThreads = 3;
    constexpr int kMessages = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&client, t] {
            for (int i = 0; i < kMessages; ++i)
                client.GetMessageQueue().Add(t * 1000 + i);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(client.seen.empty());
    EXPECT_EQ(waker.wakes.Count(), 1);
    EXPECT_EQ(CountDeferredCallbacks(), 1u);
    RunDeferredCallbacks();
    ASSERT_EQ(client.seen.size(), static_cast<size_t>(kThreads * kMessages));
    std::vector<int> next(kThreads, 0);
    for (const int message : client.seen)
        EXPECT_EQ(message % 1000, next[message / 1000]++);
    EXPECT_EQ(client.GetMessageQueue().Count(), 0u);
}

// A pass hands on what was queued when it began; a message a handler adds waits for a
// pass of its own, which the add asks for. The pass is true only when a handler said so.
TEST(QelThreadMessageQueue, MessagesAddedDuringAPassWaitForTheNext)
{
    CCountingWaker waker;
    CIntClient client;
    client.onMessage = [&client](int message) {
        if (message == 1)
            client.GetMessageQueue().Add(-7);
    };
    client.GetMessageQueue().Add(1);
    client.GetMessageQueue().Add(2);
    EXPECT_FALSE(DispatchAllThreadMessageQueues());
    EXPECT_EQ(client.seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(CountDeferredCallbacks(), 2u);  // the first request and the handler's
    RunDeferredCallbacks();
    EXPECT_EQ(client.seen, (std::vector<int>{1, 2, -7}));
    client.GetMessageQueue().Add(-1);
    EXPECT_TRUE(DispatchAllThreadMessageQueues());
}

// A message that owns something is destroyed after its handler returns, unless the
// handler took it.
TEST(QelThreadMessageQueue, DestroysOwnedMessagesTheHandlerLeaves)
{
    CCountingWaker waker;
    int destroyed = 0;
    {
        COwningClient client;
        for (int i = 0; i < 3; ++i)
            client.GetMessageQueue().Add(std::make_unique<SOwned>(&destroyed));
        DispatchAllThreadMessageQueues();
        EXPECT_EQ(destroyed, 2);
        ASSERT_EQ(client.kept.size(), 1u);
        // Messages never dispatched go with the client.
        client.GetMessageQueue().Add(std::make_unique<SOwned>(&destroyed));
    }
    EXPECT_EQ(destroyed, 4);
}

// A handler may destroy clients, its own included: a destroyed queue is not visited
// later in the pass, and its own pass stops at once.
TEST(QelThreadMessageQueue, HandlerMayDestroyQueuesDuringAPass)
{
    CCountingWaker waker;
    auto first = std::make_unique<CIntClient>();
    auto second = std::make_unique<CIntClient>();
    auto third = std::make_unique<CIntClient>();
    first->onMessage = [&](int) { second.reset(); };
    third->onMessage = [&](int) { third.reset(); };
    first->GetMessageQueue().Add(1);
    second->GetMessageQueue().Add(2);
    third->GetMessageQueue().Add(3);
    third->GetMessageQueue().Add(4);
    DispatchAllThreadMessageQueues();
    EXPECT_EQ(first->seen, (std::vector<int>{1}));
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(third, nullptr);
}

TEST(QelThreadMessageQueue, CancelledQueueRefusesMessages)
{
    CCountingWaker waker;
    CIntClient client;
    client.GetMessageQueue().Add(5);
    client.GetMessageQueue().Cancel();
    QEL_EXPECT_THROW_MSG(client.GetMessageQueue().Add(6), qel_XThreadCanceled, "Canceled");
    DispatchAllThreadMessageQueues();
    EXPECT_EQ(client.seen, (std::vector<int>{5}));
}

// A handler's exception passes on; what the pass left is dispatched by a further pass,
// already asked for.
TEST(QelThreadMessageQueue, FailingHandlerLeavesTheRestForAnotherPass)
{
    CCountingWaker waker;
    CIntClient failing;
    CIntClient later;
    failing.onMessage = [](int message) {
        if (message == 1)
            throw std::runtime_error("handler failed");
    };
    failing.GetMessageQueue().Add(1);
    failing.GetMessageQueue().Add(2);
    later.GetMessageQueue().Add(3);
    ASSERT_EQ(CountDeferredCallbacks(), 1u);
    QEL_EXPECT_THROW_MSG(RunDeferredCallbacks(), std::runtime_error, "handler failed");
    EXPECT_TRUE(later.seen.empty());
    EXPECT_EQ(CountDeferredCallbacks(), 1u);
    RunDeferredCallbacks();
    EXPECT_EQ(failing.seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(later.seen, (std::vector<int>{3}));
}

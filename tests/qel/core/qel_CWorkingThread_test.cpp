#include "qel_CWorkingThread.h"

#include "qel_ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs on the working thread until the given number of messages are queued behind it, so
// a test can queue work and be sure none of it has started.
std::unique_ptr<CFunctionTask> MakeGate(qel_CWorkingThread& worker, size_t queued, CEventCounter* started = nullptr)
{
    return std::make_unique<CFunctionTask>([&worker, queued, started] {
        if (started != nullptr)
            started->Add();
        while (worker.CountQueued() < queued)
            std::this_thread::yield();
    });
}

} // namespace

TEST(QelWorkingThread, StartsNoThreadUntilFirstPost)
{
    qel_CWorkingThread worker;
    EXPECT_FALSE(worker.HasThread());
    worker.PerformSync(nullptr);
    EXPECT_TRUE(worker.HasThread());
}

TEST(QelWorkingThread, RunsPostedTasksInOrderAndDeletesThem)
{
    std::vector<int> order;
    std::atomic<int> destroyed{0};
    {
        qel_CWorkingThread worker;
        for (int i = 0; i < 50; ++i)
            worker.Post(std::make_unique<CFunctionTask>([&order, i] { order.push_back(i); }, &destroyed));
        // A null synchronous call returns once everything queued before it was handled.
        worker.PerformSync(nullptr);
        ASSERT_EQ(order.size(), 50u);
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(order[static_cast<size_t>(i)], i);
        EXPECT_EQ(destroyed.load(), 50);
    }
}

TEST(QelWorkingThread, DropsExceptionsOfTasksAndGoesOn)
{
    qel_CWorkingThread worker;
    std::atomic<int> destroyed{0};
    int ran = 0;
    worker.Post(std::make_unique<CFunctionTask>([] { throw std::runtime_error("posted"); }, &destroyed));
    CFunctionTask failing([] { throw std::runtime_error("synchronous"); });
    // A synchronous task that throws still releases its caller.
    worker.PerformSync(&failing);
    CFunctionTask counting([&ran] { ++ran; });
    worker.PerformSync(&counting);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(QelWorkingThread, CancelPendingSkipsQueuedTasksAndDeletesThem)
{
    qel_CWorkingThread worker;
    std::atomic<int> destroyed{0};
    int ran = 0;
    // The gate holds the thread until the five tasks and the cancel's own message wait.
    worker.Post(MakeGate(worker, 6));
    for (int i = 0; i < 5; ++i)
        worker.Post(std::make_unique<CFunctionTask>([&ran] { ++ran; }, &destroyed));
    worker.CancelPending();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(destroyed.load(), 5);

    worker.Post(std::make_unique<CFunctionTask>([&ran] { ++ran; }));
    worker.PerformSync(nullptr);
    EXPECT_EQ(ran, 1);
}

TEST(QelWorkingThread, CancelPendingSkipsQueuedSynchronousCallsButReleasesThem)
{
    qel_CWorkingThread worker;
    bool ran = false;
    CEventCounter gateStarted;
    worker.Post(MakeGate(worker, 2, &gateStarted));
    gateStarted.WaitFor(1);
    CFunctionTask task([&ran] { ran = true; });
    std::thread caller([&] { worker.PerformSync(&task); });
    while (worker.CountQueued() < 1)
        std::this_thread::yield();
    worker.CancelPending();
    caller.join();
    EXPECT_FALSE(ran);
}

TEST(QelWorkingThread, ConcurrentSynchronousCallersReturnAfterTheirOwnTask)
{
    constexpr int kCallers = 8;
    qel_CWorkingThread worker;
    std::vector<int> ran(kCallers, 0);
    std::vector<int> seenOnReturn(kCallers, -1);
    // All callers queue before any of their tasks starts, so a caller released by
    // another caller's completion would find its own task not yet run.
    worker.Post(MakeGate(worker, kCallers));
    std::vector<std::thread> callers;
    for (int i = 0; i < kCallers; ++i) {
        callers.emplace_back([&, i] {
            CFunctionTask task([&, i] {
                std::this_thread::yield();
                ran[static_cast<size_t>(i)] = 1;
            });
            worker.PerformSync(&task);
            seenOnReturn[static_cast<size_t>(i)] = ran[static_cast<size_t>(i)];
        });
    }
    for (std::thread& caller : callers)
        caller.join();
    for (int i = 0; i < kCallers; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seenOnReturn[static_cast<size_t>(i)], 1);
    }
}

TEST(QelWorkingThread, PostsDuringShutdownAreRefusedAndDeleted)
{
    std::atomic<int> created{0};
    std::atomic<int> destroyed{0};
    std::string refusal;
    CEventCounter started;
    {
        auto owner = std::make_unique<qel_CWorkingThread>();
        qel_CWorkingThread* const worker = owner.get();
        // Each link of the chain posts the next one until a post is refused; the first
        // link waits for the shutdown's cancel so the chain outlives it.
        std::function<void()> postNext;
        postNext = [&] {
            try {
                ++created;
                worker->Post(std::make_unique<CFunctionTask>(postNext, &destroyed));
            } catch (const qel_XThreadCanceled& e) {
                refusal = e.what();
            }
        };
        ++created;
        worker->Post(std::make_unique<CFunctionTask>(
            [&] {
                started.Add();
                while (worker->CountQueued() < 1)
                    std::this_thread::yield();
                postNext();
            },
            &destroyed));
        started.WaitFor(1);
        owner.reset();
    }
    EXPECT_EQ(refusal, "Canceled");
    EXPECT_EQ(created.load(), destroyed.load());
}

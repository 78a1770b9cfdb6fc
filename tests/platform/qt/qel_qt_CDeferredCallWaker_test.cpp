#include "qel_qt_CDeferredCallWaker.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <stdexcept>
#include <thread>
#include <vector>

namespace {

void EnsureApplication()
{
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "platform_qt_tests";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
}

} // namespace

// Calls posted from worker threads run on the main thread when its event loop next runs,
// in the order they were posted; a failing call does not escape into the event loop, and
// the calls after it still run.
TEST(QelQtDeferredCallWaker, RunsPostedCallsFromTheEventLoop)
{
    EnsureApplication();
    // From an empty queue: the waker is asked when the first call comes into one.
    RunDeferredCallbacks();
    qel_qt_CDeferredCallWaker waker;
    struct SRun {
        std::vector<int> order;
        std::thread::id thread;
    } run;
    std::thread worker([&run] {
        PostDeferredCallback([](void* data) {
            auto* r = static_cast<SRun*>(data);
            r->order.push_back(1);
            r->thread = std::this_thread::get_id();
        }, &run);
        PostDeferredCallback([](void*) { throw std::runtime_error("call failed"); }, nullptr);
        PostDeferredCallback([](void* data) { static_cast<SRun*>(data)->order.push_back(2); }, &run);
    });
    worker.join();
    EXPECT_TRUE(run.order.empty());
    // The first run stops at the failing call, which asks for another run.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(run.order, (std::vector<int>{1, 2}));
    EXPECT_EQ(run.thread, std::this_thread::get_id());
    EXPECT_EQ(CountDeferredCallbacks(), 0u);
}

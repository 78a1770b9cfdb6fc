#include "qel_UDeferredCalls.h"

#include "qel_ExpectThrow.h"
#include "qel_ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

struct SLog {
    std::string text;
};

void AppendA(void* data)
{
    static_cast<SLog*>(data)->text += 'a';
}

void AppendB(void* data)
{
    static_cast<SLog*>(data)->text += 'b';
}

// Appends 'p' and posts AppendA again: the new call waits for the next run.
void AppendAndPostAgain(void* data)
{
    static_cast<SLog*>(data)->text += 'p';
    PostDeferredCallback(&AppendA, data);
}

void Throw(void*)
{
    throw std::runtime_error("call failed");
}

// Posts when it is destroyed: a static of this kind stands for the idle list, whose
// repeating task ticks until the list is destroyed at exit.
struct SPostsWhenDestroyed {
    ~SPostsWhenDestroyed() { PostDeferredCallback(&Throw, nullptr); }
};

} // namespace

TEST(QelDeferredCalls, RunsQueuedCallsInOrderAndWakesOncePerBatch)
{
    CCountingWaker waker;
    SLog log;
    EXPECT_FALSE(PostDeferredCallback(nullptr, &log));
    EXPECT_EQ(waker.wakes.Count(), 0);
    EXPECT_TRUE(PostDeferredCallback(&AppendA, &log));
    EXPECT_TRUE(PostDeferredCallback(&AppendB, &log));
    EXPECT_TRUE(PostDeferredCallback(&AppendA, &log));
    // The main thread has one run coming for the whole batch.
    EXPECT_EQ(waker.wakes.Count(), 1);
    EXPECT_EQ(CountDeferredCallbacks(), 3u);
    EXPECT_EQ(log.text, "");
    EXPECT_EQ(RunDeferredCallbacks(), 3u);
    EXPECT_EQ(log.text, "aba");
    EXPECT_EQ(RunDeferredCallbacks(), 0u);
    PostDeferredCallback(&AppendB, &log);
    EXPECT_EQ(waker.wakes.Count(), 2);
    RunDeferredCallbacks();
    EXPECT_EQ(log.text, "abab");
}

TEST(QelDeferredCalls, CallsPostedDuringARunWaitForTheNext)
{
    CCountingWaker waker;
    SLog log;
    PostDeferredCallback(&AppendAndPostAgain, &log);
    PostDeferredCallback(&AppendB, &log);
    EXPECT_EQ(RunDeferredCallbacks(), 2u);
    EXPECT_EQ(log.text, "pb");
    // The call posted during the run asked for the next one.
    EXPECT_EQ(CountDeferredCallbacks(), 1u);
    EXPECT_EQ(waker.wakes.Count(), 2);
    EXPECT_EQ(RunDeferredCallbacks(), 1u);
    EXPECT_EQ(log.text, "pba");
}

TEST(QelDeferredCalls, AFailingCallPassesItsExceptionOnAndKeepsTheRest)
{
    CCountingWaker waker;
    SLog log;
    PostDeferredCallback(&AppendA, &log);
    PostDeferredCallback(&Throw, nullptr);
    PostDeferredCallback(&AppendB, &log);
    QEL_EXPECT_THROW_MSG(RunDeferredCallbacks(), std::runtime_error, "call failed");
    EXPECT_EQ(log.text, "a");
    EXPECT_EQ(CountDeferredCallbacks(), 1u);
    EXPECT_EQ(waker.wakes.Count(), 2);
    EXPECT_EQ(RunDeferredCallbacks(), 1u);
    EXPECT_EQ(log.text, "ab");
}

// Posts from several threads all arrive, each thread's in the order it posted them.
TEST(QelDeferredCalls, AcceptsPostsFromAnyThread)
{
    CCountingWaker waker;
    constexpr int kThreads = 4;
    constexpr int kPosts = 50;
    struct SPost {
        std::vector<SPost*>* seen = nullptr;
        int thread = 0;
        int index = 0;
    };
    std::vector<SPost*> seen;
    std::vector<std::vector<SPost>> posts(kThreads, std::vector<SPost>(kPosts));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&posts, &seen, t] {
            for (int i = 0; i < kPosts; ++i) {
                posts[t][i] = SPost{&seen, t, i};
                PostDeferredCallback([](void* data) {
                    auto* post = static_cast<SPost*>(data);
                    post->seen->push_back(post);
                }, &posts[t][i]);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(waker.wakes.Count(), 1);
    EXPECT_EQ(RunDeferredCallbacks(), static_cast<size_t>(kThreads * kPosts));
    ASSERT_EQ(seen.size(), static_cast<size_t>(kThreads * kPosts));
    std::vector<int> next(kThreads, 0);
    for (const SPost* post : seen)
        EXPECT_EQ(post->index, next[post->thread]++);
}

// Exit destroys statics in the reverse order of their making. Here the poster is made before
// the queue is first used, so it is destroyed after everything made later, and its post
// must still find the queue. The exit runs in a process of its own, started afresh (the
// thread-safe style) so that the queue is not in use yet.
TEST(QelDeferredCalls, APostDuringExitFindsTheQueue)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static SPostsWhenDestroyed poster;
            CountDeferredCallbacks();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

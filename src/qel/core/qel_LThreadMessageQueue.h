// qel_LThreadMessageQueue and qel_LThreadClient: a receiver on the main thread and the
// queue by which worker threads send it messages.
#pragma once

#include "qel_CThreadMessageQueue.h"
#include "qel_CWorkingThread.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

template <class M>
class qel_LThreadClient;

// The queue inside a qel_LThreadClient. Any thread may Add; the main thread's dispatch
// hands the messages to the client's HandleMessage in the order they were added. For a
// message type that owns something (std::unique_ptr), what the handler does not move out
// is destroyed after the handler returns.
template <class M>
class qel_LThreadMessageQueue : public qel_CThreadMessageQueue {
public:
    explicit qel_LThreadMessageQueue(qel_LThreadClient<M>& client) : mClient(client) {}

    // Any thread: appends the message and asks for a dispatch on the main thread. Throws
    // qel_XThreadCanceled ("Canceled") once the queue is cancelled.
    void Add(M message)
    {
        {
            std::lock_guard guard(mLock);
            if (mCanceled)
                throw qel_XThreadCanceled();
            mMessages.push_back(std::move(message));
        }
        RequestThreadMessageDispatch();
    }

    // Any thread: later Adds throw; the messages already queued are still dispatched.
    void Cancel()
    {
        std::lock_guard guard(mLock);
        mCanceled = true;
    }

    size_t Count() const
    {
        std::lock_guard guard(mLock);
        return mMessages.size();
    }

    // Main thread: hands on the messages that were queued when it began (those added
    // meanwhile wait for the next pass). The handler may destroy the client, and with it
    // this queue: the pass then ends at once. Not to be re-entered from a handler.
    bool Dispatch() override
    {
        size_t due = Count();
        bool handled = false;
        bool alive = true;
        // The flag lives only during this pass, and the member is cleared before the pass
        // ends (or the queue is gone). GCC cannot see that and warns at -O2.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
        mAlive = &alive;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        for (; due > 0 && alive; --due) {
            M message;
            {
                std::lock_guard guard(mLock);
                if (mMessages.empty())
                    break;
                message = std::move(mMessages.front());
                mMessages.pop_front();
            }
            const bool result = mClient.HandleMessage(message);
            handled = handled || result;
        }
        if (alive)
            mAlive = nullptr;
        return handled;
    }

    ~qel_LThreadMessageQueue() override
    {
        if (mAlive != nullptr)
            *mAlive = false;
    }

private:
    qel_LThreadClient<M>& mClient;
    mutable std::mutex mLock;
    std::deque<M> mMessages;
    bool mCanceled = false;
    // Points at a flag of the Dispatch under way, which the destructor clears.
    bool* mAlive = nullptr;
};

// Base of an object on the main thread that receives messages from worker threads. Its
// queue is constructed with it and enters the process-wide dispatch; worker threads add
// to it through GetMessageQueue. Whoever owns the workers must stop them before the
// client goes, since the queue goes with it.
template <class M>
class qel_LThreadClient {
public:
    qel_LThreadClient() : mQueue(*this) {}
    virtual ~qel_LThreadClient() = default;

    qel_LThreadClient(const qel_LThreadClient&) = delete;
    qel_LThreadClient& operator=(const qel_LThreadClient&) = delete;

    // Main thread, from the dispatch: handles one message; true when it did something the
    // dispatch should report.
    virtual bool HandleMessage(M& message) = 0;

    qel_LThreadMessageQueue<M>& GetMessageQueue() { return mQueue; }

private:
    qel_LThreadMessageQueue<M> mQueue;
};

// qel_CRepeatingTask: calls a function on the main thread at a fixed period.
#pragma once

#include <cstdint>
#include <memory>

// The platform layer's way of getting the main thread to drain the repeating tasks'
// wake-ups. WakeMainThread is called on a worker thread, at most once per wake-up that
// becomes pending; it must not block, and must arrange for
// qel_CRepeatingTask::DrainPending to be called on the main thread soon after.
class qel_MMainThreadWaker {
public:
    virtual ~qel_MMainThreadWaker() = default;
    virtual void WakeMainThread() = 0;
};

// Owns a working thread and a clock thread that, once started, wake the main thread every
// period. Wake-ups do not pile up: while one is pending, further ticks are merged into it.
// DrainPending, on the main thread, calls the callback of each repeating task with a
// pending wake-up. Create, start and delete on the main thread.
class qel_CRepeatingTask {
public:
    using Callback = void (*)(void* userData);
    static constexpr int32_t kRepeatForever = 2147483647;

    // Nothing repeats until Start. A negative period counts as 0.
    qel_CRepeatingTask(Callback callback, void* userData, int32_t periodMs);
    // Stops and joins both threads; a pending wake-up is dropped.
    ~qel_CRepeatingTask();

    qel_CRepeatingTask(const qel_CRepeatingTask&) = delete;
    qel_CRepeatingTask& operator=(const qel_CRepeatingTask&) = delete;

    // Ticks repeatCount times (kRepeatForever for no end), the first at once.
    void Start(int32_t repeatCount);
    uint32_t GetPeriod() const;

    // Main thread: takes each pending wake-up and calls its task's callback, in the order
    // the repeating tasks were created. An exception from a callback passes on; the
    // wake-ups not yet taken stay pending.
    static void DrainPending();
    // Installs the waker (null for none) and returns the one installed before. The waker
    // is borrowed: a tick may still be calling it just after it was replaced, so it must
    // outlive every repeating task that was started while it was installed.
    static qel_MMainThreadWaker* InstallWaker(qel_MMainThreadWaker* waker);

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

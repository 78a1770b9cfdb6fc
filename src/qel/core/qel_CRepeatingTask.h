// qel_CRepeatingTask: calls a function on the main thread at a fixed period.
#pragma once

#include <cstdint>
#include <memory>

// Owns a clocked task whose ticks, on its working thread, send a message to the main
// thread; the thread-message dispatch (a deferred call) then calls the callback there.
// Callbacks do not pile up: while one is pending, further ticks add nothing. Create,
// start and delete on the main thread.
class qel_CRepeatingTask {
public:
    using Callback = void (*)(void* userData);
    static constexpr int32_t kRepeatForever = 2147483647;

    // Nothing repeats until Start. A negative period counts as 0.
    qel_CRepeatingTask(Callback callback, void* userData, int32_t periodMs);
    // Stops and joins both threads; a pending callback is dropped.
    ~qel_CRepeatingTask();

    qel_CRepeatingTask(const qel_CRepeatingTask&) = delete;
    qel_CRepeatingTask& operator=(const qel_CRepeatingTask&) = delete;

    // Ticks repeatCount times (without end by default), the first at once.
    void Start(int32_t repeatCount = kRepeatForever);
    uint32_t GetPeriod() const;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

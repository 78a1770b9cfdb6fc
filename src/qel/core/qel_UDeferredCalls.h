// Deferred calls: functions queued from any thread to be called later on the main thread.
#pragma once

#include <cstddef>

using qel_DeferredCallback = void (*)(void* data);

// The platform layer's way of getting the main thread to run the queued calls; a service
// (qel_UServices.h). WakeMainThread may be called on any thread, once for each run of the
// queue it asks for: on the first post after the last run began (and after a run that an
// exception cut short); it must not block, and must arrange for RunDeferredCallbacks to be
// called on the main thread soon after. Without a waker the calls stay queued until
// someone runs them (tests do so explicitly).
class qel_MDeferredCallWaker {
public:
    virtual ~qel_MDeferredCallWaker() = default;
    virtual void WakeMainThread() = 0;

    // The installed waker; without one, one that wakes nothing. Any thread.
    static qel_MDeferredCallWaker& Get();
    // Installs the waker (borrowed; null for none) and answers the one it replaces (null
    // when none was). A post on another thread may still be calling the waker just after
    // it was replaced, so it must outlive every thread that may post while it is
    // installed. Any thread.
    static qel_MDeferredCallWaker* Install(qel_MDeferredCallWaker* waker);
};

// Any thread: queues callback(data) to be called on the main thread, after the calls
// queued before it. Returns true once queued; a null callback queues nothing and returns
// false. May throw std::bad_alloc.
bool PostDeferredCallback(qel_DeferredCallback callback, void* data);

// Main thread: calls, in order, the calls that were queued when it was called; calls
// queued meanwhile wait for the next run. Returns how many were called. An exception from
// a call passes on after it was taken off the queue; the calls not yet made stay queued
// (and the waker is asked again).
size_t RunDeferredCallbacks();

// The number of calls queued and not yet taken. Any thread.
size_t CountDeferredCallbacks();

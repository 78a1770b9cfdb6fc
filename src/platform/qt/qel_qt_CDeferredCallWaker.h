// qel_qt_CDeferredCallWaker: runs the framework's deferred calls from Qt's event loop.
#pragma once

#include "qel_UDeferredCalls.h"
#include "qel_UServices.h"

// While it lives, it is the installed deferred-call waker: each wake-up queues one run of
// RunDeferredCallbacks on the application object's thread (the main thread), which the
// event loop makes when it next runs. Create it on the main thread after the
// QCoreApplication, and let it outlive the worker threads that post.
class qel_qt_CDeferredCallWaker : public qel_MDeferredCallWaker {
public:
    qel_qt_CDeferredCallWaker();

    qel_qt_CDeferredCallWaker(const qel_qt_CDeferredCallWaker&) = delete;
    qel_qt_CDeferredCallWaker& operator=(const qel_qt_CDeferredCallWaker&) = delete;

    // Any thread; without an application object nothing is queued.
    void WakeMainThread() override;

    // Main thread. While held (the calls pair, and nest), a wake-up that comes due runs
    // nothing: the calls stay queued, and the last release wakes the main thread again
    // for them. Work that lets the event loop turn in its middle (a simulation run) holds
    // them, so that no queued call runs inside it.
    static void Hold();
    static void Release();
    static bool IsHeld();

private:
    qel_StInstalled<qel_MDeferredCallWaker> mInstalled{this};
};

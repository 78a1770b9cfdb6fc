// qel_CThreadMessageQueue: the base of the queues that carry worker threads' messages to
// the main thread, and the dispatch of all of them.
#pragma once

#include <cstdint>

// Every message queue that exists is known to the process-wide dispatch from its
// construction to its destruction; DispatchAllThreadMessageQueues passes each one its
// turn. Construct, dispatch and destroy on the main thread; only the derived queues'
// adding of messages may happen on other threads.
class qel_CThreadMessageQueue {
public:
    qel_CThreadMessageQueue();
    // Leaves the dispatch; a queue destroyed during a dispatch pass is not visited later
    // in that pass.
    virtual ~qel_CThreadMessageQueue();

    qel_CThreadMessageQueue(const qel_CThreadMessageQueue&) = delete;
    qel_CThreadMessageQueue& operator=(const qel_CThreadMessageQueue&) = delete;

    // Main thread: hands the messages queued so far to their receiver; true when a
    // handler said so.
    virtual bool Dispatch() = 0;

private:
    uint64_t mSerial;
};

// Any thread: asks for one run of DispatchAllThreadMessageQueues on the main thread,
// through a deferred call. While one is asked for and has not begun, further requests
// add nothing. Never throws: when the call cannot be queued, the request is forgotten so
// that the next one tries again.
void RequestThreadMessageDispatch();

// Main thread (the deferred call's work): dispatches every queue, in the order they were
// constructed; a request made from the start of the pass on asks for another pass. True
// when any Dispatch returned true. An exception from a handler passes on; the queues not
// yet visited wait for the next pass.
bool DispatchAllThreadMessageQueues();

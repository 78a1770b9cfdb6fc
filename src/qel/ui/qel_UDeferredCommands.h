// Deferred commands: menu commands and calls queued to run after the current event, on the
// main thread, in the order they were posted.
#pragma once

#include <cstdint>
#include <functional>

class qel_CHostWindow;

// Obeys the commands posted without a window; a service (qel_UServices.h). The application
// installs its own (its target chain); without one, the command goes as a menu-command
// event along the chain of the front window, and is dropped when no window is in front.
// Main thread only.
class qel_MPostedCommandTarget {
public:
    virtual ~qel_MPostedCommandTarget() = default;
    // Answers whether some handler obeyed the command.
    virtual bool ObeyPostedCommand(int32_t command) = 0;

    // The installed target; without one, the front window's chain.
    static qel_MPostedCommandTarget& Get();
    // Installs the target (borrowed; null for none) and answers the one it replaces (null
    // when none was installed).
    static qel_MPostedCommandTarget* Install(qel_MPostedCommandTarget* target);
};

namespace qel_UDeferredCommands {

// Queues call, to be made on the main thread when the deferred calls next run
// (RunDeferredCallbacks), after everything posted before it. The call is a function of
// the program: nothing of it is ever read back from a platform event. An empty call
// queues nothing and answers false; otherwise true. Any thread; may throw std::bad_alloc.
bool PostDeferredCall(std::function<void()> call);

// Queues the command for the target installed when it runs (qel_MPostedCommandTarget::Get).
// Answers true once queued. Main thread.
bool PostCommand(int32_t command);

// Queues the command as a menu-command event along the window's target chain, through the
// window's event guard. The window is remembered by its identity: when it has closed by
// the time the call runs, the command is dropped. Main thread.
bool PostCommandForWindow(const qel_CHostWindow& window, int32_t command);

// The front window's chain (what PostCommand does without a target): a menu-command event
// with the command, menu id 0 and no item. False when no window is in front or no handler
// obeyed it. Main thread.
bool SendCommandToFrontWindow(int32_t command);

} // namespace qel_UDeferredCommands

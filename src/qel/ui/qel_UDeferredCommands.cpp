/*
 * Wraps calls and commands in heap-allocated closures, queues them, and delivers them when the
 * queue runs. A command posted without a window looks up its target only at that moment, falling
 * back to the front window; one posted for a window carries an identity number and searches the
 * windows again. Both window paths end in the same menu-command event.
 */
#include "qel_UDeferredCommands.h"

#include "qel_CHostWindow.h"
#include "qel_CSystemEvent.h"
#include "qel_UDeferredCalls.h"

#include <memory>
#include <utility>

namespace {

// Runs the call the queue entry owns; the entry's data is a heap copy made when it was
// posted, never a pointer from outside the program.
void RunOwnedCall(void* data)
{
    // Ownership is taken before the call, so the closure is freed even when it throws.
    const std::unique_ptr<std::function<void()>> call(static_cast<std::function<void()>*>(data));
    (*call)();
}

qel_CHostWindow* FindWindow(uint32_t identity)
{
    for (qel_CHostWindow* window : qel_CHostWindow::GetAllWindows()) {
        if (window->GetIdentity() == identity)
            return window;
    }
    return nullptr;
}

bool SendCommandTo(qel_CHostWindow& window, int32_t command)
{
    const qel_CMenuEvent event(command, 0, 0, &window);
    return window.DispatchEvent(kEventMenuCommand, event.GetRecord());
}

class CFrontWindowTarget : public qel_MPostedCommandTarget {
public:
    bool ObeyPostedCommand(int32_t command) override { return qel_UDeferredCommands::SendCommandToFrontWindow(command); }
};

CFrontWindowTarget sFrontWindowTarget;
qel_MPostedCommandTarget* sTarget = nullptr;

} // namespace

qel_MPostedCommandTarget& qel_MPostedCommandTarget::Get()
{
    return sTarget != nullptr ? *sTarget : sFrontWindowTarget;
}

qel_MPostedCommandTarget* qel_MPostedCommandTarget::Install(qel_MPostedCommandTarget* target)
{
    return std::exchange(sTarget, target);
}

bool qel_UDeferredCommands::PostDeferredCall(std::function<void()> call)
{
    if (!call)
        return false;
    auto owned = std::make_unique<std::function<void()>>(std::move(call));
    // The unique_ptr keeps the copy until the queue has accepted the pointer, so an exception
    // thrown here frees it.
    PostDeferredCallback(&RunOwnedCall, owned.get());
    // The queue holds it now; RunOwnedCall deletes it.
    owned.release();
    return true;
}

bool qel_UDeferredCommands::PostCommand(int32_t command)
{
    return PostDeferredCall([command] { qel_MPostedCommandTarget::Get().ObeyPostedCommand(command); });
}

bool qel_UDeferredCommands::PostCommandForWindow(const qel_CHostWindow& window, int32_t command)
{
    const uint32_t identity = window.GetIdentity();
    // Captures the number, not the window's address, because the window may be destroyed before
    // the call runs.
    return PostDeferredCall([identity, command] {
        if (qel_CHostWindow* target = FindWindow(identity))
            SendCommandTo(*target, command);
    });
}

bool qel_UDeferredCommands::SendCommandToFrontWindow(int32_t command)
{
    for (qel_CHostWindow* window : qel_CHostWindow::GetAllWindows()) {
        // The first window that reports itself in front decides the answer; if its chain refuses
        // the command, no other window is tried.
        if (window->IsFront())
            return SendCommandTo(*window, command);
    }
    return false;
}

/*
 * Offers events, commands and menu updates to a tree of handlers, and runs context menus. Each
 * handler lists its sub-handlers by falling priority, and AddHandler, RemoveHandler and the
 * destructor keep that list in step with the host link each sub-handler holds. The event walks
 * share one template that goes through the tree and calls an operation on each enabled handler
 * until one answers true. The chain of next handlers is separate from the tree: the walks here do
 * not follow it, only the update of a context menu does.
 */
#include "qel_MEventHandler.h"

#include "qel_CHostWindow.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"

#include <algorithm>

namespace {

// Every '&' goes from the item texts of the menu and of its submenus.
void RemoveMarkers(qel_CMenu& menu)
{
    for (int32_t i = 0; i < menu.CountItems(); ++i) {
        qel_CString text;
        menu.GetItemText(i, text);
        if (text.find('&') != qel_CString::npos) {
            std::erase(text, '&');
            // Set as it is: no marker is left to strip.
            menu.SetItemText(i, text);
        }
        if (qel_CMenu* submenu = menu.GetSubmenuOfItem(i))
            RemoveMarkers(*submenu);
    }
}

} // namespace

qel_MEventHandler::qel_MEventHandler(qel_MEventHandler* nextHandler, int32_t priority)
    : mNextHandler(nextHandler), mPriority(priority)
{
}

qel_MEventHandler::~qel_MEventHandler()
{
    // Without this the host would keep a pointer to a deleted handler. A host that is itself being
    // destroyed has cleared the link already, so its sub-handlers skip the call.
    if (mHost != nullptr) {
        mHost->RemoveHandler(this);
    }
    std::vector<SEntry> entries;
    // The list is emptied first, so a sub-handler's destructor that looks at this host finds no
    // entries left.
    entries.swap(mSubHandlers);
    // Every link is cleared before the first delete. In one joint loop, an entry whose handler
    // went away with an earlier one would be written to after its deletion.
    for (const SEntry& entry : entries) {
        entry.handler->mHost = nullptr;
    }
    for (const SEntry& entry : entries) {
        if (entry.owned) {
            delete entry.handler;
        }
    }
}

bool qel_MEventHandler::DispatchMouseDown(const qel_CMouseEvent& event)
{
    // The delivery walks have tested IsEnabled already; the test here covers callers that use the
    // Dispatch operation directly.
    return IsEnabled() && HandleMouseDown(event);
}

bool qel_MEventHandler::HandleMouseDown(const qel_CMouseEvent&)
{
    return false;
}

bool qel_MEventHandler::DispatchMouseUp(const qel_CMouseEvent& event)
{
    return IsEnabled() && HandleMouseUp(event);
}

bool qel_MEventHandler::HandleMouseUp(const qel_CMouseEvent&)
{
    return false;
}

bool qel_MEventHandler::DispatchAltMouseDown(const qel_CMouseEvent& event)
{
    return IsEnabled() && HandleAltMouseDown(event);
}

bool qel_MEventHandler::HandleAltMouseDown(const qel_CMouseEvent&)
{
    return false;
}

bool qel_MEventHandler::DispatchVirtualKeyDown(const qel_CVirtualKeyEvent& event)
{
    return IsEnabled() && HandleVirtualKeyDown(event);
}

bool qel_MEventHandler::HandleVirtualKeyDown(const qel_CVirtualKeyEvent&)
{
    return false;
}

bool qel_MEventHandler::DispatchVirtualKeyUp(const qel_CVirtualKeyEvent& event)
{
    return IsEnabled() && HandleVirtualKeyUp(event);
}

bool qel_MEventHandler::HandleVirtualKeyUp(const qel_CVirtualKeyEvent&)
{
    return false;
}

bool qel_MEventHandler::DispatchCharKey(const qel_CCharKeyEvent& event)
{
    return IsEnabled() && HandleCharKey(event);
}

bool qel_MEventHandler::HandleCharKey(const qel_CCharKeyEvent&)
{
    return false;
}

bool qel_MEventHandler::HandleContextClick(const qel_CMouseEvent& event)
{
    std::unique_ptr<qel_CPopupMenu> menu = CreateContextMenu(event);
    qel_CHostWindow::UpdateAllWindowsNow();
    if (!menu) {
        return false;
    }
    int32_t command = 0;
    {
        qel_CTempMenuBar bar(*menu);
        UpdateContextMenu(event, bar, *menu);
        // Without this a submenu's item (often without a command of its own) stayed
        // disabled, so the submenu could never be opened.
        bar.EnableSubmenuItems();
        // Comes after UpdateContextMenu, since handlers may set item texts with markers during the
        // update.
        RemoveMarkers(*menu);
        command = TrackPopupMenuAndPost(*menu, GetContextMenuWindow(event), event.GetGlobalWhere());
    }
    // The temporary bar is gone by now while the menu still exists, so an override may still read
    // the menu's items.
    OnContextMenuChoice(*menu, command);
    // True even when nothing was chosen: the menu was shown, so the walk must not let another
    // handler open a second one.
    return true;
}

void qel_MEventHandler::UpdateContextMenu(const qel_CMouseEvent&, qel_CMenuBar& menuBar, qel_CPopupMenu&)
{
    // Everything starts disabled, so an item ends up enabled only if a handler enables it.
    menuBar.DisableAllItems();
    std::vector<qel_MEventHandler*> chain;
    for (qel_MEventHandler* h = GetNextHandler(); h != nullptr; h = h->GetNextHandler()) {
        chain.push_back(h);
    }
    // With this handler's next being A and A's next being B, the chain holds A, B and is walked as
    // B, A; this handler follows below. Where two set the same item, the later and nearer one
    // wins.
    for (auto h = chain.rbegin(); h != chain.rend(); ++h) {
        DeliverUpdateMenus(*h, &menuBar, true);
    }
    DeliverUpdateMenus(this, &menuBar, true);
}

qel_CHostWindow* qel_MEventHandler::GetContextMenuWindow(const qel_CMouseEvent& event)
{
    return event.GetWindow();
}

std::unique_ptr<qel_CPopupMenu> qel_MEventHandler::CreateContextMenu(const qel_CMouseEvent&)
{
    return nullptr;
}

void qel_MEventHandler::OnContextMenuChoice(qel_CPopupMenu&, int32_t)
{
}

void qel_MEventHandler::OnSubTargetResigned(int32_t)
{
}

void qel_MEventHandler::AddHandler(qel_MEventHandler* handler, bool owned)
{
    try {
        // Stops at the first entry of lower priority: adding a 3 to 5, 3, 1 puts it before the 1,
        // behind the older 3. This relies on the list being in falling order.
        const auto at = std::find_if(mSubHandlers.begin(), mSubHandlers.end(), [handler](const SEntry& entry) {
            return entry.handler->GetPriority() < handler->GetPriority();
        });
        mSubHandlers.insert(at, SEntry{handler, owned});
    } catch (...) {
        // The caller has handed over an owned handler by now, so nobody else would delete it. A
        // borrowed one stays the caller's.
        if (owned) {
            delete handler;
        }
        throw;
    }
    // Set only after the insertion worked, so a failed one leaves no link to a host that does not
    // list the handler.
    handler->mHost = this;
}

qel_MEventHandler* qel_MEventHandler::RemoveHandler(qel_MEventHandler* handler)
{
    const auto at = std::find_if(mSubHandlers.begin(), mSubHandlers.end(),
                                 [handler](const SEntry& entry) { return entry.handler == handler; });
    if (at == mSubHandlers.end()) {
        return nullptr;
    }
    // The owned mark goes with the entry, so from here on the caller has to see to the deletion of
    // a handler that was owned.
    mSubHandlers.erase(at);
    handler->mHost = nullptr;
    return handler;
}

namespace {

// Sub-handlers first, depth first, then the handler itself when enabled. The list is read
// by index: a handler may add or remove sub-handlers while it handles an event.
template <typename Event, typename Own>
bool DeliverOverTree(qel_MEventHandler* handler, const Event& event, Own own)
{
    for (size_t i = 0; i < handler->CountHandlers(); ++i) {
        // A sub-handler that deletes its host while handling the event has to answer true; after
        // false, the loop and the test below read the host again.
        if (DeliverOverTree(handler->GetHandler(i), event, own)) {
            return true;
        }
    }
    // Tested after the sub-handlers, so one of them can still enable or disable this handler for
    // the same event.
    return handler->IsEnabled() && own(*handler, event);
}

} // namespace

bool DeliverMouseDown(qel_MEventHandler* handler, const qel_CMouseEvent& event)
{
    return DeliverOverTree(handler, event, [](qel_MEventHandler& h, const qel_CMouseEvent& e) {
        return h.DispatchMouseDown(e);
    });
}

bool DeliverMouseUp(qel_MEventHandler* handler, const qel_CMouseEvent& event)
{
    return DeliverOverTree(handler, event, [](qel_MEventHandler& h, const qel_CMouseEvent& e) {
        return h.DispatchMouseUp(e);
    });
}

bool DeliverAltMouseDown(qel_MEventHandler* handler, const qel_CMouseEvent& event)
{
    return DeliverOverTree(handler, event, [](qel_MEventHandler& h, const qel_CMouseEvent& e) {
        return h.DispatchAltMouseDown(e);
    });
}

bool DeliverVirtualKeyDown(qel_MEventHandler* handler, const qel_CVirtualKeyEvent& event)
{
    return DeliverOverTree(handler, event, [](qel_MEventHandler& h, const qel_CVirtualKeyEvent& e) {
        return h.DispatchVirtualKeyDown(e);
    });
}

bool DeliverVirtualKeyUp(qel_MEventHandler* handler, const qel_CVirtualKeyEvent& event)
{
    return DeliverOverTree(handler, event, [](qel_MEventHandler& h, const qel_CVirtualKeyEvent& e) {
        return h.DispatchVirtualKeyUp(e);
    });
}

bool DeliverCharKey(qel_MEventHandler* handler, const qel_CCharKeyEvent& event)
{
    return DeliverOverTree(handler, event, [](qel_MEventHandler& h, const qel_CCharKeyEvent& e) {
        return h.DispatchCharKey(e);
    });
}

bool DeliverContextClick(qel_MEventHandler* handler, const qel_CMouseEvent& event)
{
    return DeliverOverTree(handler, event, [](qel_MEventHandler& h, const qel_CMouseEvent& e) {
        // Context clicks have no Dispatch operation, so the IsEnabled test in the walk is the only
        // one before HandleContextClick. The first handler that makes a menu ends the walk.
        return h.HandleContextClick(e);
    });
}

bool DeliverCommand(qel_MEventHandler* handler, const qel_CMenuEvent& event)
{
    return DeliverOverTree(handler, event, [](qel_MEventHandler& h, const qel_CMenuEvent& e) {
        return h.ObeyCommandIfEnabled(e);
    });
}

bool DeliverUpdateMenus(qel_MEventHandler* handler, qel_CMenuBar* menuBar, bool update)
{
    // Unlike the event walks, the handler comes before its sub-handlers. Answering false lets the
    // caller's loop go on to the siblings, which need their update too. A disabled handler is not
    // asked, but its sub-handlers still are.
    if (handler->IsEnabled() && handler->UpdateMenusIfEnabled(menuBar, update)) {
        return false;
    }
    for (size_t i = 0; i < handler->CountHandlers(); ++i) {
        if (DeliverUpdateMenus(handler->GetHandler(i), menuBar, update)) {
            return true;
        }
    }
    return false;
}

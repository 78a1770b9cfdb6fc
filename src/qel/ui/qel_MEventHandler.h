// qel_MEventHandler: a handler of framework events with its sub-handlers and its next
// handler, and the delivery walks that offer an event to a handler tree.
#pragma once

#include "qel_MCommandHandler.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CCharKeyEvent;
class qel_CHostWindow;
class qel_CPopupMenu;
class qel_CMouseEvent;
class qel_CVirtualKeyEvent;

// An event goes to a handler's sub-handlers (highest priority first, depth first) before
// the handler itself, then on to the next handler (for a view, its super view). A
// disabled handler's own Handle operations are skipped; its sub-handlers still see
// events. Owned sub-handlers are deleted with their host; borrowed ones only lose the
// host link. The next handler and the host are not owned. Main thread only.
class qel_MEventHandler : public qel_MCommandHandler {
public:
    explicit qel_MEventHandler(qel_MEventHandler* nextHandler = nullptr, int32_t priority = 0);
    // Leaves its host, then unlinks every sub-handler and deletes the owned ones in list
    // order.
    ~qel_MEventHandler() override;

    // Each Dispatch operation calls its Handle operation when the handler is enabled, else
    // answers false. The Handle operations answer false here; subclasses override them.
    virtual bool DispatchMouseDown(const qel_CMouseEvent& event);
    virtual bool HandleMouseDown(const qel_CMouseEvent& event);
    virtual bool DispatchMouseUp(const qel_CMouseEvent& event);
    virtual bool HandleMouseUp(const qel_CMouseEvent& event);
    virtual bool DispatchAltMouseDown(const qel_CMouseEvent& event);
    virtual bool HandleAltMouseDown(const qel_CMouseEvent& event);
    virtual bool DispatchVirtualKeyDown(const qel_CVirtualKeyEvent& event);
    virtual bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event);
    virtual bool DispatchVirtualKeyUp(const qel_CVirtualKeyEvent& event);
    virtual bool HandleVirtualKeyUp(const qel_CVirtualKeyEvent& event);
    virtual bool DispatchCharKey(const qel_CCharKeyEvent& event);
    virtual bool HandleCharKey(const qel_CCharKeyEvent& event);
    // A context click: CreateContextMenu, then every open window is redrawn at once, so
    // that no stale drawing sits under the menu; without a menu the answer is false.
    // Otherwise the menu is prepared through a temporary menu bar (UpdateContextMenu), an
    // item carrying a submenu is then enabled exactly when some item below it is (as the
    // menu bar's update pass does), every '&' is removed from the item texts of the menu
    // and its submenus, it pops up at the click in
    // GetContextMenuWindow and a chosen command is queued to reach that window as a
    // menu-command event (TrackPopupMenuAndPost); OnContextMenuChoice hears the choice (0
    // for none), the menu is deleted and the answer is true.
    virtual bool HandleContextClick(const qel_CMouseEvent& event);
    // The update pass for a context menu: every item of the bar disabled, then the chain
    // of next handlers from the far end back, and this handler last, each with
    // DeliverUpdateMenus, so that the handlers nearest the click set the items last.
    virtual void UpdateContextMenu(const qel_CMouseEvent& event, qel_CMenuBar& menuBar, qel_CPopupMenu& menu);
    // The event's window.
    virtual qel_CHostWindow* GetContextMenuWindow(const qel_CMouseEvent& event);
    // A new menu for the click, or none (here).
    virtual std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event);
    // After the context menu closed; nothing here.
    virtual void OnContextMenuChoice(qel_CPopupMenu& menu, int32_t command);
    // Called by an edit view on its next handler after it gave up the target; nothing here.
    virtual void OnSubTargetResigned(int32_t reason);

    qel_MEventHandler* GetNextHandler() const { return mNextHandler; }
    void SetNextHandler(qel_MEventHandler* handler) { mNextHandler = handler; }
    int32_t GetPriority() const { return mPriority; }
    // Does not re-sort the host's list.
    void SetPriority(int32_t priority) { mPriority = priority; }
    qel_MEventHandler* GetHost() const { return mHost; }

    // Inserts after every entry of higher or equal priority and becomes the handler's
    // host. When the insertion fails (memory) an owned handler is deleted and the failure
    // passes on.
    void AddHandler(qel_MEventHandler* handler, bool owned);
    void AdoptHandler(qel_MEventHandler* handler) { AddHandler(handler, true); }
    void AdoptHandler(std::unique_ptr<qel_MEventHandler>& handler) { AddHandler(handler.release(), true); }
    // Takes the first entry of the handler out of the list and clears its host, without
    // deleting it, even when it was owned. Null when it is not listed.
    qel_MEventHandler* RemoveHandler(qel_MEventHandler* handler);
    size_t CountHandlers() const { return mSubHandlers.size(); }
    qel_MEventHandler* GetHandler(size_t index) const { return mSubHandlers[index].handler; }

private:
    struct SEntry {
        qel_MEventHandler* handler;
        bool owned;
    };

    qel_MEventHandler* mNextHandler;
    int32_t mPriority;
    qel_MEventHandler* mHost = nullptr;
    std::vector<SEntry> mSubHandlers;
};

// The delivery walks: each sub-handler's walk in list order, the first true answer
// stopping everything; then the handler's own Dispatch operation (ObeyCommandIfEnabled for
// commands) when it is enabled.
bool DeliverMouseDown(qel_MEventHandler* handler, const qel_CMouseEvent& event);
bool DeliverMouseUp(qel_MEventHandler* handler, const qel_CMouseEvent& event);
bool DeliverAltMouseDown(qel_MEventHandler* handler, const qel_CMouseEvent& event);
bool DeliverVirtualKeyDown(qel_MEventHandler* handler, const qel_CVirtualKeyEvent& event);
bool DeliverVirtualKeyUp(qel_MEventHandler* handler, const qel_CVirtualKeyEvent& event);
bool DeliverCharKey(qel_MEventHandler* handler, const qel_CCharKeyEvent& event);
bool DeliverContextClick(qel_MEventHandler* handler, const qel_CMouseEvent& event);
bool DeliverCommand(qel_MEventHandler* handler, const qel_CMenuEvent& event);
// The menu-update walk: a handler whose UpdateMenusIfEnabled answers true has updated its
// whole subtree, which is then skipped, and the walk answers false for it; otherwise the
// sub-handlers in list order.
bool DeliverUpdateMenus(qel_MEventHandler* handler, qel_CMenuBar* menuBar, bool update);

// qel_CEventDispatcher: turns a platform event into a framework event and walks it along
// the chain of handlers of a window.
#pragma once

#include <cstdint>

class qel_CHostWindow;
class qel_CMenuBar;
class qel_MEventFrame;
class qel_MEventHandler;
struct qel_SEventRecord;

// Keys and menu commands start at the event frame's keyboard target, clicks at the
// handler under the mouse; from there the walk follows the next handlers (each handler's
// sub-handlers before it) until one handles the event. The dispatcher counts click
// series (the only state it keeps between events), turns unhandled plain key-downs into
// character events, and runs the menu-update pass. The menu bar is not owned. The window
// or view that made the dispatcher owns it. Main thread only.
class qel_CEventDispatcher {
public:
    explicit qel_CEventDispatcher(qel_CMenuBar* menuBar = nullptr);
    virtual ~qel_CEventDispatcher() = default;
    qel_CEventDispatcher(const qel_CEventDispatcher&) = delete;
    qel_CEventDispatcher& operator=(const qel_CEventDispatcher&) = delete;

    // The entry of the platform layer; answers whether a handler took the event. False
    // without an event frame and for kinds 0, 13 and above 14. This is the guard of every
    // event: an exception that leaves a handler is caught here, reported to the user with
    // the error alert (qel_UAlerts::ReportException), and the event counts as not handled;
    // the program goes on with the next event.
    virtual bool Dispatch(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window,
                          qel_MEventFrame* frame);
    // The routes; called directly they have no guard.
    virtual bool RouteMouseDown(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window,
                                qel_MEventFrame* frame);
    virtual bool RouteMouseUp(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window,
                              qel_MEventFrame* frame);
    virtual bool RouteVirtualKeyDown(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window,
                                     qel_MEventFrame* frame);
    virtual bool RouteVirtualKeyUp(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window,
                                   qel_MEventFrame* frame);
    virtual bool RouteCharKey(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window,
                              qel_MEventFrame* frame);
    // menuBar none: the dispatcher's own; false when that is none too, or without target.
    // The handlers after the target are updated from the far end of the chain, the target
    // last, so that the settings of the handlers nearest the target win.
    virtual bool RouteUpdateMenus(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window,
                                  qel_MEventFrame* frame, qel_CMenuBar* menuBar);
    virtual bool RouteMenuCommand(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window,
                                  qel_MEventFrame* frame);
    virtual bool RouteContextClick(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window,
                                   qel_MEventFrame* frame);
    virtual bool RouteActivate(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window,
                               qel_MEventFrame* frame);

    // The update pass before a menu shows: every item of the menu bar (menuBar, else the
    // dispatcher's own) is disabled, the handlers of the frame's target chain set the
    // items of their commands (RouteUpdateMenus), and each item that carries a submenu is
    // enabled when some item of its submenu is. Guarded as Dispatch; false without a menu
    // bar or an event frame, and after a handler threw.
    virtual bool UpdateMenuBar(qel_CHostWindow* window, qel_MEventFrame* frame, qel_CMenuBar* menuBar = nullptr);
    // A key-down the target chain left unhandled, taken as a menu key when the command key
    // is down or when it is the Delete key alone (Backspace alone counts as Delete: both
    // delete a selection): when an item of the dispatcher's menu bar has the key as its
    // shortcut, the update pass runs and, when the item is enabled then, its command goes
    // along the chain as a menu-command event. Answers whether the key chose an enabled
    // item; other keys are not menu keys. Guarded.
    virtual bool DispatchMenuKey(const qel_SEventRecord& record, qel_CHostWindow* window, qel_MEventFrame* frame);

    qel_CMenuBar* GetMenuBar() const { return mMenuBar; }
    void SetMenuBar(qel_CMenuBar* menuBar) { mMenuBar = menuBar; }
    uint32_t GetClickCount() const { return mClickCount; }
    // The next mouse-down starts a series of its own, however soon and near it comes: a
    // press that went elsewhere (another frame of the page) came between.
    void EndClickSeries() { mSeriesEnded = true; }

private:
    template <typename Route>
    bool Guarded(Route route);

    qel_CMenuBar* mMenuBar;
    uint32_t mLastUpTime = 0;
    int16_t mLastUpV = 0;
    int16_t mLastUpH = 0;
    uint32_t mClickCount = 0;
    bool mSeriesEnded = false;
};

// Walks from handler along the next handlers with deliver until one answers true. The
// next handler is read before each delivery, so a handler may unlink itself meanwhile.
template <typename Event>
bool WalkHandlerChain(qel_MEventHandler* handler, const Event& event,
                      bool (*deliver)(qel_MEventHandler*, const Event&));

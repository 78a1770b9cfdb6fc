/*
 * Routes each platform event to the handlers of an event frame. Dispatch picks a route by kind;
 * the route builds the typed event and finds a starting handler, and WalkHandlerChain offers the
 * event along the chain until one takes it. Menu updates visit the whole chain instead, and
 * activation goes straight to the frame. Mouse-downs and mouse-ups share the click-series fields,
 * and Guarded wraps the public entries so that a handler's exception ends in an alert and a false
 * result.
 */
#include "qel_CEventDispatcher.h"

#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_MTargetableHandler.h"
#include "qel_UAlerts.h"
#include "qel_UClock.h"
#include "qel_UEventServices.h"
#include "qel_UMouseTracking.h"

#include <cstdlib>
#include <exception>
#include <vector>

// False for a null handler, so callers pass a failed hit test or a missing target without
// checking. An exception from deliver ends the walk and passes to the caller.
template <typename Event>
bool WalkHandlerChain(qel_MEventHandler* handler, const Event& event,
                      bool (*deliver)(qel_MEventHandler*, const Event&))
{
    while (handler != nullptr) {
        qel_MEventHandler* next = handler->GetNextHandler();
        if (deliver(handler, event)) {
            return true;
        }
        handler = next;
    }
    return false;
}

// The template's body is in this source file, so other files can link only against the event types
// instantiated here. A walk over a new event type from elsewhere needs a line of its own.
template bool WalkHandlerChain(qel_MEventHandler*, const qel_CMouseEvent&,
                               bool (*)(qel_MEventHandler*, const qel_CMouseEvent&));
template bool WalkHandlerChain(qel_MEventHandler*, const qel_CVirtualKeyEvent&,
                               bool (*)(qel_MEventHandler*, const qel_CVirtualKeyEvent&));
template bool WalkHandlerChain(qel_MEventHandler*, const qel_CCharKeyEvent&,
                               bool (*)(qel_MEventHandler*, const qel_CCharKeyEvent&));
template bool WalkHandlerChain(qel_MEventHandler*, const qel_CMenuEvent&,
                               bool (*)(qel_MEventHandler*, const qel_CMenuEvent&));

qel_CEventDispatcher::qel_CEventDispatcher(qel_CMenuBar* menuBar) : mMenuBar(menuBar)
{
}

bool qel_CEventDispatcher::Dispatch(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window,
                                    qel_MEventFrame* frame)
{
    // Tested once here; the routes use the frame without checking it, so a direct caller must pass
    // one.
    if (frame == nullptr) {
        return false;
    }
    return Guarded([&] {
        switch (kind) {
        case kEventMouseMoved:
            // Enter and leave first, so that the frame's cursor and status text answer
            // for the view the mouse is in now.
            if (window != nullptr) {
                qel_UMouseTracking::TrackMouseMoved(*window, record);
            }
            return frame->HandleFrameEvent(kind, record, window);
        case kEventWindow1:
        case kEventWindow3:
            return frame->HandleFrameEvent(kind, record, window);
        case kEventMouseDown:
        case kEventAltMouseDown:
            return RouteMouseDown(kind, record, window, frame);
        case kEventMouseUp:
            return RouteMouseUp(kind, record, window, frame);
        case kEventVirtualKeyDown:
            return RouteVirtualKeyDown(kind, record, window, frame);
        case kEventVirtualKeyUp:
            return RouteVirtualKeyUp(kind, record, window, frame);
        case kEventCharKey:
            return RouteCharKey(kind, record, window, frame);
        case kEventUpdateMenus:
            // The null menu bar makes the route use mMenuBar. Unlike UpdateMenuBar, this path
            // neither disables the items first nor enables submenu items afterwards.
            return RouteUpdateMenus(kind, record, window, frame, nullptr);
        case kEventMenuCommand:
            return RouteMenuCommand(kind, record, window, frame);
        case kEventContextClick:
            return RouteContextClick(kind, record, window, frame);
        case kEventActivate:
            return RouteActivate(kind, record, window, frame);
        default:
            return false;
        }
    });
}

// Catches whatever route throws, standard exception or not. Nothing is rolled back: state changed
// before the throw stays changed.
template <typename Route>
bool qel_CEventDispatcher::Guarded(Route route)
{
    try {
        return route();
    } catch (...) {
        qel_UAlerts::ReportException(std::current_exception());
        return false;
    }
}

bool qel_CEventDispatcher::UpdateMenuBar(qel_CHostWindow* window, qel_MEventFrame* frame, qel_CMenuBar* menuBar)
{
    if (menuBar == nullptr) {
        menuBar = mMenuBar;
    }
    if (menuBar == nullptr || frame == nullptr) {
        return false;
    }
    return Guarded([&] {
        // The order matters: disabling first leaves an item that no handler claims disabled, and
        // submenu items come last because their state depends on what the handlers enabled.
        menuBar->DisableAllItems();
        qel_SEventRecord record;
        record.when = static_cast<uint32_t>(qel_UClock::GetTicks());
        record.modifiers = qel_MEventServices::Get().GetCurrentModifiers();
        // The result is dropped on purpose of the return value's meaning: true says that the pass
        // ran to its end, even when no handler answered or the frame has no target.
        RouteUpdateMenus(kEventUpdateMenus, record, window, frame, menuBar);
        menuBar->EnableSubmenuItems();
        return true;
    });
}

bool qel_CEventDispatcher::DispatchMenuKey(const qel_SEventRecord& record, qel_CHostWindow* window,
                                           qel_MEventFrame* frame)
{
    if (mMenuBar == nullptr || frame == nullptr) {
        return false;
    }
    const qel_CVirtualKeyEvent key(kEventVirtualKeyDown, record, window);
    // Only these four bits decide whether a delete key is pressed alone; other modifier bits do
    // not count against it.
    constexpr uint16_t kModifierMask = kCommandKey | kShiftKey | kOptionKey | kControlKey;
    const bool deleteKey = (record.modifiers & kModifierMask) == 0 &&
                           (key.GetKeyCode() == kKeyForwardDelete || key.GetKeyCode() == kKeyBackspace);
    // Shift with Backspace stops here, being neither a command key nor a bare delete. Command with
    // Backspace goes on, under its own key code and character.
    if ((record.modifiers & kCommandKey) == 0 && !deleteKey) {
        return false;
    }
    const uint8_t keyCode = deleteKey ? uint8_t{kKeyForwardDelete} : key.GetKeyCode();
    // The delete keys type a control character, which no shortcut names.
    const char32_t character =
        deleteKey ? 0 : (key.GetCharacter() != 0 ? key.GetCharacter() : key.GetCharCode());
    int32_t index = -1;
    // This first lookup spares ordinary keys the update pass. It tests only that a shortcut
    // exists, since the enabled state is not current until the pass has run.
    if (mMenuBar->FindShortcut(record.modifiers, keyCode, character, index) == nullptr) {
        return false;
    }
    if (!UpdateMenuBar(window, frame, mMenuBar)) {
        return false;
    }
    return Guarded([&] {
        // Found again: the update pass may have changed the menus.
        qel_CMenu* menu = mMenuBar->FindShortcut(record.modifiers, keyCode, character, index);
        if (menu == nullptr || !menu->IsItemEnabled(index) || menu->GetItemCommand(index) == 0) {
            return false;
        }
        // The copy keeps the key's time and modifiers and is refilled as a menu choice: the
        // command in message, the menu ID in whereH and the item number in whereV. Item numbers
        // count from 1, so index 0 becomes 1.
        qel_SEventRecord command = record;
        command.message = static_cast<uint32_t>(menu->GetItemCommand(index));
        command.whereH = menu->GetMenuID();
        command.whereV = static_cast<int16_t>(index + 1);
        RouteMenuCommand(kEventMenuCommand, command, window, frame);
        // The key chose the item, whether a handler obeyed the command or not.
        return true;
    });
}

bool qel_CEventDispatcher::RouteMouseDown(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window,
                                          qel_MEventFrame* frame)
{
    // The series is measured from the previous mouse-up, not the previous mouse-down.
    const uint32_t dt = record.when - mLastUpTime;
    const int32_t dh = static_cast<int32_t>(record.whereH) - mLastUpH;
    const int32_t dv = static_cast<int32_t>(record.whereV) - mLastUpV;
    // All three tests must hold: strictly less than the double-click time, and at most 4 away on
    // each axis. After a mouse-up at tick 100 and (50, 50), a press at tick 110 and (53, 48)
    // raises the count from 1 to 2 if the limit is 30 ticks; one at (55, 50) starts again at 1.
    // The unsigned difference survives a wrap of the tick counter: 4 minus 0xFFFFFFFA is 10.
    if (!mSeriesEnded && dt < qel_MEventServices::Get().GetDoubleClickTicks() && std::abs(dh) <= 4 &&
        std::abs(dv) <= 4) {
        ++mClickCount;
    } else {
        mClickCount = 1;
    }
    // EndClickSeries affects a single press; the one after it is judged by time and distance
    // again.
    mSeriesEnded = false;
    const qel_CMouseEvent event(kind, record, window, static_cast<uint16_t>(mClickCount));
    const qel_CPoint point = event.GetFrameWhere(frame->GetOrigin());
    qel_MEventHandler* handler = frame->FindHandlerAt(point);
    return WalkHandlerChain(handler, event, kind == kEventAltMouseDown ? &DeliverAltMouseDown : &DeliverMouseDown);
}

bool qel_CEventDispatcher::RouteMouseUp(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window,
                                        qel_MEventFrame* frame)
{
    // Recorded before delivery, so the next press is measured from here even when no handler takes
    // this event or one throws. The click count is untouched, and the mouse-up carries that of its
    // press.
    mLastUpTime = record.when;
    mLastUpV = record.whereV;
    mLastUpH = record.whereH;
    const qel_CMouseEvent event(kind, record, window, static_cast<uint16_t>(mClickCount));
    qel_CPoint point = event.GetLocalWhere();
    frame->WindowToFrame(point);
    // The walk starts at the handler under the mouse now, which after a drag may not be the one
    // that got the mouse-down.
    return WalkHandlerChain(frame->FindHandlerAt(point), event, &DeliverMouseUp);
}

bool qel_CEventDispatcher::RouteVirtualKeyDown(uint16_t kind, const qel_SEventRecord& record,
                                               qel_CHostWindow* window, qel_MEventFrame* frame)
{
    const qel_CVirtualKeyEvent event(kind, record, window);
    const bool handled = WalkHandlerChain<qel_CVirtualKeyEvent>(frame->GetTarget(), event, &DeliverVirtualKeyDown);
    // An unhandled plain key types its character; with the command key it stays
    // unhandled, for the platform's menu keys.
    if (!handled && (record.modifiers & kCommandKey) == 0) {
        // A second walk, from the target as it is now: if a handler moved the target while
        // declining the key, the character goes to the new one. Shift, option and control do not
        // prevent this.
        return RouteCharKey(kEventCharKey, record, window, frame);
    }
    return handled;
}

bool qel_CEventDispatcher::RouteVirtualKeyUp(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window,
                                             qel_MEventFrame* frame)
{
    const qel_CVirtualKeyEvent event(kind, record, window);
    return WalkHandlerChain<qel_CVirtualKeyEvent>(frame->GetTarget(), event, &DeliverVirtualKeyUp);
}

bool qel_CEventDispatcher::RouteCharKey(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window,
                                        qel_MEventFrame* frame)
{
    const qel_CCharKeyEvent event(kind, record, window);
    return WalkHandlerChain<qel_CCharKeyEvent>(frame->GetTarget(), event, &DeliverCharKey);
}

bool qel_CEventDispatcher::RouteUpdateMenus(uint16_t, const qel_SEventRecord&, qel_CHostWindow*,
                                            qel_MEventFrame* frame, qel_CMenuBar* menuBar)
{
    if (menuBar == nullptr) {
        menuBar = mMenuBar;
    }
    if (menuBar == nullptr) {
        return false;
    }
    qel_MTargetableHandler* target = frame->GetTarget();
    if (target == nullptr) {
        return false;
    }
    std::vector<qel_MEventHandler*> after;
    // Handlers link forward only, so the chain is collected first and then run backwards: for a
    // target T followed by A and B the order is B, A, T. Relinking during the pass does not change
    // who is visited, so a collected handler must stay alive until its turn.
    for (qel_MEventHandler* h = target->GetNextHandler(); h != nullptr; h = h->GetNextHandler()) {
        after.push_back(h);
    }
    bool handled = false;
    for (auto h = after.rbegin(); h != after.rend(); ++h) {
        // The call stands left of the || so that it runs even when handled is already true;
        // swapped, the first handler to answer true would cut off those nearer the target.
        handled = DeliverUpdateMenus(*h, menuBar, true) || handled;
    }
    return DeliverUpdateMenus(target, menuBar, true) || handled;
}

bool qel_CEventDispatcher::RouteMenuCommand(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window,
                                            qel_MEventFrame* frame)
{
    const qel_CMenuEvent event(kind, record, window);
    return WalkHandlerChain<qel_CMenuEvent>(frame->GetTarget(), event, &DeliverCommand);
}

bool qel_CEventDispatcher::RouteContextClick(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window,
                                             qel_MEventFrame* frame)
{
    // The count is fixed at 1 and the series fields are left alone, so a context click neither
    // extends nor ends a click series.
    const qel_CMouseEvent event(kind, record, window, 1);
    qel_CPoint point = GetLocalWhereFromEventRecord(record, window);
    frame->WindowToFrame(point);
    return WalkHandlerChain(frame->FindHandlerAt(point), event, &DeliverContextClick);
}

bool qel_CEventDispatcher::RouteActivate(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window,
                                         qel_MEventFrame* frame)
{
    const qel_CActivateEvent event(kind, record, window);
    return event.IsActivating() ? frame->Activate(event, record, window) : frame->Deactivate(event, record, window);
}

// qel_CHostWindow: the framework's side of a platform window: its backing store, its
// pending update region, its root frame view and its event dispatcher.
#pragma once

#include "qel_CCanvas.h"
#include "qel_CEventDispatcher.h"
#include "qel_CObjectIdentity.h"
#include "qel_CRegion.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CFrameView;
class qel_CMenuBar;
class qel_CRect;
class qel_CSystemEvent;

// Every framework window lives in one of these; the platform layer derives its window
// from it (on Linux one widget per window) and supplies the port of the window's backing
// store (GetWindowPort), coordinate conversion, the front-window test and the request for
// a later update. Views draw into the backing store at any time; invalidation collects an
// update region, and UpdateNow draws the root's tree into it, clipped to that region, and
// flushes the port, which shows the changed pixels.
//
// The window owns its root frame view and its dispatcher (made without a menu bar). All
// windows alive are listed for UpdateAllWindowsNow. Main thread only.
class qel_CHostWindow : public qel_MPlatformWindow {
public:
    qel_CHostWindow();
    // Deletes the root frame view if the derived window has not done so.
    ~qel_CHostWindow() override;
    qel_CHostWindow(const qel_CHostWindow&) = delete;
    qel_CHostWindow& operator=(const qel_CHostWindow&) = delete;

    // Replaces (and deletes) the root; the whole window is invalidated.
    void AdoptFrameView(std::unique_ptr<qel_CFrameView> frameView);
    qel_CFrameView* GetFrameView() const { return mFrameView.get(); }
    // Derived windows call it first in their destructor, while their port still stands.
    void DeleteFrameView();
    qel_CEventDispatcher& GetDispatcher() { return mDispatcher; }
    // The window's identity in drag records (never its address).
    uint32_t GetIdentity() const { return mIdentity.Get(); }
    // The dispatcher's guarded Dispatch with this window and its root as the event frame.
    bool DispatchEvent(uint16_t kind, const qel_SEventRecord& record);
    // The dispatcher's menu-update pass and menu key with this window and its root.
    bool UpdateMenuBar(qel_CMenuBar* menuBar = nullptr);
    bool DispatchMenuKey(const qel_SEventRecord& record);

    // A global (screen) point in the window's canvas coordinates, and back.
    virtual qel_CPoint GlobalToLocal(const qel_CPoint& global) const = 0;
    virtual qel_CPoint LocalToGlobal(const qel_CPoint& local) const = 0;
    // The platform's active top-level window is this one.
    virtual bool IsFront() const = 0;
    // Brings the window to the front and makes it active.
    virtual void Select() = 0;

    // The mouse came into the window, moved in it, or left it (qel_UMouseTracking); points
    // in the window coordinates of the root frame view. Nothing here.
    virtual void MouseEnter(const qel_CPoint& point, const qel_CSystemEvent& event);
    virtual void MouseWithin(const qel_CPoint& point, const qel_CSystemEvent& event);
    virtual void MouseLeave();

    // A tracker's point (canvas coordinates) while the mouse button is held: a window that
    // scrolls may scroll towards an edge the point is near. Answers whether the point is in
    // such a scroll zone; nothing and false here.
    virtual bool AutoScroll(const qel_CPoint& point);
    // The part of the canvas the user sees now (canvas coordinates): the whole port here;
    // a window shown in a scrolling pane answers the pane's visible part.
    virtual qel_CRect GetVisibleCanvasRect();

    // Adds the rectangle (canvas coordinates, widened to whole pixels, cut to the window)
    // to the update region; the first addition asks the platform for an update.
    void InvalidateCanvasRect(const qel_CRect& rect);
    const qel_CRegion& GetUpdateRegion() const { return mUpdateRegion; }
    // Draws the pending update region at once: erased to white, the root's tree drawn
    // clipped to it, the port flushed. The region is empty afterwards, also when drawing
    // throws (the exception passes on).
    void UpdateNow();
    // UpdateNow on every window, oldest first.
    static void UpdateAllWindowsNow();
    static const std::vector<qel_CHostWindow*>& GetAllWindows();

protected:
    // Asks the platform to call UpdateNow soon (from its event loop).
    virtual void ScheduleUpdate() = 0;

private:
    std::unique_ptr<qel_CFrameView> mFrameView;
    qel_CEventDispatcher mDispatcher;
    qel_CRegion mUpdateRegion;
    qel_CObjectIdentity mIdentity;
};

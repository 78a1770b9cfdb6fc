// qel_CFrameView: the root of a view tree, which ties the tree to a window and is the
// window's event frame.
#pragma once

#include "qel_CView.h"

#include <memory>

class qel_CDropHandler;
class qel_CEventDispatcher;

// The root view (id 'fram'): its own target owner, at first its own keyboard target, and
// the event frame through which the dispatcher reaches the tree. It owns the framework
// window (qel_CWindow) made for the platform window it was made for (not owned). What the
// event frame calls window coordinates are canvas coordinates; its origin is the frame
// view's place on the window's canvas. Main thread only.
class qel_CFrameView : public qel_CSuperView, public qel_MEventFrame {
public:
    explicit qel_CFrameView(qel_CHostWindow* window);
    // The frame (0, 0, width, height) of the rectangle, placed at its top-left on the canvas.
    qel_CFrameView(qel_CHostWindow* window, const qel_CRect& rect);
    // Deletes the subviews while the target owner still stands, then clears the target.
    ~qel_CFrameView() override;

    using qel_CSuperView::Activate;
    using qel_CSuperView::Deactivate;
    using qel_MEventFrame::Activate;
    using qel_MEventFrame::Deactivate;

    qel_CPoint GetLocationInWindow() const override { return qel_CPoint(0.0, 0.0); }
    qel_CPoint GetLocationInCanvas() const override { return mCanvasLocation; }
    // The root does not move inside the window; SetCanvasLocation places it.
    void SetLocation(const qel_CPoint&) override {}
    qel_CFrameView* GetFrameView() const override;
    qel_CView* GetRootView() const override;
    qel_CWindow* GetWindow() const override { return mWindow.get(); }
    qel_CHostWindow* GetPlatformWindow() const override { return mPlatformWindow; }
    qel_MCommandOwner* GetCommandOwner() const override { return nullptr; }
    bool CanBeTarget() const override { return true; }

    // Moves the tree on the canvas; the old and new places are invalidated.
    virtual void SetCanvasLocation(const qel_CPoint& location);
    // The super view's SetSize, past any SetSize override.
    virtual void RequestSize(const qel_CPoint& size);
    // None here; frames that take drops answer theirs (the window routes drags to it).
    virtual qel_CDropHandler* GetDropHandler() const { return nullptr; }
    // None here; frames with their own dispatcher answer it.
    virtual qel_CEventDispatcher* GetEventDispatcher() const { return nullptr; }
    bool AllowsTargetChange() const override { return true; }
    // Kinds 1 and 2 adjust the cursor and the status text for the mouse and answer true;
    // kind 3 answers false.
    bool HandleFrameEvent(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window) override;
    // The window became active or inactive: the whole tree is activated or deactivated.
    bool Activate(const qel_CActivateEvent& event, const qel_SEventRecord& record, qel_CHostWindow* window) override;
    bool Deactivate(const qel_CActivateEvent& event, const qel_SEventRecord& record,
                    qel_CHostWindow* window) override;
    // Asks the views under the point (window coordinates), innermost first; the arrow when
    // none answers. Over an inner frame the inner frame answers, in its own coordinates.
    virtual bool AdjustCursorAt(const qel_CPoint& point);
    // The same walk for the status text; the current status bar's default text when none
    // answers.
    virtual bool UpdateStatusTextAt(const qel_CPoint& point);
    // The same walk for the mouse wheel (qel_CView::ScrollWheel): false when no view under
    // the point scrolled.
    virtual bool ScrollWheelAt(const qel_CPoint& point, const qel_CPoint& lines);
    // A frame view placed on this one's canvas that is not one of its subviews (the
    // components' frames on a page), frontmost under the point (window coordinates); the
    // mouse's cursor, status text and tracking go to its views. None here.
    virtual qel_CFrameView* FindInnerFrameAt(const qel_CPoint&) { return nullptr; }
    // A point of this frame's window coordinates in an inner frame's.
    qel_CPoint ToInnerFrame(const qel_CFrameView& inner, const qel_CPoint& point) const;
    // The deepest visible view under the point (window coordinates), or none.
    qel_MEventHandler* FindHandlerAt(const qel_CPoint& point) override;
    qel_CPoint GetOrigin() const override { return mCanvasLocation; }
    // None makes the frame view itself the target.
    void SetTarget(qel_MTargetableHandler* handler, bool notify) override;

private:
    qel_CHostWindow* mPlatformWindow;
    std::unique_ptr<qel_CWindow> mWindow;
    qel_CPoint mCanvasLocation;
};

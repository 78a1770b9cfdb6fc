// The keyboard target: handlers that can hold it, the owner that records which one does,
// and the event frame through which the dispatcher reaches a window's root.
#pragma once

#include "qel_CPoint.h"
#include "qel_MEventHandler.h"

#include <cstdint>

class qel_CActivateEvent;
class qel_CHostWindow;
class qel_MTargetOwner;
struct qel_SEventRecord;

// A handler that can hold the keyboard target of its target owner (not owned). The
// target changes only through BecomeTarget, ResignTarget and the owner's SetTarget; a
// handler that refuses to resign keeps the target against every other BecomeTarget. On
// destruction a handler that holds the target resigns it. Main thread only.
class qel_MTargetableHandler : public qel_MEventHandler {
public:
    qel_MTargetableHandler(qel_MEventHandler* nextHandler = nullptr, int32_t priority = 0,
                           qel_MTargetOwner* owner = nullptr);
    ~qel_MTargetableHandler() override;

    // Has an owner and is its current target.
    bool IsTarget() const override;
    bool CanBeTarget() const override { return false; }
    bool CanResignTarget() const override { return true; }
    // PrepareForClick first; when it answers false the click is consumed unhandled (true).
    bool DispatchMouseDown(const qel_CMouseEvent& event) override;
    // Becomes the target first when it is not in the target chain and can be the target.
    bool HandleContextClick(const qel_CMouseEvent& event) override;

    // Whether this handler lies on the chain of next handlers from the owner's target.
    virtual bool IsInTargetChain() const;
    virtual qel_MTargetOwner* GetTargetOwner() const { return mOwner; }
    // True when this handler is (now) the target: false when the current target refuses
    // to resign, the owner allows no change, or there is no owner.
    virtual bool BecomeTarget(bool notify);
    // True unless this handler is the target and may not resign.
    virtual bool ResignTarget();
    // Becomes the target when it is not and can be; true.
    virtual bool PrepareForClick();
    virtual void OnBecameTarget(bool notify);
    virtual void OnResignedTarget();

    void SetTargetOwner(qel_MTargetOwner* owner) { mOwner = owner; }

private:
    qel_MTargetOwner* mOwner;
};

// Records the current keyboard target (not owned; none at first). Destroying the owner
// asks the target to resign and clears it.
class qel_MTargetOwner {
public:
    qel_MTargetOwner() = default;
    virtual ~qel_MTargetOwner();
    qel_MTargetOwner(const qel_MTargetOwner&) = delete;
    qel_MTargetOwner& operator=(const qel_MTargetOwner&) = delete;

    virtual bool AllowsTargetChange() const { return true; }
    // Nothing when handler is already the target; otherwise it becomes the target and,
    // when changes are allowed and it is not none, hears OnBecameTarget (notify).
    virtual void SetTarget(qel_MTargetableHandler* handler, bool notify);
    qel_MTargetableHandler* GetTarget() const { return mTarget; }

private:
    qel_MTargetableHandler* mTarget = nullptr;
};

// A window's root as the event dispatcher sees it. Its "window" coordinates are the canvas
// coordinates of the window and its "frame" coordinates are relative to GetOrigin.
class qel_MEventFrame : public qel_MTargetOwner {
public:
    bool AllowsTargetChange() const override { return false; }
    virtual qel_CPoint GetOrigin() const { return qel_CPoint(0.0, 0.0); }
    virtual void WindowToFrame(qel_CPoint& point) const;
    virtual void FrameToWindow(qel_CPoint& point) const;
    // Window-level events (kinds 1 to 3: 2 is the mouse moving over the window).
    virtual bool HandleFrameEvent(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window);
    virtual bool Activate(const qel_CActivateEvent& event, const qel_SEventRecord& record, qel_CHostWindow* window);
    virtual bool Deactivate(const qel_CActivateEvent& event, const qel_SEventRecord& record,
                            qel_CHostWindow* window);
    // The handler where a click at the point (frame coordinates) starts; the target here.
    virtual qel_MEventHandler* FindHandlerAt(const qel_CPoint& point);
};

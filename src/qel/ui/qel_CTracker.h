// Mouse trackers: the loop that follows the mouse from a mouse-down until the button is
// released, and the generic trackers built on it.
#pragma once

#include "qel_CPoint.h"

#include <memory>
#include <vector>

class qel_CHostWindow;
class qel_CMouseEvent;
class qel_CView;

// A tracker lives on the stack of a mouse-down handler: Track samples the mouse through
// the installed mouse source (qel_MMouseSource) until the button is released, and turns
// the movement into the hooks OnBegin, OnMove (feedback; its answer becomes the last
// point) and OnEnd (the action; its answer is Track's). The window is not owned. A
// tracker may be reused. An exception from a hook passes out of Track with the tracking
// flag still set, so that FinishTracking can still run the end step. Main thread only.
class qel_CTracker {
public:
    qel_CTracker(qel_CHostWindow* window, bool needsMovement);
    virtual ~qel_CTracker() = default;
    qel_CTracker(const qel_CTracker&) = delete;
    qel_CTracker& operator=(const qel_CTracker&) = delete;

    // False when the gesture never started (no hook ran); otherwise EndTracking's answer.
    virtual bool Track(const qel_CMouseEvent& event);
    // Polled tracking, driven by a timer instead of a mouse-down.
    virtual bool TrackStep();
    virtual bool FinishTracking();
    virtual void BeginTracking(const qel_CPoint& point);
    virtual void ContinueTracking(const qel_CPoint& point);
    virtual bool EndTracking(const qel_CPoint& point);
    // Window (canvas) coordinates to the tracker's own; unchanged here.
    virtual qel_CPoint ConvertPoint(const qel_CPoint& point) const;
    // Without the movement flag at once; with it, once the mouse moved past the drag
    // threshold before the button was released.
    virtual bool ShouldStart(const qel_CMouseEvent& event);
    virtual bool IsStillDown();
    virtual void IdleStep();
    // Every window draws its pending updates at once.
    virtual void UpdateWindows();
    virtual bool CanBeginStep() { return true; }
    virtual bool CanContinueStep() { return true; }
    virtual qel_CPoint OnBegin(const qel_CPoint& start);
    virtual qel_CPoint OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current);
    // True when the end differs from the start.
    virtual bool OnEnd(const qel_CPoint& start, const qel_CPoint& end);

    // A cancellable tracker watches for the cancel keys (qel_UUserCancel; presses before
    // the gesture do not count) while the button is held: on one it runs CancelTracking
    // in place of the end step and Track answers false. Off unless set.
    void SetCancellable(bool cancellable) { mCancellable = cancellable; }
    bool IsCancellable() const { return mCancellable; }
    // Whether the last gesture was cancelled.
    bool WasCancelled() const { return mCancelled; }
    // Ends a gesture without its action: OnCancel with the start and the last point.
    virtual void CancelTracking(const qel_CPoint& point);
    // Takes back what the gesture showed; nothing here.
    virtual void OnCancel(const qel_CPoint& start, const qel_CPoint& last);

    qel_CHostWindow* GetWindow() const { return mWindow; }
    const qel_CPoint& GetStartPoint() const { return mStart; }
    const qel_CPoint& GetLastPoint() const { return mLast; }
    bool IsTracking() const { return mTracking; }

private:
    qel_CPoint MouseNow() const;

    qel_CHostWindow* mWindow;
    qel_CPoint mStart = UndefinedPoint;
    qel_CPoint mLast = UndefinedPoint;
    bool mTracking = false;
    bool mNeedsMovement;
    bool mCancellable = false;
    bool mCancelled = false;
};

// A tracker that first passes every begin, move and end point (unconverted) to its owned
// sub-trackers, in the order they were adopted.
class qel_CCompoundTracker : public qel_CTracker {
public:
    using qel_CTracker::qel_CTracker;

    void AdoptSubTracker(std::unique_ptr<qel_CTracker>& tracker);
    void BeginTracking(const qel_CPoint& point) override;
    void ContinueTracking(const qel_CPoint& point) override;
    bool EndTracking(const qel_CPoint& point) override;

private:
    std::vector<std::unique_ptr<qel_CTracker>> mSubTrackers;
};

// Keeps the idle tasks (animations, downloads) running while the user drags.
class qel_CIdleTracker : public qel_CCompoundTracker {
public:
    qel_CIdleTracker(qel_CHostWindow* window, bool needsMovement, bool runIdleTasks);
    void IdleStep() override;

private:
    bool mRunIdleTasks;
};

// Works in the local coordinates of one view (not owned), in that view's window.
class qel_CViewTracker : public qel_CIdleTracker {
public:
    qel_CViewTracker(qel_CView& view, bool needsMovement, bool runIdleTasks);
    qel_CPoint ConvertPoint(const qel_CPoint& point) const override;
    qel_CView& GetView() const { return mView; }

private:
    qel_CView& mView;
};

// A sub-tracker that offers each begin and move point to AutoScroll when enabled.
// AutoScroll passes the point to its window's AutoScroll (qel_CHostWindow), so dragging
// near the edge of a scrolled window scrolls it; false without a window.
class qel_CAutoScrollTracker : public qel_CTracker {
public:
    qel_CAutoScrollTracker(qel_CHostWindow* window, bool needsMovement, bool autoScroll);
    void BeginTracking(const qel_CPoint& point) override;
    void ContinueTracking(const qel_CPoint& point) override;
    virtual bool AutoScroll(const qel_CPoint& point);

private:
    bool mAutoScroll;
};

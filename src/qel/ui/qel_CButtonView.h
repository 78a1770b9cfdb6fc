// qel_CButtonView: the framework's own buttons, drawn inside the view tree, with the click
// notification and the tracker that follows the mouse while a button is pressed.
#pragma once

#include "qel_CColor.h"
#include "qel_CFeedbackTracker.h"
#include "qel_CNotifierView.h"

#include <cstdint>
#include <memory>

class qel_CCursor;
class qel_CMouseEvent;

// The 'VwCh' a completed click on a button broadcasts: the clicked view's id and the
// modifier keys of the mouse-down that started the click.
class qel_CButtonNotification : public qel_CNotification {
public:
    qel_CButtonNotification(qel_FourCC viewId, uint32_t modifiers)
        : qel_CNotification(kNotifyViewChanged), mViewId(viewId), mModifiers(modifiers)
    {
    }

    qel_FourCC GetViewID() const { return mViewId; }
    uint32_t GetModifiers() const { return mModifiers; }

private:
    qel_FourCC mViewId;
    uint32_t mModifiers;
};

// The base of every button: an on/off value that draws the button pressed, whether the
// value springs back after a click (toggles false) or stays, its own enabled flag (a
// disabled button ignores the mouse and draws flat) and a sunken outer frame. A completed
// click broadcasts a qel_CButtonNotification to the receivers and then FinishClick runs,
// so that receivers of a toggling button read the new value and receivers of a push
// button still see it on. Owned by its super view. Main thread only.
class qel_CButtonView : public qel_CNotifierView {
public:
    // Keeps its position and size when its super view is resized (binding 0x35).
    qel_CButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, bool toggles);

    bool GetValue() const { return mValue; }
    bool Toggles() const { return mToggles; }
    bool IsButtonEnabled() const { return mEnabled; }
    bool IsFramed() const { return mFramed; }
    bool IsSingleClickOnly() const { return mSingleClickOnly; }
    void SetSingleClickOnly(bool singleClickOnly) { mSingleClickOnly = singleClickOnly; }
    bool IdlesWhileTracking() const { return mIdleWhileTracking; }
    void SetIdleWhileTracking(bool idle) { mIdleWhileTracking = idle; }
    // (160, 160, 164); the button's own drawing does not use it.
    const qel_CColor& GetBackgroundColor() const { return mBackgroundColor; }

    // Each stores a new state and invalidates; an equal state does nothing.
    void SetValue(bool value);
    void SetEnabled(bool enabled);
    void SetFramed(bool framed);
    // Inverts the value and invalidates.
    void ToggleValue();

    // Not handled for a second click of a series (with single click only), for a
    // disabled button, or when the mouse went up outside the button.
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // Face, then the sunken frame, then the pressed, raised or flat bevel.
    void Draw(qel_CCanvas& canvas) override;
    // The point in window coordinates; sets GetCursor's cursor when there is one.
    bool AdjustCursor(const qel_CPoint& point) override;

    // A non-toggling button in a window that is on is turned off.
    virtual void FinishClick();
    // A button tracker without movement threshold or auto-scroll, running the idle tasks
    // while tracking when IdlesWhileTracking.
    virtual std::unique_ptr<qel_CTracker> CreateTracker();
    // The cursor over the local point; none here.
    virtual const qel_CCursor* GetCursor(const qel_CPoint& point);

private:
    bool mValue = false;
    bool mToggles;
    bool mEnabled = true;
    bool mFramed = false;
    bool mSingleClickOnly = true;
    bool mIdleWhileTracking = true;
    qel_CColor mBackgroundColor = qel_CColor::From8Bit(160, 160, 164);
};

// Shows the pressed look while the mouse is inside the button: the value is toggled at
// the start and whenever the mouse crosses the button's edge. A click happened when the
// value at the end differs from the value at the start.
class qel_CButtonTracker : public qel_CInWindowTracker {
public:
    qel_CButtonTracker(qel_CButtonView& button, bool runIdleTasks);

    qel_CPoint OnBegin(const qel_CPoint& start) override;
    qel_CPoint OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current) override;
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;

private:
    void ToggleNow();

    qel_CButtonView& mButton;
    bool mStartValue = false;
    bool mInside = false;
};

/*
 * Implements a button whose value doubles as its pressed look. A mouse-down creates a tracker that
 * flips the value as the mouse enters and leaves; if the value has changed by the end, the click
 * is broadcast and FinishClick releases a push button. Setters invalidate, and Draw picks the
 * bevel from the current flags.
 */
#include "qel_CButtonView.h"

#include "qel_CCursor.h"
#include "qel_CStdColors.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "qel_StandardColors.h"

#include <array>

qel_CButtonView::qel_CButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, bool toggles)
    : qel_CNotifierView(superView, frame, viewId), mToggles(toggles)
{
    SetBinding(0x35);
}

void qel_CButtonView::SetValue(bool value)
{
    if (value != mValue) {
        mValue = value;
        Invalidate();
    }
}

void qel_CButtonView::SetEnabled(bool enabled)
{
    if (enabled != mEnabled) {
        mEnabled = enabled;
        Invalidate();
    }
}

void qel_CButtonView::SetFramed(bool framed)
{
    if (framed != mFramed) {
        mFramed = framed;
        Invalidate();
    }
}

// Unlike SetValue this always changes something, so it invalidates without a test.
void qel_CButtonView::ToggleValue()
{
    mValue = !mValue;
    Invalidate();
}

bool qel_CButtonView::HandleMouseDown(const qel_CMouseEvent& event)
{
    if (mSingleClickOnly && event.GetClickCount() >= 2) {
        return false;
    }
    std::unique_ptr<qel_CTracker> tracker = CreateTracker();
    if (!mEnabled) {
        return false;
    }
    // A push button that is off goes on at the press. Released inside, it is still on, which
    // counts as a click; released outside, it has been flipped back off and nothing is broadcast.
    if (!tracker->Track(event)) {
        return false;
    }
    qel_CButtonNotification notification(GetViewID(), event.GetModifiers());
    Broadcast(notification);
    FinishClick();
    return true;
}

void qel_CButtonView::FinishClick()
{
    // A receiver may already have switched the button off during the broadcast; then there is
    // nothing left to do.
    if (!mToggles && GetPlatformWindow() != nullptr && mValue) {
        SetValue(false);
    }
}

std::unique_ptr<qel_CTracker> qel_CButtonView::CreateTracker()
{
    return std::make_unique<qel_CButtonTracker>(*this, mIdleWhileTracking);
}

const qel_CCursor* qel_CButtonView::GetCursor(const qel_CPoint&)
{
    return nullptr;
}

bool qel_CButtonView::AdjustCursor(const qel_CPoint& point)
{
    // GetCursor expects local coordinates, while the inherited AdjustCursor is passed the window
    // point unchanged.
    if (const qel_CCursor* cursor = GetCursor(WindowToLocal(point))) {
        cursor->Set();
        return true;
    }
    return qel_CView::AdjustCursor(point);
}

namespace {

qel_CPenColors PenOf(const qel_CColor& colour)
{
    qel_CPenColors pen;
    InitPenColors(pen, colour, WhiteColor, kTransferCopy);
    return pen;
}

void Bevel(qel_CGraphicsContext& context, const qel_CRect& rect, const std::array<double, 4>& widths,
           const qel_CPenColors& leftTop, const qel_CPenColors& rightBottom)
{
    context.DrawBevel(rect, widths, {leftTop, leftTop, rightBottom, rightBottom});
}

} // namespace

void qel_CButtonView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CStdColors& scheme = GetColorScheme();
    const qel_CPenColors face = PenOf(scheme.GetEntry(9));
    const qel_CPenColors light = PenOf(scheme.GetEntry(12));
    const qel_CPenColors shadow = PenOf(scheme.GetEntry(11));
    const qel_CPenColors black = PenOf(BlackColor);

    // Shrinks after a bevel so that the next one is drawn inside it.
    qel_CRect r = GetLocalBounds();
    context.DrawRect(r, 2, face);
    if (mFramed) {
        Bevel(context, r, {1, 1, 1, 2}, black, light);
        r.Inset(1, 1, 1, 1);
    }
    // The value is tested before the enabled flag, so a disabled button that is on still looks
    // pressed.
    if (mValue) {
        Bevel(context, r, {1, 1, 1, 1}, black, light);
        r.Inset(1, 1, 1, 1);
        Bevel(context, r, {1, 1, 0, 0}, shadow, shadow);
    } else if (mEnabled) {
        Bevel(context, r, {1, 1, 1, 1}, light, black);
        r.Inset(1, 2, 1, 2);
        Bevel(context, r, {0, 0, 1, 1}, shadow, shadow);
    } else {
        Bevel(context, r, {1, 1, 1, 1}, light, shadow);
    }
}

qel_CButtonTracker::qel_CButtonTracker(qel_CButtonView& button, bool runIdleTasks)
    : qel_CInWindowTracker(button, false, false, runIdleTasks), mButton(button)
{
}

void qel_CButtonTracker::ToggleNow()
{
    mButton.ToggleValue();
    mButton.InvalidateFrame(true);
}

qel_CPoint qel_CButtonTracker::OnBegin(const qel_CPoint& start)
{
    // Has to be read before the first toggle, as OnEnd compares against it.
    mStartValue = mButton.GetValue();
    ToggleNow();
    // Tracking counts as starting inside the button; the first move that lands outside therefore
    // toggles back.
    mInside = true;
    return start;
}

qel_CPoint qel_CButtonTracker::OnMove(const qel_CPoint&, const qel_CPoint& last, const qel_CPoint& current)
{
    if (current.x == last.x && current.y == last.y) {
        return current;
    }
    const bool inside = mButton.GetLocalBounds().Contains(current);
    // Toggling only when the mouse crosses the edge keeps value and position in step: press, leave
    // and re-enter make three toggles, so the value differs from the start, while press and leave
    // make two and restore it.
    if (inside != mInside) {
        ToggleNow();
        mInside = inside;
    }
    return current;
}

bool qel_CButtonTracker::OnEnd(const qel_CPoint&, const qel_CPoint&)
{
    return mButton.GetValue() != mStartValue;
}

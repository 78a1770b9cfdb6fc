/*
 * Keeps a control's integer value in range and turns real changes into a redraw and a
 * notification. SetValue runs ChangeValue first and calls ValueChanged only when the stored value
 * moved, so receivers read the new value.
 */
#include "qel_CControl.h"

#include "qel_UEventServices.h"

#include <algorithm>

// Stores the value as given, unclamped: a subclass's range overrides cannot be reached while its
// base is being constructed.
qel_CControl::qel_CControl(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, uint32_t messageCode,
                           int32_t value)
    : qel_CNotifierView(superView, frame, viewId), mMessageCode(messageCode), mValue(value)
{
}

bool qel_CControl::SetValue(int32_t value)
{
    if (!ChangeValue(value))
        return false;
    ValueChanged(0);
    return true;
}

bool qel_CControl::ChangeValue(int32_t value)
{
    const int32_t low = GetMinValue();
    // std::clamp is undefined when high is below low. With a minimum of 5 and a maximum of 3, high
    // becomes 5 and the value settles at 5.
    const int32_t high = std::max(low, GetMaxValue());
    const int32_t clamped = std::clamp(value, low, high);
    // Compares after clamping: at a maximum of 10 that is already held, a request for 15 counts as
    // no change.
    if (clamped == mValue)
        return false;
    mValue = clamped;
    Invalidate();
    return true;
}

void qel_CControl::ValueChanged(int32_t part)
{
    (void)part;
    if (mMessageCode != 0)
        Notify(mMessageCode);
}

void qel_CControl::Enable()
{
    if (!IsEnabled()) {
        qel_CNotifierView::Enable();
        Invalidate();
    }
}

void qel_CControl::Disable()
{
    if (IsEnabled()) {
        qel_CNotifierView::Disable();
        Invalidate();
    }
}

bool qel_CControl::AdjustCursor(const qel_CPoint& point)
{
    (void)point;
    qel_MEventServices::Get().SetCursor(kArrowCursor);
    return true;
}

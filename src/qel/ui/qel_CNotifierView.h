// qel_CNotifierView: a super view that tells its receivers when its value changed.
#pragma once

#include "qel_CView.h"
#include "qel_MNotifier.h"

// The code a view announces when its value changed (a click on a button, a new tab).
inline constexpr qel_FourCC kNotifyViewChanged = qel_FourChar("VwCh");

// Buttons, tab strips and radio groups derive from it; the views that own them listen for
// 'VwCh'. Owned by its super view like any view. Main thread only.
class qel_CNotifierView : public qel_CSuperView, public qel_MNotifier {
public:
    qel_CNotifierView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId)
        : qel_CSuperView(superView, frame, viewId)
    {
    }

    // Broadcasts a plain 'VwCh' with this view's notifier as sender.
    virtual void NotifyViewChanged() { Notify(kNotifyViewChanged); }
};

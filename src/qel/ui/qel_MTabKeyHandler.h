// qel_MTabKeyHandler: the mix-in by which a panel takes the keyboard focus when the user
// tabs into it.
#pragma once

class qel_CView;

// Mixed into a page view (an inspector's page) whose first input view should take the
// focus when the user presses Tab in the enclosing frame. Main thread only.
class qel_MTabKeyHandler {
public:
    virtual ~qel_MTabKeyHandler() = default;

    // Makes the panel's first input view the target and answers true; false here (the
    // panel has nothing to focus).
    virtual bool TakeTabFocus();

    // The frame's Tab key for the page its tab view shows: when the page is a tab-key
    // handler, the page first becomes the target of its frame (so that the focus moves
    // into it even when it cannot pass it on) and is then asked to take the focus; the
    // answer is whether the key was handled. False for no page or a page that is not a
    // tab-key handler, which is left as it is.
    static bool PassTabToPage(qel_CView* page);
};

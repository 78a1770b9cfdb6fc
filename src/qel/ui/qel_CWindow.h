// qel_CWindow: the framework's handle on the platform window in which a view tree lives.
#pragma once

class qel_CHostWindow;

// Made and owned by the root frame view; it does not own the platform window. Main
// thread only.
class qel_CWindow {
public:
    explicit qel_CWindow(qel_CHostWindow* window) : mWindow(window) {}
    virtual ~qel_CWindow() = default;
    qel_CWindow(const qel_CWindow&) = delete;
    qel_CWindow& operator=(const qel_CWindow&) = delete;

    qel_CHostWindow* GetPlatformWindow() const { return mWindow; }
    // The platform's active top-level window is this one; false without a platform window.
    bool IsFront() const;
    // Brings the window to the front; nothing when it is there already.
    void Select();
    // A click that brought its window to the front goes on to act.
    bool IsClickThrough() const { return true; }

private:
    qel_CHostWindow* mWindow;
};

// qel_USplash: the open splash windows, and the terminator that takes them down on a
// click, a key or a timeout.
#pragma once

#include "qel_CPoint.h"

#include <cstddef>
#include <cstdint>

namespace qel_USplash {

// A splash window as the framework sees it; the platform layer makes them. The list does
// not own its windows: a window closed by CloseWindow goes away on its own (the platform
// may wait until the event in hand is done), and one destroyed in another way takes itself
// off the list first (RemoveSplashWindow).
class MSplashWindow {
public:
    virtual ~MSplashWindow() = default;
    // Whether a point on the screen lies in the window's content area.
    virtual bool ContainsGlobalPoint(const qel_CPoint& point) const = 0;
    // Hides the window and lets it go.
    virtual void CloseWindow() = 0;
};

// The process-wide list of open splash windows, in the order they were opened. Main thread.
void AddSplashWindow(MSplashWindow& window);
// Takes the window off the list without closing it; nothing when it is not listed.
void RemoveSplashWindow(MSplashWindow& window);
size_t CountSplashWindows();
// The first opened window still open, or none.
MSplashWindow* GetFirstSplashWindow();
// Closes every open window, the last opened first, each taken off the list before it is
// closed. Nothing when none is open. A window that throws while closing is off the list
// already; the error passes on and the windows opened before it stay open.
void CloseSplashWindows();

} // namespace qel_USplash

// Watches the events of the application's dispatcher while splash windows show, and takes
// them down: at the first event after a click, at once on a key, or at the first event at
// or after the deadline when the duration is positive. A click inside the first splash
// window goes on to it (so its hot spots work); a click anywhere else is swallowed. The
// platform layer feeds it every event before dispatching and detaches and deletes it once
// IsFinished, after the event in hand. When the splash windows were closed by other means,
// it finishes at the next event and lets that event go on. Its destructor closes any splash window still open,
// stopping silently at the first failure. Main thread.
class qel_CSplashTerminator {
public:
    enum class EEvent { kMouseDown, kKeyDown, kOther };

    // Duration in milliseconds, 0 or less for no timeout; the deadline is the tick count
    // (1/60 s, qel_UClock::GetTicks) now plus duration * 60 / 1000.
    explicit qel_CSplashTerminator(int32_t durationMs);
    ~qel_CSplashTerminator();
    qel_CSplashTerminator(const qel_CSplashTerminator&) = delete;
    qel_CSplashTerminator& operator=(const qel_CSplashTerminator&) = delete;

    // One event; where is the mouse on the screen for a mouse-down. Answers whether the
    // dispatcher goes on with the event. Nothing more happens once finished.
    bool SeeEvent(EEvent kind, const qel_CPoint& where = qel_CPoint());
    // The terminator closed the splash windows and wants to be detached.
    bool IsFinished() const { return mFinished; }
    int32_t GetDeadline() const { return mDeadline; }
    bool IsDismissed() const { return mDismissed; }

private:
    int32_t mDuration;
    int32_t mDeadline;
    bool mDismissed = false;
    bool mFinished = false;
};

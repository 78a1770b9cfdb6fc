// The mouse as mouse trackers sample it while the button is held: the platform layer
// installs its source (fed by its event loop), tests install scripted ones.
#pragma once

#include "qel_CPoint.h"

class qel_CHostWindow;

// A service (qel_UServices.h). Main thread only.
class qel_MMouseSource {
public:
    virtual ~qel_MMouseSource() = default;
    // Whether the button is still held. May wait a little for the next change of the mouse
    // (the platform runs its events meanwhile), so that a loop of StillDown and
    // GetMouseInWindow neither misses a move nor spins.
    virtual bool StillDown() = 0;
    // The mouse location now, in the window's canvas coordinates.
    virtual qel_CPoint GetMouseInWindow(const qel_CHostWindow& window) = 0;
    // Waits until the mouse has moved beyond the platform's drag threshold from the global
    // point (true) or the button was released first (false).
    virtual bool WaitMouseMoved(const qel_CPoint& globalStart) = 0;

    // The installed source; without one, a mouse whose button is never held (tracking
    // ends at once where it began).
    static qel_MMouseSource& Get();
    // Installs a source (borrowed; null restores the default) and answers the one it
    // replaces (null for the default).
    static qel_MMouseSource* Install(qel_MMouseSource* source);
};

// Where the mouse pointer is right now, outside any event: for idle events and for views
// that ask whether the pointer is over them.
#pragma once

#include "qel_CPoint.h"
#include "qel_CSystemEvent.h"

class qel_CHostWindow;
class qel_CView;

// The pointer's place on the screen and the window under it; a service
// (qel_UServices.h). The platform layer installs one; tests install fakes. Main thread
// only.
class qel_MPointerService {
public:
    virtual ~qel_MPointerService() = default;
    // In global (screen) coordinates.
    virtual qel_CPoint GetGlobalMouse() const = 0;
    // The framework window whose visible part holds the global point, the frontmost when
    // windows overlap; none when no framework window is there.
    virtual qel_CHostWindow* FindWindowAt(const qel_CPoint& global) const = 0;

    // The installed service; without one, a pointer that is nowhere (the unset point) over
    // no window.
    static qel_MPointerService& Get();
    // Installs the service (borrowed; null for none) and answers the one it replaces (null
    // when none was installed).
    static qel_MPointerService* Install(qel_MPointerService* service);
};

namespace qel_UPointer {

// Whether the pointer is over the view now: the window under the pointer is the view's
// own (a window lying above it at that point hides it) and the view's frame holds the
// point, all four edges included.
bool IsMouseInView(const qel_CView& view);

} // namespace qel_UPointer

// The event that stands for an idle moment: kind 0, no window, the tick count now as its
// time and the pointer's global place, each coordinate clamped to -32768..32767 (0 for a
// pointer that is nowhere), as its location.
class qel_CIdleEvent : public qel_CSystemEvent {
public:
    qel_CIdleEvent();
};

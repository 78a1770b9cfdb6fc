// qel_qt_CDragTracker: the framework's outgoing drags as QDrag.
#pragma once

#include "qel_CDragReference.h"

// Runs a drag with the reference's formats as MIME data (qel_qt_UMimeData), from the
// widget of the event's window, offering copy and move, showing the reference's drag image
// (when it has one) at its hot spot under the mouse. Start-up installs one
// (qel_MDragTracker::Install). Throws qel_XPlatformError when the event has no window of
// this platform; the formats' conversion errors pass on. Main thread.
class qel_qt_CDragTracker : public qel_MDragTracker {
public:
    void TrackDrag(const qel_CDragReference& drag, const qel_CMouseEvent& event) override;
};

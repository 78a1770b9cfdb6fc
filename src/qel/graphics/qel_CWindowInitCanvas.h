// qel_CWindowInitCanvas: a window canvas for drawing into a window at once, outside its
// update cycle.
#pragma once

#include "qel_CCanvas.h"
#include "qel_CClipSaver.h"
#include "qel_CPortOriginSaver.h"

#include <optional>

// For one immediate drawing pass: puts the window port's origin where the port's local
// coordinates are the window's canvas coordinates (qel_MPlatformWindow::GetCanvasOrigin)
// and clears its clip; the destructor shows what was drawn (FlushPortBuffer), then puts
// the clip back, and the origin when it had to move it. A backing store that holds only
// the visible part of a scrolled page keeps its origin at that part's place: moved to
// (0, 0), every view drawn during the pass (the selection of a case table redrawn while a
// marquee moves over a graph) would land where it stands on the unscrolled page. An origin
// that was already there is not put back, so that a page scrolled during the pass (a
// tracker near the window's edge) keeps the origin of its new visible part. Main thread
// only.
class qel_CWindowInitCanvas : public qel_CWindowCanvas {
public:
    explicit qel_CWindowInitCanvas(qel_MPlatformWindow& window);
    ~qel_CWindowInitCanvas() override;

private:
    qel_CClipSaver mClipSaver;
    std::optional<qel_CPortOriginSaver> mOriginSaver;
};

// qel_CWindowInitCanvas: a window canvas for drawing into a window at once, outside its
// update cycle.
#pragma once

#include "qel_CCanvas.h"
#include "qel_CClipSaver.h"
#include "qel_CPortOriginSaver.h"

// For one immediate drawing pass: moves the window port's origin to (0, 0) and clears
// its clip; the destructor shows what was drawn (FlushPortBuffer), then puts the clip
// and the origin back. Main thread only.
class qel_CWindowInitCanvas : public qel_CWindowCanvas {
public:
    explicit qel_CWindowInitCanvas(qel_MPlatformWindow& window);
    ~qel_CWindowInitCanvas() override;

private:
    qel_CPortOriginSaver mOriginSaver;
    qel_CClipSaver mClipSaver;
};

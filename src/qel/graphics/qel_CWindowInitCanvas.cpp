#include "qel_CWindowInitCanvas.h"

#include "qel_CGraphicsPort.h"

qel_CWindowInitCanvas::qel_CWindowInitCanvas(qel_MPlatformWindow& window)
    : qel_CWindowCanvas(window), mClipSaver(*this)
{
    qel_CGraphicsPort& port = window.GetWindowPort();
    const qel_SPixelPoint home = window.GetCanvasOrigin();
    if (!(port.GetOrigin() == home)) {
        mOriginSaver.emplace(port, qel_CPoint(home.h, home.v));
    }
    ClearClip();
}

qel_CWindowInitCanvas::~qel_CWindowInitCanvas()
{
    // Then the origin saver puts the origin back, and the clip saver the clip it found,
    // which was taken before the origin moved.
    FlushPortBuffer();
}

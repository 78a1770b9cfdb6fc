#include "qel_CWindowInitCanvas.h"

#include "qel_CGraphicsPort.h"

qel_CWindowInitCanvas::qel_CWindowInitCanvas(qel_MPlatformWindow& window)
    : qel_CWindowCanvas(window), mOriginSaver(*GetPort()), mClipSaver(*this)
{
    ClearClip();
}

qel_CWindowInitCanvas::~qel_CWindowInitCanvas()
{
    FlushPortBuffer();
}

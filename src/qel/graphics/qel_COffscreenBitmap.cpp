/*
 * Makes an offscreen port the size of a pixel rectangle and shifts its origin, so that drawing
 * uses the rectangle's own coordinates.
 */
#include "qel_COffscreenBitmap.h"

#include "qel_CGraphicsPort.h"

#include <algorithm>
#include <utility>

qel_COffscreenBitmap::qel_COffscreenBitmap(const qel_CRect& rect, int32_t depth)
{
    const qel_SPixelRect pixels = rect.ToMacRect();
    // An inverted rectangle gives a side of 0 rather than a negative one: left 10 and right 4 make
    // width 0, and mRect then runs from 10 to 10.
    const int32_t width = std::max(0, pixels.right - pixels.left);
    const int32_t height = std::max(0, pixels.bottom - pixels.top);
    mRect = qel_CRect(pixels.left, pixels.top, pixels.left + width, pixels.top + height);
    mPort = qel_MPortFactory::Get().MakeOffscreenPort(width, height, depth);
    mPort->SetOrigin(pixels.left, pixels.top);
}

qel_COffscreenBitmap::~qel_COffscreenBitmap() = default;

std::unique_ptr<qel_CGraphicsPort> qel_COffscreenBitmap::Detach()
{
    return std::move(mPort);
}

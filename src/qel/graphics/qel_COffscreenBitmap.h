// qel_COffscreenBitmap: an offscreen surface covering a rectangle of the drawing plane.
#pragma once

#include "qel_CRect.h"

#include <cstdint>
#include <memory>

class qel_CGraphicsPort;

// Owns an offscreen port (made by the installed port factory, white at first) whose
// local coordinates are the rectangle's: its origin is the rectangle's top-left and its
// size the rectangle's, each side by the 16-bit rule. Depth 1 gives a black-and-white
// surface. Throws what the factory throws. Main thread only.
class qel_COffscreenBitmap {
public:
    qel_COffscreenBitmap(const qel_CRect& rect, int32_t depth);
    qel_COffscreenBitmap(const qel_COffscreenBitmap&) = delete;
    qel_COffscreenBitmap& operator=(const qel_COffscreenBitmap&) = delete;
    ~qel_COffscreenBitmap();

    const qel_CRect& GetRect() const { return mRect; }
    // The port; the bitmap must not have been detached.
    qel_CGraphicsPort& GetPort() const { return *mPort; }
    // Hands the port over to the caller; the bitmap holds none afterwards.
    std::unique_ptr<qel_CGraphicsPort> Detach();

private:
    qel_CRect mRect;
    std::unique_ptr<qel_CGraphicsPort> mPort;
};

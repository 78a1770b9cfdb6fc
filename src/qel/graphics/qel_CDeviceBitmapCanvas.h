// qel_CDeviceBitmapCanvas: a canvas on an offscreen bitmap; qel_CPrintCanvas: a canvas on
// a printer page's port.
#pragma once

#include "qel_CCanvas.h"
#include "qel_COffscreenBitmap.h"

#include <cstdint>
#include <memory>

class qel_CColor;
class qel_CGraphicsPort;
class qel_CPicture;

// Draws into an offscreen bitmap (not owned; it outlives the canvas). Its size is the
// bitmap rectangle's; its coordinates are the bitmap's. The reference canvas (not owned,
// may be null) is where the bitmap will end up: the canvas answers IsPicture and
// IsPrinting as that canvas does. Main thread only.
class qel_CDeviceBitmapCanvas : public qel_CCanvas {
public:
    explicit qel_CDeviceBitmapCanvas(qel_COffscreenBitmap& bitmap, const qel_CCanvas* reference = nullptr);

    bool IsWindow() const override { return false; }
    bool IsOffscreen() const override { return true; }
    bool IsPicture() const override;
    bool IsPrinting() const override;

    qel_COffscreenBitmap& GetBitmap() const { return mBitmap; }
    // A pixel of the bitmap at (x, y) by the 16-bit rule, in the bitmap's coordinates;
    // outside the bitmap SetPixel does nothing and GetPixel answers white.
    void SetPixel(double x, double y, const qel_CColor& colour);
    qel_CColor GetPixel(double x, double y) const;

private:
    qel_COffscreenBitmap& mBitmap;
    const qel_CCanvas* mReference;
};

// A canvas on the port of one printed page (not owned). Size from the port's bounds.
class qel_CPrintCanvas : public qel_CCanvas {
public:
    explicit qel_CPrintCanvas(qel_CGraphicsPort& port) : qel_CCanvas(&port) {}

    bool IsWindow() const override { return false; }
    bool IsOffscreen() const override { return false; }
    bool IsPicture() const override { return false; }
    bool IsPrinting() const override { return true; }
};

// A new offscreen surface of the given depth holding the picture drawn at its own size,
// its frame's top-left at (0, 0) on white; the caller owns it. Throws what the port
// factory throws.
std::unique_ptr<qel_CGraphicsPort> RenderPictureToBitmap(const qel_CPicture& picture, int32_t depth);

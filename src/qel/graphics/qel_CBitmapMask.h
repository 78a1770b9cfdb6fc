// qel_CBitmapMask: a transparency mask drawn pixel by pixel and read as a clip region,
// placed and scaled to where an image goes; qel_CBitmapMaskCanvas draws into one.
#pragma once

#include "qel_COffscreenBitmap.h"
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CRect.h"
#include "qel_CRegion.h"

#include <memory>

class qel_CGraphicsPort;

// The black pixels of a port as a region, in the port's local coordinates.
void BitmapToRegion(const qel_CGraphicsPort& port, qel_CRegion& region);

// Owns a 1-bit bitmap of its rectangle (white, that is transparent, at first), a resized
// copy for the last other size asked for, and the region made from the one or the other,
// kept until drawing through a mask canvas marks it stale. Throws what offscreen bitmaps
// throw. Main thread only.
class qel_CBitmapMask {
public:
    explicit qel_CBitmapMask(const qel_CRect& rect);
    qel_CBitmapMask(const qel_CBitmapMask&) = delete;
    qel_CBitmapMask& operator=(const qel_CBitmapMask&) = delete;
    ~qel_CBitmapMask();

    // The mask as a region scaled to rect's size and placed on it. It belongs to the mask
    // and stays valid until the next call or the mask's end. A rectangle of the mask's own
    // size uses the mask as it is; another size scales it once and reuses the scaled
    // bitmap while the size stays; a rectangle of the same size elsewhere only moves the
    // region.
    const qel_CRegion& GetRegion(const qel_CRect& rect);

    qel_COffscreenBitmap& GetBaseBitmap() const { return *mBase; }
    // The bitmap drawing goes into (the base one).
    qel_COffscreenBitmap& GetCurrentBitmap() const { return *mBase; }
    void InvalidateRegion() { mRegionValid = false; }

private:
    std::unique_ptr<qel_COffscreenBitmap> mBase;
    std::unique_ptr<qel_COffscreenBitmap> mResized;
    qel_CRegion mRegion;
    qel_CRect mRegionRect;
    bool mRegionValid = false;
};

// A device bitmap canvas on a mask's current bitmap; making one marks the mask's region
// stale, since drawing follows.
class qel_CBitmapMaskCanvas : public qel_CDeviceBitmapCanvas {
public:
    explicit qel_CBitmapMaskCanvas(qel_CBitmapMask& mask);

    // Sets a mask pixel: black when on (opaque), white when off.
    void SetMaskPixel(double x, double y, bool on);
};

// qel_CClipSaver: saves a canvas's clip for one scope, optionally narrowing it, and puts
// it back.
#pragma once

#include "qel_CRect.h"
#include "qel_CRegion.h"

class qel_CCanvas;
class qel_CGraphicsContext;

// Strictly nested scopes: each saver restores the clip it found, so any number of them
// nest. Modes: 0 intersects the clip, 1 excludes from it, any other changes nothing. The
// canvas must outlive the saver. Main thread only.
class qel_CClipSaver {
public:
    // Saves the clip; does not change it.
    explicit qel_CClipSaver(qel_CCanvas& canvas);
    // Only a finite rectangle makes the saver active: it saves the clip, then mode 0
    // intersects it with the rectangle mapped through the canvas mapping and mode 1
    // excludes the rectangle unmapped. A rectangle with a NaN or infinite side leaves the
    // saver inactive and the clip untouched.
    qel_CClipSaver(qel_CCanvas& canvas, const qel_CRect& rect, int mode);
    qel_CClipSaver(qel_CCanvas& canvas, const qel_CRegion& region, int mode);
    // Saves the canvas's clip and intersects it with the rectangle mapped through the
    // context's mapping, when that is finite.
    qel_CClipSaver(qel_CGraphicsContext& context, const qel_CRect& rect);
    qel_CClipSaver(const qel_CClipSaver&) = delete;
    qel_CClipSaver& operator=(const qel_CClipSaver&) = delete;
    ~qel_CClipSaver();

    // Puts the saved clip back now; the saver stays active.
    void Restore();
    bool IsActive() const { return mActive; }

private:
    void Save();

    qel_CCanvas& mCanvas;
    qel_CRegion mSaved;
    bool mActive = false;
};

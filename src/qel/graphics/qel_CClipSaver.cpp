/*
 * Captures a canvas's clip region on construction and writes it back on destruction. Each
 * constructor that narrows the clip calls Save first, so the region kept is the one from before
 * the narrowing.
 */
#include "qel_CClipSaver.h"

#include "qel_CCanvas.h"
#include "qel_CGraphicsContext.h"

qel_CClipSaver::qel_CClipSaver(qel_CCanvas& canvas) : mCanvas(canvas)
{
    Save();
}

qel_CClipSaver::qel_CClipSaver(qel_CCanvas& canvas, const qel_CRect& rect, int mode) : mCanvas(canvas)
{
    if (!rect.IsFinite()) {
        return;
    }
    Save();
    if (mode == 0) {
        mCanvas.IntersectClipRectMapped(rect);
    } else if (mode == 1) {
        mCanvas.ExcludeClipRect(rect);
    }
}

qel_CClipSaver::qel_CClipSaver(qel_CCanvas& canvas, const qel_CRegion& region, int mode) : mCanvas(canvas)
{
    Save();
    if (mode == 0) {
        mCanvas.IntersectClipRegion(region);
    } else if (mode == 1) {
        mCanvas.ExcludeClipRegion(region);
    }
}

qel_CClipSaver::qel_CClipSaver(qel_CGraphicsContext& context, const qel_CRect& rect) : mCanvas(*context.GetCanvas())
{
    Save();
    const qel_CRect mapped = context.MapRect(rect);
    // A non-finite result skips only the intersection: the saver is already active, so the
    // destructor still writes the saved clip back.
    if (mapped.IsFinite()) {
        mCanvas.IntersectClipRect(mapped);
    }
}

qel_CClipSaver::~qel_CClipSaver()
{
    Restore();
}

void qel_CClipSaver::Save()
{
    mCanvas.GetClipRegion(mSaved);
    mActive = true;
}

void qel_CClipSaver::Restore()
{
    if (!mActive) {
        return;
    }
    // mActive stays true, so the destructor writes the same region again after an early call.
    mCanvas.SetClipRegion(mSaved);
}

#include "qel_CBitmapMask.h"

#include "qel_CGraphicsPort.h"
#include "qel_StandardColors.h"

#include <vector>

void BitmapToRegion(const qel_CGraphicsPort& port, qel_CRegion& region)
{
    region.SetEmpty();
    const qel_SPixelRect bounds = port.GetBounds();
    std::vector<int32_t> spans;
    for (int32_t v = bounds.top; v < bounds.bottom; ++v) {
        spans.clear();
        bool inside = false;
        for (int32_t h = bounds.left; h < bounds.right; ++h) {
            const bool black = port.GetPixel(h, v) == BlackColor;
            if (black != inside) {
                spans.push_back(h);
                inside = black;
            }
        }
        if (inside) {
            spans.push_back(bounds.right);
        }
        region.AppendRow(v, spans);
    }
}

qel_CBitmapMask::qel_CBitmapMask(const qel_CRect& rect)
    : mBase(std::make_unique<qel_COffscreenBitmap>(rect, 1)), mRegionRect(UndefinedRect)
{
}

qel_CBitmapMask::~qel_CBitmapMask() = default;

const qel_CRegion& qel_CBitmapMask::GetRegion(const qel_CRect& rect)
{
    const qel_CRect& base = mBase->GetRect();
    const bool baseSize = rect.GetWidth() == base.GetWidth() && rect.GetHeight() == base.GetHeight();
    const bool regionSize =
        rect.GetWidth() == mRegionRect.GetWidth() && rect.GetHeight() == mRegionRect.GetHeight();
    if (!baseSize) {
        if (!regionSize || !mResized) {
            mResized = std::make_unique<qel_COffscreenBitmap>(rect, 1);
            mRegionValid = false;
        }
        if (!mRegionValid) {
            qel_CGraphicsPort& resized = mResized->GetPort();
            resized.CopyBits(mBase->GetPort(), mBase->GetPort().GetBounds(), resized.GetBounds(), 0);
            BitmapToRegion(resized, mRegion);
            mRegionRect = mResized->GetRect();
        }
    } else if (!mRegionValid || !regionSize) {
        BitmapToRegion(mBase->GetPort(), mRegion);
        mRegionRect = base;
    }
    mRegionValid = true;
    if (!rect.Equals(mRegionRect)) {
        mRegion.Offset(qel_CPoint(rect.left - mRegionRect.left, rect.top - mRegionRect.top));
        mRegionRect = rect;
    }
    return mRegion;
}

qel_CBitmapMaskCanvas::qel_CBitmapMaskCanvas(qel_CBitmapMask& mask) : qel_CDeviceBitmapCanvas(mask.GetCurrentBitmap())
{
    mask.InvalidateRegion();
}

void qel_CBitmapMaskCanvas::SetMaskPixel(double x, double y, bool on)
{
    SetPixel(x, y, on ? BlackColor : StdWhiteColor);
}

#include "qel_CDeviceBitmapCanvas.h"

#include "qel_CGraphicsPort.h"

qel_CDeviceBitmapCanvas::qel_CDeviceBitmapCanvas(qel_COffscreenBitmap& bitmap, const qel_CCanvas* reference)
    : qel_CCanvas(&bitmap.GetPort(), qel_CPoint(bitmap.GetRect().GetWidth(), bitmap.GetRect().GetHeight())),
      mBitmap(bitmap), mReference(reference)
{
}

bool qel_CDeviceBitmapCanvas::IsPicture() const
{
    return mReference != nullptr && mReference->IsPicture();
}

bool qel_CDeviceBitmapCanvas::IsPrinting() const
{
    return mReference != nullptr && mReference->IsPrinting();
}

void qel_CDeviceBitmapCanvas::SetPixel(double x, double y, const qel_CColor& colour)
{
    mBitmap.GetPort().SetPixel(ToPixelCoordinate(x), ToPixelCoordinate(y), colour);
}

qel_CColor qel_CDeviceBitmapCanvas::GetPixel(double x, double y) const
{
    return mBitmap.GetPort().GetPixel(ToPixelCoordinate(x), ToPixelCoordinate(y));
}

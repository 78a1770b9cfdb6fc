/*
 * Sends pixel access to an offscreen bitmap's port and renders pictures into new bitmaps. Without
 * a reference canvas, the canvas reports neither picture nor printing. RenderPictureToBitmap
 * finishes all drawing before it detaches the port for the caller.
 */
#include "qel_CDeviceBitmapCanvas.h"

#include "qel_CGraphicsContext.h"
#include "qel_CGraphicsPort.h"
#include "qel_CPicture.h"
#include "qel_StandardColors.h"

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

std::unique_ptr<qel_CGraphicsPort> RenderPictureToBitmap(const qel_CPicture& picture, int32_t depth)
{
    qel_CRect r = picture.GetFrame();
    // Only the frame's size matters from here: a frame from (10, 20) to (110, 70) becomes (0, 0)
    // to (100, 50).
    r.MoveTo(0.0, 0.0);
    qel_COffscreenBitmap bitmap(r, depth);
    {
        // The inner scope destroys the context and then the canvas, which refers to the bitmap,
        // before Detach takes the port away.
        qel_CDeviceBitmapCanvas canvas(bitmap);
        qel_CGraphicsContext context(canvas);
        context.DrawRect(r, kDrawFill, ErasePenColors, StandardPen);
        context.DrawPictureAligned(picture, qel_CPoint(0.0, 0.0), 0x11);
    }
    return bitmap.Detach();
}

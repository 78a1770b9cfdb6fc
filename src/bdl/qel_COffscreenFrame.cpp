/*
 * Draws a frame and its contents into a 32-bit bitmap and copies that to the window, so that a
 * repaint with nothing changed costs only the copy. The mValid flag tells whether the bitmap is up
 * to date: InvalidateRect, a size change and being shown clear it, whereas Invalidate requests a
 * repaint and leaves it alone. DrawTree draws directly on other canvases, with buffering off, or
 * when the buffer cannot be used.
 */
#include "qel_COffscreenFrame.h"

#include "qel_CCanvas.h"
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsPort.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CStdColors.h"
#include "qel_Exceptions.h"
#include "qel_LStreamableClass.h"
#include "qel_StandardColors.h"

#include <new>

qel_COffscreenFrame::qel_COffscreenFrame(qel_CHostWindow* window) : qel_CComponentFrame(window) {}

qel_COffscreenFrame::qel_COffscreenFrame(qel_CHostWindow* window, const qel_CRect& rect)
    : qel_CComponentFrame(window, rect)
{
}

qel_COffscreenFrame::qel_COffscreenFrame(qel_CComponent* component, qel_CHostWindow* window, const qel_CRect& rect)
    : qel_CComponentFrame(component, window, rect, 0)
{
}

qel_COffscreenFrame::~qel_COffscreenFrame() = default;

const qel_MStreamable::CClassNode& qel_COffscreenFrame::ClassNode()
{
    return qel_LStreamableClass<qel_COffscreenFrame, qel_CComponentFrame>::Instance();
}

void qel_COffscreenFrame::SetShown(bool shown)
{
    qel_CComponentFrame::SetShown(shown);
    if (shown)
        mValid = false;
}

void qel_COffscreenFrame::InvalidateRect(const qel_CRect& rect)
{
    mValid = false;
    qel_CComponentFrame::InvalidateRect(rect);
}

void qel_COffscreenFrame::Invalidate()
{
    // The whole frame is repainted from the buffer as it is.
    qel_CComponentFrame::InvalidateRect(GetLocalBounds());
}

void qel_COffscreenFrame::SizeChanged(const qel_CPoint&) { mValid = false; }

bool qel_COffscreenFrame::DrawTree(qel_CCanvas& canvas)
{
    if (canvas.IsWindow() && mBuffering && IsVisibleInHierarchy()) {
        try {
            if (DrawThroughBuffer(canvas))
                return true;
        } catch (const qel_XPlatformError&) {
            // No buffer for this paint: the frame draws directly below.
        } catch (const std::bad_alloc&) {
        }
    }
    return qel_CComponentFrame::DrawTree(canvas);
}

bool qel_COffscreenFrame::DrawThroughBuffer(qel_CCanvas& canvas)
{
    const qel_CRect rect = GetFrameInCanvas();
    if (rect.IsEmpty())
        return false;
    const qel_SPixelRect pixels = rect.ToMacRect();
    const int32_t width = pixels.right - pixels.left;
    const int32_t height = pixels.bottom - pixels.top;
    if (width <= 0 || height <= 0)
        return false;
    // Only the size is compared here. A valid 200 by 100 frame moved from (0, 0) to (50, 20) keeps
    // its bitmap, and the copy at the end places it at the new position.
    if (mBuffer && (mBuffer->GetPort().GetPixelWidth() != width || mBuffer->GetPort().GetPixelHeight() != height)) {
        mBuffer.reset();
        mValid = false;
    }
    if (!mBuffer) {
        mBuffer = std::make_unique<qel_COffscreenBitmap>(qel_CRect(pixels.left, pixels.top, pixels.right, pixels.bottom), 32);
        mValid = false;
    }
    if (!mValid) {
        // The frame draws in canvas coordinates: the buffer to draw into covers the
        // frame's place (a moved frame gets one at its new place).
        const qel_CRect place(pixels.left, pixels.top, pixels.right, pixels.bottom);
        if (!mBuffer->GetRect().Equals(place))
            mBuffer = std::make_unique<qel_COffscreenBitmap>(place, 32);
        qel_CDeviceBitmapCanvas offscreen(*mBuffer, &canvas);
        // The bitmap may still hold the previous drawing, so it is wiped to white before the frame
        // tree is drawn over it.
        mBuffer->GetPort().EraseAll(WhiteColor);
        qel_CComponentFrame::DrawTree(offscreen);
        // Set only once drawing has finished: an exception on the way leaves the flag false, and
        // the next paint redraws the buffer instead of copying a half-drawn one.
        mValid = true;
    }
    canvas.GetPort()->CopyBits(mBuffer->GetPort(), mBuffer->GetPort().GetBounds(), pixels, kTransferCopy);
    return true;
}

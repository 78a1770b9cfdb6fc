#include "bdl_COffscreenFrame.h"

#include "qel_CCanvas.h"
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CEditView.h"
#include "qel_CGraphicsPort.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CStdColors.h"
#include "qel_Exceptions.h"
#include "qel_LStreamableClass.h"
#include "qel_CMFSView.h"
#include "qel_StandardColors.h"

#include <new>

bdl_COffscreenFrame::bdl_COffscreenFrame(qel_CHostWindow* window) : bdl_CComponentFrame(window) {}

bdl_COffscreenFrame::bdl_COffscreenFrame(qel_CHostWindow* window, const qel_CRect& rect)
    : bdl_CComponentFrame(window, rect)
{
}

bdl_COffscreenFrame::bdl_COffscreenFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& rect)
    : bdl_CComponentFrame(component, window, rect, 0)
{
}

bdl_COffscreenFrame::~bdl_COffscreenFrame() = default;

const qel_MStreamable::CClassNode& bdl_COffscreenFrame::ClassNode()
{
    return qel_LStreamableClass<bdl_COffscreenFrame, bdl_CComponentFrame>::Instance();
}

void bdl_COffscreenFrame::SetShown(bool shown)
{
    bdl_CComponentFrame::SetShown(shown);
    if (shown)
        mValid = false;
}

void bdl_COffscreenFrame::InvalidateRect(const qel_CRect& rect)
{
    mValid = false;
    bdl_CComponentFrame::InvalidateRect(rect);
}

void bdl_COffscreenFrame::Invalidate()
{
    // The whole frame is repainted from the buffer as it is.
    bdl_CComponentFrame::InvalidateRect(GetLocalBounds());
}

void bdl_COffscreenFrame::SizeChanged(const qel_CPoint&) { mValid = false; }

bool bdl_COffscreenFrame::DrawTree(qel_CCanvas& canvas)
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
    return bdl_CComponentFrame::DrawTree(canvas);
}

bool bdl_COffscreenFrame::DrawThroughBuffer(qel_CCanvas& canvas)
{
    const qel_CRect rect = GetFrameInCanvas();
    if (rect.IsEmpty())
        return false;
    const qel_SPixelRect pixels = rect.ToMacRect();
    const int32_t width = pixels.right - pixels.left;
    const int32_t height = pixels.bottom - pixels.top;
    if (width <= 0 || height <= 0)
        return false;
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
        mBuffer->GetPort().EraseAll(WhiteColor);
        bdl_CComponentFrame::DrawTree(offscreen);
        mValid = true;
    }
    canvas.GetPort()->CopyBits(mBuffer->GetPort(), mBuffer->GetPort().GetBounds(), pixels, kTransferCopy);
    // Text being edited in the frame is drawn live over the copy, so typing, the caret and
    // the selection show without the whole content being drawn again.
    if (qel_CView* editing = GetLiveEditView())
        editing->DrawTree(canvas);
    return true;
}

qel_CView* bdl_COffscreenFrame::GetLiveEditView() const
{
    auto* view = dynamic_cast<qel_CView*>(GetTarget());
    if (view == nullptr || !IsAncestorOf(view))
        return nullptr;
    if (dynamic_cast<qel_CEditView*>(view) == nullptr && dynamic_cast<qel_CMFSEditView*>(view) == nullptr)
        return nullptr;
    return view;
}

/*
 * Renders an image once into an offscreen bitmap, cuts that into up to three slices and afterwards
 * paints by copying pixels only. SetImage builds the slices, and the cap masks when a transparent
 * colour is given, in a fresh state block that replaces the old one at the end. Draw derives the
 * three target rectangles from the current bounds on each call, so moving or resizing changes the
 * bounds alone and never renders again. Before the first SetImage there are no slices and drawing
 * does nothing.
 */
#include "qel_CTripleImageShape.h"

#include "qel_CBitmapMask.h"
#include "qel_CClipSaver.h"
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CDrawingStateSaver.h"
#include "qel_CGraphicsContext.h"
#include "qel_CGraphicsPort.h"
#include "qel_COffscreenBitmap.h"
#include "qel_MImageSource.h"
#include "qel_StandardColors.h"

#include <algorithm>
#include <cmath>
#include <utility>

struct qel_CTripleImageShape::SImpl {
    qel_CRect bounds;
    std::unique_ptr<qel_COffscreenBitmap> middle;
    std::unique_ptr<qel_COffscreenBitmap> leftCap;
    std::unique_ptr<qel_COffscreenBitmap> rightCap;
    std::unique_ptr<qel_CBitmapMask> leftMask;
    std::unique_ptr<qel_CBitmapMask> rightMask;
};

namespace {

// Columns [from, to) of the rendering, all rows, in a bitmap of their own.
std::unique_ptr<qel_COffscreenBitmap> Slice(const qel_COffscreenBitmap& rendering, int32_t from, int32_t to,
                                            int32_t height)
{
    auto slice = std::make_unique<qel_COffscreenBitmap>(qel_CRect(0, 0, to - from, height), 32);
    // The order is top, left, bottom, right. The casts lose nothing because Columns has already
    // limited both dimensions to 32767.
    const qel_SPixelRect source{0, static_cast<int16_t>(from), static_cast<int16_t>(height), static_cast<int16_t>(to)};
    slice->GetPort().CopyBits(rendering.GetPort(), source, slice->GetPort().GetBounds(), kTransferCopy);
    return slice;
}

// Sets a mask pixel where the cap differs from the transparent colour. Pixel (0, 0) is the cap's
// own top-left, as Slice gives each slice a rectangle starting at zero.
std::unique_ptr<qel_CBitmapMask> MaskOf(const qel_COffscreenBitmap& cap, const qel_CColor& transparent)
{
    const qel_CRect rect = cap.GetRect();
    auto mask = std::make_unique<qel_CBitmapMask>(rect);
    qel_CBitmapMaskCanvas canvas(*mask);
    const qel_CGraphicsPort& port = cap.GetPort();
    for (int32_t v = 0; v < static_cast<int32_t>(rect.GetHeight()); ++v) {
        for (int32_t h = 0; h < static_cast<int32_t>(rect.GetWidth()); ++h) {
            canvas.SetMaskPixel(h, v, !(port.GetPixel(h, v) == transparent));
        }
    }
    return mask;
}

int32_t Columns(double value)
{
    // Drops the fraction, then limits the range: 12.9 gives 12 and -3 gives 0. NaN would pass
    // through the clamp into the cast, so callers test for it first.
    return static_cast<int32_t>(std::clamp(std::trunc(value), 0.0, 32767.0));
}

} // namespace

// The state block exists from the start and is only ever replaced by another, which is why the
// other methods use mImpl without a null check.
qel_CTripleImageShape::qel_CTripleImageShape()
    : qel_CShape(kDrawFill, PlainPenColors, StandardPen, kShapeAlignNone), mImpl(std::make_unique<SImpl>())
{
}

// Defined here because the unique_ptr needs the complete SImpl to delete it.
qel_CTripleImageShape::~qel_CTripleImageShape() = default;

void qel_CTripleImageShape::SetImage(const qel_CRect& bounds, const qel_MImageSource& image, int32_t leftWidth,
                                     int32_t rightWidth, const std::optional<qel_CColor>& transparent)
{
    // Everything is built aside, so an exception on the way leaves mImpl untouched.
    auto next = std::make_unique<SImpl>();
    next->bounds = bounds;
    const qel_CPoint size = image.GetImageSize();
    const int32_t width = std::isnan(size.x) ? 0 : Columns(size.x);
    const int32_t height = std::isnan(size.y) ? 0 : Columns(size.y);
    // Each cap is limited to the image by itself, so the two may share columns: with width 10,
    // left 7 and right 6 the caps are columns 0-6 and 4-9, and there is no middle.
    const int32_t left = std::clamp(leftWidth, 0, width);
    const int32_t right = std::clamp(rightWidth, 0, width);
    if (width > 0 && height > 0) {
        qel_COffscreenBitmap rendering(qel_CRect(0, 0, width, height), 32);
        {
            // The inner block ends the context and its canvas before the slices are copied out of
            // the rendering.
            qel_CDeviceBitmapCanvas canvas(rendering);
            qel_CGraphicsContext context(canvas);
            image.DrawImage(context, qel_CRect(0, 0, width, height));
        }
        // For width 20 with caps of 5 and 6, the middle is columns 5 to 13, nine in all.
        if (left < width - right) {
            next->middle = Slice(rendering, left, width - right, height);
        }
        if (left > 0) {
            next->leftCap = Slice(rendering, 0, left, height);
        }
        if (right > 0) {
            next->rightCap = Slice(rendering, width - right, width, height);
        }
        if (transparent) {
            if (next->leftCap) {
                next->leftMask = MaskOf(*next->leftCap, *transparent);
            }
            if (next->rightCap) {
                next->rightMask = MaskOf(*next->rightCap, *transparent);
            }
        }
    }
    mImpl = std::move(next);
}

void qel_CTripleImageShape::SetBounds(const qel_CRect& bounds)
{
    mImpl->bounds = bounds;
}

qel_CRect qel_CTripleImageShape::GetBounds() const
{
    return mImpl->bounds;
}

void qel_CTripleImageShape::MoveTo(double x, double y)
{
    mImpl->bounds.MoveTo(x, y);
}

void qel_CTripleImageShape::MoveBy(double dx, double dy)
{
    mImpl->bounds.Offset(dx, dy);
}

namespace {

void CopySlice(qel_CGraphicsContext& context, const qel_COffscreenBitmap& slice, const qel_CRect& rect,
               qel_CBitmapMask* mask)
{
    // Reached, for example, when the bounds are exactly as wide as both caps and leave the middle
    // no width.
    if (rect.IsEmpty()) {
        return;
    }
    const qel_CRect mapped = context.MapRect(rect);
    qel_CGraphicsPort& port = *context.GetPort();
    if (mask == nullptr) {
        port.CopyBits(slice.GetPort(), slice.GetPort().GetBounds(), mapped.ToMacRect(), kTransferCopy);
        return;
    }
    // The mask region is made for the same whole-pixel rectangle that CopyBits fills, so the clip
    // lines up with the pixels. The saver is a named local so that the clip lasts through the
    // copy.
    const qel_CClipSaver clip(*context.GetCanvas(), mask->GetRegion(qel_CRect::FromMacRect(mapped.ToMacRect())), 0);
    port.CopyBits(slice.GetPort(), slice.GetPort().GetBounds(), mapped.ToMacRect(), kTransferCopy);
}

} // namespace

void qel_CTripleImageShape::Draw(qel_CGraphicsContext& context)
{
    SImpl& impl = *mImpl;
    const qel_CRect& b = impl.bounds;
    // A missing cap counts as 0, letting the middle reach that edge. With bounds from 100 to 200
    // and caps of 5 and 6, the middle runs from 105 to 194.
    const double leftWidth = impl.leftCap ? impl.leftCap->GetRect().GetWidth() : 0.0;
    const double rightWidth = impl.rightCap ? impl.rightCap->GetRect().GetWidth() : 0.0;
    if (impl.middle) {
        CopySlice(context, *impl.middle, qel_CRect(b.left + leftWidth, b.top, b.right - rightWidth, b.bottom), nullptr);
    }
    if (impl.leftCap) {
        CopySlice(context, *impl.leftCap, qel_CRect(b.left, b.top, b.left + leftWidth, b.bottom), impl.leftMask.get());
    }
    // Drawn last, so in bounds narrower than both caps together the right cap covers the left
    // where they overlap.
    if (impl.rightCap) {
        CopySlice(context, *impl.rightCap, qel_CRect(b.right - rightWidth, b.top, b.right, b.bottom),
                  impl.rightMask.get());
    }
}

bool qel_CTripleImageShape::HitTest(qel_CGraphicsContext& /*context*/, const qel_CPoint& point,
                                    double /*tolerance*/) const
{
    return mImpl->bounds.Contains(point);
}

bool qel_CTripleImageShape::HasMiddle() const { return mImpl->middle != nullptr; }
bool qel_CTripleImageShape::HasLeftCap() const { return mImpl->leftCap != nullptr; }
bool qel_CTripleImageShape::HasRightCap() const { return mImpl->rightCap != nullptr; }
bool qel_CTripleImageShape::HasMasks() const { return mImpl->leftMask != nullptr || mImpl->rightMask != nullptr; }

/*
 * Copies images through the port of a graphics context, and reads the held modifier keys. The
 * pixmap functions work out a source and a destination and meet in CopyOffscreenPixMap, while
 * plain bitmap draws go through CopyBitmap. The masked copy does its own work because it must
 * change the port's clip around the copy. In each path a context without a port draws nothing.
 */
#include "vl_UOffscreenImages.h"

#include "qel_CBitmapMask.h"
#include "qel_CGraphicsContext.h"
#include "qel_CGraphicsPort.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CPen.h"
#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_CRegion.h"
#include "qel_UEventServices.h"

namespace vl_UOffscreenImages {

namespace {

// Any mode other than or and exclusive-or becomes a copy, so an unexpected pen mode is not passed
// on to CopyBits.
int32_t TransferModeOf(const qel_CPenColors& pen)
{
    switch (pen.mode) {
    case kTransferOr:
        return kTransferOr;
    case kTransferXor:
        return kTransferXor;
    default:
        return kTransferCopy;
    }
}

// A bare port is measured from (0, 0) by its pixel size, whereas CopyBitmap takes the bitmap's own
// rectangle, which need not start there.
qel_CRect WholeImage(const qel_CGraphicsPort& image)
{
    return qel_CRect(0, 0, image.GetPixelWidth(), image.GetPixelHeight());
}

// The bitmap's port in its own local coordinates, which are those of its rectangle.
void CopyBitmap(qel_CGraphicsContext& context, const qel_CRect& destination, const qel_COffscreenBitmap& bitmap,
                int32_t mode)
{
    qel_CGraphicsPort* target = context.GetPort();
    if (target == nullptr)
        return;
    const qel_CRect mapped = context.MapRect(destination);
    target->CopyBits(bitmap.GetPort(), bitmap.GetRect().ToMacRect(), mapped.ToMacRect(), mode);
}

} // namespace

void CopyOffscreenPixMap(qel_CGraphicsContext& context, const qel_CRect& source, const qel_CRect& destination,
                         const qel_CGraphicsPort& image, const qel_CPenColors& pen, int32_t flag)
{
    qel_CGraphicsPort* target = context.GetPort();
    if (flag == 0 || target == nullptr)
        return;
    // Only the destination is mapped, so the context's scale changes the size drawn and not the
    // part of the image read: at scale 2, a source 16 wide sent to a destination 16 wide covers 32
    // on the canvas.
    const qel_CRect mapped = context.MapRect(destination);
    target->CopyBits(image, source.ToMacRect(), mapped.ToMacRect(), TransferModeOf(pen));
}

void DrawOffscreenPixMap(qel_CGraphicsContext& context, const qel_CRect& destination, const qel_CGraphicsPort& image,
                         const qel_CPenColors& pen, int32_t flag)
{
    if (flag == 0)
        return;
    CopyOffscreenPixMap(context, WholeImage(image), destination, image, pen, flag);
}

void DrawOffscreenPixMapAt(qel_CGraphicsContext& context, const qel_CPoint& at, const qel_CGraphicsPort& image,
                           const qel_CPenColors& pen, int32_t flag)
{
    if (flag == 0)
        return;
    // The pixel size is used as a size in drawing coordinates, so the mapping still scales it: a
    // 20 by 10 image at (5, 7) gets the rectangle (5, 7, 25, 17) before mapping.
    const qel_CRect destination(at.x, at.y, at.x + image.GetPixelWidth(), at.y + image.GetPixelHeight());
    CopyOffscreenPixMap(context, WholeImage(image), destination, image, pen, flag);
}

void DrawOffscreenBitmap(qel_CGraphicsContext& context, const qel_CRect& destination,
                         const qel_COffscreenBitmap& bitmap, const qel_CPenColors& pen, int32_t flag)
{
    if (flag == 0)
        return;
    CopyBitmap(context, destination, bitmap, TransferModeOf(pen));
}

void DrawOffscreenBitmapNaturalWidth(qel_CGraphicsContext& context, const qel_CRect& rect,
                                     const qel_COffscreenBitmap* bitmap, qel_CBitmapMask* mask)
{
    if (bitmap == nullptr)
        return;
    // Only the right edge is replaced: a bitmap 16 wide in (10, 10, 100, 42) is drawn into (10,
    // 10, 26, 42), stretched in height if it is not 32 high.
    qel_CRect natural = rect;
    natural.right = natural.left + bitmap->GetRect().GetWidth();
    if (mask == nullptr) {
        DrawOffscreenBitmap(context, natural, *bitmap, qel_CPenColors(), kDrawImage);
        return;
    }
    qel_CGraphicsPort* target = context.GetPort();
    if (target == nullptr)
        return;
    // The copy goes through the mask: the port's clip narrowed to the mask's region on the
    // destination for the copy, then given back.
    const qel_CRect mapped = context.MapRect(natural);
    // The old clip is kept whole for restoring, and a second copy is narrowed. Intersecting
    // instead of replacing keeps the copy inside the clip already set, and the mask is asked for
    // its region on the mapped rectangle, the same one the bits are copied to.
    const qel_CRegion saved = target->GetClip();
    qel_CRegion clip = saved;
    clip.Intersect(mask->GetRegion(mapped));
    target->SetClip(clip);
    target->CopyBits(bitmap->GetPort(), bitmap->GetRect().ToMacRect(), mapped.ToMacRect(), kTransferCopy);
    target->SetClip(saved);
}

void GetCurrentModifierBits(uint32_t& bits)
{
    const uint16_t held = qel_MEventServices::Get().GetCurrentModifiers();
    // The loop only adds bits, so the caller's old value has to be cleared first. With shift and
    // caps lock held the result is 0x200.
    bits = 0;
    for (const uint16_t key : {kCommandKey, kShiftKey, kOptionKey, kControlKey})
        if ((held & key) != 0)
            bits |= key;
}

} // namespace vl_UOffscreenImages

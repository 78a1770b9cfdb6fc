/*
 * Builds a case icon's colour image and mask from one source, either a picture or a bitmap. The
 * source's size picks the edge of the square and the rectangle centred in it. Both images are then
 * made over that square, the colours drawn into the rectangle and the mask blackened over the same
 * one, which is what keeps the two lined up.
 */
#include "vl_UCaseIconPicture.h"

#include "qel_CColor.h"
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CGraphicsPort.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CPen.h"
#include "qel_CPicture.h"
#include "qel_CPoint.h"
#include "vl_UOffscreenImages.h"

#include <algorithm>

namespace vl_UCaseIconPicture {

namespace {

constexpr int32_t kSmallEdge = 16;
constexpr int32_t kLargeEdge = 32;
// The depth of the program's offscreen canvases.
constexpr int32_t kColourDepth = 32;

} // namespace

int32_t IconEdgeFor(double width, double height)
{
    return width > kSmallEdge || height > kSmallEdge ? kLargeEdge : kSmallEdge;
}

qel_CRect IconPictureRect(double width, double height)
{
    // Each side is cut to the edge separately, so proportions may change: 20 by 10 gives edge 32
    // and the rectangle (6, 11, 26, 21), while 40 by 10 is squeezed to 32 by 10.
    const double edge = IconEdgeFor(width, height);
    qel_CRect target(0, 0, std::min(edge, width), std::min(edge, height));
    target.CenterOn(qel_CRect(0, 0, edge, edge));
    return target;
}

SCaseIconImages MakeCaseIconImages(const qel_CPicture* picture, const qel_CGraphicsPort* bitmap)
{
    SCaseIconImages images;
    // A picture object that holds no picture counts as none, so the bitmap is used when there is
    // one.
    if (picture != nullptr && !picture->HasPicture())
        picture = nullptr;
    if (picture == nullptr && bitmap == nullptr)
        return images;
    const qel_CPoint size = picture != nullptr ? picture->GetSize()
                                               : qel_CPoint(bitmap->GetPixelWidth(), bitmap->GetPixelHeight());
    images.edge = IconEdgeFor(size.x, size.y);
    images.target = IconPictureRect(size.x, size.y);
    const qel_CRect square(0, 0, images.edge, images.edge);
    const qel_CColor white = qel_CColor::From8Bit(255, 255, 255);
    const qel_CColor black = qel_CColor::From8Bit(0, 0, 0);

    images.colour = std::make_unique<qel_COffscreenBitmap>(square, kColourDepth);
    images.colour->GetPort().EraseAll(white);
    {
        qel_CDeviceBitmapCanvas canvas(*images.colour);
        qel_CGraphicsContext context(canvas);
        if (picture != nullptr)
            context.DrawPicture(*picture, images.target);
        else
            vl_UOffscreenImages::DrawOffscreenPixMap(context, images.target, *bitmap, qel_CPenColors(),
                                                     vl_UOffscreenImages::kDrawImage);
    }

    images.mask = std::make_unique<qel_COffscreenBitmap>(square, 1);
    qel_CGraphicsPort& mask = images.mask->GetPort();
    mask.EraseAll(white);
    // The right and bottom edges are left out: for (6, 11, 26, 21) the columns 6 to 25 and the
    // rows 11 to 20 turn black, whatever colours the source has there.
    const qel_SPixelRect opaque = images.target.ToMacRect();
    for (int32_t v = opaque.top; v < opaque.bottom; ++v)
        for (int32_t h = opaque.left; h < opaque.right; ++h)
            mask.SetPixel(h, v, black);
    return images;
}

} // namespace vl_UCaseIconPicture

/*
 * The picture's size becomes a rectangle at the origin, which is aligned and then drawn into. Draw
 * and HitTest both start from GetBounds and so follow the location together, while DrawWithin
 * ignores the location and places the picture in the caller's rectangle.
 */
#include "qel_CImageShape.h"

#include "qel_CGraphicsContext.h"
#include "qel_StandardColors.h"

namespace {

qel_CRect PictureRect(const qel_CPicture& picture)
{
    // An empty holder is not asked for its size; its rectangle has no extent.
    const qel_CPoint size = picture.HasPicture() ? picture.GetSize() : qel_CPoint(0.0, 0.0);
    return qel_CRect(0.0, 0.0, size.x, size.y);
}

} // namespace

qel_CImageShape::qel_CImageShape(const qel_CPicture& picture, const qel_CPoint& location, uint16_t alignment)
    : qel_CShape(kDrawFill, PlainPenColors, StandardPen, kShapeAlignTopLeft),
      mPicture(picture),
      mLocation(location),
      mAlignment(alignment)
{
}

qel_CPoint qel_CImageShape::GetPictureSize() const
{
    const qel_CRect rect = PictureRect(mPicture);
    // The rectangle starts at (0, 0), so its right and bottom are the width and height.
    return qel_CPoint(rect.right, rect.bottom);
}

void qel_CImageShape::DrawWithin(qel_CGraphicsContext& context, const qel_CRect& rect) const
{
    DrawPictureWithin(context, mPicture, rect, mAlignment);
}

void qel_CImageShape::DrawPictureWithin(qel_CGraphicsContext& context, const qel_CPicture& picture,
                                        const qel_CRect& rect, uint16_t alignment)
{
    qel_CRect placed = PictureRect(picture);
    qel_CRect::AlignBestFit(rect, alignment, alignment, placed);
    context.DrawPicture(picture, placed);
}

qel_CRect qel_CImageShape::GetBounds() const
{
    qel_CRect bounds = PictureRect(mPicture);
    qel_CRect::Align(mLocation, mAlignment, bounds);
    return bounds;
}

void qel_CImageShape::MoveTo(double x, double y)
{
    // Only the anchor is stored. GetBounds works the rectangle out at each call, so nothing else
    // needs updating after a move.
    mLocation = qel_CPoint(x, y);
}

void qel_CImageShape::MoveBy(double dx, double dy)
{
    mLocation = qel_CPoint(mLocation.x + dx, mLocation.y + dy);
}

void qel_CImageShape::Draw(qel_CGraphicsContext& context)
{
    context.DrawPicture(mPicture, GetBounds());
}

bool qel_CImageShape::HitTest(qel_CGraphicsContext&, const qel_CPoint& point, double) const
{
    return GetBounds().Contains(point);
}

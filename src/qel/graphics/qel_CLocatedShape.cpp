/*
 * Keeps a location and alignment and derives the bounds from them on demand. Since GetBounds asks
 * the subclass for its size each time, moving the shape only changes the location and no cached
 * rectangle can go stale.
 */
#include "qel_CLocatedShape.h"

#include "qel_StandardColors.h"

qel_CLocatedShape::qel_CLocatedShape(const qel_CPoint& location, int32_t alignment, int32_t flags)
    : qel_CShape(flags, PlainPenColors, StandardPen, kShapeAlignTopLeft), mLocation(location),
      mLocatedAlignment(alignment)
{
}

qel_CRect qel_CLocatedShape::GetBounds() const
{
    const qel_CPoint size = GetSize();
    qel_CRect bounds(0.0, 0.0, size.x, size.y);
    qel_CRect::Align(mLocation, static_cast<uint16_t>(mLocatedAlignment), bounds);
    return bounds;
}

void qel_CLocatedShape::MoveTo(double x, double y)
{
    mLocation = qel_CPoint(x, y);
}

void qel_CLocatedShape::MoveBy(double dx, double dy)
{
    mLocation.x += dx;
    mLocation.y += dy;
}

bool qel_CLocatedShape::HitTest(qel_CGraphicsContext& context, const qel_CPoint& point, double tolerance) const
{
    qel_CRect bounds = GetBoundsIn(context);
    // Negative insets grow the rectangle: with tolerance 2, a side from 10 to 20 reaches from 8 to
    // 22.
    bounds.Inset(-tolerance, -tolerance, -tolerance, -tolerance);
    return bounds.Contains(point);
}

qel_CPoint qel_CLocatedShape::GetSizeIn(qel_CGraphicsContext& /*context*/) const
{
    return GetSize();
}

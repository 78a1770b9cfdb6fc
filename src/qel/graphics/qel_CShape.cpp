/*
 * Holds the state that drawable shapes share and builds default answers on the virtual calls
 * GetBounds, GetBoundsIn and HitTest, so a subclass that overrides those changes the defaults too.
 */
#include "qel_CShape.h"

qel_CShape::qel_CShape(int32_t flags, const qel_CPenColors& colours, const qel_CPen& pen, int32_t alignment)
    : mFlags(flags), mPenColors(colours), mPen(pen), mAlignment(alignment)
{
}

qel_CShape::~qel_CShape() = default;

qel_CRect qel_CShape::GetBoundsIn(qel_CGraphicsContext& /*context*/) const
{
    return GetBounds();
}

const qel_CShape* qel_CShape::FindShapeAt(qel_CGraphicsContext& context, const qel_CPoint& point,
                                          double tolerance) const
{
    return HitTest(context, point, tolerance) ? this : nullptr;
}

bool qel_CShape::IntersectsRect(qel_CGraphicsContext& context, const qel_CRect& rect) const
{
    qel_CRect bounds = GetBoundsIn(context);
    bounds.Intersect(rect);
    return !bounds.IsEmpty();
}

void qel_CShape::SetPenColors(const qel_CPenColors& colours)
{
    mPenColors = colours;
}

// Only records the point and moves no geometry, so a subclass's MoveTo has to do that itself.
void qel_CShape::SetAnchor(double x, double y)
{
    mAnchor = qel_CPoint(x, y);
}

void qel_CShape::OffsetAnchor(double dx, double dy)
{
    mAnchor.x += dx;
    mAnchor.y += dy;
}

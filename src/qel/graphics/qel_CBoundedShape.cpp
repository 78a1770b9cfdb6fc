#include "qel_CBoundedShape.h"

#include "qel_CGraphicsContext.h"

#include <algorithm>

qel_CBoundedShape::qel_CBoundedShape(const qel_CRect& rect, int32_t flags, const qel_CPenColors& colours,
                                     const qel_CPen& pen, int32_t alignment)
    : qel_CShape(flags, colours, pen, alignment), mRect(rect)
{
}

void qel_CBoundedShape::Place()
{
    qel_CRect::Align(GetAnchor(), static_cast<uint16_t>(GetAlignment()), mRect);
}

void qel_CBoundedShape::MoveTo(double x, double y)
{
    SetAnchor(x, y);
    Place();
}

void qel_CBoundedShape::MoveBy(double dx, double dy)
{
    OffsetAnchor(dx, dy);
    Place();
}

bool qel_CBoundedShape::HitTest(qel_CGraphicsContext& context, const qel_CPoint& point, double tolerance) const
{
    qel_CRect bounds = GetBoundsIn(context);
    bounds.Inset(-tolerance, -tolerance, -tolerance, -tolerance);
    return bounds.Contains(point);
}

double qel_CBoundedShape::GetDiameter() const
{
    return std::max(mRect.GetWidth(), mRect.GetHeight());
}

void qel_CBoundedShape::SetDiameter(double diameter)
{
    mRect.right = mRect.left + diameter;
    mRect.bottom = mRect.top + diameter;
}

void qel_CRectangleShape::Draw(qel_CGraphicsContext& context)
{
    const qel_CRect& rect = GetRect();
    if (GetAlignment() == kShapeAlignCentered) {
        context.DrawCenteredRect(GetAnchor(), qel_CPoint(rect.GetWidth(), rect.GetHeight()), GetFlags(),
                                 GetPenColors(), GetPen());
    } else {
        context.DrawRect(rect, GetFlags(), GetPenColors(), GetPen());
    }
}

bool qel_CRectangleShape::HitTest(qel_CGraphicsContext& /*context*/, const qel_CPoint& point,
                                  double tolerance) const
{
    const qel_CRect& r = GetRect();
    const qel_CRect grown(r.left - tolerance, r.top - tolerance, r.right + tolerance, r.bottom + tolerance);
    if (!grown.Contains(point)) {
        return false;
    }
    if (GetFlags() != kDrawFrame) {
        return true;
    }
    const qel_CRect shrunk(r.left + tolerance, r.top + tolerance, r.right - tolerance, r.bottom - tolerance);
    return !shrunk.IsEmpty() && shrunk.Contains(point);
}

void qel_COvalShape::Draw(qel_CGraphicsContext& context)
{
    const qel_CRect& rect = GetRect();
    if (GetAlignment() == kShapeAlignCentered) {
        context.DrawCenteredOval(GetAnchor(), qel_CPoint(rect.GetWidth(), rect.GetHeight()), GetFlags(),
                                 GetPenColors(), GetPen());
    } else {
        context.DrawOval(rect, GetFlags(), GetPenColors(), GetPen());
    }
}

namespace {

// Strictly inside the ellipse of half-height a and half-width b about the centre, with
// (dx, dy) the point's offset from it: dx^2 / b^2 + dy^2 / a^2 < 1, multiplied out.
bool InsideEllipse(double dx, double dy, double a, double b)
{
    if (a <= 0.0 || b <= 0.0) {
        return false;
    }
    return dx * dx * a * a + dy * dy * b * b < (a * b) * (a * b);
}

} // namespace

bool qel_COvalShape::HitTest(qel_CGraphicsContext& /*context*/, const qel_CPoint& point, double tolerance) const
{
    const qel_CRect& r = GetRect();
    if (!r.Contains(point)) {
        return false;
    }
    const double a = r.GetHeight() / 2.0;
    const double b = r.GetWidth() / 2.0;
    const qel_CPoint centre = r.GetCenter();
    const double dx = point.x - centre.x;
    const double dy = point.y - centre.y;
    if (GetFlags() == kDrawFrame && !InsideEllipse(dx, dy, a - tolerance, b - tolerance)) {
        return false;
    }
    return InsideEllipse(dx, dy, a + tolerance, b + tolerance);
}

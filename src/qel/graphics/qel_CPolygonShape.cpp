/*
 * Keeps a polygon in absolute coordinates in step with the anchor held by the base class. Every
 * move changes the anchor and offsets the points by the same amount, and resizing is built from
 * two such moves around a scale. Drawing uses the closed outline, while hit testing walks the raw
 * points and adds the closing edge itself, counting crossings with SegmentsCross.
 */
#include "qel_CPolygonShape.h"

#include "qel_CGraphicsContext.h"

#include <algorithm>
#include <cmath>

qel_CPolygonShape::qel_CPolygonShape(std::span<const qel_CPoint> points, int32_t flags,
                                     const qel_CPenColors& colours, const qel_CPen& pen, int32_t alignment)
    : qel_CShape(flags, colours, pen, alignment), mPolygon(points)
{
    if (alignment == kShapeAlignCentered) {
        const qel_CRect bounds = mPolygon.GetBounds();
        mPolygon.Offset(-bounds.GetWidth() / 2.0, -bounds.GetHeight() / 2.0);
    }
}

void qel_CPolygonShape::MoveTo(double x, double y)
{
    // The old anchor is read before SetAnchor overwrites it; the points move by the difference.
    const qel_CPoint old = GetAnchor();
    SetAnchor(x, y);
    mPolygon.Offset(x - old.x, y - old.y);
}

void qel_CPolygonShape::MoveBy(double dx, double dy)
{
    OffsetAnchor(dx, dy);
    mPolygon.Offset(dx, dy);
}

void qel_CPolygonShape::Draw(qel_CGraphicsContext& context)
{
    context.DrawPolygon(mPolygon.GetOutline(), GetFlags(), GetPenColors(), GetPen());
}

bool SegmentsCross(const qel_CPoint& p1, const qel_CPoint& p2, const qel_CPoint& q1, const qel_CPoint& q2)
{
    // p1 + s (p2 - p1) = q1 + u (q2 - q1), solved by Cramer's rule with d the cross
    // product of the two directions; s and u are compared unscaled, on d's side of 0.
    const double rx = p2.x - p1.x;
    const double ry = p2.y - p1.y;
    const double wx = q2.x - q1.x;
    const double wy = q2.y - q1.y;
    const double d = rx * wy - ry * wx;
    // Parallel directions, and a segment of zero length, give d = 0 and leave no single solution.
    if (d == 0.0) {
        return false;
    }
    const double ax = q1.x - p1.x;
    const double ay = q1.y - p1.y;
    const double s = ax * wy - ay * wx;
    const double u = ax * ry - ay * rx;
    // Comparing against d avoids the division. For (0, 0)-(10, 0) and (4, -2)-(4, 2), d = 40, s =
    // 16 and u = 20, both within 0..40, so they cross. A negative d turns the range round.
    const auto within = [d](double value) { return d > 0.0 ? (0.0 <= value && value <= d) : (d <= value && value <= 0.0); };
    return within(s) && within(u);
}

bool qel_CPolygonShape::HitTest(qel_CGraphicsContext& context, const qel_CPoint& point, double /*tolerance*/) const
{
    const qel_CRect bounds = GetBoundsIn(context);
    if (!bounds.Contains(point)) {
        return false;
    }
    const std::span<const qel_CPoint> points = mPolygon.GetPoints();
    // The ray ends 50 beyond the right edge of the bounds, so its far end lies outside the
    // polygon.
    const qel_CPoint far(bounds.right + 50.0, point.y);
    size_t crossings = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        crossings += SegmentsCross(point, far, points[i], points[i + 1]) ? 1 : 0;
    }
    // With two points the closing edge retraces the only edge, so the count is 0 or 2 and never a
    // hit.
    if (points.size() >= 2) {
        crossings += SegmentsCross(point, far, points.back(), points.front()) ? 1 : 0;
    }
    return crossings % 2 == 1;
}

double qel_CPolygonShape::GetDiameter() const
{
    const qel_CRect bounds = mPolygon.GetBounds();
    return std::max(bounds.GetWidth(), bounds.GetHeight());
}

void qel_CPolygonShape::SetDiameter(double diameter)
{
    const double current = GetDiameter();
    if (diameter == current) {
        return;
    }
    const double factor = diameter / current;
    // A current diameter of 0 makes the quotient infinite; scaling by it would turn coordinates
    // into NaN or infinity.
    if (!std::isfinite(factor)) {
        return;
    }
    const qel_CPoint anchor = GetAnchor();
    // Scale multiplies about (0, 0), so the anchor is taken there first and put back afterwards.
    // With anchor (10, 10) and factor 2, a point at (15, 10) goes to (5, 0), then (10, 0), then
    // (20, 10).
    MoveTo(0.0, 0.0);
    mPolygon.Scale(factor, factor);
    MoveTo(anchor.x, anchor.y);
}

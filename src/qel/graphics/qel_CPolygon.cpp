/*
 * Keeps a list of points and derives its bounds and closed outline lazily. Append, Offset and
 * Scale change the points and then call Invalidate, which clears both flags; the next GetBounds or
 * GetOutline rebuilds its own cache and sets its flag. A new method that changes mPoints has to
 * call Invalidate too, or the getters go on returning old geometry.
 */
#include "qel_CPolygon.h"

#include <algorithm>

qel_CPolygon::qel_CPolygon(std::span<const qel_CPoint> points) : mPoints(points.begin(), points.end())
{
}

void qel_CPolygon::Invalidate()
{
    mOutlineValid = false;
    mBoundsValid = false;
}

void qel_CPolygon::Append(const qel_CPoint& point)
{
    mPoints.push_back(point);
    Invalidate();
}

void qel_CPolygon::Offset(double dx, double dy)
{
    for (qel_CPoint& point : mPoints) {
        point.x += dx;
        point.y += dy;
    }
    Invalidate();
}

void qel_CPolygon::Scale(double sx, double sy)
{
    for (qel_CPoint& point : mPoints) {
        point.x *= sx;
        point.y *= sy;
    }
    Invalidate();
}

qel_CRect qel_CPolygon::GetBounds() const
{
    if (mPoints.empty()) {
        return ZeroRect;
    }
    if (!mBoundsValid) {
        // Seeded from the first point, not from 0, so that points lying wholly at 20..30 do not
        // get bounds stretched to the origin.
        qel_CRect bounds(mPoints[0].x, mPoints[0].y, mPoints[0].x, mPoints[0].y);
        for (const qel_CPoint& point : mPoints) {
            bounds.left = std::min(bounds.left, point.x);
            bounds.top = std::min(bounds.top, point.y);
            bounds.right = std::max(bounds.right, point.x);
            bounds.bottom = std::max(bounds.bottom, point.y);
        }
        mBounds = bounds;
        mBoundsValid = true;
    }
    return mBounds;
}

std::span<const qel_CPoint> qel_CPolygon::GetOutline() const
{
    if (!mOutlineValid) {
        mOutline = mPoints;
        if (mPoints.size() == 1) {
            mOutline.push_back(mPoints[0]);
        } else if (mPoints.size() > 1) {
            // Both references point into mPoints, so growing mOutline below cannot invalidate
            // them.
            const qel_CPoint& first = mPoints.front();
            const qel_CPoint& last = mPoints.back();
            if (last.x != first.x || last.y != first.y) {
                mOutline.push_back(first);
            }
        }
        mOutlineValid = true;
    }
    return mOutline;
}

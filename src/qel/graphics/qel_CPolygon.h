// qel_CPolygon: the point list of polygon shapes and chart outlines, with its bounds and
// its drawn outline kept until the points change.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"

#include <cstddef>
#include <span>
#include <vector>

// Points in drawing coordinates. The bounds and the outline are computed on first use
// and kept; every change of the points drops both. A value type. Main thread only.
class qel_CPolygon {
public:
    qel_CPolygon() = default;
    explicit qel_CPolygon(std::span<const qel_CPoint> points);

    size_t Count() const { return mPoints.size(); }
    std::span<const qel_CPoint> GetPoints() const { return mPoints; }
    void Append(const qel_CPoint& point);
    // Adds (dx, dy) to every point.
    void Offset(double dx, double dy);
    // Multiplies every point by (sx, sy).
    void Scale(double sx, double sy);
    // The smallest rectangle holding the points; the null rectangle without points (a
    // single point gives its zero-size rectangle).
    qel_CRect GetBounds() const;
    // The outline as drawn: the points, then the first point again when the last is not
    // exactly equal to it (closing the outline); a single point is repeated, making a dot.
    // Valid until the points change.
    std::span<const qel_CPoint> GetOutline() const;

private:
    void Invalidate();

    std::vector<qel_CPoint> mPoints;
    mutable std::vector<qel_CPoint> mOutline;
    mutable qel_CRect mBounds;
    mutable bool mOutlineValid = false;
    mutable bool mBoundsValid = false;
};

/*
 * Places new cases on a grid, filling each row from left to right and then the next row down.
 * PlaceNewCases starts from a given point, or from the last occupied cell found by scanning all
 * origins, and steps with NextGridCell.
 */
#include "vl_UCaseGrid.h"

#include <cmath>

namespace vl_UCaseGrid {

qel_CPoint SnapToGrid(const qel_CPoint& point)
{
    // nearbyint rounds halves to even in the default rounding mode.
    const double column = std::nearbyint((point.x - kFirstX) / kColumnStep);
    const double row = std::nearbyint((point.y - kFirstY) / kRowStep);
    return qel_CPoint(column * kColumnStep + kFirstX, row * kRowStep + kFirstY);
}

void KeepLaterGridCell(const qel_CPoint& origin, qel_CPoint& point)
{
    // An origin with neither coordinate above zero does not count as placed. Written as a negation
    // so that an origin of two NaNs is skipped too.
    if (!(origin.x > 0 || origin.y > 0))
        return;
    const qel_CPoint cell = SnapToGrid(origin);
    // Later means a lower row, or the same row further right.
    if (cell.y > point.y || (cell.y == point.y && cell.x > point.x))
        point = cell;
}

void FindLastGridCell(const vl_MCaseOrigins& origins, int32_t first, int32_t count, qel_CPoint& point)
{
    for (int32_t i = first; i < first + count; ++i)
        KeepLaterGridCell(origins.GetOrigin(i), point);
}

qel_CPoint GetLastGridCell(const vl_MCaseOrigins& origins)
{
    qel_CPoint point(0, 0);
    FindLastGridCell(origins, 0, origins.GetCaseCount(), point);
    return point;
}

qel_CPoint NextGridCell(const qel_CPoint& point)
{
    if (point.x < kFirstX && point.y < kFirstY)
        return qel_CPoint(kFirstX, kFirstY);
    qel_CPoint next(point.x + kColumnStep, point.y);
    // A column exactly at kRightLimit still belongs to the row.
    if (next.x > kRightLimit)
        next = qel_CPoint(kFirstX, point.y + kRowStep);
    return next;
}

void PlaceNewCases(vl_MCaseOrigins& origins, int32_t first, int32_t count, const qel_CPoint& start)
{
    qel_CPoint point = start;
    // A start that is not finite asks for the scan, which runs before any origin is set. The start
    // itself is never used for a case; the first one goes a step beyond it.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        point = GetLastGridCell(origins);
    for (int32_t i = first; i < first + count; ++i) {
        point = NextGridCell(point);
        origins.SetOrigin(i, point);
    }
}

} // namespace vl_UCaseGrid

/*
 * Clamps and truncates drawing coordinates to 16-bit pixels, and orders, swaps or snaps points,
 * with no state kept between calls; ToMacPoint sends both coordinates through ToPixelCoordinate,
 * so the clamping lives in one place.
 */
#include "qel_CPoint.h"

#include <cmath>
#include <utility>

int16_t ToPixelCoordinate(double value)
{
    // NaN is tested first because it fails both comparisons below and would otherwise come out as
    // -32768.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 32767.0) {
        return 32767;
    }
    // Only values in range reach the cast: converting a double that does not fit int16_t is
    // undefined behaviour.
    if (value > -32768.0) {
        // The conversion truncates toward zero, as the rule wants.
        return static_cast<int16_t>(value);
    }
    return -32768;
}

qel_CPoint qel_CPoint::FromMacPoint(const qel_SPixelPoint& point)
{
    return qel_CPoint(point.h, point.v);
}

qel_SPixelPoint qel_CPoint::ToMacPoint() const
{
    return qel_SPixelPoint{ToPixelCoordinate(y), ToPixelCoordinate(x)};
}

void qel_CPoint::Normalize(qel_CPoint& first, qel_CPoint& second)
{
    // The axes are swapped separately, so the results need not be either input point: (5, 1) and
    // (2, 8) become (2, 1) and (5, 8).
    if (first.x > second.x) {
        std::swap(first.x, second.x);
    }
    if (first.y > second.y) {
        std::swap(first.y, second.y);
    }
}

void qel_CPoint::Transpose()
{
    std::swap(x, y);
}

namespace {

double SnapCoordinate(double value, double step, double origin)
{
    if (step == 0.0 || std::isnan(step)) {
        return value;
    }
    // nearbyint rounds in the default mode, round-half-to-even.
    return origin + step * std::nearbyint((value - origin) / step);
}

} // namespace

qel_CPoint qel_CPoint::SnapToGrid(const qel_CPoint& point, const qel_CPoint& step, const qel_CPoint& origin)
{
    return qel_CPoint(SnapCoordinate(point.x, step.x, origin.x), SnapCoordinate(point.y, step.y, origin.y));
}

void TransposePoints(qel_CPoint& a, qel_CPoint& b)
{
    a.Transpose();
    b.Transpose();
}

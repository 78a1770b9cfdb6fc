#include "vl_ULineFits.h"

#include "vl_EngineConstants.h"

#include <algorithm>
#include <span>

namespace vl_ULineFits {

namespace {

// The middle value of s sorted values, or the mean of the two middle ones for even s.
double MedianOfSorted(std::span<const SPoint> group, double SPoint::*coordinate)
{
    const size_t s = group.size();
    if (s % 2 == 1)
        return group[s / 2].*coordinate;
    return (group[s / 2 - 1].*coordinate + group[s / 2].*coordinate) / 2.0;
}

// The group's median x (the points arrive sorted by x), then its median y after sorting the
// group by y.
SPoint SummaryPoint(std::span<SPoint> group)
{
    SPoint summary;
    summary.mX = MedianOfSorted(group, &SPoint::mX);
    std::sort(group.begin(), group.end(), [](const SPoint& a, const SPoint& b) { return a.mY < b.mY; });
    summary.mY = MedianOfSorted(group, &SPoint::mY);
    return summary;
}

} // namespace

void MedianMedianLine(std::vector<SPoint>& points, double& slope, double& intercept)
{
    const size_t m = points.size();
    if (m <= 2) {
        slope = kMissingReal;
        intercept = kMissingReal;
        return;
    }
    std::sort(points.begin(), points.end(), [](const SPoint& a, const SPoint& b) { return a.mX < b.mX; });
    const size_t t = m / 3 + (m % 3 == 2 ? 1 : 0);
    const std::span<SPoint> all(points);
    const SPoint left = SummaryPoint(all.first(t));
    const SPoint middle = SummaryPoint(all.subspan(t, m - 2 * t));
    const SPoint right = SummaryPoint(all.last(t));
    slope = (right.mY - left.mY) / (right.mX - left.mX);
    const double onOuterLine = left.mY + slope * (middle.mX - left.mX);
    intercept = onOuterLine + (middle.mY - onOuterLine) / 3.0 - slope * middle.mX;
}

} // namespace vl_ULineFits

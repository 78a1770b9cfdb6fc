// vl_ULineFits: the resistant median-median line of a set of points.
#pragma once

#include <vector>

namespace vl_ULineFits {

struct SPoint {
    double mX;
    double mY;
};

// The median-median line: the points sorted by x fall into three groups, the outer two of
// t = m / 3 points each (one more when m mod 3 = 2) and the middle one of the rest; each
// group gives a summary point (median x, median y), and the line through the outer two is
// moved a third of the way toward the middle one. Fewer than 3 points give the missing
// value for both; equal x in the outer groups give the infinite or NaN slope the division
// gives. Sorts `points`.
void MedianMedianLine(std::vector<SPoint>& points, double& slope, double& intercept);

} // namespace vl_ULineFits

// vl_UAdornment: the geometry the plot adornments draw with: residual squares, the trace
// dot and the trace label, in view pixels.
#pragma once

#include <cstdint>

namespace vl_UAdornment {

// A rectangle in pixels (rows grow downwards); empty when left is not less than right or
// top not less than bottom.
struct SRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool IsEmpty() const { return !(left < right) || !(top < bottom); }
};

// The square of a residual: a point at pixels (px, py) whose predicted value sits at row
// pp. Its side is the residual's length; it lies left of a point above the line and right
// of one below it. False (and the rectangle left) when any of the three is not finite.
bool ResidualSquare(double px, double py, double pp, SRect& square);

// The 7 x 7 dot of a traced point, centred on it.
SRect TraceDot(double x, double y);

// Where the coordinate label of a traced point goes in the view's bounds: 7 pixels right
// of the point, centred on its row; moved down by half its height when it would pass the
// top, up by half when it would pass the bottom; flipped to the left of the point when it
// would pass the right edge and still fits right of the left edge. Empty when the point
// lies outside the bounds (edges count as inside).
SRect PlaceTraceLabel(const SRect& bounds, double x, double y, double width, double height);

} // namespace vl_UAdornment

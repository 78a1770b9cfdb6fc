#include "vl_UAdornment.h"

#include <algorithm>
#include <cmath>

namespace vl_UAdornment {

bool ResidualSquare(double px, double py, double pp, SRect& square)
{
    if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(pp))
        return false;
    // Corners (px, py) and (px + py - pp, pp): the side is the vertical distance, laid out
    // sideways; normalised so that the first corner holds the smaller coordinates.
    const double otherX = px + py - pp;
    square = {std::min(px, otherX), std::min(py, pp), std::max(px, otherX), std::max(py, pp)};
    return true;
}

SRect TraceDot(double x, double y)
{
    return {x - 3, y - 3, x + 4, y + 4};
}

SRect PlaceTraceLabel(const SRect& bounds, double x, double y, double width, double height)
{
    if (x < bounds.left || x > bounds.right || y < bounds.top || y > bounds.bottom)
        return {};
    SRect label{x + 7, y - height / 2, x + 7 + width, y + height / 2};
    if (bounds.top > label.top) {
        label.top += height / 2;
        label.bottom += height / 2;
    } else if (label.bottom > bounds.bottom) {
        label.top -= height / 2;
        label.bottom -= height / 2;
    }
    if (label.right > bounds.right && label.left - (width + 14) > bounds.left) {
        label.left -= width + 14;
        label.right -= width + 14;
    }
    return label;
}

} // namespace vl_UAdornment

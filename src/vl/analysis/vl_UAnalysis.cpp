#include "vl_UAnalysis.h"

#include <cmath>

namespace vl_UAnalysis {

bool CCellComparator::Accepts(int32_t /*caseIndex*/) const
{
    return true;
}

bool IsUsable(double x)
{
    return std::isfinite(x);
}

int32_t ClampPosition(double position, int32_t n)
{
    // Compared as doubles before the conversion, so that no position outside the int32
    // range is ever converted.
    if (std::isnan(position))
        return 0;
    if (position < 1.0)
        return 1;
    if (position > static_cast<double>(n))
        return n;
    return static_cast<int32_t>(position);
}

} // namespace vl_UAnalysis

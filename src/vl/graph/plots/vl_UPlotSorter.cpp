#include "vl_UPlotSorter.h"

#include <algorithm>
#include <cmath>

std::vector<int32_t> vl_UPlotSorter::SortedOrder(std::vector<SValue> values)
{
    // A strict weak order with NaN above every number; std::stable_sort is a merge sort,
    // so ties keep their places.
    std::stable_sort(values.begin(), values.end(), [](const SValue& a, const SValue& b) {
        const bool aNaN = std::isnan(a.first);
        const bool bNaN = std::isnan(b.first);
        if (aNaN || bNaN)
            return !aNaN && bNaN;
        return a.first < b.first;
    });
    std::vector<int32_t> order;
    order.reserve(values.size());
    for (const SValue& value : values)
        order.push_back(value.second);
    return order;
}

// vl_UPlotSorter: the order in which sorting puts the categories of a plot by a value each.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace vl_UPlotSorter {

// One value per category: (value, category index).
using SValue = std::pair<double, int32_t>;

// The category indices ordered by ascending value, stable: equal values keep the order
// they come in, and NaN values come after every number (so all NaN keeps the order given).
std::vector<int32_t> SortedOrder(std::vector<SValue> values);

} // namespace vl_UPlotSorter

// vl_UStatisticsCatalogue: the registry rows of the statistics functions of formulas: the
// one- and two-attribute statistics and the transformations, with their kernels.
#pragma once

#include "vl_CDataElement.h"
#include "vl_UTransformStats.h"

#include <cstdint>
#include <span>

class vl_MAggregateCases;

namespace vl_UStatisticsCatalogue {

// Every statistics kernel in one shape; only scramble and bootstrap use the draw.
using FKernel = vl_SStackElement (*)(vl_MAggregateCases& cases, const vl_UTransformStats::FDrawIndex& draw);

// The category "Statistical" (item 5 of string list 1152) and its groups (items of the
// same list).
inline constexpr int16_t kStatisticalCategory = 5;
inline constexpr int16_t kOneAttributeGroup = 31;
inline constexpr int16_t kTwoAttributesGroup = 32;
inline constexpr int16_t kTransformationsGroup = 33;

// One registry entry: the stored name (written into formula text), the item of the display
// name list 1156, the help text resource, the group, the argument bounds (a call with the
// maximum takes its last argument as a filter), whether the value is one for the whole
// collection, and the kernel.
struct SEntry {
    const char* storedName;
    int16_t nameNumber;
    int16_t helpId;
    int16_t group;
    int32_t minArgs;
    int32_t maxArgs;
    bool perCollection;
    FKernel kernel;
};

// The entries in registration order: the two-attribute statistics, the transformations,
// the one-attribute statistics. Where a stored name differs from the display name
// ("plainCovariance" is shown as "covariance", "covariance" as "popCovariance",
// "bootstrap__" and "scramble__" without the underscores) the stored name belongs to the
// document format.
std::span<const SEntry> GetEntries();
// Whether the kernel is the one of "mean" (vl_UUnivariateStats::Mean), for callers with a
// quicker way to the same means.
bool IsMeanKernel(FKernel kernel);

} // namespace vl_UStatisticsCatalogue

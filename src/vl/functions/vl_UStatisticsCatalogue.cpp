/*
 * Holds one constant table that ties the stored name of each statistics function to its display
 * name item, help id, group, argument bounds and kernel, and hands the table out as a read-only
 * span. Kernels that take only the cases are wrapped by a template, so that every row stores the
 * same pointer type; the two that use the draw already have that shape and are stored directly. A
 * caller picks a row and calls its kernel pointer, or passes that pointer back to ask whether it
 * is the mean.
 */
#include "vl_UStatisticsCatalogue.h"

#include "vl_UBivariateStats.h"
#include "vl_UUnivariateStats.h"

#include <array>

namespace vl_UStatisticsCatalogue {

namespace {

// A kernel that needs no draw, in the shape of the catalogue.
template <vl_SStackElement (*kKernel)(vl_MAggregateCases&)>
vl_SStackElement Plain(vl_MAggregateCases& cases, const vl_UTransformStats::FDrawIndex&)
{
    // The kernel is a template argument, not a captured value, so each wrapped kernel becomes a
    // plain function of its own whose address fits FKernel. The draw is dropped here.
    return kKernel(cases);
}

constexpr int16_t kOne = kOneAttributeGroup;
constexpr int16_t kTwo = kTwoAttributesGroup;
constexpr int16_t kTransform = kTransformationsGroup;

namespace bi = vl_UBivariateStats;
namespace tr = vl_UTransformStats;
namespace uni = vl_UUnivariateStats;

// The size must follow the rows: a surplus row does not compile, but a missing one leaves a zeroed
// entry with a null name and kernel. In each row helpId is nameNumber + 18473, as in 66 and 18539.
// Several names share a kernel, and "covariance" runs the population one, unlike
// "plainCovariance". As the maximum includes the filter, the third argument of "percentile" is the
// filter, and "prev" with two arguments has none.
const std::array<SEntry, 43> kEntries = {{
    {"correlation", 66, 18539, kTwo, 2, 3, true, Plain<bi::Correlation>},
    {"plainCovariance", 68, 18541, kTwo, 2, 3, true, Plain<bi::SampleCovariance>},
    {"sampleCovariance", 69, 18542, kTwo, 2, 3, true, Plain<bi::SampleCovariance>},
    {"covariance", 70, 18543, kTwo, 2, 3, true, Plain<bi::PopCovariance>},
    {"rSquared", 67, 18540, kTwo, 2, 3, true, Plain<bi::RSquared>},
    {"linRegrSlope", 71, 18544, kTwo, 2, 3, true, Plain<bi::LinRegrSlope>},
    {"linRegrSESlope", 72, 18545, kTwo, 2, 3, true, Plain<bi::LinRegrSESlope>},
    {"linRegrIntercept", 73, 18546, kTwo, 2, 3, true, Plain<bi::LinRegrIntercept>},
    {"linRegrPredicted", 74, 18547, kTwo, 2, 3, false, Plain<bi::LinRegrPredicted>},
    {"linRegrResidual", 75, 18548, kTwo, 2, 3, false, Plain<bi::LinRegrResidual>},

    {"popZScore", 26, 18499, kTransform, 1, 2, false, Plain<tr::PopulationZScore>},
    {"zScore", 24, 18497, kTransform, 1, 2, false, Plain<tr::SampleZScore>},
    {"sampleZScore", 25, 18498, kTransform, 1, 2, false, Plain<tr::SampleZScore>},
    {"rank", 29, 18502, kTransform, 1, 2, false, Plain<tr::GroupRank>},
    {"uniqueRank", 30, 18503, kTransform, 1, 2, false, Plain<tr::UniqueRank>},
    {"bootstrap__", 31, 18504, kTransform, 1, 2, false, tr::Bootstrap},
    {"scramble__", 32, 18505, kTransform, 1, 2, false, tr::Scramble},
    {"prev", 27, 18500, kTransform, 1, 3, false, Plain<tr::Prev>},
    {"next", 28, 18501, kTransform, 1, 3, false, Plain<tr::Next>},
    {"runLength", 59, 18532, kTransform, 1, 2, false, Plain<tr::RunLength>},

    {"mean", 10, 18483, kOne, 1, 2, true, Plain<uni::Mean>},
    {"first", 63, 18536, kOne, 1, 2, true, Plain<uni::First>},
    {"last", 64, 18537, kOne, 1, 2, true, Plain<uni::Last>},
    {"max", 11, 18484, kOne, 1, 2, true, Plain<uni::Max>},
    {"min", 12, 18485, kOne, 1, 2, true, Plain<uni::Min>},
    {"count", 13, 18486, kOne, 0, 2, true, Plain<uni::Count>},
    {"proportion", 38, 18511, kOne, 0, 2, true, Plain<uni::Proportion>},
    {"sum", 14, 18487, kOne, 1, 2, true, Plain<uni::Sum>},
    {"product", 15, 18488, kOne, 1, 2, true, Plain<uni::Product>},
    {"popVariance", 22, 18495, kOne, 1, 2, true, Plain<uni::PopulationVariance>},
    {"variance", 18, 18491, kOne, 1, 2, true, Plain<uni::SampleVariance>},
    {"sampleVariance", 20, 18493, kOne, 1, 2, true, Plain<uni::SampleVariance>},
    {"popStdDev", 21, 18494, kOne, 1, 2, true, Plain<uni::PopulationStdDev>},
    {"stdDev", 17, 18490, kOne, 1, 2, true, Plain<uni::SampleStdDev>},
    {"sampleStdDev", 19, 18492, kOne, 1, 2, true, Plain<uni::SampleStdDev>},
    {"s", 23, 18496, kOne, 1, 2, true, Plain<uni::SampleStdDev>},
    {"stdError", 16, 18489, kOne, 1, 2, true, Plain<uni::StdError>},
    {"uniqueValues", 50, 18523, kOne, 1, 2, true, Plain<uni::UniqueValues>},
    {"median", 33, 18506, kOne, 1, 2, true, Plain<uni::Median>},
    {"Q1", 34, 18507, kOne, 1, 2, true, Plain<uni::Q1>},
    {"Q3", 35, 18508, kOne, 1, 2, true, Plain<uni::Q3>},
    {"iqr", 36, 18509, kOne, 1, 2, true, Plain<uni::InterQuartileRange>},
    {"percentile", 37, 18510, kOne, 2, 3, true, Plain<uni::Percentile>},
}};

} // namespace

std::span<const SEntry> GetEntries()
{
    // The span points into the static table, so it stays valid after the call and nothing is
    // copied.
    return kEntries;
}

bool IsMeanKernel(FKernel kernel)
{
    // Compares addresses, which works because the "mean" row stores this same instantiation. Plain
    // is local to this file, so the test has to be made here.
    return kernel == &Plain<uni::Mean>;
}

} // namespace vl_UStatisticsCatalogue

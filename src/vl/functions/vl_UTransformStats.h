// vl_UTransformStats: the per-case transformations of formulas ("zScore", "sampleZScore",
// "popZScore", "rank", "uniqueRank", "scramble", "bootstrap", "prev", "next", "runLength").
#pragma once

#include "vl_CDataElement.h"

#include <cstdint>
#include <functional>

class vl_MAggregateCases;

// Each kernel looks at argument 0 across the cases of the collection, stores the result of
// every case it computes in the call's result cache and answers the current case's result
// (the empty value when it computes nothing for it, as for a collection without cases).
// Only "prev" fills the cache up to the current case alone, continuing from the results
// already held. Failures are values, never exceptions (but for memory); too few value
// arguments give the argument-count error (code 5). Main thread only.
namespace vl_UTransformStats {

// A uniform integer in [0, n) from the program's random generator.
using FDrawIndex = std::function<int32_t(int32_t n)>;

// (x - mean) / standard deviation for every case with a number, the mean and the (sample
// or population) deviation taken over the numbers of the included cases; a real without
// unit. Missing values stay as they are; texts and booleans give incompatible types
// (code 4).
vl_SStackElement SampleZScore(vl_MAggregateCases& cases);
vl_SStackElement PopulationZScore(vl_MAggregateCases& cases);

// The 1-based position of an included number among the included numbers in ascending
// order: "rank" gives tied values the mean of their positions, "uniqueRank" numbers them
// in case order. Every other case gets the empty value. O(n log n).
vl_SStackElement GroupRank(vl_MAggregateCases& cases);
vl_SStackElement UniqueRank(vl_MAggregateCases& cases);

// The values of the included cases (whatever their kind) permuted among the included
// cases, or drawn from them with replacement (one draw per included case, in case order);
// an excluded case keeps its own value.
vl_SStackElement Scramble(vl_MAggregateCases& cases, const FDrawIndex& draw);
vl_SStackElement Bootstrap(vl_MAggregateCases& cases, const FDrawIndex& draw);

// x at the nearest included case before (after) each case, or the default (argument 1,
// evaluated once, at the first or last included case; 0 without one). "prev" continues
// from the results its call holds, so that a formula may refer to its own earlier
// results; asked for a case below that count it answers the circular-reference error
// (code 9) and stores nothing.
vl_SStackElement Prev(vl_MAggregateCases& cases);
vl_SStackElement Next(vl_MAggregateCases& cases);

// The number of consecutive values, by the language's "=", ending at each case; a missing
// value is its own result and restarts the run. An excluded case gets the length the run
// would have through it but does not extend the run.
vl_SStackElement RunLength(vl_MAggregateCases& cases);

} // namespace vl_UTransformStats

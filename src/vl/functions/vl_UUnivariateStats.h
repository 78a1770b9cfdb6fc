// vl_UUnivariateStats: the one-attribute statistics of formulas ("mean", "median", "Q1",
// "Q3", "iqr", "percentile", the variances and standard deviations, "stdError", "min",
// "max", "sum", "product", "count", "proportion", "first", "last", "uniqueValues").
#pragma once

#include "vl_CDataElement.h"

#include <cstdint>
#include <span>
#include <vector>

class vl_MAggregateCases;

// Each kernel computes one value for the whole collection from argument 0 (percentile: the
// percent in argument 0, the values in argument 1) at the included cases, in increasing
// case order, and answers it; none stores per-case results. Failures are values, never
// exceptions (but for memory):
// - too few value arguments give the argument-count error value (code 5);
// - "no value to work with" gives the missing number (code 0);
// - the buffered family (variances, deviations, standard error, the order statistics and
//   percentile) stops at the first NaN value and answers it unchanged, at the first text,
//   boolean or icon with incompatible types (code 4), and at the first number whose unit
//   does not convert into the first value's unit with units incompatible (code 10).
// The buffered results carry the first value's unit (the variances its square); a NaN
// result carries no unit. Main thread only (the unit registry is not locked).
namespace vl_UUnivariateStats {

// The running mean with the formula language's addition: units convert into the first
// value's, texts give code 4, dates average to a date, dates mixed with other values give
// code 4. Empty values are skipped.
vl_SStackElement Mean(vl_MAggregateCases& cases);
// What Mean gives over each of several runs of one length (at least 1), number k of run j
// at numbers[j * stride + k] (stride at least length), into means[j], where
// vl_UFormulaOperators::AddsPlainlyToAny takes every number (each run's sum is then its
// plain running sum), as the values of cases without unit. The runs' chains of additions
// overlap, where Mean over one run waits for each addition before the next.
void MeansOfInterleavedRuns(const double* numbers, int32_t length, int32_t runs, int32_t stride,
                            vl_SStackElement* means);
// No values: 0 and 1. One value: that value unchanged. More: combined with the language's
// "+" and "*" (units, error propagation, code 4 for texts).
vl_SStackElement Sum(vl_MAggregateCases& cases);
vl_SStackElement Product(vl_MAggregateCases& cases);
// The largest (smallest) number that is not NaN, by the language's comparison (units
// converted into the value kept so far); other values are skipped. The result keeps the
// unit and category pointer of the value it came from. When two numbers cannot be
// compared (units without a common unit) the earlier one stays.
vl_SStackElement Max(vl_MAggregateCases& cases);
vl_SStackElement Min(vl_MAggregateCases& cases);
// count(): the number of included cases. count(x): booleans count when true, empty values
// and NaN numbers do not count, anything else counts 1. A real without unit.
vl_SStackElement Count(vl_MAggregateCases& cases);
// Count divided by the number of included cases (0/0 for none).
vl_SStackElement Proportion(vl_MAggregateCases& cases);
// The value (whatever its kind) at the first or last included case.
vl_SStackElement First(vl_MAggregateCases& cases);
vl_SStackElement Last(vl_MAggregateCases& cases);
// The number of distinct numbers (by value, units ignored), booleans and texts (byte for
// byte) among the values; empty values and NaN numbers are skipped.
vl_SStackElement UniqueValues(vl_MAggregateCases& cases);

// SS / (n - 1), SS / n, their square roots, and sqrt(SS / (n - 1)) / sqrt(n); one value
// gives 0/0 for the sample forms and 0 for the population forms.
vl_SStackElement SampleVariance(vl_MAggregateCases& cases);
vl_SStackElement PopulationVariance(vl_MAggregateCases& cases);
vl_SStackElement SampleStdDev(vl_MAggregateCases& cases);
vl_SStackElement PopulationStdDev(vl_MAggregateCases& cases);
vl_SStackElement StdError(vl_MAggregateCases& cases);

// Order statistics by the percentile position rule (vl_SPercentilePosition): fractions
// 0.5, 0.25 and 0.75; iqr is Q3 - Q1 and 0 for one value.
vl_SStackElement Median(vl_MAggregateCases& cases);
vl_SStackElement Q1(vl_MAggregateCases& cases);
vl_SStackElement Q3(vl_MAggregateCases& cases);
vl_SStackElement InterQuartileRange(vl_MAggregateCases& cases);
// percentile(percent, x): the percent is read at the first included case; empty, NaN or
// not a number gives the missing number, outside 0 ... 100 the domain error (code 7).
// percentile(0, x) is the minimum, percentile(100, x) the maximum.
vl_SStackElement Percentile(vl_MAggregateCases& cases);

// The buffered collection of argument arg: appends the numbers of the included cases to
// values (converted into the first value's unit, which goes to unit). False when it
// stopped on a value that decides the result, which is then in result.
bool CollectValues(vl_MAggregateCases& cases, int32_t arg, std::vector<double>& values, uint16_t& unit,
                   vl_SStackElement& result);
// The value at the fraction's position among the values (not sorted; their order may
// change). Linear time on average; among many values (2^17 or more) a sample bounds the
// position first, and one pass keeps the few values between the bounds to select from.
// values must not be empty.
double OrderStatistic(std::span<double> values, double fraction);

} // namespace vl_UUnivariateStats

// vl_UBivariateStats: the two-attribute statistics of formulas ("correlation", "rSquared",
// the covariances and the least-squares line: slope, its standard error, intercept, fitted
// values and residuals).
#pragma once

#include "vl_CDataElement.h"

class vl_MAggregateCases;

// Each kernel works on the pairs (x, y) of arguments 0 and 1 at the included cases, in
// increasing case order:
// - a case whose x and y are numbers (x in the first x unit met, y in the first y unit met)
//   gives a pair;
// - otherwise a NaN x (the missing number or an error value) is the answer, else a NaN y;
// - otherwise a case with an empty x or y is skipped;
// - otherwise (a text, a boolean, an icon, a unit that does not convert) the answer is
//   incompatible types (code 4).
// No pair gives the missing number; too few value arguments the argument-count error
// (code 5). Degenerate data give what the formulas give: 0/0 or an infinity.
//
// LinRegrPredicted and LinRegrResidual answer for the current case and fill the call's
// result cache for every case of the collection in the same pass: a pair gets its value,
// a skipped case the empty value, a case the filter excludes the missing number, and every
// case the error value that stopped the pass. A column of N cases therefore costs one fit,
// also when the filter excludes cases. Main thread only.
namespace vl_UBivariateStats {

// r = sqrt(Sxy^2 / (Sxx Syy)), with the sign of Sxy; no unit.
vl_SStackElement Correlation(vl_MAggregateCases& cases);
vl_SStackElement RSquared(vl_MAggregateCases& cases);
// Sxy / (n - 1) ("covariance" as the user types it, and "sampleCovariance"); unit x·y.
vl_SStackElement SampleCovariance(vl_MAggregateCases& cases);
// Sxy / n (stored in formulas as "covariance"); unit x·y.
vl_SStackElement PopCovariance(vl_MAggregateCases& cases);
// b = Sxy / Sxx; unit y per x.
vl_SStackElement LinRegrSlope(vl_MAggregateCases& cases);
// sqrt(SSE / (n - 2)) / sqrt(Sxx), SSE summed from the residuals about the centred line,
// so data with large means keep their digits; unit y per x.
vl_SStackElement LinRegrSESlope(vl_MAggregateCases& cases);
// a = mean y - mean x · b; unit y.
vl_SStackElement LinRegrIntercept(vl_MAggregateCases& cases);
// a + b x, and y - (a + b x), at each case, formed about the means (mean y + b (x - mean x))
// so that large means cost no digits; unit y.
vl_SStackElement LinRegrPredicted(vl_MAggregateCases& cases);
vl_SStackElement LinRegrResidual(vl_MAggregateCases& cases);

} // namespace vl_UBivariateStats

// qel_UNumbers: numeric tests and roundings used by number formatting, axis labels and
// statistics. Rounding to significant digits is qel_UNumberText::RoundToSignificant.
#pragma once

#include <cstdint>

namespace qel_UNumbers {

// True when x is neither NaN nor infinite and has no fraction (−0.0 counts).
bool IsFiniteInteger(double x);

// True for −0.0 only: x equals 0 and its sign bit is set.
bool IsNegativeZero(double x);

// For |x| < 1, the decimal place of the first significant digit of |x| (1 for 0.1 to
// below 1, 2 for 0.01 to below 0.1, ...), at most 12; 12 for 0; 0 for |x| >= 1 and NaN.
int32_t CountDecimalPlaces(double x);

// a / b rounded away from zero (the ceiling of a positive quotient, the floor otherwise);
// 0 when b is 0. Computed in doubles, so INT32_MIN / -1 gives INT32_MAX rather than
// overflowing.
int32_t DivideRoundAway(int32_t a, int32_t b);

// The number of ways to choose k of n, for real n and k: 0 when k < 0 or n < k; for a
// whole positive n, k is taken as min(k, n − k); 1 when k < 1 (NaN included); otherwise
// the product of (n − i + 1) / i for i = 1 while i <= k, so a fractional k counts as its
// whole part. A product that overflows gives infinity.
double Combinations(double n, double k);

} // namespace qel_UNumbers

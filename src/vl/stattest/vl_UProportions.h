// vl_UProportions: the computations of the tests and estimates of proportions: reading a
// typed count and total, the interval of one proportion, the binomial tails of the exact
// test, the normal tails of the z tests and the interval of a difference of proportions.
#pragma once

#include <cstdint>

class vl_COperand;

// Free functions on doubles; none throws. A missing value (the quiet NaN without payload)
// and any other NaN given as input pass through as stated; an input that makes no sense
// gives the domain-error value (NaN code 7). Counts may be any whole number a double
// holds: nothing is narrowed to 32 bits. Safe on any thread (ReadCountAndTotal reads its
// operands only).
namespace vl_UProportions {

struct SCountAndTotal {
    double count;
    double total;
    double proportion;
};

// The count and the total as their operands hold them (a value that is not a number reads
// as the missing value, a negative or fractional one as the domain error) and the
// proportion count / total (vl_UStatTestFunctions::ProportionOf).
SCountAndTotal ReadCountAndTotal(const vl_COperand& count, const vl_COperand& total);

// The cumulative level q = 1 - (1 - c / 100) / 2 of a two-sided interval at c percent.
double UpperLevel(double confidencePercent);

struct SInterval {
    double lower;
    double upper;
};

// The confidence interval of a proportion p = x / n at c percent. A NaN p is both bounds,
// then a NaN c; p outside [0, 1] or c outside [0, 100] gives the domain error. With at
// least 10 successes and 10 failures the normal approximation p -/+ z_q sqrt(p (1 - p) / n)
// (not clipped to [0, 1]); otherwise the exact (Clopper-Pearson) interval: lower 0 for
// x = 0, else the p' with P(X >= x) = 1 - q; upper 1 for x = n, else the p' with
// P(X <= x) = 1 - q, X binomial (n, p').
SInterval ProportionInterval(double x, double n, double p, double confidencePercent);

// P(X <= j) for X binomial (n, p): 0 for j < 0, 1 for j >= n; j is taken at its floor.
// The upper tail P(X >= m) is formed directly, without subtracting from 1, so that small
// tails keep their digits: 1 for m <= 0, 0 for m > n; m is taken at its ceiling.
double BinomialLowerTail(double j, double n, double p);
double BinomialUpperTail(double m, double n, double p);
// P(X = k); 0 for a k that is not a whole number in 0 ... n.
double BinomialProbability(double k, double n, double p);

// The P-value of a z test for the alternative (0 less than, 1 not equal to, 2 greater
// than) from the statistic's two tails: the lower, twice the smaller, the upper. Another
// alternative gives the missing value; a NaN tail is passed on.
double TailPValue(int32_t alternative, double lowerTail, double upperTail);

// The pooled two-sample z statistic (x1 / n1 - x2 / n2) / sqrt(p (1 - p) (1/n1 + 1/n2)),
// p = (x1 + x2) / (n1 + n2).
double TwoProportionZ(double x1, double n1, double x2, double n2);

// The unpooled normal interval of p1 - p2 at the confidence fraction c (0.95):
// e - f -/+ z_g sqrt(e (1 - e) / n1 + f (1 - f) / n2), e = x1 / n1, f = x2 / n2,
// g = 1 - (1 - c) / 2. A NaN c is both bounds; a proportion outside [0, 1] or c outside
// [0, 1] gives the domain error as both bounds.
SInterval DifferenceInterval(double x1, double n1, double x2, double n2, double confidence);

} // namespace vl_UProportions

// vl_UStatTestFunctions: the validators and small formulas that the tests and estimates
// share: checks of typed summary values, proportions, the standard error of a mean and the
// critical value of Student's t for intervals.
#pragma once

#include <cstdint>

// Free functions on doubles. A missing value (the quiet NaN without payload) and any other
// NaN given as input pass through unchanged; an input that makes no sense gives the
// domain-error value (NaN code 7), so that an impossible typed value yields an error
// result instead of a number. None of them throws. Safe on any thread.
namespace vl_UStatTestFunctions {

// x when x is a NaN or a whole number >= 0; otherwise the domain error.
double CheckCount(double x);
// x when x >= 0 or a NaN; otherwise the domain error.
double CheckNonNegative(double x);
// x when -1 <= x <= 1 or a NaN; otherwise the domain error.
double CheckCorrelation(double x);
// A NaN count or total is returned (count first); otherwise count / total when count is a
// whole number >= 0, total a whole number > 0 and count <= total; else the domain error.
double ProportionOf(double count, double total);
// sd / sqrt(n). A negative sd is the domain error; then a NaN sd or n is returned (sd
// first); an n that is not a whole number >= 0 is the domain error; n = 0, and n = 1 with
// a non-zero sd, are the domain error too: one observation has a standard error only when
// its standard deviation is 0.
double StdErrorOfMean(double sd, double n);
// The two-sided critical value c >= 0 of Student's t with df degrees of freedom, with
// P(-c <= T <= c) = p. A NaN df or p is returned (df first). For df >= 0 and 0 <= p < 1:
// 0 when df is 0, minus infinity when p is 0; any other input is the domain error.
// Fractional degrees of freedom are used as they are, and very large ones keep their
// digits.
double TQuantile(double df, double p);

// At least 10 successes and at least 10 failures.
bool IsLargeOneSample(double successes, double n);
// At least 5 successes and 5 failures in each of the two samples.
bool IsLargeTwoSamples(double successes1, double n1, double successes2, double n2);

// P-values this small show as "< 0.0001" (vl_CPValueNugget::GetBelowShownText).
inline constexpr double kSmallestShownPValue = 0.0001;
// True for a number below kSmallestShownPValue; a NaN is not below it.
bool IsBelowShownPValue(double pValue);

} // namespace vl_UStatTestFunctions

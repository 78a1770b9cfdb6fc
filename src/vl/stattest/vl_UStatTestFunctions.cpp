/*
 * Checks typed summary values and computes the small formulas built on them. NaN needs its own
 * test in the validators because comparisons with it are false: a range check alone would turn a
 * missing value into a domain error and hide why the result is absent.
 */
#include "vl_UStatTestFunctions.h"

#include "vl_EngineConstants.h"
#include "vl_USpecialFunctions.h"

#include <cmath>
#include <limits>

namespace {

bool IsWholeNumber(double x)
{
    // Infinity equals its own floor, so only the isfinite test keeps it from passing as a count.
    return std::isfinite(x) && std::floor(x) == x;
}

} // namespace

namespace vl_UStatTestFunctions {

double CheckCount(double x)
{
    if (std::isnan(x) || (IsWholeNumber(x) && x >= 0.0))
        return x;
    return kNaN7;
}

double CheckNonNegative(double x)
{
    if (std::isnan(x) || x >= 0.0)
        return x;
    return kNaN7;
}

double CheckCorrelation(double x)
{
    if (std::isnan(x) || (x >= -1.0 && x <= 1.0))
        return x;
    return kNaN7;
}

double ProportionOf(double count, double total)
{
    if (std::isnan(count))
        return count;
    if (std::isnan(total))
        return total;
    if (IsWholeNumber(count) && count >= 0.0 && IsWholeNumber(total) && total > 0.0 && count <= total)
        return count / total;
    return kNaN7;
}

double StdErrorOfMean(double sd, double n)
{
    // A NaN sd compares false here and reaches the next test; a negative sd wins even over a NaN
    // n.
    if (sd < 0.0)
        return kNaN7;
    if (std::isnan(sd))
        return sd;
    if (std::isnan(n))
        return n;
    if (!IsWholeNumber(n) || n < 0.0)
        return kNaN7;
    // sd 6 with n 9 gives 2; n 1 passes only with sd 0 and gives 0.
    if (n > 0.0 && (n != 1.0 || sd == 0.0))
        return sd / std::sqrt(n);
    return kNaN7;
}

double TQuantile(double df, double p)
{
    if (std::isnan(df))
        return df;
    if (std::isnan(p))
        return p;
    if (df < 0.0 || p < 0.0 || p >= 1.0)
        return kNaN7;
    if (df == 0.0)
        return 0.0;
    if (p == 0.0)
        return -std::numeric_limits<double>::infinity();
    // The lower-tail quantile at (1 - p) / 2, negated: solving I_y(df/2, 1/2) = 1 - p for
    // y and forming sqrt(df (1/y - 1)) cancels away the digits once df is large, as the
    // counts typed into an estimate may be.
    const double tail = (1.0 - p) / 2.0;
    // With infinite degrees of freedom t is the normal distribution: p = 0.95 makes the tail 0.025
    // and the result about 1.96.
    if (std::isinf(df))
        return -vl_USpecialFunctions::ndtri(tail);
    return -vl_USpecialFunctions::stdtri(df, tail);
}

bool IsLargeOneSample(double successes, double n)
{
    // 12 successes in 20 are not enough, as only 8 failures remain.
    return successes >= 10.0 && n - successes >= 10.0;
}

bool IsLargeTwoSamples(double successes1, double n1, double successes2, double n2)
{
    return successes1 >= 5.0 && n1 - successes1 >= 5.0 && successes2 >= 5.0 && n2 - successes2 >= 5.0;
}

bool IsBelowShownPValue(double pValue)
{
    return pValue < kSmallestShownPValue;
}

} // namespace vl_UStatTestFunctions

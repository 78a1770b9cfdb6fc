/*
 * Stateless helpers on integers and doubles that settle zero, NaN and infinite input by explicit
 * tests. Combinations uses IsFiniteInteger to decide whether swapping k for n - k is allowed.
 */
#include "qel_UNumbers.h"

#include <algorithm>
#include <cmath>

bool qel_UNumbers::IsFiniteInteger(double x)
{
    // Truncation leaves an infinity unchanged, so the comparison alone would accept it.
    return std::isfinite(x) && x == std::trunc(x);
}

bool qel_UNumbers::IsNegativeZero(double x)
{
    return x == 0 && std::signbit(x);
}

int32_t qel_UNumbers::CountDecimalPlaces(double x)
{
    constexpr int32_t kMaxPlaces = 12;
    const double magnitude = std::fabs(x);
    if (!(magnitude < 1))
        return 0;
    // Counted by scaling rather than through log10, so that exact powers such as 0.1 land
    // on their own place.
    double scaled = magnitude;
    for (int32_t places = 1; places <= kMaxPlaces; ++places) {
        scaled *= 10;
        if (scaled >= 1)
            return places;
    }
    return kMaxPlaces;
}

int32_t qel_UNumbers::DivideRoundAway(int32_t a, int32_t b)
{
    if (b == 0)
        return 0;
    const double quotient = static_cast<double>(a) / b;
    const double rounded = quotient > 0 ? std::ceil(quotient) : std::floor(quotient);
    return static_cast<int32_t>(std::min(rounded, 2147483647.0));
}

double qel_UNumbers::Combinations(double n, double k)
{
    if (k < 0 || n < k)
        return 0;
    if (IsFiniteInteger(n) && n > 0)
        k = std::min(k, n - k);
    if (!(k >= 1))
        return 1;
    double result = 1;
    for (double i = 1; i <= k; ++i) {
        // Multiplying before dividing keeps whole inputs whole at each step, within double
        // precision: n = 5, k = 3 becomes k = 2, then 5 / 1 = 5 and 5 * 4 / 2 = 10.
        result *= n;
        if (!std::isfinite(result))
            return result;
        result /= i;
        n -= 1;
    }
    return result;
}

#include "vl_UProportions.h"

#include "vl_CContinuousDistribution.h"
#include "vl_COperand.h"
#include "vl_EngineConstants.h"
#include "vl_USpecialFunctions.h"
#include "vl_UStatTestFunctions.h"

#include <cmath>

namespace sf = vl_USpecialFunctions;

namespace {

double ReadCount(const vl_COperand& operand)
{
    if (!operand.HasNumericValue())
        return kMissingReal;
    return vl_UStatTestFunctions::CheckCount(operand.GetNumericValue());
}

} // namespace

namespace vl_UProportions {

SCountAndTotal ReadCountAndTotal(const vl_COperand& count, const vl_COperand& total)
{
    const double x = ReadCount(count);
    const double n = ReadCount(total);
    return {x, n, vl_UStatTestFunctions::ProportionOf(x, n)};
}

double UpperLevel(double confidencePercent)
{
    return 1.0 - (1.0 - confidencePercent / 100.0) / 2.0;
}

SInterval ProportionInterval(double x, double n, double p, double confidencePercent)
{
    if (std::isnan(p))
        return {p, p};
    if (std::isnan(confidencePercent))
        return {confidencePercent, confidencePercent};
    if (p < 0.0 || p > 1.0 || confidencePercent < 0.0 || confidencePercent > 100.0)
        return {kNaN7, kNaN7};
    const double q = UpperLevel(confidencePercent);
    if (vl_UStatTestFunctions::IsLargeOneSample(x, n)) {
        const vl_CNormalDistribution normal(p, std::sqrt(p * (1.0 - p) / n));
        return {normal.Quantile(1.0 - q), normal.Quantile(q)};
    }
    // The exact bounds as beta quantiles: P(X >= x) = I_p'(x, n - x + 1) and
    // P(X <= x) = 1 - I_p'(x + 1, n - x), solved on the beta side so that no count is
    // narrowed and a small bound keeps its digits.
    const double lower = x <= 0.0 ? 0.0 : sf::incbi(x, n - x + 1.0, 1.0 - q);
    const double upper = x >= n ? 1.0 : sf::incbi(x + 1.0, n - x, q);
    return {lower, upper};
}

double BinomialLowerTail(double j, double n, double p)
{
    if (std::isnan(j) || std::isnan(n) || std::isnan(p))
        return kMissingReal;
    j = std::floor(j);
    if (j < 0.0)
        return 0.0;
    if (j >= n)
        return 1.0;
    // P(X <= j) = 1 - I_p(j + 1, n - j), the complement taken directly.
    return sf::incbetc(j + 1.0, n - j, p);
}

double BinomialUpperTail(double m, double n, double p)
{
    if (std::isnan(m) || std::isnan(n) || std::isnan(p))
        return kMissingReal;
    m = std::ceil(m);
    if (m <= 0.0)
        return 1.0;
    if (m > n)
        return 0.0;
    // P(X >= m) = I_p(m, n - m + 1).
    return sf::incbet(m, n - m + 1.0, p);
}

double BinomialProbability(double k, double n, double p)
{
    if (std::isnan(k) || std::isnan(n) || std::isnan(p))
        return kMissingReal;
    if (k < 0.0 || k > n || std::floor(k) != k || p < 0.0 || p > 1.0)
        return 0.0;
    if (p == 0.0)
        return k == 0.0 ? 1.0 : 0.0;
    if (p == 1.0)
        return k == n ? 1.0 : 0.0;
    // C(n, k) p^k (1 - p)^(n - k) is the beta density of shapes k + 1 and n - k + 1 at p
    // over n + 1, which Boost forms without the cancellation of log-factorials.
    return sf::incbetDerivative(k + 1.0, n - k + 1.0, p) / (n + 1.0);
}

double TailPValue(int32_t alternative, double lowerTail, double upperTail)
{
    switch (alternative) {
    case 0:
        return lowerTail;
    case 1:
        if (std::isnan(lowerTail))
            return lowerTail;
        if (std::isnan(upperTail))
            return upperTail;
        return 2.0 * std::fmin(lowerTail, upperTail);
    case 2:
        return upperTail;
    default:
        return kMissingReal;
    }
}

double TwoProportionZ(double x1, double n1, double x2, double n2)
{
    const double p = (x1 + x2) / (n1 + n2);
    return (x1 / n1 - x2 / n2) / std::sqrt(p * (1.0 - p) * (1.0 / n1 + 1.0 / n2));
}

SInterval DifferenceInterval(double x1, double n1, double x2, double n2, double confidence)
{
    if (std::isnan(confidence))
        return {confidence, confidence};
    const double e = x1 / n1;
    const double f = x2 / n2;
    // A negative level would turn the interval inside out: it is refused like one above 1.
    if (!(e >= 0.0 && e <= 1.0 && f >= 0.0 && f <= 1.0 && confidence >= 0.0 && confidence <= 1.0))
        return {kNaN7, kNaN7};
    const double g = 1.0 - (1.0 - confidence) / 2.0;
    const vl_CNormalDistribution normal(e - f, std::sqrt(e * (1.0 - e) / n1 + f * (1.0 - f) / n2));
    return {normal.Quantile(1.0 - g), normal.Quantile(g)};
}

} // namespace vl_UProportions

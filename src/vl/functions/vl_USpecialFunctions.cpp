#include "vl_USpecialFunctions.h"

#include "vl_MathPolicy.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include <cmath>
#include <limits>

namespace bm = boost::math;

namespace vl_USpecialFunctions {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kLgamOverflow = 2.556348e305;
constexpr double kSqrt2 = 1.4142135623730950488;

bool IsNonPositiveWhole(double x)
{
    return x <= 0 && x == std::floor(x);
}

// Boost answers an overflow with ±∞ under the ignore policy; these routines promise finite
// fallbacks.
double ClampToMaxNum(double x)
{
    if (x == kInfinity)
        return kMaxNum;
    if (x == -kInfinity)
        return -kMaxNum;
    return x;
}

// Boost's routine f under the fast policy for moderate parameters and under the precise one
// when size, the parameter that drives the rounding, is large.
template <typename F>
double Dispatch(double size, F f)
{
    return size > kPreciseParameterThreshold ? f(vl_PreciseMathPolicy()) : f(vl_MathPolicy());
}

double GammaP(double a, double x) { return Dispatch(a, [&](auto p) { return bm::gamma_p(a, x, p); }); }
double GammaQ(double a, double x) { return Dispatch(a, [&](auto p) { return bm::gamma_q(a, x, p); }); }
double GammaPInv(double a, double y) { return Dispatch(a, [&](auto p) { return bm::gamma_p_inv(a, y, p); }); }
double GammaQInv(double a, double y) { return Dispatch(a, [&](auto p) { return bm::gamma_q_inv(a, y, p); }); }
double GammaPDerivative(double a, double x)
{
    return Dispatch(a, [&](auto p) { return bm::gamma_p_derivative(a, x, p); });
}
double IBeta(double a, double b, double x) { return Dispatch(a + b, [&](auto p) { return bm::ibeta(a, b, x, p); }); }
double IBetaC(double a, double b, double x) { return Dispatch(a + b, [&](auto p) { return bm::ibetac(a, b, x, p); }); }
double IBetaInv(double a, double b, double y)
{
    return Dispatch(a + b, [&](auto p) { return bm::ibeta_inv(a, b, y, p); });
}
double IBetaCInv(double a, double b, double y)
{
    return Dispatch(a + b, [&](auto p) { return bm::ibetac_inv(a, b, y, p); });
}
double IBetaDerivative(double a, double b, double x)
{
    return Dispatch(a + b, [&](auto p) { return bm::ibeta_derivative(a, b, x, p); });
}

} // namespace

double gamma(double x)
{
    if (std::isnan(x))
        return x;
    if (IsNonPositiveWhole(x))
        return kMaxNum;
    return ClampToMaxNum(bm::tgamma(x, vl_MathPolicy()));
}

double lgam(double x)
{
    if (std::isnan(x))
        return x;
    if (IsNonPositiveWhole(x) || x > kLgamOverflow)
        return kMaxNum;
    return ClampToMaxNum(bm::lgamma(x, vl_MathPolicy()));
}

double igam(double a, double x)
{
    if (std::isnan(a) || std::isnan(x))
        return kNaN;
    if (x <= 0 || a <= 0)
        return 0;
    return GammaP(a, x);
}

double igamc(double a, double x)
{
    if (std::isnan(a) || std::isnan(x))
        return kNaN;
    if (x <= 0 || a <= 0)
        return 1;
    return GammaQ(a, x);
}

double igami(double a, double y)
{
    if (std::isnan(a) || std::isnan(y))
        return kNaN;
    if (a <= 0 || y >= 1)
        return 0;
    if (y <= 0)
        return kMaxNum;
    return ClampToMaxNum(GammaQInv(a, y));
}

double igamiLower(double a, double p)
{
    if (std::isnan(a) || std::isnan(p))
        return kNaN;
    if (a <= 0 || p <= 0)
        return 0;
    if (p >= 1)
        return kMaxNum;
    return ClampToMaxNum(GammaPInv(a, p));
}

double incbet(double a, double b, double x)
{
    if (std::isnan(a) || std::isnan(b) || std::isnan(x))
        return kNaN;
    if (a <= 0 || b <= 0 || x < 0 || x > 1)
        return 0;
    if (x == 0)
        return 0;
    if (x == 1)
        return 1;
    return IBeta(a, b, x);
}

double incbetc(double a, double b, double x)
{
    if (std::isnan(a) || std::isnan(b) || std::isnan(x))
        return kNaN;
    if (a <= 0 || b <= 0 || x < 0 || x > 1)
        return 0;
    if (x == 0)
        return 1;
    if (x == 1)
        return 0;
    return IBetaC(a, b, x);
}

double incbi(double a, double b, double y)
{
    if (std::isnan(a) || std::isnan(b) || std::isnan(y))
        return kNaN;
    if (y <= 0 || a <= 0 || b <= 0)
        return 0;
    if (y >= 1)
        return 1;
    return IBetaInv(a, b, y);
}

double incbetDerivative(double a, double b, double x)
{
    if (std::isnan(a) || std::isnan(b) || std::isnan(x))
        return kNaN;
    if (a <= 0 || b <= 0 || x < 0 || x > 1)
        return 0;
    // At the ends the density is 0, the finite limit, or unbounded, by the shape at that end.
    if (x == 0 || x == 1) {
        const double shape = x == 0 ? a : b;
        if (shape < 1)
            return kInfinity;
        if (shape > 1)
            return 0;
        return 1.0 / bm::beta(a, b, vl_MathPolicy());
    }
    return IBetaDerivative(a, b, x);
}

double igamDerivative(double a, double x)
{
    if (std::isnan(a) || std::isnan(x))
        return kNaN;
    if (a <= 0 || x < 0)
        return 0;
    if (x == 0)
        return a < 1 ? kInfinity : (a == 1 ? 1.0 : 0.0);
    if (x == kInfinity)
        return 0;
    return GammaPDerivative(a, x);
}

double ndtr(double x)
{
    if (std::isnan(x))
        return x;
    // erfc on the side of the tail keeps full relative accuracy down to 1e-308; the other
    // side is 1 minus a value below one half, with no cancellation to fear.
    return 0.5 * bm::erfc(-x / kSqrt2, vl_MathPolicy());
}

double erfc(double x)
{
    if (std::isnan(x))
        return x;
    return bm::erfc(x, vl_MathPolicy());
}

double ndtri(double y)
{
    if (std::isnan(y))
        return y;
    if (y <= 0)
        return -kMaxNum;
    if (y >= 1)
        return kMaxNum;
    if (y == 0.5)
        return 0;
    // 2y is exact, so the lower tail keeps its relative accuracy.
    return -kSqrt2 * bm::erfc_inv(2 * y, vl_MathPolicy());
}

double bdtr(int32_t k, int32_t n, double p)
{
    if (std::isnan(p))
        return p;
    if (p < 0 || p > 1 || k < 0 || n < k)
        return 0;
    if (k == n)
        return 1;
    if (k == 0)
        return std::exp(n * std::log1p(-p));
    // P(X <= k) = 1 − I_p(k + 1, n − k), taken as the complement directly rather than as
    // I_(1−p)(n − k, k + 1): forming 1 − p would lose the digits of a small p.
    return incbetc(k + 1.0, static_cast<double>(n) - k, p);
}

double bdtri(int32_t k, int32_t n, double y)
{
    if (std::isnan(y))
        return y;
    if (y < 0 || y > 1 || k < 0 || n <= k)
        return 0;
    if (y == 1)
        return 0;
    if (y == 0)
        return 1;
    return IBetaCInv(k + 1.0, static_cast<double>(n) - k, y);
}

double bdtrProbability(int32_t k, int32_t n, double p)
{
    if (std::isnan(p))
        return p;
    if (p < 0 || p > 1 || k < 0 || n < k)
        return 0;
    // The end points as plain powers: (1 − p)^n through log1p keeps the digits of a small p
    // that 1 − p would drop.
    if (k == 0)
        return p == 1 ? 0.0 : std::exp(n * std::log1p(-p));
    if (k == n)
        return std::pow(p, n);
    if (p == 0 || p == 1)
        return 0;
    // C(n, k) p^k (1 − p)^(n−k) as the derivative of the incomplete beta, exact for n in the
    // millions where the coefficient alone overflows.
    return IBetaDerivative(k + 1.0, static_cast<double>(n) - k + 1.0, p) / (n + 1.0);
}

double fdtr(double a, double b, double x)
{
    if (std::isnan(a) || std::isnan(b) || std::isnan(x))
        return kNaN;
    if (a <= 0 || b <= 0 || x < 0)
        return 0;
    if (x == kInfinity)
        return 1;
    return Dispatch(a + b, [&](auto policy) {
        return bm::cdf(bm::fisher_f_distribution<double, decltype(policy)>(a, b), x);
    });
}

double fdtri(double a, double b, double y)
{
    if (std::isnan(a) || std::isnan(b) || std::isnan(y))
        return kNaN;
    if (a <= 0 || b <= 0 || y <= 0 || y > 1)
        return 0;
    if (y == 1)
        return 0;
    // Boost's complement quantile of the F distribution, written out: its degrees-of-freedom
    // check (an infinite one is outside the domain) and the complement beta quantile, whose
    // partner 1 - x it returns through a pointer. Boost leaves that partner uninitialised
    // before the call, which optimised GCC builds report; here it starts at 0.
    if (std::isinf(a) || std::isinf(b))
        return kNaN;
    return ClampToMaxNum(Dispatch(a + b, [&](auto policy) {
        double rest = 0;
        const double x = bm::ibetac_inv(a / 2, b / 2, y, &rest, policy);
        return b * x / (a * rest);
    }));
}

double fdtrDensity(double a, double b, double x)
{
    if (std::isnan(a) || std::isnan(b) || std::isnan(x))
        return kNaN;
    if (x < 0 || x == kInfinity)
        return 0;
    if (x == 0)
        return a < 2 ? kInfinity : (a == 2 ? 1.0 : 0.0);
    return Dispatch(a + b, [&](auto policy) {
        return bm::pdf(bm::fisher_f_distribution<double, decltype(policy)>(a, b), x);
    });
}

double fdtriLower(double a, double b, double p)
{
    if (std::isnan(a) || std::isnan(b) || std::isnan(p))
        return kNaN;
    if (a <= 0 || b <= 0 || p <= 0)
        return 0;
    if (p >= 1)
        return kMaxNum;
    return ClampToMaxNum(Dispatch(a + b, [&](auto policy) {
        return bm::quantile(bm::fisher_f_distribution<double, decltype(policy)>(a, b), p);
    }));
}

double pdtr(int32_t k, double m)
{
    if (std::isnan(m))
        return m;
    if (k < 0 || m <= 0)
        return 0;
    return igamc(k + 1.0, m);
}

double pdtrProbability(double k, double m)
{
    if (std::isnan(k) || std::isnan(m))
        return kNaN;
    if (k < 0 || m <= 0)
        return 0;
    // e^−m m^k / k! as the derivative of P(k + 1, m): no overflow of m^k or k!, so
    // P(X = 150) for a mean of 150 is 0.0326 rather than ∞/∞.
    return igamDerivative(k + 1, m);
}

double stdtr(double k, double t)
{
    if (std::isnan(k) || std::isnan(t))
        return kNaN;
    if (k <= 0)
        return 0;
    if (t == 0)
        return 0.5;
    if (std::isinf(t))
        return t > 0 ? 1 : 0;
    return Dispatch(k, [&](auto policy) {
        return bm::cdf(bm::students_t_distribution<double, decltype(policy)>(k), t);
    });
}

double stdtrDensity(double k, double t)
{
    if (std::isnan(k) || std::isnan(t))
        return kNaN;
    if (std::isinf(t))
        return 0;
    return Dispatch(k, [&](auto policy) {
        return bm::pdf(bm::students_t_distribution<double, decltype(policy)>(k), t);
    });
}

double stdtri(double k, double p)
{
    if (std::isnan(k) || std::isnan(p))
        return kNaN;
    if (k <= 0 || p <= 0 || p >= 1)
        return 0;
    if (p == 0.5)
        return 0;
    return ClampToMaxNum(Dispatch(k, [&](auto policy) {
        return bm::quantile(bm::students_t_distribution<double, decltype(policy)>(k), p);
    }));
}

double LogBeta(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return kNaN;
    if (IsNonPositiveWhole(a) || IsNonPositiveWhole(b))
        return kMaxNum;
    if (a > 0 && b > 0) {
        // B itself is exact to a few units in the last place (Lanczos); the difference of
        // three log-gammas would lose digits to cancellation for large shapes.
        const double beta = bm::beta(a, b, vl_MathPolicy());
        if (beta > std::numeric_limits<double>::min() && beta < kInfinity)
            return std::log(beta);
    }
    return lgam(a) + lgam(b) - lgam(a + b);
}

double LogChoose(double n, double k)
{
    if (std::isnan(n) || std::isnan(k))
        return kNaN;
    if (k < 0 || k > n)
        return -kMaxNum;
    return lgam(n + 1) - lgam(k + 1) - lgam(n - k + 1);
}

double GammaFunction(double x)
{
    if (IsNonPositiveWhole(x))
        return kNaN;
    if (x > kMaxGamma)
        return kInfinity;
    return gamma(x);
}

double ComputePower(double b, double y)
{
    if (y == 0)
        return std::isnan(b) ? b : 1.0;
    if (b == 1)
        return std::isinf(y) ? 1.0 : std::pow(b, y);
    if (b == -1)
        return std::isinf(y) ? kNaN : PowerOfNegativeBase(b, y);
    if (b == 0) {
        if (!std::signbit(b))
            return y < 0 ? kInfinity : std::pow(b, y);
        return std::fmod(y, 2.0) == -1 ? -kInfinity : std::pow(b, y);
    }
    if (b > 0 || std::isnan(b))
        return std::pow(b, y);
    return PowerOfNegativeBase(b, y);
}

double PowerOfNegativeBase(double b, double y)
{
    // A real root exists when the exponent is (nearly) a fraction with an odd denominator;
    // the parity of its numerator gives the sign.
    for (const double d : {3.0, 5.0, 7.0, 9.0, 11.0}) {
        const double t = std::fabs(y * d) + 1e-13;
        const double m = std::floor(t);
        if (t - m <= 2e-13) {
            const double magnitude = std::pow(std::fabs(b), y);
            return std::fmod(m, 2.0) == 0 ? magnitude : -magnitude;
        }
    }
    return kNaN;
}

} // namespace vl_USpecialFunctions

#include "vl_USpecialFunctions.h"

#include "vl_MathPolicy.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/tools/rational.hpp>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cmath>
#include <cstdint>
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


// exp(-z²) for 0.5 <= z < 28, without the rounding of z² magnifying into the result: the
// square is split into the double z·z and the remainder e that its rounding left (from z's
// leading 26 bits, masked out of its representation: the value frexp, floor and ldexp
// give). |e| < 2^-43, where exp(-e) differs from 1 - e by under 2^-87, so 1 - e, rounded
// once, is the double that exp(-e) rounds to unless the two straddle a rounding boundary
// (a chance of about 2^-35 for each value); the sweep of the tests finds no such value.
// SquareRemainderFactor is 1 - e for z and its square sq = z * z.
inline double SquareRemainderFactor(double z, double sq)
{
    const double hi = std::bit_cast<double>(std::bit_cast<uint64_t>(z) & ~((uint64_t{1} << 27) - 1));
    const double lo = z - hi;
    const double errSqr = ((hi * hi - sq) + 2 * hi * lo) + lo * lo;
    return 1 - errSqr;
}

inline double ExpMinusSquare(double z)
{
    const double sq = z * z;
    return std::exp(-sq) * SquareRemainderFactor(z, sq);
}

// The rational approximations of erf(z) for 0 <= z < 0.5 and erfc(z) for 0.5 <= z < 28
// from Boost.Math's erf.hpp for doubles (coefficients and their order of evaluation, Boost
// Software License 1.0), by its own polynomial routine so that the results are the library's
// bits. Each gives the rational part alone; the caller applies z and the exponential.
struct SErfRange {
    static double Rational(double z)
    {
        static constexpr double Y = 1.044948577880859375f;
        static constexpr double P[] = {
            static_cast<double>(0.0834305892146531832907L),
            static_cast<double>(-0.338165134459360935041L),
            static_cast<double>(-0.0509990735146777432841L),
            static_cast<double>(-0.00772758345802133288487L),
            static_cast<double>(-0.000322780120964605683831L),
        };
        static constexpr double Q[] = {
            static_cast<double>(1.0L),
            static_cast<double>(0.455004033050794024546L),
            static_cast<double>(0.0875222600142252549554L),
            static_cast<double>(0.00858571925074406212772L),
            static_cast<double>(0.000370900071787748000569L),
        };
        double zz = z * z;
        return Y + boost::math::tools::evaluate_polynomial(P, zz) / boost::math::tools::evaluate_polynomial(Q, zz);
    }
};

// [0.5, 1.5), times exp(-z²) as the library takes it.
struct SErfcNearRange {
    static double Rational(double z)
    {
        static constexpr double Y = 0.405935764312744140625f;
        static constexpr double P[] = {
            static_cast<double>(-0.098090592216281240205L),
            static_cast<double>(0.178114665841120341155L),
            static_cast<double>(0.191003695796775433986L),
            static_cast<double>(0.0888900368967884466578L),
            static_cast<double>(0.0195049001251218801359L),
            static_cast<double>(0.00180424538297014223957L),
        };
        static constexpr double Q[] = {
            static_cast<double>(1.0L),
            static_cast<double>(1.84759070983002217845L),
            static_cast<double>(1.42628004845511324508L),
            static_cast<double>(0.578052804889902404909L),
            static_cast<double>(0.12385097467900864233L),
            static_cast<double>(0.0113385233577001411017L),
            static_cast<double>(0.337511472483094676155e-5L),
        };
        return Y + boost::math::tools::evaluate_polynomial(P, double(z - 0.5)) / boost::math::tools::evaluate_polynomial(Q, double(z - 0.5));
    }
};

// [1.5, 2.5) (upper 0) and [2.5, 4.5) (upper 1): polynomials of the same sizes, the range's
// coefficients picked by address.
constexpr double kMiddleY[] = {0.50672817230224609375f, 0.5405750274658203125f};
constexpr double kMiddleP[2][6] = {{
    static_cast<double>(-0.0243500476207698441272L),
    static_cast<double>(0.0386540375035707201728L),
    static_cast<double>(0.04394818964209516296L),
    static_cast<double>(0.0175679436311802092299L),
    static_cast<double>(0.00323962406290842133584L),
    static_cast<double>(0.000235839115596880717416L)
}, {
    static_cast<double>(0.00295276716530971662634L),
    static_cast<double>(0.0137384425896355332126L),
    static_cast<double>(0.00840807615555585383007L),
    static_cast<double>(0.00212825620914618649141L),
    static_cast<double>(0.000250269961544794627958L),
    static_cast<double>(0.113212406648847561139e-4L)
}};
constexpr double kMiddleQ[2][6] = {{
    static_cast<double>(1.0L),
    static_cast<double>(1.53991494948552447182L),
    static_cast<double>(0.982403709157920235114L),
    static_cast<double>(0.325732924782444448493L),
    static_cast<double>(0.0563921837420478160373L),
    static_cast<double>(0.00410369723978904575884L)
}, {
    static_cast<double>(1.0L),
    static_cast<double>(1.04217814166938418171L),
    static_cast<double>(0.442597659481563127003L),
    static_cast<double>(0.0958492726301061423444L),
    static_cast<double>(0.0105982906484876531489L),
    static_cast<double>(0.000479411269521714493907L)
}};
constexpr double kMiddleShift[] = {1.5, 3.5};

inline double MiddleRational(int upper, double z)
{
    const double t = z - kMiddleShift[upper];
    return kMiddleY[upper] + boost::math::tools::evaluate_polynomial(kMiddleP[upper], t) / boost::math::tools::evaluate_polynomial(kMiddleQ[upper], t);
}

template <int kUpper>
struct SErfcMiddleRange {
    static double Rational(double z) { return MiddleRational(kUpper, z); }
};

// [4.5, 28), in 1/z.
struct SErfcFarRange {
    static double Rational(double z)
    {
        static constexpr double Y = 0.5579090118408203125f;
        static constexpr double P[] = {
            static_cast<double>(0.00628057170626964891937L),
            static_cast<double>(0.0175389834052493308818L),
            static_cast<double>(-0.212652252872804219852L),
            static_cast<double>(-0.687717681153649930619L),
            static_cast<double>(-2.5518551727311523996L),
            static_cast<double>(-3.22729451764143718517L),
            static_cast<double>(-2.8175401114513378771L),
        };
        static constexpr double Q[] = {
            static_cast<double>(1.0L),
            static_cast<double>(2.79257750980575282228L),
            static_cast<double>(11.0567237927800161565L),
            static_cast<double>(15.930646027911794143L),
            static_cast<double>(22.9367376522880577224L),
            static_cast<double>(13.5064170191802889145L),
            static_cast<double>(5.48409182238641741584L),
        };
        return Y + boost::math::tools::evaluate_polynomial(P, double(1 / z)) / boost::math::tools::evaluate_polynomial(Q, double(1 / z));
    }
};

// erf(z) for 0 <= z < 0.5, erfc(z) for z >= 0.5 (0 from 28 on), as the library's erf.hpp
// computes them for doubles; what this leaves out is the library's error-policy layer, its
// calls into frexp and ldexp, one of its two exponentials (ExpMinusSquare), which together
// took half the time of a normal cumulative probability, and the step from erf to erfc
// below 0.5, which FastErfc takes for either sign. signedZ is z or -z: the last product or
// quotient takes it, which gives the result negated for -z (rounding is symmetric in the
// sign), so that FastErfc's sign of the result is settled before the result is there.
double ErfOrErfcNonNegative(double z, double signedZ)
{
   double result;

   if(z < 0.5)
   {
      if(z < 1e-10)
      {
         if(z == 0)
         {
            result = 0.0;
         }
         else
         {
            static constexpr double c = static_cast<double>(0.003379167095512573896158903121545171688L);
            result = static_cast<double>(signedZ * 1.125f + signedZ * c);
         }
      }
      else
      {
         result = signedZ * SErfRange::Rational(z);
      }
   }
   else if(z < 28)
   {
      if(z < 1.5f)
      {
         result = SErfcNearRange::Rational(z);
         result *= exp(-z * z) / signedZ;
      }
      else if(z < 4.5f)
      {
         // One road for [1.5, 2.5) and [2.5, 4.5): random values would mispredict a branch
         // between the two.
         result = MiddleRational(z < 2.5f ? 0 : 1, z);
         result *= ExpMinusSquare(z) / signedZ;
      }
      else
      {
         result = SErfcFarRange::Rational(z);
         result *= ExpMinusSquare(z) / signedZ;
      }
   }
   else
   {
      result = 0;
   }

   return result;
}

// erfc(z) for any z, as boost::math::erfc gives it for a double: from w, erf(|z|) below 0.5
// and erfc(|z|) above, 1 - w or w for z >= 0 and 1 + w or 2 - w for negative z (the
// library's 1 - erf(z), erfc(z), 1 + erf(-z) and 2 - erfc(-z)). At -0.5 alone the library
// takes 1 + (1 - erfc(0.5)), which has the bits of 2 - erfc(0.5) (the tests check that
// value). The base and w's sign are picked from z without a branch (random values would
// mispredict the sign half of the time), the sign going into w's last product or quotient,
// so that only the base's addition waits for w.
double FastErfc(double z)
{
    if (std::isnan(z))
        return z;
    const double a = std::fabs(z);
    const uint64_t erf = a < 0.5 ? 1 : 0;
    const uint64_t negative = std::bit_cast<uint64_t>(z) >> 63;
    const uint64_t flip = (erf ^ negative) << 63;
    static constexpr double kBase[4] = {0.0, 2.0, 1.0, 1.0}; // [erf][negative]
    return kBase[2 * erf + negative] + ErfOrErfcNonNegative(a, std::bit_cast<double>(std::bit_cast<uint64_t>(a) ^ flip));
}

// --- The normal cumulative of many values: a block's values sorted by the range of erfc
// they fall in, each range's values taken together, so that no branch depends on a value
// and a range's arithmetic runs over several values at once; the exponentials are the
// library's, one call per value. Each value goes through the same operations in the same
// order as in ndtr, and so gets its bits.

// The values a block sorts: NaN, |z| < 1e-10 and |z| >= 28 go the way of ndtr, one by one.
enum ERange : uint8_t { kScalarRange, kErfRange, kNearRange, kLowMiddleRange, kHighMiddleRange, kFarRange, kRangeCount };

constexpr size_t kRangeBlock = 256;

// 0.5·erfc(z) for erfc's range R, the values at the indices in list. Exp is exp(-a²) for
// [0.5, 1.5), ExpMinusSquare(a) beyond it, taken in three loops: the square and its
// remainder, the library's exponentials, the products.
template <typename R, bool kSplitsSquare>
void ErfcRangeBlock(const double* z, const uint16_t* list, size_t n, double* results)
{
    static constexpr double kBase[2] = {0.0, 2.0}; // [negative]
    double a[kRangeBlock];
    double w[kRangeBlock];
    double square[kRangeBlock];
    double correction[kRangeBlock];
    for (size_t i = 0; i < n; ++i)
        a[i] = std::fabs(z[list[i]]);
    for (size_t i = 0; i < n; ++i) {
        w[i] = R::Rational(a[i]);
        if constexpr (kSplitsSquare) {
            square[i] = a[i] * a[i];
            correction[i] = SquareRemainderFactor(a[i], square[i]);
        } else {
            square[i] = -a[i] * a[i];
        }
    }
    for (size_t i = 0; i < n; ++i)
        square[i] = kSplitsSquare ? std::exp(-square[i]) : std::exp(square[i]);
    for (size_t i = 0; i < n; ++i) {
        const double signedZ = z[list[i]];
        const double e = kSplitsSquare ? square[i] * correction[i] : square[i];
        const double erfc = kBase[std::bit_cast<uint64_t>(signedZ) >> 63] + w[i] * (e / signedZ);
        results[list[i]] = 0.5 * erfc;
    }
}

void NdtrBlock(const double* x, double* results, size_t count)
{
    double z[kRangeBlock];
    uint8_t range[kRangeBlock];
    for (size_t k = 0; k < count; ++k)
        z[k] = -x[k] / kSqrt2;
    for (size_t k = 0; k < count; ++k) {
        const double a = std::fabs(z[k]);
        const int inner = 1 + (a >= 0.5) + (a >= 1.5) + (a >= 2.5) + (a >= 4.5);
        range[k] = static_cast<uint8_t>(a >= 1e-10 && a < 28 ? inner : kScalarRange);
    }
    // Each range's indices in one pass: the ranges' counts packed in one word, 10 bits each
    // (a block holds 256 values), so that no branch and no load waits on the previous value.
    uint16_t lists[kRangeCount][kRangeBlock];
    uint64_t counts = 0;
    for (size_t k = 0; k < count; ++k) {
        const unsigned shift = 10u * range[k];
        lists[range[k]][(counts >> shift) & 1023] = static_cast<uint16_t>(k);
        counts += uint64_t{1} << shift;
    }
    for (int r = 0; r < kRangeCount; ++r) {
        const size_t n = (counts >> (10 * r)) & 1023;
        const uint16_t* list = lists[r];
        if (n == 0)
            continue;
        switch (r) {
        case kScalarRange:
            // x is read here only at the index written, so results may be x itself.
            for (size_t i = 0; i < n; ++i)
                results[list[i]] = ndtr(x[list[i]]);
            break;
        case kErfRange: {
            double w[kRangeBlock];
            for (size_t i = 0; i < n; ++i)
                w[i] = SErfRange::Rational(std::fabs(z[list[i]]));
            for (size_t i = 0; i < n; ++i)
                results[list[i]] = 0.5 * (1.0 + -z[list[i]] * w[i]);
            break;
        }
        case kNearRange: ErfcRangeBlock<SErfcNearRange, false>(z, list, n, results); break;
        case kLowMiddleRange: ErfcRangeBlock<SErfcMiddleRange<0>, true>(z, list, n, results); break;
        case kHighMiddleRange: ErfcRangeBlock<SErfcMiddleRange<1>, true>(z, list, n, results); break;
        case kFarRange: ErfcRangeBlock<SErfcFarRange, true>(z, list, n, results); break;
        default: break;
        }
    }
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
    return 0.5 * FastErfc(-x / kSqrt2);
}

void ndtr(const double* x, double* results, size_t count)
{
    for (size_t start = 0; start < count; start += kRangeBlock)
        NdtrBlock(x + start, results + start, std::min(kRangeBlock, count - start));
}

double erfc(double x)
{
    if (std::isnan(x))
        return x;
    return FastErfc(x);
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

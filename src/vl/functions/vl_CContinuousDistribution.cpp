/*
 * Computes densities, cumulative probabilities, quantiles and moments for the beta, Cauchy,
 * exponential, F, gamma, normal, t and uniform distributions. The base class builds its point
 * steps and quantile variants from the bounds, Cumulative and Quantile of the family at hand, so a
 * family supplies just those. A family works in standard form: x goes through Standardize,
 * densities are divided by mScale, and quantiles are multiplied by it and shifted by mLocation.
 * Single cumulatives and quantiles settle the bounds first, and the formulas below handle what
 * lies between.
 */
#include "vl_CContinuousDistribution.h"

#include "vl_MathPolicy.h"
#include "vl_USpecialFunctions.h"
#include "vl_CRandomGenerator.h"

#include <boost/math/distributions/cauchy.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace bm = boost::math;
namespace sf = vl_USpecialFunctions;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kOneOverSqrt2Pi = 0.398942280401432677939946059934;

} // namespace

// --- vl_CContinuousDistribution

double vl_CContinuousDistribution::PreviousPoint(double x) const
{
    // In a continuous range the point before x is x itself, unless x lies outside or at the lower
    // end. For the range 0 to 1, 2 gives 1, 0.5 stays, and 0 gives minus infinity because nothing
    // precedes it.
    const double hi = GetUpperBound();
    const double lo = GetLowerBound();
    if (x > hi)
        return hi;
    if (lo < x)
        return x;
    return -kInfinity;
}

double vl_CContinuousDistribution::FloorPoint(double x) const
{
    // Unlike PreviousPoint this keeps the lower bound itself: for 0 to 1, 0 stays 0. Values above
    // the range also stay as they are.
    return x < GetLowerBound() ? -kInfinity : x;
}

double vl_CContinuousDistribution::CeilingPoint(double x) const
{
    // The mirror of FloorPoint: values above the range have no ceiling in it, and values below it
    // are returned unchanged.
    return x > GetUpperBound() ? kInfinity : x;
}

double vl_CContinuousDistribution::NextPoint(double x) const
{
    const double lo = GetLowerBound();
    const double hi = GetUpperBound();
    // For the range 0 to 1, -1 gives 0 and 0 stays 0, but 1 gives infinity since no point follows
    // the upper bound.
    if (x < lo)
        return lo;
    if (x < hi)
        return x;
    return kInfinity;
}

double vl_CContinuousDistribution::NearestPoint(double x) const
{
    const double lo = GetLowerBound();
    const double hi = GetUpperBound();
    // A NaN fails both comparisons and is returned as it came.
    if (x <= lo)
        return lo;
    if (x >= hi)
        return hi;
    return x;
}

// In the quantile variants a NaN p fails every comparison and reaches Quantile, which
// returns it.
double vl_CContinuousDistribution::QuantileBelow(double p) const
{
    // Probability 0 lies before the whole range, hence minus infinity and not the lower bound that
    // QuantileAbove gives.
    if (p <= 0)
        return -kInfinity;
    if (p >= 1)
        return GetUpperBound();
    return Quantile(p);
}

double vl_CContinuousDistribution::QuantileAbove(double p) const
{
    if (p <= 0)
        return GetLowerBound();
    // Exactly 1 still has a point, the upper bound; only a larger p falls beyond the range.
    if (p > 1)
        return kInfinity;
    if (p == 1)
        return GetUpperBound();
    return Quantile(p);
}

double vl_CContinuousDistribution::QuantileAfter(double p) const
{
    if (p < 0)
        return -kInfinity;
    // Compares with the cumulative values at the ends instead of 0 and 1, so a p those ends
    // already cover gives the bound without calling Quantile.
    if (p <= CumulativeAtLowerBound())
        return GetLowerBound();
    if (p >= CumulativeBelowUpperBound())
        return GetUpperBound();
    return Quantile(p);
}

double vl_CContinuousDistribution::QuantileAfterOrNext(double p) const
{
    // Differs from QuantileAfter at both ends: a p equal to the cumulative at the lower bound
    // steps on through NextPoint, and a p reaching the upper end gives infinity instead of the
    // bound.
    const double f0 = CumulativeAtLowerBound();
    if (p < f0)
        return GetLowerBound();
    if (p == f0)
        return NextPoint(GetLowerBound());
    if (p >= CumulativeBelowUpperBound())
        return kInfinity;
    return Quantile(p);
}

double vl_CContinuousDistribution::NearestQuantilePoint(double p) const
{
    if (p <= 0)
        return GetLowerBound();
    if (p >= 1)
        return GetUpperBound();
    return Quantile(p);
}

bool vl_CContinuousDistribution::IsQuantile(double x, double p) const
{
    // At the extreme probabilities every x at or beyond the matching bound counts as a quantile,
    // including values outside the range.
    if (p <= 0)
        return x <= GetLowerBound();
    if (p >= 1)
        return x >= GetUpperBound();
    if (!IsInRange(x))
        return false;
    // The band reaches 0.1 % below x; its lower edge must not lie above x, also for x <= 0.
    const double edge = x != 0 ? x - 0.001 * std::fabs(x) : -0.001 * mScale;
    // Accepts p between the cumulatives at the two edges: for a uniform range 0 to 1 and x = 0.5,
    // from 0.4995 to 0.5. An edge at or below the lower bound becomes minus infinity, whose
    // cumulative is 0.
    return Cumulative(PreviousPoint(edge)) <= p && p <= Cumulative(x);
}

// --- vl_CBetaDistribution

double vl_CBetaDistribution::GetMean() const
{
    // Shapes 2 and 3 on the range 0 to 10 give 10 * 2 / 5 = 4.
    return GetLowerBound() + mScale * mShapeP / (mShapeP + mShapeQ);
}

double vl_CBetaDistribution::GetMode() const
{
    // A single inner peak needs both shapes above 1; the test also keeps the divisor below above
    // 0. Shapes 2 and 3 put the mode a third of the way along the range.
    if (mShapeP <= 1 || mShapeQ <= 1)
        return kNaN;
    return GetLowerBound() + mScale * (mShapeP - 1) / (mShapeP + mShapeQ - 2);
}

double vl_CBetaDistribution::GetStdDev() const
{
    const double sum = mShapeP + mShapeQ;
    // With both shapes 1 this is sqrt(1 / 3) / 2, about 0.289 of the range, the deviation of a
    // uniform distribution.
    return mScale * std::sqrt(mShapeP * mShapeQ / (sum + 1)) / sum;
}

double vl_CBetaDistribution::Density(double x) const
{
    // Written as a negated test so that NaN enters the branch and is returned as NaN, while points
    // outside the range get 0. The clamp below absorbs rounding in Standardize at the ends.
    if (!(GetLowerBound() <= x && x <= GetUpperBound()))
        return std::isnan(x) ? x : 0.0;
    // The derivative of the incomplete beta stays finite and exact for shapes in the
    // thousands, where B(P, Q) alone underflows.
    return sf::incbetDerivative(mShapeP, mShapeQ, std::clamp(Standardize(x), 0.0, 1.0)) / mScale;
}

double vl_CBetaDistribution::Cumulative(double x) const
{
    if (x <= GetLowerBound())
        return 0;
    if (x >= GetUpperBound())
        return 1;
    return sf::incbet(mShapeP, mShapeQ, Standardize(x));
}

double vl_CBetaDistribution::Quantile(double p) const
{
    if (p <= 0)
        return GetLowerBound();
    if (p >= 1)
        return GetUpperBound();
    return mLocation + mScale * sf::incbi(mShapeP, mShapeQ, p);
}

// --- vl_CCauchyDistribution

double vl_CCauchyDistribution::GetLowerBound() const
{
    return -kInfinity;
}

double vl_CCauchyDistribution::GetUpperBound() const
{
    return kInfinity;
}

double vl_CCauchyDistribution::GetMean() const
{
    // The integral for the mean does not converge, so there is no value to give even though the
    // density is symmetric about mLocation.
    return kNaN;
}

double vl_CCauchyDistribution::GetStdDev() const
{
    return kInfinity;
}

double vl_CCauchyDistribution::Density(double x) const
{
    const double z = Standardize(x);
    return 1.0 / (mScale * M_PI * (1 + z * z));
}

double vl_CCauchyDistribution::Cumulative(double x) const
{
    if (x <= GetLowerBound())
        return 0;
    if (x >= GetUpperBound())
        return 1;
    // atan(z)/π + ½ cancels in the lower tail; Boost works from atan(1/z) there.
    return bm::cdf(bm::cauchy_distribution<double, vl_MathPolicy>(mLocation, mScale), x);
}

double vl_CCauchyDistribution::Quantile(double p) const
{
    if (p <= 0)
        return GetLowerBound();
    if (p >= 1)
        return GetUpperBound();
    // tan((p − ½)π) loses the digits of a small p; Boost takes −1/tan(πp) there.
    return bm::quantile(bm::cauchy_distribution<double, vl_MathPolicy>(mLocation, mScale), p);
}

// --- vl_CExponentialDistribution

double vl_CExponentialDistribution::GetUpperBound() const
{
    return kInfinity;
}

double vl_CExponentialDistribution::GetMode() const
{
    return kNaN;
}

double vl_CExponentialDistribution::Density(double x) const
{
    const double z = Standardize(x);
    // A NaN is not less than 0, so it passes on and comes out of exp as NaN.
    if (z < 0)
        return 0;
    return std::exp(-z) / mScale;
}

double vl_CExponentialDistribution::Cumulative(double x) const
{
    if (x <= GetLowerBound())
        return 0;
    if (x >= GetUpperBound())
        return 1;
    // 1 - exp(-z) would lose the digits of a small z: for z = 1e-20 it gives 0, while expm1 gives
    // 1e-20.
    return -std::expm1(-Standardize(x));
}

double vl_CExponentialDistribution::Quantile(double p) const
{
    if (p <= 0)
        return GetLowerBound();
    if (p >= 1)
        return GetUpperBound();
    // Solves p = 1 - exp(-z) for z, with log1p keeping the digits of a small p. At p = 0.5 the
    // result is mLocation + 0.693 * mScale.
    return mLocation - mScale * std::log1p(-p);
}

// --- vl_CFDistribution

double vl_CFDistribution::GetUpperBound() const
{
    return kInfinity;
}

double vl_CFDistribution::GetMean() const
{
    // The mean is finite only for more than 2 denominator degrees of freedom; with mD2 = 10 it is
    // 10 / 8 = 1.25 scales above mLocation.
    if (mD2 > 2)
        return mLocation + mScale * mD2 / (mD2 - 2);
    return kNaN;
}

double vl_CFDistribution::GetMode() const
{
    if (mD1 <= 2)
        return kNaN;
    // With mD1 = 4 and mD2 = 6 this is 0.5 / (4 / 3) = 0.375 scales above mLocation.
    return mLocation + mScale * (1 - 2 / mD1) / (1 + 2 / mD2);
}

double vl_CFDistribution::GetStdDev() const
{
    // The variance needs mD2 above 4, a stricter limit than the mean's. For mD1 = 5 and mD2 = 10
    // the result is 1.25 * sqrt(26 / 30), about 1.16 scales.
    if (mD2 > 4)
        return mScale * mD2 / (mD2 - 2) * std::sqrt(2 * (mD1 + mD2 - 2) / (mD1 * (mD2 - 4)));
    return kNaN;
}

double vl_CFDistribution::Density(double x) const
{
    // The negated comparison is true for NaN as well, which is then returned instead of 0.
    if (!(x >= GetLowerBound()))
        return std::isnan(x) ? x : 0.0;
    return sf::fdtrDensity(mD1, mD2, Standardize(x)) / mScale;
}

double vl_CFDistribution::Cumulative(double x) const
{
    if (x <= GetLowerBound())
        return 0;
    if (x >= GetUpperBound())
        return 1;
    return sf::fdtr(mD1, mD2, Standardize(x));
}

double vl_CFDistribution::Quantile(double p) const
{
    if (p <= 0)
        return GetLowerBound();
    if (p >= 1)
        return GetUpperBound();
    return mLocation + mScale * sf::fdtriLower(mD1, mD2, p);
}

// --- vl_CGammaDistribution

double vl_CGammaDistribution::GetUpperBound() const
{
    return kInfinity;
}

double vl_CGammaDistribution::GetMode() const
{
    // Shape 3 with scale 2 puts the peak 4 above mLocation; for shapes up to 1 the density has no
    // peak inside the range.
    if (mShape > 1)
        return mLocation + mScale * (mShape - 1);
    return kNaN;
}

double vl_CGammaDistribution::GetStdDev() const
{
    return mScale * std::sqrt(mShape);
}

double vl_CGammaDistribution::Density(double x) const
{
    if (!(x >= GetLowerBound()))
        return std::isnan(x) ? x : 0.0;
    // z^(k−1) e^−z / Γ(k) in one piece: Γ(k) alone overflows from k = 172 on.
    return sf::igamDerivative(mShape, Standardize(x)) / mScale;
}

double vl_CGammaDistribution::Cumulative(double x) const
{
    if (x <= GetLowerBound())
        return 0;
    if (x >= GetUpperBound())
        return 1;
    return sf::igam(mShape, Standardize(x));
}

double vl_CGammaDistribution::Quantile(double p) const
{
    if (p <= 0)
        return GetLowerBound();
    if (p >= 1)
        return GetUpperBound();
    return mLocation + mScale * sf::igamiLower(mShape, p);
}

// --- vl_CNormalDistribution

double vl_CNormalDistribution::GetLowerBound() const
{
    return -kInfinity;
}

double vl_CNormalDistribution::GetUpperBound() const
{
    return kInfinity;
}

double vl_CNormalDistribution::Density(double x) const
{
    // The density is symmetric, so working with the absolute value lets one set of limits serve
    // both tails.
    const double z = std::fabs(Standardize(x));
    if (z < 5)
        return kOneOverSqrt2Pi * std::exp(-0.5 * z * z) / mScale;
    // In the tails z² carries a rounding error that exp magnifies: split z into a part with
    // 16 fraction bits, whose square is exact, and a small remainder.
    if (z > 40)
        return 0;
    // Below 40, z1 needs at most 22 bits, so its square fits a double's 53 exactly. The remainder
    // z2 is at most 2^-17 in size: 6.1 splits into about 6.100006 and -0.000006.
    const double z1 = std::ldexp(std::nearbyint(std::ldexp(z, 16)), -16);
    const double z2 = z - z1;
    // The exponents add up to -(z1 + z2)² / 2; the large exact part and the small correction go
    // through exp separately, so the correction is not rounded away against z1².
    return kOneOverSqrt2Pi / mScale * (std::exp(-0.5 * z1 * z1) * std::exp((-0.5 * z2 - z1) * z2));
}

double vl_CNormalDistribution::Cumulative(double x) const
{
    if (x <= GetLowerBound())
        return 0;
    if (x >= GetUpperBound())
        return 1;
    return sf::ndtr(Standardize(x));
}

void vl_CNormalDistribution::Cumulatives(const double* x, double* results, size_t count) const
{
    // Works in blocks on a fixed stack buffer, so no memory is allocated whatever the count: 600
    // values take blocks of 256, 256 and 88. A count of 0 does nothing.
    constexpr size_t kBlock = 256;
    double z[kBlock];
    for (size_t start = 0; start < count; start += kBlock) {
        const size_t n = std::min(kBlock, count - start);
        const double* in = x + start;
        for (size_t k = 0; k < n; ++k)
            z[k] = Standardize(in[k]);
        // Input and output are the same array here, so this form of ndtr must go on allowing that.
        sf::ndtr(z, z, n);
        double* out = results + start;
        // Repeats the bound tests of Cumulative so that both give exactly 0 and 1 at the
        // infinities. in[k] is read before out[k] is written, so results may be the same array as
        // x.
        for (size_t k = 0; k < n; ++k)
            out[k] = in[k] <= GetLowerBound() ? 0 : (in[k] >= GetUpperBound() ? 1 : z[k]);
    }
}

double vl_CNormalDistribution::Quantile(double p) const
{
    if (p <= 0)
        return GetLowerBound();
    if (p >= 1)
        return GetUpperBound();
    return mLocation + mScale * sf::ndtri(p);
}

double vl_CNormalDistribution::RandomDraw() const
{
    // Takes a normal number straight from the generator, whereas
    // qel_CNumericDistribution::RandomDraw passes a uniform one through Quantile.
    return vl_CRandomGenerator::Get().NextNormal(mLocation, mScale);
}

// --- vl_CTDistribution

double vl_CTDistribution::GetLowerBound() const
{
    return -kInfinity;
}

double vl_CTDistribution::GetUpperBound() const
{
    return kInfinity;
}

double vl_CTDistribution::GetMean() const
{
    // With 1 degree of freedom or fewer the integral for the mean does not converge; above that,
    // symmetry puts the mean at mLocation.
    return mDf <= 1 ? kNaN : mLocation;
}

double vl_CTDistribution::GetStdDev() const
{
    // For mDf = 4 this is sqrt(2) scales. At 2 or below the root would divide by zero or turn
    // negative, and the answer is infinity.
    return mDf > 2 ? mScale * std::sqrt(mDf / (mDf - 2)) : kInfinity;
}

double vl_CTDistribution::Density(double x) const
{
    return sf::stdtrDensity(mDf, Standardize(x)) / mScale;
}

double vl_CTDistribution::Cumulative(double x) const
{
    if (x <= GetLowerBound())
        return 0;
    if (x >= GetUpperBound())
        return 1;
    // Keeps a result that rounding carried slightly past 0 or 1 a valid probability.
    return std::clamp(sf::stdtr(mDf, Standardize(x)), 0.0, 1.0);
}

double vl_CTDistribution::Quantile(double p) const
{
    if (p <= 0)
        return GetLowerBound();
    if (p >= 1)
        return GetUpperBound();
    return mLocation + mScale * sf::stdtri(mDf, p);
}

// --- vl_CUniformDistribution

double vl_CUniformDistribution::GetMode() const
{
    // The density is flat, so no point stands out as the peak.
    return kNaN;
}

double vl_CUniformDistribution::Density(double x) const
{
    // Both ends belong to the range. A width of 10 gives 0.1 inside it; a NaN fails the test and
    // is returned below.
    if (GetLowerBound() <= x && x <= GetUpperBound())
        return 1 / mScale;
    return std::isnan(x) ? x : 0.0;
}

double vl_CUniformDistribution::Cumulative(double x) const
{
    if (x <= GetLowerBound())
        return 0;
    if (x >= GetUpperBound())
        return 1;
    return (x - GetLowerBound()) / mScale;
}

double vl_CUniformDistribution::Quantile(double p) const
{
    if (p <= 0)
        return GetLowerBound();
    if (p >= 1)
        return GetUpperBound();
    // The inverse of Cumulative between the bounds: p = 0.25 on a range from 2 to 10 gives 2 +
    // 0.25 * 8 = 4.
    return mLocation + p * mScale;
}

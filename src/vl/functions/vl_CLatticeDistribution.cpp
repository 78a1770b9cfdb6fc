/*
 * Evaluates discrete distributions whose points sit at equal steps from a lower bound, and inverts
 * them. A value is first turned into a point index, with rounding noise snapped away, and the
 * families then compute their probabilities on that index. Going back, a probability becomes an
 * index, through a search over the family's own cumulative function, a closed form or a running
 * sum, and the index becomes a point. Ties are detected with exact equality, so a quantile has to
 * compare against the very numbers that Cumulative returns. The base class builds its quantile
 * variants and random draw from RawQuantile and the point arithmetic, so a change in one family's
 * RawQuantile also changes those.
 */
#include "vl_CLatticeDistribution.h"

#include "vl_MathPolicy.h"
#include "vl_USpecialFunctions.h"
#include "vl_CRandomGenerator.h"

#include <boost/math/distributions/hypergeometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace bm = boost::math;
namespace sf = vl_USpecialFunctions;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// The least index m > known (cdf(known) < p) with cdf(m) >= p, for a non-decreasing cdf,
// searched from guess: a doubling walk to bracket it, then bisection. high, when finite, is an
// index known to reach p. Answers false when the cdf gives NaN or the search does not settle
// (which a non-decreasing cdf cannot cause). Any search that finds that index gives the same
// answer; a good guess makes it cost two evaluations.
template <typename Cdf>
bool FindLeastIndex(double p, double guess, double known, double high, Cdf cdf, double& index, double& value)
{
    double below = known;      // cdf(below) < p
    double above = kInfinity;  // cdf(above) >= p, with aboveValue
    double aboveValue = kNaN;
    // The clamp needs known + 1 <= high, which callers must ensure. It also brings an infinite or
    // far-off guess back into the range that can hold the answer.
    double m = std::isnan(guess) ? known + 1 : std::clamp(std::floor(guess), known + 1, high);
    // Bounds the work of all three loops together. Beyond 2^53 neighbouring doubles lie more than
    // 1 apart, so a bracket there could never shrink to width 1 and only the budget ends the
    // bisection.
    int32_t budget = 4000;
    double v = cdf(m);
    if (std::isnan(v))
        return false;
    double step = 1;
    if (v >= p) {
        above = m;
        aboveValue = v;
        // Walks down while p is still reached. With known 0, a guess of 10 and the answer 6 it
        // tries 9, 7 and 3; 3 falls short, so the bracket is 3 to 7, and the bisection tries 5 and
        // then 6.
        while (above - below > 1 && --budget > 0) {
            // Stopping at below + 1 keeps the walk from evaluating known again, which is already
            // known to fall short of p.
            const double candidate = std::max(above - step, below + 1);
            const double vc = cdf(candidate);
            if (std::isnan(vc))
                return false;
            if (vc >= p) {
                above = candidate;
                aboveValue = vc;
                step *= 2;
            } else {
                below = candidate;
                break;
            }
        }
    } else {
        below = m;
        while (--budget > 0) {
            const double candidate = std::min(below + step, high);
            const double vc = cdf(candidate);
            if (std::isnan(vc))
                return false;
            if (vc >= p) {
                above = candidate;
                aboveValue = vc;
                break;
            }
            // The end of the range still falls short of p, so no index can be bracketed and a
            // further walk would repeat the same candidate.
            if (candidate >= high)
                return false;
            below = candidate;
            step *= 2;
        }
    }
    while (above - below > 1 && --budget > 0) {
        // The gap is at least 2 here, so the floored middle lies strictly between the two ends and
        // each pass narrows the bracket.
        const double middle = std::floor(below + (above - below) / 2);
        const double vm = cdf(middle);
        if (std::isnan(vm))
            return false;
        if (vm >= p) {
            above = middle;
            aboveValue = vm;
        } else {
            below = middle;
        }
    }
    // An infinite bracket end means that p was reached only at infinity, which is no index.
    if (budget <= 0 || std::isinf(above))
        return false;
    index = above;
    // Hands back the value the cdf itself gave at this index, so that the caller can test it
    // against p for an exact tie.
    value = aboveValue;
    return true;
}

// The index guess of the normal approximation with the Cornish-Fisher skewness term, for
// the least index whose cumulative probability reaches p.
double NormalIndexGuess(double p, double mean, double sd, double skewness)
{
    const double z = sf::ndtri(p);
    // The 0.5 is the continuity correction, as index m covers the normal curve up to m + 0.5. For
    // mean 150, sd 12.25 and skewness 1/12.25, p = 0.5 has z = 0 and gives ceil(150 - 0.17 - 0.5)
    // = 150.
    return std::ceil(mean + sd * (z + skewness * (z * z - 1) / 6) - 0.5);
}

} // namespace

// --- vl_CLatticeDistribution

double vl_CLatticeDistribution::IndexCoordinate(double x) const
{
    // In doubles 0.3 / 0.1 comes out just under 3, and a plain floor would give index 2. The
    // difference of about 4e-16 is within the tolerance of about 1e-14, so 3 is returned. An
    // infinite x makes t - r NaN, which fails the test, and passes through as t.
    const double t = (x - mLocation) / mScale;
    const double r = std::nearbyint(t);
    // The rounding of x = location + k·step and of the subtraction and division above, in
    // units of the index.
    const double tolerance = 8 * kEpsilon * (std::fabs(t) + (std::fabs(x) + std::fabs(mLocation)) / std::fabs(mScale));
    return std::fabs(t - r) <= tolerance ? r : t;
}

double vl_CLatticeDistribution::IndexOf(double x) const
{
    return std::floor(IndexCoordinate(x));
}

bool vl_CLatticeDistribution::IsInSupport(double x) const
{
    if (!IsInRange(x))
        return false;
    const double t = IndexCoordinate(x);
    // The exact comparison works because IndexCoordinate has already replaced a nearly whole
    // coordinate by the whole number.
    return t == std::floor(t);
}

double vl_CLatticeDistribution::CumulativeBelowUpperBound() const
{
    // With an infinite upper bound PreviousPoint returns that bound itself, which leads to the
    // answer 1.
    const double q = PreviousPoint(GetUpperBound());
    if (std::isnan(q) || std::isinf(q))
        return 1;
    return Cumulative(q);
}

double vl_CLatticeDistribution::PreviousPoint(double x) const
{
    const double hi = GetUpperBound();
    if (x > hi || x == kInfinity)
        return hi;
    if (x <= GetLowerBound())
        return -kInfinity;
    // Ceiling minus one gives the point strictly below x: coordinate 3 leads to index 2, and 3.4
    // to index 3. A NaN fails the comparisons above and comes out of this arithmetic as NaN; the
    // other point functions rely on the same.
    return PointAt(std::ceil(IndexCoordinate(x)) - 1);
}

double vl_CLatticeDistribution::FloorPoint(double x) const
{
    if (x >= GetUpperBound())
        return GetUpperBound();
    if (x < GetLowerBound() || x == -kInfinity)
        return -kInfinity;
    return PointAt(std::floor(IndexCoordinate(x)));
}

double vl_CLatticeDistribution::CeilingPoint(double x) const
{
    if (x <= GetLowerBound())
        return GetLowerBound();
    if (x > GetUpperBound() || x == kInfinity)
        return kInfinity;
    return PointAt(std::ceil(IndexCoordinate(x)));
}

double vl_CLatticeDistribution::NextPoint(double x) const
{
    if (x < GetLowerBound() || x == -kInfinity)
        return GetLowerBound();
    if (x >= GetUpperBound())
        return kInfinity;
    // Floor plus one is strictly above x even when x is itself a point: coordinate 3 leads to
    // index 4, and 2.6 to index 3.
    return PointAt(std::floor(IndexCoordinate(x)) + 1);
}

double vl_CLatticeDistribution::NearestPoint(double x) const
{
    if (x <= GetLowerBound())
        return GetLowerBound();
    if (x >= GetUpperBound())
        return GetUpperBound();
    const double f = FloorPoint(x);
    const double c = CeilingPoint(x);
    return c - x < x - f ? c : f;
}

// This and the next two variants differ only in how they round RawQuantile. For a binomial with n
// = 2 and q = 0.5, F is 0.25, 0.75, 1. At p = 0.5 the raw quantile is 1, and Below, Above and
// After give 0, 1 and 2. At p = 0.75 it is the half-way value 1.5, and they give 1, 2 and 2.
double vl_CLatticeDistribution::QuantileBelow(double p) const
{
    if (p <= CumulativeAtLowerBound())
        return GetLowerBound();
    if (p > 1)
        return GetUpperBound();
    if (p < 1)
        return PreviousPoint(RawQuantile(p));
    return PreviousPoint(GetUpperBound());
}

double vl_CLatticeDistribution::QuantileAbove(double p) const
{
    if (p <= 0)
        return GetLowerBound();
    if (p >= 1)
        return GetUpperBound();
    return CeilingPoint(RawQuantile(p));
}

double vl_CLatticeDistribution::QuantileAfter(double p) const
{
    if (p <= 0)
        return GetLowerBound();
    if (p >= 1)
        return GetUpperBound();
    return NextPoint(RawQuantile(p));
}

double vl_CLatticeDistribution::QuantileAfterOrNext(double v) const
{
    // The argument has two readings: a value that is a point of the lattice is stepped to the next
    // point, and any other value is taken as a probability. The point reading wins, so a v of 1 on
    // a lattice containing 1 is not read as probability 1.
    if (IsInSupport(v))
        return NextPoint(v);
    return QuantileAfter(v);
}

double vl_CLatticeDistribution::NearestQuantilePoint(double p) const
{
    if (p <= 0)
        return GetLowerBound();
    if (p >= 1)
        return GetUpperBound();
    const double y = RawQuantile(p);
    const double f = FloorPoint(y);
    const double c = CeilingPoint(y);
    // The strict comparison settles a tie on the lower point: for a raw quantile of 1.5 on step 1
    // both distances are 0.5 and the answer is 1.
    return c - y < y - f ? c : f;
}

bool vl_CLatticeDistribution::IsQuantile(double x, double p) const
{
    if (p <= 0)
        return x <= GetLowerBound();
    if (p >= 1)
        return x >= GetUpperBound();
    if (p < CumulativeAtLowerBound())
        return x == GetLowerBound();
    if (p > CumulativeBelowUpperBound())
        return x == GetUpperBound();
    if (!IsInRange(x))
        return false;
    // At a tie several values qualify. For the binomial with n = 2 and q = 0.5, p = 0.75 accepts
    // 1, the half-way value 1.5 and 2.
    return Cumulative(PreviousPoint(x)) <= p && p <= Cumulative(x);
}

bool vl_CLatticeDistribution::GuardCumulative(double x, double& value) const
{
    // When the upper bound is NaN, as in an invalid binomial, the comparison with it fails and the
    // caller goes on to compute. The value is left untouched when the answer is false.
    if (x < GetLowerBound())
        value = 0;
    else if (x >= GetUpperBound())
        value = 1;
    else if (std::isnan(x))
        value = x;
    else
        return false;
    return true;
}

// This template is defined here and not in the header, so only code in this source file can
// instantiate it; a family in another source file that called it would fail to link.
template <typename Cdf>
double vl_CLatticeDistribution::QuantileBySearch(double p, double guess, double high, Cdf cumulativeAtIndex) const
{
    // The two tests against F0 establish what FindLeastIndex requires of its known index 0, namely
    // that its cumulative probability is below p.
    const double f0 = cumulativeAtIndex(0.0);
    if (p < f0)
        return GetLowerBound();
    if (p == f0)
        return HalfWayAfter(0);
    double m = 0;
    double fm = 0;
    if (!FindLeastIndex(p, guess, 0, high, cumulativeAtIndex, m, fm))
        return kNaN;
    return fm == p ? HalfWayAfter(m) : PointAt(m);
}

double vl_CLatticeDistribution::RandomDraw() const
{
    return QuantileAbove(vl_CRandomGenerator::Get().NextUniform());
}

// --- vl_CBinomialDistribution

vl_CBinomialDistribution::vl_CBinomialDistribution(int32_t n, double q)
    : vl_CLatticeDistribution(0, 1), mTrials(n), mProbability(q), mValid(n > 0 && q >= 0 && q <= 1)
{
}

vl_CBinomialDistribution::vl_CBinomialDistribution(double min, double max, int32_t n, double q)
    : vl_CLatticeDistribution(min, 1), mTrials(n), mProbability(q), mValid(min < max && n > 0 && q >= 0 && q <= 1)
{
    // The check also keeps n = 0 out of the division. The lattice starts with step 1 at min and is
    // stretched about min: 10 to 20 with n = 4 gives the factor 2.5.
    if (mValid)
        Rescale((max - min) / n, mLocation);
}

bool vl_CBinomialDistribution::HasUniqueMode() const
{
    if (!mValid)
        return false;
    const double m = (mTrials + 1.0) * mProbability;
    return m != std::floor(m);
}

double vl_CBinomialDistribution::CumulativeAtIndex(double k) const
{
    return sf::bdtr(static_cast<int32_t>(k), mTrials, mProbability);
}

// The bounds' probabilities are the cumulative probabilities of the first and the last but
// one point, computed as Cumulative computes them, so a quantile recognises them exactly.
double vl_CBinomialDistribution::CumulativeAtLowerBound() const
{
    return mValid ? CumulativeAtIndex(0) : kNaN;
}

double vl_CBinomialDistribution::CumulativeBelowUpperBound() const
{
    return mValid ? CumulativeAtIndex(mTrials - 1.0) : kNaN;
}

double vl_CBinomialDistribution::GetUpperBound() const
{
    return mValid ? PointAt(mTrials) : kNaN;
}

double vl_CBinomialDistribution::GetMean() const
{
    return mValid ? mLocation + mTrials * mScale * mProbability : kNaN;
}

double vl_CBinomialDistribution::GetMode() const
{
    if (!mValid)
        return kNaN;
    // For q strictly between 0 and 1, a whole (n + 1)·q means that two neighbouring points share
    // the highest probability, and the answer lies midway between them. For n = 3 and q = 0.5 it
    // is 2, points 1 and 2 both have 3/8, and the mode is 1.5.
    const double m = (mTrials + 1.0) * mProbability;
    const double f = std::floor(m);
    return mLocation + mScale * (m == f ? f - 0.5 : f);
}

double vl_CBinomialDistribution::GetStdDev() const
{
    return mValid ? mScale * std::sqrt(mTrials * mProbability * (1 - mProbability)) : kNaN;
}

double vl_CBinomialDistribution::Density(double x) const
{
    if (!mValid)
        return kNaN;
    if (!IsInSupport(x))
        return std::isnan(x) ? x : 0.0;
    return sf::bdtrProbability(static_cast<int32_t>(IndexOf(x)), mTrials, mProbability);
}

double vl_CBinomialDistribution::Cumulative(double x) const
{
    double value = 0;
    if (GuardCumulative(x, value))
        return value;
    return CumulativeAtIndex(IndexOf(x));
}

double vl_CBinomialDistribution::Quantile(double p) const
{
    if (!mValid || std::isnan(p))
        return kNaN;
    // Where q^n is below the doubles' resolution F1 rounds to 1: a probability of 1 still
    // means the upper bound.
    const double f1 = CumulativeBelowUpperBound();
    if (p > f1 || p >= 1)
        return GetUpperBound();
    if (p == f1)
        return HalfWayAfter(mTrials - 1.0);
    const double n = mTrials;
    const double q = mProbability;
    const double sd = std::sqrt(n * q * (1 - q));
    // The skewness of a binomial is (1 - 2q) / sd; for q of 0 or 1 sd is 0 and the term is dropped
    // to avoid the division.
    const double guess = NormalIndexGuess(p, n * q, sd, sd > 0 ? (1 - 2 * q) / sd : 0);
    // The last but one index may serve as high because p is below its cumulative probability here.
    // For n = 1 that index is 0, F0 equals F1, and p < F0 answers before the search could start
    // with an empty range.
    return QuantileBySearch(p, guess, n - 1, [this](double k) { return CumulativeAtIndex(k); });
}

// --- vl_CGeometricDistribution

double vl_CGeometricDistribution::CumulativeAtIndex(double k) const
{
    // 1 − (1 − q)^(k+1) without the cancellation of forming 1 − q and 1 − its power; the
    // first point's probability is q itself.
    if (k == 0)
        return mProbability;
    // For q = 0.5 and k = 1 this is -expm1(2·ln 0.5) = 0.75.
    return -std::expm1((k + 1) * std::log1p(-mProbability));
}

double vl_CGeometricDistribution::CumulativeAtLowerBound() const
{
    return CumulativeAtIndex(0);
}

double vl_CGeometricDistribution::GetUpperBound() const
{
    return kInfinity;
}

double vl_CGeometricDistribution::GetMean() const
{
    return mLocation + mScale * (1 - mProbability) / mProbability;
}

double vl_CGeometricDistribution::GetMode() const
{
    return kNaN;
}

double vl_CGeometricDistribution::GetStdDev() const
{
    return mScale * std::sqrt(1 - mProbability) / mProbability;
}

double vl_CGeometricDistribution::Density(double x) const
{
    if (!IsInSupport(x))
        return std::isnan(x) ? x : 0.0;
    const double k = IndexOf(x);
    if (k == 0)
        return mProbability;
    return mProbability * std::exp(k * std::log1p(-mProbability));
}

double vl_CGeometricDistribution::Cumulative(double x) const
{
    double value = 0;
    if (GuardCumulative(x, value))
        return value;
    return CumulativeAtIndex(IndexOf(x));
}

double vl_CGeometricDistribution::RawQuantile(double p) const
{
    const double f0 = CumulativeAtLowerBound();
    if (p < f0)
        return GetLowerBound();
    if (p == f0)
        return HalfWayAfter(0);
    if (p >= 1)
        return kInfinity;
    // Solves 1 - (1 - q)^(k + 1) = p for k and leaves the rounding to the base's variants. For q =
    // 0.5 and p = 0.6, on step 1 from 0, it gives about 0.32; QuantileAbove rounds that up to 1,
    // where F is 0.75.
    return (std::log1p(-p) / std::log1p(-mProbability) - 1) * mScale + mLocation;
}

double vl_CGeometricDistribution::Quantile(double p) const
{
    if (std::isnan(p))
        return p;
    if (p >= 1)
        return kInfinity;
    // The closed form finds the point to within rounding; the search settles on the point
    // whose cumulative probability, as Cumulative computes it, first reaches p.
    const double guess = std::ceil(std::log1p(-p) / std::log1p(-mProbability) - 1);
    return QuantileBySearch(p, guess, kInfinity, [this](double k) { return CumulativeAtIndex(k); });
}

// --- vl_CHyperGeomDistribution

vl_CHyperGeomDistribution::vl_CHyperGeomDistribution(int32_t population, int32_t successes, int32_t sample)
    : vl_CLatticeDistribution(0, 1),
      mPopulation(population),
      mSuccesses(successes),
      mSample(sample),
      mValid(population > 0 && successes >= 0 && successes <= population && sample >= 0 && sample <= population)
{
}

int32_t vl_CHyperGeomDistribution::FirstIndex() const
{
    // A sample larger than the number of failures must contain successes: with a population of 10,
    // 7 successes and a sample of 5 there are 3 failures, so the index starts at 2.
    return std::max<int32_t>(0, mSample - (mPopulation - mSuccesses));
}

double vl_CHyperGeomDistribution::DensityAtIndex(int32_t k) const
{
    if (!mValid)
        return kNaN;
    // Boost treats an impossible count as a domain error, and k is cast to unsigned below, so such
    // indices have to be answered here.
    if (k < FirstIndex() || k > std::min(mSample, mSuccesses))
        return 0;
    // Boost takes the products of the three coefficients apart exactly; the sum of nine
    // log-gammas would lose digits for populations in the millions.
    const auto pdf = [&](auto policy) {
        // Boost expects successes, sample, population in this order. All three are unsigned, so a
        // mix-up would still compile.
        const bm::hypergeometric_distribution<double, decltype(policy)> d(
            static_cast<unsigned>(mSuccesses), static_cast<unsigned>(mSample), static_cast<unsigned>(mPopulation));
        return bm::pdf(d, static_cast<unsigned>(k));
    };
    // The policy is part of the distribution's type, so a choice at run time needs both
    // instantiations, which the generic lambda supplies.
    return mPopulation > kPreciseParameterThreshold ? pdf(vl_PreciseMathPolicy()) : pdf(vl_MathPolicy());
}

double vl_CHyperGeomDistribution::CumulativeAtLowerBound() const
{
    return DensityAtIndex(0);
}

double vl_CHyperGeomDistribution::GetUpperBound() const
{
    return mValid ? std::min(mSample, mSuccesses) : kNaN;
}

double vl_CHyperGeomDistribution::GetMean() const
{
    return kNaN;
}

double vl_CHyperGeomDistribution::GetMode() const
{
    return kNaN;
}

double vl_CHyperGeomDistribution::GetStdDev() const
{
    return kNaN;
}

double vl_CHyperGeomDistribution::Density(double x) const
{
    if (!mValid)
        return kNaN;
    if (!IsInSupport(x))
        return std::isnan(x) ? x : 0.0;
    return DensityAtIndex(static_cast<int32_t>(IndexOf(x)));
}

double vl_CHyperGeomDistribution::Cumulative(double x) const
{
    if (x < GetLowerBound())
        return 0;
    if (x >= GetUpperBound())
        return 1;
    if (!mValid || std::isnan(x))
        return kNaN;
    // The running sum of the point probabilities, in the same order as Quantile adds them,
    // so that a quantile finds the index of a cumulative probability again. Indices below
    // the first possible one add nothing.
    const int32_t top = static_cast<int32_t>(std::trunc(x));
    double sum = 0;
    for (int32_t i = FirstIndex(); i <= top; ++i)
        sum += DensityAtIndex(i);
    return sum;
}

double vl_CHyperGeomDistribution::Quantile(double p) const
{
    if (!mValid || std::isnan(p))
        return kNaN;
    const double f0 = CumulativeAtLowerBound();
    if (p < f0)
        return GetLowerBound();
    // The one tie that gives a half-way value in this family: p equal to P(X = 0) answers 0.5,
    // while a later tie answers the index itself.
    if (p == f0)
        return HalfWayAfter(0);
    const int32_t top = std::min(mSample, mSuccesses);
    if (p >= 1)
        return top;
    double sum = 0;
    int32_t i = FirstIndex();
    // The last index is never added: if the sum before it falls short of p, the answer is top
    // whatever the rounding of the sum. With probabilities 1/6, 4/6, 1/6, p = 0.5 stops at 1 and p
    // = 0.9 runs out at 2.
    for (; i < top; ++i) {
        sum += DensityAtIndex(i);
        // A NaN sum would never satisfy the test below, and the loop would end with top as a
        // seemingly valid answer.
        if (std::isnan(sum))
            return sum;
        if (sum >= p)
            break;
    }
    return i;
}

// --- vl_CPoissonDistribution

bool vl_CPoissonDistribution::HasUniqueMode() const
{
    return mLambda > 1 && mLambda != std::floor(mLambda);
}

double vl_CPoissonDistribution::CumulativeAtIndex(double k) const
{
    if (k < 0 || !(mLambda > 0))
        return std::isnan(mLambda) ? mLambda : 0.0;
    // The Poisson terms 0 to k add up to the regularized upper incomplete gamma function of k + 1
    // at λ; for k = 0 that is e^-λ.
    return sf::igamc(k + 1, mLambda);
}

double vl_CPoissonDistribution::CumulativeAtLowerBound() const
{
    return CumulativeAtIndex(0);
}

double vl_CPoissonDistribution::GetUpperBound() const
{
    return kInfinity;
}

double vl_CPoissonDistribution::GetMode() const
{
    const double f = std::floor(mLambda);
    // For a whole λ >= 1 the points λ - 1 and λ are equally likely, and the mode is put midway: λ
    // = 3 gives 2.5.
    return mLocation + mScale * (mLambda == f ? f - 0.5 : f);
}

double vl_CPoissonDistribution::GetStdDev() const
{
    return mScale * std::sqrt(mLambda);
}

double vl_CPoissonDistribution::Density(double x) const
{
    if (!IsInSupport(x))
        return std::isnan(x) ? x : 0.0;
    return sf::pdtrProbability(IndexOf(x), mLambda);
}

double vl_CPoissonDistribution::Cumulative(double x) const
{
    double value = 0;
    if (GuardCumulative(x, value))
        return value;
    return CumulativeAtIndex(IndexOf(x));
}

double vl_CPoissonDistribution::Quantile(double p) const
{
    // Written as a negated range so that a NaN λ is rejected too. It also keeps 1 / sd below
    // finite.
    if (std::isnan(p) || !(mLambda > 0 && mLambda < kInfinity))
        return kNaN;
    if (p >= 1)
        return GetUpperBound();
    const double sd = std::sqrt(mLambda);
    const double guess = NormalIndexGuess(p, mLambda, sd, 1 / sd);
    return QuantileBySearch(p, guess, kInfinity, [this](double k) { return CumulativeAtIndex(k); });
}

// --- vl_CUniformLatticeDistribution

vl_CUniformLatticeDistribution::vl_CUniformLatticeDistribution(double min, double max, int32_t count)
    : vl_CLatticeDistribution(min, 1), mCount(count)
{
    // The count includes both ends, so there are count - 1 gaps; 11 points from 0 to 1 lie 0.1
    // apart. A count of 1 would divide by zero.
    Rescale((max - min) / (count - 1.0), mLocation);
}

double vl_CUniformLatticeDistribution::CumulativeAtLowerBound() const
{
    return CumulativeAtIndex(0);
}

double vl_CUniformLatticeDistribution::CumulativeBelowUpperBound() const
{
    return CumulativeAtIndex(mCount - 2.0);
}

double vl_CUniformLatticeDistribution::GetMean() const
{
    return mLocation + (mCount - 1.0) * mScale / 2;
}

double vl_CUniformLatticeDistribution::GetMode() const
{
    return kNaN;
}

double vl_CUniformLatticeDistribution::GetStdDev() const
{
    // Taken as a double so that the square cannot overflow; 50000 squared already exceeds an
    // int32_t.
    const double c = mCount;
    return mScale * std::sqrt((c * c - 1) / 12);
}

double vl_CUniformLatticeDistribution::GetInterquartileRange() const
{
    return 2 * (mCount / 4) * mScale;
}

double vl_CUniformLatticeDistribution::Density(double x) const
{
    if (!IsInSupport(x))
        return std::isnan(x) ? x : 0.0;
    return 1.0 / mCount;
}

double vl_CUniformLatticeDistribution::Cumulative(double x) const
{
    double value = 0;
    if (GuardCumulative(x, value))
        return value;
    return CumulativeAtIndex(IndexOf(x));
}

double vl_CUniformLatticeDistribution::Quantile(double p) const
{
    if (std::isnan(p))
        return p;
    const double f0 = CumulativeAtLowerBound();
    if (p < f0)
        return GetLowerBound();
    const double f1 = CumulativeBelowUpperBound();
    if (p > f1)
        return GetUpperBound();
    // The least index whose (k + 1)/c reaches p: c·p is within rounding of it, and comparing
    // with the very quotient Cumulative gives makes a probability that came from it a tie.
    double k = std::ceil(mCount * p) - 1;
    while (k > 0 && CumulativeAtIndex(k - 1) >= p)
        --k;
    while (CumulativeAtIndex(k) < p)
        ++k;
    return CumulativeAtIndex(k) == p ? HalfWayAfter(k) : PointAt(k);
}

double vl_CUniformLatticeDistribution::RandomDraw() const
{
    const double u = vl_CRandomGenerator::Get().NextUniform();
    // Replaces the base's draw, which would take the ceiling of the raw quantile c·u: for c = 4
    // and u = 0.6 that is index 3, while truncation gives 2 and assigns each index an equal share
    // of [0, 1). The minimum keeps the index on the last point should the product reach c.
    return PointAt(std::min(std::trunc(mCount * u), mCount - 1.0));
}

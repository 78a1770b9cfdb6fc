// vl_CLatticeDistribution: the base of the discrete distributions on equally spaced points
// and its five families (binomial, geometric, hypergeometric, Poisson, discrete uniform).
#pragma once

#include "vl_LDistribution.h"

#include <cstdint>

// A distribution on the points location + k·step for whole k >= 0 up to the upper bound.
// Density is the point probability P(X = x), 0 off the points. The base supplies the point
// arithmetic, the quantile variants and the random draw; each family its bounds, point and
// cumulative probabilities, quantile and summary values.
//
// Quantile convention (every family but the hypergeometric): with F(m − 1) < p < F(m) the
// quantile is the point m; where p equals F(m) exactly it is half-way between m and the next
// point, so a probability that came out of Cumulative finds its point again.
//
// A value that is a lattice point up to the rounding of location + k·step counts as that
// point (0.3 is the fourth point of the lattice 0, 0.1, 0.2, ...), so the point arithmetic
// and the index of a value never fall one point short.
class vl_CLatticeDistribution : public vl_CNumericDistribution {
public:
    bool HasUniqueMode() const override = 0;
    bool IsContinuous() const override { return false; }
    // F(PreviousPoint(upper bound)), or 1 when that is not a finite point.
    double CumulativeBelowUpperBound() const override;
    double GetLowerBound() const override { return mLocation; }
    bool IsInSupport(double x) const override;

    double PreviousPoint(double x) const override;
    double FloorPoint(double x) const override;
    double CeilingPoint(double x) const override;
    double NextPoint(double x) const override;
    // A tie goes to the lower point.
    double NearestPoint(double x) const override;

    double QuantileBelow(double p) const override;
    double QuantileAbove(double p) const override;
    double QuantileAfter(double p) const override;
    double QuantileAfterOrNext(double v) const override;
    double NearestQuantilePoint(double p) const override;
    bool IsQuantile(double x, double p) const override;

    double GetLatticeStep() const override { return mScale; }
    // QuantileAbove(u) of one uniform number u in [0, 1): the least point whose cumulative
    // probability exceeds u.
    double RandomDraw() const override;

    // The index of the point at or below x (as a double; NaN for NaN).
    double IndexOf(double x) const;
    double PointAt(double k) const { return mLocation + k * mScale; }

protected:
    vl_CLatticeDistribution(double location, double step) : vl_CNumericDistribution(location, step) {}
    // (x − location) / step, taken as the whole number it is within rounding of.
    double IndexCoordinate(double x) const;
    // The point half-way between the point of index k and the next one.
    double HalfWayAfter(double k) const { return mLocation + (k + 0.5) * mScale; }
    // The guard of Cumulative: true, with the value, below the lower bound (0), at or above
    // the upper bound (1) and for NaN (NaN).
    bool GuardCumulative(double x, double& value) const;
    // The quantile convention by a search over cumulativeAtIndex (P(X <= point k)): the lower
    // bound below F0, half-way after it at F0; otherwise the least index m with F(m) >= p,
    // searched from guess up to high (an index known to reach p, or +∞), and half-way after it
    // when F(m) equals p. NaN when the search fails.
    template <typename Cdf>
    double QuantileBySearch(double p, double guess, double high, Cdf cumulativeAtIndex) const;
};

// Binomial: n trials with success probability q, on the points location + i·step for i = 0
// to n. Valid when n > 0, 0 <= q <= 1 (and min < max in the second form); an invalid one
// answers NaN for its density, bounds' probabilities, upper bound, summary values and
// quantiles, while Cumulative still computes with the stored parameters.
class vl_CBinomialDistribution final : public vl_CLatticeDistribution {
public:
    vl_CBinomialDistribution(int32_t n, double q);
    // Spread over [min, max]: step (max − min) / n.
    vl_CBinomialDistribution(double min, double max, int32_t n, double q);
    bool IsValid() const { return mValid; }
    bool HasUniqueMode() const override;
    double CumulativeAtLowerBound() const override;
    double CumulativeBelowUpperBound() const override;
    double GetUpperBound() const override;
    double GetMean() const override;
    double GetMode() const override;
    double GetStdDev() const override;
    // Exact also for n in the millions (no product of a huge coefficient and tiny powers).
    double Density(double x) const override;
    double Cumulative(double x) const override;
    double Quantile(double p) const override;
    double RawQuantile(double p) const override { return Quantile(p); }
    void RescaleAboutAnchor(double factor) override { Rescale(factor, GetMedian()); }

private:
    // P(X <= index k).
    double CumulativeAtIndex(double k) const;

    int32_t mTrials;
    double mProbability;
    bool mValid;
};

// Geometric: the number of failures before the first success, success probability q
// (0 < q < 1), on location + k·step.
class vl_CGeometricDistribution final : public vl_CLatticeDistribution {
public:
    vl_CGeometricDistribution(double q, double step, double min) : vl_CLatticeDistribution(min, step), mProbability(q) {}
    bool HasUniqueMode() const override { return false; }
    // q.
    double CumulativeAtLowerBound() const override;
    double GetUpperBound() const override;
    double GetMean() const override;
    double GetMode() const override;
    double GetStdDev() const override;
    double Density(double x) const override;
    double Cumulative(double x) const override;
    double Quantile(double p) const override;
    // The unrounded (ln(1 − p) / ln(1 − q) − 1)·step + location, after Quantile's guards.
    double RawQuantile(double p) const override;
    void RescaleAboutAnchor(double factor) override { Rescale(factor, GetLowerBound()); }

private:
    double CumulativeAtIndex(double k) const;

    double mProbability;
};

// Hypergeometric: successes in a sample of n drawn without replacement from a population of
// N holding K successes, on the whole numbers 0 to min(n, K). Valid when N > 0, 0 <= K <= N
// and 0 <= n <= N; an invalid one answers NaN for its density, quantile and the cumulative
// probability from 0 on. Cumulative sums the point probabilities, so its cost grows with x.
// Its quantile is the first index whose running sum of point probabilities reaches p, without
// half-way values. It has no summary values (NaN) and ignores RescaleAboutAnchor.
class vl_CHyperGeomDistribution final : public vl_CLatticeDistribution {
public:
    vl_CHyperGeomDistribution(int32_t population, int32_t successes, int32_t sample);
    bool IsValid() const { return mValid; }
    bool HasUniqueMode() const override { return false; }
    // P(X = 0).
    double CumulativeAtLowerBound() const override;
    double CumulativeBelowUpperBound() const override { return 1; }
    double GetUpperBound() const override;
    double GetMean() const override;
    double GetMode() const override;
    double GetStdDev() const override;
    double Density(double x) const override;
    double Cumulative(double x) const override;
    double Quantile(double p) const override;
    double RawQuantile(double p) const override { return Quantile(p); }
    void RescaleAboutAnchor(double) override {}

private:
    double DensityAtIndex(int32_t k) const;
    // The least index with a non-zero point probability.
    int32_t FirstIndex() const;

    int32_t mPopulation;
    int32_t mSuccesses;
    int32_t mSample;
    bool mValid;
};

// Poisson with mean λ > 0 on location + k·step.
class vl_CPoissonDistribution final : public vl_CLatticeDistribution {
public:
    vl_CPoissonDistribution(double lambda, double step, double min) : vl_CLatticeDistribution(min, step), mLambda(lambda) {}
    bool HasUniqueMode() const override;
    double CumulativeAtLowerBound() const override;
    double CumulativeBelowUpperBound() const override { return 1; }
    double GetUpperBound() const override;
    double GetMean() const override { return mLocation + mScale * mLambda; }
    double GetMode() const override;
    double GetStdDev() const override;
    // Exact for large means and counts: P(X = 150) for λ = 150 is 0.0326.
    double Density(double x) const override;
    double Cumulative(double x) const override;
    double Quantile(double p) const override;
    double RawQuantile(double p) const override { return Quantile(p); }
    void RescaleAboutAnchor(double factor) override { Rescale(factor, GetLowerBound()); }

private:
    double CumulativeAtIndex(double k) const;

    double mLambda;
};

// Discrete uniform on c >= 2 equally spaced points from min to max.
class vl_CUniformLatticeDistribution final : public vl_CLatticeDistribution {
public:
    vl_CUniformLatticeDistribution(double min, double max, int32_t count);
    bool HasUniqueMode() const override { return false; }
    double CumulativeAtLowerBound() const override;
    double CumulativeBelowUpperBound() const override;
    double GetUpperBound() const override { return PointAt(mCount - 1.0); }
    double GetMean() const override;
    double GetMedian() const override { return GetMean(); }
    double GetMode() const override;
    double GetStdDev() const override;
    double GetInterquartileRange() const override;
    double Density(double x) const override;
    double Cumulative(double x) const override;
    double Quantile(double p) const override;
    // c·p·step + location, unrounded.
    double RawQuantile(double p) const override { return mCount * p * mScale + mLocation; }
    // PointAt(trunc(c·u)): one uniform number, every point equally likely.
    double RandomDraw() const override;
    void RescaleAboutAnchor(double factor) override { Rescale(factor, GetMedian()); }

private:
    double CumulativeAtIndex(double k) const { return (k + 1) / mCount; }

    int32_t mCount;
};

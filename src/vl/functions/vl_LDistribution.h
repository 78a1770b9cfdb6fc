// vl_LDistribution: the root of the probability distributions and the state every numeric
// distribution shares.
#pragma once

// A probability distribution: density (for lattice distributions the point probability),
// cumulative probability, quantiles, random draws, summary values and the support's points.
// Only vl_LDistribution<double> exists. Distributions are small value objects built on the
// stack from parameters the caller has checked, used and dropped; they own nothing, are never
// streamed, and nothing in them throws: undefined values are the plain quiet NaN, unbounded
// ones ±∞. Random draws take their uniform numbers from the shared vl_CRandomGenerator, so
// the main thread only calls them; everything else is a pure computation.
//
// Probabilities handed to the quantile operations may be anything: values at or outside 0
// and 1 follow each operation's guards, and a NaN passes through them to come back as NaN.
template <typename T>
class vl_LDistribution {
public:
    virtual ~vl_LDistribution() = default;

    virtual bool IsNumeric() const = 0;
    virtual bool HasUniqueMode() const = 0;
    virtual bool IsContinuous() const = 0;
    // P(X = lower bound) for a lattice, 0 for a continuous distribution.
    virtual T CumulativeAtLowerBound() const = 0;
    // P(X < upper bound) for a lattice, 1 for a continuous distribution.
    virtual T CumulativeBelowUpperBound() const = 0;
    virtual T GetLowerBound() const = 0;
    virtual T GetUpperBound() const = 0;
    // lower <= x <= upper.
    virtual bool IsInRange(T x) const = 0;
    // IsInRange and, for a lattice, x is one of its points.
    virtual bool IsInSupport(T x) const = 0;

    // The support point below x, at or below x, at or above x, above x, and nearest to x;
    // beyond the ends they give the bounds or ±∞ as each distribution family defines.
    virtual T PreviousPoint(T x) const = 0;
    virtual T FloorPoint(T x) const = 0;
    virtual T CeilingPoint(T x) const = 0;
    virtual T NextPoint(T x) const = 0;
    virtual T NearestPoint(T x) const = 0;

    // Quantile variants: the greatest point whose cumulative probability does not exceed p;
    // the least point whose cumulative probability exceeds p; the least x with P(X < x) >= p;
    // the same from a value already in the support; and the support point nearest Quantile.
    virtual T QuantileBelow(T p) const = 0;
    virtual T QuantileAbove(T p) const = 0;
    virtual T QuantileAfter(T p) const = 0;
    virtual T QuantileAfterOrNext(T v) const = 0;
    virtual T NearestQuantilePoint(T p) const = 0;
    // Whether x is a p-quantile: P(X < x) <= p <= P(X <= x), within the support.
    virtual bool IsQuantile(T x, T p) const = 0;

    virtual T GetMean() const = 0;
    virtual T GetMedian() const { return Quantile(T(0.5)); }
    virtual T GetMode() const = 0;
    virtual T GetStdDev() const = 0;
    virtual T GetInterquartileRange() const { return Quantile(T(0.75)) - Quantile(T(0.25)); }
    // The distance between neighbouring points; 0 for a continuous distribution.
    virtual T GetLatticeStep() const { return T(0); }

    virtual T Density(T x) const = 0;
    // P(X <= x).
    virtual T Cumulative(T x) const = 0;
    virtual T Quantile(T p) const = 0;
    // One value drawn from the distribution; advances the shared generator.
    virtual T RandomDraw() const = 0;

    virtual void Shift(T dx) = 0;
    // Stretches the distribution by factor about the value about.
    virtual void Rescale(T factor, T about) = 0;
    // Rescale about the family's anchor (a bound, the mean, the median or the mode).
    virtual void RescaleAboutAnchor(T factor) = 0;
    // The quantile before any rounding to support points.
    virtual T RawQuantile(T p) const = 0;
    virtual void SetLocation(T x) = 0;
    virtual void SetScale(T s) = 0;

protected:
    vl_LDistribution() = default;
    vl_LDistribution(const vl_LDistribution&) = default;
    vl_LDistribution& operator=(const vl_LDistribution&) = default;
};

// The shared state of the numeric distributions: a location (a continuous distribution's
// lower end or centre, a lattice's first point) and a scale (a continuous scale factor, a
// lattice's step).
class vl_CNumericDistribution : public vl_LDistribution<double> {
public:
    bool IsNumeric() const override { return true; }
    bool IsInRange(double x) const override { return GetLowerBound() <= x && x <= GetUpperBound(); }
    // Quantile(u) of one uniform number u in [0, 1) from the shared generator.
    double RandomDraw() const override;
    void Shift(double dx) override { mLocation += dx; }
    void Rescale(double factor, double about) override;
    double RawQuantile(double p) const override { return Quantile(p); }
    void SetLocation(double x) override { mLocation = x; }
    void SetScale(double s) override { mScale = s; }

    double GetLocation() const { return mLocation; }
    double GetScale() const { return mScale; }

protected:
    vl_CNumericDistribution(double location, double scale) : mLocation(location), mScale(scale) {}

    double mLocation;
    double mScale;
};

// vl_CContinuousDistribution: the base of the continuous distributions and its eight
// families (beta, Cauchy, exponential, F, gamma, normal, Student's t, uniform).
#pragma once

#include "vl_LDistribution.h"

#include <cstddef>

// A distribution with a density on an interval: every real number of the support is a
// point. The base supplies the point operations and the quantile variants; each family its
// bounds, density, cumulative probability, quantile and summary values. x is standardised as
// z = (x − location) / scale. The constructors do not check their arguments: callers pass
// positive shapes, degrees of freedom and scales, and min < max.
class vl_CContinuousDistribution : public vl_CNumericDistribution {
public:
    bool IsContinuous() const override { return true; }
    double CumulativeAtLowerBound() const override { return 0; }
    double CumulativeBelowUpperBound() const override { return 1; }
    bool IsInSupport(double x) const override { return IsInRange(x); }

    double PreviousPoint(double x) const override;
    double FloorPoint(double x) const override;
    double CeilingPoint(double x) const override;
    double NextPoint(double x) const override;
    double NearestPoint(double x) const override;

    double QuantileBelow(double p) const override;
    double QuantileAbove(double p) const override;
    double QuantileAfter(double p) const override;
    double QuantileAfterOrNext(double p) const override;
    double NearestQuantilePoint(double p) const override;
    // True inside the support when F(x − 0.001·|x|) <= p <= F(x) (a band of 0.1 % below x;
    // at x = 0 the band is 0.001 scale wide).
    bool IsQuantile(double x, double p) const override;

protected:
    using vl_CNumericDistribution::vl_CNumericDistribution;
    // The standardised value z.
    double Standardize(double x) const { return (x - mLocation) / mScale; }
};

// Beta with shapes P and Q on [min, max].
class vl_CBetaDistribution final : public vl_CContinuousDistribution {
public:
    vl_CBetaDistribution(double shapeP, double shapeQ, double min, double max)
        : vl_CContinuousDistribution(min, max - min), mShapeP(shapeP), mShapeQ(shapeQ) {}
    bool HasUniqueMode() const override { return mShapeP > 1 && mShapeQ > 1; }
    double GetLowerBound() const override { return mLocation; }
    double GetUpperBound() const override { return mLocation + mScale; }
    double GetMean() const override;
    double GetMode() const override;
    double GetStdDev() const override;
    // The density is unbounded at an end whose shape is below 1.
    double Density(double x) const override;
    double Cumulative(double x) const override;
    double Quantile(double p) const override;
    void RescaleAboutAnchor(double factor) override { Rescale(factor, GetLowerBound()); }

private:
    double mShapeP;
    double mShapeQ;
};

// Cauchy with a location (its median and mode) and a scale.
class vl_CCauchyDistribution final : public vl_CContinuousDistribution {
public:
    vl_CCauchyDistribution(double location, double scale) : vl_CContinuousDistribution(location, scale) {}
    bool HasUniqueMode() const override { return true; }
    double GetLowerBound() const override;
    double GetUpperBound() const override;
    // NaN: the Cauchy distribution has no mean.
    double GetMean() const override;
    double GetMedian() const override { return mLocation; }
    double GetMode() const override { return mLocation; }
    // +∞.
    double GetStdDev() const override;
    double GetInterquartileRange() const override { return 2 * mScale; }
    double Density(double x) const override;
    double Cumulative(double x) const override;
    double Quantile(double p) const override;
    void RescaleAboutAnchor(double factor) override { Rescale(factor, GetMode()); }
};

// Exponential with a scale (its mean above the minimum) from a minimum.
class vl_CExponentialDistribution final : public vl_CContinuousDistribution {
public:
    vl_CExponentialDistribution(double scale, double minimum) : vl_CContinuousDistribution(minimum, scale) {}
    bool HasUniqueMode() const override { return false; }
    double GetLowerBound() const override { return mLocation; }
    double GetUpperBound() const override;
    double GetMean() const override { return mLocation + mScale; }
    double GetMode() const override;
    double GetStdDev() const override { return mScale; }
    // 1/scale at the minimum, 0 below it.
    double Density(double x) const override;
    double Cumulative(double x) const override;
    // location − scale·ln(1 − p), so that a random draw, Quantile(u) with u < 1, is always
    // finite.
    double Quantile(double p) const override;
    void RescaleAboutAnchor(double factor) override { Rescale(factor, GetLowerBound()); }
};

// F with d1 and d2 degrees of freedom (any positive real numbers, used as they are), a
// scale and a minimum.
class vl_CFDistribution final : public vl_CContinuousDistribution {
public:
    vl_CFDistribution(double d1, double d2, double scale, double minimum)
        : vl_CContinuousDistribution(minimum, scale), mD1(d1), mD2(d2) {}
    bool HasUniqueMode() const override { return mD1 > 2; }
    double GetLowerBound() const override { return mLocation; }
    double GetUpperBound() const override;
    double GetMean() const override;
    double GetMode() const override;
    double GetStdDev() const override;
    double Density(double x) const override;
    double Cumulative(double x) const override;
    double Quantile(double p) const override;
    void RescaleAboutAnchor(double factor) override { Rescale(factor, GetLowerBound()); }

private:
    double mD1;
    double mD2;
};

// Gamma with shape k, a scale and a minimum; also the chi-square family (shape df/2,
// scale 2·scale).
class vl_CGammaDistribution final : public vl_CContinuousDistribution {
public:
    vl_CGammaDistribution(double shape, double scale, double minimum)
        : vl_CContinuousDistribution(minimum, scale), mShape(shape) {}
    bool HasUniqueMode() const override { return mShape > 1; }
    double GetLowerBound() const override { return mLocation; }
    double GetUpperBound() const override;
    double GetMean() const override { return mLocation + mScale * mShape; }
    double GetMode() const override;
    double GetStdDev() const override;
    // At the minimum: +∞ for k < 1, 1/scale for k = 1, 0 for k > 1.
    double Density(double x) const override;
    double Cumulative(double x) const override;
    double Quantile(double p) const override;
    void RescaleAboutAnchor(double factor) override { Rescale(factor, GetLowerBound()); }

private:
    double mShape;
};

// Normal with a mean and a standard deviation.
class vl_CNormalDistribution final : public vl_CContinuousDistribution {
public:
    vl_CNormalDistribution(double mean, double sd) : vl_CContinuousDistribution(mean, sd) {}
    bool HasUniqueMode() const override { return true; }
    double GetLowerBound() const override;
    double GetUpperBound() const override;
    double GetMean() const override { return mLocation; }
    double GetMedian() const override { return mLocation; }
    double GetMode() const override { return mLocation; }
    double GetStdDev() const override { return mScale; }
    double Density(double x) const override;
    double Cumulative(double x) const override;
    // Cumulative of count values, each with the bits Cumulative gives it; results may be x
    // itself.
    void Cumulatives(const double* x, double* results, size_t count) const;
    double Quantile(double p) const override;
    // mean + sd·z in double precision, z from the shared generator's normal deviates.
    double RandomDraw() const override;
    void RescaleAboutAnchor(double factor) override { Rescale(factor, GetMean()); }
};

// Student's t with ν degrees of freedom (any positive real number), a centre and a scale.
class vl_CTDistribution final : public vl_CContinuousDistribution {
public:
    vl_CTDistribution(double df, double centre, double scale) : vl_CContinuousDistribution(centre, scale), mDf(df) {}
    bool HasUniqueMode() const override { return true; }
    double GetLowerBound() const override;
    double GetUpperBound() const override;
    // NaN for ν <= 1.
    double GetMean() const override;
    double GetMedian() const override { return mLocation; }
    double GetMode() const override { return mLocation; }
    // +∞ for ν <= 2.
    double GetStdDev() const override;
    double Density(double x) const override;
    // Clamped to [0, 1].
    double Cumulative(double x) const override;
    double Quantile(double p) const override;
    void RescaleAboutAnchor(double factor) override { Rescale(factor, GetMedian()); }

private:
    double mDf;
};

// Uniform on [min, max].
class vl_CUniformDistribution final : public vl_CContinuousDistribution {
public:
    vl_CUniformDistribution(double min, double max) : vl_CContinuousDistribution(min, max - min) {}
    bool HasUniqueMode() const override { return false; }
    double GetLowerBound() const override { return mLocation; }
    double GetUpperBound() const override { return mLocation + mScale; }
    double GetMean() const override { return mLocation + mScale / 2; }
    double GetMedian() const override { return GetMean(); }
    double GetMode() const override;
    double GetStdDev() const override { return mScale / 3.4641016151377544; }
    // 1/(max − min) on the closed interval, 0 outside.
    double Density(double x) const override;
    double Cumulative(double x) const override;
    double Quantile(double p) const override;
    void RescaleAboutAnchor(double factor) override { Rescale(factor, GetMean()); }
};

// vl_SUnivariateStats: the running sums that the statistics functions and the analysis
// engines share, the bivariate sums built on them, and the percentile position rule.
#pragma once

#include <cstdint>
#include <span>

// Count, sum and sum of squared deviations (SS) of a set of numbers, with their minimum and
// maximum. SS is the missing number until set, and is set only for a positive count.
// The getters are plain divisions without guard: a count of 0 gives NaN everywhere, a
// count of 1 makes the sample forms 0/0.
struct vl_SUnivariateStats {
    int32_t mCount = 0;
    double mSum = 0.0;
    double mSumSquaredDeviations;
    double mMinimum;
    double mMaximum;

    vl_SUnivariateStats();
    // Sets count and sum; SS becomes the missing number.
    void InitCountSum(int32_t count, double sum);
    // Sets count and sum and SS = sumOfSquares - sum^2 / count (the one-pass form, for
    // callers that kept only running sums); SS is missing for a count of 0 or less.
    // Minimum and maximum are left as they are.
    void InitFromSums(int32_t count, double sum, double sumOfSquares);
    // Adds to count and sum; SS is left as it is.
    void AddCountSum(int32_t count, double sum);
    // Stores SS only when the count is above 0.
    void SetSumSquaredDeviations(double value);
    void SetRange(double minimum, double maximum)
    {
        mMinimum = minimum;
        mMaximum = maximum;
    }
    // Neither minimum nor maximum is NaN.
    bool HasRange() const;

    double GetMean() const { return mSum / static_cast<double>(mCount); }
    double GetPopulationVariance() const { return mSumSquaredDeviations / static_cast<double>(mCount); }
    double GetSampleVariance() const { return mSumSquaredDeviations / (static_cast<double>(mCount) - 1.0); }
    double GetPopulationStdDev() const;
    double GetSampleStdDev() const;
    // sqrt(SS / (n - 1)) / sqrt(n).
    double GetStandardError() const;
};

// The sum of squared deviations of the values from mean in the corrected two-pass form:
// sum of d^2 minus (sum of d)^2 / n with d = x - mean, summed in the order of the values;
// 0 for no values.
double SumSquaredDeviations(std::span<const double> values, double mean);

// Fills count, sum and SS from the values (none: count 0, sum 0, SS missing). SS uses the
// corrected two-pass form, sum of d^2 minus (sum of d)^2 / n with d = x - mean, whose second
// term removes the rounding left in the mean, so that data with a large mean and a small
// spread keeps its digits. Minimum and maximum are left as they are.
void ComputeStatsOfValues(std::span<const double> values, vl_SUnivariateStats& stats);

// The sums of pairs (x, y): the univariate sums of each and the sum of cross-products of
// deviations Sxy (NaN until set).
struct vl_SBivariateStats {
    vl_SUnivariateStats mX;
    vl_SUnivariateStats mY;
    double mSumCrossProducts;

    vl_SBivariateStats();
    // Stores Sxy when the x count is positive, else NaN.
    void SetSumCrossProducts(double value);

    // r = sqrt(Sxy^2 / (SSx SSy)), negative when Sxy is; formed as (Sxy / SSx)(Sxy / SSy)
    // so that large sums do not overflow. A NaN Sxy gives NaN.
    double GetCorrelation() const;
    // b = Sxy / SSx.
    double GetSlope() const;
    // a = mean y - mean x * b; each mean is NaN for a count of 0.
    double GetIntercept() const;
    double GetSampleCovariance() const { return mSumCrossProducts / (static_cast<double>(mX.mCount) - 1.0); }
    double GetPopulationCovariance() const { return mSumCrossProducts / static_cast<double>(mX.mCount); }
    // SSy - b Sxy from the centred sums, 0 when not above 0 (NaN stays NaN). Expanding it
    // over raw sums and means, as (sum y - b sum x) mean y + SSy - a sum y - Sxy b, loses
    // every digit once the means are large against the spread.
    double GetResidualSumSquares() const;
    // r^2 = Sxy^2 / (SSx SSy), formed as GetCorrelation forms it.
    double GetRSquared() const;
    // GetSlope and GetIntercept together.
    void GetLeastSquaresLine(double& slope, double& intercept) const;
    // The slope of the line through the origin, sum of xy over sum of x^2, rebuilt from the
    // centred sums: (Sxy + mean x sum y) / (SSx + mean x sum x); mean x is NaN for no pairs.
    double GetSlopeThroughOrigin() const;
};

// Fills both univariate sums with ComputeStatsOfValues and Sxy = sum of (x - mean x)(y - mean y)
// over the pairs (NaN for no pairs). x and y have the same length.
void ComputeBivariateStats(std::span<const double> x, std::span<const double> y, vl_SBivariateStats& stats);

// The position of a fraction among n sorted values (counted from 1), as the percentile
// functions and the analysis engines find it: p <= 0 gives 1, p >= 1 gives n; otherwise
// x = p n + 0.5, kept when its fractional part is exactly 0.5 (the mean of two neighbouring
// order statistics) and else rounded to the nearest integer. This is R's quantile type 2.
// Positions are kept within 1 ... n also where p n is too small to move x off 0.5.
struct vl_SPercentilePosition {
    explicit vl_SPercentilePosition(int32_t count) : mCount(count) {}
    double GetPosition(double fraction) const;
    // The plotting proportion of the value of rank r (from 1): (r - 0.5) / n.
    double GetProportion(int32_t rank) const { return (rank - 0.5) / static_cast<double>(mCount); }

    int32_t mCount;
};

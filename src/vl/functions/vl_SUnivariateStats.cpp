/*
 * Turns runs of numbers into count, sum and centred sums, from which means, variances, correlation
 * and least-squares lines follow by plain division. The Compute functions work in two passes: the
 * first stores count and sum, and the second takes deviations from the mean those give. Count and
 * sum therefore have to be set before the squared deviations or cross products, whose setters look
 * at the count. Undefined results travel on as NaN or the missing number instead of being
 * reported. The percentile position rule at the end stands apart and uses only a count.
 */
#include "vl_SUnivariateStats.h"

#include "vl_EngineConstants.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

vl_SUnivariateStats::vl_SUnivariateStats() : mSumSquaredDeviations(kMissingReal), mMinimum(kNaN), mMaximum(kNaN) {}

void vl_SUnivariateStats::InitCountSum(int32_t count, double sum)
{
    mCount = count;
    mSum = sum;
    // Squared deviations left from an earlier set would not belong to the new count, so they are
    // dropped until set again.
    mSumSquaredDeviations = kMissingReal;
}

void vl_SUnivariateStats::SetSumSquaredDeviations(double value)
{
    if (mCount > 0)
        mSumSquaredDeviations = value;
}

void vl_SUnivariateStats::InitFromSums(int32_t count, double sum, double sumOfSquares)
{
    mCount = count;
    mSum = sum;
    // For 1, 2, 3 the sums are 6 and 14, giving 14 - 36 / 3 = 2. With a large mean the two terms
    // nearly cancel and digits are lost, which the two-pass form avoids.
    mSumSquaredDeviations = count > 0 ? sumOfSquares - sum * sum / static_cast<double>(count) : kMissingReal;
}

void vl_SUnivariateStats::AddCountSum(int32_t count, double sum)
{
    mCount += count;
    // The squared deviations still describe the earlier count, so a caller that needs a variance
    // has to set them again afterwards.
    mSum += sum;
}

bool vl_SUnivariateStats::HasRange() const
{
    return !std::isnan(mMinimum) && !std::isnan(mMaximum);
}

double vl_SUnivariateStats::GetPopulationStdDev() const
{
    return std::sqrt(GetPopulationVariance());
}

double vl_SUnivariateStats::GetSampleStdDev() const
{
    return std::sqrt(GetSampleVariance());
}

double vl_SUnivariateStats::GetStandardError() const
{
    return GetSampleStdDev() / std::sqrt(static_cast<double>(mCount));
}

double SumSquaredDeviations(std::span<const double> values, double mean)
{
    if (values.empty())
        return 0.0;
    double squares = 0.0;
    double deviations = 0.0;
    for (const double x : values) {
        const double d = x - mean;
        squares += d * d;
        deviations += d;
    }
    // With 1, 2, 4 and a mean rounded to 2.3, the squares sum to 4.67 and the deviations to 0.1;
    // 4.67 - 0.01 / 3 = 4.6667 is the value the exact mean 7/3 would give.
    return squares - deviations * deviations / static_cast<double>(values.size());
}

void ComputeStatsOfValues(std::span<const double> values, vl_SUnivariateStats& stats)
{
    double sum = 0.0;
    for (const double x : values)
        sum += x;
    // Has to come first: GetMean below divides these two numbers, and SetSumSquaredDeviations
    // ignores its value while the count is 0.
    stats.InitCountSum(static_cast<int32_t>(values.size()), sum);
    if (values.empty())
        return;
    stats.SetSumSquaredDeviations(SumSquaredDeviations(values, stats.GetMean()));
}

vl_SBivariateStats::vl_SBivariateStats() : mSumCrossProducts(kNaN) {}

void vl_SBivariateStats::SetSumCrossProducts(double value)
{
    mSumCrossProducts = mX.mCount > 0 ? value : kNaN;
}

double vl_SBivariateStats::GetCorrelation() const
{
    const double sxy = mSumCrossProducts;
    // Sxy enters twice, so its sign is lost in the product and put back on the next line. If Sxy
    // and a sum of squared deviations are both 0, as for a column of zeros, 0 / 0 makes the result
    // NaN.
    const double r = std::sqrt((sxy / mX.mSumSquaredDeviations) * (sxy / mY.mSumSquaredDeviations));
    return sxy < 0 ? -r : r;
}

double vl_SBivariateStats::GetSlope() const
{
    return mSumCrossProducts / mX.mSumSquaredDeviations;
}

double vl_SBivariateStats::GetIntercept() const
{
    const double meanX = mX.mCount > 0 ? mX.GetMean() : kNaN;
    const double meanY = mY.mCount > 0 ? mY.GetMean() : kNaN;
    return meanY - meanX * GetSlope();
}

double vl_SBivariateStats::GetResidualSumSquares() const
{
    const double sse = mY.mSumSquaredDeviations - GetSlope() * mSumCrossProducts;
    // For points on a line, rounding can leave a tiny negative difference, which becomes 0. NaN
    // fails the comparison with 0 and needs its own test to stay NaN.
    return sse > 0 || std::isnan(sse) ? sse : 0.0;
}

double vl_SBivariateStats::GetRSquared() const
{
    const double sxy = mSumCrossProducts;
    return (sxy / mX.mSumSquaredDeviations) * (sxy / mY.mSumSquaredDeviations);
}

void vl_SBivariateStats::GetLeastSquaresLine(double& slope, double& intercept) const
{
    slope = GetSlope();
    intercept = GetIntercept();
}

double vl_SBivariateStats::GetSlopeThroughOrigin() const
{
    const double meanX = mX.mCount > 0 ? mX.GetMean() : kNaN;
    // For (1, 2) and (2, 4): Sxy = 1, SSx = 0.5 and mean x = 1.5, so (1 + 1.5 * 6) / (0.5 + 1.5 *
    // 3) = 10 / 5 = 2.
    return (mSumCrossProducts + meanX * mY.mSum) / (mX.mSumSquaredDeviations + meanX * mX.mSum);
}

void ComputeBivariateStats(std::span<const double> x, std::span<const double> y, vl_SBivariateStats& stats)
{
    if (x.size() == y.size()) {
        // The univariate statistics of both and the cross products, in two passes over the
        // pairs: every sum is taken over the same terms in the same order as the passes of
        // ComputeStatsOfValues and SumSquaredDeviations take it, so the results are the same.
        const size_t n = x.size();
        double sumX = 0.0;
        double sumY = 0.0;
        for (size_t k = 0; k < n; ++k) {
            sumX += x[k];
            sumY += y[k];
        }
        stats.mX.InitCountSum(static_cast<int32_t>(n), sumX);
        stats.mY.InitCountSum(static_cast<int32_t>(n), sumY);
        // Returning here keeps the divisions by the count below from running with 0; both squared
        // deviations stay missing from InitCountSum.
        if (n == 0) {
            stats.SetSumCrossProducts(kNaN);
            return;
        }
        const double meanX = stats.mX.GetMean();
        const double meanY = stats.mY.GetMean();
        double squaresX = 0.0;
        double deviationsX = 0.0;
        double squaresY = 0.0;
        double deviationsY = 0.0;
        double sxy = 0.0;
        for (size_t k = 0; k < n; ++k) {
            const double dx = x[k] - meanX;
            const double dy = y[k] - meanY;
            squaresX += dx * dx;
            deviationsX += dx;
            squaresY += dy * dy;
            deviationsY += dy;
            sxy += dx * dy;
        }
        const double count = static_cast<double>(n);
        stats.mX.SetSumSquaredDeviations(squaresX - deviationsX * deviationsX / count);
        stats.mY.SetSumSquaredDeviations(squaresY - deviationsY * deviationsY / count);
        stats.SetSumCrossProducts(sxy);
        return;
    }
    ComputeStatsOfValues(x, stats.mX);
    ComputeStatsOfValues(y, stats.mY);
    if (x.empty()) {
        stats.SetSumCrossProducts(kNaN);
        return;
    }
    const double meanX = stats.mX.GetMean();
    const double meanY = stats.mY.GetMean();
    double sxy = 0.0;
    for (size_t k = 0; k < x.size(); ++k)
        sxy += (x[k] - meanX) * (y[k] - meanY);
    stats.SetSumCrossProducts(sxy);
}

double vl_SPercentilePosition::GetPosition(double fraction) const
{
    const double n = static_cast<double>(mCount);
    if (fraction <= 0)
        return 1.0;
    if (fraction >= 1)
        return n;
    // With n = 4, a fraction of 0.25 gives 1.5, which is kept and means halfway between the first
    // two values; 0.3 gives 1.7 and is rounded to 2.
    double x = fraction * n + 0.5;
    if (x - std::floor(x) != 0.5)
        x = std::round(x);
    // The upper limit matters when a fraction just under 1 rounds to n + 0.5. A NaN fraction
    // passes both guards above, and fmax then picks 1.0.
    return std::fmin(std::fmax(x, 1.0), n);
}

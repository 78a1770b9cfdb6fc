/*
 * Checks the continuous distributions against closed-form values and against each other.
 * Families() supplies one factory per family, and the tests that sweep over it build a fresh
 * object from each row, so a change made to one object cannot reach another test. The remaining
 * tests pin single families: point operations, quantile bands, summary values, rescaling and the
 * block form of the normal cumulative. Random draws come from a shared generator, which has to be
 * seeded before the first draw for the counts to be repeatable.
 */
#include "vl_CContinuousDistribution.h"

#include "vl_CRandomGenerator.h"
#include "vl_DistributionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A factory rather than an object, since the distributions are reached through their base class
// and each test wants its own. The bounds are compared exactly, infinities included.
struct SFamilyRow {
    const char* name;
    std::function<std::unique_ptr<vl_CContinuousDistribution>()> make;
    double lo;
    double hi;
};

// One distribution of each family, with its bounds.
std::vector<SFamilyRow> Families()
{
    // The beta and uniform rows end with their two bounds. Exponential takes scale then minimum,
    // gamma takes shape, scale, minimum, and t takes degrees of freedom, centre, scale. Minimums
    // other than 0 and fractional shapes keep a dropped offset or an integer-only path from
    // passing unnoticed.
    return {
        {"beta", [] { return std::make_unique<vl_CBetaDistribution>(2, 3, 10, 12); }, 10, 12},
        {"cauchy", [] { return std::make_unique<vl_CCauchyDistribution>(1, 2); }, -kInf, kInf},
        {"exponential", [] { return std::make_unique<vl_CExponentialDistribution>(2, 1); }, 1, kInf},
        {"F", [] { return std::make_unique<vl_CFDistribution>(2.7, 5.9, 1, 0); }, 0, kInf},
        {"gamma", [] { return std::make_unique<vl_CGammaDistribution>(2.5, 3, 1); }, 1, kInf},
        {"normal", [] { return std::make_unique<vl_CNormalDistribution>(100, 20); }, -kInf, kInf},
        {"t", [] { return std::make_unique<vl_CTDistribution>(2.5, 3, 2); }, -kInf, kInf},
        {"uniform", [] { return std::make_unique<vl_CUniformDistribution>(-3, 7.5); }, -3, 7.5},
    };
}

// Every family: the quantile at 0 and 1 is the bound, the cumulative probability at the
// bounds is 0 and 1, Cumulative inverts Quantile, and the guards of the quantile variants.
TEST(VlContinuousDistribution, BoundsGuardsAndInverses)
{
    for (const SFamilyRow& row : Families()) {
        SCOPED_TRACE(row.name);
        const auto d = row.make();
        EXPECT_EQ(d->GetLowerBound(), row.lo);
        EXPECT_EQ(d->GetUpperBound(), row.hi);
        // Exact comparison also works for the unbounded families, because equal infinities compare
        // equal.
        EXPECT_EQ(d->Quantile(0), row.lo);
        EXPECT_EQ(d->Quantile(1), row.hi);
        EXPECT_EQ(d->Cumulative(row.lo), 0);
        EXPECT_EQ(d->Cumulative(row.hi), 1);
        for (const double p : {1e-9, 0.1, 0.5, 0.77, 0.999}) {
            const double x = d->Quantile(p);
            // The tolerance is relative to p down to 1e-3 and absolute below that: 5e-14 at p =
            // 0.5, but 1e-16 at p = 1e-9.
            EXPECT_NEAR(d->Cumulative(x), p, 1e-13 * std::max(p, 1e-3)) << p;
        }
        // NaN equals nothing, itself included, so it has to be tested with isnan.
        EXPECT_TRUE(std::isnan(d->Quantile(std::nan(""))));
        // The variants differ at the ends. At 0, QuantileBelow answers minus infinity even for a
        // family with a finite minimum, while QuantileAbove answers the minimum; for the uniform
        // row that is -inf against -3.
        EXPECT_EQ(d->QuantileBelow(0), -kInf);
        EXPECT_EQ(d->QuantileAbove(0), row.lo);
        EXPECT_EQ(d->NearestQuantilePoint(0), row.lo);
        EXPECT_EQ(d->QuantileAbove(1), row.hi);
        // A probability outside 0 to 1 is not an error for these variants: above 1 gives plus
        // infinity, below 0 minus infinity.
        EXPECT_EQ(d->QuantileAbove(1.5), kInf);
        EXPECT_EQ(d->QuantileAfter(-0.5), -kInf);
        EXPECT_EQ(d->QuantileAfterOrNext(1), kInf);
        // A step of 0 marks a distribution without a lattice.
        EXPECT_EQ(d->GetLatticeStep(), 0);
        EXPECT_TRUE(d->IsContinuous());
        EXPECT_TRUE(d->IsNumeric());
    }
}

TEST(VlContinuousDistribution, PointOperationsClampToTheSupport)
{
    // Without a lattice a point inside the support is its own neighbour, so PreviousPoint(4) and
    // NextPoint(4) are both 4. PreviousPoint and NextPoint clamp a value from beyond the support
    // to the near bound, whereas FloorPoint(12) and CeilingPoint(-1) hand the value back
    // unclamped. An infinity means that there is no point in that direction, as for PreviousPoint
    // at the lower bound itself.
    const vl_CUniformDistribution d(0, 10);
    EXPECT_EQ(d.PreviousPoint(12), 10);
    EXPECT_EQ(d.PreviousPoint(4), 4);
    EXPECT_EQ(d.PreviousPoint(0), -kInf);
    EXPECT_EQ(d.FloorPoint(-1), -kInf);
    EXPECT_EQ(d.FloorPoint(12), 12);
    EXPECT_EQ(d.CeilingPoint(12), kInf);
    EXPECT_EQ(d.CeilingPoint(-1), -1);
    EXPECT_EQ(d.NextPoint(-1), 0);
    EXPECT_EQ(d.NextPoint(4), 4);
    EXPECT_EQ(d.NextPoint(10), kInf);
    EXPECT_EQ(d.NearestPoint(-1), 0);
    EXPECT_EQ(d.NearestPoint(4), 4);
    EXPECT_EQ(d.NearestPoint(11), 10);
    EXPECT_TRUE(d.IsInSupport(10));
    EXPECT_FALSE(d.IsInSupport(10.5));
}

TEST(VlContinuousDistribution, IsQuantileAcceptsABandJustBelowTheValue)
{
    const vl_CNormalDistribution d(0, 1);
    // x is about 0.8416. The band reaches at least down to 0.9995 * x, whose probability is about
    // 0.7999, so that one is accepted; 0.81 lies above the band and 0.7 far below it.
    const double x = d.Quantile(0.8);
    EXPECT_TRUE(d.IsQuantile(x, 0.8));
    EXPECT_TRUE(d.IsQuantile(x, d.Cumulative(0.9995 * x)));
    EXPECT_FALSE(d.IsQuantile(x, 0.81));
    EXPECT_FALSE(d.IsQuantile(x, 0.7));
    // At and below 0 the band still lies below x.
    EXPECT_TRUE(d.IsQuantile(0, 0.5));
    // x is negative here, about -0.84, where multiplying by 0.9995 would move towards 0 and so
    // above x. The band cannot be formed by that product alone.
    EXPECT_TRUE(d.IsQuantile(d.Quantile(0.2), 0.2));
    // An infinite point is the quantile of its own end: minus infinity goes with 0 and plus
    // infinity with 1, while a finite point such as 1 is refused for probability 0.
    EXPECT_TRUE(d.IsQuantile(-kInf, 0));
    EXPECT_FALSE(d.IsQuantile(1, 0));
    EXPECT_TRUE(d.IsQuantile(kInf, 1));
}

// Summary values, their undefined cases (NaN) and the densities at the edges of the support.
TEST(VlContinuousDistribution, SummaryValuesAndDensityEdges)
{
    const double nan = std::nan("");
    // Expected values follow from the parameters. Beta(2, 3) on 10 to 12 has mean 10 + 2 * 2/5 =
    // 10.8 and mode 10 + 2 * 1/3. F(4, 10) has mean 10/8 and mode (2/4) * (10/12). Gamma(2.5, 3,
    // 1) has mean 2.5 * 3 + 1 = 8.5 and mode 1.5 * 3 + 1 = 5.5. A mode is NaN where the density
    // has no interior peak, even if it is highest at the minimum, as for the exponential. The
    // density at a finite bound counts as inside the support.
    const std::vector<vl_DistributionTest::SValueRow> rows = {
        {"beta mean", [] { return vl_CBetaDistribution(2, 3, 10, 12).GetMean(); }, 10.8},
        {"beta mode", [] { return vl_CBetaDistribution(2, 3, 10, 12).GetMode(); }, 10 + 2.0 / 3},
        {"beta mode with P = 1", [] { return vl_CBetaDistribution(1, 3, 0, 1).GetMode(); }, nan},
        {"beta sd", [] { return vl_CBetaDistribution(2, 3, 0, 1).GetStdDev(); }, 0.2},
        {"cauchy mean", [] { return vl_CCauchyDistribution(1, 2).GetMean(); }, nan},
        {"cauchy sd", [] { return vl_CCauchyDistribution(1, 2).GetStdDev(); }, kInf},
        {"cauchy iqr", [] { return vl_CCauchyDistribution(1, 2).GetInterquartileRange(); }, 4},
        {"cauchy median", [] { return vl_CCauchyDistribution(1, 2).GetMedian(); }, 1},
        {"exponential mean", [] { return vl_CExponentialDistribution(2, 1).GetMean(); }, 3},
        {"exponential mode", [] { return vl_CExponentialDistribution(2, 1).GetMode(); }, nan},
        {"exponential density at min", [] { return vl_CExponentialDistribution(2, 1).Density(1); }, 0.5},
        {"exponential density below min", [] { return vl_CExponentialDistribution(2, 1).Density(0.999); }, 0},
        {"exponential median", [] { return vl_CExponentialDistribution(2, 0).GetMedian(); }, 2 * std::log(2.0)},
        {"F mean", [] { return vl_CFDistribution(4, 10, 1, 0).GetMean(); }, 1.25},
        {"F mean d2 <= 2", [] { return vl_CFDistribution(4, 2, 1, 0).GetMean(); }, nan},
        {"F mode", [] { return vl_CFDistribution(4, 10, 1, 0).GetMode(); }, 0.5 / 1.2},
        {"F mode d1 <= 2", [] { return vl_CFDistribution(2, 10, 1, 0).GetMode(); }, nan},
        {"F sd d2 <= 4", [] { return vl_CFDistribution(4, 4, 1, 0).GetStdDev(); }, nan},
        {"F density at 0, d1 = 2", [] { return vl_CFDistribution(2, 5, 1, 0).Density(0); }, 1},
        {"F density at 0, d1 < 2", [] { return vl_CFDistribution(1.5, 5, 1, 0).Density(0); }, kInf},
        {"gamma mean", [] { return vl_CGammaDistribution(2.5, 3, 1).GetMean(); }, 8.5},
        {"gamma mode", [] { return vl_CGammaDistribution(2.5, 3, 1).GetMode(); }, 5.5},
        {"gamma mode k <= 1", [] { return vl_CGammaDistribution(1, 3, 1).GetMode(); }, nan},
        {"gamma sd", [] { return vl_CGammaDistribution(4, 3, 1).GetStdDev(); }, 6},
        {"gamma density k = 1 at min", [] { return vl_CGammaDistribution(1, 4, 2).Density(2); }, 0.25},
        {"gamma density k = 0.5 at min", [] { return vl_CGammaDistribution(0.5, 4, 2).Density(2); }, kInf},
        {"gamma density below min", [] { return vl_CGammaDistribution(2, 4, 2).Density(1); }, 0},
        {"normal sd", [] { return vl_CNormalDistribution(1, 2).GetStdDev(); }, 2},
        {"t mean df 1", [] { return vl_CTDistribution(1, 3, 2).GetMean(); }, nan},
        {"t sd df 2", [] { return vl_CTDistribution(2, 3, 2).GetStdDev(); }, kInf},
        {"t sd df 4", [] { return vl_CTDistribution(4, 3, 2).GetStdDev(); }, 2 * std::sqrt(2.0)},
        {"t quantile 0.5, df 2.5", [] { return vl_CTDistribution(2.5, 3, 2).Quantile(0.5); }, 3},
        {"t cumulative at centre, df 2.5", [] { return vl_CTDistribution(2.5, 3, 2).Cumulative(3); }, 0.5},
        {"t quantile 0.5, df 3", [] { return vl_CTDistribution(3, 3, 2).Quantile(0.5); }, 3},
        {"t cumulative at centre, df 3", [] { return vl_CTDistribution(3, 3, 2).Cumulative(3); }, 0.5},
        {"uniform sd", [] { return vl_CUniformDistribution(0, 1).GetStdDev(); }, 1 / std::sqrt(12.0)},
        {"uniform density at min", [] { return vl_CUniformDistribution(2, 6).Density(2); }, 0.25},
        {"uniform density at max", [] { return vl_CUniformDistribution(2, 6).Density(6); }, 0.25},
        {"uniform density outside", [] { return vl_CUniformDistribution(2, 6).Density(6.5); }, 0},
        {"uniform mode", [] { return vl_CUniformDistribution(2, 6).GetMode(); }, nan},
        {"normal iqr", [] { return vl_CNormalDistribution(0, 1).GetInterquartileRange(); }, 1.3489795003921634},
    };
    vl_DistributionTest::ExpectValues(rows, 1e-14);
    // HasUniqueMode has to agree with the mode rows above: beta with first shape 1 and gamma with
    // shape 1 answer NaN for the mode and false here.
    EXPECT_TRUE(vl_CBetaDistribution(2, 3, 0, 1).HasUniqueMode());
    EXPECT_FALSE(vl_CBetaDistribution(1, 3, 0, 1).HasUniqueMode());
    EXPECT_FALSE(vl_CGammaDistribution(1, 3, 0).HasUniqueMode());
    EXPECT_TRUE(vl_CFDistribution(3, 3, 1, 0).HasUniqueMode());
}

TEST(VlContinuousDistribution, RescaleAndShiftMoveTheDistribution)
{
    vl_CGammaDistribution d(2.5, 3, 1);
    // Rescaling by 2 multiplies location and scale alike, 1 to 2 and 3 to 6. The shift that
    // follows moves the location only.
    d.Rescale(2, 0);
    EXPECT_EQ(d.GetLocation(), 2);
    EXPECT_EQ(d.GetScale(), 6);
    d.Shift(-1);
    EXPECT_EQ(d.GetLocation(), 1);
    // The density follows the new scale (its normalisation included).
    const vl_CGammaDistribution same(2.5, 6, 1);
    // Exact equality is intended: a changed object must compute just as one constructed with the
    // final parameters. A normalising factor left over from scale 3 would make the density wrong
    // by a factor of 2.
    EXPECT_EQ(d.Density(9), same.Density(9));
    // The setters replace a parameter instead of combining with it, and they too must leave the
    // density in step.
    d.SetScale(3);
    d.SetLocation(4);
    EXPECT_EQ(d.Density(9), vl_CGammaDistribution(2.5, 3, 4).Density(9));

    vl_CNormalDistribution n(10, 2);
    // The anchor stays put while the scale is multiplied. For the normal it is the mean: 10 stays
    // and 2 becomes 6.
    n.RescaleAboutAnchor(3);
    EXPECT_EQ(n.GetMean(), 10);
    EXPECT_EQ(n.GetStdDev(), 6);
    // Neighbouring doubles near 0.066 are about 1.4e-17 apart, so this tolerance in effect asks
    // for equality.
    EXPECT_NEAR(n.Density(10), 1 / (6 * std::sqrt(2 * M_PI)), 1e-17);
    vl_CExponentialDistribution e(2, 5);
    // The exponential's anchor is its minimum: 5 stays, the scale 2 becomes 1, and the mean is
    // therefore 6.
    e.RescaleAboutAnchor(0.5);
    EXPECT_EQ(e.GetLowerBound(), 5);
    EXPECT_EQ(e.GetMean(), 6);
}

// Draws lie in the support, and their empirical median is the distribution's.
TEST(VlContinuousDistribution, RandomDrawsFollowTheDistribution)
{
    // A fixed seed makes the counts below the same on each run. The families draw in turn from one
    // generator, so reordering the rows changes their samples.
    vl_CRandomGenerator::Get().Seed(101, 202);
    for (const SFamilyRow& row : Families()) {
        SCOPED_TRACE(row.name);
        const auto d = row.make();
        // The median is used because it exists for every family, whereas the Cauchy mean is NaN.
        const double median = d->GetMedian();
        int32_t below = 0;
        const int32_t n = 4000;
        for (int32_t i = 0; i < n; ++i) {
            const double x = d->RandomDraw();
            // A NaN draw fails both comparisons and is caught here too. ASSERT ends the test at
            // the first bad draw.
            ASSERT_TRUE(x >= row.lo && x <= row.hi) << x;
            if (x < median)
                ++below;
        }
        // The count has mean 2000 and standard deviation sqrt(4000 / 4), about 32, so 150 allows
        // nearly five deviations.
        EXPECT_NEAR(below, n / 2, 150);
    }
}

// The normal cumulative of many values gives each value Cumulative's bits, standard or not,
// over blocks of odd lengths, into another array and in place.
TEST(VlContinuousDistribution, NormalCumulativesGiveEachValuesBits)
{
    const std::vector<double> values = vl_DistributionTest::NormalCumulativeRoadValues();
    // The last normal pushes standardising to its limits: for an ordinary value, (x - 1e300) /
    // 1e-300 overflows to minus infinity.
    const std::vector<vl_CNormalDistribution> normals = {{0, 1}, {170, 10}, {-3, 0.25}, {1e300, 1e-300}};
    for (const vl_CNormalDistribution& normal : normals) {
        // The lengths cover a very short block, one just under 256, one just over 512, and the
        // whole array in a single call.
        for (const size_t length : {size_t{5}, size_t{255}, size_t{513}, values.size()}) {
            SCOPED_TRACE(testing::Message() << "normal(" << normal.GetMean() << ", " << normal.GetStdDev() << "), " << length);
            std::vector<double> results(values.size());
            std::vector<double> inPlace = values;
            for (size_t start = 0; start < values.size(); start += length) {
                // The last block is cut to what remains, so short tails are exercised as well.
                const size_t n = std::min(length, values.size() - start);
                normal.Cumulatives(values.data() + start, results.data() + start, n);
                // Source and destination are the same array here, so a value must be read before
                // its result overwrites it.
                normal.Cumulatives(inPlace.data() + start, inPlace.data() + start, n);
            }
            int differing = 0;
            for (size_t i = 0; i < values.size(); ++i) {
                const double expected = normal.Cumulative(values[i]);
                // Bits are compared because == would reject matching NaNs and accept zeros of
                // opposite sign. The counter rises for every mismatching index, though only the
                // first five are reported.
                if ((!vl_DistributionTest::SameBits(results[i], expected)
                     || !vl_DistributionTest::SameBits(inPlace[i], expected))
                    && ++differing <= 5)
                    ADD_FAILURE() << "F(" << values[i] << ") = " << results[i] << " and " << inPlace[i]
                                  << " in place, not " << expected;
            }
            EXPECT_EQ(differing, 0);
        }
    }
}

} // namespace

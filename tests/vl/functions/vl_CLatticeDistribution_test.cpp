/*
 * Checks distributions whose probability sits on equally spaced points, given by an offset and a
 * step. The tests go from index to point with PointAt, on to a probability with Cumulative, and
 * back with Quantile, which answers half-way to the next point when given a cumulative value
 * exactly. The hypergeometric follows another rule past its first point and is tested apart.
 * Further tests cover rounding on inexact steps, invalid parameters, very large counts and random
 * draws, for which the shared generator is seeded first.
 */
#include "vl_CLatticeDistribution.h"

#include "vl_CRandomGenerator.h"
#include "vl_DistributionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The top index is left out because its cumulative probability is 1, and Quantile(1) answers the
// upper bound itself, not a point half a step beyond it.
struct SLatticeRow {
    const char* name;
    std::function<std::unique_ptr<vl_CLatticeDistribution>()> make;
    // Indices of points to check (all within the support, the last one below the top).
    std::vector<double> indices;
};

// One distribution of each family that keeps the half-way quantile rule, on lattices with an
// offset and a step other than 1 where the family allows it.
std::vector<SLatticeRow> HalfWayFamilies()
{
    // The four-argument binomial takes lower bound, upper bound, trials and probability, so its
    // step is the width divided by the trials: 1 on 0.3 to 10.3, 0.1 on 0 to 1. Poisson takes
    // mean, step, offset, and geometric takes probability, step, offset. The uniform lattice takes
    // its bounds and the number of points: -2 to 3 with 21 points has step 5 / 20 = 0.25.
    return {
        {"binomial 10, 0.5", [] { return std::make_unique<vl_CBinomialDistribution>(10, 0.5); }, {0, 1, 4, 5, 8, 9}},
        {"binomial on [0.3, 10.3]", [] { return std::make_unique<vl_CBinomialDistribution>(0.3, 10.3, 10, 0.3); },
         {0, 2, 3, 7, 9}},
        {"binomial on [0, 1] in tenths", [] { return std::make_unique<vl_CBinomialDistribution>(0, 1, 10, 0.5); },
         {0, 3, 6, 9}},
        {"binomial 1000, 0.3", [] { return std::make_unique<vl_CBinomialDistribution>(1000, 0.3); },
         {250, 280, 300, 301, 330}},
        {"poisson 3, step 0.5 from -1", [] { return std::make_unique<vl_CPoissonDistribution>(3, 0.5, -1); },
         {0, 1, 2, 3, 7, 12}},
        {"poisson 150", [] { return std::make_unique<vl_CPoissonDistribution>(150, 1, 0); }, {100, 149, 150, 190}},
        {"geometric 0.25 from 1", [] { return std::make_unique<vl_CGeometricDistribution>(0.25, 1, 1); },
         {0, 1, 2, 5, 20}},
        {"geometric 0.01, step 2", [] { return std::make_unique<vl_CGeometricDistribution>(0.01, 2, 0); },
         {0, 10, 69, 300}},
        {"uniform lattice 1..6", [] { return std::make_unique<vl_CUniformLatticeDistribution>(1, 6, 6); },
         {0, 1, 2, 3, 4}},
        {"uniform lattice -2..3, 21 points", [] { return std::make_unique<vl_CUniformLatticeDistribution>(-2, 3, 21); },
         {0, 3, 6, 11, 19}},
    };
}

// A cumulative probability finds its point again half-way to the next one; a probability
// strictly between F(m − 1) and F(m) gives the point m; below F0 the lower bound.
TEST(VlLatticeDistribution, QuantileConventionAtAndBetweenCumulativeValues)
{
    for (const SLatticeRow& row : HalfWayFamilies()) {
        SCOPED_TRACE(row.name);
        const auto d = row.make();
        const double step = d->GetLatticeStep();
        for (const double k : row.indices) {
            SCOPED_TRACE(k);
            const double point = d->PointAt(k);
            const double f = d->Cumulative(point);
            // For binomial(10, 0.5) and k = 4 this expects 4.5. The tolerance grows with the
            // point, since large points carry larger rounding errors.
            EXPECT_NEAR(d->Quantile(f), point + step / 2, 1e-12 * (1 + std::fabs(point)));
            // Index 0 has no point before it, so the probability below it is 0.
            const double fPrevious = k == 0 ? 0 : d->Cumulative(d->PointAt(k - 1));
            const double between = fPrevious + (f - fPrevious) / 2;
            // Where a point's probability is tiny beside the cumulative value, the midpoint can
            // round to one of its ends. It is then no longer strictly between them and the rule
            // does not apply.
            if (between > fPrevious && between < f) {
                EXPECT_NEAR(d->Quantile(between), point, 1e-12 * (1 + std::fabs(point)));
            }
            EXPECT_EQ(d->Cumulative(point), d->Cumulative(point + step / 3)) << "constant between points";
            // The density is the jump of the cumulative at the point. The tolerance is relative to
            // f, not to the jump, because the error of subtracting two nearly equal values scales
            // with those values.
            EXPECT_NEAR(d->Density(point), f - fPrevious, 1e-12 * f);
            EXPECT_TRUE(d->IsInSupport(point));
            // Half a step away is clearly off the lattice, so neither the support test nor the
            // density may snap it to a point.
            EXPECT_FALSE(d->IsInSupport(point + step / 2));
            EXPECT_EQ(d->Density(point + step / 2), 0);
            EXPECT_TRUE(d->IsQuantile(point, between));
        }
        const double f0 = d->CumulativeAtLowerBound();
        EXPECT_EQ(d->Cumulative(d->GetLowerBound()), f0);
        // A thousandth of a step below the first point must still count as below it. This limits
        // how generous the rounding allowance for points may be.
        EXPECT_EQ(d->Cumulative(d->GetLowerBound() - step / 1000), 0);
        // Below f0 the quantile is the first point itself; only at f0 exactly does it move half a
        // step up.
        EXPECT_EQ(d->Quantile(f0 / 2), d->GetLowerBound());
        EXPECT_EQ(d->Quantile(0), d->GetLowerBound());
        EXPECT_EQ(d->Quantile(1), d->GetUpperBound());
        // Poisson and geometric have no finite top, so there is no last point at which to ask for
        // probability 1.
        if (std::isfinite(d->GetUpperBound())) {
            EXPECT_EQ(d->Cumulative(d->GetUpperBound()), 1);
        }
        EXPECT_TRUE(std::isnan(d->Quantile(std::nan(""))));
        EXPECT_FALSE(d->IsContinuous());
    }
}

TEST(VlLatticeDistribution, BinomialTenHalfQuantiles)
{
    // The cumulative values are multiples of 1/1024: F(4) = 386/1024 and F(5) = 638/1024. Their
    // midpoint is exactly 0.5, which lies strictly between them and gives 5, while F(4) itself
    // gives 4.5.
    const vl_CBinomialDistribution d(10, 0.5);
    EXPECT_EQ(d.Quantile(d.Cumulative(4)), 4.5);
    EXPECT_EQ(d.Quantile((d.Cumulative(4) + d.Cumulative(5)) / 2), 5);
    EXPECT_EQ(d.Quantile(d.CumulativeAtLowerBound()), 0.5);
    EXPECT_EQ(d.Quantile(d.CumulativeAtLowerBound() / 2), 0);
    // The value below the top is F(9) = 1023/1024, about 0.99902, hence 9.5. The next line's 1 -
    // 1e-6 is larger than that and so gives 10.
    EXPECT_EQ(d.Quantile(d.CumulativeBelowUpperBound()), 9.5);
    EXPECT_EQ(d.Quantile(1 - 1e-6), 10);
    EXPECT_EQ(d.CumulativeAtLowerBound(), std::pow(0.5, 10));
    EXPECT_EQ(d.GetMedian(), 5);
    // At a cumulative value, where Quantile answers 4.5, these variants choose a lattice point
    // instead: the one above or the one below.
    EXPECT_EQ(d.QuantileAbove(d.Cumulative(4)), 5);
    EXPECT_EQ(d.QuantileBelow(d.Cumulative(4)), 4);
    EXPECT_EQ(d.QuantileAfter(d.Cumulative(4)), 5);
}

// The point arithmetic of a lattice from 0.5 with step 1, and of the integers 0 to 10.
TEST(VlLatticeDistribution, PointArithmetic)
{
    // The points are 0.5, 1.5, 2.5 and so on. NextPoint and PreviousPoint step strictly past a
    // point they are given, unlike FloorPoint and CeilingPoint. Below the first point there is
    // nothing to fall back to, so the answer is minus infinity.
    const vl_CPoissonDistribution half(3, 1, 0.5);
    EXPECT_EQ(half.CeilingPoint(2.2), 2.5);
    EXPECT_EQ(half.NextPoint(2.5), 3.5);
    EXPECT_EQ(half.FloorPoint(2.7), 2.5);
    EXPECT_EQ(half.PreviousPoint(2.5), 1.5);
    EXPECT_EQ(half.PreviousPoint(0.5), -kInf);
    EXPECT_EQ(half.NextPoint(-3), 0.5);
    EXPECT_EQ(half.FloorPoint(0.2), -kInf);
    EXPECT_EQ(half.CeilingPoint(kInf), kInf);
    // The index is rounded down: 3.4 lies 2.9 steps above the offset and belongs to index 2.
    EXPECT_EQ(half.IndexOf(3.4), 2);

    const vl_CBinomialDistribution d(10, 0.5);
    EXPECT_EQ(d.NearestPoint(2.5), 2) << "a tie goes down";
    EXPECT_EQ(d.NearestPoint(2.6), 3);
    EXPECT_EQ(d.NearestPoint(-4), 0);
    EXPECT_EQ(d.NearestPoint(14), 10);
    EXPECT_FALSE(d.IsInSupport(2.5));
    // IsInRange asks only about the bounds, IsInSupport also about the lattice.
    EXPECT_TRUE(d.IsInRange(2.5));
    // From beyond the top, looking down lands on the last point 10, while looking up finds nothing
    // and answers infinity.
    EXPECT_EQ(d.PreviousPoint(11), 10);
    EXPECT_EQ(d.FloorPoint(12), 10);
    EXPECT_EQ(d.CeilingPoint(10.5), kInf);
    EXPECT_EQ(d.NextPoint(10), kInf);
    EXPECT_EQ(d.GetLatticeStep(), 1);
}

// Points of a lattice whose step is not exact in binary (tenths) are still its points:
// 0.3 is the point 3, not just below it.
TEST(VlLatticeDistribution, PointsWithinRoundingCountAsPoints)
{
    // In doubles 0.3 / 0.1 is 2.9999999999999996 and 0.7 / 0.1 is also just below 7, so plain
    // truncation would give indices 2 and 6.
    const vl_CBinomialDistribution tenths(0, 1, 10, 0.5);
    const vl_CBinomialDistribution whole(10, 0.5);
    EXPECT_EQ(tenths.IndexOf(0.3), 3);
    EXPECT_TRUE(tenths.IsInSupport(0.3));
    // Once the index is recognised as 3, scale and offset play no further part, so both lattices
    // must give exactly the same value.
    EXPECT_EQ(tenths.Density(0.3), whole.Density(3));
    EXPECT_EQ(tenths.Cumulative(0.3), whole.Cumulative(3));
    EXPECT_EQ(tenths.FloorPoint(0.7), tenths.PointAt(7));
    // Were 0.7 taken as just below point 7, the next point would be 7 instead of 8. The previous
    // point must likewise be 6, not 7 again.
    EXPECT_EQ(tenths.PreviousPoint(0.7), tenths.PointAt(6));
    EXPECT_EQ(tenths.NextPoint(0.7), tenths.PointAt(8));
    EXPECT_FALSE(tenths.IsInSupport(0.35));
}

TEST(VlLatticeDistribution, SummaryValuesAndSmallCases)
{
    const double nan = std::nan("");
    // When two neighbouring points share the highest probability, the mode is their midpoint:
    // binomial(9, 0.5) ties at 4 and 5, Poisson with mean 3 at 2 and 3. The uniform lattice 1 to 6
    // has F(3) = 0.5 and hence quantile 3.5, while 0.1 is under 1/6 and gives 1. The raw quantile
    // is not brought onto the lattice: 0.6 * 11 = 6.6. Hypergeometric(10, 3, 4) is population,
    // successes, sample, so at most 3 successes can be drawn, and the density at 2 is 3 * 21 / 210
    // = 0.3.
    const std::vector<vl_DistributionTest::SValueRow> rows = {
        {"binomial mode n 9 q 0.5", [] { return vl_CBinomialDistribution(9, 0.5).GetMode(); }, 4.5},
        {"binomial mode n 10 q 0.3", [] { return vl_CBinomialDistribution(10, 0.3).GetMode(); }, 3},
        {"binomial mean on [0.3, 10.3]", [] { return vl_CBinomialDistribution(0.3, 10.3, 10, 0.4).GetMean(); }, 4.3},
        {"binomial sd", [] { return vl_CBinomialDistribution(100, 0.5).GetStdDev(); }, 5},
        {"binomial upper bound on [0.3, 10.3]",
         [] { return vl_CBinomialDistribution(0.3, 10.3, 10, 0.4).GetUpperBound(); }, 10.3},
        {"poisson mode 3", [] { return vl_CPoissonDistribution(3, 1, 0).GetMode(); }, 2.5},
        {"poisson mode 2.5", [] { return vl_CPoissonDistribution(2.5, 1, 0).GetMode(); }, 2},
        {"poisson mode 0.5", [] { return vl_CPoissonDistribution(0.5, 1, 0).GetMode(); }, 0},
        {"poisson mean, step 2 from 1", [] { return vl_CPoissonDistribution(3, 2, 1).GetMean(); }, 7},
        {"poisson density 150 at 150", [] { return vl_CPoissonDistribution(150, 1, 0).Density(150); },
         0.032555409456836555}, // dpois(150, 150)
        {"geometric density at 1", [] { return vl_CGeometricDistribution(0.25, 1, 1).Density(1); }, 0.25},
        {"geometric cumulative at 0.5", [] { return vl_CGeometricDistribution(0.25, 1, 1).Cumulative(0.5); }, 0},
        {"geometric cumulative at 2", [] { return vl_CGeometricDistribution(0.25, 1, 1).Cumulative(2); },
         1 - 0.75 * 0.75},
        {"geometric mean", [] { return vl_CGeometricDistribution(0.25, 1, 1).GetMean(); }, 4},
        {"geometric mode", [] { return vl_CGeometricDistribution(0.25, 1, 1).GetMode(); }, nan},
        {"uniform lattice quantile 0.5", [] { return vl_CUniformLatticeDistribution(1, 6, 6).Quantile(0.5); }, 3.5},
        {"uniform lattice quantile 0.1", [] { return vl_CUniformLatticeDistribution(1, 6, 6).Quantile(0.1); }, 1},
        {"uniform lattice quantile 0.95", [] { return vl_CUniformLatticeDistribution(1, 6, 6).Quantile(0.95); }, 6},
        {"uniform lattice iqr", [] { return vl_CUniformLatticeDistribution(1, 6, 6).GetInterquartileRange(); }, 2},
        {"uniform lattice median", [] { return vl_CUniformLatticeDistribution(1, 6, 6).GetMedian(); }, 3.5},
        {"uniform lattice sd", [] { return vl_CUniformLatticeDistribution(1, 6, 6).GetStdDev(); },
         std::sqrt(35.0 / 12)},
        {"uniform lattice raw quantile", [] { return vl_CUniformLatticeDistribution(0, 10, 11).RawQuantile(0.6); },
         6.6},
        {"hypergeometric upper bound", [] { return vl_CHyperGeomDistribution(10, 3, 4).GetUpperBound(); }, 3},
        {"hypergeometric P(X = 0)", [] { return vl_CHyperGeomDistribution(10, 3, 4).CumulativeAtLowerBound(); },
         1.0 / 6}, // choose(7, 4) / choose(10, 4)
        {"hypergeometric density", [] { return vl_CHyperGeomDistribution(10, 3, 4).Density(2); }, 0.3},
        {"hypergeometric mean", [] { return vl_CHyperGeomDistribution(10, 3, 4).GetMean(); }, nan},
    };
    vl_DistributionTest::ExpectValues(rows, 1e-14);
    // A tie means no unique mode. The converse does not hold: Poisson with mean 0.5 reports false
    // although GetMode answers 0, so neither call can stand in for the other.
    EXPECT_FALSE(vl_CBinomialDistribution(9, 0.5).HasUniqueMode());
    EXPECT_TRUE(vl_CBinomialDistribution(10, 0.3).HasUniqueMode());
    EXPECT_FALSE(vl_CPoissonDistribution(3, 1, 0).HasUniqueMode());
    EXPECT_TRUE(vl_CPoissonDistribution(2.5, 1, 0).HasUniqueMode());
    EXPECT_FALSE(vl_CPoissonDistribution(0.5, 1, 0).HasUniqueMode());
}

// The hypergeometric quantile is the first index whose running sum reaches p: no half-way
// values past the first point.
TEST(VlLatticeDistribution, HypergeometricQuantileTakesTheIndexItself)
{
    const vl_CHyperGeomDistribution d(50, 20, 15);
    // The first point still follows the half-way rule, which is why it is checked apart from the
    // loop.
    EXPECT_EQ(d.Quantile(d.CumulativeAtLowerBound()), 0.5);
    for (const double k : {3.0, 6.0, 9.0}) {
        SCOPED_TRACE(k);
        // A family with the half-way rule would give k + 0.5 here. Both the exact cumulative value
        // and a probability just under it lead to k.
        EXPECT_EQ(d.Quantile(d.Cumulative(k)), k);
        EXPECT_EQ(d.Quantile((d.Cumulative(k - 1) + d.Cumulative(k)) / 2), k);
    }
    // The top is the smaller of 20 successes and a sample of 15.
    EXPECT_EQ(d.Quantile(1), 15);
    // A sample that cannot miss every success: the support starts at 5.
    const vl_CHyperGeomDistribution full(10, 8, 7);
    // Only 2 of the 10 are failures, so a sample of 7 holds at least 5 successes. Indices under 5
    // have probability 0, and the quantile search must pass over them: F(5) is 56/120, so even
    // 0.01 gives 5.
    EXPECT_EQ(full.Density(4), 0);
    EXPECT_NEAR(full.Density(5) + full.Density(6) + full.Density(7), 1, 1e-15);
    EXPECT_EQ(full.Quantile(0.01), 5);
}

// Invalid parameters answer NaN, except Cumulative below the lower bound.
TEST(VlLatticeDistribution, InvalidParametersGiveNaN)
{
    vl_CRandomGenerator::Get().Seed(1, 2);
    // A sample of 11 cannot be taken from a population of 10. The object is still constructed, and
    // its methods answer NaN instead of failing.
    const vl_CHyperGeomDistribution h(10, 3, 11);
    EXPECT_FALSE(h.IsValid());
    EXPECT_TRUE(std::isnan(h.Density(1)));
    EXPECT_TRUE(std::isnan(h.Quantile(0.5)));
    EXPECT_TRUE(std::isnan(h.RandomDraw()));
    EXPECT_TRUE(std::isnan(h.GetMedian()));
    // At the lower bound the answer is already NaN; only strictly below it, as at -1, is it 0.
    EXPECT_TRUE(std::isnan(h.Cumulative(0)));
    EXPECT_TRUE(std::isnan(h.Cumulative(2)));
    EXPECT_EQ(h.Cumulative(-1), 0);
    EXPECT_FALSE(h.HasUniqueMode());

    // The bounds are crossed, with the lower at 3 and the upper at 1. Cumulative(2) therefore lies
    // below the lower bound and answers 0.
    const vl_CBinomialDistribution b(3, 1, 10, 0.5);
    EXPECT_FALSE(b.IsValid());
    EXPECT_TRUE(std::isnan(b.Density(3)));
    EXPECT_TRUE(std::isnan(b.Quantile(0.5)));
    EXPECT_TRUE(std::isnan(b.GetUpperBound()));
    EXPECT_TRUE(std::isnan(b.CumulativeAtLowerBound()));
    EXPECT_TRUE(std::isnan(b.GetMean()));
    EXPECT_EQ(b.Cumulative(2), 0);
    // At least one trial is required, and the probability may not exceed 1.
    EXPECT_FALSE(vl_CBinomialDistribution(0, 0.5).IsValid());
    EXPECT_FALSE(vl_CBinomialDistribution(5, 1.5).IsValid());
}

// Trial counts in the millions: point probabilities and quantiles stay exact.
TEST(VlLatticeDistribution, LargeBinomialAndPoisson)
{
    const vl_CBinomialDistribution b(3000000, 0.3);
    // dbinom(900000, 3e6, 0.3)
    EXPECT_NEAR(b.Density(900000), 0.00050261997672096154, 1e-12 * 0.0005026);
    const double m = b.Quantile(0.5);
    // The median is checked by its defining property instead of a stored number: 0.5 must fall
    // strictly between the cumulative values of m - 1 and m.
    EXPECT_TRUE(b.Cumulative(m - 1) < 0.5 && 0.5 < b.Cumulative(m)) << m;
    // The half-way answer requires the quantile to recognise exactly the value that Cumulative
    // produced. An error of one index in the search would show as a whole step.
    EXPECT_EQ(b.Quantile(b.Cumulative(899000)), 899000.5);
    const vl_CPoissonDistribution p(2500000, 1, 0);
    EXPECT_EQ(p.Quantile(p.Cumulative(2501234)), 2501234.5);
}

// Draws lie on the lattice, within the bounds, with the distribution's frequencies.
TEST(VlLatticeDistribution, RandomDrawsLieOnTheLattice)
{
    vl_CRandomGenerator::Get().Seed(303, 404);
    const vl_CBinomialDistribution b(0.3, 10.3, 10, 0.5);
    EXPECT_EQ(b.GetLatticeStep(), 1);
    // One slot for each index from 0 to 10, both ends included.
    std::vector<int32_t> counts(11, 0);
    const int32_t n = 10000;
    for (int32_t i = 0; i < n; ++i) {
        const double x = b.RandomDraw();
        ASSERT_TRUE(b.IsInSupport(x)) << x;
        // The support check just above keeps the index within 0 to 10, so the unchecked access
        // stays inside the vector. It must remain an ASSERT that comes first.
        ++counts[static_cast<size_t>(b.IndexOf(x))];
    }
    // The square root of the expected count stands in for its standard deviation. At k = 5 about
    // 2461 draws are expected, give or take 249; at k = 0 about 10, give or take 17.
    for (int32_t k = 0; k <= 10; ++k)
        EXPECT_NEAR(counts[k], n * b.Density(b.PointAt(k)), 5 * std::sqrt(n * b.Density(b.PointAt(k))) + 1) << k;

    const vl_CUniformLatticeDistribution u(-2, 3, 21);
    const vl_CGeometricDistribution g(0.2, 0.5, 1);
    const vl_CPoissonDistribution p(4, 1, 0);
    const vl_CHyperGeomDistribution h(50, 20, 15);
    // The other families are checked for lattice membership only, not for frequencies. ASSERT
    // stops at the first stray draw.
    for (int32_t i = 0; i < 2000; ++i) {
        ASSERT_TRUE(u.IsInSupport(u.RandomDraw()));
        ASSERT_TRUE(g.IsInSupport(g.RandomDraw()));
        ASSERT_TRUE(p.IsInSupport(p.RandomDraw()));
        ASSERT_TRUE(h.IsInSupport(h.RandomDraw()));
    }
}

TEST(VlLatticeDistribution, RescaleAboutAnchor)
{
    // The anchor is the lower bound 2, so doubling the step gives the points 2, 4, 6. The value 6
    // is index 2 and keeps the probability that index had before.
    vl_CPoissonDistribution p(3, 1, 2);
    p.RescaleAboutAnchor(2);
    EXPECT_EQ(p.GetLowerBound(), 2);
    EXPECT_EQ(p.GetLatticeStep(), 2);
    EXPECT_EQ(p.Density(6), vl_CPoissonDistribution(3, 1, 0).Density(2));
    vl_CHyperGeomDistribution h(10, 3, 4);
    // The hypergeometric does not rescale: its step is still 1 after the call.
    h.RescaleAboutAnchor(3);
    EXPECT_EQ(h.GetLatticeStep(), 1);
}

} // namespace

/*
 * Checks the probability, gamma and power functions against exact edge values, reference numbers,
 * one another and Boost.Math. Table rows pair a label and a lambda with the expected value, and
 * ExpectValues takes the tolerance: 0 for exact results, 1e-12 for the reference values. The last
 * two tests compare bits and build on each other: single-value erfc and ndtr are held to the
 * library, then the array form of ndtr is held to the single-value form.
 */
#include "vl_USpecialFunctions.h"

#include "vl_DistributionTestSupport.h"
#include "vl_MathPolicy.h"

#include <boost/math/special_functions/erf.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace {

namespace sf = vl_USpecialFunctions;

constexpr double kInf = std::numeric_limits<double>::infinity();
// The answer of gamma, lgam and ndtri at poles and probability bounds. GammaFunction and
// ComputePower use infinity or NaN instead, so the two families need different expected values.
constexpr double kMax = sf::kMaxNum;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using vl_DistributionTest::ExpectValues;
using vl_DistributionTest::SValueRow;

// Exact values and the fallback values of the domain edges: poles, bounds of the
// probabilities, impossible counts. Compared exactly.
TEST(VlSpecialFunctions, EdgesGiveTheirFallbackValues)
{
    // A 0 is often the answer to arguments outside the domain and not a limit: incbet(2, 3, 1) is
    // 1, but incbet(2, 3, 1.5) is 0, and stdtri(5, 1) is 0 rather than infinite. Callers can't
    // recognise such arguments from the result. GammaFunction(172) is 171!, about 1.24e309, which
    // is beyond the largest double of about 1.8e308. A zero base keeps its sign for odd exponents,
    // hence -kInf for ComputePower(-0, -3).
    const std::vector<SValueRow> rows = {
        {"ndtri(0)", [] { return sf::ndtri(0); }, -kMax},
        {"ndtri(1)", [] { return sf::ndtri(1); }, kMax},
        {"ndtri(0.5)", [] { return sf::ndtri(0.5); }, 0},
        {"ndtr(0)", [] { return sf::ndtr(0); }, 0.5},
        {"incbet(2, 3, 0)", [] { return sf::incbet(2, 3, 0); }, 0},
        {"incbet(2, 3, 1)", [] { return sf::incbet(2, 3, 1); }, 1},
        {"incbet(2, 3, 1.5)", [] { return sf::incbet(2, 3, 1.5); }, 0},
        {"incbet(0, 3, 0.5)", [] { return sf::incbet(0, 3, 0.5); }, 0},
        {"incbi(2, 3, 0)", [] { return sf::incbi(2, 3, 0); }, 0},
        {"incbi(2, 3, 1)", [] { return sf::incbi(2, 3, 1); }, 1},
        {"stdtr(5, 0)", [] { return sf::stdtr(5, 0); }, 0.5},
        {"stdtr(0, 1)", [] { return sf::stdtr(0, 1); }, 0},
        {"stdtri(5, 0.5)", [] { return sf::stdtri(5, 0.5); }, 0},
        {"stdtri(5, 1)", [] { return sf::stdtri(5, 1); }, 0},
        {"bdtr(3, 3, 0.2)", [] { return sf::bdtr(3, 3, 0.2); }, 1},
        {"bdtr(4, 3, 0.2)", [] { return sf::bdtr(4, 3, 0.2); }, 0},
        {"bdtr(-1, 3, 0.2)", [] { return sf::bdtr(-1, 3, 0.2); }, 0},
        {"bdtr(1, 3, 1.5)", [] { return sf::bdtr(1, 3, 1.5); }, 0},
        {"bdtri(3, 3, 0.5)", [] { return sf::bdtri(3, 3, 0.5); }, 0},
        {"bdtri(1, 3, -0.1)", [] { return sf::bdtri(1, 3, -0.1); }, 0},
        {"igam(2, 0)", [] { return sf::igam(2, 0); }, 0},
        {"igamc(2, 0)", [] { return sf::igamc(2, 0); }, 1},
        {"igam(0, 2)", [] { return sf::igam(0, 2); }, 0},
        {"igami(2, 1)", [] { return sf::igami(2, 1); }, 0},
        {"pdtr(-1, 2)", [] { return sf::pdtr(-1, 2); }, 0},
        {"pdtr(2, 0)", [] { return sf::pdtr(2, 0); }, 0},
        {"fdtr(2, 5, 0)", [] { return sf::fdtr(2, 5, 0); }, 0},
        {"fdtr(0, 5, 1)", [] { return sf::fdtr(0, 5, 1); }, 0},
        {"fdtri(2, 5, 1)", [] { return sf::fdtri(2, 5, 1); }, 0},
        {"fdtri(2, 5, 0)", [] { return sf::fdtri(2, 5, 0); }, 0},
        {"lgam(0)", [] { return sf::lgam(0); }, kMax},
        {"lgam(-3)", [] { return sf::lgam(-3); }, kMax},
        {"lgam(1e306)", [] { return sf::lgam(1e306); }, kMax},
        {"gamma(0)", [] { return sf::gamma(0); }, kMax},
        {"gamma(-3)", [] { return sf::gamma(-3); }, kMax},
        {"gamma(5)", [] { return sf::gamma(5); }, 24},
        {"exp(LogChoose(5, 7))", [] { return std::exp(sf::LogChoose(5, 7)); }, 0},
        {"GammaFunction(5)", [] { return sf::GammaFunction(5); }, 24},
        {"GammaFunction(172)", [] { return sf::GammaFunction(172); }, kInf},
        {"GammaFunction(171.7), beyond the doubles", [] { return sf::GammaFunction(171.7); }, kInf},
        {"ComputePower(0, -2)", [] { return sf::ComputePower(0, -2); }, kInf},
        {"ComputePower(-0, -3)", [] { return sf::ComputePower(-0.0, -3); }, -kInf},
        {"ComputePower(-0, -2)", [] { return sf::ComputePower(-0.0, -2); }, kInf},
        {"ComputePower(0, 0)", [] { return sf::ComputePower(0, 0); }, 1},
        {"ComputePower(1, inf)", [] { return sf::ComputePower(1, kInf); }, 1},
        {"ComputePower(1, NaN), as the library's pow", [] { return sf::ComputePower(1, kNaN); }, 1},
        {"ComputePower(-2, 3)", [] { return sf::ComputePower(-2, 3); }, -8},
        {"ComputePower(-2, 2)", [] { return sf::ComputePower(-2, 2); }, 4},
        {"ComputePower(2, 0.5)", [] { return sf::ComputePower(2, 0.5); }, std::sqrt(2.0)},
    };
    ExpectValues(rows, 0);
}

// Results that are the plain quiet NaN.
TEST(VlSpecialFunctions, UndefinedResultsAreNaN)
{
    // ComputePower departs from std::pow in two of these rows: the library gives 1 for pow(NaN, 0)
    // and for pow(-1, inf), where NaN is wanted here. -4 to the power 0.5 has no real root. The
    // infinite degrees of freedom must also end in NaN, not in a number or an endless search.
    const std::vector<SValueRow> rows = {
        {"GammaFunction(0)", [] { return sf::GammaFunction(0); }, kNaN},
        {"GammaFunction(-2)", [] { return sf::GammaFunction(-2); }, kNaN},
        {"ComputePower(NaN, 0)", [] { return sf::ComputePower(std::nan(""), 0); }, kNaN},
        {"ComputePower(-1, inf)", [] { return sf::ComputePower(-1, kInf); }, kNaN},
        {"ComputePower(-4, 0.5)", [] { return sf::ComputePower(-4, 0.5); }, kNaN},
        {"ndtr(NaN)", [] { return sf::ndtr(std::nan("")); }, kNaN},
        {"incbet(2, 3, NaN)", [] { return sf::incbet(2, 3, std::nan("")); }, kNaN},
        {"fdtri(inf, 5, 0.5)", [] { return sf::fdtri(kInf, 5, 0.5); }, kNaN},
        {"fdtri(2, inf, 0.5)", [] { return sf::fdtri(2, kInf, 0.5); }, kNaN},
    };
    ExpectValues(rows, 0);
}

// Values from R (the expression beside each), relative error at most 1e-12: large and
// negative arguments, fractional degrees of freedom, inverses, the tails.
TEST(VlSpecialFunctions, MatchRReferenceValues)
{
    // Argument order and tails differ from R. The parameters come first and x last, so pf(1, 2.7,
    // 5.9) is fdtr(2.7, 5.9, 1). fdtri takes the upper tail, so the 0.9 quantile is asked for with
    // 0.1, while fdtriLower takes 0.9 itself; igamc and igami use the upper tail too. bdtri solves
    // for the success probability, not for a count. In dpois(150, 150) the plain formula would
    // overflow, as 150^150 is about 10^326.
    const std::vector<SValueRow> rows = {
        {"gamma(-40.5)", [] { return sf::gamma(-40.5); }, -6.0316608221784852e-49},
        {"gamma(171.5)", [] { return sf::gamma(171.5); }, 9.4833675668258129e+307},
        {"lgamma(1e6)", [] { return sf::lgam(1e6); }, 12815504.569147611},
        {"lgamma(0.5)", [] { return sf::lgam(0.5); }, 0.57236494292470008},
        {"lbeta(1500, 2500)", [] { return sf::LogBeta(1500, 2500); }, -2648.7555544220913},
        {"lbeta(0.5, 3)", [] { return sf::LogBeta(0.5, 3); }, 0.064538521137571164},
        {"lchoose(5, 2)", [] { return sf::LogChoose(5, 2); }, std::log(10.0)},
        {"lchoose(1e6, 3e5)", [] { return sf::LogChoose(1e6, 3e5); }, 610857.25568464189},
        {"pf(1, 2.7, 5.9)", [] { return sf::fdtr(2.7, 5.9, 1); }, 0.55250157245345011},
        {"pf(1, 2, 5)", [] { return sf::fdtr(2, 5, 1); }, 0.56879884962830796},
        {"qf(0.9, 2.7, 5.9)", [] { return sf::fdtri(2.7, 5.9, 0.1); }, 3.3582333864737306},
        {"qf(0.9, 2.7, 5.9) from below", [] { return sf::fdtriLower(2.7, 5.9, 0.9); }, 3.3582333864737306},
        {"pt(-2.5, 3.7)", [] { return sf::stdtr(3.7, -2.5); }, 0.035911011455913376},
        {"qt(0.975, 2.5)", [] { return sf::stdtri(2.5, 0.975); }, 3.5746548420036919},
        {"pbinom(3, 10, 0.2)", [] { return sf::bdtr(3, 10, 0.2); }, 0.87912611839999988},
        {"pbinom(2, 1e6, 1e-7)", [] { return sf::bdtr(2, 1000000, 1e-7); }, 0.9998453473595329},
        {"pbinom(0, 3, 0.2)", [] { return sf::bdtr(0, 3, 0.2); }, 0.8 * 0.8 * 0.8},
        {"uniroot(function(p) pbinom(5, 20, p) - 0.4, c(0, 1), tol = 1e-15)$root",
         [] { return sf::bdtri(5, 20, 0.4); }, 0.30430308288455016},
        {"pgamma(3, 2.5, lower = FALSE)", [] { return sf::igamc(2.5, 3); }, 0.30621891841327842},
        {"qgamma(0.3, 2.5, lower = FALSE)", [] { return sf::igami(2.5, 0.3); }, 3.0322149920774519},
        {"qbeta(0.3, 2, 3)", [] { return sf::incbi(2, 3, 0.3); }, 0.2723839420751053},
        {"ppois(5, 20 * 0.3)... as igamc: pbinom(5, 20, 0.3)", [] { return sf::bdtr(5, 20, 0.3); }, 0.41637082944748133},
        {"dpois(150, 150)", [] { return sf::pdtrProbability(150, 150); }, 0.032555409456836555},
        {"dbinom(500000, 1e6, 0.5)", [] { return sf::bdtrProbability(500000, 1000000, 0.5); }, 0.0007978843613317499},
        {"pnorm(-20)", [] { return sf::ndtr(-20); }, 2.7536241186062337e-89},
        {"qnorm(1e-100)", [] { return sf::ndtri(1e-100); }, -21.273453560965319},
    };
    // The error has to be relative: pnorm(-20) is about 2.75e-89, and an absolute bound of 1e-12
    // would accept 0 for it.
    ExpectValues(rows, 1e-12);
}

TEST(VlSpecialFunctions, ComplementsAndPowersAgree)
{
    for (const double x : {0.1, 1.0, 2.0, 7.5, 30.0}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(sf::igam(2, x) + sf::igamc(2, x), 1.0, 1e-15);
        // Dividing by 31 keeps the argument of the beta functions between 0 and 1: the values run
        // from about 0.003 to 30 / 31, about 0.968.
        EXPECT_NEAR(sf::incbet(2.5, 4, x / 31) + sf::incbetc(2.5, 4, x / 31), 1.0, 1e-15);
    }
    // Real roots of negative bases exist for odd denominators only.
    EXPECT_NEAR(sf::ComputePower(-8, 1.0 / 3), -2, 1e-15);
    // The double nearest to 2/3 is not exactly 2/3, so the odd denominator has to be recognised
    // from a rounded exponent. The cube root of -8 is -2, and its square is 4.
    EXPECT_NEAR(sf::ComputePower(-8, 2.0 / 3), 4, 1e-14);
    // 0.2 is also inexact in binary; it has to be taken as 1/5 to give the fifth root of -32.
    EXPECT_NEAR(sf::ComputePower(-32, 0.2), -2, 1e-15);
    EXPECT_TRUE(std::isfinite(sf::GammaFunction(-2.5)));
    // Gamma changes sign at each pole on the negative side and is negative between -41 and -40, so
    // a lost sign would show here.
    EXPECT_LT(sf::gamma(-40.5), 0);
}

// Fractional degrees of freedom are used as they are: F(2.7, 5.9) is not F(2, 5).
TEST(VlSpecialFunctions, FractionalDegreesOfFreedomAreNotTruncated)
{
    // With truncated parameters both sides would be the same call. As they are, the values are
    // about 0.5525 and 0.5688.
    EXPECT_NE(sf::fdtr(2.7, 5.9, 1), sf::fdtr(2, 5, 1));
    EXPECT_NE(sf::stdtr(2.5, 1), sf::stdtr(2, 1));
    // Going through the inverse and back returns the probability only if both directions use the
    // same fractional parameters.
    EXPECT_NEAR(sf::fdtr(2.7, 5.9, sf::fdtriLower(2.7, 5.9, 0.3)), 0.3, 1e-15);
    EXPECT_NEAR(sf::stdtr(3.7, sf::stdtri(3.7, 0.01)), 0.01, 1e-16);
}

} // namespace

// The complementary error function and the normal cumulative probability take Boost.Math's
// double algorithms without its policy layer: the same bits as the library's erfc under the
// engine's policy, at every boundary of its ranges (0.5, 1.5, 2.5, 4.5, 5.8, 28, 1e-10 and
// either side of each), at zeros of both signs, subnormals, infinities and NaN, and over a
// dense sweep of [-30, 30].
TEST(VlSpecialFunctions, ErfcGivesTheLibrarysBits)
{
    std::vector<double> points = {0.0, -0.0, 1e-300, 4.9e-324, -4.9e-324, 1e-10, 0.5, 1.5, 2.5, 3.5, 4.5, 5.8, 26.5, 27.2, 28, 40, kInf};
    // Loops over a copy, because push_back on the vector being walked could reallocate it and
    // leave the loop with invalid iterators. For infinity, the neighbour below is the largest
    // finite double.
    for (const double edge : std::vector<double>(points)) {
        points.push_back(std::nextafter(edge, kInf));
        points.push_back(std::nextafter(edge, -kInf));
    }
    // Copied for the same reason. The 17 starting points have grown to 51 with their neighbours,
    // and the negated ones make 102.
    for (const double p : std::vector<double>(points))
        points.push_back(-p);
    // Steps of 0.0001 from -30 to 30. The sine term moves a point by at most 1e-7, far less than a
    // step, so the sweep stays dense but avoids the round decimals.
    for (int i = 0; i <= 600000; ++i)
        points.push_back(-30 + 60.0 * i / 600000 + 1e-7 * std::sin(i));
    // Comparing with == would accept 0.0 for -0.0 and would reject NaN against NaN; the bit
    // patterns separate the zeros.
    const auto bits = [](double x) { return std::bit_cast<uint64_t>(x); };
    int differing = 0;
    for (const double z : points) {
        // The policy is part of the reference. Boost's default policy may compute a double
        // function in a wider type and round the result, which can change the last bit.
        const double expected = boost::math::erfc(z, vl_MathPolicy());
        // The count goes up for every mismatch, since it is raised before the comparison with 5,
        // but messages stop after the fifth. The ndtr check below shares the counter, so both
        // together print at most five.
        if (bits(sf::erfc(z)) != bits(expected) && ++differing <= 5)
            ADD_FAILURE() << "erfc(" << z << ") = " << sf::erfc(z) << ", the library's " << expected;
        // Chosen so that ndtr's inner argument, -x divided by the root of 2, lands back on or next
        // to z and meets the same range boundaries.
        const double x = -z * 1.4142135623730951;
        // Recomputed from x instead of halving the value above, because multiplying and then
        // dividing by the rounded root can miss z by a last bit. It must stay a division:
        // multiplying by a reciprocal may round differently.
        const double normal = 0.5 * boost::math::erfc(-x / 1.4142135623730951, vl_MathPolicy());
        if (bits(sf::ndtr(x)) != bits(normal) && ++differing <= 5)
            ADD_FAILURE() << "ndtr(" << x << ") = " << sf::ndtr(x) << ", the library's " << normal;
    }
    EXPECT_EQ(differing, 0);
    // NaN is kept out of the sweep and tested by kind alone, so its sign and payload bits are left
    // open.
    EXPECT_TRUE(std::isnan(sf::erfc(kNaN)));
    EXPECT_TRUE(std::isnan(sf::ndtr(kNaN)));
}

// The normal cumulative of many values gives each value ndtr's bits, whatever road its
// neighbours take: over blocks of odd lengths from one value to more than the whole set,
// into another array and in place.
TEST(VlSpecialFunctions, NormalCumulativeOfManyValuesGivesEachValuesBits)
{
    const std::vector<double> values = vl_DistributionTest::NormalCumulativeRoadValues();
    // Length 1 gives each value a call of its own, and values.size() puts them all in one call.
    // The lengths between cut the set at different places, so a value meets different neighbours
    // and positions.
    for (const size_t length : {size_t{1}, size_t{3}, size_t{7}, size_t{255}, size_t{257}, size_t{769}, values.size()}) {
        SCOPED_TRACE(length);
        std::vector<double> results(values.size());
        // A fresh copy for each length, since the calls overwrite it; reusing it would take ndtr
        // of results already computed. The untouched values are also needed for the comparison
        // below.
        std::vector<double> inPlace = values;
        for (size_t start = 0; start < values.size(); start += length) {
            // The last block may be shorter; without the limit the calls would read and write past
            // the end of the vectors.
            const size_t n = std::min(length, values.size() - start);
            sf::ndtr(values.data() + start, results.data() + start, n);
            // Source and destination are the same array, so the function must have read an input
            // before it overwrites that place.
            sf::ndtr(inPlace.data() + start, inPlace.data() + start, n);
        }
        // Reset for each length, so every length can print its own five messages, with the trace
        // naming the length.
        int differing = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            const double expected = sf::ndtr(values[i]);
            // An index counts once even if both the separate and the in-place result are wrong,
            // and the message shows the two side by side.
            if ((!vl_DistributionTest::SameBits(results[i], expected) || !vl_DistributionTest::SameBits(inPlace[i], expected))
                && ++differing <= 5)
                ADD_FAILURE() << "ndtr(" << values[i] << ") = " << results[i] << " and " << inPlace[i] << " in place, not "
                              << expected;
        }
        EXPECT_EQ(differing, 0);
    }
}

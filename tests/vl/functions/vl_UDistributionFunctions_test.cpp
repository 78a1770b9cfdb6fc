/*
 * Checks the distribution functions' catalogue and then calls them by name, as formulas would,
 * with stack elements or plain numbers as arguments. Results come back as real cells, and an error
 * is a NaN whose code ErrorCode reads, so one table can mix values and failures. The cases pin
 * down the order in which arguments are examined: missing and error arguments first, then the
 * parameters, then x. The random functions are checked by the range and shape of their draws,
 * since single values cannot be predicted from the distribution.
 */
#include "vl_UDistributionFunctions.h"

#include "vl_CRandomGenerator.h"
#include "vl_CUnitRegistry.h"
#include "vl_DistributionTestSupport.h"
#include "vl_EngineConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace vl_DistributionTest;
namespace df = vl_UDistributionFunctions;

constexpr double kInf = std::numeric_limits<double>::infinity();

// The catalogue holds 14 families with four operations each: cumulative, density, quantile and
// random. The checks tie position, name number and the lookup by family and operation to one
// another, so entries cannot be reordered on their own.
TEST(VlDistributionFunctions, CatalogueListsTheFiftySixFunctions)
{
    std::set<std::string> names;
    for (int32_t i = 0; i < df::kFunctionCount; ++i) {
        const df::SFunctionInfo& info = df::GetFunctionInfo(i);
        SCOPED_TRACE(info.mName);
        // Name numbers run without gaps in catalogue order, from 76 for the first function to 131
        // for the last of the 56.
        EXPECT_EQ(info.mNameNumber, 76 + i);
        // Compares addresses: both lookups must reach the same entry, not an equal copy.
        EXPECT_EQ(&df::GetFunctionInfo(info.mFamily, info.mOperation), &info);
        // The number of optional arguments is the same throughout a family, although a random
        // function takes no x. For beta the cumulative function takes 3 to 5 arguments and the
        // random one 2 to 4, a difference of 2 for both.
        EXPECT_EQ(info.mMaxArgs - info.mMinArgs, df::GetFunctionInfo(info.mFamily, df::kCumulative).mMaxArgs -
                                                     df::GetFunctionInfo(info.mFamily, df::kCumulative).mMinArgs);
        // Random functions have no group, and every other operation must have one.
        EXPECT_EQ(info.mOperation == df::kRandom, std::string(info.mGroup).empty());
        names.insert(info.mName);
    }
    // The set drops duplicates, so this also proves that no two functions share a name.
    EXPECT_EQ(names.size(), 56u);
    // Discrete distributions file their point probability under the density operation, and only
    // the name says Probability.
    EXPECT_EQ(std::string(df::GetFunctionInfo(df::kHyperGeom, df::kDensity).mName), "hyperGeomProbability");
    EXPECT_EQ(std::string(df::GetFunctionInfo(df::kT, df::kRandom).mName), "randomT");
}

// One call and its outcome. When expectedCode is 0 or more, the row expects that error code and
// its expected value is not looked at.
struct SCallRow {
    const char* name;
    const char* function;
    std::vector<vl_SStackElement> args;
    int32_t expectedCode; // -1: a number, compared with expected
    double expected;
};

// Argument rules: the order in which arguments are read, defaults, domains and the special
// cases of single functions. Numbers compared to 1e-12 (relative) unless infinite.
TEST(VlDistributionFunctions, ArgumentRulesAndSpecialCases)
{
    // A short name for the helper keeps the rows readable.
    const auto N = Number;
    // Arguments follow x in a fixed order that differs by family: chi-square takes df, scale, min,
    // so (7 - 2) / 1.5 is looked up, while t takes df, centre, scale, giving (-3 - 2) / 4. An
    // omitted upper bound is min + 1 for uniform and beta, and min + n for the binomial: with min
    // 3, x = 5 means 2 successes of 4, or 6 / 16 = 0.375. Over [0, 1] with n = 10, x = 0.3 means 3
    // successes, or 120 / 1024. The lattice 0..10 has 11 points, and 0.6 * 11 = 6.6 falls on the
    // seventh, 6.
    const std::vector<SCallRow> rows = {
        {"normal 120, 100, 20", "normalCumulative", {N(120), N(100), N(20)}, -1, 0.84134474606854293}, // pnorm(120, 100, 20)
        {"normal quantile 0.9, 100, 20", "normalQuantile", {N(0.9), N(100), N(20)}, -1, 125.63103131089201}, // qnorm(0.9, 100, 20)
        {"normal defaults", "normalCumulative", {N(1)}, -1, 0.84134474606854293},
        {"normal s = 0 at m", "normalCumulative", {N(5), N(5), N(0)}, -1, 1},
        {"normal s = 0 below m", "normalCumulative", {N(4.999), N(5), N(0)}, -1, 0},
        {"normal density s = 0 at m", "normalDensity", {N(5), N(5), N(0)}, -1, kInf},
        {"normal density s = 0 off m", "normalDensity", {N(4), N(5), N(0)}, -1, 0},
        {"normal quantile s = 0", "normalQuantile", {N(0.3), N(5), N(0)}, -1, 5},
        {"random normal s = 0", "randomNormal", {N(5), N(0)}, -1, 5},
        {"normal density infinite m", "normalDensity", {N(0), N(kInf)}, 7, 0},
        {"normal cumulative infinite m", "normalCumulative", {N(0), N(kInf)}, -1, 0},
        {"normal s negative, x text: s is read first", "normalCumulative", {Text("a"), N(0), N(-1)}, 7, 0},
        {"normal x text", "normalCumulative", {Text("a"), N(0), N(1)}, 4, 0},
        {"normal x boolean", "normalCumulative", {Boolean(true)}, 4, 0},
        {"quantile at 0", "normalQuantile", {N(0)}, -1, -kInf},
        {"quantile at 1", "normalQuantile", {N(1)}, -1, kInf},
        {"quantile below 0", "normalQuantile", {N(-0.01)}, 7, 0},
        {"quantile above 1", "normalQuantile", {N(1.01)}, 7, 0},
        {"too many arguments", "normalCumulative", {N(1), N(0), N(1), N(2)}, 5, 0},
        {"too few arguments", "tCumulative", {N(1)}, 5, 0},
        {"chi-square cumulative df 4", "chiSquareCumulative", {N(1), N(4)}, -1, 0.090204010431049877}, // pchisq(1, 4)
        {"chi-square quantile df 4", "chiSquareQuantile", {N(0.5), N(4)}, -1, 3.356693980033322},     // qchisq(0.5, 4)
        {"gamma quantile 2, 2", "gammaQuantile", {N(0.5), N(2), N(2)}, -1, 3.356693980033322},         // qgamma(0.5, 2, scale = 2)
        {"chi-square density df 0.5", "chiSquareDensity", {N(1), N(0.5)}, 7, 0},
        {"chi-square cumulative df 0.5", "chiSquareCumulative", {N(1), N(0.5)}, -1, 0.84648640419167742}, // pchisq(1, 0.5)
        {"chi-square with scale and min", "chiSquareCumulative", {N(7), N(4), N(1.5), N(2)}, -1, 0.49633172576650164}, // pchisq((7 - 2) / 1.5, 4)
        {"chi-square df 0", "chiSquareCumulative", {N(1), N(0)}, 7, 0},
        {"beta on [10, 11]", "betaCumulative", {N(10.25), N(2), N(3), N(10)}, -1, 0.26171875}, // pbeta(0.25, 2, 3)
        {"beta min = max", "betaCumulative", {N(1), N(2), N(3), N(1), N(1)}, 7, 0},
        {"beta shape 0", "betaCumulative", {N(0.5), N(2), N(0)}, 7, 0},
        {"beta shapeQ text, shapeP negative: Q first", "betaCumulative", {N(0.5), N(-2), Text("q")}, 4, 0},
        {"uniform min > max", "uniformCumulative", {N(1), N(3), N(2)}, 7, 0},
        {"uniform one parameter", "uniformCumulative", {N(3.25), N(3)}, -1, 0.25},
        {"binomial 10 of 21", "binomialCumulative", {N(10), N(21)}, -1, 0.5},
        {"binomial n 0", "binomialCumulative", {N(1), N(0)}, 7, 0},
        {"random binomial n 0, min 7", "randomBinomial", {N(0), N(0.5), N(7)}, -1, 7},
        {"binomial n 2.5", "binomialProbability", {N(1), N(2.5)}, 7, 0},
        {"binomial n text, p out of range", "binomialProbability", {N(1), Text("n"), N(2)}, 4, 0},
        {"binomial n beyond 32 bits", "binomialCumulative", {N(1), N(3e9)}, 7, 0},
        {"binomial n infinite", "binomialCumulative", {N(1), N(kInf)}, 7, 0},
        {"binomial min 3, no max", "binomialProbability", {N(5), N(4), N(0.5), N(3)}, -1, 0.375},  // dbinom(2, 4, 0.5)
        {"binomial min 3, off the points", "binomialProbability", {N(5.5), N(4), N(0.5), N(3)}, -1, 0},
        {"binomial spread over [0, 1]", "binomialProbability", {N(0.3), N(10), N(0.5), N(0), N(1)}, -1, 0.1171875}, // dbinom(3, 10, 0.5)
        {"binomial p > 1", "binomialCumulative", {N(1), N(10), N(1.5)}, 7, 0},
        {"geometric 2, defaults", "geometricProbability", {N(2)}, -1, 0.25},
        {"geometric p 1", "geometricProbability", {N(2), N(1)}, 7, 0},
        {"geometric p 0", "geometricCumulative", {N(2), N(0)}, 7, 0},
        {"uniform lattice 0..10", "uniformLatticeQuantile", {N(0.6), N(0), N(10)}, -1, 6},
        {"uniform lattice 0..0.5, two points", "uniformLatticeProbability", {N(0.5), N(0), N(0.5)}, -1, 0.5},
        {"uniform lattice n 1", "uniformLatticeQuantile", {N(0.6), N(0), N(10), N(1)}, 7, 0},
        {"uniform lattice n 2.5", "uniformLatticeQuantile", {N(0.6), N(0), N(10), N(2.5)}, 7, 0},
        {"uniform lattice n text", "uniformLatticeQuantile", {N(0.6), N(0), N(10), Text("n")}, 4, 0},
        {"uniform lattice min = max", "uniformLatticeQuantile", {N(0.6), N(3), N(3)}, 7, 0},
        {"hypergeometric S > population", "hyperGeomProbability", {N(1), N(10), N(12), N(3)}, 7, 0},
        {"hypergeometric fraction", "hyperGeomProbability", {N(1), N(10), N(3.5), N(3)}, 7, 0},
        {"hypergeometric negative", "hyperGeomProbability", {N(1), N(10), N(3), N(-1)}, 7, 0},
        {"hypergeometric 2 of 4 from 10 with 3", "hyperGeomProbability", {N(2), N(10), N(3), N(4)}, -1, 0.3}, // dhyper(2, 3, 7, 4)
        {"t 0 with df 20", "tCumulative", {N(0), N(20)}, -1, 0.5},
        {"t df 0", "tCumulative", {N(0), N(0)}, 7, 0},
        {"t scale and centre", "tCumulative", {N(-3), N(3.7), N(2), N(4)}, -1, 0.14226224113139277}, // pt((-3 - 2) / 4, 3.7)
        {"F too few", "fCumulative", {N(1), N(2)}, 5, 0},
        {"F fractional", "fCumulative", {N(1), N(2.7), N(5.9)}, -1, 0.55250157245345011}, // pf(1, 2.7, 5.9)
        {"gamma scale 0", "gammaCumulative", {N(1), N(2), N(0)}, 7, 0},
        {"exponential min and scale", "exponentialCumulative", {N(3), N(2), N(1)}, -1, 0.63212055882855767}, // pexp(3 - 1, 1 / 2)
        {"cauchy scale negative", "cauchyCumulative", {N(1), N(0), N(-1)}, 7, 0},
        {"poisson lambda 0", "poissonProbability", {N(1), N(0)}, 7, 0},
        {"poisson 150 of 150", "poissonProbability", {N(150), N(150)}, -1, 0.032555409456836555}, // dpois(150, 150)
        {"random t needs df", "randomT", {}, 5, 0},
    };
    // Code 7 stands for a number outside its domain, 4 for a wrong type and 5 for a wrong argument
    // count. Where a row has two faults, the code shows which argument was read first: text for x
    // with s = -1 gives 7, so s was reached before x. A zero s is no fault in the normal
    // functions; the distribution then sits entirely at m.
    for (const SCallRow& row : rows) {
        SCOPED_TRACE(row.name);
        const vl_SStackElement result = Call(row.function, row.args);
        // Holds for failures as well, because an error is a real cell with a NaN in it. The test
        // stops here otherwise, since GetReal below needs a real cell.
        ASSERT_TRUE(result.mValue.IsReal());
        EXPECT_EQ(result.mValue.GetUnit(), 0);
        EXPECT_EQ(result.mCategories, nullptr);
        const double value = result.mValue.GetReal();
        if (row.expectedCode >= 0) {
            EXPECT_EQ(ErrorCode(result), row.expectedCode) << value;
        } else if (std::isinf(row.expected)) {
            // Infinity needs an exact comparison: the difference of two equal infinities is NaN,
            // which no tolerance accepts.
            EXPECT_EQ(value, row.expected);
        } else {
            // For an expected 5 the tolerance is 5e-12. For an expected 0 it shrinks to 1e-312, so
            // a zero has to be exact for all practical purposes.
            EXPECT_NEAR(value, row.expected, 1e-12 * std::max(1e-300, std::fabs(row.expected))) << value;
        }
    }
}

// A missing or error argument is the result, copied as it stands: the leftmost one counts,
// before any other argument is read.
TEST(VlDistributionFunctions, MissingAndErrorArgumentsPassThrough)
{
    // An empty cell comes back empty and is not turned into an error, whereas the missing number
    // below comes back as a NaN with code 0.
    const vl_SStackElement missing = Call("normalCumulative", {Empty(), Number(0), Number(1)});
    EXPECT_TRUE(missing.mValue.IsEmpty());
    const vl_SStackElement nan = Call("normalCumulative", {Number(kMissingReal), Number(0), Number(1)});
    EXPECT_EQ(ErrorCode(nan), 0);
    // The text in s would give code 4, and s is otherwise read before x and m. That 7 wins shows
    // that all arguments are searched for errors before any is interpreted.
    const vl_SStackElement domain = Call("normalCumulative", {Number(1), Number(kNaN7), Text("s")});
    EXPECT_EQ(ErrorCode(domain), 7);
    // Position decides, not the size of the code or the reading order: shapeP with 9 stands to the
    // left of shapeQ with 4.
    const vl_SStackElement leftmost = Call("betaCumulative", {Number(0.5), Number(kNaN9), Number(kNaN4)});
    EXPECT_EQ(ErrorCode(leftmost), 9);
    const vl_SStackElement random = Call("randomPoisson", {Number(kNaN10)});
    EXPECT_EQ(ErrorCode(random), 10);
}

// Units on arguments are ignored and the result has none; an error copied from an argument
// keeps its cell as it was.
TEST(VlDistributionFunctions, UnitsAreIgnored)
{
    const vl_SUnitRecord record{"test:length:furlong", "fur", "", "", 0, 1, 0, vl_SUnitRecord::kStandardUnit};
    // A unit has to be registered to get a number that cells can carry. The registry is a shared
    // instance, not one made for this test.
    const uint16_t unit = vl_CUnitRegistry::Instance().AddUnit(record);
    vl_SStackElement x = Number(120);
    x.mValue.SetUnit(unit);
    vl_SStackElement m = Number(100);
    m.mValue.SetUnit(unit);
    // x and m carry the unit and s does not, so a check for matching units would show up here. The
    // value is that of plain numbers, (120 - 100) / 20 = 1 standard deviation above the mean.
    const vl_SStackElement result = Call("normalCumulative", {x, m, Number(20)});
    EXPECT_EQ(result.mValue.GetUnit(), 0);
    EXPECT_NEAR(result.mValue.GetReal(), 0.84134474606854293, 1e-15);
}

TEST(VlDistributionFunctions, RandomFunctionsDrawAnew)
{
    // The generator is shared, so seeding it makes the draws below repeatable. Adding or removing
    // a draw shifts all later ones.
    vl_CRandomGenerator::Get().Seed(31, 41);
    // With no arguments both calls use the defaults. Equal values would mean that a draw is reused
    // instead of made anew.
    const double a = CallNumbers("randomNormal", {});
    const double b = CallNumbers("randomNormal", {});
    EXPECT_NE(a, b);
    for (int32_t i = 0; i < 200; ++i) {
        const double p = CallNumbers("randomPoisson", {});
        // Being equal to its own floor is the test for a whole number, used for the lattice,
        // binomial and hypergeometric draws as well.
        EXPECT_EQ(p, std::floor(p));
        EXPECT_GE(p, 0);
        const double g = CallNumbers("randomGeometric", {});
        EXPECT_GE(g, 1) << "the geometric counts from 1 by default";
        const double u = CallNumbers("randomUniformLattice", {0, 10});
        EXPECT_TRUE(u == std::floor(u) && u >= 0 && u <= 10) << u;
        const double c = CallNumbers("randomChiSquare", {3});
        EXPECT_GT(c, 0);
        // Ten trials counted from 3 reach from 3 to 3 + 10 = 13.
        const double bi = CallNumbers("randomBinomial", {10, 0.5, 3});
        EXPECT_TRUE(bi == std::floor(bi) && bi >= 3 && bi <= 13) << bi;
        // A sample of 4 from 10 with 3 marked members can hold at most 3 of them, so the marked
        // members set the upper limit here, not the sample.
        const double h = CallNumbers("randomHyperGeom", {10, 3, 4});
        EXPECT_TRUE(h == std::floor(h) && h >= 0 && h <= 3) << h;
    }
    // The sample of 12 exceeds the population of 10. The code is 0 here, unlike the 7 that
    // hyperGeomProbability gives when there are more marked members than population.
    EXPECT_EQ(ErrorCode(Call("randomHyperGeom", {Number(10), Number(3), Number(12)})), 0)
        << "the distribution's own rule refuses a sample larger than the population";
}

} // namespace

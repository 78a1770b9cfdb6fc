/*
 * Checks the small numeric helpers behind the statistical tests with tables of arguments and
 * expected results. Most tables run through one comparison that tells the different NaN values
 * apart, since the helpers report missing data and domain errors as distinct NaNs. The remaining
 * tests call yes-or-no rules directly at their limits.
 */
#include "vl_UStatTestFunctions.h"

#include "vl_EngineConstants.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using namespace vl_UStatTestFunctions;

constexpr double kMissing = kMissingReal;
constexpr double kDomain = kNaN7;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Numbers compare within the tolerance; NaNs compare by their bits, so that the missing
// value and each error value stay apart.
void ExpectSameValue(double expected, double actual, double tolerance = 0.0)
{
    // NaN never equals NaN as a double, so equal results would fail a plain comparison, and an
    // isnan check could not tell a missing value from a domain error.
    if (std::isnan(expected)) {
        EXPECT_EQ(std::bit_cast<uint64_t>(expected), std::bit_cast<uint64_t>(actual)) << actual;
    } else if (std::isinf(expected)) {
        // The difference of two equal infinities is NaN, so a tolerance means nothing here; the
        // exact comparison also checks the sign.
        EXPECT_EQ(expected, actual);
    } else {
        EXPECT_NEAR(expected, actual, tolerance);
    }
}

struct SUnaryRow {
    const char* name;
    // A plain function pointer lets one table mix several validators, as long as each takes and
    // returns one double.
    double (*function)(double);
    double x;
    double expected;
};

// The validators: passing values, each boundary, the values just past it, and NaNs of
// both kinds passed through unchanged.
TEST(VlUStatTestFunctions, ValidatorsPassSoundValuesAndTurnOthersIntoDomainError)
{
    // NaN input keeps its own bits: a kNaN4 stays kNaN4 and is not turned into kDomain. The limits
    // have no slack, so even -1e-300 counts as negative.
    const SUnaryRow rows[] = {
        {"count 0", CheckCount, 0.0, 0.0},
        {"count 12", CheckCount, 12.0, 12.0},
        {"count fractional", CheckCount, 2.5, kDomain},
        {"count negative", CheckCount, -1.0, kDomain},
        {"count infinite", CheckCount, kInf, kDomain},
        {"count missing", CheckCount, kMissing, kMissing},
        {"count error passes", CheckCount, kNaN4, kNaN4},
        {"non-negative 0", CheckNonNegative, 0.0, 0.0},
        {"non-negative tiny negative", CheckNonNegative, -1e-300, kDomain},
        {"non-negative missing", CheckNonNegative, kMissing, kMissing},
        {"correlation -1", CheckCorrelation, -1.0, -1.0},
        {"correlation 1", CheckCorrelation, 1.0, 1.0},
        {"correlation above 1", CheckCorrelation, 1.0000001, kDomain},
        {"correlation below -1", CheckCorrelation, -1.5, kDomain},
        {"correlation missing", CheckCorrelation, kMissing, kMissing},
    };
    for (const SUnaryRow& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectSameValue(row.expected, row.function(row.x));
    }
}

struct SBinaryRow {
    const char* name;
    double a;
    double b;
    double expected;
};

TEST(VlUStatTestFunctions, ProportionOfNeedsWholeCountsWithinTheTotal)
{
    // The result is a / b once both are whole and a lies within 0 to b, as in 3 / 12 = 0.25. A
    // total of 0 is a domain error even with a count of 0. With two NaN arguments the first one is
    // returned.
    const SBinaryRow rows[] = {
        {"none of ten", 0.0, 10.0, 0.0},
        {"three of twelve", 3.0, 12.0, 0.25},
        {"all", 7.0, 7.0, 1.0},
        {"count above total", 3.0, 2.0, kDomain},
        {"fractional count", 2.5, 10.0, kDomain},
        {"fractional total", 2.0, 10.5, kDomain},
        {"total 0", 0.0, 0.0, kDomain},
        {"negative count", -1.0, 10.0, kDomain},
        {"missing count first", kMissing, kNaN4, kMissing},
        {"missing total", 3.0, kMissing, kMissing},
    };
    for (const SBinaryRow& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectSameValue(row.expected, ProportionOf(row.a, row.b));
    }
}

TEST(VlUStatTestFunctions, StdErrorOfMeanNeedsTwoValuesOrNoSpread)
{
    // The result is a / sqrt(b), so 2 / sqrt(4) = 1. A single value is accepted only with a
    // deviation of 0. The deviation is judged before n, which is why -1 with a missing n gives the
    // domain error and not the missing value.
    const SBinaryRow rows[] = {
        {"sd 2 of 4", 2.0, 4.0, 1.0},
        {"one value without spread", 0.0, 1.0, 0.0},
        {"one value with spread", 2.0, 1.0, kDomain},
        {"no values", 0.0, 0.0, kDomain},
        {"fractional n", 1.0, 2.5, kDomain},
        {"negative n", 1.0, -4.0, kDomain},
        {"negative sd before missing n", -1.0, kMissing, kDomain},
        {"missing sd", kMissing, 4.0, kMissing},
        {"missing n", 1.0, kMissing, kMissing},
        {"error sd passes", kNaN4, 4.0, kNaN4},
    };
    for (const SBinaryRow& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectSameValue(row.expected, StdErrorOfMean(row.a, row.b));
    }
}

// Critical values from R: qt(0.5 + p / 2, df), shown to 12 significant digits; the
// tolerance is 1e-10 relative.
TEST(VlUStatTestFunctions, TQuantileIsTheTwoSidedCriticalValue)
{
    // Here a is the degrees of freedom and b the central probability: 0.95 asks for the quantile
    // at 0.5 + 0.475 = 0.975. The degrees may be fractional or infinite. The ends have fixed
    // results of their own: df 0 gives 0, p 0 gives minus infinity and p 1 the domain error.
    const SBinaryRow rows[] = {
        {"qt(0.975, 10)", 10.0, 0.95, 2.22813885198627},
        {"qt(0.975, 19)", 19.0, 0.95, 2.09302405440831},
        {"qt(0.975, 38)", 38.0, 0.95, 2.02439416391197},
        {"fractional df: qt(0.975, 33.1045)", 33.1045, 0.95, 2.03427134806318},
        {"qt(0.995, 2.5)", 2.5, 0.99, 7.1637281389488},
        {"one df: qt(0.75, 1)", 1.0, 0.5, 1.0},
        {"far tail: qt(0.9999995, 3)", 3.0, 0.999999, 130.154589561928},
        {"huge df: qt(0.975, 1e10)", 1e10, 0.95, 1.95996398477728},
        {"infinite df: qt(0.975, Inf)", kInf, 0.95, 1.95996398454005},
        {"df 0", 0.0, 0.95, 0.0},
        {"p 0", 10.0, 0.0, -kInf},
        {"p 1", 10.0, 1.0, kDomain},
        {"p above 1", 10.0, 1.5, kDomain},
        {"p negative", 10.0, -0.1, kDomain},
        {"df negative", -1.0, 0.95, kDomain},
        {"missing df first", kMissing, kNaN4, kMissing},
        {"missing p", 10.0, kMissing, kMissing},
    };
    for (const SBinaryRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The tolerance scales with the expected value, about 1.3e-8 for 130.15, and becomes 0 for
        // the df 0 row, which must match exactly. NaN and infinite rows ignore it.
        ExpectSameValue(row.expected, TQuantile(row.a, row.b), std::fabs(row.expected) * 1e-10);
    }
}

TEST(VlUStatTestFunctions, SampleSizeRulesCountSuccessesAndFailures)
{
    // Arguments are successes, then trials. One sample needs at least 10 of each outcome: 10 of 20
    // passes, while 10 of 19 leaves 9 failures. Two samples need at least 5 of each outcome in
    // both, so 6 of 10 fails with 4 failures.
    EXPECT_TRUE(IsLargeOneSample(10, 20));
    EXPECT_FALSE(IsLargeOneSample(10, 19));
    EXPECT_FALSE(IsLargeOneSample(9, 40));
    EXPECT_TRUE(IsLargeTwoSamples(5, 10, 5, 10));
    EXPECT_FALSE(IsLargeTwoSamples(5, 9, 5, 10));
    EXPECT_FALSE(IsLargeTwoSamples(5, 10, 4, 10));
    EXPECT_FALSE(IsLargeTwoSamples(5, 10, 6, 10));
}

TEST(VlUStatTestFunctions, SmallPValuesShowAsBelowTheFloor)
{
    // The floor is exclusive: 0.0001 itself is still shown as a number, and a missing value does
    // not count as below it.
    EXPECT_TRUE(IsBelowShownPValue(0.00009));
    EXPECT_TRUE(IsBelowShownPValue(0.0));
    EXPECT_FALSE(IsBelowShownPValue(0.0001));
    EXPECT_FALSE(IsBelowShownPValue(kMissing));
}

} // namespace

#include "qel_UNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Whole numbers, fractions, both zeros, the non-finite values and the largest doubles.
TEST(QelNumbers, TellsFiniteIntegersAndNegativeZero)
{
    struct SRow {
        const char* name;
        double x;
        bool integer;
        bool negativeZero;
    };
    const SRow rows[] = {
        {"three", 3.0, true, false},
        {"three and a half", 3.5, false, false},
        {"negative whole", -42.0, true, false},
        {"zero", 0.0, true, false},
        {"negative zero", -0.0, true, true},
        {"tiny negative", -1e-300, false, false},
        {"infinity", kInf, false, false},
        {"negative infinity", -kInf, false, false},
        {"NaN", kNaN, false, false},
        {"largest double", std::numeric_limits<double>::max(), true, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(qel_UNumbers::IsFiniteInteger(row.x), row.integer);
        EXPECT_EQ(qel_UNumbers::IsNegativeZero(row.x), row.negativeZero);
    }
}

// Each decade below 1 down to the cap, both signs, the values on each decade's edge, 0,
// NaN and magnitudes of 1 and more.
TEST(QelNumbers, CountsTheDecimalPlaceOfTheFirstSignificantDigit)
{
    struct SRow {
        const char* name;
        double x;
        int32_t places;
    };
    const SRow rows[] = {
        {"0.5", 0.5, 1},
        {"0.1 edge", 0.1, 1},
        {"just under 0.1", 0.0999, 2},
        {"0.05", 0.05, 2},
        {"0.01 edge", 0.01, 2},
        {"negative", -0.003, 3},
        {"1e-12", 1e-12, 12},
        {"below the cap", 1e-15, 12},
        {"zero", 0.0, 12},
        {"one", 1.0, 0},
        {"1.5", 1.5, 0},
        {"negative 2", -2.0, 0},
        {"infinity", kInf, 0},
        {"NaN", kNaN, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(qel_UNumbers::CountDecimalPlaces(row.x), row.places);
    }
}

// Quotients of each sign, exact and inexact, division by 0 and the one quotient that
// leaves 32 bits.
TEST(QelNumbers, DividesRoundingAwayFromZero)
{
    struct SRow {
        const char* name;
        int32_t a;
        int32_t b;
        int32_t expected;
    };
    const SRow rows[] = {
        {"7/2", 7, 2, 4},
        {"-7/2", -7, 2, -4},
        {"7/-2", 7, -2, -4},
        {"-7/-2", -7, -2, 4},
        {"exact", 6, 3, 2},
        {"zero dividend", 0, 5, 0},
        {"by zero", 5, 0, 0},
        {"1/3", 1, 3, 1},
        {"min by -1", INT32_MIN, -1, INT32_MAX},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(qel_UNumbers::DivideRoundAway(row.a, row.b), row.expected);
    }
}

// Whole and fractional n and k, the symmetric shortcut, k out of range, NaN and an
// overflowing product. Reference values from R: choose(5, 2), choose(50, 25),
// choose(5.5, 2).
TEST(QelNumbers, CountsCombinationsOfRealArguments)
{
    struct SRow {
        const char* name;
        double n;
        double k;
        double expected;
    };
    const SRow rows[] = {
        {"5 choose 2", 5, 2, 10},
        {"5 choose 3", 5, 3, 10},
        {"k above n", 5, 6, 0},
        {"negative k", 5, -1, 0},
        {"k of 0", 5, 0, 1},
        {"k below 1", 5, 0.5, 1},
        {"NaN k", 5, kNaN, 1},
        {"fractional n", 5.5, 2, 12.375},
        {"fractional k", 4, 2.7, 4},
        {"50 choose 25", 50, 25, 126410606437752.0},
        {"overflow", 1e200, 3, kInf},
        {"NaN n", kNaN, 2, kNaN},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const double got = qel_UNumbers::Combinations(row.n, row.k);
        if (std::isnan(row.expected))
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_DOUBLE_EQ(got, row.expected);
    }
}

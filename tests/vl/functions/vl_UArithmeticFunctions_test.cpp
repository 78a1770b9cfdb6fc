/*
 * Checks the arithmetic kernels through tables of rows, each naming a kernel, its argument cells,
 * the expected cell and, where rounding matters, a tolerance. RunRows carries out the rows; single
 * calls are used where a row cannot express the check, such as a NaN of any payload or the
 * category pointer of a result. Across the tables, texts and booleans are expected to give kNaN4,
 * numbers outside a function's domain kNaN7, and units that do not fit together kNaN10.
 */
#include "vl_UArithmeticFunctions.h"

#include "vl_EngineConstants.h"
#include "vl_NamedFunctionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vl_NamedFunctionTest;
namespace fn = vl_UArithmeticFunctions;

// Halves round away from zero, digits may be negative, the unit stays; missing values and
// errors pass through, texts are refused; digits beyond the double range.
TEST(VlArithmeticFunctions, Round)
{
    const uint16_t m = Units().m;
    // Digits are cut to a whole number first: 1.9 acts as 1 and gives 121.7, 0.4 acts as 0 and
    // gives 122. With -2 digits, 1234.5 is 12.345 hundreds, which rounds to 12 and so to 1200. The
    // rows with 400 and -400 digits matter because 10^400 overflows a double and 10^-400
    // underflows to 0; the answers must still be the unchanged value and 0, not a NaN from
    // infinity or from a division by zero.
    RunRows({
        {"halves away from zero, negative", fn::Round, {Real(-2.5)}, Real(-3)},
        {"halves away from zero, positive", fn::Round, {Real(2.5)}, Real(3)},
        {"one argument", fn::Round, {Real(121.67)}, Real(122)},
        {"one decimal", fn::Round, {Real(121.67), Real(1)}, Real(121.7)},
        {"digits truncated toward zero", fn::Round, {Real(121.67), Real(1.9)}, Real(121.7)},
        {"digits of zero", fn::Round, {Real(121.67), Real(0.4)}, Real(122)},
        {"to hundreds", fn::Round, {Real(1234.5), Real(-2)}, Real(1200)},
        {"unit survives", fn::Round, {Real(2.46, m), Integer(1)}, Real(2.5, m)},
        {"integer stays a number", fn::Round, {Integer(7)}, Real(7)},
        {"more digits than a double holds", fn::Round, {Real(1.5), Real(400)}, Real(1.5)},
        {"power of ten below the double range", fn::Round, {Real(1.5e300), Real(-400)}, Real(0)},
        {"missing first", fn::Round, {Empty(), Real(1)}, Empty()},
        {"error in digits", fn::Round, {Text("x"), Error(kNaN7)}, Error(kNaN7)},
        {"text", fn::Round, {Text("2.5")}, Error(kNaN4)},
        {"boolean digits", fn::Round, {Real(2.5), Boolean(true)}, Error(kNaN4)},
    });
}

TEST(VlArithmeticFunctions, FloorCeilingTrunc)
{
    const uint16_t km = Units().km;
    // Negative inputs tell the three functions apart: trunc takes -66.89 to -66, where floor would
    // give -67, and floor takes -0.5 to -1, where trunc would give 0. A missing number comes back
    // as the same missing number, not as an empty cell.
    RunRows({
        {"ceiling of a negative", fn::Ceiling, {Real(-10.7)}, Real(-10)},
        {"ceiling keeps the unit", fn::Ceiling, {Real(1.2, km)}, Real(2, km)},
        {"trunc", fn::Trunc, {Real(66.89)}, Real(66)},
        {"trunc of a negative", fn::Trunc, {Real(-66.89)}, Real(-66)},
        {"floor of a negative half", fn::Floor, {Real(-0.5)}, Real(-1)},
        {"floor keeps the unit", fn::Floor, {Real(3.9, km)}, Real(3, km)},
        {"floor of a missing value", fn::Floor, {Real(kMissingReal)}, Real(kMissingReal)},
        {"floor of a text", fn::Floor, {Text("3")}, Error(kNaN4)},
    });
}

// abs and sqrt are the operator kernels on a copy: no scan of their own.
TEST(VlArithmeticFunctions, AbsAndSqrt)
{
    const uint16_t m = Units().m;
    // The square root of -1 must be the engine's kNaN7, not whatever NaN the math library returns.
    // An empty cell stays empty instead of turning into a number.
    RunRows({
        {"abs of a negative", fn::Abs, {Real(-4.5)}, Real(4.5)},
        {"abs keeps the unit", fn::Abs, {Real(-2, m)}, Real(2, m)},
        {"abs of an empty value", fn::Abs, {Empty()}, Empty()},
        {"abs of an error", fn::Abs, {Error(kNaN9)}, Error(kNaN9)},
        {"abs of a text", fn::Abs, {Text("a")}, Error(kNaN4)},
        {"sqrt", fn::Sqrt, {Real(2.25)}, Real(1.5)},
        {"sqrt of a negative", fn::Sqrt, {Real(-1)}, Error(kNaN7)},
        {"sqrt of a boolean", fn::Sqrt, {Boolean(true)}, Error(kNaN4)},
    });
}

// The result is about the number of matching decimal digits, -log10(|expected - actual| /
// |expected|), with the expected value as first argument. For 10 and 11 that is -log10(0.1) = 1.
// Equal values would give infinity, so they are answered with 16. An expected 0 cannot be divided
// by, so the absolute difference is used: 0.001 gives 3.
TEST(VlArithmeticFunctions, LogRelativeError)
{
    RunRows({
        {"one digit", fn::LogRelativeError, {Real(10), Real(11)}, Real(1), 1e-12},
        {"equal values", fn::LogRelativeError, {Real(10), Real(10)}, Real(16)},
        {"two digits", fn::LogRelativeError, {Real(1.0), Real(1.01)}, Real(2), 1e-9},
        {"expected zero skips the division", fn::LogRelativeError, {Real(0), Real(0.001)}, Real(3), 1e-12},
        {"both zero", fn::LogRelativeError, {Integer(0), Integer(0)}, Real(16)},
        {"missing actual", fn::LogRelativeError, {Real(1), Empty()}, Empty()},
        {"text", fn::LogRelativeError, {Text("1"), Real(1)}, Error(kNaN4)},
    });
}

// The sign of the divisor, its unit, unit conversion of the dividend; zero divisor; the
// missing and error rules in argument order.
TEST(VlArithmeticFunctions, Modulo)
{
    const SUnits& u = Units();
    // The result is a - b * floor(a / b), so it takes the sign of the divisor: -1 and 3 give -1 +
    // 3 = 2, and 1 and -3 give 1 - 3 = -2, where std::fmod would give -1 and 1. With units, 1 km
    // becomes 1000 m, and 1000 - 3 * 300 leaves 100 m. An error value in either place outranks a
    // text, so both arguments must be looked at before a text is refused.
    RunRows({
        {"whole numbers", fn::Modulo, {Real(8), Real(3)}, Real(2)},
        {"fraction", fn::Modulo, {Real(10.5), Real(3)}, Real(1.5)},
        {"negative dividend", fn::Modulo, {Real(-1), Real(3)}, Real(2)},
        {"negative divisor", fn::Modulo, {Real(1), Real(-3)}, Real(-2)},
        {"zero divisor", fn::Modulo, {Real(5), Real(0)}, Error(kNaN7)},
        {"dividend converted into the divisor's unit", fn::Modulo, {Real(1, u.km), Real(300, u.m)}, Real(100, u.m)},
        {"incompatible units", fn::Modulo, {Real(1, u.km), Real(3, u.s)}, Error(kNaN10)},
        {"unit against no unit", fn::Modulo, {Real(5, u.m), Real(3)}, Error(kNaN10)},
        {"missing first argument", fn::Modulo, {Empty(), Real(3)}, Empty()},
        {"error second beats a text first", fn::Modulo, {Text("a"), Error(kNaN9)}, Error(kNaN9)},
        {"text", fn::Modulo, {Text("8"), Real(3)}, Error(kNaN4)},
    });
}

// Both arguments must be whole numbers from 1 to 2147483647; zero, fractions, negatives, infinity
// and larger values give kNaN7. Unlike Modulo, nothing is converted: 1 km and 1000 m are the same
// length and still give kNaN10, since a conversion could turn whole numbers into fractions.
TEST(VlArithmeticFunctions, Gcd)
{
    const SUnits& u = Units();
    RunRows({
        {"common factor", fn::Gcd, {Real(15), Real(10)}, Real(5)},
        {"coprime", fn::Gcd, {Real(35), Real(18)}, Real(1)},
        {"integers", fn::Gcd, {Integer(12), Integer(18)}, Real(6)},
        {"largest 32-bit values", fn::Gcd, {Real(2147483647), Real(2147483647)}, Real(2147483647)},
        {"zero", fn::Gcd, {Real(0), Real(5)}, Error(kNaN7)},
        {"fraction", fn::Gcd, {Real(2.5), Real(5)}, Error(kNaN7)},
        {"negative", fn::Gcd, {Real(-4), Real(6)}, Error(kNaN7)},
        {"beyond 32 bits", fn::Gcd, {Real(3000000000.0), Real(6)}, Error(kNaN7)},
        {"infinity", fn::Gcd, {Real(kPositiveInfinity), Real(6)}, Error(kNaN7)},
        {"same unit kept", fn::Gcd, {Real(12, u.m), Real(8, u.m)}, Real(4, u.m)},
        {"units differ, not converted", fn::Gcd, {Real(1, u.km), Real(1000, u.m)}, Error(kNaN10)},
        {"missing", fn::Gcd, {Real(4), Real(kMissingReal)}, Real(kMissingReal)},
    });
}

// A whole k outside 0 to n counts no selections and gives 0, while a fractional k is an error. A
// fractional n is allowed through the product formula: 2.5 over 2 is 2.5 * 1.5 / 2 = 1.875, so n
// must not be rounded or checked for wholeness.
TEST(VlArithmeticFunctions, Combinations)
{
    RunRows({
        {"five choose two", fn::Combinations, {Real(5), Real(2)}, Real(10)},
        {"k above n", fn::Combinations, {Real(5), Real(7)}, Real(0)},
        {"negative k", fn::Combinations, {Real(5), Real(-1)}, Real(0)},
        {"k zero", fn::Combinations, {Real(5), Real(0)}, Real(1)},
        {"fractional k", fn::Combinations, {Real(5), Real(2.5)}, Error(kNaN7)},
        {"fractional n", fn::Combinations, {Real(2.5), Real(2)}, Real(1.875)},
        {"infinite n", fn::Combinations, {Real(kPositiveInfinity), Real(2)}, Error(kNaN7)},
        {"text", fn::Combinations, {Real(5), Text("2")}, Error(kNaN4)},
    });
}

// atan2(a, b) is the angle of the point (a, b); a is converted into b's unit first.
TEST(VlArithmeticFunctions, Atan2)
{
    const SUnits& u = Units();
    constexpr double kPi = std::numbers::pi;
    // The argument order is x then y, the reverse of std::atan2(y, x): (0.5, -1) is std::atan2(-1,
    // 0.5), about -1.107. Swapping the arguments would turn the first two rows into each other's
    // answers. In the unit row both coordinates become 1000 m, so the angle is pi / 4 and carries
    // no unit.
    RunRows({
        {"on the x axis", fn::Atan2, {Real(1), Real(0)}, Real(0)},
        {"on the y axis", fn::Atan2, {Real(0), Real(1)}, Real(kPi / 2)},
        {"help example", fn::Atan2, {Real(0.5), Real(-1)}, Real(-1.1071487177940904), 1e-15},
        {"behind the origin", fn::Atan2, {Real(-1), Real(0)}, Real(kPi)},
        {"units converted, result in radians", fn::Atan2, {Real(1, u.km), Real(1000, u.m)}, Real(kPi / 4)},
        {"missing", fn::Atan2, {Empty(), Real(1)}, Empty()},
        {"boolean", fn::Atan2, {Boolean(false), Real(1)}, Error(kNaN4)},
    });
    // Units without a common unit: a NaN, whatever payload the library keeps.
    const vl_SStackElement r = Call(fn::Atan2, {Real(1, u.km), Real(1, u.s)});
    EXPECT_TRUE(r.mValue.IsReal());
    // NaN compares unequal to itself, so isnan is needed here; it accepts any payload, where the
    // rows name one.
    EXPECT_TRUE(std::isnan(r.mValue.GetReal()));
    EXPECT_EQ(r.mValue.GetUnit(), 0);
}

// A missing or error argument comes back whole, its category context included; computed
// values have none.
TEST(VlArithmeticFunctions, PassesMissingArgumentsThroughWhole)
{
    // Only the address of this variable matters: the checks compare pointers, not the value behind
    // them.
    const int categories = 0;
    std::vector<vl_SStackElement> args(2);
    args[0].mValue = Real(7);
    args[0].mCategories = &categories;
    args[1].mValue = Real(kNaN9);
    args[1].mCategories = &categories;
    // The first argument is a valid 7, so the result has to come from the second one, cell and
    // category pointer together.
    EXPECT_EQ(fn::Modulo(args.data(), 2).mCategories, &categories);
    // Both arguments still carry the category pointer when the divisor becomes 3. The remainder 7
    // - 2 * 3 = 1 is a new value, so it must not inherit the pointer from either of them.
    args[1].mValue = Real(3);
    const vl_SStackElement computed = fn::Modulo(args.data(), 2);
    EXPECT_EQ(computed.mValue.GetReal(), 1);
    EXPECT_EQ(computed.mCategories, nullptr);
}

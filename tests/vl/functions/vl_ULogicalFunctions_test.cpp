/*
 * Runs the logical functions over tables of argument cells and expected cells, then compares the
 * primality test with trial division. The tables fix which answer wins when an argument is empty,
 * an error, of the wrong type or outside the domain, and this differs between functions. IsPrime
 * is tested through its cell interface with hand-picked numbers, while IsStrongProbablePrime is
 * called directly on a dense run of small ones.
 */
#include "vl_ULogicalFunctions.h"

#include "vl_EngineConstants.h"
#include "vl_NamedFunctionTestSupport.h"

#include <gtest/gtest.h>

using namespace vl_NamedFunctionTest;
namespace fn = vl_ULogicalFunctions;

// Every kind of value: empty, texts, booleans, numbers, the missing number, error values.
TEST(VlLogicalFunctions, ExistsMissingIsNumber)
{
    // False and zero are values, so they exist. Missing is true for three different states: an
    // empty cell, an error value and the number kMissingReal. IsNumber goes by the type of the
    // cell and not by its content, so the text "12" is no number.
    RunRows({
        {"exists of empty", fn::Exists, {Empty()}, Boolean(false)},
        {"missing of empty", fn::Missing, {Empty()}, Boolean(true)},
        {"exists of a text", fn::Exists, {Text("x")}, Boolean(true)},
        {"exists of false", fn::Exists, {Boolean(false)}, Boolean(true)},
        {"exists of zero", fn::Exists, {Integer(0)}, Boolean(true)},
        {"missing of an error", fn::Missing, {Error(kNaN7)}, Boolean(true)},
        {"missing of the missing number", fn::Missing, {Real(kMissingReal)}, Boolean(true)},
        {"missing of a number", fn::Missing, {Real(2.5)}, Boolean(false)},
        {"isNumber of a number text", fn::IsNumber, {Text("12")}, Boolean(false)},
        {"isNumber of an integer", fn::IsNumber, {Integer(12)}, Boolean(true)},
        {"isNumber of a real with unit", fn::IsNumber, {Real(1.5, Units().m)}, Boolean(true)},
        {"isNumber of an error", fn::IsNumber, {Error(kNaN4)}, Boolean(false)},
        {"isNumber of a boolean", fn::IsNumber, {Boolean(true)}, Boolean(false)},
        {"isNumber of empty", fn::IsNumber, {Empty()}, Boolean(false)},
    });
}

// The upper bound is excluded; values as stored, units not converted.
TEST(VlLogicalFunctions, InRange)
{
    const SUnits& u = Units();
    // In the units row 2 lies between 1 and 5 as stored; converted, 2 km would be 2000 m and fall
    // outside. Missing arguments are dealt with before types, from left to right: the text "a"
    // would give kNaN4, but kNaN9 wins, and it also wins over the later kNaN7.
    RunRows({
        {"inside", fn::InRange, {Real(3), Real(1), Real(5)}, Boolean(true)},
        {"at the upper bound", fn::InRange, {Real(5), Real(1), Real(5)}, Boolean(false)},
        {"at the lower bound", fn::InRange, {Real(1), Real(1), Real(5)}, Boolean(true)},
        {"below", fn::InRange, {Real(0.5), Integer(1), Integer(5)}, Boolean(false)},
        {"units not converted", fn::InRange, {Real(2, u.km), Real(1, u.m), Real(5, u.m)}, Boolean(true)},
        {"text", fn::InRange, {Real(3), Text("1"), Real(5)}, Error(kNaN4)},
        {"empty low bound", fn::InRange, {Real(3), Empty(), Real(5)}, Empty()},
        {"first missing wins", fn::InRange, {Text("a"), Error(kNaN9), Error(kNaN7)}, Error(kNaN9)},
    });
}

TEST(VlLogicalFunctions, EvenOdd)
{
    // Negative odd numbers need their own row because in C++ the remainder of -3 by 2 is -1, so a
    // comparison with 1 would miss them. Fractions and infinity have no parity and give kNaN7; a
    // text gives kNaN4 even if it reads as a number.
    RunRows({
        {"even of seven", fn::Even, {Real(7)}, Boolean(false)},
        {"odd of minus three", fn::Odd, {Real(-3)}, Boolean(true)},
        {"even of zero", fn::Even, {Integer(0)}, Boolean(true)},
        {"even of minus four", fn::Even, {Integer(-4)}, Boolean(true)},
        {"odd of two", fn::Odd, {Real(2)}, Boolean(false)},
        {"even of a fraction", fn::Even, {Real(2.5)}, Error(kNaN7)},
        {"odd of infinity", fn::Odd, {Real(kPositiveInfinity)}, Error(kNaN7)},
        {"odd of a text", fn::Odd, {Text("7")}, Error(kNaN4)},
        {"even of empty", fn::Even, {Empty()}, Empty()},
        {"odd of an error", fn::Odd, {Error(kNaN9)}, Error(kNaN9)},
    });
}

// Small primes stop the base loop early; Carmichael numbers and strong pseudoprimes to some
// bases are caught; values near 2^53 take the halving paths of the modular product.
TEST(VlLogicalFunctions, IsPrime)
{
    // 0 and 1 are valid input and simply not prime, while negatives and fractions are kNaN7. Texts
    // and booleans give kNaN7 too, unlike the kNaN4 of Even and Odd. 561 is 3 * 11 * 17 and 2047
    // is 23 * 89. 9007195909437503 is 94906247 * 94906249, so no small divisor gives it away.
    // Above 2^53 a double holds even whole numbers only, so the last large row, 2^54, can't be
    // prime.
    RunRows({
        {"two", fn::IsPrime, {Real(2)}, Boolean(true)},
        {"three", fn::IsPrime, {Real(3)}, Boolean(true)},
        {"thirty-seven", fn::IsPrime, {Integer(37)}, Boolean(true)},
        {"one", fn::IsPrime, {Real(1)}, Boolean(false)},
        {"zero", fn::IsPrime, {Real(0)}, Boolean(false)},
        {"four", fn::IsPrime, {Real(4)}, Boolean(false)},
        {"nine", fn::IsPrime, {Real(9)}, Boolean(false)},
        {"Carmichael 561", fn::IsPrime, {Real(561)}, Boolean(false)},
        {"base-2 pseudoprime 2047", fn::IsPrime, {Real(2047)}, Boolean(false)},
        {"strong pseudoprime to 2, 3, 5, 7", fn::IsPrime, {Real(3215031751.0)}, Boolean(false)},
        {"largest 32-bit prime", fn::IsPrime, {Real(2147483647)}, Boolean(true)},
        {"largest prime below 2^53", fn::IsPrime, {Real(9007199254740881.0)}, Boolean(true)},
        {"product of two primes near 2^53", fn::IsPrime, {Real(9007195909437503.0)}, Boolean(false)},
        {"even above 2^53", fn::IsPrime, {Real(18014398509481984.0)}, Boolean(false)},
        {"negative", fn::IsPrime, {Real(-7)}, Error(kNaN7)},
        {"fraction", fn::IsPrime, {Real(7.5)}, Error(kNaN7)},
        {"between one and two", fn::IsPrime, {Real(1.5)}, Error(kNaN7)},
        {"infinity", fn::IsPrime, {Real(kPositiveInfinity)}, Error(kNaN7)},
        {"text", fn::IsPrime, {Text("7")}, Error(kNaN7)},
        {"boolean", fn::IsPrime, {Boolean(true)}, Error(kNaN7)},
        {"empty", fn::IsPrime, {Empty()}, Empty()},
        {"error", fn::IsPrime, {Error(kNaN4)}, Error(kNaN4)},
    });
}

// The test against trial division for every odd number below 20000.
TEST(VlLogicalFunctions, StrongProbablePrimeMatchesTrialDivision)
{
    // The function is given odd numbers from 3 upwards; even numbers are left to the IsPrime rows
    // above.
    for (int32_t n = 3; n < 20000; n += 2) {
        bool prime = true;
        // A composite n has a divisor no larger than its root, so the loop can end there: for
        // 19999 the last d is 141, since 141 * 141 is 19881. For 3, 5 and 7 the body never runs
        // and prime stays true. Even divisors are left out because n is odd.
        for (int32_t d = 3; d * d <= n && prime; d += 2)
            prime = n % d != 0;
        // An assertion rather than an expectation, so that the first wrong n ends the test instead
        // of repeating the failure for thousands of numbers.
        ASSERT_EQ(fn::IsStrongProbablePrime(n), prime) << n;
    }
}

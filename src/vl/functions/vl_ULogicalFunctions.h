// vl_ULogicalFunctions: the formula functions that test a value ("exists", "missing",
// "isNumber", "even", "odd", "inRange", "isPrime"), as kernels over evaluated argument cells.
#pragma once

#include "vl_CDataElement.h"

#include <cstdint>

// Kernels take the evaluated arguments in order and their count (checked by the caller
// against the bounds given here) and answer a boolean without unit or an error value; they
// never throw but for memory. A value is missing when it is empty or a number that is NaN
// (error values included). Any thread that may use cells (main thread).
namespace vl_ULogicalFunctions {

// exists(value), missing(value), isNumber(value), 1 argument each: whether the value is not
// missing, is missing, or is an integer or real that is not NaN. Never an error.
vl_SStackElement Exists(const vl_SStackElement* args, int32_t count);
vl_SStackElement Missing(const vl_SStackElement* args, int32_t count);
vl_SStackElement IsNumber(const vl_SStackElement* args, int32_t count);
// even(n), odd(n), 1 argument: a missing n is the result; a non-number gives "#Type(s)
// incompatible#", a fraction or an infinity "#Domain error#"; negative odd numbers are odd.
vl_SStackElement Even(const vl_SStackElement* args, int32_t count);
vl_SStackElement Odd(const vl_SStackElement* args, int32_t count);
// inRange(x, low, high), 3 arguments: low <= x < high on the numbers as stored (no unit
// conversion). The first missing argument is the result; a non-number gives code 4.
vl_SStackElement InRange(const vl_SStackElement* args, int32_t count);
// isPrime(n), 1 argument: a missing n is the result; 0 and 1 are not prime; other values
// that are not whole numbers of at least 2 (texts and booleans included) give "#Domain
// error#". Exact for every double: above 2^53 all doubles are even.
vl_SStackElement IsPrime(const vl_SStackElement* args, int32_t count);

// The deterministic strong probable-prime test (Miller-Rabin with the bases 2 to 37, below
// n) of an odd whole n from 3 to 2^53, in exact double arithmetic.
bool IsStrongProbablePrime(double n);

} // namespace vl_ULogicalFunctions

// vl_UArithmeticFunctions: the named arithmetic functions of formulas ("round", "floor",
// "ceiling", "trunc", "abs", "sqrt", "logRelativeError", "modulo", "gcd", "combinations")
// and "atan2", as kernels over evaluated argument cells.
#pragma once

#include "vl_CDataElement.h"

#include <cstdint>

// Every kernel takes the evaluated arguments in order (args[0] is the first) and their
// count, and answers the result element; the function object of each name passes its
// arguments straight through. The count is the caller's to check against the bounds given
// with each kernel (a call outside them is the argument-count error before any kernel
// runs). Kernels never throw but for memory: failures are error values (vl_EngineConstants.h).
//
// Unless a kernel says otherwise: the first argument that is missing (empty, or a number that
// is NaN, error values included) is the result, unchanged, with its unit and category
// pointer; then an argument that is not an integer or a real gives "#Type(s) incompatible#"
// (code 4). Computed results have a null category pointer.
//
// Main thread only: units go through the program's unit registry.
namespace vl_UArithmeticFunctions {

// The first argument that is empty or a NaN number, or null when there is none. Shared by the
// numeric functions of every family that pass missing values through.
const vl_SStackElement* FindFirstMissing(const vl_SStackElement* args, int32_t count);
// The first missing argument, or else the incompatible-types error when an argument is not a
// number: true when it wrote that result and the kernel stops; false when every argument is
// a number.
bool ScanNumericArguments(const vl_SStackElement* args, int32_t count, vl_SStackElement& result);
// Computed results of the function families: a real without unit (error values included)
// and a boolean, both without category pointer.
vl_SStackElement NumberResult(double x);
vl_SStackElement BooleanResult(bool b);

// round(x [, digits]), 1 to 2 arguments: x rounded, halves away from zero, to trunc(digits)
// decimals (0 when absent; negative digits round to tens, hundreds...); keeps x's unit.
// Digits beyond what a double can hold leave x as it is, and rounding to a power of ten
// beyond the double range gives 0.
vl_SStackElement Round(const vl_SStackElement* args, int32_t count);
// floor(x), ceiling(x), trunc(x), 1 argument each; keep x's unit.
vl_SStackElement Floor(const vl_SStackElement* args, int32_t count);
vl_SStackElement Ceiling(const vl_SStackElement* args, int32_t count);
vl_SStackElement Trunc(const vl_SStackElement* args, int32_t count);
// abs(x) and sqrt(x), 1 argument: the operator kernels (vl_UFormulaOperators::Abs, Sqrt) on
// a copy of x, without the scan above (missing values stay, sqrt of x < 0 is "#Domain
// error#", the unit follows the kernel's unit rules).
vl_SStackElement Abs(const vl_SStackElement* args, int32_t count);
vl_SStackElement Sqrt(const vl_SStackElement* args, int32_t count);
// logRelativeError(expected, actual), 2 arguments: -log10(|actual - expected| / |expected|),
// the division skipped for expected 0; 16 when the two are equal. No unit.
vl_SStackElement LogRelativeError(const vl_SStackElement* args, int32_t count);
// modulo(x, y), 2 arguments: x - y * floor(x / y) with x converted into y's unit, so the
// result has the sign and the unit of y. y = 0 is "#Domain error#"; units without a common
// unit (a unit against none included) give "#Units incompatible#" without unit.
vl_SStackElement Modulo(const vl_SStackElement* args, int32_t count);
// gcd(x, y), 2 arguments: Euclid's greatest common divisor of two whole numbers from 1 to
// 2147483647 ("#Domain error#" otherwise), with x's unit; two different units (compared as
// ids, not converted) give "#Units incompatible#".
vl_SStackElement Gcd(const vl_SStackElement* args, int32_t count);
// combinations(n, k), 2 arguments: qel_UNumbers::Combinations for a finite n and a finite
// whole k ("#Domain error#" otherwise); n need not be whole. No unit.
vl_SStackElement Combinations(const vl_SStackElement* args, int32_t count);
// atan2(a, b), 2 arguments: the angle in radians, from -pi to pi, of the point (a, b) with a
// converted into b's unit; no unit. Units without a common unit give a NaN.
vl_SStackElement Atan2(const vl_SStackElement* args, int32_t count);

} // namespace vl_UArithmeticFunctions

/*
 * Evaluates the named arithmetic functions on argument cells that are already computed. Most
 * kernels first run ScanNumericArguments, which settles missing and non-numeric arguments, and
 * only then read the cells as reals. They next test their own domain and units, and finally wrap
 * the number with or without a unit. Abs and Sqrt instead hand a copy of the cell to the operator
 * kernels. Failures come back as error numbers inside the result, so a later formula step sees
 * them as missing values.
 */
#include "vl_UArithmeticFunctions.h"

#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"
#include "vl_UFormulaOperators.h"

#include "qel_UNumbers.h"

#include <cmath>

namespace vl_UArithmeticFunctions {

namespace {

// The real x in the unit of the argument it was computed from.
vl_SStackElement NumberWithUnitOf(const vl_SStackElement& argument, double x)
{
    vl_SStackElement result;
    SetResultNumberWithUnit(result, x, argument.mValue.GetUnit());
    return result;
}

// A whole number from 1 to 2^31 - 1 (the range of gcd's 32-bit arithmetic).
bool IsPositiveInt32(double x)
{
    // The range is tested here because Gcd casts to int32_t afterwards, and a double outside that
    // range has no defined conversion.
    return qel_UNumbers::IsFiniteInteger(x) && x > 0 && x <= 2147483647.0;
}

template <typename Operation>
vl_SStackElement OfOneNumber(const vl_SStackElement* args, int32_t count, Operation operation)
{
    vl_SStackElement result;
    if (ScanNumericArguments(args, count, result))
        return result;
    // The operation sees the bare number in the argument's own unit, without conversion, and the
    // unit is attached again afterwards.
    return NumberWithUnitOf(args[0], operation(args[0].mValue.GetReal()));
}

template <typename Kernel>
vl_SStackElement OfCopy(const vl_SStackElement* args, Kernel kernel)
{
    // The operator kernels change their operand in place, so they work on a copy and the caller's
    // arguments stay as they were.
    vl_SStackElement result = args[0];
    kernel(result);
    return result;
}

} // namespace

vl_SStackElement NumberResult(double x)
{
    vl_SStackElement result;
    InitResultNumber(result, x);
    return result;
}

vl_SStackElement BooleanResult(bool b)
{
    vl_SStackElement result;
    InitResultBoolean(result, b);
    return result;
}

const vl_SStackElement* FindFirstMissing(const vl_SStackElement* args, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (IsMissingValue(args[i].mValue))
            return &args[i];
    }
    return nullptr;
}

bool ScanNumericArguments(const vl_SStackElement* args, int32_t count, vl_SStackElement& result)
{
    // Missing values are looked for across all arguments before any type is checked: a text
    // followed by an empty cell gives the empty cell, not the type error.
    if (const vl_SStackElement* missing = FindFirstMissing(args, count)) {
        result = *missing;
        return true;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (!args[i].mValue.IsNumeric()) {
            InitResultNumber(result, kNaN4);
            return true;
        }
    }
    return false;
}

vl_SStackElement Round(const vl_SStackElement* args, int32_t count)
{
    vl_SStackElement result;
    if (ScanNumericArguments(args, count, result))
        return result;
    const double x = args[0].mValue.GetReal();
    // Digits are cut toward zero, so 1.9 counts as 1 and -0.5 as 0, which takes the short path
    // below without a power of ten.
    const double digits = count > 1 ? std::trunc(args[1].mValue.GetReal()) : 0.0;
    if (digits == 0)
        return NumberWithUnitOf(args[0], std::round(x));
    const double scale = std::pow(10.0, digits);
    // For x = 1234 and digits = -2 the scale is 0.01, the product 12.34, and 12 / 0.01 gives 1200.
    // For digits = 400 the scale is infinite; the product is then infinite, or NaN for x = 0, and
    // both fail the finite test below.
    const double scaled = scale * x;
    // More decimals than a double holds keep x as it is; a power of ten that underflows
    // rounds everything to 0 (rather than 0 / 0).
    if (!std::isfinite(scaled))
        return NumberWithUnitOf(args[0], x);
    if (scale == 0)
        return NumberWithUnitOf(args[0], 0.0);
    return NumberWithUnitOf(args[0], std::round(scaled) / scale);
}

vl_SStackElement Floor(const vl_SStackElement* args, int32_t count)
{
    return OfOneNumber(args, count, [](double x) { return std::floor(x); });
}

vl_SStackElement Ceiling(const vl_SStackElement* args, int32_t count)
{
    return OfOneNumber(args, count, [](double x) { return std::ceil(x); });
}

vl_SStackElement Trunc(const vl_SStackElement* args, int32_t count)
{
    return OfOneNumber(args, count, [](double x) { return std::trunc(x); });
}

vl_SStackElement Abs(const vl_SStackElement* args, int32_t /*count*/)
{
    return OfCopy(args, vl_UFormulaOperators::Abs);
}

vl_SStackElement Sqrt(const vl_SStackElement* args, int32_t /*count*/)
{
    return OfCopy(args, vl_UFormulaOperators::Sqrt);
}

vl_SStackElement LogRelativeError(const vl_SStackElement* args, int32_t count)
{
    vl_SStackElement result;
    if (ScanNumericArguments(args, count, result))
        return result;
    const double expected = args[0].mValue.GetReal();
    const double difference = std::fabs(args[1].mValue.GetReal() - expected);
    // Equal values are answered before the logarithm, which would be infinite for a relative error
    // of 0.
    if (difference == 0)
        return NumberResult(16.0);
    // Expected 100 and actual 99.9 give 0.1 / 100 = 0.001 and so 3, roughly the number of agreeing
    // digits. For expected 0 the absolute difference stands in, since there is nothing to divide
    // by.
    const double relative = expected == 0 ? difference : difference / std::fabs(expected);
    return NumberResult(-std::log10(relative));
}

vl_SStackElement Modulo(const vl_SStackElement* args, int32_t count)
{
    vl_SStackElement result;
    if (ScanNumericArguments(args, count, result))
        return result;
    const double y = args[1].mValue.GetReal();
    // The zero test comes before the unit conversion, so a zero divisor gives the domain error
    // even when the units do not match.
    if (y == 0)
        return NumberResult(kNaN7);
    double x = 0;
    if (!GetNumberInUnit(args[0].mValue, args[1].mValue.GetUnit(), x))
        return NumberResult(kNaN10);
    // Floor rounds down rather than toward zero, which gives the result the sign of y: modulo(-7,
    // 3) is -7 - 3 * -3 = 2, and modulo(7, -3) is 7 - -3 * -3 = -2.
    return NumberWithUnitOf(args[1], x - y * std::floor(x / y));
}

vl_SStackElement Gcd(const vl_SStackElement* args, int32_t count)
{
    vl_SStackElement result;
    if (ScanNumericArguments(args, count, result))
        return result;
    const double x = args[0].mValue.GetReal();
    const double y = args[1].mValue.GetReal();
    if (!IsPositiveInt32(x) || !IsPositiveInt32(y))
        return NumberResult(kNaN7);
    if (args[0].mValue.GetUnit() != args[1].mValue.GetUnit())
        return NumberResult(kNaN10);
    auto d = static_cast<int32_t>(x);
    auto f = static_cast<int32_t>(y);
    // For 12 and 18 the pair (d, f) runs (12, 18), (18, 12), (12, 6), (6, 0), so a smaller first
    // number only costs one extra round. The remainder is always below f, so f falls to 0 and the
    // loop ends before dividing by it.
    while (f != 0) {
        const int32_t r = d % f;
        d = f;
        f = r;
    }
    return NumberWithUnitOf(args[0], d);
}

vl_SStackElement Combinations(const vl_SStackElement* args, int32_t count)
{
    vl_SStackElement result;
    if (ScanNumericArguments(args, count, result))
        return result;
    const double n = args[0].mValue.GetReal();
    const double k = args[1].mValue.GetReal();
    if (!std::isfinite(n) || !qel_UNumbers::IsFiniteInteger(k))
        return NumberResult(kNaN7);
    return NumberResult(qel_UNumbers::Combinations(n, k));
}

vl_SStackElement Atan2(const vl_SStackElement* args, int32_t count)
{
    vl_SStackElement result;
    if (ScanNumericArguments(args, count, result))
        return result;
    double a = 0;
    // An incompatible unit leaves the units error in a, whose NaN the arctangent passes on.
    GetNumberInUnit(args[0].mValue, args[1].mValue.GetUnit(), a);
    // The standard function takes the vertical coordinate first, so b is passed before a:
    // arguments 1 and 0 give an angle of 0. Both are in b's unit by now, which cancels out of the
    // angle.
    return NumberResult(std::atan2(args[1].mValue.GetReal(), a));
}

} // namespace vl_UArithmeticFunctions

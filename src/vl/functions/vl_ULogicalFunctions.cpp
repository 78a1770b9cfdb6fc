#include "vl_ULogicalFunctions.h"

#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"
#include "vl_UArithmeticFunctions.h"

#include "qel_UNumbers.h"

#include <array>
#include <cmath>

namespace vl_ULogicalFunctions {

namespace {

// Integers of doubles are exact up to 2^53; the modular steps below keep every intermediate
// value at or below it.
constexpr double kExactLimit = 9007199254740992.0;

using vl_UArithmeticFunctions::BooleanResult;
using vl_UArithmeticFunctions::NumberResult;

// (a + b) mod m for a, b below m.
double AddMod(double a, double b, double m)
{
    if (a == 0)
        return b;
    if (b == 0)
        return a;
    if (a + b <= kExactLimit)
        return std::fmod(a + b, m);
    // a + b is above 2^53 >= m, so the sum wraps exactly once: a + b - m, formed from the
    // two distances to m so that nothing exceeds m.
    const double s = (m - a) + (m - b);
    return s == 0 ? 0 : m - s;
}

// (2a) mod m for a below m.
double DoubleMod(double a, double m)
{
    if (2 * a <= kExactLimit)
        return std::fmod(2 * a, m);
    const double r = a == 0 ? 0 : std::fmod(2 * (m - a), m);
    return r == 0 ? 0 : m - r;
}

// (a b) mod m for a, b below m, by halving a and doubling b when the product is not exact.
double MultiplyMod(double a, double b, double m)
{
    if (a * b <= kExactLimit)
        return std::fmod(a * b, m);
    double result = 0;
    while (a != 0) {
        if (std::fmod(a, 2) == 1)
            result = AddMod(result, b, m);
        a = std::floor(a / 2);
        b = DoubleMod(b, m);
    }
    return result;
}

// a^e mod m by square-and-multiply.
double PowerMod(double a, double e, double m)
{
    double result = 1;
    while (e != 0) {
        if (std::fmod(e, 2) == 1)
            result = MultiplyMod(result, a, m);
        e = std::floor(e / 2);
        a = MultiplyMod(a, a, m);
    }
    return result;
}

template <typename Test>
vl_SStackElement ParityOf(const vl_SStackElement* args, Test test)
{
    const vl_CDataElement& n = args[0].mValue;
    if (IsMissingValue(n))
        return args[0];
    if (!n.IsNumeric())
        return NumberResult(kNaN4);
    const double x = n.GetReal();
    if (!qel_UNumbers::IsFiniteInteger(x))
        return NumberResult(kNaN7);
    return BooleanResult(test(std::fmod(x, 2)));
}

} // namespace

bool IsStrongProbablePrime(double n)
{
    double d = n - 1;
    int32_t s = 0;
    while (std::fmod(d, 2) == 0) {
        d /= 2;
        ++s;
    }
    static constexpr std::array<double, 12> kBases = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
    for (const double a : kBases) {
        if (a >= n)
            break;
        double x = PowerMod(a, d, n);
        if (x == 1 || x == n - 1)
            continue;
        bool passes = false;
        for (int32_t i = 1; i < s && !passes; ++i) {
            x = MultiplyMod(x, x, n);
            if (x == 1)
                return false;
            passes = x == n - 1;
        }
        if (!passes)
            return false;
    }
    return true;
}

vl_SStackElement Exists(const vl_SStackElement* args, int32_t /*count*/)
{
    return BooleanResult(!IsMissingValue(args[0].mValue));
}

vl_SStackElement Missing(const vl_SStackElement* args, int32_t /*count*/)
{
    return BooleanResult(IsMissingValue(args[0].mValue));
}

vl_SStackElement IsNumber(const vl_SStackElement* args, int32_t /*count*/)
{
    const vl_CDataElement& value = args[0].mValue;
    return BooleanResult(value.IsNumeric() && !std::isnan(value.GetReal()));
}

vl_SStackElement Even(const vl_SStackElement* args, int32_t /*count*/)
{
    return ParityOf(args, [](double remainder) { return remainder == 0; });
}

vl_SStackElement Odd(const vl_SStackElement* args, int32_t /*count*/)
{
    return ParityOf(args, [](double remainder) { return std::fabs(remainder) == 1; });
}

vl_SStackElement InRange(const vl_SStackElement* args, int32_t count)
{
    vl_SStackElement result;
    if (vl_UArithmeticFunctions::ScanNumericArguments(args, count, result))
        return result;
    const double x = args[0].mValue.GetReal();
    return BooleanResult(x >= args[1].mValue.GetReal() && x < args[2].mValue.GetReal());
}

vl_SStackElement IsPrime(const vl_SStackElement* args, int32_t /*count*/)
{
    const vl_CDataElement& n = args[0].mValue;
    if (IsMissingValue(n))
        return args[0];
    const double x = n.IsNumeric() ? n.GetReal() : kNaN7;
    if (x == 0 || x == 1)
        return BooleanResult(false);
    if (!qel_UNumbers::IsFiniteInteger(x) || x < 2)
        return NumberResult(kNaN7);
    if (std::fmod(x, 2) == 0)
        return BooleanResult(x == 2);
    return BooleanResult(IsStrongProbablePrime(x));
}

} // namespace vl_ULogicalFunctions

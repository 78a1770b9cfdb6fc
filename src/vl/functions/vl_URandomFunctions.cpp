#include "vl_URandomFunctions.h"

#include "vl_CRandomGenerator.h"
#include "vl_EngineConstants.h"
#include "vl_UArithmeticFunctions.h"

#include <algorithm>
#include <cmath>

namespace vl_URandomFunctions {

namespace {

using vl_UArithmeticFunctions::NumberResult;

// The bounds of random and randomInteger: the defaults low and high, replaced by the
// arguments as the call gives them. False with the result set when an argument decides it.
bool ReadBounds(const vl_SStackElement* args, int32_t count, double& low, double& high, vl_SStackElement& result)
{
    if (vl_UArithmeticFunctions::ScanNumericArguments(args, count, result))
        return false;
    if (count == 1) {
        high = args[0].mValue.GetReal();
    } else if (count >= 2) {
        low = args[0].mValue.GetReal();
        high = args[1].mValue.GetReal();
    }
    return true;
}

} // namespace

vl_SStackElement Random(const vl_SStackElement* args, int32_t count)
{
    double low = 0;
    double high = 1;
    vl_SStackElement result;
    if (!ReadBounds(args, count, low, high, result))
        return result;
    return NumberResult(low + (high - low) * vl_CRandomGenerator::Get().NextUniform());
}

vl_SStackElement RandomInteger(const vl_SStackElement* args, int32_t count)
{
    double a = 0;
    double b = 1;
    vl_SStackElement result;
    if (!ReadBounds(args, count, a, b, result))
        return result;
    // An infinite bound leaves no whole number to draw uniformly from.
    if (!std::isfinite(a) || !std::isfinite(b))
        return NumberResult(kNaN7);
    const double lo = std::ceil(std::min(a, b));
    const double hi = std::floor(std::max(a, b));
    const double u = vl_CRandomGenerator::Get().NextUniform();
    if (hi < lo)
        return NumberResult(lo);
    // For very wide ranges the product can round up to the width itself: keep to hi.
    return NumberResult(std::min(std::floor((hi + 1 - lo) * u + lo), hi));
}

vl_SStackElement RandomPick(const vl_SStackElement* args, int32_t count)
{
    if (count <= 0)
        return NumberResult(kNaN5);
    const int32_t n = std::min<int32_t>(count, INT16_MAX);
    const int16_t k = vl_CRandomGenerator::Get().NextSmallIndex(static_cast<int16_t>(n));
    return args[k];
}

} // namespace vl_URandomFunctions

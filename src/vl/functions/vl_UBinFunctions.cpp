/*
 * Turns a number into a short text label naming the interval it falls in. The arguments are
 * checked from left to right, a 32-bit interval index is computed, and the index becomes a 1-based
 * number that is limited, padded and joined to a letter from the string list. Index arithmetic
 * that could leave the 32-bit range is done in double and clamped before each conversion.
 */
#include "vl_UBinFunctions.h"

#include "vl_EngineConstants.h"
#include "vl_UArithmeticFunctions.h"
#include "vl_UTextFunctions.h"

#include "qel_UNumberText.h"
#include "qel_UStringLists.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vl_UBinFunctions {

namespace {

using vl_UArithmeticFunctions::NumberResult;

// Truncation into the 32-bit range; NaN gives 0.
int32_t ClampToInt32(double x)
{
    // Written as a negation so that NaN, which fails every comparison, enters this branch and
    // cannot reach the cast, where it would be undefined.
    if (!(x > -2147483648.0))
        return x != x ? 0 : INT32_MIN;
    if (x >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(x);
}

} // namespace

int32_t FloorBinIndex(double start, double width, double value)
{
    // Truncation rounds toward zero, so negative quotients need the step down below: with start 0
    // and width 1, -0.5 truncates to 0, lies below 0 and gives -1.
    const int32_t d = ClampToInt32(std::trunc((value - start) / width));
    if (value < d * width + start)
        return d == INT32_MIN ? d : d - 1;
    if (value >= start + (d + 1.0) * width)
        return d == INT32_MAX ? d : d + 1;
    return d;
}

vl_SStackElement Bin(const vl_SStackElement* args, int32_t count)
{
    if (const vl_SStackElement* missing = vl_UArithmeticFunctions::FindFirstMissing(args, count))
        return *missing;
    double numbers[4] = {0, 1, 0, 0};
    for (int32_t i = 0; i < count; ++i) {
        if (!args[i].mValue.IsNumeric())
            return NumberResult(kNaN4);
        numbers[i] = args[i].mValue.GetReal();
        // Each check runs as soon as its argument is read, so bin(5, 0, "x") is a domain error,
        // not a type error. The negated comparisons also refuse NaN.
        if ((i == 1 && !(numbers[1] > 0)) || (i == 3 && !(numbers[3] > numbers[2])))
            return NumberResult(kNaN7);
    }
    const double value = numbers[0];
    const double width = numbers[1];
    const double start = numbers[2];
    const bool hasEnd = count > 3;
    int32_t digits = 5;
    double binNumber = FloorBinIndex(start, width, value) + 1.0;
    if (hasEnd) {
        // The count may be fractional: start 0, end 25 and width 10 give 3.5, so value 100 has its
        // number 11 cut to 3.5 and floored to 3.
        const double binCount = (numbers[3] - start) / width + 1;
        digits = binCount <= 9 ? 1 : (binCount <= 99 ? 2 : (binCount <= 999 ? 3 : 4));
        binNumber = std::min(binCount, binNumber);
    }
    // With start 0 and width 10, -25 has index -3 and number -2, raised here to 0.
    binNumber = std::max(0.0, binNumber);
    std::string number;
    qel_UNumberText::FormatPaddedInteger(ClampToInt32(std::floor(binNumber)), number, digits, true);
    return vl_UTextFunctions::MakeTextResult(qel_CStringListItem(kFormulaStringList, kBinLetterItem).GetString() + number);
}

} // namespace vl_UBinFunctions

#include "qel_CNumericFormat.h"

#include "qel_UFormatProperties.h"
#include "qel_UNumberPunctuation.h"
#include "qel_UNumberText.h"
#include "qel_UNumbers.h"
#include "qel_UUtf8.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

namespace {

using qel_UNumberText::kMaxDecimals;

// Whole numbers below this magnitude are written with all their digits in the dynamic
// notation.
constexpr double kLargestWholeInFull = 1e13;

// x as a standard output stream writes it in the given notation and precision (general:
// significant digits; scientific: digits after the point), with the user's decimal point
// and no grouping. The precision is at most kMaxDecimals.
void WriteReal(double x, std::chars_format notation, int precision, std::string& out)
{
    // Sign, point and exponent around at most precision + 4 digits (general writes up to
    // four leading zeros before it switches to scientific).
    char buffer[kMaxDecimals + 16];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), x, notation, precision);
    out.assign(buffer, result.ptr);
    const char decimalPoint = qel_UNumberPunctuation::GetSystemDecimalPointPunctuation().decimalPoint;
    if (decimalPoint != '.')
        std::replace(out.begin(), out.end(), '.', decimalPoint);
}

// Rewrites a scientific text of v into engineering notation: the exponent lowered to a
// multiple of three, each step taking one decimal from the mantissa, so that the mantissa
// lies in [1, 1000) and the text keeps its number of digits (for digits of 3 or more).
// Texts without an exponent (nan, inf) stay as they are.
void RewriteAsEngineering(std::string& text, int32_t digits, double v)
{
    size_t e = text.find('e');
    if (e == std::string::npos)
        e = text.find('E');
    if (e == std::string::npos || e == 0 || e + 1 >= text.size())
        return;
    size_t start = e + 1;
    if (text[start] == '+' && ++start >= text.size())
        return;
    int x = 0;
    const char* last = text.data() + text.size();
    if (std::from_chars(text.data() + start, last, x).ptr != last)
        return;
    if (x % 3 == 0)
        return;
    int decimals = std::max(digits - 1, 0);
    do {
        --x;
        decimals = std::max(decimals - 1, 0);
    } while (x % 3 != 0);

    // In long double so that 10^x for the smallest subnormals (x down to -324) neither
    // underflows to zero nor, inverted, overflows.
    const double mantissa =
        x == 0 ? v : static_cast<double>(static_cast<long double>(v) / std::pow(10.0L, static_cast<long double>(x)));
    const char letter = text[e];
    qel_UNumberText::FormatRealWithDecimals(mantissa, decimals, text);
    std::string exponent;
    qel_UNumberText::FormatPaddedInteger(std::abs(x), exponent, 2, true);
    text += letter;
    text += x < 0 ? '-' : '+';
    text += exponent;
}

// The number of decimal digits of m (1 for 0): the power of ten below m found from its
// bit length (log10(2) ~ 1233 / 4096), one less where m is under that power. An odd m has
// the digits of m | 1, which is never 0.
size_t DecimalDigits(uint64_t m)
{
    static constexpr uint64_t kPowers[] = {1ULL,
                                           10ULL,
                                           100ULL,
                                           1000ULL,
                                           10000ULL,
                                           100000ULL,
                                           1000000ULL,
                                           10000000ULL,
                                           100000000ULL,
                                           1000000000ULL,
                                           10000000000ULL,
                                           100000000000ULL,
                                           1000000000000ULL,
                                           10000000000000ULL,
                                           100000000000000ULL,
                                           1000000000000000ULL,
                                           10000000000000000ULL,
                                           100000000000000000ULL,
                                           1000000000000000000ULL,
                                           10000000000000000000ULL};
    const uint64_t odd = m | 1;
    const auto below = static_cast<size_t>((std::bit_width(odd) * 1233) >> 12);
    return below + 1 - (odd < kPowers[below] ? 1 : 0);
}

// Whether the dynamic notation writes v as a whole number in full: its integer's digits.
bool IsWholeInFull(double v)
{
    return v == std::trunc(v) && std::fabs(v) < kLargestWholeInFull;
}

// The general format on its settings.
void FormatGeneral(double v, qel_FourCC notation, int32_t digits, bool parentheses, std::string& out)
{
    bool enclose = false;
    if (qel_UNumbers::IsNegativeZero(v)) {
        v = 0.0;
    } else if (v < 0 && parentheses) {
        enclose = true;
        v = -v;
    }

    const int n = std::min(digits, kMaxDecimals);
    switch (notation) {
    case qel_UFormatProperties::kNotationFixed:
        qel_UNumberText::FormatRealWithDecimals(v, n, out);
        break;
    case qel_UFormatProperties::kNotationScientific:
    case qel_UFormatProperties::kNotationEngineering:
        WriteReal(v, std::chars_format::scientific, std::max(n - 1, 0), out);
        if (notation == qel_UFormatProperties::kNotationEngineering)
            RewriteAsEngineering(out, n, v);
        break;
    default: {
        if (IsWholeInFull(v)) {
            // At most 13 digits in the general notation with 13 significant ones: the
            // integer's digits, no point, no exponent, as the integer writes them (the
            // real's conversion costs several times more, and a column of case numbers is
            // formatted whole to size its captions).
            char buffer[24];
            const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<int64_t>(v));
            out.assign(buffer, result.ptr);
            break;
        }
        WriteReal(v, std::chars_format::general, std::max(n, 1), out);
        break;
    }
    }

    if (enclose) {
        out.insert(out.begin(), '(');
        out += ')';
    }
}

} // namespace

qel_CGeneralFormat::SSettings qel_CGeneralFormat::ReadSettings(const qel_CPropertyList& list)
{
    return SSettings{qel_UFormatProperties::GetFormatBsFr(list), qel_UFormatProperties::GetFormatDigits(list),
                     qel_UFormatProperties::GetFormatNegativeInParentheses(list)};
}

void qel_CGeneralFormat::FormatWith(const SSettings& settings, double value, std::string& out)
{
    FormatGeneral(value, settings.notation, settings.digits, settings.parentheses, out);
}

void qel_CGeneralFormat::Format(const qel_CPropertyList& list, double value, std::string& out) const
{
    FormatWith(ReadSettings(list), value, out);
}

size_t qel_CGeneralFormat::CountCharsWith(const SSettings& settings, double value, std::string& scratch)
{
    const qel_FourCC notation = settings.notation;
    const bool dynamic = notation != qel_UFormatProperties::kNotationFixed &&
                         notation != qel_UFormatProperties::kNotationScientific &&
                         notation != qel_UFormatProperties::kNotationEngineering;
    if (!dynamic || !IsWholeInFull(value)) {
        FormatGeneral(value, notation, settings.digits, settings.parentheses, scratch);
        return qel_UUtf8::CountChars(scratch);
    }
    // The integer's digits, behind a minus sign or inside parentheses when it is below
    // zero; a negative zero is written as 0.
    const auto whole = static_cast<int64_t>(value);
    const uint64_t magnitude = whole < 0 ? static_cast<uint64_t>(-whole) : static_cast<uint64_t>(whole);
    size_t count = DecimalDigits(magnitude);
    if (whole < 0)
        count += settings.parentheses ? 2 : 1;
    return count;
}

bool qel_CGeneralFormat::AreEquivalent(const qel_CPropertyList& first, const qel_CPropertyList& second) const
{
    return qel_UFormatProperties::FormatPropertiesEqual(first, second);
}

#include "qel_CNumericFormat.h"

#include "qel_CProperty.h"
#include "qel_CPropertyList.h"
#include "qel_PinnedLocale.h"
#include "qel_UFormatProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <iomanip>
#include <ios>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace qel_UFormatProperties;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// An absent key: the row leaves it out of the list so that its default applies.
constexpr int32_t kAbsent = -999;

struct SFormatRow {
    const char* name;
    qel_FourCC notation; // 0: no 'BsFr'
    int32_t digits;      // kAbsent: no '#dig'
    bool parentheses;
    double value;
    const char* expected; // with a decimal point
};

// A list holding only the keys the row sets.
qel_CSimplePropertyList ListFor(const SFormatRow& row)
{
    qel_CSimplePropertyList list;
    if (row.notation != kNotationDynamic)
        SetFormatBsFr(list, row.notation);
    if (row.digits != kAbsent)
        SetFormatDigits(list, row.digits);
    if (row.parentheses)
        list.SetPropertyValue<qel_CBoolFalseProperty>(kNegativeInParenthesesKey, true);
    return list;
}

std::string Formatted(const qel_CPropertyList& list, double value)
{
    std::string out = "stale";
    qel_CGeneralFormat().Format(list, value, out);
    return out;
}

// The text as a decimal-comma user sees it.
std::string WithComma(std::string text)
{
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// The documented cases and their edges for each notation: defaults (dynamic, six
// significant digits, whole numbers in full below 10^13), digit counts at and below their
// limits, fixed decimals, scientific and engineering digits (an exponent already a multiple
// of three, negative exponents, the smallest and largest doubles), negative numbers with
// and without parentheses, negative zero in every notation, an unknown notation, and the
// non-finite values.
const SFormatRow kRows[] = {
    {"default real", kNotationDynamic, kAbsent, false, 1234.5678, "1234.57"},
    {"default small", kNotationDynamic, kAbsent, false, 0.00001, "1e-05"},
    {"default whole in full", kNotationDynamic, kAbsent, false, 1234567, "1234567"},
    {"default real past six digits", kNotationDynamic, kAbsent, false, 1234567.8, "1.23457e+06"},
    {"empty list half", kNotationDynamic, kAbsent, false, 2.5, "2.5"},
    {"empty list whole", kNotationDynamic, kAbsent, false, 7, "7"},
    {"largest whole in full", kNotationDynamic, kAbsent, false, 9999999999999.0, "9999999999999"},
    {"negative whole in full", kNotationDynamic, kAbsent, false, -9999999999999.0, "-9999999999999"},
    {"ten to the thirteenth", kNotationDynamic, kAbsent, false, 1e13, "1e+13"},
    {"three significant digits", kNotationDynamic, 3, false, 1234.5678, "1.23e+03"},
    {"three digits small", kNotationDynamic, 3, false, 0.0123456, "0.0123"},
    {"zero digits act as one", kNotationDynamic, 0, false, 1234.5678, "1e+03"},
    {"negative digits act as one", kNotationDynamic, -4, false, 0.25, "0.2"},
    {"whole number ignores digits", kNotationDynamic, 2, false, 123456, "123456"},
    {"unknown notation is dynamic", qel_FourChar("abcd"), kAbsent, false, 1234.5678, "1234.57"},
    {"fixed two decimals", kNotationFixed, 2, false, 3, "3.00"},
    {"fixed rounds", kNotationFixed, 2, false, 1234.5678, "1234.57"},
    {"fixed no decimals", kNotationFixed, 0, false, 2.7, "3"},
    {"fixed negative count", kNotationFixed, -3, false, 2.7, "3"},
    {"fixed default digits", kNotationFixed, kAbsent, false, 0.5, "0.500000"},
    {"fixed large, no grouping", kNotationFixed, 1, false, 12345678.25, "12345678.2"},
    {"scientific three digits", kNotationScientific, 3, false, 12345, "1.23e+04"},
    {"scientific one digit", kNotationScientific, 1, false, 12345, "1e+04"},
    {"scientific zero digits", kNotationScientific, 0, false, 12345, "1e+04"},
    {"scientific small", kNotationScientific, 4, false, 0.000123456, "1.235e-04"},
    {"scientific whole number", kNotationScientific, 3, false, 7, "7.00e+00"},
    {"engineering six digits", kNotationEngineering, 6, false, 12345.678, "12.3457e+03"},
    {"engineering negative exponent", kNotationEngineering, 3, false, 0.00012345, "123e-06"},
    {"engineering exponent multiple of three", kNotationEngineering, 6, false, 1500, "1.50000e+03"},
    {"engineering hundreds", kNotationEngineering, 6, false, 123456, "123.456e+03"},
    {"engineering below one", kNotationEngineering, 3, false, 0.5, "500e-03"},
    {"engineering units", kNotationEngineering, 4, false, 12.5, "12.50e+00"},
    {"engineering negative", kNotationEngineering, 6, false, -12345.678, "-12.3457e+03"},
    {"engineering digits run out", kNotationEngineering, 2, false, 12345, "12e+03"},
    {"engineering one digit keeps the mantissa's", kNotationEngineering, 1, false, 940, "940e+00"},
    {"engineering rounding carries", kNotationEngineering, 6, false, 99999.96, "100.000e+03"},
    {"engineering largest", kNotationEngineering, 6, false, 1.5e308, "150.000e+306"},
    {"engineering subnormal", kNotationEngineering, 6, false, 1.5e-322, "148.220e-324"},
    {"engineering default digits", kNotationEngineering, kAbsent, false, 0.012345678, "12.3457e-03"},
    {"parentheses", kNotationDynamic, kAbsent, true, -2.5, "(2.5)"},
    {"parentheses positive", kNotationDynamic, kAbsent, true, 2.5, "2.5"},
    {"no parentheses", kNotationDynamic, kAbsent, false, -2.5, "-2.5"},
    {"parentheses fixed", kNotationFixed, 2, true, -1234.567, "(1234.57)"},
    {"parentheses scientific", kNotationScientific, 3, true, -12345, "(1.23e+04)"},
    {"parentheses engineering", kNotationEngineering, 3, true, -0.00012345, "(123e-06)"},
    {"parentheses whole", kNotationDynamic, kAbsent, true, -1234567, "(1234567)"},
    {"negative zero", kNotationDynamic, kAbsent, false, -0.0, "0"},
    {"negative zero in parentheses", kNotationDynamic, kAbsent, true, -0.0, "0"},
    {"negative zero fixed", kNotationFixed, 2, true, -0.0, "0.00"},
    {"negative zero scientific", kNotationScientific, 3, false, -0.0, "0.00e+00"},
    {"negative zero engineering", kNotationEngineering, 6, false, -0.0, "0.00000e+00"},
    {"NaN", kNotationDynamic, kAbsent, false, kNaN, "nan"},
    {"NaN engineering", kNotationEngineering, 6, true, kNaN, "nan"},
    {"infinity", kNotationDynamic, kAbsent, false, kInf, "inf"},
    {"minus infinity", kNotationScientific, 3, false, -kInf, "-inf"},
    {"minus infinity in parentheses", kNotationFixed, 2, true, -kInf, "(inf)"},
};

} // namespace

TEST(QelGeneralFormat, FormatsEachNotationWithDecimalPoint)
{
    qel_CPinnedLocale pinned(U'.', U',');
    for (const SFormatRow& row : kRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Formatted(ListFor(row), row.value), row.expected);
    }
}

TEST(QelGeneralFormat, FormatsEachNotationWithDecimalComma)
{
    qel_CPinnedLocale pinned(U',', U'.');
    for (const SFormatRow& row : kRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Formatted(ListFor(row), row.value), WithComma(row.expected));
    }
}

// The dynamic, fixed and scientific notations against a standard output stream, the plain
// model of what they write, over values of every magnitude and sign and digit counts from
// 0 to 20. Fixed values stay above 2^-52, below which a value is written as zero.
TEST(QelGeneralFormat, MatchesAStandardStream)
{
    qel_CPinnedLocale pinned(U'.', U',');
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    std::uniform_int_distribution<int32_t> digitCount(0, 20);
    const qel_FourCC notations[] = {kNotationDynamic, kNotationFixed, kNotationScientific};
    for (int i = 0; i < 3000; ++i) {
        double value = mantissa(random) * std::pow(10.0, exponent(random));
        if (i % 5 == 0)
            value = std::trunc(value);
        const int32_t digits = digitCount(random);
        const qel_FourCC notation = notations[i % 3];
        if (notation == kNotationFixed && std::fabs(value) < 1e-15)
            continue;
        std::ostringstream model;
        model.imbue(std::locale::classic());
        if (notation == kNotationFixed) {
            model << std::fixed << std::setprecision(digits);
        } else if (notation == kNotationScientific) {
            model << std::scientific << std::setprecision(std::max(digits - 1, 0));
        } else {
            const bool whole = value == std::trunc(value) && std::fabs(value) < 1e13;
            model << std::setprecision(whole ? 13 : std::max(digits, 1));
        }
        model << (value == 0.0 ? 0.0 : value);
        qel_CSimplePropertyList list;
        SetFormatBsFr(list, notation);
        SetFormatDigits(list, digits);
        SCOPED_TRACE(model.str());
        ASSERT_EQ(Formatted(list, value), model.str());
    }
}

// Whole numbers below 10^13 of every length and both signs, in the dynamic notation with
// any digit count, against a standard stream with 13 significant digits: all their digits,
// no point, no exponent; and the first magnitudes past them in the notation the digits ask.
TEST(QelGeneralFormat, WritesWholeNumbersInFullAsAStandardStream)
{
    qel_CPinnedLocale pinned(U',', U'.');
    struct SRow {
        double value;
        int32_t digits;
    };
    std::vector<SRow> rows;
    double power = 1;
    for (int length = 1; length <= 14; ++length, power *= 10) {
        for (const double value : {power, power - 1, power * 9 + (power - 1), power * 7 + 3}) {
            for (const int32_t digits : {kAbsent, 0, 3, 20}) {
                rows.push_back({value, digits});
                rows.push_back({-value, digits});
            }
        }
    }
    for (const SRow& row : rows) {
        const bool whole = std::fabs(row.value) < 1e13;
        std::ostringstream model;
        model.imbue(std::locale::classic());
        model << std::setprecision(whole ? 13 : (row.digits == kAbsent ? 6 : std::max(row.digits, 1)))
              << (row.value == 0.0 ? 0.0 : row.value);
        std::string expected = model.str();
        if (!whole)
            expected = WithComma(expected);
        qel_CSimplePropertyList list;
        if (row.digits != kAbsent)
            SetFormatDigits(list, row.digits);
        SCOPED_TRACE(expected);
        EXPECT_EQ(Formatted(list, row.value), expected);
    }
}

// Digit counts beyond what a double holds: the exact binary value's digits, as a standard
// stream writes them; a count from a damaged document is capped rather than asking for
// gigabytes.
TEST(QelGeneralFormat, WritesManyDigitsAndCapsAbsurdCounts)
{
    qel_CPinnedLocale pinned(U'.', U',');
    qel_CSimplePropertyList list;
    SetFormatDigits(list, 25);
    EXPECT_EQ(Formatted(list, 0.1), "0.1000000000000000055511151");

    SetFormatDigits(list, INT32_MAX);
    const std::string exact = "0.1000000000000000055511151231257827021181583404541015625";
    EXPECT_EQ(Formatted(list, 0.1), exact);
    SetFormatBsFr(list, kNotationScientific);
    const std::string scientific = Formatted(list, 0.1);
    // One digit, the point, 1099 decimals and "e-01".
    EXPECT_EQ(scientific.size(), 1u + 1u + 1099u + 4u);
    EXPECT_EQ(scientific.substr(0, exact.size() - 1), "1." + exact.substr(3));
    EXPECT_EQ(scientific.substr(scientific.size() - 4), "e-01");
    SetFormatBsFr(list, kNotationEngineering);
    EXPECT_EQ(Formatted(list, 12.5).substr(0, 6), "12.500");
    SetFormatBsFr(list, kNotationFixed);
    EXPECT_EQ(Formatted(list, 0.5).size(), 2u + 1100u);
}

// The characters counted for a value are those of the text written for it: whole numbers
// of every length about the largest written in full, both signs, a negative zero, in
// parentheses or not, in each notation, beside fractions, huge values, NaN and infinity,
// with a decimal point and a decimal comma.
TEST(QelGeneralFormat, CountsTheCharactersItWrites)
{
    std::vector<double> values = {0.0, -0.0, 0.5, -0.25, 1e13 - 0.5, 123.456, -1e300, 2.5e-12, kNaN, kInf, -kInf};
    double power = 1;
    for (int length = 1; length <= 16; ++length, power *= 10) {
        for (const double value : {power, power - 1, power * 7 + 3}) {
            values.push_back(value);
            values.push_back(-value);
        }
    }
    for (const char32_t point : {U'.', U','}) {
        qel_CPinnedLocale pinned(point, point == U'.' ? U',' : U'.');
        for (const qel_FourCC notation : {kNotationDynamic, kNotationFixed, kNotationScientific, kNotationEngineering}) {
            for (const int32_t digits : {kAbsent, 0, 3, 20}) {
                for (const bool parentheses : {false, true}) {
                    const SFormatRow row{"", notation, digits, parentheses, 0, ""};
                    const qel_CSimplePropertyList list = ListFor(row);
                    const qel_CGeneralFormat::SSettings settings = qel_CGeneralFormat::ReadSettings(list);
                    for (const double value : values) {
                        SCOPED_TRACE(::testing::Message() << value << " notation " << notation << " digits " << digits
                                                          << (parentheses ? " (-)" : ""));
                        std::string scratch = "stale";
                        EXPECT_EQ(qel_CGeneralFormat::CountCharsWith(settings, value, scratch),
                                  Formatted(list, value).size());
                    }
                }
            }
        }
    }
}

// The general format's equivalence is FormatPropertiesEqual: the notation, the digits and
// the parentheses, defaults included; 'frID' and 'aufm' do not count.
TEST(QelGeneralFormat, AreEquivalentComparesDisplayKeysOnly)
{
    const qel_CGeneralFormat format;
    qel_CSimplePropertyList empty;
    qel_CSimplePropertyList defaults;
    SetFormatBsFr(defaults, kNotationDynamic);
    SetFormatDigits(defaults, 6);
    EXPECT_TRUE(format.AreEquivalent(empty, defaults));

    qel_CSimplePropertyList other = defaults;
    other.SetPropertyValue<qel_CInt0Property>(kFormatterIDKey, 7);
    SetFormatAutomatic(other, true);
    EXPECT_TRUE(format.AreEquivalent(defaults, other));

    other.SetPropertyValue<qel_CBoolFalseProperty>(kNegativeInParenthesesKey, true);
    EXPECT_FALSE(format.AreEquivalent(defaults, other));
    EXPECT_FALSE(format.AreEquivalent(other, defaults));
}

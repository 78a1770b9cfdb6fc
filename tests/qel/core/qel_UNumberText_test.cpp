/*
 * Tables of values and expected texts check how numbers become text and how text is read back,
 * mainly under two punctuations: decimal point and decimal comma. Formatting tests get the comma
 * text by swapping the point in the expected one. Parsing tests go from whole-text readers, which
 * refuse leftovers, to readers that start mid-text and report how far they got. A
 * qel_CPinnedLocale object sets the user's punctuation while it exists, so it has to be made
 * before the call under test. Many output variables start with a value the row does not expect,
 * which exposes a call that leaves them unwritten.
 */
#include "qel_UNumberText.h"

#include "qel_PinnedLocale.h"
#include "qel_UNumberPunctuation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace {

using namespace qel_UNumberText;

// In the StringToReal table this also stands for a refused text. NaN does not equal itself, so
// checks for it go through std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The text as a decimal-comma user sees it.
std::string WithComma(std::string text)
{
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// The seed text would show up in the result if the formatter appended to its output or left it
// unwritten.
std::string Significant(double x, int32_t digits)
{
    std::string out = "stale";
    FormatRealSignificant(x, digits, out);
    return out;
}

} // namespace

// Rounding to significant digits and its text, with a decimal point and with a decimal
// comma: the documented examples, an exact half (rounds down), a carry into a new digit,
// negatives, no grouping for large values, tiny and whole values, zero, the non-finite
// values, and digit counts outside 1 to 17.
TEST(QelNumberText, FormatRealSignificantInBothPunctuations)
{
    struct SRow {
        const char* name;
        double x;
        int32_t digits;
        const char* expected; // with a decimal point
    };
    // The number of decimals follows the size of the value before rounding: 99.96 with 3 digits
    // has two digits before the point, gets one decimal, and keeps it after the carry, giving
    // 100.0. Places rounded away before the point are filled with zeros, as in 987.6 to 990. Digit
    // counts are pulled into 1 to 17, so 0 acts as 1 and 40 as 17.
    const SRow rows[] = {
        {"six digits", 1234.5678, 6, "1234.57"},
        {"trailing zeros kept", 0.5, 3, "0.500"},
        {"rounds into tens", 987.6, 2, "990"},
        {"carry adds a digit", 99.96, 3, "100.0"},
        {"negative", -1234.5678, 6, "-1234.57"},
        {"exact half rounds down", 0.125, 2, "0.12"},
        {"exact half of a whole", 2.5, 1, "2"},
        {"above one half rounds up", 0.1251, 2, "0.13"},
        {"no grouping", 1234567.5, 6, "1234570"},
        {"small", 0.000123456789, 3, "0.000123"},
        {"whole number", 42, 6, "42.0000"},
        {"power of ten", 1000, 3, "1000"},
        {"one with two digits", 1, 2, "1.0"},
        {"zero", 0, 6, "0"},
        {"negative zero", -0.0, 6, "0"},
        {"large", 3e10, 6, "30000000000"},
        {"digits below one", 1234.5678, 0, "1000"},
        {"digits above seventeen", 0.1, 40, "0.10000000000000001"},
        {"NaN", kNaN, 6, "NAN"},
        {"minus infinity", -kInf, 6, "NAN"},
        {"infinity", kInf, 6, "NAN"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        {
            // The inner block ends this pin before the comma pin is made, so the two do not
            // overlap.
            qel_CPinnedLocale pinned(U'.', U',');
            EXPECT_EQ(Significant(row.x, row.digits), row.expected);
        }
        qel_CPinnedLocale pinned(U',', U'.');
        EXPECT_EQ(Significant(row.x, row.digits), WithComma(row.expected));
    }
}

TEST(QelNumberText, RoundToSignificantReportsDecimals)
{
    struct SRow {
        double x;
        int32_t digits;
        double rounded;
        int32_t decimals;
    };
    // Decimals are the places needed to show the digits, with 0 as the lowest count. For
    // -0.0098765 with 2 digits the first significant digit is in the third place, so 4 decimals
    // show both; 987.6 with 2 digits is rounded in the tens and needs none. The rows 5e-324 and
    // 1.7e308 check that the result neither vanishes nor overflows at the ends of the range.
    const SRow rows[] = {
        {1234.5678, 6, 1234.57, 2}, {987.6, 2, 990, 0},    {99.96, 3, 100.0, 1},
        {-0.0098765, 2, -0.0099, 4}, {5e-324, 1, 5e-324, 324}, {1.7e308, 2, 1.7e308, 0},
        {0, 6, 0, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.x);
        double rounded = 0;
        int32_t decimals = -1;
        RoundToSignificant(row.x, row.digits, rounded, decimals);
        // This tolerates a few units in the last place of the double; the decimal count has to
        // match exactly.
        EXPECT_DOUBLE_EQ(rounded, row.rounded);
        EXPECT_EQ(decimals, row.decimals);
    }
    double rounded = 0;
    int32_t decimals = -1;
    // Non-finite input comes back as it is, unlike in FormatRealSignificant, which writes NAN for
    // it whatever its sign.
    RoundToSignificant(kNaN, 6, rounded, decimals);
    EXPECT_TRUE(std::isnan(rounded));
    EXPECT_EQ(decimals, 0);
    RoundToSignificant(-kInf, 6, rounded, decimals);
    EXPECT_EQ(rounded, -kInf);
}

// Fixed decimals: a tiny negative without its sign, rounding, zero and negative counts,
// a count beyond the cap, large values, and the non-finite values.
TEST(QelNumberText, FormatRealWithDecimalsInBothPunctuations)
{
    struct SRow {
        const char* name;
        double x;
        int32_t decimals;
        std::string expected;
    };
    // The sign goes when nothing but zeros remains, so -1e-20 at 2 decimals is 0.00, while 3e-16
    // at 17 decimals still shows its 3 in place 16. Counts are limited at both ends: -3 acts as 0
    // and 5000 as kMaxDecimals. Infinities keep their sign here, in contrast to the
    // significant-digit form.
    const SRow rows[] = {
        {"tiny negative", -1e-20, 2, "0.00"},
        {"just above the threshold", 3e-16, 17, "0.00000000000000030"},
        {"rounds", 3.14159, 2, "3.14"},
        {"no decimals", 2.75, 0, "3"},
        {"negative count", 2.75, -3, "3"},
        {"negative", -12.5, 1, "-12.5"},
        {"large", 1e21, 2, "1000000000000000000000.00"},
        {"capped count", 1, 5000, "1." + std::string(kMaxDecimals, '0')},
        {"NaN", kNaN, 2, "nan"},
        {"infinity", kInf, 2, "inf"},
        {"minus infinity", -kInf, 2, "-inf"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::string out;
        {
            qel_CPinnedLocale pinned;
            FormatRealWithDecimals(row.x, row.decimals, out);
            EXPECT_EQ(out, row.expected);
        }
        qel_CPinnedLocale pinned(U',', U'.');
        FormatRealWithDecimals(row.x, row.decimals, out);
        EXPECT_EQ(out, WithComma(row.expected));
    }
}

// The shortest text of a double reads back as the same double, in either punctuation, at
// both ends of the range and for the values whose display rounds them.
TEST(QelNumberText, FormatShortestRealReadsBackExactly)
{
    struct SRow {
        const char* name;
        double x;
        std::string expected;
    };
    // The text takes as many digits as the value needs to read back: 16 for a third, 17 for the
    // largest double, 1 for the smallest subnormal.
    const SRow rows[] = {
        {"a tenth", 0.1, "0.1"},
        {"a third", 1.0 / 3, "0.3333333333333333"},
        {"whole", 12, "12"},
        {"negative", -2.5, "-2.5"},
        {"negative zero", -0.0, "0"},
        {"large", 1e20, "1e+20"},
        {"largest", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {"smallest subnormal", std::numeric_limits<double>::denorm_min(), "5e-324"},
        {"NaN", kNaN, "nan"},
        {"minus infinity", -kInf, "-inf"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::string out;
        {
            qel_CPinnedLocale pinned;
            FormatShortestReal(row.x, out);
            EXPECT_EQ(out, row.expected);
            double back = 0;
            // StringToReal refuses nan and inf, so the round trip is for finite values.
            if (std::isfinite(row.x)) {
                ASSERT_TRUE(StringToReal(out, back));
                // Negative zero passes although its text is 0, since -0.0 and 0.0 compare equal.
                EXPECT_EQ(back, row.x);
            }
        }
        qel_CPinnedLocale pinned(U',', U'.');
        FormatShortestReal(row.x, out);
        EXPECT_EQ(out, WithComma(row.expected));
    }
}

// Whole numbers that fit 32 bits become integer text; everything else, NaN and values
// beyond 32 bits included, goes to the significant-digit form without an integer
// conversion (which would be undefined for them).
TEST(QelNumberText, FormatNumberChecksRangeBeforeConverting)
{
    struct SRow {
        const char* name;
        double x;
        const char* expected;
    };
    // The 6 digits passed below matter only outside the integer form: 2147483647 keeps all ten
    // digits, while 2147483648 is rounded to 2147480000. The fraction 2.5 is filled up to 6 digits
    // as 2.50000.
    const SRow rows[] = {
        {"whole", 3.0, "3"},
        {"negative zero", -0.0, "0"},
        {"largest int32", 2147483647.0, "2147483647"},
        {"smallest int32", -2147483648.0, "-2147483648"},
        {"just beyond int32", 2147483648.0, "2147480000"},
        {"far beyond int32", 3e10, "30000000000"},
        {"below int32", -1e20, "-100000000000000000000"},
        {"fraction", 2.5, "2.50000"},
        {"NaN", kNaN, "NAN"},
        {"infinity", kInf, "NAN"},
    };
    qel_CPinnedLocale pinned;
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::string out;
        FormatNumber(row.x, 6, out);
        EXPECT_EQ(out, row.expected);
    }
}

TEST(QelNumberText, IntegerTextAndPadding)
{
    std::string out = "stale";
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the negated
    // literal would have a wider type.
    IntegerToString(-2147483647 - 1, out);
    EXPECT_EQ(out, "-2147483648");
    IntegerToString(0, out);
    EXPECT_EQ(out, "0");

    struct SRow {
        int32_t value;
        int32_t width;
        bool zeroFill;
        std::string expected;
    };
    // The width counts the sign. Zeros go between the sign and the digits, blanks before the sign:
    // -7 at width 4 is -007 or two blanks and -7. A number wider than asked is left whole, 0 and
    // negative widths pad nothing, and a width of 99 gives 35 characters.
    const SRow rows[] = {
        {7, 3, true, "007"},
        {7, 3, false, "  7"},
        {-7, 4, true, "-007"},
        {-7, 4, false, "  -7"},
        {12345, 3, true, "12345"},
        {7, 0, true, "7"},
        {7, -3, false, "7"},
        {7, 99, true, std::string(34, '0') + "7"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.expected);
        FormatPaddedInteger(row.value, out, row.width, row.zeroFill);
        EXPECT_EQ(out, row.expected);
    }
}

TEST(QelNumberText, RealToStringUsesTheClassicGeneralForm)
{
    // The user has a decimal comma, yet the expected texts have a point: this form does not follow
    // the user's locale. It also keeps the sign of a negative zero, which FormatNumber and
    // FormatShortestReal drop.
    qel_CPinnedLocale pinned(U',', U'.');
    struct SRow {
        double x;
        const char* expected;
    };
    const SRow rows[] = {{1234.5678, "1234.57"}, {0.00001, "1e-05"}, {1234567.8, "1.23457e+06"},
                         {-0.0, "-0"},           {kNaN, "nan"},       {-kInf, "-inf"}};
    for (const SRow& row : rows) {
        std::string out;
        RealToString(row.x, out);
        EXPECT_EQ(out, row.expected);
    }
}

// Whole-text integers: white space before but not after, signs, each limit of 32 bits and
// one past it, hexadecimal digits and prefix, and texts that are not numbers.
TEST(QelNumberText, StringToIntegerAndHex)
{
    struct SRow {
        const char* text;
        bool hex;
        bool ok;
        int32_t value;
    };
    // Hexadecimal text is a sign and a magnitude, not a bit pattern: 80000000 is 2147483648 and is
    // refused instead of wrapping to a negative, while -80000000 is exactly INT32_MIN. The 0x
    // prefix needs a digit after it.
    const SRow rows[] = {
        {"12", false, true, 12},
        {" \t12", false, true, 12},
        {"12 ", false, false, 0},
        {"", false, false, 0},
        {"+5", false, true, 5},
        {"-2147483648", false, true, INT32_MIN},
        {"2147483647", false, true, INT32_MAX},
        {"2147483648", false, false, 0},
        {"-2147483649", false, false, 0},
        {"--5", false, false, 0},
        {"+-5", false, false, 0},
        {"-", false, false, 0},
        {"1.5", false, false, 0},
        {"abc", false, false, 0},
        {"ff", true, true, 255},
        {"FF", true, true, 255},
        {"0x1A", true, true, 26},
        {"-10", true, true, -16},
        {"7fffffff", true, true, INT32_MAX},
        {"80000000", true, false, 0},
        {"-80000000", true, true, INT32_MIN},
        {"0x", true, false, 0},
        {"g", true, false, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.text);
        int32_t value = 99;
        const bool ok = row.hex ? HexStringToInteger(row.text, value) : StringToInteger(row.text, value);
        EXPECT_EQ(ok, row.ok);
        // A refused text overwrites the 99 with INT32_MIN. The valid text -2147483648 gives the
        // same value, so callers must go by the returned bool.
        EXPECT_EQ(value, row.ok ? row.value : INT32_MIN);
        if (!row.hex) {
            EXPECT_EQ(StringToIntegerOrZero(row.text), row.ok ? row.value : 0);
        }
    }
}

// Whole-text reals under a decimal-point user and a decimal-comma user: plain numbers,
// white space, each punctuation read first by the user's locale and by the fallback,
// grouping that fits and that does not, exponents (complete and cut off), values beyond the
// range of a double, and texts that are not numbers.
TEST(QelNumberText, StringToRealInBothPunctuations)
{
    struct SRow {
        const char* text;
        double point;  // result for a '.' ',' user; NaN for false
        double comma;  // result for a ',' '.' user; NaN for false
    };
    // The user's punctuation comes first, then the classic one, so 1,234 is 1234 for the point
    // user and 1.234 for the comma user. The comma user gets 3.5 through the fallback, because a
    // point there separates groups and one digit after it does not fill a group of three. The
    // point user has no such way out for 3,5, as the fallback has the same punctuation. Overflow
    // is accepted as an infinity and underflow as 0.
    const SRow rows[] = {
        {"12", 12, 12},
        {" 12", 12, 12},
        {"12 ", kNaN, kNaN},
        {"", kNaN, kNaN},
        {"3,5", kNaN, 3.5},
        {"3.5", 3.5, 3.5},
        {"1,234", 1234, 1.234},
        {"1.234", 1.234, 1234},
        {"1.234,5", kNaN, 1234.5},
        {"1,234,567.5", 1234567.5, 1234567.5},
        {"1.234.567", kNaN, 1234567},
        {"1,23", kNaN, 1.23},
        {"1,,234", kNaN, kNaN},
        {",5", kNaN, 0.5},
        {"-.5", -0.5, -0.5},
        {"1.", 1, 1},
        {".", kNaN, kNaN},
        {"-", kNaN, kNaN},
        {"1e5", 1e5, 1e5},
        {"-2.5E-3", -2.5e-3, -2.5e-3},
        {"5E", kNaN, kNaN},
        {"1e+", kNaN, kNaN},
        {"1e400", kInf, kInf},
        {"-1e400", -kInf, -kInf},
        {"1e-400", 0, 0},
        {"12abc", kNaN, kNaN},
        {"nan", kNaN, kNaN},
        {"inf", kNaN, kNaN},
        {"0x10", kNaN, kNaN},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.text);
        for (const bool comma : {false, true}) {
            qel_CPinnedLocale pinned(comma ? U',' : U'.', comma ? U'.' : U',');
            const double expected = comma ? row.comma : row.point;
            double value = 99;
            const bool ok = StringToReal(row.text, value);
            EXPECT_EQ(ok, !std::isnan(expected)) << (comma ? "comma" : "point");
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(value));
                // A failed StringToReal leaves NaN, but this form gives 0, which a caller can't
                // tell from a text that reads 0.
                EXPECT_EQ(StringToRealOrZero(row.text), 0.0);
            } else {
                EXPECT_EQ(value, expected);
                EXPECT_EQ(StringToRealOrZero(row.text), expected);
            }
        }
    }
}

TEST(QelNumberText, StringToRealWithSpaceGrouping)
{
    // U+202F is a narrow no-break space. It takes three bytes in UTF-8, so it does not fit the
    // single-char separator of a std::numpunct<char>.
    qel_CPinnedLocale pinned(U',', 0x202F);
    EXPECT_EQ(StringToRealOrZero("1 234 567,25"), 1234567.25);
    EXPECT_EQ(StringToRealOrZero("1234567,25"), 1234567.25);
    EXPECT_EQ(StringToRealOrZero("1,234,567.25"), 1234567.25);
}

// Reading from the middle of a text: where the position moves, which locale read the
// number, the fallback to the text before an exponent letter, and the end of the text.
TEST(QelNumberText, ParseRealAtMovesThePositionAndNamesTheLocale)
{
    qel_CPinnedLocale pinned(U',', U'.');
    // Fetched after the pin is set and compared by address below, so the test checks which of the
    // two objects read the number, not whether two locales are equal.
    const std::locale* userLocale = &qel_UNumberPunctuation::GetSystemGroupingLocale();
    const std::locale* classicLocale = &qel_UNumberPunctuation::GetDefaultGroupingLocale();
    struct SRow {
        const char* name;
        std::string text;
        size_t start;
        bool ok;
        double value;
        size_t end;
        const std::locale* locale;
    };
    // The reading that gets further wins: in 1,234,567.5x the user's reading takes 1,234 as a
    // decimal and stops at index 5, while the classic one reaches 11. An exponent letter without
    // digits is left unread, so 5E gives 5 and position 1, where StringToReal refuses the same
    // text for its leftover. On failure the position stays where it was, even past the end.
    const SRow rows[] = {
        {"classic fallback", "3.5;4,5", 0, true, 3.5, 3, classicLocale},
        {"user punctuation", "3.5;4,5", 4, true, 4.5, 7, userLocale},
        {"fallback reads further", "1,234,567.5x", 0, true, 1234567.5, 11, classicLocale},
        {"user reading kept", "2,5 kg", 0, true, 2.5, 3, userLocale},
        {"exponent letter alone", "5E", 0, true, 5, 1, userLocale},
        {"exponent letter at the end", "x12e", 1, true, 12, 3, userLocale},
        {"nothing to read", "abc", 0, false, kNaN, 0, nullptr},
        {"at the end", "12", 2, false, kNaN, 2, nullptr},
        {"past the end", "12", 5, false, kNaN, 5, nullptr},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        size_t position = row.start;
        double value = 99;
        // Starts non-null so that the failing rows prove it is reset to null.
        const std::locale* used = userLocale;
        EXPECT_EQ(ParseRealAt(row.text, position, value, &used), row.ok);
        EXPECT_EQ(position, row.end);
        EXPECT_EQ(used, row.locale);
        if (row.ok) {
            EXPECT_EQ(value, row.value);
        } else {
            EXPECT_TRUE(std::isnan(value));
        }
    }
}

TEST(QelNumberText, ClassicUserPunctuationReadsOnce)
{
    qel_CPinnedLocale pinned;
    size_t position = 0;
    double value = 0;
    const std::locale* used = nullptr;
    // "1,234.5,6": the user's (classic) reading stops at the second comma; the same
    // punctuation is not tried again.
    EXPECT_TRUE(ParseRealAt("1,234.5,6", position, value, &used));
    EXPECT_EQ(value, 1234.5);
    EXPECT_EQ(position, 7u);
    EXPECT_EQ(used, &qel_UNumberPunctuation::GetSystemGroupingLocale());
    position = 0;
    EXPECT_TRUE(ParseRealAt("1,234", position, value, &used));
    EXPECT_EQ(value, 1234);
    EXPECT_EQ(used, &qel_UNumberPunctuation::GetSystemGroupingLocale());
}

TEST(QelNumberText, ParseRealInRangeReadsFromTheMiddle)
{
    const std::string text = "x=  1,234.5;";
    double value = 99;
    const std::locale& grouping = qel_UNumberPunctuation::GetDefaultGroupingLocale();
    // The count includes the blanks skipped in front: two of them and the seven characters of
    // 1,234.5 make 9.
    EXPECT_EQ(ParseRealInRange(text.data() + 2, text.data() + text.size(), value, grouping), 9);
    EXPECT_EQ(value, 1234.5);
    // The range ends the number, not the text: 1,234 fits the grouping, 1,2 does not.
    EXPECT_EQ(ParseRealInRange(text.data() + 4, text.data() + 9, value, grouping), 5);
    EXPECT_EQ(value, 1234);
    value = 99;
    // When the groups don't fit, nothing is read and the value keeps its 99; ParseRealAt writes
    // NaN on failure instead.
    EXPECT_EQ(ParseRealInRange(text.data() + 4, text.data() + 7, value, grouping), 0);
    EXPECT_EQ(value, 99);
    EXPECT_EQ(ParseRealInRange(text.data(), text.data() + text.size(), value, grouping), 0);
    EXPECT_EQ(value, 99);
    size_t position = 4;
    // The classic locale has no grouping, so the comma at index 5 ends the number after its first
    // digit.
    EXPECT_TRUE(ParseRealInLocale(text, position, value, std::locale::classic()));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(position, 5u);
    // A number longer than the reader's stack buffer.
    const std::string longNumber = "0." + std::string(300, '0') + "1e301";
    EXPECT_EQ(ParseRealInRange(longNumber.data(), longNumber.data() + longNumber.size(), value, grouping),
              static_cast<int32_t>(longNumber.size()));
    EXPECT_DOUBLE_EQ(value, 1.0);
}

// The reader follows the standard stream reader in every locale it is used with: random
// short texts over digits, both punctuation characters, exponent letters, signs and blanks
// are read by both, and the characters used and the value must agree. Values beyond the
// range of a double are left out: the stream answers the largest double with a failure,
// the reader an infinity.
TEST(QelNumberText, ParseRealInRangeAgreesWithTheStreamReader)
{
    struct CPunct : std::numpunct<char> {
        CPunct(char point, char separator, std::string grouping)
            : mPoint(point), mSeparator(separator), mGrouping(std::move(grouping))
        {
        }
        char do_decimal_point() const override { return mPoint; }
        char do_thousands_sep() const override { return mSeparator; }
        // Each character is a group size by its numeric value, counted from the right, and the
        // last one repeats: with sizes 3 and 2, 1234567 is written 12,34,567.
        std::string do_grouping() const override { return mGrouping; }
        char mPoint;
        char mSeparator;
        std::string mGrouping;
    };
    // A locale takes ownership of the facet passed to it and deletes it with its last user, so the
    // bare new needs no delete.
    const std::locale locales[] = {
        std::locale::classic(),
        std::locale(std::locale::classic(), new CPunct('.', ',', "\3")),
        std::locale(std::locale::classic(), new CPunct(',', '.', "\3")),
        std::locale(std::locale::classic(), new CPunct(',', ' ', "\3")),
        std::locale(std::locale::classic(), new CPunct('.', ',', "\3\2")),
        std::locale(std::locale::classic(), new CPunct('.', ',', "\1")),
    };
    const char alphabet[] = "0011223,.eE-+ x";
    std::mt19937 random(20240611);
    // The array size counts the terminating zero, so the last usable index is the size minus 2,
    // here 14.
    std::uniform_int_distribution<size_t> pick(0, sizeof(alphabet) - 2);
    std::uniform_int_distribution<int> length(0, 10);
    int groupedReadings = 0;
    for (size_t l = 0; l < std::size(locales); ++l) {
        const std::locale& locale = locales[l];
        for (int round = 0; round < 20000; ++round) {
            std::string text;
            for (int i = length(random); i > 0; --i)
                text.push_back(alphabet[pick(random)]);

            std::istringstream in(text);
            in.imbue(locale);
            double expected = 0;
            in >> expected;
            const bool streamFailed = in.fail();
            if (streamFailed && std::fabs(expected) == std::numeric_limits<double>::max())
                continue;
            // After the end of the stream was hit, tellg answers -1, so such a reading counts as
            // the whole text length.
            const int32_t expectedUsed =
                streamFailed ? 0 : (in.eof() ? static_cast<int32_t>(text.size()) : static_cast<int32_t>(in.tellg()));

            double value = 99;
            const int32_t used = ParseRealInRange(text.data(), text.data() + text.size(), value, locale);
            ASSERT_EQ(used, expectedUsed) << "locale " << l << " text '" << text << "'";
            // A failed reading leaves value at 99, while the stream still writes to its target, so
            // the two can be compared only after a success.
            if (used > 0) {
                ASSERT_EQ(value, expected) << "locale " << l << " text '" << text << "'";
                const std::string_view read(text.data(), static_cast<size_t>(used));
                // The search starts at the first digit, since a blank before it is skipped white
                // space and not a separator.
                const size_t firstDigit = read.find_first_of("0123");
                if (firstDigit != std::string_view::npos && read.find_first_of(", ", firstDigit) != std::string_view::npos)
                    ++groupedReadings;
            }
        }
    }
    // The random texts do reach the grouping rules: numbers read across a separator.
    EXPECT_GT(groupedReadings, 1000) << groupedReadings;
}

TEST(QelNumberText, NumberTextUtilities)
{
    EXPECT_EQ(DigitValue('7'), 7);
    // The first character goes into the highest of the four bytes. Shorter texts are aligned to
    // the low end, and characters from the fifth on are ignored.
    EXPECT_EQ(FourCharCodeFromText("frID"), 0x66724944u);
    EXPECT_EQ(FourCharCodeFromText("abc"), 0x00616263u);
    EXPECT_EQ(FourCharCodeFromText("abcdef"), 0x61626364u);
    EXPECT_EQ(FourCharCodeFromText(""), 0u);

    struct SDecimals {
        const char* text;
        int32_t length;
        char point;
        int32_t expected;
    };
    // A length of -1 takes the whole text and 99 is cut to it; 4 sees just 12.3 and so one
    // decimal. With an exponent the answer is 0.
    const SDecimals decimals[] = {
        {"12.345", -1, '.', 3}, {"1.5e3", -1, '.', 0}, {"12", -1, '.', 0}, {"12,5", -1, ',', 1},
        {"12.345", 4, '.', 1},  {"12.345", 2, '.', 0}, {"12.345", 99, '.', 3}, {"", -1, '.', 0},
    };
    for (const SDecimals& row : decimals) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(CountDecimals(row.text, row.length, row.point), row.expected);
    }

    struct SZeros {
        const char* text;
        int32_t leading;
        int32_t trailing;
    };
    // Leading zeros are those between the decimal point and the first other digit, 3 in 0.00012.
    // Trailing ones end a whole number, 2 in 12300. Texts made of zeros alone count none, and the
    // 0 in 1.2e10 belongs to the exponent.
    const SZeros zeros[] = {
        {"0.00012", 3, 0}, {"-0.5", 0, 0},  {"12300", 0, 2},   {"0", 0, 0},     {"-100", 0, 2},
        {"1.2e10", 0, 0},  {"", 0, 0},      {"0,05", 1, 0},    {"10", 0, 1},    {"00", 0, 0},
    };
    for (const SZeros& row : zeros) {
        SCOPED_TRACE(row.text);
        int32_t leading = -1;
        int32_t trailing = -1;
        // The std::string makes this compare characters; two const char pointers would compare
        // addresses.
        CountZeros(row.text, row.text == std::string("0,05") ? ',' : '.', leading, trailing);
        EXPECT_EQ(leading, row.leading);
        EXPECT_EQ(trailing, row.trailing);
    }

    EXPECT_TRUE(ContainsDigit("abc1"));
    EXPECT_FALSE(ContainsDigit("abc"));

    struct SStrip {
        const char* text;
        const char* expected;
    };
    // Zeros go only from behind a decimal point, along with a point left bare: 100.0 becomes 100,
    // but 10 stays. Texts with an exponent or without a digit before the point are left as they
    // are.
    const SStrip strips[] = {{"1.500", "1.5"}, {"2.000", "2"}, {"10", "10"},   {".5", ".5"},
                             {".50", ".50"},   {"1.5e10", "1.5e10"}, {"", ""}, {"100.0", "100"}};
    for (const SStrip& row : strips) {
        SCOPED_TRACE(row.text);
        std::string text = row.text;
        StripTrailingDecimalZeros(text);
        EXPECT_EQ(text, row.expected);
    }
}

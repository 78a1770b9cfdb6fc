/*
 * Converts numbers to text and back with std::to_chars and std::from_chars instead of streams,
 * while following the stream reader's rules for grouped digits. Reals are read by ScanReal, which
 * checks the text, cleans it where needed and answers how many characters it used;
 * ParseRealInPunctuation adds a retry, and ParseRealAt chooses between the user's punctuation and
 * the default one. Rounding to significant digits yields a value and a count of decimals, which
 * FormatRealWithDecimals then writes. Functions that take no locale but need punctuation use the
 * shared records of qel_UNumberPunctuation, and so are bound to the main thread as those are.
 */
#include "qel_UNumberText.h"

#include "qel_UNumberPunctuation.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// The table ends at 1e22 because that is the largest power of ten a double holds exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;

// value * 10^power, by exact powers of ten; a division for negative powers, so that a
// single step is correctly rounded.
double ScaleByPowerOfTen(double value, int power)
{
    // Beyond 22 the scaling takes several steps, each with its own rounding: a power of 30
    // multiplies by 1e22 and then by 1e8.
    while (power > kLargestExactPower) {
        value *= kPowersOfTen[kLargestExactPower];
        power -= kLargestExactPower;
    }
    while (power < -kLargestExactPower) {
        value /= kPowersOfTen[kLargestExactPower];
        power += kLargestExactPower;
    }
    return power >= 0 ? value * kPowersOfTen[power] : value / kPowersOfTen[-power];
}

bool IsClassicSpace(char c)
{
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Group sizes as the standard reader checks them (leftmost group first): the groups from
// the right must match the grouping exactly, the last grouping size repeating, and the
// leftmost group may be shorter.
bool GroupsFitGrouping(const int* groups, size_t count, const std::string& grouping)
{
    // Needs at least one group and a grouping that is not empty, or the subtractions wrap;
    // ScanReal calls it only then. For "12,34,567" with sizes 3 and 2 the groups are 2, 2, 3: the
    // first loop matches the 3, the second matches the middle 2 against the repeating size, and
    // the leftmost 2 is within its limit.
    const size_t last = count - 1;
    const size_t lastSize = std::min(last, grouping.size() - 1);
    size_t i = last;
    bool fits = true;
    for (size_t j = 0; j < lastSize && fits; --i, ++j)
        fits = groups[i] == static_cast<unsigned char>(grouping[j]);
    for (; i > 0 && fits; --i)
        fits = groups[i] == static_cast<unsigned char>(grouping[lastSize]);
    // A last size of zero or less, or CHAR_MAX, sets no limit on the leftmost group.
    const auto leftmostLimit = static_cast<signed char>(grouping[lastSize]);
    if (leftmostLimit > 0 && leftmostLimit != CHAR_MAX)
        fits = fits && groups[0] <= leftmostLimit;
    return fits;
}

// The cleaned number text handed to std::from_chars: digits, '.', 'e' or 'E' and signs. Short
// numbers stay on the stack.
class CNumberText {
public:
    // The 121st character moves the text to the heap, and Begin then answers the heap copy.
    // Pointers taken from Begin or End must therefore not be kept across a Push.
    void Push(char c)
    {
        if (mLength < sizeof(mLocal)) {
            mLocal[mLength++] = c;
            return;
        }
        // An empty mHeap here means that the text is still local and fills mLocal to the last
        // byte, so all of it is copied once.
        if (mHeap.empty())
            mHeap.assign(mLocal, mLength);
        mHeap.push_back(c);
        ++mLength;
    }
    const char* Begin() const { return mHeap.empty() ? mLocal : mHeap.data(); }
    const char* End() const { return Begin() + mLength; }

private:
    // Left uninitialized: only the first mLength bytes hold text.
    char mLocal[120];
    size_t mLength = 0;
    std::string mHeap;
};

// The value of a cleaned number text that std::from_chars found out of range: an infinity
// when its magnitude is above 1, else zero, with the text's sign.
double OutOfRangeValue(const char* begin, const char* end)
{
    // The error code of std::from_chars is the same for too large and too small, so the text
    // itself has to tell. "1e400" has one integer digit and exponent 400, magnitude 401, hence
    // infinity; "0.001e-400" has two zeros after the point, magnitude -402, hence zero.
    const bool negative = begin < end && *begin == '-';
    long significantIntegerDigits = 0;
    long leadingFractionZeros = 0;
    bool seenNonZero = false;
    bool inFraction = false;
    const char* p = begin + (negative ? 1 : 0);
    for (; p < end && *p != 'e' && *p != 'E'; ++p) {
        // Zeros count as integer digits only after a nonzero digit: "00100" has three. Zeros right
        // after the point count as leading ones until a nonzero digit is seen.
        if (*p == '.') {
            inFraction = true;
        } else if (*p != '0' || seenNonZero) {
            seenNonZero = true;
            if (!inFraction)
                ++significantIntegerDigits;
        } else if (inFraction) {
            ++leadingFractionZeros;
        }
    }
    long exponent = 0;
    if (p < end) {
        ++p;
        const bool negativeExponent = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        // Held at 100000 so that a very long exponent cannot overflow.
        for (; p < end; ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), 100000L);
        if (negativeExponent)
            exponent = -exponent;
    }
    const long magnitude = significantIntegerDigits > 0 ? significantIntegerDigits + exponent
                                                        : exponent - leadingFractionZeros;
    const double value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

// The reader behind ParseRealInRange, following the standard stream reader's rules for a
// real in the given punctuation. Answers the characters used, or 0.
size_t ScanReal(const char* begin, const char* end, const qel_SNumberPunctuation& punctuation, double& out)
{
    // The out value is written only on success, so an answer of 0 leaves the caller's variable as
    // it was.
    const char decimalPoint = punctuation.decimalPoint;
    const char separator = punctuation.thousandsSeparator;
    const std::string& grouping = punctuation.grouping;
    // A first size of zero or less, or CHAR_MAX, means no grouping. The separator then ends the
    // number like any other foreign character.
    const bool useGrouping = !grouping.empty() && static_cast<signed char>(grouping[0]) > 0 &&
                             grouping[0] != CHAR_MAX;

    const char* p = begin;
    while (p < end && IsClassicSpace(*p))
        ++p;
    // Says whether std::from_chars needs a rewritten copy; a separator met below also sets it.
    bool cleaned = decimalPoint != '.';
    const char* numberStart = p;
    // A sign character that serves as separator or decimal point is left for the loop below to
    // judge.
    if (p < end && (*p == '+' || *p == '-') && !(useGrouping && *p == separator) && *p != decimalPoint) {
        if (*p == '+')
            ++numberStart; // std::from_chars takes no plus sign
        ++p;
    }

    // Group sizes seen so far, leftmost first; a long run of groups is as wrong as any.
    int groups[64];
    size_t groupCount = 0;
    int digitsSinceSeparator = 0;
    bool foundDecimalPoint = false;
    bool foundExponent = false;
    bool foundMantissa = false;
    int exponentDigits = 0;
    const auto addGroup = [&]() {
        if (groupCount == std::size(groups))
            return false;
        groups[groupCount++] = digitsSinceSeparator;
        return true;
    };

    // Each separator closes the group of digits before it, and the decimal point, the exponent or
    // the end of the number closes the last one. "1,234.5" records 1 and 3.
    while (p < end) {
        const char c = *p;
        if (useGrouping && c == separator) {
            // After the decimal point or the exponent a separator merely ends the number: "1.5,2"
            // is read as 1.5 with three characters used.
            if (foundDecimalPoint || foundExponent)
                break;
            // A separator at the start or right after another one spoils the number.
            if (digitsSinceSeparator == 0 || !addGroup())
                return 0;
            digitsSinceSeparator = 0;
            cleaned = true;
        } else if (c == decimalPoint) {
            if (foundDecimalPoint || foundExponent)
                break;
            // Closed only when a separator came before, so "1234.5" has no groups to check and is
            // accepted under any grouping.
            if (groupCount > 0 && !addGroup())
                return 0;
            foundDecimalPoint = true;
        } else if (IsDigit(c)) {
            if (foundExponent)
                ++exponentDigits;
            else
                foundMantissa = true;
            ++digitsSinceSeparator;
        } else if ((c == 'e' || c == 'E') && !foundExponent && foundMantissa) {
            // Without a digit before it, the letter ends the scan. If a decimal point was found,
            // the last integer group is already recorded.
            if (groupCount > 0 && !foundDecimalPoint && !addGroup())
                return 0;
            foundExponent = true;
            ++p;
            const bool sign = p < end && (*p == '+' || *p == '-') && !(useGrouping && *p == separator) && *p != decimalPoint;
            // Without a sign, p already stands on the next character to examine, so the step at
            // the loop's end must be passed over; with one, that step skips the sign.
            if (!sign)
                continue;
        } else {
            break;
        }
        ++p;
    }
    if (groupCount > 0) {
        if (!foundDecimalPoint && !foundExponent && !addGroup())
            return 0;
        if (!GroupsFitGrouping(groups, groupCount, grouping))
            return 0;
    }
    // "5." passes, since one digit on either side of the point is enough; "." and "1e" do not.
    if (!foundMantissa || (foundExponent && exponentDigits == 0))
        return 0;

    // Without separators and with '.' the caller's text is already in the form
    // std::from_chars reads; otherwise a copy without separators and with '.' is.
    CNumberText number;
    if (cleaned) {
        // Starts at numberStart, which leaves out leading white space and a plus sign.
        for (const char* q = numberStart; q < p; ++q) {
            if (useGrouping && *q == separator)
                continue;
            number.Push(*q == decimalPoint ? '.' : *q);
        }
    }
    const char* first = cleaned ? number.Begin() : numberStart;
    const char* last = cleaned ? number.End() : p;
    double value = 0;
    const std::from_chars_result result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range)
        value = OutOfRangeValue(first, last);
    else if (result.ec != std::errc() || result.ptr != last)
        return 0;
    out = value;
    // Counted from begin, so skipped white space is part of the answer.
    return static_cast<size_t>(p - begin);
}

int32_t ScanRealCount(const char* begin, const char* end, const qel_SNumberPunctuation& punctuation, double& out)
{
    const size_t used = ScanReal(begin, end, punctuation, out);
    // A count that does not fit the answer's type is reported as 0.
    return used > static_cast<size_t>(INT32_MAX) ? 0 : static_cast<int32_t>(used);
}

// ParseRealInLocale on a punctuation record.
bool ParseRealInPunctuation(std::string_view text, size_t& position, double& out,
                            const qel_SNumberPunctuation& punctuation)
{
    // A position at the very end passes this test and fails later, as an empty range holds no
    // digit.
    if (position > text.size())
        return false;
    const char* begin = text.data() + position;
    const char* end = text.data() + text.size();
    size_t used = ScanReal(begin, end, punctuation, out);
    if (used == 0) {
        // Retries with the text cut before the first exponent letter. In "5em" the letter opens an
        // exponent without digits, so the first scan gives 0; the second sees "5" and moves the
        // position just past it.
        const size_t exponent = text.find_first_of("eE", position);
        if (exponent == std::string_view::npos)
            return false;
        used = ScanReal(begin, text.data() + exponent, punctuation, out);
    }
    // After a failure used is 0, so the position stays where it was.
    position += used;
    return used > 0;
}

// Reads an optional sign and digits in base 10 or 16 as the whole text.
bool ParseWholeInteger(std::string_view text, int base, int32_t& out)
{
    // Set before anything is read, so each refusal below leaves INT32_MIN in out.
    out = INT32_MIN;
    size_t p = 0;
    while (p < text.size() && IsClassicSpace(text[p]))
        ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    // The prefix is skipped only when something follows it. A bare "0x" is refused, because
    // reading stops at the "x".
    if (base == 16 && text.size() - p > 2 && text[p] == '0' && (text[p + 1] == 'x' || text[p + 1] == 'X'))
        p += 2;
    if (p == text.size())
        return false;
    // The magnitude alone, so that a second sign is refused and -2147483648 fits.
    uint32_t magnitude = 0;
    const char* last = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data() + p, last, magnitude, base);
    // The digits must reach the end of the text, so "12 " is refused although white space in front
    // is allowed.
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    // The negative side reaches one further: -2147483648 has the magnitude 0x80000000.
    const uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    if (magnitude > limit)
        return false;
    // Negated while unsigned, where wrapping is defined; negating 2147483648 as an int32_t would
    // not be possible.
    out = negative ? static_cast<int32_t>(0u - magnitude) : static_cast<int32_t>(magnitude);
    return true;
}

} // namespace

namespace qel_UNumberText {

void IntegerToString(int32_t value, std::string& out)
{
    // The longest text, "-2147483648", takes 11 characters.
    char buffer[16];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.assign(buffer, result.ptr);
}

void FormatPaddedInteger(int32_t value, std::string& out, int32_t width, bool zeroFill)
{
    IntegerToString(value, out);
    // Clamped before the cast, so a negative width means no padding instead of a huge size. Text
    // already wider than asked is never cut.
    const size_t wanted = static_cast<size_t>(std::clamp(width, 0, kMaxPaddedWidth));
    if (out.size() >= wanted)
        return;
    const size_t fill = wanted - out.size();
    // Zeros go after a minus sign and spaces before it: -5 at width 4 becomes "-005" or "  -5".
    if (zeroFill)
        out.insert(value < 0 ? 1 : 0, fill, '0');
    else
        out.insert(0, fill, ' ');
}

// Six significant digits, with an exponent where the general format picks one: 1234567 gives
// "1.23457e+06". The point is "." whatever the user's settings, unlike in FormatShortestReal.
void RealToString(double value, std::string& out)
{
    char buffer[32];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 6);
    out.assign(buffer, result.ptr);
}

void FormatShortestReal(double x, std::string& out)
{
    // Negative zero also compares equal to 0, so this drops its sign.
    if (x == 0)
        x = 0.0;
    // Sign, 17 digits, the point and an exponent of "e-308".
    char buffer[32];
    // Without a precision std::to_chars writes the shortest text that reads back as the same
    // double.
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), x);
    out.assign(buffer, result.ptr);
    const char decimalPoint = qel_UNumberPunctuation::GetSystemDecimalPointPunctuation().decimalPoint;
    if (decimalPoint != '.')
        std::replace(out.begin(), out.end(), '.', decimalPoint);
}

void FormatRealWithDecimals(double x, int32_t decimals, std::string& out)
{
    if (std::isnan(x)) {
        out = "nan";
        return;
    }
    if (std::isinf(x)) {
        out = x < 0 ? "-inf" : "inf";
        return;
    }
    // Also clears the sign, so that a tiny negative remainder does not come out as "-0.00".
    if (std::fabs(x) < kZeroThreshold)
        x = 0.0;
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    // Sign, up to 309 integer digits, the point and the decimals.
    const size_t needed = 312 + static_cast<size_t>(decimals);
    char local[512];
    std::string heap;
    char* buffer = local;
    // Up to 200 decimals fit the local buffer, as 312 + 200 is 512.
    if (needed > sizeof(local)) {
        heap.resize(needed);
        buffer = heap.data();
    }
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + needed, x, std::chars_format::fixed, decimals);
    const char decimalPoint = qel_UNumberPunctuation::GetSystemDecimalPointPunctuation().decimalPoint;
    if (decimalPoint != '.' && decimals > 0)
        std::replace(buffer, result.ptr, '.', decimalPoint);
    out.assign(buffer, result.ptr);
}

// Scales the magnitude until its integer part has the wanted number of digits, rounds that to a
// whole number and scales back. For 0.012345 and 3 digits, power is -4 and d about 123.45, which
// gives 0.0123 with 4 decimals; for 1234.5, power is 1, which gives 1230 with none.
void RoundToSignificant(double x, int32_t digits, double& rounded, int32_t& decimals)
{
    // Set first, so that zero, NaN and the infinities come back unchanged with no decimals.
    decimals = 0;
    rounded = x;
    if (!std::isfinite(x) || x == 0.0)
        return;
    // At least one digit, or the lookup of digits - 1 would fall before the table.
    digits = std::clamp(digits, 1, kMaxSignificantDigits);
    const double low = kPowersOfTen[digits - 1];
    const double high = kPowersOfTen[digits];
    const double magnitude = std::fabs(x);
    int power = static_cast<int>(std::floor(std::log10(magnitude))) - (digits - 1);
    double d = ScaleByPowerOfTen(magnitude, -power);
    // log10 may be off by one next to a power of ten.
    while (d > high) {
        d /= 10;
        ++power;
    }
    while (d < low) {
        d *= 10;
        --power;
    }
    double e = std::floor(d);
    // An exact half goes down, and since d is a magnitude that means towards zero: 2.5 to one
    // digit gives 2, and -2.5 gives -2. Rounding up may add a digit: 9.99 to two digits turns 99.9
    // into 100, which is written with one decimal as 10.0.
    if (d - e > 0.5)
        e += 1;
    const double value = ScaleByPowerOfTen(e, power);
    rounded = x < 0 ? -value : value;
    decimals = power <= 0 ? -power : 0;
}

void FormatRealSignificant(double x, int32_t digits, std::string& out)
{
    // Infinities also become "NAN" here, whereas FormatRealWithDecimals writes them as "inf" and
    // "-inf".
    if (!std::isfinite(x)) {
        out = "NAN";
        return;
    }
    double rounded = 0;
    int32_t decimals = 0;
    RoundToSignificant(x, digits, rounded, decimals);
    FormatRealWithDecimals(rounded, decimals, out);
}

void FormatNumber(double x, int32_t digits, std::string& out)
{
    // Range and NaN first: converting such a double to an integer is undefined.
    if (std::isfinite(x) && x >= static_cast<double>(INT32_MIN) && x <= static_cast<double>(INT32_MAX)) {
        // Whole numbers in the int32_t range ignore digits: with 3 digits, 123456 stays "123456"
        // while 1234.5 becomes "1230".
        const double whole = std::nearbyint(x);
        if (whole == x) {
            IntegerToString(static_cast<int32_t>(whole), out);
            return;
        }
    }
    FormatRealSignificant(x, digits, out);
}

bool StringToInteger(std::string_view text, int32_t& out)
{
    return ParseWholeInteger(text, 10, out);
}

int32_t StringToIntegerOrZero(std::string_view text)
{
    int32_t value = 0;
    // The flag decides, not the value, because a failed read leaves INT32_MIN in it.
    return StringToInteger(text, value) ? value : 0;
}

bool HexStringToInteger(std::string_view text, int32_t& out)
{
    return ParseWholeInteger(text, 16, out);
}

// Has no second try before an exponent letter: "1e" answers 0 here, while ParseRealInLocale reads
// the 1.
int32_t ParseRealInRange(const char* begin, const char* end, double& out, const std::locale& locale)
{
    return ScanRealCount(begin, end, qel_UNumberPunctuation::GetPunctuation(locale), out);
}

bool ParseRealInLocale(std::string_view text, size_t& position, double& out, const std::locale& locale)
{
    return ParseRealInPunctuation(text, position, out, qel_UNumberPunctuation::GetPunctuation(locale));
}

bool ParseRealAt(std::string_view text, size_t& position, double& out, const std::locale** usedLocale)
{
    // Both results are set to their failure values first, so the early returns need do nothing
    // more.
    out = std::numeric_limits<double>::quiet_NaN();
    if (usedLocale)
        *usedLocale = nullptr;
    if (position >= text.size())
        return false;

    const qel_SNumberPunctuation& user = qel_UNumberPunctuation::GetSystemGroupingPunctuation();
    const qel_SNumberPunctuation& classic = qel_UNumberPunctuation::GetDefaultGroupingPunctuation();
    size_t userPosition = position;
    double userValue = 0;
    const bool userRead = ParseRealInPunctuation(text, userPosition, userValue, user);
    // The second reading is tried only if it could differ and the first one failed or left text
    // over. With "," as the user's decimal point and "." between groups of three, "1.234" is read
    // whole as 1234 and stays so; "1.5" fails on its one-digit group and goes on to the default
    // punctuation.
    if (!(user == classic) && (!userRead || userPosition < text.size())) {
        size_t classicPosition = position;
        double classicValue = 0;
        // The default reading must get strictly further to win, so the user's punctuation is kept
        // on a tie.
        if (ParseRealInPunctuation(text, classicPosition, classicValue, classic) && classicPosition > userPosition) {
            position = classicPosition;
            out = classicValue;
            if (usedLocale)
                *usedLocale = &qel_UNumberPunctuation::GetDefaultGroupingLocale();
            return true;
        }
    }
    if (!userRead)
        return false;
    position = userPosition;
    out = userValue;
    if (usedLocale)
        *usedLocale = &qel_UNumberPunctuation::GetSystemGroupingLocale();
    return true;
}

bool StringToReal(std::string_view text, double& out)
{
    size_t position = 0;
    double value = 0;
    if (ParseRealAt(text, position, value)) {
        const std::string_view rest = text.substr(position);
        if (rest.empty() || (std::isinf(value) && std::all_of(rest.begin(), rest.end(), IsDigit))) {
            out = value;
            return true;
        }
    }
    // Needed even though ParseRealAt has its own failure value: a number followed by other text
    // was read, yet is refused as a whole.
    out = std::numeric_limits<double>::quiet_NaN();
    return false;
}

double StringToRealOrZero(std::string_view text)
{
    double value = 0;
    // Tests the flag, as a refused text leaves NaN in value.
    return StringToReal(text, value) ? value : 0.0;
}

// Does no check of its own, so the caller must pass a digit: "A" would give 17.
int32_t DigitValue(char c)
{
    return c - '0';
}

uint32_t FourCharCodeFromText(std::string_view text)
{
    uint32_t code = 0;
    // The first character ends up highest: "ABCD" gives 0x41424344. A shorter text is not padded,
    // so "AB" gives 0x4142, and characters after the fourth are ignored.
    for (size_t i = 0; i < text.size() && i < 4; ++i)
        code = (code << 8) | static_cast<unsigned char>(text[i]);
    return code;
}

int32_t CountDecimals(std::string_view text, int32_t length, char decimalPoint)
{
    // A negative length stands for the whole text, and one past the end is cut to it. "12.340" has
    // 3 decimals, trailing zeros included.
    const size_t usable = length < 0 ? text.size() : std::min(text.size(), static_cast<size_t>(length));
    const std::string_view part = text.substr(0, usable);
    if (part.find_first_of("eE") != std::string_view::npos)
        return 0;
    const size_t point = part.find(decimalPoint);
    if (point == std::string_view::npos)
        return 0;
    return static_cast<int32_t>(usable - point - 1);
}

void CountZeros(std::string_view text, char decimalPoint, int32_t& leadingZeros, int32_t& trailingZeros)
{
    leadingZeros = 0;
    trailingZeros = 0;
    if (text.find_first_of("eE") != std::string_view::npos)
        return;
    const size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
    // A number starting with 0 has only the zeros after its point counted, and any other only
    // those at its end, so at most one count is nonzero. "-0.005" gives 2 leading; "1200" and
    // "10.00" both give 2 trailing, as the latter loop stops at the point.
    if (start < text.size() && text[start] == '0') {
        const size_t point = text.find(decimalPoint, start);
        if (point == std::string_view::npos)
            return;
        for (size_t i = point + 1; i < text.size() && text[i] == '0'; ++i)
            ++leadingZeros;
    } else if (text.size() > 1 && text.back() == '0') {
        for (size_t i = text.size() - 1; i > 0 && text[i] == '0'; --i)
            ++trailingZeros;
    }
}

bool ContainsDigit(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), IsDigit);
}

void StripTrailingDecimalZeros(std::string& text)
{
    if (text.empty() || text.find_first_of("eE") != std::string::npos)
        return;
    // Looks for "." alone, so it has to run before a different decimal point is put into the text.
    const size_t point = text.find('.');
    if (point == std::string::npos || point == 0)
        return;
    size_t end = text.size();
    while (end > point + 1 && text[end - 1] == '0')
        --end;
    // When no decimals remain the point goes too: "2.000" becomes "2", while "1.500" becomes
    // "1.5". A text without a point, such as "100", has already returned unchanged.
    if (end == point + 1)
        end = point;
    text.erase(end);
}

} // namespace qel_UNumberText

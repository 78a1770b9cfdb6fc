// vl_MENumberText: number formatting and parsing, independent of the C library's locale.
#include "vl_MENumberText.h"

#include "vl_MEClientCallbacks.h"
#include "vl_MENode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
// Read on each MEFormatNumber call, so a change touches only text generated afterwards. Below 17
// digits the text may parse to a slightly different value than the one it came from.
int32_t gPrecision = 8;

std::string FormatG(double value, int32_t precision)
{
    char buffer[64];
    // The general form switches to an exponent when the value needs more integer digits than the
    // precision: with 8 digits 12345678 stays as it is, but 123456789 becomes "1.2345679e+08".
    // With the precision held to 17, the longest result fits the buffer easily, so only the end
    // pointer is used.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    return std::string(buffer, result.ptr);
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
} // namespace

char MEDecimalSeparator()
{
    const char32_t mapped = MEClientCallbacks::Get().GetSeparatorChar(U'.');
    // The separator has to fit one char, because the formatter overwrites a single byte and the
    // parser searches for one.
    return mapped > 0 && mapped < 0x80 ? static_cast<char>(mapped) : '.';
}

int32_t MEGetEditorPrecision() { return gPrecision; }
void MESetEditorPrecision(int32_t precision) { gPrecision = std::clamp(precision, 1, 17); }

const std::string& MEInfinityWord()
{
    static const std::string word = "Infinity";
    return word;
}

const std::string& MENaNWord()
{
    static const std::string word = "NaN";
    return word;
}

std::string MEFormatNumber(double value)
{
    // Both tests come before FormatG, which would write "inf" or "nan", words that MEParseNumber
    // does not read back.
    if (std::isinf(value))
        return "Infinity";
    if (std::isnan(value))
        return "NaN";
    std::string text = FormatG(value, gPrecision);
    const size_t point = text.find('.');
    if (point != std::string::npos)
        text[point] = MEDecimalSeparator();
    return text;
}

std::string MEFormatNumberSplit(double value, int32_t& exponent)
{
    exponent = 0;
    std::string text = MEFormatNumber(value);
    if (!std::isfinite(value))
        return text;
    const size_t e = text.find('e');
    if (e != std::string::npos) {
        int32_t parsed = 0;
        const char* first = text.data() + e + 1;
        // std::from_chars takes a minus but no plus. "1.5e+20" gives 20 once the plus is skipped,
        // and "1e-05" gives -5 directly.
        if (*first == '+')
            ++first;
        std::from_chars(first, text.data() + text.size(), parsed);
        exponent = parsed;
        // Cut only after parsing, since first points into this same text.
        text.resize(e);
    }
    return text;
}

void MEInitNumber(MENumber& number, int32_t special)
{
    number.value = 0;
    number.special = special >= 1 && special <= 3 ? static_cast<uint8_t>(special) : 0;
    // "NaN" never parses to a value equal to 0, so MENormalizeNumbers sees these digits as stale
    // and writes "0" for a plain number.
    MESetDigits(number, "NaN");
}

bool MEParseDecimal(std::string_view text, double& value)
{
    size_t start = 0;
    // std::strchr also finds the terminator of its list, so a zero character must be excluded or
    // it would pass as white space.
    while (start < text.size() && std::strchr(" \t\n\r", text[start]) && text[start] != '\0')
        ++start;
    std::string rest(text.substr(start));
    // Without the letter test std::from_chars would accept "inf" and "nan" even in fixed format.
    if (rest.empty() || std::any_of(rest.begin(), rest.end(), IsAsciiLetter))
        return false;
    // Only the first separator is replaced. With a comma mapped, "3,14" reads as 3.14, while
    // "1,2,3" stops at the second comma and fails.
    const size_t separator = rest.find(MEDecimalSeparator());
    if (separator != std::string::npos)
        rest[separator] = '.';
    const char* first = rest.data();
    const char* last = rest.data() + rest.size();
    if (*first == '+')
        ++first;
    double parsed = 0;
    const auto result = std::from_chars(first, last, parsed, std::chars_format::fixed);
    // Trailing characters, even a space, and values out of range fail here, before the caller's
    // value is touched.
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    value = parsed;
    return true;
}

int32_t MEParseNumber(std::string_view text, double& value)
{
    size_t start = 0;
    while (start < text.size() && std::strchr(" \t\n\r", text[start]) && text[start] != '\0')
        ++start;
    const std::string_view rest = text.substr(start);
    if (rest.starts_with("Infinity")) {
        value = std::numeric_limits<double>::infinity();
        return 0;
    }
    if (rest.starts_with("NaN")) {
        value = std::numeric_limits<double>::quiet_NaN();
        return 0;
    }
    return MEParseDecimal(text, value) ? 0 : 1;
}

bool MEContainsDecimalSeparator(std::string_view text)
{
    return text.find(MEDecimalSeparator()) != std::string_view::npos;
}

void MESetDigits(MENumber& number, std::string_view digits)
{
    // One place is kept for the terminator, by which MEDigits finds the end. The value is left
    // alone; MEReparseDigits brings it into line.
    const size_t n = std::min(digits.size(), MENumber::kDigitCapacity - 1);
    std::memcpy(number.digits, digits.data(), n);
    number.digits[n] = '\0';
}

void MEReparseDigits(MENumber& number)
{
    double value = 0;
    if (MEParseNumber(MEDigits(number), value) == 0)
        number.value = value;
}

std::string_view MEDigits(const MENumber& number) { return std::string_view(number.digits); }

void MENormalizeNumbers(MENode* root)
{
    for (MENode* node = root; node; node = MEPreorderNextWithin(node, root)) {
        if (node->kind != kMENum || !MEIsPlainNumber(node))
            continue;
        if (!node->number)
            node->number = MENewNumberRecord();
        MENumber& number = *node->number;
        double parsed = 0;
        // The comparison is by value, so a typed "2.50" for 2.5 keeps its form.
        if (MEParseNumber(MEDigits(number), parsed) == 0 && parsed == number.value)
            continue;
        int32_t exponent = 0;
        const std::string digits = MEFormatNumberSplit(number.value, exponent);
        MESetDigits(number, digits);
        if (exponent == 0)
            continue;
        // A stored 1.5e20 has the digits "1.5" and exponent 20 here, so the value drops to about
        // 1.5 and the new operand holds 20.
        number.value /= std::pow(10.0, exponent);
        // The mantissa moves into the first operand; the node itself becomes the "sn".
        MENode* power = MENewNumber(exponent);
        MESetDigits(*power->number, MEFormatNumber(exponent));
        MEWrapBinary(node, power, 1, kMESn);
        node = power; // the walk goes on after the new operands
    }
}

#include "vl_CTextImporterImp.h"

#include "vl_CDataElement.h"
#include "qel_CNumPunctFacet.h"
#include "qel_UNumberPunctuation.h"
#include "vl_UAttributeNames.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Without find_first_not_of, which looks each byte up in the set through a library call:
// every cell of an import passes here.
std::string_view Trimmed(std::string_view text)
{
    size_t first = 0;
    size_t end = text.size();
    while (first < end && IsWhite(text[first]))
        ++first;
    while (end > first && IsWhite(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

// A plain decimal number: an optional minus, digits, and optionally a point and more
// digits. Such a text reads the same in every reading the full parse tries while the
// user's decimal point is '.', so it can skip the parse of units, dates and words.
bool ReadPlainNumber(std::string_view text, double& x)
{
    // At most 15 characters: the digits as an integer are below 2^53 and the power of ten
    // is at most 10^14, both exact doubles, so their quotient, rounded once, is the nearest
    // double to the decimal, as std::from_chars reads it.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};
    const size_t n = text.size();
    if (n > 15)
        return false;
    const bool negative = n > 0 && text[0] == '-';
    size_t i = negative ? 1 : 0;
    const size_t digitsFrom = i;
    uint64_t digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9')
        digits = digits * 10 + static_cast<uint64_t>(text[i++] - '0');
    if (i == digitsFrom)
        return false;
    size_t decimals = 0;
    if (i < n && text[i] == '.') {
        const size_t fractionFrom = ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9')
            digits = digits * 10 + static_cast<uint64_t>(text[i++] - '0');
        if (i == fractionFrom)
            return false;
        decimals = i - fractionFrom;
    }
    if (i != n)
        return false;
    const double magnitude = static_cast<double>(digits) / kPowers[decimals];
    x = negative ? -magnitude : magnitude;
    return true;
}

// A number as the full parse stores it: an integer when it is one.
void MakeNumberValue(double x, vl_CDataElement& value)
{
    if (x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max() && x == std::trunc(x))
        value.SetInteger(static_cast<int32_t>(x));
    else
        value.SetReal(x);
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsPlainWord(std::string_view text)
{
    if (text.empty() || !IsAsciiLetter(text[0]))
        return false;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (IsAsciiLetter(c)) {
            // A digit with a marker letter right after it may be an hour ("5pm").
            if ((c == 'a' || c == 'A' || c == 'p' || c == 'P') && text[i - 1] >= '0' && text[i - 1] <= '9')
                return false;
        } else if (!((c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

bool IsAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether a plain word (ASCII letters, digits and underscores) may be the word, as the
// locale compares them ignoring case: never when the word too is ASCII and the two differ
// in more than the case of their letters, which the comparison is left to tell otherwise
// (it is the locale's, per cell, and most cells of a column of words are no such word).
bool MayBeWord(std::string_view plain, std::string_view word)
{
    if (!IsAscii(word))
        return true;
    if (plain.size() != word.size())
        return false;
    for (size_t i = 0; i < plain.size(); ++i)
        if (AsciiLower(plain[i]) != AsciiLower(word[i]))
            return false;
    return true;
}

// The lengths a plain word may have to be a true or false word, all of them ASCII (the
// program's words are looked up once), or none when one of the words is not ASCII.
struct STruthWordLengths {
    bool ascii = false;
    size_t lengths[4] = {};
};

const STruthWordLengths& TruthWordLengths()
{
    static const STruthWordLengths lengths = [] {
        const qel_CString& trueWord = vl_CDataElement::GetTrueWord();
        const qel_CString& falseWord = vl_CDataElement::GetFalseWord();
        STruthWordLengths made;
        made.ascii = IsAscii(trueWord) && IsAscii(falseWord);
        made.lengths[0] = 4;
        made.lengths[1] = 5;
        made.lengths[2] = trueWord.size();
        made.lengths[3] = falseWord.size();
        return made;
    }();
    return lengths;
}

bool IsTrueOrFalseWord(std::string_view plain)
{
    // Most plain words differ in length from every one of the words: told apart at once.
    const STruthWordLengths& sizes = TruthWordLengths();
    if (sizes.ascii && std::find(std::begin(sizes.lengths), std::end(sizes.lengths), plain.size()) ==
                           std::end(sizes.lengths))
        return false;
    const qel_CString& trueWord = vl_CDataElement::GetTrueWord();
    const qel_CString& falseWord = vl_CDataElement::GetFalseWord();
    if (!MayBeWord(plain, "true") && !MayBeWord(plain, "false") && !MayBeWord(plain, trueWord) &&
        !MayBeWord(plain, falseWord))
        return false;
    return vl_CDataElement::IsTrueWord(plain) || vl_CDataElement::IsFalseWord(plain);
}

std::string_view Unquoted(std::string_view text)
{
    std::string_view cell = Trimmed(text);
    if (cell.size() > 1 && cell.front() == '"' && cell.back() == '"')
        cell = cell.substr(1, cell.size() - 2);
    return cell;
}

} // namespace

bool vl_CTextImporterImp::ConvertWordCell(std::string_view text, std::string_view& word, bool plainWords)
{
    if (!plainWords)
        return false;
    const std::string_view cell = Unquoted(text);
    if (!IsPlainWord(cell) || IsTrueOrFalseWord(cell))
        return false;
    word = cell;
    return true;
}

bool vl_CTextImporterImp::PlainWordsRead()
{
    const qel_SNumberPunctuation& user = qel_UNumberPunctuation::GetSystemGroupingPunctuation();
    return !IsAsciiLetter(user.decimalPoint) && !IsAsciiLetter(user.thousandsSeparator);
}

bool vl_CTextImporterImp::ConvertNumberCell(std::string_view text, double& x)
{
    return ConvertNumberCell(text, x, PlainNumbersRead());
}

bool vl_CTextImporterImp::ConvertNumberCell(std::string_view text, double& x, bool plainNumbers)
{
    const std::string_view cell = Unquoted(text);
    if (cell.empty()) {
        x = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    return plainNumbers && ReadPlainNumber(cell, x);
}

bool vl_CTextImporterImp::ConvertDecimalCell(std::string_view text, vl_CDataElement& value, bool decimals)
{
    if (!decimals)
        return false;
    const std::string_view cell = Unquoted(text);
    value = vl_CDataElement();
    if (cell.empty())
        return true;
    // The form the full parse's reader takes whole: it hands the same characters (less a
    // leading plus) to std::from_chars, so the double is the one it reads.
    const size_t n = cell.size();
    size_t i = cell[0] == '+' || cell[0] == '-' ? 1 : 0;
    const auto digits = [&] {
        const size_t from = i;
        while (i < n && cell[i] >= '0' && cell[i] <= '9')
            ++i;
        return i - from;
    };
    size_t mantissa = digits();
    if (i < n && cell[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < n && (cell[i] == 'e' || cell[i] == 'E')) {
        ++i;
        if (i < n && (cell[i] == '+' || cell[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    if (i != n)
        return false;
    const char* first = cell.data() + (cell[0] == '+' ? 1 : 0);
    const char* last = cell.data() + n;
    double x = 0;
    const std::from_chars_result read = std::from_chars(first, last, x);
    if (read.ec != std::errc() || read.ptr != last)
        return false;
    MakeNumberValue(x, value);
    return true;
}

bool vl_CTextImporterImp::DecimalsRead()
{
    const qel_SNumberPunctuation& user = qel_UNumberPunctuation::GetSystemGroupingPunctuation();
    return PlainNumbersRead() && user.decimalPoint == '.' &&
           std::string_view("0123456789+-.eE").find(user.thousandsSeparator) == std::string_view::npos;
}

bool vl_CTextImporterImp::PlainNumbersRead()
{
    return qel_UNumberPunctuation::GetSystemDecimalPoint() == '.';
}

void vl_CTextImporterImp::ConvertCell(std::string_view text, vl_CDataElement& value) const
{
    const std::string_view cell = Unquoted(text);
    value = vl_CDataElement();
    if (cell.empty())
        return;
    double x = 0;
    if (qel_UNumberPunctuation::GetSystemDecimalPoint() == '.' && ReadPlainNumber(cell, x)) {
        MakeNumberValue(x, value);
        return;
    }
    value.ParseText(cell);
    // The quotes of a text are there to keep what it holds: the blanks and line breaks at
    // its ends stay ("F " is not "F"). A number, a date or a truth value reads as before.
    if (value.IsString() && cell.size() != Trimmed(text).size() && (IsWhite(cell.front()) || IsWhite(cell.back())))
        value.SetString(cell);
}

bool vl_CTextImporterImp::IsValidAttributeName(const std::string& name)
{
    return vl_UAttributeNames::IsLegalIdentifier(name);
}

bool vl_CTextImporterImp::MakeValidIdentifier(std::string& name)
{
    return vl_UAttributeNames::MakeLegalIdentifier(name);
}

void vl_CTextImporterImp::MakeAttributeName(std::string& name)
{
    vl_UAttributeNames::MakeLegalName(name);
}

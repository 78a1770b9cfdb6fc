/*
 * Reads numbers, flags and character entities out of description texts without throwing on
 * malformed content. The strict and the lenient real readers share one scanner that reports how
 * much it consumed, and differ in what they do with the rest. Integers and flags fall back to 0,
 * reals to NaN. Entity decoding rewrites the text in place in a single pass and reports whether
 * each numeric code was a valid character.
 */
#include "pw_UDescriptionText.h"

#include "qel_UNumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The cast matters: isspace is undefined for negative values, which bytes of UTF-8 text can be
// where char is signed.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The number at the start of [begin, end) after an optional sign; the end of what was read
// in used (begin when nothing was).
double ParseNumber(const char* begin, const char* end, const char*& used)
{
    // Stays at begin on each failing path, which is how the caller tells "no number" from a number
    // that was read as NaN.
    used = begin;
    const char* p = begin;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // from_chars takes no sign of its own for '+' and would read "-" twice.
    if (p < end && (*p == '+' || *p == '-'))
        return kNaN;
    double value = 0;
    // The general format takes decimals and exponents but no hexadecimal: "0x10" reads as 0 and
    // stops at the x.
    const std::from_chars_result result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ptr == p)
        return kNaN;
    // Here from_chars has found the number's end but left value untouched, so without this step
    // 1e999 would come out as 0.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large reads as an infinity, too small as zero, as the C reader does.
        const std::string digits(p, result.ptr);
        // strtod needs a terminated string, which a piece of a view is not; hence the copy.
        value = std::strtod(digits.c_str(), nullptr);
    }
    used = result.ptr;
    return negative ? -value : value;
}

// The number at the start of text after white space; used is the length read (0 and NaN
// when no number begins there).
double ReadLeadingReal(std::string_view text, size_t& used)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* p = begin;
    while (p < end && IsSpace(*p))
        ++p;
    const char* after = p;
    const double value = ParseNumber(p, end, after);
    // The length counts the skipped white space too: "  12 V" gives 4 and the value 12.
    used = after == p ? 0 : static_cast<size_t>(after - begin);
    return after == p ? kNaN : value;
}

// Code 0xB0 becomes the bytes C2 B0, and 0x2212 becomes E2 88 92. The code is not checked here:
// surrogates and codes past 0x10FFFF must be kept out by the caller.
void AppendUtf8(qel_CString& out, uint32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Names are stored without the ampersand and semicolon, and case counts: "Delta" and "delta" are
// different letters.
struct SNamedEntity {
    const char* name;
    uint32_t code;
};

// The entities that unit texts use: markup, the Latin-1 signs and the Greek letters.
constexpr SNamedEntity kNamedEntities[] = {
    {"amp", '&'},       {"lt", '<'},         {"gt", '>'},        {"quot", '"'},      {"apos", '\''},
    {"nbsp", 0xA0},     {"deg", 0xB0},       {"plusmn", 0xB1},   {"sup1", 0xB9},     {"sup2", 0xB2},
    {"sup3", 0xB3},     {"micro", 0xB5},     {"middot", 0xB7},   {"times", 0xD7},    {"divide", 0xF7},
    {"frac12", 0xBD},   {"frac14", 0xBC},    {"frac34", 0xBE},   {"para", 0xB6},     {"sect", 0xA7},
    {"copy", 0xA9},     {"reg", 0xAE},       {"ordm", 0xBA},     {"Alpha", 0x391},   {"Beta", 0x392},
    {"Delta", 0x394},   {"Omega", 0x3A9},    {"alpha", 0x3B1},   {"beta", 0x3B2},    {"gamma", 0x3B3},
    {"delta", 0x3B4},   {"epsilon", 0x3B5},  {"lambda", 0x3BB},  {"mu", 0x3BC},      {"pi", 0x3C0},
    {"rho", 0x3C1},     {"sigma", 0x3C3},    {"tau", 0x3C4},     {"theta", 0x3B8},   {"phi", 0x3C6},
    {"omega", 0x3C9},   {"ohm", 0x3A9},      {"permil", 0x2030}, {"minus", 0x2212},
};

} // namespace

bool pw_UDescriptionText::ReadWholeInteger(std::string_view text, int32_t& out)
{
    return qel_UNumberText::StringToInteger(text, out);
}

int32_t pw_UDescriptionText::WholeIntegerOrZero(std::string_view text)
{
    int32_t value = 0;
    // A text that is not a whole integer gives the same 0 as the text "0"; callers that must tell
    // them apart need ReadWholeInteger.
    return ReadWholeInteger(text, value) ? value : 0;
}

uint8_t pw_UDescriptionText::FlagOrZero(std::string_view text)
{
    // Keeps the low byte: 1 stays 1, 257 also gives 1, and -1 gives 255. Going through the
    // unsigned type makes the mask well defined for negative numbers.
    return static_cast<uint8_t>(static_cast<uint32_t>(WholeIntegerOrZero(text)) & 0xFFu);
}

double pw_UDescriptionText::RealOrNaN(std::string_view text)
{
    size_t used = 0;
    const double value = ReadLeadingReal(text, used);
    // Blanks and tabs may follow the number, nothing else: "3.5 " is 3.5 but "3.5V" is NaN. For an
    // empty text the loop does not run and the NaN from the reader is returned.
    for (size_t i = used; i < text.size(); ++i)
        if (text[i] != ' ' && text[i] != '\t')
            return kNaN;
    return value;
}

double pw_UDescriptionText::LeadingReal(std::string_view text)
{
    size_t used = 0;
    // Whatever follows the number is ignored, so "3.5V" gives 3.5 here.
    return ReadLeadingReal(text, used);
}

bool pw_UDescriptionText::DecodeEntities(qel_CString& text)
{
    if (text.find('&') == std::string::npos)
        return true;
    // The result is built apart from the input and is not scanned again, so "&amp;lt;" becomes
    // "&lt;" and not "<".
    qel_CString out;
    out.reserve(text.size());
    bool ok = true;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            out.push_back(text[i++]);
            continue;
        }
        size_t j = i + 1;
        if (j < text.size() && text[j] == '#') {
            ++j;
            const bool hex = j < text.size() && (text[j] == 'x' || text[j] == 'X');
            if (hex)
                ++j;
            const size_t digitsBegin = j;
            uint64_t code = 0;
            while (j < text.size() &&
                   (hex ? std::isxdigit(static_cast<unsigned char>(text[j])) != 0
                        : std::isdigit(static_cast<unsigned char>(text[j])) != 0)) {
                const char c = text[j];
                const uint32_t digit = std::isdigit(static_cast<unsigned char>(c)) != 0
                                           ? static_cast<uint32_t>(c - '0')
                                           : static_cast<uint32_t>(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
                // Past the last code point the value no longer matters: keep it from wrapping.
                if (code <= 0x10FFFF)
                    code = code * (hex ? 16 : 10) + digit;
                ++j;
            }
            // No digits, as in "&#;" or "&#x": only the ampersand is copied, and the scan goes on
            // right after it, so the rest comes through as plain text.
            if (j == digitsBegin) {
                out.push_back(text[i++]);
                continue;
            }
            // The semicolon is optional. "&#176C" ends at the C and gives the degree sign and C,
            // while in hexadecimal the C would count as a digit.
            if (j < text.size() && text[j] == ';')
                ++j;
            // Zero, surrogates and codes past the last code point add nothing to the output.
            // Decoding still goes on, and text is replaced even when the answer is false.
            if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                ok = false;
            else
                AppendUtf8(out, static_cast<uint32_t>(code));
            i = j;
            continue;
        }
        size_t nameEnd = j;
        while (nameEnd < text.size() && std::isalnum(static_cast<unsigned char>(text[nameEnd])) != 0)
            ++nameEnd;
        const std::string_view name(text.data() + j, nameEnd - j);
        const SNamedEntity* found = nullptr;
        // The longest name that the text begins with: "&degC" is the degree sign and C.
        for (const SNamedEntity& entity : kNamedEntities) {
            const std::string_view candidate(entity.name);
            // A name shorter than the candidate cannot match, since substr then returns fewer
            // characters.
            if (name.substr(0, candidate.size()) == candidate &&
                (found == nullptr || candidate.size() > std::string_view(found->name).size()))
                found = &entity;
        }
        // An unknown name is kept as written, ampersand included, and does not count as a failure.
        if (found == nullptr) {
            out.push_back(text[i++]);
            continue;
        }
        // Continues after the matched entity, not after the whole run of letters: for "&degC" that
        // is position 4, so the C is copied next.
        size_t next = j + std::string_view(found->name).size();
        if (next < text.size() && text[next] == ';')
            ++next;
        AppendUtf8(out, found->code);
        i = next;
    }
    text = std::move(out);
    return ok;
}

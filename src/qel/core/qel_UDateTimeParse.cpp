// Reading date values from text (qel_UDateTime).
#include "qel_UDateTime.h"

#include "qel_Exceptions.h"
#include "qel_UDateTimeFields.h"
#include "qel_UNumberText.h"
#include "qel_UTextUtilities.h"
#include "qel_UUtf8.h"

#include <boost/date_time/date_parsing.hpp>
#include <boost/date_time/time_parsing.hpp>
#include <boost/lexical_cast.hpp>
#include <boost/tokenizer.hpp>

#include <array>
#include <cmath>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace qel_UDateTime {

namespace greg = boost::gregorian;
namespace pt = boost::posix_time;

namespace {

using detail::EFieldError;

// Why a text is no date in one field order. Only priv_parse_date turns these into
// exceptions: the orders that fail on the way to the right one must stay cheap.
enum class EDateError { kNone, kNotANumber, kTooManyFields, kNoYear, kField };

struct SDateResult {
    EDateError error = EDateError::kNone;
    EFieldError field = EFieldError::kNone;
    greg::date date;
};

// The ASCII letters a to z and A to Z.
bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A day, year or month number: the token read as an unsigned 16-bit decimal number, as
// the calendar's own date reader reads it (an optional '+', then digits). Only such tokens
// reach the number reader: it would refuse any other character too, but works out a digit
// value for it before it looks, which overflows for a character far enough from the end
// ("x12345").
bool ReadField(const std::string& token, unsigned short& value)
{
    const size_t first = !token.empty() && token.front() == '+' ? 1 : 0;
    if (first == token.size())
        return false;
    for (size_t i = first; i < token.size(); ++i) {
        if (!IsDigit(token[i]))
            return false;
    }
    return boost::conversion::try_lexical_convert(token, value);
}

SDateResult ReadDate(std::string_view text, std::string_view order)
{
    SDateResult result;
    using tokenizer = boost::tokenizer<boost::char_separator<char>, std::string_view::const_iterator, std::string>;
    static const boost::char_separator<char> separators(",-. /");
    const tokenizer tokens(text.begin(), text.end(), separators);

    unsigned short year = 0;
    unsigned short month = 0;
    unsigned short day = 0;
    bool seenYear = false;
    auto token = tokens.begin();
    for (size_t i = 0; token != tokens.end() && i < order.size() && i < 3; ++token, ++i) {
        switch (order[i]) {
        case 'm':
            if (IsDigit(token->front())) {
                if (!ReadField(*token, month))
                    result.error = EDateError::kNotANumber;
            } else {
                // The calendar's English month names in any case; 13 for none.
                month = boost::date_time::month_str_to_ushort<greg::greg_month>(*token);
            }
            break;
        case 'd':
            if (!ReadField(*token, day))
                result.error = EDateError::kNotANumber;
            break;
        case 'y':
            if (!ReadField(*token, year))
                result.error = EDateError::kNotANumber;
            seenYear = true;
            break;
        default:
            break;
        }
        if (result.error != EDateError::kNone)
            return result;
    }
    if (token != tokens.end()) {
        result.error = EDateError::kTooManyFields;
        return result;
    }
    if (!seenYear) {
        result.error = EDateError::kNoYear;
        return result;
    }
    // Two-digit years. The day and month are still checked first.
    if (year < 100)
        year = static_cast<unsigned short>(year + (year < 51 ? 2000 : 1900));
    result.field = detail::CheckDateFields(year, month, day);
    if (result.field != EFieldError::kNone) {
        result.error = EDateError::kField;
        return result;
    }
    result.date = greg::date(year, month, day);
    return result;
}

// SkipSeparators: one optional space, one optional comma, one optional space.
size_t SkipSeparators(std::string_view text, size_t position)
{
    if (position < text.size() && text[position] == ' ')
        ++position;
    if (position < text.size() && text[position] == ',')
        ++position;
    if (position < text.size() && text[position] == ' ')
        ++position;
    return position;
}

// The index (0 Sunday) of the weekday name that the text begins with, as a whole word of
// letters, compared as the user's collation does without regard to case; the rest of the
// text after it and one optional space, comma and space. -1 with the whole text as the rest
// when there is none.
int StripLeadingWeekday(std::string_view text, std::string_view& rest)
{
    rest = text;
    size_t end = 0;
    while (end < text.size()) {
        size_t next = end;
        if (!qel_UTextUtilities::IsLetterChar(qel_UUtf8::DecodeNext(text, next)))
            break;
        end = next;
    }
    if (end == 0)
        return -1;
    const std::string_view word = text.substr(0, end);
    for (unsigned short d = 0; d < 7; ++d) {
        const greg::greg_weekday weekday(d);
        if (qel_UTextUtilities::StringEqualNoCase(word, weekday.as_short_string()) ||
            qel_UTextUtilities::StringEqualNoCase(word, weekday.as_long_string())) {
            rest = text.substr(SkipSeparators(text, end));
            return d;
        }
    }
    return -1;
}

// Whether the delimiters of the date, in order, are a uniform punctuation.
bool HasUniformDelimiters(std::string_view text, bool afterWeekday)
{
    std::string delimiters;
    for (const char c : text) {
        if (!IsNotDateDelimiter(c)) {
            if (delimiters.size() == 2)
                return false;
            delimiters.push_back(c);
        }
    }
    static constexpr std::array<std::string_view, 8> kAccepted = {"", ",", "//", "/", "--", "-", "..", "."};
    for (const std::string_view accepted : kAccepted) {
        if (delimiters == accepted)
            return true;
    }
    return afterWeekday && delimiters == ",,";
}

// The separators again, then "on" in any case and one optional space.
size_t SkipOn(std::string_view text, size_t position)
{
    position = SkipSeparators(text, position);
    if (position + 1 < text.size() && (text[position] == 'o' || text[position] == 'O') &&
        (text[position + 1] == 'n' || text[position + 1] == 'N')) {
        position += 2;
        if (position < text.size() && text[position] == ' ')
            ++position;
    }
    return position;
}

// An AM/PM marker at position: an optional space, a or A (AM, -1) or p or P (PM, 1), then
// optionally '.', 'm' or 'M', '.'. 0 with position unchanged when there is none.
int ParseAmPm(std::string_view text, size_t& position)
{
    size_t p = position;
    if (p < text.size() && text[p] == ' ')
        ++p;
    if (p >= text.size())
        return 0;
    int marker = 0;
    if (text[p] == 'a' || text[p] == 'A')
        marker = -1;
    else if (text[p] == 'p' || text[p] == 'P')
        marker = 1;
    else
        return 0;
    ++p;
    if (p < text.size() && text[p] == '.')
        ++p;
    if (p < text.size() && (text[p] == 'm' || text[p] == 'M'))
        ++p;
    if (p < text.size() && text[p] == '.')
        ++p;
    position = p;
    return marker;
}

// From position over at least one decimal digit; false when there is none.
bool SkipDigits(std::string_view text, size_t& position)
{
    const size_t start = position;
    while (position < text.size() && IsDigit(text[position]))
        ++position;
    return position > start;
}

// The span of a time around the colon at c: digits before it; digits after it; then
// optionally ':' and digits, and after those optionally '.' and digits.
bool ExtendTimeSpan(std::string_view text, size_t c, size_t& start, size_t& end)
{
    start = c;
    while (start > 0 && IsDigit(text[start - 1]))
        --start;
    if (start == c)
        return false;
    end = c + 1;
    if (!SkipDigits(text, end))
        return false;
    if (end < text.size() && text[end] == ':') {
        ++end;
        if (!SkipDigits(text, end))
            return false;
        if (end < text.size() && text[end] == '.') {
            ++end;
            if (!SkipDigits(text, end))
                return false;
        }
    }
    return true;
}

// A bare hour (1 to 12) followed by a marker and then the end of the text, a space or a
// comma: its digits' span. A marker letter that ends the text does not count.
bool FindBareHour(std::string_view text, size_t& start, size_t& end)
{
    size_t position = 1;
    while (position < text.size()) {
        size_t after = position;
        const size_t letter = text[position] == ' ' ? position + 1 : position;
        if (letter + 1 >= text.size() || ParseAmPm(text, after) == 0) {
            ++position;
            continue;
        }
        if (after == text.size() || text[after] == ' ' || text[after] == ',') {
            size_t first = position;
            while (first > 0 && IsDigit(text[first - 1]))
                --first;
            const std::string_view digits = text.substr(first, position - first);
            const bool isHour = (digits.size() == 1 && digits[0] != '0') ||
                                (digits.size() == 2 && digits[0] == '1' && digits[1] <= '2');
            if (isHour) {
                start = first;
                end = position;
                return true;
            }
        }
        position = after;
    }
    return false;
}

// The span read as the calendar reads a delimited duration: hours, and after ':' minutes
// and seconds, after '.' a fraction of a second. The span has been checked to be digits
// around its delimiters, so the reader can only fail for numbers beyond its types (hours
// beyond int, minutes or seconds beyond 16 bits), which no common text has: it is handed
// fields short enough for those types directly, and anything longer under a guard.
bool ReadDuration(std::string_view span, pt::time_duration& duration)
{
    size_t field = 0;
    size_t run = 0;
    bool shortEnough = true;
    for (const char c : span) {
        if (IsDigit(c)) {
            ++run;
            if (run > (field == 0 ? 9u : field < 3 ? 4u : ~size_t{0}))
                shortEnough = false;
        } else {
            ++field;
            run = 0;
        }
    }
    const std::string text(span);
    if (shortEnough) {
        duration = boost::date_time::str_from_delimited_time_duration<pt::time_duration, char>(text);
        return true;
    }
    try {
        duration = boost::date_time::str_from_delimited_time_duration<pt::time_duration, char>(text);
        return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // The reader's own verdict on a field too large for it: no time.
        return false;
    }
}

// Applies an AM/PM marker to the duration; false for an hour the marker cannot go with.
bool AdjustHourForAmPm(pt::time_duration& duration, int marker)
{
    if (marker == 0)
        return true;
    const pt::time_duration oneHour = pt::hours(1);
    const pt::time_duration thirteenHours = pt::hours(13);
    if ((marker > 0 && duration >= thirteenHours) || (marker < 0 && duration < oneHour))
        return true;
    if (duration < oneHour || duration >= thirteenHours)
        return false;
    const bool twelve = duration.hours() == 12;
    if (marker > 0 && !twelve)
        duration += pt::hours(12);
    else if (marker < 0 && twelve)
        duration -= pt::hours(12);
    return true;
}

bool ParseDateInOrder(std::string_view text, int weekday, std::string_view order, double& value)
{
    const SDateResult result = ReadDate(text, order);
    if (result.error != EDateError::kNone)
        return false;
    if (weekday >= 0 && result.date.day_of_week().as_number() != weekday)
        return false;
    value = result.date.day_number();
    return true;
}

} // namespace

bool IsNotDateDelimiter(char c)
{
    return c != ',' && c != '-' && c != '.' && c != '/';
}

greg::date priv_parse_date(std::string_view text, std::string_view order)
{
    const SDateResult result = ReadDate(text, order);
    switch (result.error) {
    case EDateError::kNone:
        return result.date;
    case EDateError::kNotANumber:
        throw boost::bad_lexical_cast(typeid(std::string), typeid(unsigned short));
    case EDateError::kTooManyFields:
        throw qel_XFormatError("The date \"" + std::string(text) + "\" has more than three fields");
    case EDateError::kNoYear:
        throw qel_XFormatError("The date \"" + std::string(text) + "\" has no year");
    case EDateError::kField:
        break;
    }
    detail::ThrowFieldError(result.field);
}

bool ParseDateOnly(std::string_view text, double& value)
{
    std::string_view rest;
    const int weekday = StripLeadingWeekday(text, rest);
    if (!HasUniformDelimiters(rest, weekday >= 0))
        return false;
    for (const std::string_view order : {"mdy", "dmy", "ymd"}) {
        if (ParseDateInOrder(rest, weekday, order, value))
            return true;
    }
    return false;
}

bool ParseDateTime(std::string_view text, double& value)
{
    // The time's span.
    size_t start = 0;
    size_t end = 0;
    const size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        if (colon == 0 || colon + 1 == text.size() || !ExtendTimeSpan(text, colon, start, end))
            return false;
    } else if (!FindBareHour(text, start, end)) {
        return false;
    }
    pt::time_duration duration;
    if (!ReadDuration(text.substr(start, end - start), duration))
        return false;

    // The marker; a letter right after it means it was the start of a word ("1:30 April").
    size_t afterMarker = end;
    int marker = ParseAmPm(text, afterMarker);
    if (marker != 0 && afterMarker < text.size() && IsAsciiLetter(text[afterMarker])) {
        marker = 0;
        afterMarker = end;
    }
    if (!AdjustHourForAmPm(duration, marker))
        return false;
    const size_t afterTime = SkipOn(text, SkipSeparators(text, afterMarker));

    std::string_view datePart;
    if (start == 0) {
        datePart = text.substr(afterTime);
    } else {
        if (afterTime != text.size())
            return false;
        size_t dateEnd = start;
        if (start > 4) {
            const std::string_view before = text.substr(start - 4, 4);
            if (before[0] == ' ' && (before[1] == 'a' || before[1] == 'A') &&
                (before[2] == 't' || before[2] == 'T') && before[3] == ' ')
                dateEnd = start - 4;
        }
        datePart = text.substr(0, dateEnd);
        // The separators between a date and the time after it, as the separators after a
        // time before its date are skipped: "3/7/2006, 1:30 PM" as the display writes it.
        if (!datePart.empty() && datePart.back() == ' ')
            datePart.remove_suffix(1);
        if (!datePart.empty() && datePart.back() == ',')
            datePart.remove_suffix(1);
        if (!datePart.empty() && datePart.back() == ' ')
            datePart.remove_suffix(1);
    }

    double day = 0;
    if (datePart.empty()) {
        if (marker == 0)
            return false;
        try {
            day = Today();
        } catch (const std::out_of_range&) {
            // A clock outside the calendar: there is no today to put the time on.
            return false;
        }
    } else if (!ParseDateOnly(datePart, day)) {
        return false;
    }
    value = day + static_cast<double>(duration.total_seconds()) / kSecondsPerDay;
    return true;
}

bool MayBeDate(std::string_view text)
{
    // A time: a colon, or a bare hour (FindBareHour), a digit with its marker letter right
    // after it or after one space.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':')
            return true;
        if (IsDigit(c) && i + 1 < text.size()) {
            const size_t letter = text[i + 1] == ' ' ? i + 2 : i + 1;
            if (letter < text.size() && (text[letter] == 'a' || text[letter] == 'A' || text[letter] == 'p' ||
                                         text[letter] == 'P'))
                return true;
        }
    }
    // A date alone: ReadDate takes three fields at most, and a day, a month and a year are
    // all needed (none of them may be 0), so after a leading weekday exactly three fields
    // are left. The weekday, a run of letters, is a field of its own or glued to the first:
    // three or four fields in all, split as ReadDate splits them.
    int fields = 0;
    bool inField = false;
    for (const char c : text) {
        const bool separator = c == ',' || c == '-' || c == '.' || c == ' ' || c == '/';
        if (!separator && !inField && ++fields > 4)
            return false;
        inField = !separator;
    }
    return fields >= 3;
}

bool ParseDateValue(std::string_view text, double& value)
{
    if (!qel_UNumberText::ContainsDigit(text))
        return false;
    std::string collapsed(text);
    qel_UTextUtilities::CollapseWhitespace(collapsed);
    if (!MayBeDate(collapsed)) {
        value = std::nan("");
        return false;
    }
    if (ParseDateTime(collapsed, value) || ParseDateOnly(collapsed, value))
        return true;
    value = std::nan("");
    return false;
}

} // namespace qel_UDateTime

#include "qel_UDateTime.h"

#include "qel_CResourceFile.h"
#include "qel_CTextResource.h"
#include "qel_UDateTimeFields.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "qel_UTextUtilities.h"

#include <boost/date_time/posix_time/posix_time_io.hpp>
#include <boost/tokenizer.hpp>

#include <cassert>
#include <cmath>
#include <ctime>
#include <locale>
#include <memory>
#include <mutex>
#include <new>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace qel_UDateTime {

namespace greg = boost::gregorian;
namespace pt = boost::posix_time;

namespace detail {

EFieldError CheckDateFields(uint32_t year, uint32_t month, uint32_t day)
{
    if (day < 1 || day > 31)
        return EFieldError::kDayOutOfRange;
    if (month < 1 || month > 12)
        return EFieldError::kMonthOutOfRange;
    // The calendar's own year type stops at 9999, and its month lengths take that type.
    if (year < 1400 || year > 9999)
        return EFieldError::kYearOutOfRange;
    const auto y = static_cast<unsigned short>(year);
    const auto m = static_cast<unsigned short>(month);
    if (day > greg::gregorian_calendar::end_of_month_day(y, m))
        return EFieldError::kDayNotInMonth;
    return EFieldError::kNone;
}

void ThrowFieldError(EFieldError error)
{
    switch (error) {
    case EFieldError::kDayOutOfRange:
        throw greg::bad_day_of_month();
    case EFieldError::kMonthOutOfRange:
        throw greg::bad_month();
    case EFieldError::kYearOutOfRange:
        // The library's own bad_year names its range 1400..9999.
        throw std::out_of_range("Year is out of valid range: 1400..10000");
    case EFieldError::kDayNotInMonth:
        throw greg::bad_day_of_month("Day of month is not valid for year");
    case EFieldError::kNone:
        break;
    }
    assert(false && "ThrowFieldError without an error");
    throw std::logic_error("ThrowFieldError without an error");
}

} // namespace detail

namespace {

struct SRange {
    uint32_t min;
    uint32_t max;
};

const SRange& GetRange()
{
    static const SRange range{greg::date(1400, 1, 1).day_number(),
                              greg::date(9999, 12, 31).day_number()};
    return range;
}

// The date of x's day, when it is a supported one.
bool GetSupportedDate(double x, greg::date& date)
{
    uint32_t dayNumber = 0;
    if (!DateValueToDayNumber(x, dayNumber))
        return false;
    const SRange& range = GetRange();
    if (dayNumber < range.min || dayNumber > range.max)
        return false;
    date = greg::date(dayNumber);
    return true;
}

// A calendar field of x's day; NaN when it is no supported day.
template <class Field>
double FieldOf(double x, Field field)
{
    greg::date date;
    return GetSupportedDate(x, date) ? static_cast<double>(field(date)) : std::nan("");
}

// A name of x's day; false with text untouched when it is no supported day.
template <class Name>
bool NameOf(double x, qel_CString& text, Name name)
{
    greg::date date;
    if (!GetSupportedDate(x, date))
        return false;
    text = name(date);
    return true;
}

// The local time of the system clock as calendar fields, checked as the calendar would.
std::tm GetLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm fields{};
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &fields) == nullptr)
        throw std::out_of_range("Year is out of valid range: 1400..10000");
    const detail::EFieldError error = detail::CheckDateFields(
        static_cast<uint32_t>(fields.tm_year + 1900), static_cast<uint32_t>(fields.tm_mon + 1),
        static_cast<uint32_t>(fields.tm_mday));
    if (error != detail::EFieldError::kNone)
        detail::ThrowFieldError(error);
    return fields;
}

double DayNumberOf(const std::tm& fields)
{
    return greg::date(static_cast<unsigned short>(fields.tm_year + 1900),
                      static_cast<unsigned short>(fields.tm_mon + 1),
                      static_cast<unsigned short>(fields.tm_mday))
        .day_number();
}

// The display's month and weekday names.
struct SNameLists {
    std::vector<std::string> shortMonths;
    std::vector<std::string> longMonths;
    std::vector<std::string> shortWeekdays;
    std::vector<std::string> longWeekdays;
};

// The comma-separated items of a text resource, each trimmed of surrounding white space;
// names past the resource's last item (all of them when it is missing) stay the calendar's
// English ones, so that the display never indexes past a short list. Extra items are ignored.
std::vector<std::string> ReadNameList(int32_t textId, std::vector<std::string> names)
{
    const qel_CString text = qel_CTextResource(textId).GetText();
    if (text.empty())
        return names;
    const boost::char_separator<char> comma(",", "", boost::keep_empty_tokens);
    const boost::tokenizer<boost::char_separator<char>> items(text, comma);
    size_t i = 0;
    for (auto item = items.begin(); item != items.end() && i < names.size(); ++item, ++i) {
        names[i] = *item;
        qel_UTextUtilities::TrimWhitespace(names[i]);
    }
    return names;
}

SNameLists ReadNameLists()
{
    SNameLists lists;
    std::vector<std::string> shortMonths, longMonths, shortWeekdays, longWeekdays;
    for (unsigned short m = 1; m <= 12; ++m) {
        const greg::greg_month month(m);
        shortMonths.emplace_back(month.as_short_string());
        longMonths.emplace_back(month.as_long_string());
    }
    for (unsigned short d = 0; d < 7; ++d) {
        const greg::greg_weekday weekday(d);
        shortWeekdays.emplace_back(weekday.as_short_string());
        longWeekdays.emplace_back(weekday.as_long_string());
    }
    lists.shortMonths = ReadNameList(kShortMonthNamesText, std::move(shortMonths));
    lists.longMonths = ReadNameList(kLongMonthNamesText, std::move(longMonths));
    lists.shortWeekdays = ReadNameList(kShortWeekdayNamesText, std::move(shortWeekdays));
    lists.longWeekdays = ReadNameList(kLongWeekdayNamesText, std::move(longWeekdays));
    return lists;
}

// The name lists of the installed resources. They are kept with the resource generation
// they were read under and read again once another file is installed (start-up installs
// the program's resources after code may already have shown a date, and tests install
// their own), so a display never keeps the names of a file that is gone. A display holds
// its lists while it writes, so replacing them cannot pull them from under it.
std::shared_ptr<const SNameLists> GetNameLists()
{
    static std::mutex guard;
    static std::shared_ptr<const SNameLists> lists;
    static uint64_t readUnder = 0;
    const std::lock_guard lock(guard);
    const uint64_t generation = qel_CResourceFile::GetGeneration();
    if (!lists || readUnder != generation) {
        lists = std::make_shared<const SNameLists>(ReadNameLists());
        readUnder = generation;
    }
    return lists;
}

const char* DatePattern(qel_FourCC code)
{
    switch (code) {
    case kDateAbbreviated:
        return "%b %d, %Y";
    case kDateWeekdayLong:
        return "%A, %B %d, %Y";
    case kDateLong:
        return "%B %d, %Y";
    case kDateShort:
        return "%m/%d/%Y";
    case kDateVeryShort:
        return "%m/%d/%y";
    default:
        return "";
    }
}

const char* TimePattern(qel_FourCC code)
{
    switch (code) {
    case kTime12Hour:
        return "%I:%M %p";
    case kTime24Hour:
        return "%R";
    default:
        return "";
    }
}

// The item of string list 138 that combines date and time for an order code; -1 for none.
int32_t OrderTemplateItem(qel_FourCC code)
{
    switch (code) {
    case kOrderTimeCommaDate:
        return 2;
    case kOrderDateCommaTime:
        return 3;
    case kOrderTimeOnDate:
        return 4;
    case kOrderDateAtTime:
        return 5;
    default:
        return -1;
    }
}

qel_CString CombinedPattern(qel_FourCC dateCode, qel_FourCC timeCode, qel_FourCC orderCode,
                            double fraction)
{
    if (dateCode == kDateNone)
        return TimePattern(timeCode);
    if (timeCode == kTimeNone || fraction == 0)
        return DatePattern(dateCode);
    const int32_t item = OrderTemplateItem(orderCode);
    if (item < 0)
        return qel_CString();
    qel_CString pattern = qel_CStringListItem(kDisplayStringList, item).GetString();
    ReplaceParamToken(pattern, 1, TimePattern(timeCode));
    ReplaceParamToken(pattern, 2, DatePattern(dateCode));
    return pattern;
}

} // namespace

double GetMinDateValue()
{
    return GetRange().min;
}

double GetMaxDateValue()
{
    return GetRange().max;
}

int ClassifyDateValue(double x)
{
    if (x < GetMinDateValue())
        return 0;
    if (x > GetMaxDateValue())
        return 2;
    return 1;
}

bool MakeDateValue(uint16_t year, uint16_t month, uint16_t day, double& value)
{
    if (detail::CheckDateFields(year, month, day) != detail::EFieldError::kNone)
        return false;
    value = greg::date(year, month, day).day_number();
    return true;
}

double Now()
{
    const std::tm fields = GetLocalTime();
    const int32_t seconds = fields.tm_hour * kSecondsPerHour + fields.tm_min * 60 + fields.tm_sec;
    return DayNumberOf(fields) + static_cast<double>(seconds) / kSecondsPerDay;
}

double Today()
{
    return DayNumberOf(GetLocalTime());
}

double DateTimeToValue(const pt::ptime& dateTime)
{
    if (dateTime.is_special())
        return std::nan("");
    const double seconds = static_cast<double>(dateTime.time_of_day().total_seconds());
    return dateTime.date().day_number() + seconds / kSecondsPerDay;
}

bool ValueToDateTime(double x, uint32_t& day, double& fraction, pt::ptime& dateTime)
{
    if (!std::isfinite(x) || x > 2147483647.0 || x < -2147483648.0)
        return false;
    const double floorX = std::floor(x);
    const double dayFraction = x - floorX;
    const double hoursReal = dayFraction * 24;
    int64_t hours = static_cast<int64_t>(std::floor(hoursReal));
    const double minutesReal = (hoursReal - static_cast<double>(hours)) * 60;
    int64_t minutes = static_cast<int64_t>(std::floor(minutesReal));
    int64_t seconds = static_cast<int64_t>(std::round((minutesReal - static_cast<double>(minutes)) * 60));
    int64_t dayValue = static_cast<int64_t>(floorX);
    if (seconds == 60) {
        seconds = 0;
        ++minutes;
    }
    if (minutes == 60) {
        minutes = 0;
        ++hours;
    }
    if (hours == 24) {
        hours = 0;
        ++dayValue;
    }
    uint32_t dayNumber = 0;
    if (dayValue == 0 || !DateValueToDayNumber(static_cast<double>(dayValue), dayNumber))
        return false;
    day = dayNumber;
    fraction = dayFraction;
    dateTime = pt::ptime(greg::date(dayNumber), pt::time_duration(static_cast<int>(hours),
                                                                  static_cast<int>(minutes),
                                                                  static_cast<int>(seconds)));
    return true;
}

bool DateValueToDayNumber(double x, uint32_t& dayNumber)
{
    // The negated test also rejects NaN.
    if (!(x >= 0 && x <= 4294967295.0))
        return false;
    dayNumber = static_cast<uint32_t>(x);
    return true;
}

double GetYear(double x)
{
    return FieldOf(x, [](const greg::date& date) { return date.year(); });
}

double GetMonth(double x)
{
    return FieldOf(x, [](const greg::date& date) { return date.month().as_number(); });
}

double GetDayOfMonth(double x)
{
    return FieldOf(x, [](const greg::date& date) { return date.day().as_number(); });
}

double GetDayOfYear(double x)
{
    return FieldOf(x, [](const greg::date& date) { return date.day_of_year(); });
}

double GetDayOfWeek(double x)
{
    return FieldOf(x, [](const greg::date& date) { return date.day_of_week().as_number(); });
}

bool GetDayOfWeekName(double x, qel_CString& text)
{
    return NameOf(x, text, [](const greg::date& date) { return date.day_of_week().as_short_string(); });
}

bool GetMonthName(double x, qel_CString& text)
{
    return NameOf(x, text, [](const greg::date& date) { return date.month().as_short_string(); });
}

double GetSecondsOfDay(double x)
{
    // A value built as day + seconds / 86400 does not always give the seconds back when
    // multiplied: try the whole seconds on either side and keep the one that rebuilds x.
    const double a = std::floor(x);
    const double d = (x - a) * kSecondsPerDay;
    if (std::ceil(d) / kSecondsPerDay + a == x)
        return std::ceil(d);
    if (std::floor(d) / kSecondsPerDay + a == x)
        return std::floor(d);
    return d;
}

double GetHours(double x)
{
    return std::floor(GetSecondsOfDay(x) / kSecondsPerHour);
}

double GetMinutes(double x)
{
    const double s = GetSecondsOfDay(x);
    return std::floor((s - kSecondsPerHour * std::floor(s / kSecondsPerHour)) / 60);
}

double GetSeconds(double x)
{
    const double s = GetSecondsOfDay(x);
    const double hours = std::floor(s / kSecondsPerHour);
    const double minutes = std::floor((s - kSecondsPerHour * hours) / 60);
    return s - kSecondsPerHour * hours - 60 * minutes;
}

bool FormatDateValue(double x, qel_FourCC dateCode, qel_FourCC timeCode, qel_FourCC orderCode,
                     qel_CString& text)
{
    uint32_t day = 0;
    double fraction = 0;
    pt::ptime dateTime;
    if (!ValueToDateTime(x, day, fraction, dateTime))
        return false;
    const SRange& range = GetRange();
    if (day < range.min || day > range.max) {
        text.clear();
        return false;
    }
    const qel_CString pattern = CombinedPattern(dateCode, timeCode, orderCode, fraction);
    const std::shared_ptr<const SNameLists> lists = GetNameLists();
    const SNameLists& names = *lists;
    // The facet, owned by the stream's locale, writes the fields with the classic locale's
    // rules and the display's own names.
    try {
        auto* facet = new pt::time_facet(pattern.c_str());
        const std::locale locale(std::locale::classic(), facet);
        facet->short_month_names(names.shortMonths);
        facet->long_month_names(names.longMonths);
        facet->short_weekday_names(names.shortWeekdays);
        facet->long_weekday_names(names.longWeekdays);
        std::ostringstream out;
        out.imbue(locale);
        out << dateTime;
        if (!out) {
            text.clear();
            return false;
        }
        text = out.str();
        return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // Writing failed inside the calendar library; the display shows nothing for it.
        text.clear();
        return false;
    }
}

} // namespace qel_UDateTime

/*
 * Exercises date values, which are doubles whose whole part counts days (2451545 is 2000-01-01)
 * and whose fraction is the time of day counted from midnight. The early tests need no resources:
 * they build values from fields, read the fields back, and convert to and from Boost date-times.
 * The QelUDateTimeDisplay tests format values as text, which also depends on the globally
 * installed resource file; those that install another one put the previous one back at the end.
 * Output variables start with a marker such as -7, 99 or "old", so a failing call that writes to
 * its output shows up.
 */
#include "qel_UDateTime.h"

#include "qel_CResourceFile.h"
#include "qel_DateTimeTestResources.h"
#include "qel_PinnedLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using namespace qel_UDateTime;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// 2006-03-07, a Tuesday.
constexpr double kMarch7 = 2453802;
// 2006-03-07 13:31:07.
const double kMarch7Afternoon = kMarch7 + 48667.0 / 86400;

using QelUDateTimeDisplay = qel_CDateTimeResourcesTest;

// 2232400 is 1400-01-01 and 5373484 is 9999-12-31, the same bounds that MakeDateValue enforces
// field by field.
TEST(QelUDateTime, SupportedRangeIsFrom1400To9999)
{
    EXPECT_EQ(GetMinDateValue(), 2232400);
    EXPECT_EQ(GetMaxDateValue(), 5373484);

    // Each bound and the values on either side of it; NaN is not classed as outside.
    const struct {
        double x;
        // 0 is below the range, 1 inside it and 2 above it. The comparison includes the time of
        // day: 5373484.5 already counts as above, although it falls on the last supported day and
        // the field getters still read such a value as 9999-12-31.
        int expected;
    } rows[] = {
        {-kInf, 0},         {-1, 0},         {2232399.9, 0}, {2232400, 1}, {2451545.5, 1},
        {5373484, 1},       {5373484.5, 2},  {5373485, 2},   {kInf, 2},    {kNaN, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.x);
        EXPECT_EQ(ClassifyDateValue(row.x), row.expected);
    }
}

// The three fields are checked together as a calendar date, not only one by one: 29 February
// passes in 2000, which is divisible by 400, and fails in 1900, which is not.
TEST(QelUDateTime, MakeDateValueChecksEveryField)
{
    // Known day numbers, the range bounds, leap days, and each field just past its range.
    const struct {
        const char* name;
        uint16_t year, month, day;
        bool ok;
        double value;
    } rows[] = {
        {"2000-01-01", 2000, 1, 1, true, 2451545},
        {"1970-01-01", 1970, 1, 1, true, 2440588},
        {"2006-03-07", 2006, 3, 7, true, kMarch7},
        {"first day", 1400, 1, 1, true, 2232400},
        {"last day", 9999, 12, 31, true, 5373484},
        {"leap day 2008", 2008, 2, 29, true, 2454526},
        {"leap day 2000", 2000, 2, 29, true, 2451604},
        {"no leap day 2009", 2009, 2, 29, false, 0},
        {"no leap day 1900", 1900, 2, 29, false, 0},
        {"April 31", 2006, 4, 31, false, 0},
        {"year 1399", 1399, 12, 31, false, 0},
        {"year 10000", 10000, 1, 1, false, 0},
        {"year 0", 0, 1, 1, false, 0},
        {"month 13", 2000, 13, 1, false, 0},
        {"month 0", 2000, 0, 1, false, 0},
        {"day 0", 2000, 1, 0, false, 0},
        {"day 32", 2000, 1, 32, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        double value = -7;
        EXPECT_EQ(MakeDateValue(row.year, row.month, row.day, value), row.ok);
        // On failure the output keeps what the caller had in it, here -7, so a caller must test
        // the result and not the value.
        EXPECT_EQ(value, row.ok ? row.value : -7);
    }
}

TEST(QelUDateTime, CalendarFieldsOfADay)
{
    // A Saturday, a Tuesday with a time of day, the last day of a leap year, both range
    // bounds.
    const struct {
        double x;
        // Days of the week run from 0 for Sunday to 6 for Saturday, which equals (day number + 1)
        // mod 7: 2453803 mod 7 is 2, a Tuesday. The day of the year starts at 1, so March 7 of a
        // common year is 31 + 28 + 7 = 66.
        double year, month, dayOfMonth, dayOfYear, dayOfWeek;
        const char* weekdayName;
        const char* monthName;
    } rows[] = {
        {2451545, 2000, 1, 1, 1, 6, "Sat", "Jan"},
        {kMarch7Afternoon, 2006, 3, 7, 66, 2, "Tue", "Mar"},
        {2451910.75, 2000, 12, 31, 366, 0, "Sun", "Dec"},
        {2232400, 1400, 1, 1, 1, 3, "Wed", "Jan"},
        {5373484.99, 9999, 12, 31, 365, 5, "Fri", "Dec"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.x);
        EXPECT_EQ(GetYear(row.x), row.year);
        EXPECT_EQ(GetMonth(row.x), row.month);
        EXPECT_EQ(GetDayOfMonth(row.x), row.dayOfMonth);
        EXPECT_EQ(GetDayOfYear(row.x), row.dayOfYear);
        EXPECT_EQ(GetDayOfWeek(row.x), row.dayOfWeek);
        qel_CString name;
        ASSERT_TRUE(GetDayOfWeekName(row.x, name));
        EXPECT_EQ(name, row.weekdayName);
        ASSERT_TRUE(GetMonthName(row.x, name));
        EXPECT_EQ(name, row.monthName);
    }
}

TEST(QelUDateTime, CalendarFieldsRejectValuesThatAreNoSupportedDay)
{
    // Not a day number at all, then day numbers outside the supported range.
    for (const double x : {kNaN, kInf, -kInf, -1.0, 4294967296.0, 0.0, 2232399.0, 5373485.0}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(std::isnan(GetYear(x)));
        EXPECT_TRUE(std::isnan(GetMonth(x)));
        EXPECT_TRUE(std::isnan(GetDayOfMonth(x)));
        EXPECT_TRUE(std::isnan(GetDayOfYear(x)));
        EXPECT_TRUE(std::isnan(GetDayOfWeek(x)));
        // The numeric getters report failure as NaN, while the name getters return false and leave
        // the string alone.
        qel_CString name("kept");
        EXPECT_FALSE(GetDayOfWeekName(x, name));
        EXPECT_FALSE(GetMonthName(x, name));
        EXPECT_EQ(name, "kept");
    }
}

// The range is tested before the fraction is cut off. 4294967295.5 and -0.5 would truncate to the
// valid numbers 4294967295 and 0, yet both are refused; -0.0 passes because it compares equal to
// zero.
TEST(QelUDateTime, DayNumberTruncatesWithinTheUnsignedRange)
{
    const struct {
        double x;
        bool ok;
        uint32_t dayNumber;
    } rows[] = {
        {2451545.999, true, 2451545}, {0, true, 0},          {-0.0, true, 0},
        {4294967295.0, true, 4294967295u},                   {4294967295.5, false, 0},
        {-0.5, false, 0},             {kNaN, false, 0},      {kInf, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.x);
        uint32_t dayNumber = 99;
        EXPECT_EQ(DateValueToDayNumber(row.x, dayNumber), row.ok);
        EXPECT_EQ(dayNumber, row.ok ? row.dayNumber : 99u);
    }
}

TEST(QelUDateTime, SecondsOfDayAreWholeForEveryWholeSecond)
{
    // Every second of a day, on a day number of today's size, built as values are built.
    for (int32_t s = 0; s < kSecondsPerDay; ++s) {
        // Near 2453802 neighbouring doubles are 2^-31 day apart, about 0.00004 s, so most seconds
        // cannot be stored exactly. The exact comparison below holds only if GetSecondsOfDay takes
        // a result that close to a whole second as that second; otherwise 13:31:07 could read back
        // as 13:31:06.99998.
        const double x = kMarch7 + static_cast<double>(s) / kSecondsPerDay;
        const double seconds = GetSecondsOfDay(x);
        if (seconds != s)
            FAIL() << "second " << s << " reads back as " << seconds;
        // The fields must agree with the same second: 48667 gives 48667 / 3600 = 13 hours, 811 %
        // 60 = 31 minutes and 48667 % 60 = 7 seconds. FAIL leaves the test at the first mismatch,
        // which avoids up to 86400 reports.
        if (GetHours(x) != s / 3600 || GetMinutes(x) != (s / 60) % 60 || GetSeconds(x) != s % 60)
            FAIL() << "fields of second " << s;
    }
    EXPECT_EQ(GetSecondsOfDay(kMarch7Afternoon), 48667);
    EXPECT_EQ(GetHours(kMarch7Afternoon), 13);
    EXPECT_EQ(GetMinutes(kMarch7Afternoon), 31);
    EXPECT_EQ(GetSeconds(kMarch7Afternoon), 7);
}

TEST(QelUDateTime, SecondsKeepTheirFraction)
{
    // A quarter of a second is far from a whole one, so it must survive the snapping to whole
    // seconds. The tolerance of 1e-4 s leaves room for the spacing of doubles at this size, about
    // 4e-5 s.
    const double x = kMarch7 + 48667.25 / kSecondsPerDay;
    EXPECT_NEAR(GetSecondsOfDay(x), 48667.25, 1e-4);
    EXPECT_EQ(GetHours(x), 13);
    EXPECT_EQ(GetMinutes(x), 31);
    EXPECT_NEAR(GetSeconds(x), 7.25, 1e-4);
    EXPECT_TRUE(std::isnan(GetSecondsOfDay(kNaN)));
}

TEST(QelUDateTime, ValueToDateTimeRoundsToTheSecondAndCarries)
{
    namespace pt = boost::posix_time;
    namespace greg = boost::gregorian;
    const struct {
        const char* name;
        double x;
        // The day after rounding, which may be one more than the whole part of x: 86399.6 s rounds
        // to 86400 s, so 2453802 becomes 2453803 at 00:00:00.
        uint32_t day;
        pt::ptime dateTime;
    } rows[] = {
        {"afternoon", kMarch7Afternoon, 2453802,
         pt::ptime(greg::date(2006, 3, 7), pt::time_duration(13, 31, 7))},
        {"midnight", kMarch7, 2453802, pt::ptime(greg::date(2006, 3, 7))},
        // Half a second is not exact at day numbers this large: 0.4 s stays clear of it.
        {"0.4 s before midnight", kMarch7 + 86399.6 / 86400, 2453803,
         pt::ptime(greg::date(2006, 3, 8))},
        {"0.4 s past 10:59:59", kMarch7 + 39599.4 / 86400, 2453802,
         pt::ptime(greg::date(2006, 3, 7), pt::time_duration(10, 59, 59))},
        {"0.6 s past 10:59:59", kMarch7 + 39599.6 / 86400, 2453802,
         pt::ptime(greg::date(2006, 3, 7), pt::time_duration(11, 0, 0))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        uint32_t day = 0;
        double fraction = -1;
        pt::ptime dateTime;
        ASSERT_TRUE(ValueToDateTime(row.x, day, fraction, dateTime));
        EXPECT_EQ(day, row.day);
        // The fraction comes from the value before rounding. In the row that carries into March 8
        // it stays near 0.999995 while the day has already moved on, so day + fraction does not
        // give x back there.
        EXPECT_EQ(fraction, row.x - std::floor(row.x));
        EXPECT_EQ(dateTime, row.dateTime);
    }
}

TEST(QelUDateTime, ValueToDateTimeRejectsWhatIsNoDay)
{
    // Day 0, negative days, beyond the 32-bit signed range, not finite.
    for (const double x : {0.5, 0.0, -1.0, -3.25, 2147483648.0, -2147483649.0, kNaN, kInf}) {
        SCOPED_TRACE(x);
        // All three outputs start with recognisable values, because a refused value must leave
        // each of them as it was.
        uint32_t day = 7;
        double fraction = 7;
        boost::posix_time::ptime dateTime(boost::gregorian::date(2000, 1, 1));
        const boost::posix_time::ptime before = dateTime;
        EXPECT_FALSE(ValueToDateTime(x, day, fraction, dateTime));
        EXPECT_EQ(day, 7u);
        EXPECT_EQ(fraction, 7);
        EXPECT_EQ(dateTime, before);
    }
}

// This direction truncates where ValueToDateTime rounds: 13:31:07.999 becomes the value of
// 13:31:07, not of 13:31:08. Special date-times, such as not_a_date_time and infinity, have no day
// number and give NaN.
TEST(QelUDateTime, DateTimeToValueDropsFractionsOfASecond)
{
    namespace pt = boost::posix_time;
    const pt::ptime at(boost::gregorian::date(2006, 3, 7),
                       pt::time_duration(13, 31, 7) + pt::milliseconds(999));
    EXPECT_EQ(DateTimeToValue(at), kMarch7Afternoon);
    EXPECT_EQ(DateTimeToValue(pt::ptime(boost::gregorian::date(2000, 1, 1))), 2451545);
    EXPECT_TRUE(std::isnan(DateTimeToValue(pt::ptime(pt::not_a_date_time))));
    EXPECT_TRUE(std::isnan(DateTimeToValue(pt::ptime(pt::pos_infin))));

    // Whole seconds go there and back unchanged.
    uint32_t day = 0;
    double fraction = 0;
    pt::ptime back;
    ASSERT_TRUE(ValueToDateTime(kMarch7Afternoon, day, fraction, back));
    EXPECT_EQ(DateTimeToValue(back), kMarch7Afternoon);
}

// The local date of a clock reading, as the C library gives it.
double LocalDayNumber(std::time_t t)
{
    // The C library counts years from 1900 and months from 0, hence the + 1900 and + 1 below:
    // March 2006 arrives as 106 and 2.
    std::tm fields{};
    localtime_r(&t, &fields);
    // If MakeDateValue refused the date, the result would stay NaN, and the comparisons in the
    // calling test would fail as well.
    double value = kNaN;
    EXPECT_TRUE(MakeDateValue(static_cast<uint16_t>(fields.tm_year + 1900),
                              static_cast<uint16_t>(fields.tm_mon + 1),
                              static_cast<uint16_t>(fields.tm_mday), value));
    return value + (fields.tm_hour * 3600 + fields.tm_min * 60 + fields.tm_sec) / 86400.0;
}

TEST(QelUDateTime, NowAndTodayFollowTheLocalClock)
{
    // The clock is read on both sides of the calls, so the test still holds when a second or
    // midnight passes between them. Equality is allowed because these readings are whole seconds.
    const std::time_t before = std::time(nullptr);
    const double now = Now();
    const double today = Today();
    const std::time_t after = std::time(nullptr);

    EXPECT_GE(now, LocalDayNumber(before));
    EXPECT_LE(now, LocalDayNumber(after));
    // Today has no time of day, so the bounds are cut to whole days before comparing.
    EXPECT_GE(today, std::floor(LocalDayNumber(before)));
    EXPECT_LE(today, std::floor(LocalDayNumber(after)));
    EXPECT_EQ(today, std::floor(today));
    // To the second: the seconds of the day are whole.
    EXPECT_EQ(GetSecondsOfDay(now), std::floor(GetSecondsOfDay(now)));
}

TEST_F(QelUDateTimeDisplay, WritesEachStyle)
{
    // Zero is not the same as kDateNone or kTimeNone. Those codes leave their part out along with
    // the joining words, while an unknown code gives an empty part that the order template still
    // surrounds, as in " on 03/07/2006".
    const qel_FourCC none = 0;
    // Each date code alone, each time code alone, each order, and the codes that leave the
    // time out: no time code, or a value at midnight.
    const struct {
        const char* name;
        // The time is left out only when the value itself is at midnight. 0.4 s before midnight
        // rounds to 00:00 of the next day but still has a fraction, so "12:00 AM" is written.
        double x;
        qel_FourCC date, time, order;
        const char* expected;
    } rows[] = {
        {"short, 12-hour, time on date", kMarch7Afternoon, kDateShort, kTime12Hour,
         kOrderTimeOnDate, "01:31 PM on 03/07/2006"},
        {"long, 24-hour, date at time", kMarch7Afternoon, kDateLong, kTime24Hour,
         kOrderDateAtTime, "March 07, 2006 at 13:31"},
        {"weekday, no time", kMarch7Afternoon, kDateWeekdayLong, kTimeNone, kOrderTimeOnDate,
         "Tuesday, March 07, 2006"},
        {"no date, 12-hour", kMarch7Afternoon, kDateNone, kTime12Hour, kOrderTimeOnDate,
         "01:31 PM"},
        {"midnight leaves the time out", kMarch7, kDateShort, kTime12Hour, kOrderTimeOnDate,
         "03/07/2006"},
        {"time, date", kMarch7Afternoon, kDateVeryShort, kTime24Hour, kOrderTimeCommaDate,
         "13:31, 03/07/06"},
        {"date, time", kMarch7Afternoon, kDateVeryShort, kTime12Hour, kOrderDateCommaTime,
         "03/07/06, 01:31 PM"},
        {"short month from the resource", kMarch7, kDateAbbreviated, kTimeNone, none,
         "MAR 07, 2006"},
        {"short month the resource lacks", kMarch7 + 31, kDateAbbreviated, kTimeNone, none,
         "Apr 07, 2006"},
        {"long month trimmed", kMarch7 - 34, kDateLong, kTimeNone, none, "February 01, 2006"},
        {"morning, 12-hour", kMarch7 + 0.25, kDateNone, kTime12Hour, none, "06:00 AM"},
        {"noon, 12-hour", kMarch7 + 0.5, kDateNone, kTime12Hour, none, "12:00 PM"},
        {"0.4 s before midnight", kMarch7 + 86399.6 / 86400, kDateShort, kTime12Hour,
         kOrderTimeOnDate, "12:00 AM on 03/08/2006"},
        {"first supported day", 2232400, kDateLong, kTimeNone, none, "January 01, 1400"},
        {"last supported day", 5373484.25, kDateShort, kTime24Hour, kOrderDateAtTime,
         "12/31/9999 at 06:00"},
        // Unknown codes give empty patterns.
        {"unknown order", kMarch7Afternoon, kDateShort, kTime12Hour, none, ""},
        {"unknown date code", kMarch7, none, kTime24Hour, none, ""},
        {"unknown time code", kMarch7Afternoon, kDateShort, none, kOrderTimeOnDate,
         " on 03/07/2006"},
        {"no date, no time", kMarch7Afternoon, kDateNone, kTimeNone, none, ""},
    };
    // The display does not follow the user's number punctuation.
    for (const char32_t decimalPoint : {U'.', U','}) {
        const qel_CPinnedLocale locale(decimalPoint, decimalPoint == U'.' ? U',' : U'.');
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            qel_CString text("old");
            // Unknown codes still count as success: the call returns true and replaces "old" with
            // the empty pattern's text.
            EXPECT_TRUE(FormatDateValue(row.x, row.date, row.time, row.order, text));
            EXPECT_EQ(text, row.expected);
        }
    }
}

// The two loops separate two kinds of failure. 0.5 lies on day 0, which is no day at all, while
// 1.5 lies on day 1, a real day number that is far below the calendar's first.
TEST_F(QelUDateTimeDisplay, FailsForValuesThatAreNoDate)
{
    // Not a value of a day: the text is kept.
    for (const double x : {kNaN, 0.5, -3.0, kInf, 3e9}) {
        SCOPED_TRACE(x);
        qel_CString text("old");
        EXPECT_FALSE(FormatDateValue(x, kDateShort, kTime12Hour, kOrderTimeOnDate, text));
        EXPECT_EQ(text, "old");
    }
    // A day outside the supported range: the text is emptied.
    for (const double x : {1.5, 2232399.0, 5373485.0}) {
        SCOPED_TRACE(x);
        qel_CString text("old");
        EXPECT_FALSE(FormatDateValue(x, kDateShort, kTime12Hour, kOrderTimeOnDate, text));
        EXPECT_EQ(text, "");
    }
}

TEST_F(QelUDateTimeDisplay, TakesTheOrderTemplateFromTheInstalledList)
{
    // Templates are read at each display: another list 138 changes the order at once.
    constexpr std::string_view items[] = {"", "", "", "", "<2> <1> <1>"};
    const qel_SStringListTable lists[] = {{138, items}};
    const qel_CResourceFile other(lists, {});
    const qel_CResourceFile* const previous = qel_CResourceFile::Install(&other);
    qel_CString text;
    EXPECT_TRUE(FormatDateValue(kMarch7Afternoon, kDateShort, kTime24Hour, kOrderTimeOnDate, text));
    EXPECT_EQ(text, "03/07/2006 13:31 13:31");
    // A missing template is an empty pattern.
    EXPECT_TRUE(FormatDateValue(kMarch7Afternoon, kDateShort, kTime24Hour, kOrderDateAtTime, text));
    EXPECT_EQ(text, "");
    // The replacement is a local object installed by address, so it has to be uninstalled before
    // it goes out of scope.
    qel_CResourceFile::Install(previous);
}

TEST_F(QelUDateTimeDisplay, TakesTheNamesOfTheFileInstalledNow)
{
    qel_CString text;
    // The fixture's resource spells the month "MAR", the tables below "mar" and "Mär", and the
    // calendar "Mar", so the text shows which source supplied the name.
    ASSERT_TRUE(FormatDateValue(kMarch7, kDateAbbreviated, kTimeNone, kOrderTimeOnDate, text));
    EXPECT_EQ(text, "MAR 07, 2006");
    // Files installed one after the other at the same address, with other names each: the
    // display follows what is installed, not where it lives.
    constexpr qel_STextResourceTable lower[] = {{2048, "jan, feb, mar"}};
    constexpr qel_STextResourceTable german[] = {{2048, "Jan, Feb, Mär"}};
    // An optional keeps its object in its own storage, so the second emplace builds the new file
    // at the address of the first. A cache of names keyed on that address would still answer
    // "mar".
    std::optional<qel_CResourceFile> file;
    file.emplace(std::span<const qel_SStringListTable>(), lower);
    const qel_CResourceFile* const previous = qel_CResourceFile::Install(&*file);
    ASSERT_TRUE(FormatDateValue(kMarch7, kDateAbbreviated, kTimeNone, kOrderTimeOnDate, text));
    EXPECT_EQ(text, "mar 07, 2006");
    // emplace destroys the file it replaces, so that file is uninstalled first.
    qel_CResourceFile::Install(nullptr);
    file.emplace(std::span<const qel_SStringListTable>(), german);
    qel_CResourceFile::Install(&*file);
    ASSERT_TRUE(FormatDateValue(kMarch7, kDateAbbreviated, kTimeNone, kOrderTimeOnDate, text));
    // C3 A4 is the UTF-8 form of ä. The escape ends before the r, which is not a hexadecimal
    // digit.
    EXPECT_EQ(text, "M\xC3\xA4r 07, 2006");
    // No resources: the calendar's names.
    qel_CResourceFile::Install(nullptr);
    ASSERT_TRUE(FormatDateValue(kMarch7, kDateAbbreviated, kTimeNone, kOrderTimeOnDate, text));
    EXPECT_EQ(text, "Mar 07, 2006");
    // After a spell with no resources, the names of the first file must come back too, so the
    // calendar's names may not stick either.
    qel_CResourceFile::Install(previous);
    ASSERT_TRUE(FormatDateValue(kMarch7, kDateAbbreviated, kTimeNone, kOrderTimeOnDate, text));
    EXPECT_EQ(text, "MAR 07, 2006");
}

} // namespace

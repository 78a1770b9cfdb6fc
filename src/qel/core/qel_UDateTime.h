// qel_UDateTime: date values (Julian day number plus fraction of the day), their calendar
// fields, the current date and time, their display as text and reading them from text.
#pragma once

#include "qel_CString.h"
#include "qel_FourCharCode.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <cstdint>
#include <string>
#include <string_view>

// A date value is a double: its integer part is the Julian day number of the day in the
// proleptic Gregorian calendar (2000-01-01 is 2451545, 1970-01-01 is 2440588), its fraction
// the time of day as a fraction of 24 hours from midnight. Values hold local wall-clock
// time, without a time zone; a date without a time has fraction 0, and values built from
// calendar fields hold whole seconds. Supported dates run from 1400-01-01 to 9999-12-31.
//
// Calendar arithmetic is Boost.Date_Time's. Main thread only; the range bounds are built on
// first use, guarded, and kept until program exit; the display name lists are read on the
// first display and again after other resources are installed.
namespace qel_UDateTime {

inline constexpr int32_t kSecondsPerHour = 3600;
inline constexpr int32_t kSecondsPerDay = 86400;

// Date display codes.
inline constexpr qel_FourCC kDateAbbreviated = qel_FourChar("AMDt"); // Mar 07, 2006
inline constexpr qel_FourCC kDateWeekdayLong = qel_FourChar("DWaD"); // Tuesday, March 07, 2006
inline constexpr qel_FourCC kDateLong = qel_FourChar("LnDt");        // March 07, 2006
inline constexpr qel_FourCC kDateShort = qel_FourChar("ShDt");       // 03/07/2006
inline constexpr qel_FourCC kDateVeryShort = qel_FourChar("VSDt");   // 03/07/06
inline constexpr qel_FourCC kDateNone = qel_FourChar("NoDt");
// Time display codes.
inline constexpr qel_FourCC kTime12Hour = qel_FourChar("12Tm"); // 01:31 PM
inline constexpr qel_FourCC kTime24Hour = qel_FourChar("24Tm"); // 13:31
inline constexpr qel_FourCC kTimeNone = qel_FourChar("NoTm");
// Order codes: how date and time combine, by a template of string list kDisplayStringList.
inline constexpr qel_FourCC kOrderTimeCommaDate = qel_FourChar("TCmD"); // item 2, "<1>, <2>"
inline constexpr qel_FourCC kOrderDateCommaTime = qel_FourChar("DCmT"); // item 3, "<2>, <1>"
inline constexpr qel_FourCC kOrderTimeOnDate = qel_FourChar("TOnD");    // item 4, "<1> on <2>"
inline constexpr qel_FourCC kOrderDateAtTime = qel_FourChar("DAtT");    // item 5, "<2> at <1>"

// The display texts: items 0 "No date" and 1 "No time", then the order templates, in which
// <1> stands for the time and <2> for the date.
inline constexpr int16_t kDisplayStringList = 138;
// Text resources with the display's month and weekday names, each a comma-separated list.
inline constexpr int32_t kShortMonthNamesText = 2048;
inline constexpr int32_t kLongMonthNamesText = 2049;
inline constexpr int32_t kShortWeekdayNamesText = 2050;
inline constexpr int32_t kLongWeekdayNamesText = 2051;

// Range ------------------------------------------------------------------------------------

// The day numbers of 1400-01-01 (2232400) and 9999-12-31 (5373484).
double GetMinDateValue();
double GetMaxDateValue();
// 0 below the minimum, 2 above the maximum, else 1. A NaN gives 1; a value on the last day
// but after its midnight is already above the maximum.
int ClassifyDateValue(double x);

// Building values --------------------------------------------------------------------------

// The day number of the date. False, with value untouched, unless day is 1 to 31, month 1
// to 12, year 1400 to 10000 and the day exists in that month; the year 10000 passes the
// check but is past the last supported day, so it gives false too. Never throws.
bool MakeDateValue(uint16_t year, uint16_t month, uint16_t day, double& value);
// The local date and time of the system clock, to the second. Throws std::out_of_range
// ("Year is out of valid range: 1400..10000" and the like) when the clock's date is not a
// supported one.
double Now();
// The local date's day number; throws as Now.
double Today();
// The date's day number plus the time of day in whole seconds (a fraction of a second is
// dropped). NaN for a special time (not a date-time, an infinity).
double DateTimeToValue(const boost::posix_time::ptime& dateTime);
// Splits x into its day (after the time of day has been rounded to the second, which may
// carry into the next day), its fraction of the day (x minus its floor) and the date-time
// at that second. False for NaN, infinities, x beyond the 32-bit signed range, and days
// below 1; the outputs are then untouched. The date-time of a day outside the supported
// range exists, but its calendar fields cannot be asked for.
bool ValueToDateTime(double x, uint32_t& day, double& fraction, boost::posix_time::ptime& dateTime);

// Calendar fields --------------------------------------------------------------------------

// x truncated to an unsigned 32-bit day number; false for NaN, infinities, negative values
// and values above 4294967295.
bool DateValueToDayNumber(double x, uint32_t& dayNumber);
// Fields of the day of x: NaN when DateValueToDayNumber fails or the day is outside the
// supported range.
double GetYear(double x);
double GetMonth(double x);      // 1 to 12
double GetDayOfMonth(double x); // 1 to 31
double GetDayOfYear(double x);  // 1 to 366
double GetDayOfWeek(double x);  // 0 Sunday to 6 Saturday
// The short English weekday ("Sun" to "Sat") or month name ("Jan" to "Dec") of the calendar
// library, not the display lists; false with text untouched where the fields are NaN.
bool GetDayOfWeekName(double x, qel_CString& text);
bool GetMonthName(double x, qel_CString& text);

// Time of day ------------------------------------------------------------------------------

// Seconds since midnight; whole when x was built from whole seconds, despite the rounding
// of the division. NaN for NaN.
double GetSecondsOfDay(double x);
double GetHours(double x);
double GetMinutes(double x);
// The seconds of the minute, with the fraction that the seconds of the day have.
double GetSeconds(double x);

// Display ----------------------------------------------------------------------------------

// Writes x with a date code, a time code and an order code (above). The time alone for
// kDateNone, the date alone for kTimeNone or when x has no time of day, else both combined
// by the order code's template from string list 138; an unknown code gives an empty pattern
// for its part. Month and weekday names come from the text resources 2048 to 2051 of the
// installed resource file, read on the first display and kept until another file is
// installed; a missing resource, or one with fewer names than the calendar has, leaves the
// calendar's English names for what it lacks.
// False with text untouched when ValueToDateTime fails; false with text empty for a day
// outside the supported range or when writing fails. Never throws but for memory.
bool FormatDateValue(double x, qel_FourCC dateCode, qel_FourCC timeCode, qel_FourCC orderCode,
                     qel_CString& text);

// Reading ----------------------------------------------------------------------------------
//
// Dates are read as numbers in month-day-year, day-month-year or year-month-day order, tried
// in that sequence, with English month names and an optional leading weekday (which must
// match the date). The date's delimiters (',', '-', '.', '/') must be uniform: none, ",",
// "//", "/", "--", "-", "..", "." or, after a weekday, ",,". A time of day (h:mm, h:mm:ss or
// h:mm:ss.f with an optional AM/PM marker, or a bare hour 1 to 12 with a marker) may come
// before the date ("1:30 PM on 3/7/2006") or after it ("3/7/2006 at 1:30 PM"); a time with a
// marker alone means today. Two-digit years below 51 are 20xx, from 51 to 99 19xx. The
// reading does not follow the user's number punctuation. Never throws but for memory.

// The date or date-time of the text. False for a text without a decimal digit (value
// untouched) and for a text that is neither form (value NaN).
bool ParseDateValue(std::string_view text, double& value);
// False when the text (white space collapsed) cannot be a date or time: no colon, no hour
// digit with an AM/PM letter after it, and fewer than three or more than four fields
// between the date delimiters and spaces. True does not mean it is one. Every text that
// ParseDateTime or ParseDateOnly accepts gives true; ParseDateValue asks it first, since
// most texts that are no date ("name01234", "x12") fail here at a fraction of the cost.
bool MayBeDate(std::string_view text);
// A date without a time; false with value untouched otherwise.
bool ParseDateOnly(std::string_view text, double& value);
// A date with a time, or a time with an AM/PM marker (today); false with value untouched
// otherwise. Minutes and seconds above 59 add up (1:75 is 2:15); a fraction of a second is
// dropped.
bool ParseDateTime(std::string_view text, double& value);

// The date whose fields the text gives in order (three of the letters 'm', 'd' and 'y', as
// in "mdy"), the fields split at ',', '-', '.', ' ' and '/'. A month is a number or an
// English month name in any case. Throws boost::bad_lexical_cast for a day or year (or a
// month starting with a digit) that is not an unsigned 16-bit number, qel_XFormatError when
// more than three fields are given or no year, and std::out_of_range for fields the
// calendar rejects: "Day of month value is out of range 1..31", "Month number is out of
// range 1..12", "Year is out of valid range: 1400..10000" (after two-digit years have
// become 19xx or 20xx) or "Day of month is not valid for year".
boost::gregorian::date priv_parse_date(std::string_view text, std::string_view order);
// True for every character but the date delimiters ',', '-', '.' and '/'.
bool IsNotDateDelimiter(char c);

} // namespace qel_UDateTime

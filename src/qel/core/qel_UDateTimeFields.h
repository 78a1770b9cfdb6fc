// The calendar-field checks shared by the date-time utilities' own files (qel_UDateTime).
#pragma once

#include <cstdint>

namespace qel_UDateTime::detail {

// Why calendar fields do not make a supported date.
enum class EFieldError { kNone, kDayOutOfRange, kMonthOutOfRange, kYearOutOfRange, kDayNotInMonth };

// Checks in the order the calendar library's constructor would: day 1 to 31, month 1 to
// 12, year 1400 to 9999 (the year 10000, which the range in the messages names, has no
// supported date), and the day against the month and year. Lets callers avoid the
// library's exceptions on the common path.
EFieldError CheckDateFields(uint32_t year, uint32_t month, uint32_t day);

// Throws std::out_of_range with the error's message: "Day of month value is out of range
// 1..31", "Month number is out of range 1..12", "Year is out of valid range: 1400..10000"
// or "Day of month is not valid for year" (day and month as the library's own
// bad_day_of_month and bad_month). error must not be kNone.
[[noreturn]] void ThrowFieldError(EFieldError error);

} // namespace qel_UDateTime::detail

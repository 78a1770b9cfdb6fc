// vl_UDateTimeFunctions: the date and time functions of formulas ("ticks", "today", "now",
// "date", "stringToDateTime" and the calendar and clock fields "dayOfMonth" to "second"),
// as kernels over evaluated argument cells.
#pragma once

#include "vl_CDataElement.h"

#include <cstdint>

// A date is a real in the date-time unit ("calendar:datetime:DateTime"): the Julian day
// number of the local civil date plus the time of day as a fraction of 86400 seconds, with
// the calendar arithmetic of qel_UDateTime (1 January 1400 to 31 December 9999). The unit's
// id is looked up once, at the first call that needs it, and kept for the run.
//
// Kernels take the evaluated arguments in order and their count (checked by the caller
// against the bounds given here) and answer the result; they never throw but for memory.
// Errors: "#Evaluation error#" (code 0), "#Type(s) incompatible#" (4), "#Domain error#" (7),
// "#Units incompatible#" (10). Main thread only.
namespace vl_UDateTimeFunctions {

// ticks(), no argument: the installed clock in sixtieths of a second, modulo 2^31, as an
// integer without unit.
vl_SStackElement Ticks(const vl_SStackElement* args, int32_t count);
// today(), now(), no argument: the local date (a whole day number), or the date and time to
// the second; "#Evaluation error#" when the system clock is outside the supported dates.
vl_SStackElement Today(const vl_SStackElement* args, int32_t count);
vl_SStackElement Now(const vl_SStackElement* args, int32_t count);
// date(year [, month [, day]]), 1 to 3 arguments: the date; month and day default to 1. Each
// must be a number (a NaN counts as one; else code 4) holding a whole number of a date that
// exists, years 1400 to 9999 (else code 7, with no reduction of large values first).
vl_SStackElement Date(const vl_SStackElement* args, int32_t count);
// stringToDateTime(x), 1 argument: a text read as a date typed into a cell (code 0 when it
// does not read); a whole number from 1401 to 9999 is 1 January of that year; any other
// number is taken as a date value as it stands; other values give code 4. The result is in
// the date-time unit, whatever unit x had.
vl_SStackElement StringToDateTime(const vl_SStackElement* args, int32_t count);
// The calendar and clock fields of a date, 1 argument each. The argument must be a number
// (code 4); a NaN or an infinity is the result as it stands; its unit must be the date-time
// unit (code 10); a field that cannot be computed (no day number, a day outside the supported
// dates) gives code 0. Numbers without unit, names as texts.
vl_SStackElement DayOfMonth(const vl_SStackElement* args, int32_t count); // 1 to 31
vl_SStackElement DayOfWeek(const vl_SStackElement* args, int32_t count);  // 0 Sunday to 6
vl_SStackElement DayOfWeekName(const vl_SStackElement* args, int32_t count); // "Sun" to "Sat"
vl_SStackElement DayOfYear(const vl_SStackElement* args, int32_t count);  // 1 to 366
vl_SStackElement Month(const vl_SStackElement* args, int32_t count);      // 1 to 12
vl_SStackElement MonthName(const vl_SStackElement* args, int32_t count);  // "Jan" to "Dec"
vl_SStackElement Year(const vl_SStackElement* args, int32_t count);
vl_SStackElement Hour(const vl_SStackElement* args, int32_t count);   // 0 to 23
vl_SStackElement Minute(const vl_SStackElement* args, int32_t count); // 0 to 59
// 0 to 59, with the fraction of a time that is not on a whole second.
vl_SStackElement Second(const vl_SStackElement* args, int32_t count);

} // namespace vl_UDateTimeFunctions

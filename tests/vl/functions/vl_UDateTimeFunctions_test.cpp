/*
 * Checks the date and time functions by feeding them cells and comparing the result cell, mostly
 * through tables handed to RunRows: a label, the function, its arguments, the expected cell and,
 * in one case, a tolerance. Dates travel as day numbers in real cells that carry the date unit,
 * with the time of day as the fraction. The functions that build dates are tested for that unit on
 * their results, the field functions for insisting on it in their argument. Tick counts are made
 * predictable by installing a clock with a fixed reading, while today's date and the current time
 * are bracketed between successive readings.
 */
#include "vl_UDateTimeFunctions.h"

#include "vl_EngineConstants.h"
#include "vl_NamedFunctionTestSupport.h"

#include "qel_UClock.h"
#include "qel_UDateTime.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vl_NamedFunctionTest;
namespace fn = vl_UDateTimeFunctions;

namespace {

// Day numbers (Julian day numbers of the proleptic Gregorian calendar).
constexpr double k31Aug2005 = 2453614;
// 31 August is day 243 of 2005, which ties two of these constants together: 2453614 - 2453372 + 1
// = 243. A whole number stands for midnight at the start of the day, not for noon as in
// astronomical use; the midnight row of ClockFields relies on that.
constexpr double k1Jan2005 = 2453372;
constexpr double k7Apr1777 = 2370193;
constexpr double k29Feb2000 = 2451604;
constexpr double k31Dec9999 = 5373484;
// 15:30:05 as a fraction of the day.
constexpr double k153005 = (15 * 3600 + 30 * 60 + 5) / 86400.0;

// Builds the cell that counts as a date. The unit is what matters: the same number from a bare
// Real() is refused by the field functions with kNaN10.
vl_CDataElement DateCell(double x)
{
    return Real(x, Units().date);
}

// A clock that stands still, so that the expected tick count can be worked out by hand.
class CFixedClock : public qel_MClock {
public:
    explicit CFixedClock(double milliseconds) : mMilliseconds(milliseconds) {}
    double GetMilliseconds() const override { return mMilliseconds; }

private:
    double mMilliseconds;
};

} // namespace

// Defaults, the supported years, whole numbers only, no reduction of large fields, numbers
// only (a NaN is a number but no whole number).
TEST(VlDateTimeFunctions, Date)
{
    // kNaN7 marks a number that is no valid field, kNaN4 an argument of the wrong type or an empty
    // one. Fields are refused, not carried over: 30 February does not become 2 March. The year
    // 65536 + 2005 = 67541 would turn into 2005 if it were cut to 16 bits before the range check,
    // so its row fails if the check comes too late.
    RunRows({
        {"year, month and day", fn::Date, {Integer(1777), Integer(4), Integer(7)}, DateCell(k7Apr1777)},
        {"year alone", fn::Date, {Real(2005)}, DateCell(k1Jan2005)},
        {"leap day", fn::Date, {Real(2000), Real(2), Real(29)}, DateCell(k29Feb2000)},
        {"last supported day", fn::Date, {Real(9999), Real(12), Real(31)}, DateCell(k31Dec9999)},
        {"30 February", fn::Date, {Real(2005), Real(2), Real(30)}, Error(kNaN7)},
        {"before 1400", fn::Date, {Real(1399), Real(12), Real(31)}, Error(kNaN7)},
        {"year 10000", fn::Date, {Real(10000)}, Error(kNaN7)},
        {"fractional year", fn::Date, {Real(2005.5)}, Error(kNaN7)},
        {"month 13", fn::Date, {Real(2005), Real(13)}, Error(kNaN7)},
        {"year that wraps 16 bits", fn::Date, {Real(65536 + 2005)}, Error(kNaN7)},
        {"negative day", fn::Date, {Real(2005), Real(1), Real(-1)}, Error(kNaN7)},
        {"text year", fn::Date, {Text("2005")}, Error(kNaN4)},
        {"empty month", fn::Date, {Real(2005), Empty()}, Error(kNaN4)},
        {"NaN year", fn::Date, {Real(kMissingReal)}, Error(kNaN7)},
    });
}

TEST(VlDateTimeFunctions, StringToDateTime)
{
    // A number is normally kept as a day number and given the date unit, replacing a unit it had.
    // The whole number 2005 is instead read as a year and gives 1 January. 1400 and 2005.5 stay
    // day numbers, so the range of years differs from that of Date, which refuses years only below
    // 1400.
    RunRows({
        {"year", fn::StringToDateTime, {Integer(2005)}, DateCell(k1Jan2005)},
        {"day number", fn::StringToDateTime, {Real(k31Aug2005)}, DateCell(k31Aug2005)},
        {"1400 is not a year here", fn::StringToDateTime, {Real(1400)}, DateCell(1400)},
        {"fraction taken as a date", fn::StringToDateTime, {Real(2005.5)}, DateCell(2005.5)},
        {"unit replaced", fn::StringToDateTime, {Real(k31Aug2005, Units().s)}, DateCell(k31Aug2005)},
        {"text", fn::StringToDateTime, {Text("8/31/2005")}, DateCell(k31Aug2005)},
        {"text with a time", fn::StringToDateTime, {Text("8/31/2005 15:30:05")}, DateCell(k31Aug2005 + k153005)},
        {"text the reader refuses", fn::StringToDateTime, {Text("31st of never 2005")}, Error(kNaN0)},
        {"boolean", fn::StringToDateTime, {Boolean(true)}, Error(kNaN4)},
        {"empty", fn::StringToDateTime, {Empty()}, Error(kNaN4)},
    });
}

// Fields of dates; the date-time unit is required; NaN and infinities pass; days the
// calendar cannot give fields for are evaluation errors.
TEST(VlDateTimeFunctions, CalendarFields)
{
    // The time part is there on purpose: the calendar fields must come from the whole day and
    // ignore the fraction.
    const vl_CDataElement day = DateCell(k31Aug2005 + k153005);
    // The missing number and the error cell carry no date unit, yet come back unchanged and not as
    // kNaN10, so the test for NaN has to come before the test for the unit. An infinite date also
    // comes back as it is, unit included. Day of year counts from 1: 29 February 2000 is 31 + 29 =
    // 60.
    RunRows({
        {"day of week", fn::DayOfWeek, {day}, Real(3)},
        {"day of week name", fn::DayOfWeekName, {day}, Text("Wed")},
        {"month name", fn::MonthName, {day}, Text("Aug")},
        {"month", fn::Month, {day}, Real(8)},
        {"day of month", fn::DayOfMonth, {day}, Real(31)},
        {"day of year", fn::DayOfYear, {day}, Real(243)},
        {"year", fn::Year, {day}, Real(2005)},
        {"leap day of year", fn::DayOfYear, {DateCell(k29Feb2000)}, Real(60)},
        {"plain number is no date", fn::Year, {Real(k31Aug2005)}, Error(kNaN10)},
        {"other unit is no date", fn::Month, {Real(k31Aug2005, Units().s)}, Error(kNaN10)},
        {"text", fn::Year, {Text("2005")}, Error(kNaN4)},
        {"empty", fn::DayOfWeek, {Empty()}, Error(kNaN4)},
        {"missing number stays", fn::Year, {Real(kMissingReal)}, Real(kMissingReal)},
        {"error keeps its code", fn::MonthName, {Error(kNaN7)}, Error(kNaN7)},
        {"infinity stays", fn::Year, {DateCell(kPositiveInfinity)}, DateCell(kPositiveInfinity)},
        {"negative day number", fn::Year, {DateCell(-5)}, Error(kNaN0)},
        {"after the supported dates", fn::MonthName, {DateCell(k31Dec9999 + 1)}, Error(kNaN0)},
    });
}

TEST(VlDateTimeFunctions, ClockFields)
{
    const vl_CDataElement time = DateCell(k31Aug2005 + k153005);
    // 12:00:05.5. Doubles of this size are 2^-31 of a day apart, about 0.00004 seconds, so the
    // seconds cannot come back exactly; the tolerance of 1e-4 in the row below allows for that.
    const double halfSecond = k31Aug2005 + (12 * 3600 + 5.5) / 86400.0;
    // 0.5 would be noon as a fraction of a day, but without the date unit it is refused like any
    // other plain number.
    RunRows({
        {"hour", fn::Hour, {time}, Real(15)},
        {"minute", fn::Minute, {time}, Real(30)},
        {"second", fn::Second, {time}, Real(5)},
        {"midnight", fn::Hour, {DateCell(k31Aug2005)}, Real(0)},
        {"fraction of a second", fn::Second, {DateCell(halfSecond)}, Real(5.5), 1e-4},
        {"plain number", fn::Minute, {Real(0.5)}, Error(kNaN10)},
    });
}

// The clock functions read the installed clock and the system's local date.
TEST(VlDateTimeFunctions, ClockFunctions)
{
    {
        // 1000 milliseconds give 60 ticks, so a tick is a sixtieth of a second. Each clock is
        // declared before the object that installs it and is therefore destroyed after it, and the
        // enclosing block ends both before the real date is read.
        CFixedClock second(1000);
        const qel_StInstalled<qel_MClock> installedSecond(&second);
        ExpectCell(fn::Ticks(nullptr, 0).mValue, Integer(60));
        CFixedClock late(1e12); // 6e10 ticks, past 2^31
        const qel_StInstalled<qel_MClock> installedLate(&late);
        // The count wraps at 2^31 and stays non-negative: 60000000000 - 27 * 2147483648 =
        // 2017941504.
        ExpectCell(fn::Ticks(nullptr, 0).mValue, Integer(2017941504));
    }

    // Read before the functions are called, so that midnight passing in between can only make
    // their results larger, which the comparisons below accept.
    const double before = qel_UDateTime::Today();
    const vl_CDataElement today = fn::Today(nullptr, 0).mValue;
    const vl_CDataElement now = fn::Now(nullptr, 0).mValue;
    EXPECT_EQ(today.GetUnit(), Units().date);
    EXPECT_EQ(now.GetUnit(), Units().date);
    EXPECT_EQ(today.GetReal(), std::floor(today.GetReal()));
    EXPECT_GE(today.GetReal(), before);
    EXPECT_GE(now.GetReal(), today.GetReal());
    // Normally the current time is less than one day past today's midnight. The bound is 2 because
    // midnight may pass between the calls of Today and Now.
    EXPECT_LT(now.GetReal(), today.GetReal() + 2);
}

/*
 * Implements the date functions of formulas as thin kernels around the clock and calendar
 * routines. Functions that produce a date pass their value through DateResult, which attaches the
 * date-time unit. Functions that read a field first pass their argument through GetDateArgument,
 * which insists on that same unit, then hand the calendar routine to a shared template that turns
 * its failure into an evaluation error. The unit id is the only state kept between calls, so the
 * unit must be registered before the first kernel that needs it runs.
 */
#include "vl_UDateTimeFunctions.h"

#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"
#include "vl_UArithmeticFunctions.h"
#include "vl_UTextFunctions.h"

#include "qel_UClock.h"
#include "qel_UDateTime.h"
#include "qel_UNumbers.h"

#include <cmath>
#include <stdexcept>

namespace vl_UDateTimeFunctions {

namespace {

using vl_UArithmeticFunctions::NumberResult;

// The static is filled on the first call and never refreshed, so an id of 0 obtained too early
// would stay for the rest of the run.
uint16_t DateTimeUnit()
{
    static const uint16_t unit = vl_CUnitRegistry::Instance().GetDateTimeUnitID();
    return unit;
}

vl_SStackElement DateResult(double x)
{
    vl_SStackElement result;
    SetResultNumberWithUnit(result, x, DateTimeUnit());
    return result;
}

// The clock's date and time. The clock functions report a date outside the supported
// calendar by throwing; formulas get the evaluation error for it instead.
template <typename Clock>
vl_SStackElement CurrentDate(Clock clock)
{
    try {
        // The clock is called inside the try block, which is why callers pass the function itself
        // and not its value.
        return DateResult(clock());
    } catch (const std::out_of_range&) {
        return NumberResult(kNaN0);
    }
}

// The steps every field function shares: false with result set when they decide it, else
// true with x the date value.
bool GetDateArgument(const vl_SStackElement& argument, double& x, vl_SStackElement& result)
{
    const vl_CDataElement& value = argument.mValue;
    if (!value.IsNumeric()) {
        result = NumberResult(kNaN4);
        return false;
    }
    x = value.GetReal();
    // Tested before the unit, so a NaN or infinity without the date-time unit comes back
    // unchanged, with no unit error in its place.
    if (!std::isfinite(x)) {
        result = argument;
        return false;
    }
    // The test for 0 matters when the lookup found no unit: a plain number with unit 0 would
    // otherwise match and be read as a date.
    if (value.GetUnit() != DateTimeUnit() || DateTimeUnit() == 0) {
        result = NumberResult(kNaN10);
        return false;
    }
    return true;
}

// Field is a calendar routine that takes the date value and returns a double, or a type that
// converts to it. It runs only on a finite value in the date-time unit, and args must hold at
// least one element.
template <typename Field>
vl_SStackElement NumericField(const vl_SStackElement* args, Field field)
{
    double x = 0;
    vl_SStackElement result;
    if (!GetDateArgument(args[0], x, result))
        return result;
    const double value = field(x);
    // A calendar routine reports failure here through a non-finite result, which becomes code 0 so
    // that it can't be mistaken for a NaN passed in by the user.
    return NumberResult(std::isfinite(value) ? value : kNaN0);
}

// The counterpart for names: the routine fills the text and signals failure by returning false, so
// the text is used only after success.
template <typename Name>
vl_SStackElement NameField(const vl_SStackElement* args, Name name)
{
    double x = 0;
    vl_SStackElement result;
    if (!GetDateArgument(args[0], x, result))
        return result;
    qel_CString text;
    if (!name(x, text))
        return NumberResult(kNaN0);
    return vl_UTextFunctions::MakeTextResult(text);
}

} // namespace

vl_SStackElement Ticks(const vl_SStackElement* /*args*/, int32_t /*count*/)
{
    vl_SStackElement result;
    result.mValue.SetInteger(qel_UClock::GetTicks());
    return result;
}

vl_SStackElement Today(const vl_SStackElement* /*args*/, int32_t /*count*/)
{
    return CurrentDate(qel_UDateTime::Today);
}

vl_SStackElement Now(const vl_SStackElement* /*args*/, int32_t /*count*/)
{
    return CurrentDate(qel_UDateTime::Now);
}

vl_SStackElement Date(const vl_SStackElement* args, int32_t count)
{
    // All types are checked before any value, so date(2024.5, "x") is a type error although its
    // first argument alone would be a domain error.
    for (int32_t i = 0; i < count; ++i) {
        if (!args[i].mValue.IsNumeric())
            return NumberResult(kNaN4);
    }
    // Fields beyond 16 bits are refused as they are, never cut to a shorter integer.
    uint16_t fields[3] = {0, 1, 1};
    for (int32_t i = 0; i < count; ++i) {
        const double x = args[i].mValue.GetReal();
        if (!qel_UNumbers::IsFiniteInteger(x) || x < 0 || x > 65535)
            return NumberResult(kNaN7);
        fields[i] = static_cast<uint16_t>(x);
    }
    double value = 0;
    // The loop above checks only that the fields fit 16 bits. Whether the day exists is decided
    // here: date(2023, 2, 30) passes the loop and is refused by this call.
    if (!qel_UDateTime::MakeDateValue(fields[0], fields[1], fields[2], value))
        return NumberResult(kNaN7);
    return DateResult(value);
}

vl_SStackElement StringToDateTime(const vl_SStackElement* args, int32_t /*count*/)
{
    const vl_CDataElement& value = args[0].mValue;
    if (value.IsString()) {
        double x = 0;
        if (!qel_UDateTime::ParseDateValue(value.GetString(), x))
            return NumberResult(kNaN0);
        return DateResult(x);
    }
    if (!value.IsNumeric())
        return NumberResult(kNaN4);
    const double x = value.GetReal();
    double yearStart = 0;
    // 2024 becomes 1 January 2024, whereas 2024.5 and 1400 fail these tests and are kept as day
    // values. The range tests come before the cast to 16 bits, which would be undefined for a
    // large x.
    if (qel_UNumbers::IsFiniteInteger(x) && x > 1400 && x < 10000 &&
        qel_UDateTime::MakeDateValue(static_cast<uint16_t>(x), 1, 1, yearStart))
        return DateResult(yearStart);
    return DateResult(x);
}

vl_SStackElement DayOfMonth(const vl_SStackElement* args, int32_t /*count*/)
{
    return NumericField(args, qel_UDateTime::GetDayOfMonth);
}

vl_SStackElement DayOfWeek(const vl_SStackElement* args, int32_t /*count*/)
{
    return NumericField(args, qel_UDateTime::GetDayOfWeek);
}

vl_SStackElement DayOfWeekName(const vl_SStackElement* args, int32_t /*count*/)
{
    return NameField(args, qel_UDateTime::GetDayOfWeekName);
}

vl_SStackElement DayOfYear(const vl_SStackElement* args, int32_t /*count*/)
{
    return NumericField(args, qel_UDateTime::GetDayOfYear);
}

vl_SStackElement Month(const vl_SStackElement* args, int32_t /*count*/)
{
    return NumericField(args, qel_UDateTime::GetMonth);
}

vl_SStackElement MonthName(const vl_SStackElement* args, int32_t /*count*/)
{
    return NameField(args, qel_UDateTime::GetMonthName);
}

vl_SStackElement Year(const vl_SStackElement* args, int32_t /*count*/)
{
    return NumericField(args, qel_UDateTime::GetYear);
}

vl_SStackElement Hour(const vl_SStackElement* args, int32_t /*count*/)
{
    return NumericField(args, qel_UDateTime::GetHours);
}

vl_SStackElement Minute(const vl_SStackElement* args, int32_t /*count*/)
{
    return NumericField(args, qel_UDateTime::GetMinutes);
}

// NumericField does not round, so a fraction of a second returned by the calendar routine reaches
// the formula.
vl_SStackElement Second(const vl_SStackElement* args, int32_t /*count*/)
{
    return NumericField(args, qel_UDateTime::GetSeconds);
}

} // namespace vl_UDateTimeFunctions

#include "vl_CCellTextProperties.h"

#include "vl_CUnitRegistry.h"

#include "qel_UDateTime.h"
#include "qel_UNumberPunctuation.h"

#include <charconv>
#include <cmath>

void vl_CCellTextProperties::FormatNumber(double x, qel_CString& text) const
{
    // The general format's dynamic notation: %g with six significant digits, except that a
    // whole number below 10^13 gets thirteen so that it is written out in full.
    if (x == 0.0)
        x = 0.0; // -0 shows as 0
    int precision = 6;
    if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 1e13)
        precision = 13;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, precision);
    text.assign(buffer, result.ptr);
    const char point = qel_UNumberPunctuation::GetSystemDecimalPoint();
    if (point != '.') {
        for (char& c : text)
            if (c == '.')
                c = point;
    }
}

void vl_CCellTextProperties::FormatNumberForUnit(uint16_t unit, double x, qel_CString& text) const
{
    // Dates show in the date-time format's defaults: short date, 12-hour time, the time on
    // the date. A value that is no date leaves the text as it was.
    if (unit != 0 && vl_CUnitRegistry::Instance().IsDateTimeUnit(unit)) {
        qel_UDateTime::FormatDateValue(x, qel_UDateTime::kDateShort, qel_UDateTime::kTime12Hour,
                                       qel_UDateTime::kOrderTimeOnDate, text);
        return;
    }
    FormatNumber(x, text);
}

const vl_CCellTextProperties& vl_CCellTextProperties::GetEmpty()
{
    static const vl_CCellTextProperties empty;
    return empty;
}

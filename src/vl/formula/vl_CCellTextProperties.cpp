#include "vl_CCellTextProperties.h"

#include "qel_CFormatRegistry.h"
#include "qel_CPropertyList.h"

void vl_CCellTextProperties::FormatNumber(double x, qel_CString& text) const
{
    static const qel_CNullPropertyList empty;
    GetFormatRegistry().FormatNumberWithProperties(empty, x, text);
}

void vl_CCellTextProperties::FormatNumberForUnit(uint16_t unit, double x, qel_CString& text) const
{
    // The unit registry maps the date-time unit to the date-time format when it adds that
    // unit, so dates show in that format's defaults: short date, 12-hour time, the time on
    // the date.
    static const qel_CNullPropertyList empty;
    GetFormatRegistry().FormatNumberForUnit(unit, empty, x, text);
}

const vl_CCellTextProperties& vl_CCellTextProperties::GetEmpty()
{
    static const vl_CCellTextProperties empty;
    return empty;
}

#include "vl_CCellTextProperties.h"

#include "vl_CUnitRegistry.h"

#include "qel_CFormatRegistry.h"
#include "qel_CPropertyList.h"
#include "qel_UDateTime.h"

void vl_CCellTextProperties::FormatNumber(double x, qel_CString& text) const
{
    static const qel_CNullPropertyList empty;
    GetFormatRegistry().FormatNumberWithProperties(empty, x, text);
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

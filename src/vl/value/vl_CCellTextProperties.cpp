#include "vl_CCellTextProperties.h"

#include "qel_CFormatRegistry.h"
#include "qel_CNumericFormat.h"
#include "qel_CPropertyList.h"

const qel_CPropertyList& vl_CCellTextProperties::GetFormatProperties() const
{
    static const qel_CNullPropertyList empty;
    return empty;
}

void vl_CCellTextProperties::FormatNumber(double x, qel_CString& text) const
{
    const qel_CPropertyList& list = GetFormatProperties();
    text.clear();
    GetFormatRegistry().FormatNumberWithProperties(list, x, text);
    if (text.empty()) {
        static const qel_CGeneralFormat general;
        general.Format(list, x, text);
    }
}

void vl_CCellTextProperties::FormatNumberForUnit(uint16_t unit, double x, qel_CString& text) const
{
    text.clear();
    GetFormatRegistry().FormatNumberForUnit(unit, GetFormatProperties(), x, text);
}

const vl_CCellTextProperties& vl_CCellTextProperties::GetEmpty()
{
    static const vl_CCellTextProperties empty;
    return empty;
}

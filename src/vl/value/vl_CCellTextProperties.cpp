#include "vl_CCellTextProperties.h"

#include "qel_CFormatRegistry.h"
#include "qel_CNumericFormat.h"
#include "qel_CPropertyList.h"
#include "qel_UFormatProperties.h"
#include "qel_UNumberText.h"

const qel_CPropertyList& vl_CCellTextProperties::GetFormatProperties() const
{
    static const qel_CNullPropertyList empty;
    return empty;
}

void vl_CCellTextProperties::FormatNumber(double x, qel_CString& text) const
{
    const qel_CPropertyList& list = GetFormatProperties();
    text.clear();
    if (GetFullPrecision() && qel_UFormatProperties::GetFormatterID(list) == 0) {
        qel_UNumberText::FormatShortestReal(x, text);
        return;
    }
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

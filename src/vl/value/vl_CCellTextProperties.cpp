#include "vl_CCellTextProperties.h"

#include "qel_CFormatRegistry.h"
#include "qel_CNumericFormat.h"
#include "qel_CPropertyList.h"
#include "qel_UFormatProperties.h"
#include "qel_UNumberText.h"
#include "qel_UUtf8.h"

#include <typeinfo>

const qel_CPropertyList& vl_CCellTextProperties::GetFormatProperties() const
{
    static const qel_CNullPropertyList empty;
    return empty;
}

void vl_CCellTextProperties::FormatNumber(double x, qel_CString& text) const
{
    GetNumberFormat().Write(x, text);
}

vl_CCellTextProperties::CNumberFormat::CNumberFormat(const vl_CCellTextProperties& properties)
    : mList(properties.GetFormatProperties())
{
    const uint32_t id = qel_UFormatProperties::GetFormatterID(mList);
    if (properties.GetFullPrecision() && id == kGeneralFormatID)
        return;
    mFormatter = &GetFormatRegistry().FormatterOrGeneral(id);
    // Exactly the general format, whose keys are then read once: a formatter derived from
    // it may write otherwise.
    mGeneral = typeid(*mFormatter) == typeid(qel_CGeneralFormat);
    if (mGeneral)
        mSettings = qel_CGeneralFormat::ReadSettings(mList);
}

void vl_CCellTextProperties::CNumberFormat::Write(double x, qel_CString& text) const
{
    text.clear();
    if (mFormatter == nullptr) {
        qel_UNumberText::FormatShortestReal(x, text);
        return;
    }
    if (mGeneral) {
        qel_CGeneralFormat::FormatWith(mSettings, x, text);
        return;
    }
    mFormatter->Format(mList, x, text);
    // A number the formatter cannot show (a date format given a number that is no date)
    // shows in the general format with the list's settings.
    if (text.empty())
        qel_CGeneralFormat::FormatWith(qel_CGeneralFormat::ReadSettings(mList), x, text);
}

size_t vl_CCellTextProperties::CNumberFormat::CountChars(double x, qel_CString& text) const
{
    if (mFormatter != nullptr && mGeneral)
        return qel_CGeneralFormat::CountCharsWith(mSettings, x, text);
    Write(x, text);
    return qel_UUtf8::CountChars(text);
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

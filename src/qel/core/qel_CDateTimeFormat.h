// qel_CDateTimeFormat: the formatter that shows date values as dates, and the property
// types that hold its display codes.
#pragma once

#include "qel_CNumericFormat.h"
#include "qel_CProperty.h"
#include "qel_FourCharCode.h"

#include <cstdint>
#include <string>

class qel_CPropertyList;

// The display codes of qel_UDateTime, each as a property type of one uint32 whose class id
// is its property id, streamed as a four-byte layer. A new property holds the default.
using qel_CDateFormatProperty =
    qel_LProperty<uint32_t, qel_FourChar("date"), qel_LConstPropTraits<uint32_t, qel_FourChar("ShDt")>>;
using qel_CTimeFormatProperty =
    qel_LProperty<uint32_t, qel_FourChar("time"), qel_LConstPropTraits<uint32_t, qel_FourChar("12Tm")>>;
using qel_COrderFormatProperty =
    qel_LProperty<uint32_t, qel_FourChar("conn"), qel_LConstPropTraits<uint32_t, qel_FourChar("TOnD")>>;

// The keys of a property list (typically an attribute's) that say how its dates look:
// 'DtFr' the date code ('date', default 'ShDt'), 'TmFr' the time code ('time', default
// '12Tm') and 'CnFr' the order code ('conn', default 'TOnD'). Reading an absent key, or one
// holding a property of another type, gives the default; writing adds the property when the
// key is absent.
inline constexpr qel_FourCC kDateFormatKey = qel_FourChar("DtFr");
inline constexpr qel_FourCC kTimeFormatKey = qel_FourChar("TmFr");
inline constexpr qel_FourCC kOrderFormatKey = qel_FourChar("CnFr");

qel_FourCC GetDateFormatCode(const qel_CPropertyList& list);
qel_FourCC GetTimeFormatCode(const qel_CPropertyList& list);
qel_FourCC GetOrderFormatCode(const qel_CPropertyList& list);
void SetDateFormatCode(qel_CPropertyList& list, qel_FourCC code);
void SetTimeFormatCode(qel_CPropertyList& list, qel_FourCC code);
void SetOrderFormatCode(qel_CPropertyList& list, qel_FourCC code);

// Shows a value carrying the date-time unit as qel_UDateTime::FormatDateValue writes it,
// with the codes of the list. Registered under 'dttm' (kDateTimeFormatID); the registry
// owns it. Holds no state. Main thread.
class qel_CDateTimeFormat : public qel_CNumericFormat {
public:
    // A value that is no date (FormatDateValue fails) leaves out as it was.
    void Format(const qel_CPropertyList& list, double value, std::string& out) const override;
    // The date, time and order codes read equal in both lists (defaults included).
    bool AreEquivalent(const qel_CPropertyList& first, const qel_CPropertyList& second) const override;
};

// Registers the three property types (their creators with the property archiver and their
// class nodes) and one qel_CDateTimeFormat under 'dttm' in the program's format registry,
// kept when one is there already. Part of qel_RegisterCoreClasses; calling it again
// changes nothing.
void qel_RegisterDateTimeFormat();

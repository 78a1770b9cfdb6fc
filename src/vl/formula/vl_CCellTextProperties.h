// vl_CCellTextProperties: what a value cell's text conversions read from the settings of
// the value's owner.
#pragma once

#include "qel_CString.h"

#include <cstdint>

// The three settings that steer a cell's reading and display of text, as an attribute's
// property list holds them: 'NoUt' (no units may be typed), 'Unit' (the preferred unit) and
// 'frID' (the number format). This base class answers as an empty property list does: units
// allowed, no preferred unit, the general number format. An owner with settings of its own
// passes a subclass that reads them from its list. Main thread.
class vl_CCellTextProperties {
public:
    virtual ~vl_CCellTextProperties() = default;

    // 'NoUt': when true, a number followed by more text is not read as a number with a unit.
    virtual bool GetNoUnits() const { return false; }
    // 'Unit': true and the property's unit (0 for a property without unit) when the list has
    // a 'Unit' property; false when it has none.
    virtual bool GetPreferredUnit(uint16_t& unit) const
    {
        unit = 0;
        return false;
    }
    // The number as the list's number format writes it. Here the format registry's general
    // format with its defaults: six significant digits, whole numbers below 10^13 in full,
    // the user's decimal point, no grouping.
    virtual void FormatNumber(double x, qel_CString& text) const;
    // The number as the formatter the program's format registry maps to the unit writes it
    // (the date-time unit shows dates), or FormatNumber for a unit without a formatter of its
    // own. May leave text empty when the formatter cannot show the value.
    virtual void FormatNumberForUnit(uint16_t unit, double x, qel_CString& text) const;

    // The settings of an empty property list.
    static const vl_CCellTextProperties& GetEmpty();
};

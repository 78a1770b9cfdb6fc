// vl_CCellTextProperties: what a value cell's text conversions read from the settings of
// the value's owner.
#pragma once

#include "qel_CNumericFormat.h"
#include "qel_CString.h"

#include <cstdint>

class qel_CPropertyList;

// The three settings that steer a cell's reading and display of text, as an attribute's
// property list holds them: 'NoUt' (no units may be typed), 'Unit' (the preferred unit) and
// 'frID' (the number format, with the settings of the format it names). This base class
// answers as an empty property list does: units allowed, no preferred unit, the general
// number format with its defaults. vl_CListCellTextProperties reads them from a list.
// Main thread (the format and unit registries are not locked).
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
    // The list whose format keys steer the display of numbers: 'frID' names the formatter,
    // and that formatter reads its own keys ('BsFr', '#dig', '(-#)' for the general format;
    // 'DtFr', 'TmFr', 'CnFr' for the date-time format). Here an empty list.
    virtual const qel_CPropertyList& GetFormatProperties() const;
    // Whether a number shown in the general format is written with all the digits it
    // holds (the shortest text that reads back as the same double) instead of the list's
    // notation and digits; a text meant for other programs wants it. False here.
    virtual bool GetFullPrecision() const { return false; }

    // The number as the list's formatter in the program's format registry writes it,
    // replacing text (with GetFullPrecision, every digit of a number in the general format,
    // the user's decimal point, no grouping: 0.1 as 0.1, 1/3 as 0.3333333333333333). A formatter that cannot show the number (the date-time format for a
    // number that is no date) gives way to the general format with the list's settings, so
    // that a number never shows as nothing.
    void FormatNumber(double x, qel_CString& text) const;
    // FormatNumber's choice made once for many numbers written with the same settings:
    // every digit, or the registry's formatter for the list's id (the general format where
    // the registry has none), the general format's keys read once where it is the one. It
    // refers to the settings' list and the registry's formatter, so it serves while both
    // stay as they are.
    class CNumberFormat {
    public:
        explicit CNumberFormat(const vl_CCellTextProperties& properties);
        // The number as FormatNumber writes it, replacing text.
        void Write(double x, qel_CString& text) const;
        // The number of characters Write writes for x; text is left as scratch.
        size_t CountChars(double x, qel_CString& text) const;

    private:
        const qel_CPropertyList& mList;
        // Null: every digit, in the shortest text that reads back as the same double.
        const qel_CNumericFormat* mFormatter = nullptr;
        bool mGeneral = false;
        // The list's keys, when the formatter is the general format.
        qel_CGeneralFormat::SSettings mSettings;
    };
    CNumberFormat GetNumberFormat() const { return CNumberFormat(*this); }
    // The number as the formatter the program's format registry maps to the unit writes it
    // with the list's settings (the date-time unit shows dates), replacing text; a unit
    // without a formatter of its own is shown by the list's 'frID'. Leaves text empty when
    // the formatter cannot show the value: the caller then shows the raw number.
    void FormatNumberForUnit(uint16_t unit, double x, qel_CString& text) const;

    // The settings of an empty property list.
    static const vl_CCellTextProperties& GetEmpty();
};

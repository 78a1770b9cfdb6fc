// qel_CFormatRegistry: the process-wide table of number formatters by formatter id, and of
// the formatter that values of a unit are shown with.
#pragma once

#include "qel_CNumericFormat.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class qel_CPropertyList;

// Formatter ids of the formatters the framework registers.
inline constexpr uint32_t kGeneralFormatID = 0;
inline constexpr uint32_t kDateTimeFormatID = qel_FourChar("dttm");

// Formatters by id (owned: destroying the registry destroys them) and unit ids (the 16-bit
// ids of the unit registry, held as int32) mapped to formatter ids. The program's registry
// (GetFormatRegistry) is filled by the registration routines at start-up: the general
// format under 0, the date-time format under 'dttm', and the date-time unit mapped to
// 'dttm'. Tests may build registries of their own. Main thread; not locked.
class qel_CFormatRegistry {
public:
    // Stores the formatter under id, replacing an entry with that id. The replaced
    // formatter is handed back rather than destroyed, for a caller that may still use it;
    // null when there was none. A null formatter is not stored: nothing changes and the
    // answer is null.
    std::unique_ptr<qel_CNumericFormat> RegisterFormatter(uint32_t id, std::unique_ptr<qel_CNumericFormat> formatter);
    // The formatter under id, or null.
    const qel_CNumericFormat* FindFormatter(uint32_t id) const;
    // Values carrying the unit are shown by the formatter under formatterID; replaces an
    // earlier mapping of that unit.
    void RegisterUnitFormatter(int32_t unitID, uint32_t formatterID);

    // The formatter named by the list's 'frID' formats the value into out. An id without a
    // formatter (a damaged document, or a formatter this build lacks) formats with the
    // general format, so a value is always shown.
    void FormatNumberWithProperties(const qel_CPropertyList& list, double value, std::string& out) const;
    // The formatter mapped to the unit formats the value, whatever 'frID' says; a unit
    // without a mapping (0, no unit, included) is formatted as FormatNumberWithProperties
    // does. A mapping to an id without a formatter falls back as there.
    void FormatNumberForUnit(int32_t unitID, const qel_CPropertyList& list, double value, std::string& out) const;
    // Whether every registered formatter, asked in ascending id order, finds the two lists
    // equivalent (stops at the first that does not). True for an empty registry.
    bool AllFormattersConsiderEqual(const qel_CPropertyList& first, const qel_CPropertyList& second) const;
    // The formatter FormatNumberWithProperties uses for a list whose 'frID' is id: the one
    // under id, else the general format (the one registered under 0, else a built-in one).
    // For a caller that formats many numbers with one list.
    const qel_CNumericFormat& FormatterOrGeneral(uint32_t id) const;

private:

    std::map<uint32_t, std::unique_ptr<qel_CNumericFormat>> mFormatters;
    std::map<int32_t, uint32_t> mUnitFormatters;
};

// The program's registry: created empty on first use, destroyed at exit.
qel_CFormatRegistry& GetFormatRegistry();

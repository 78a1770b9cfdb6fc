// qel_CNumericFormat: the formatters that turn a value into text as a property list says,
// and the general number format.
#pragma once

#include "qel_FourCharCode.h"

#include <cstdint>
#include <string>

class qel_CPropertyList;

// A number formatter, registered once in the format registry (qel_CFormatRegistry) under a
// formatter id. A formatter holds no state: one instance serves every property list, and
// the list (typically an attribute's) says how the value looks. Main thread.
class qel_CNumericFormat {
public:
    virtual ~qel_CNumericFormat() = default;

    // The value as text in the list's settings, replacing out. A formatter that cannot show
    // the value leaves out as the caller passed it. Never throws on any double.
    virtual void Format(const qel_CPropertyList& list, double value, std::string& out) const = 0;
    // Whether the two lists give the same display as far as this formatter is concerned
    // (absent keys read as their defaults).
    virtual bool AreEquivalent(const qel_CPropertyList& first, const qel_CPropertyList& second) const = 0;
};

// The general number format, registered under the formatter id 0. It reads the keys of
// qel_UFormatProperties: the notation 'BsFr', the digits '#dig' and '(-#)'.
//
// The value is written as a standard output stream writes it, with the user's decimal
// point and no digit grouping:
// - dynamic (0, or any unknown notation): the shorter of fixed and scientific with '#dig'
//   significant digits (at least 1), trailing zeros dropped; a whole number below 10^13 in
//   magnitude is written in full (up to 13 digits): 1234.5678 gives 1234.57, 0.00001 1e-05,
//   1234567 1234567, 1234567.8 1.23457e+06;
// - 'fFix': '#dig' decimals (a negative count gives none): 3 with 2 gives 3.00; as
//   qel_UNumberText::FormatRealWithDecimals, a magnitude below 2^-52 is written as zero;
// - 'fSci': '#dig' significant digits in scientific notation: 12345 with 3 gives 1.23e+04;
// - 'fEng': as 'fSci', then the exponent is lowered to a multiple of three and the mantissa
//   (in [1, 1000)) rewritten with that many fewer decimals: 12345.678 with 6 gives
//   12.3457e+03, 0.00012345 with 3 gives 123e-06; an exponent that already is a multiple of
//   three keeps the scientific text (1500 with 6 gives 1.50000e+03).
// A negative zero is written as 0; with '(-#)' a negative value is shown as its magnitude
// in parentheses, -2.5 as (2.5). NaN and the infinities are written nan, inf and -inf (in
// parentheses, -inf with '(-#)'). A digit count above qel_UNumberText::kMaxDecimals (from a
// damaged document, say) is taken as that many.
class qel_CGeneralFormat : public qel_CNumericFormat {
public:
    // The list's keys this format reads, read once for many numbers shown alike.
    struct SSettings {
        qel_FourCC notation = 0;
        int32_t digits = 0;
        bool parentheses = false;
    };
    static SSettings ReadSettings(const qel_CPropertyList& list);
    // The value as Format writes it with the list the settings were read from.
    static void FormatWith(const SSettings& settings, double value, std::string& out);
    // The number of characters FormatWith writes for the value. A whole number written in
    // full is counted without its text; any other value is written into scratch first.
    static size_t CountCharsWith(const SSettings& settings, double value, std::string& scratch);

    void Format(const qel_CPropertyList& list, double value, std::string& out) const override;
    // FormatPropertiesEqual: 'BsFr', '#dig' and '(-#)' read equal in both lists.
    bool AreEquivalent(const qel_CPropertyList& first, const qel_CPropertyList& second) const override;
};

// vl_CTextImporterImp: the cell conversion that every text importer shares.
#pragma once

#include "vl_CTextImporter.h"

#include <string>
#include <string_view>

// Implements ConvertCell for the importers: white space trimmed at both ends, one pair of
// enclosing double quotes removed (only around a text longer than one character), the rest
// parsed as a number with an optional unit, a date, a true or false word, or else a text
// (which keeps the blanks and line breaks that its quotes enclose at its ends). An empty
// cell gives an empty value.
class vl_CTextImporterImp : public vl_CTextImporter {
public:
    void ConvertCell(std::string_view text, vl_CDataElement& value) const override;
    // The cheap part of ConvertCell: true, with x, when the cell is empty (the quiet NaN)
    // or a plain decimal number while the user's decimal point is '.', which ConvertCell
    // would store as that number; false for every other cell, which needs ConvertCell.
    static bool ConvertNumberCell(std::string_view text, double& x);
    // The same with the test of the decimal point done once for a whole read
    // (PlainNumbersRead): plainNumbers says whether plain numbers may be read at all.
    static bool ConvertNumberCell(std::string_view text, double& x, bool plainNumbers);
    // Whether the user's decimal point is '.', under which plain numbers read directly.
    static bool PlainNumbersRead();
    // The cheap part of ConvertCell for texts: true, with the cell's text as word, when the
    // cell (trimmed and unquoted) is a plain word, which ConvertCell would store as that
    // string: letters, digits and underscores, a letter first, no digit right before a
    // time marker letter (a, p), and neither the true nor the false word. Such a text is no
    // number, no date and no truth value in any reading the full parse tries. plainWords
    // comes from PlainWordsRead, once for a read; false for every other cell.
    static bool ConvertWordCell(std::string_view text, std::string_view& word, bool plainWords);
    // Whether neither the user's decimal point nor its thousands separator is a letter,
    // under which a word cannot begin a number.
    static bool PlainWordsRead();
    // The cheap part of ConvertCell for the other numbers it reads alike on any thread: true,
    // with the value ConvertCell would store, when the cell (trimmed and unquoted) is empty
    // or a number the full parse reads whole and without unit: an optional sign, digits
    // with at most one point among them, an optional exponent (e or E, a sign, digits).
    // false for every other cell, and for a number too large or too small for a double,
    // which the full parse reads on its own road. decimals comes from DecimalsRead, once for
    // a read.
    static bool ConvertDecimalCell(std::string_view text, vl_CDataElement& value, bool decimals);
    // Whether the user's decimal point is '.' and its thousands separator none of the
    // characters of such a number, under which those texts read as ConvertDecimalCell reads
    // them.
    static bool DecimalsRead();

    // The attribute-name rules of the importers (those of attribute names everywhere).
    static bool IsValidAttributeName(const std::string& name);
    static bool MakeValidIdentifier(std::string& name);
    static void MakeAttributeName(std::string& name);
};

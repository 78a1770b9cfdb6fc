// vl_CTextImporterImp: the cell conversion that every text importer shares.
#pragma once

#include "vl_CTextImporter.h"

#include <string>
#include <string_view>

// Implements ConvertCell for the importers: white space trimmed at both ends, one pair of
// enclosing double quotes removed (only around a text longer than one character), the rest
// parsed as a number with an optional unit, a date, a true or false word, or else a text.
// An empty cell gives an empty value.
class vl_CTextImporterImp : public vl_CTextImporter {
public:
    void ConvertCell(std::string_view text, vl_CDataElement& value) const override;
    // The cheap part of ConvertCell: true, with x, when the cell is empty (the quiet NaN)
    // or a plain decimal number while the user's decimal point is '.', which ConvertCell
    // would store as that number; false for every other cell, which needs ConvertCell.
    static bool ConvertNumberCell(std::string_view text, double& x);

    // The attribute-name rules of the importers (those of attribute names everywhere).
    static bool IsValidAttributeName(const std::string& name);
    static bool MakeValidIdentifier(std::string& name);
    static void MakeAttributeName(std::string& name);
};
